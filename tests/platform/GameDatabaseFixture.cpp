/*
 * Builds the encrypted SQLite databases and folders the database tests run on, and reads the
 * results back through its own connections. SetUp has to come first, because it lowers the key
 * rounds and fills the paths and keys the other helpers use; TearDown restores the process-wide
 * state. Databases are made from a version 1 schema plus the same step scripts that are written to
 * disk for the code under test, so a database built directly and one that was upgraded can be
 * compared as text. Reading helpers report failure as -1 or a marker text and do not fail the test
 * themselves.
 */
#include "GameDatabaseFixture.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "GLTestSupport.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseManager.h"
#include "game/SharedConstants.h"

namespace ZelvoTest {

namespace fs = std::filesystem;
using ZelvoPlatform::GameDatabaseOperations;

// The new column is NOT NULL, so SQLite needs the default to fill the rows already there. The
// version is raised by the script itself, not by whoever runs it.
const char* const GameDatabaseFixture::kStep12 =
    "ALTER TABLE LevelInfo ADD COLUMN Coins INTEGER NOT NULL DEFAULT 0;\n"
    "INSERT INTO LevelInfo (ID, Name) VALUES (3, 'third');\n"
    "UPDATE Settings SET Value = 2 WHERE Name = 'DatabaseVersion';\n";
// The tables alone tell the versions apart: version 1 has neither Coins nor Extra, version 2 has
// Coins, and version 3 has both.
const char* const GameDatabaseFixture::kStep23 =
    "CREATE TABLE Extra (ID INTEGER PRIMARY KEY, Label TEXT);\n"
    "INSERT INTO Extra VALUES (1, 'new');\n"
    "UPDATE Settings SET Value = 3 WHERE Name = 'DatabaseVersion';\n";

namespace {

// Both levels start with 0 stars from the column default; makeDatabase sets the progress on level
// 1 afterwards.
const char* const kVersionOne =
    "CREATE TABLE Settings (Name TEXT PRIMARY KEY, Value INTEGER);\n"
    "CREATE TABLE LevelInfo (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Stars INTEGER NOT NULL DEFAULT 0);\n"
    "INSERT INTO Settings VALUES ('DatabaseVersion', 1);\n"
    "INSERT INTO LevelInfo (ID, Name) VALUES (1, 'first'), (2, 'second');\n";

// Returns a connection the caller must close, or null when the open fails. A wrong passphrase does
// not show here, because SQLCipher only finds out at the first read of the file.
sqlite3* openKeyed(const std::string& path, const std::string& passphrase, int flags) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // SQLite can hand out a handle even when opening fails, and that handle still has to be
    // closed.
    sqlite3_close(db);
    return nullptr;
  }
  // The key must be set before any statement touches the database.
  sqlite3_key(db, passphrase.data(), static_cast<int>(passphrase.size()));
  return db;
}

void run(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error))
      << (error ? error : "") << sql;
}

// A NULL column gives a null pointer, which std::string cannot take. The type code that rowsOf
// puts in front keeps a real NULL (5) apart from the text "NULL" (3).
std::string text(sqlite3_stmt* stmt, int column) {
  const unsigned char* value = sqlite3_column_text(stmt, column);
  return value ? reinterpret_cast<const char*>(value) : "NULL";
}

// Rows as "typeof:value|..." lines; false when the query does not run.
bool rowsOf(sqlite3* db, const std::string& sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  // Under a wrong key this already fails, since preparing a query on a table has to read the
  // schema.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    // The number is SQLite's type code: level 1 at version 2 with 3 stars becomes
    // "1:1|3:first|1:3|1:0|", where 1 is an integer and 3 is text.
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
      out += std::to_string(sqlite3_column_type(stmt, i)) + ":" + text(stmt, i) + "|";
    out += "\n";
  }
  sqlite3_finalize(stmt);
  // The loop also ends on an error, so only SQLITE_DONE means that all rows were read.
  return rc == SQLITE_DONE;
}

// SQLCipher's key derivation is most of the time a keyed open takes; the fixture's databases and
// the code under test share the process-wide default, so fewer rounds change nothing else.
void setDefaultKeyRounds(int rounds) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  run(db, "PRAGMA cipher_default_kdf_iter = " + std::to_string(rounds));
  sqlite3_close(db);
}

// A database opens only under the round count it was made with, so changing the default makes
// files created earlier unreadable under the same passphrase.
const int kFastKeyRounds = 64;
const int kShippedKeyRounds = 64000;

}  // namespace

void GameDatabaseFixture::SetUp() {
  // Must come before any database is made, or the files and the later opens would use different
  // round counts.
  setDefaultKeyRounds(kFastKeyRounds);
  mRoot = testOutputDir();
  mLibrary = mRoot + "/Library";
  mContent = mRoot + "/Content";
  mUser = GameDatabaseOperations::userDatabasePath(mLibrary);
  mBundle = GameDatabaseOperations::bundleDatabasePath(mContent);
  mScripts = mContent + "/Zelvo/Data/UpdateScripts";
  fs::create_directories(mLibrary);
  fs::create_directories(mScripts);
  mUserKey = GameDatabaseOperations::getSqliteKey();
  mBundleKey = GameDatabaseOperations::getBundleSqliteKey();
  Zelvo::GameSettings::UserStoreBasePath = mLibrary;
}

void GameDatabaseFixture::TearDown() {
  // A reset leaves the game's database open in the shared manager, and it must not reach the next
  // test.
  Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  Zelvo::GameSettings::UserStoreBasePath.clear();
  setDefaultKeyRounds(kShippedKeyRounds);
}

void GameDatabaseFixture::useShippedKeyRounds() {
  setDefaultKeyRounds(kShippedKeyRounds);
}

void GameDatabaseFixture::makeDatabase(const std::string& path, const std::string& passphrase, int version,
                                       int stars) {
  // An existing file is opened, not replaced, and the schema would then fail on its first CREATE
  // TABLE. Callers remove the old file first.
  sqlite3* db = openKeyed(path, passphrase, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  ASSERT_NE(nullptr, db);
  run(db, kVersionOne);
  if (version >= 2) run(db, kStep12);
  if (version >= 3) run(db, kStep23);
  // Sets the number regardless of the steps run: version 4 gets the tables of version 3 and the
  // number 4, which stands for a database newer than the shipped one.
  run(db, "UPDATE Settings SET Value = " + std::to_string(version) + " WHERE Name = 'DatabaseVersion'");
  run(db, "UPDATE LevelInfo SET Stars = " + std::to_string(stars) + " WHERE ID = 1");
  sqlite3_close(db);
}

void GameDatabaseFixture::makeUser(int version, int stars) {
  makeDatabase(mUser, mUserKey, version, stars);
}

void GameDatabaseFixture::makeBundle(int version) {
  // The shipped database has 0 stars, so a fresh copy can be told from a database that kept the
  // player's 3.
  makeDatabase(mBundle, mBundleKey, version, 0);
}

void GameDatabaseFixture::writeScript(int from, const std::string& script) {
  // From 1 gives update_db_1_2.sql.
  writeFile(mScripts + "/update_db_" + std::to_string(from) + "_" + std::to_string(from + 1) + ".sql",
            script);
}

void GameDatabaseFixture::writeShippedScripts() {
  writeScript(1, kStep12);
  writeScript(2, kStep23);
}

void GameDatabaseFixture::writeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string GameDatabaseFixture::readBytes(const std::string& path) {
  // A missing file reads as an empty string, so comparing contents does not prove that a file
  // exists.
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int GameDatabaseFixture::versionOf(const std::string& path, const std::string& passphrase) {
  // A folder or a missing file ends here with -1.
  if (!fs::is_regular_file(path)) return -1;
  sqlite3* db = openKeyed(path, passphrase, SQLITE_OPEN_READWRITE);
  if (!db) return -1;
  sqlite3_stmt* stmt = nullptr;
  int version = -1;
  // The type is checked because sqlite3_column_int would turn a text such as 'two' into 0 and hide
  // a broken version row.
  if (sqlite3_prepare_v2(db, "SELECT Value FROM Settings WHERE Name = 'DatabaseVersion'", -1, &stmt,
                         nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
    version = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return version;
}

std::string GameDatabaseFixture::dump(const std::string& path, const std::string& passphrase) {
  sqlite3* db = openKeyed(path, passphrase, SQLITE_OPEN_READWRITE);
  if (!db) return "<no database>";
  std::string tables;
  std::string out;
  // This is the first read under the key, so a wrong passphrase shows up here.
  if (!rowsOf(db, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name", out)) {
    sqlite3_close(db);
    return "<unreadable>";
  }
  sqlite3_stmt* stmt = nullptr;
  std::vector<std::string> names;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &stmt,
                     nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) names.push_back(text(stmt, 0));
  sqlite3_finalize(stmt);
  for (const std::string& name : names) {
    out += "-- " + name + "\n";
    // Ordering by rowid makes the text independent of how the rows happen to be visited.
    rowsOf(db, "SELECT * FROM \"" + name + "\" ORDER BY rowid", out);
  }
  sqlite3_close(db);
  return out;
}

int GameDatabaseFixture::starsOfLevelOne(const std::string& path) {
  sqlite3* db = openKeyed(path, GameDatabaseOperations::getSqliteKey(), SQLITE_OPEN_READWRITE);
  if (!db) return -1;
  sqlite3_stmt* stmt = nullptr;
  int stars = -1;
  if (sqlite3_prepare_v2(db, "SELECT Stars FROM LevelInfo WHERE ID = 1", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    stars = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return stars;
}

int GameDatabaseFixture::upgrade(GameDatabaseOperations& operations) {
  // The count is taken once, before any step. It is what was planned, not what succeeded: a
  // failing first step from version 1 still returns 2.
  const int steps = operations.getDatabaseUpdateSteps(mUser, mBundle);
  for (int i = 0; i < steps; ++i) operations.updateDatabaseAt(mUser, mBundle);
  return steps;
}

int GameDatabaseFixture::upgrade() {
  // A new object stands for a new start of the game, so nothing remembered about an earlier failed
  // step carries over.
  GameDatabaseOperations operations;
  return upgrade(operations);
}

std::vector<std::string> GameDatabaseFixture::filesBesideUser(const std::string& word) const {
  std::vector<std::string> found;
  const std::string prefix = fs::path(mUser).filename().string();
  for (const fs::directory_entry& entry : fs::directory_iterator(mLibrary)) {
    const std::string name = entry.path().filename().string();
    // The name must begin with the database's file name and may hold the word anywhere after that,
    // so a journal moved aside is found as well.
    if (name.compare(0, prefix.size(), prefix) == 0 && name.find(word) != std::string::npos)
      found.push_back(entry.path().string());
  }
  return found;
}

}  // namespace ZelvoTest
