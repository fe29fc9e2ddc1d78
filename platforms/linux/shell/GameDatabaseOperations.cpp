/*
 * Keeps the player's keyed SQLite database in step with the shipped one. updateDatabaseAt() drives
 * doUpdateStep(), which compares the two versions and then installs a copy, repairs a lost version
 * or runs one upgrade script inside a savepoint. Version reads, repairs and steps share one
 * database manager key, kGameDatabase, and need it free when they start. A replacement is built
 * beside the target, re-keyed from the bundle passphrase to the user one, checked, and only then
 * renamed into place, so a failed build leaves the player's file untouched.
 */
#include "shell/GameDatabaseOperations.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <iterator>
#include <vector>

#include "Containers/MemberCallback.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseManager.h"
#include "IO/ZipUtilities.h"
#include "game/SharedConstants.h"
#include "Utilities/Logger.h"
#include "shell/DatabaseCallbackClass.h"
#include "shell/GameDatabaseFiles.h"

namespace ZelvoPlatform {

namespace {

using Orvane::DatabaseManager;
using Orvane::Logger;

const char* const kTag = "KTB";
const int kGameDatabase = ZC::GAME_DB_ID;
const char* const kDatabaseFile = "zelvo.db";
const char* const kBundleDatabase = "/Zelvo/Data/zelvo.db";
const char* const kExportFile = "encrypt.db";
const char* const kFreshSuffix = ".new";
const char* const kVersionColumn = "Value";
const char* const kVersionTable = "Settings";
const char* const kVersionCondition = "Name='DatabaseVersion'";

// The key has to be set before the first read of a connection. Setting it does not test it: a
// wrong key shows only when a query touches the file.
void applyKey(sqlite3* db, const std::string& passphrase) {
  sqlite3_key(db, passphrase.data(), static_cast<int>(passphrase.size()));
}

// A connection of our own, outside the database manager, to a file that exists; null when it
// does not open. ATTACH creates its file with the flags of this connection.
sqlite3* openDirect(const std::string& path, int flags = SQLITE_OPEN_READWRITE) {
  sqlite3* db = nullptr;
  if (GameDatabaseFiles::kindOf(path) == GameDatabaseFiles::FK_File &&
      sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK)
    return db;
  Logger::printf(kTag, Logger::ERROR, "cannot open %s: %s\n", path.c_str(),
                 db ? sqlite3_errmsg(db) : "no such file");
  // sqlite3_open_v2 can hand back a connection even when it fails, and that one must be closed
  // too; closing null does nothing.
  sqlite3_close(db);
  return nullptr;
}

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool inTransaction(sqlite3* db) {
  // SQLite turns autocommit off while a transaction or savepoint is open, so 0 means that changes
  // can still be rolled back.
  return sqlite3_get_autocommit(db) == 0;
}

// What the file holds is no database we can read, as opposed to a moment it cannot be read.
bool meansUnreadable(int rc) {
  // The low byte is the primary code, so extended codes fall under their family: 267
  // (SQLITE_CORRUPT_VTAB) & 0xff is 11, SQLITE_CORRUPT.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    // Preparing a query on a missing table gives this code, so a database without Settings counts
    // as unreadable. Codes such as SQLITE_BUSY or SQLITE_IOERR reach the default and count as
    // passing trouble.
    case SQLITE_ERROR:
    case SQLITE_FORMAT:
    case SQLITE_EMPTY:
    case SQLITE_MISMATCH:
      return true;
    default:
      return false;
  }
}

// An empty file reads successfully with no bytes; only a missing or non-regular file or a read
// error gives false.
bool readExact(const std::string& path, std::vector<char>& bytes) {
  if (GameDatabaseFiles::kindOf(path) != GameDatabaseFiles::FK_File) return false;
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// For a bundle at /c/Data/zelvo.db, the prefix "update_db_", from 3 and ".sql" give
// /c/Data/UpdateScripts/update_db_3_4.sql.
std::string stepFile(const std::string& bundlePath, const char* prefix, int from, const char* extension) {
  return GameDatabaseFiles::folderOf(bundlePath) + "/UpdateScripts/" + prefix + std::to_string(from) + "_" +
         std::to_string(from + 1) + extension;
}

// The bound that bundle and user versions must keep so that version + 1 stays an int.
bool isVersion(sqlite3_int64 value) {
  return value >= 0 && value < INT_MAX;
}

// Every table's columns as "table.column", sorted: the shape of a database. False when the
// database does not read or holds no LevelInfo (nothing of the player's to keep).
bool shapeOf(sqlite3* db, std::vector<std::string>& shape) {
  shape.clear();
  sqlite3_stmt* stmt = nullptr;
  bool levels = false;
  // count(*) yields a row even for an empty table, so this asks whether LevelInfo can be read, not
  // whether it holds levels.
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM LevelInfo", -1, &stmt, nullptr) == SQLITE_OK)
    levels = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  if (!levels) return false;
  std::vector<std::string> tables;
  // SQLite's internal tables are left out, as they may differ between databases of the same
  // version.
  const char* const sql = "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    if (text != nullptr) tables.push_back(reinterpret_cast<const char*>(text));
  }
  sqlite3_finalize(stmt);
  // The loop ends on an error as well as at the end; only SQLITE_DONE means the list is complete.
  // A partial list would pass for an older shape.
  if (rc != SQLITE_DONE) return false;
  for (const std::string& table : tables) {
    std::string quoted;
    for (char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    if (sqlite3_prepare_v2(db, ("PRAGMA table_info(\"" + quoted + "\")").c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      return false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const unsigned char* column = sqlite3_column_text(stmt, 1);
      if (column != nullptr) shape.push_back(table + "." + reinterpret_cast<const char*>(column));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return false;
  }
  // Sorting lets repairVersion() compare two databases with a plain !=, whatever order their
  // tables and columns were made in.
  std::sort(shape.begin(), shape.end());
  return true;
}

// The words of a script in order, upper-cased, without comments and string literals; quotes
// around names dropped.
std::vector<std::string> scriptWords(const std::vector<char>& script) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&]() {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
      flush();
      while (i < script.size() && script[i] != '\n') ++i;
    } else if (c == '\'') {
      flush();
      // A doubled quote needs no case of its own: 'it''s' is skipped as two literals, one right
      // after the other, and neither adds a word.
      for (++i; i < script.size() && script[i] != '\''; ++i) {
      }
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    } else {
      flush();
      // These two are kept as words to mark where a statement or a column list begins or ends.
      // "CREATE TABLE a(b INT);" gives CREATE, TABLE, A, (, B, INT, ;.
      if (c == ';' || c == '(') words.push_back(std::string(1, c));
    }
  }
  flush();
  return words;
}

// What a step makes that a database shows: "TABLE." for a new table, "TABLE.COLUMN" for a new
// column, upper-cased.
std::vector<std::string> madeByStep(const std::vector<char>& script) {
  const std::vector<std::string> w = scriptWords(script);
  std::vector<std::string> made;
  // Written as i + 2 < size because size() is unsigned: size() - 2 would wrap round for a script
  // of fewer than two words.
  for (size_t i = 0; i + 2 < w.size(); ++i) {
    if (w[i] == "CREATE" && w[i + 1] == "TABLE") {
      size_t at = i + 2;
      // Steps over IF NOT EXISTS, so that the table's name is recorded and not the word IF.
      if (at + 2 < w.size() && w[at] == "IF" && w[at + 1] == "NOT" && w[at + 2] == "EXISTS") at += 3;
      if (at < w.size()) made.push_back(w[at] + ".");
    } else if (w[i] == "ALTER" && w[i + 1] == "TABLE" && i + 4 < w.size() && w[i + 3] == "ADD") {
      // The word COLUMN is optional in SQLite: "ALTER TABLE t ADD COLUMN c" and "ALTER TABLE t ADD
      // c" both give "T.C".
      const size_t at = w[i + 4] == "COLUMN" ? i + 5 : i + 4;
      if (at < w.size()) made.push_back(w[i + 2] + "." + w[at]);
    }
  }
  return made;
}

// An object ending in a dot stands for a whole table and matches by prefix: "T." finds "t.id" but
// not "t2.id". Other objects must match a full "TABLE.COLUMN" entry. The object must not be empty,
// which madeByStep() ensures by putting a dot in each one.
bool shapeHas(const std::vector<std::string>& shape, const std::string& object) {
  for (const std::string& entry : shape) {
    std::string upper = entry;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (object.back() == '.' ? upper.compare(0, object.size(), object) == 0 : upper == object) return true;
  }
  return false;
}

}  // namespace

std::string GameDatabaseOperations::getSqliteKey() {
  return ZELVO_USER_DB_PASSPHRASE;
}

std::string GameDatabaseOperations::getBundleSqliteKey() {
  return ZELVO_BUNDLE_DB_PASSPHRASE;
}

std::string GameDatabaseOperations::getExportKey() {
  return ZELVO_EXPORT_DB_KEY;
}

std::string GameDatabaseOperations::userDatabasePath(const std::string& libraryFolder) {
  return libraryFolder + "/" + kDatabaseFile;
}

std::string GameDatabaseOperations::bundleDatabasePath(const std::string& contentFolder) {
  return contentFolder + kBundleDatabase;
}

void GameDatabaseOperations::setDatabaseFolders(const std::string& libraryFolder,
                                                const std::string& contentFolder) {
  mLibraryFolder = libraryFolder;
  mContentFolder = contentFolder;
}

// Applies the user key to the connection open under this number; it does not check the key. The
// callers here run it straight after openDatabase(), before the first query. Without an open
// connection it does nothing.
void GameDatabaseOperations::vertifySqliteKey(int key) {
  sqlite3* db = DatabaseManager::getDatabase(key);
  if (db) applyKey(db, getSqliteKey());
}

// The same for the shipped file, which has a passphrase of its own; a connection opened on the
// bundle must come here and not to vertifySqliteKey().
void GameDatabaseOperations::vertifyBundleSqlite(int key) {
  sqlite3* db = DatabaseManager::getDatabase(key);
  if (db) applyKey(db, getBundleSqliteKey());
}

void GameDatabaseOperations::stage(FileStage at) {
  if (mFileStageHook) mFileStageHook(at);
}

GameDatabaseOperations::VersionRead GameDatabaseOperations::readVersion(sqlite3* db, int& version) {
  version = -1;
  const std::string sql =
      DatabaseManager::constructQuery(kVersionColumn, kVersionTable, kVersionCondition, "");
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  // SQLITE_DONE at this point means that Settings could be read but has no DatabaseVersion row.
  // That is a bad version, which repairVersion() may mend, and not an unreadable file.
  VersionRead read = rc == SQLITE_DONE ? VR_BadVersion : meansUnreadable(rc) ? VR_Unreadable : VR_Unavailable;
  if (rc == SQLITE_ROW) {
    // Only a whole number in range is a version; text, NULL or a real is none.
    const bool integer = sqlite3_column_type(stmt, 0) == SQLITE_INTEGER;
    // The type is asked for before this call, because SQLite leaves sqlite3_column_type undefined
    // once a value has been converted. It also keeps the text '7' from passing as version 7.
    const sqlite3_int64 value = sqlite3_column_int64(stmt, 0);
    read = integer && isVersion(value) ? VR_Version : VR_BadVersion;
    if (read == VR_Version) version = static_cast<int>(value);
  } else if (rc != SQLITE_DONE) {
    Logger::printf(kTag, Logger::ERROR, "cannot read the database version: %s\n", sqlite3_errmsg(db));
  }
  sqlite3_finalize(stmt);
  return read;
}

GameDatabaseOperations::VersionRead GameDatabaseOperations::readVersionAt(const std::string& path,
                                                                          bool bundle, int& version) {
  version = -1;
  // No file, or a folder where the file should be: nothing that could ever read.
  if (GameDatabaseFiles::kindOf(path) != GameDatabaseFiles::FK_File) return VR_Unreadable;
  // A connection already open under this number belongs to someone else and is not closed here.
  // VR_Unavailable makes doUpdateStep() leave the player's file alone instead of replacing it.
  if (DatabaseManager::getDatabase(kGameDatabase)) {
    Logger::printf(kTag, Logger::ERROR, "database key %d is in use; %s not read\n", kGameDatabase,
                   path.c_str());
    return VR_Unavailable;
  }
  if (!DatabaseManager::openDatabase(path, kGameDatabase)) return VR_Unavailable;
  if (bundle)
    vertifyBundleSqlite(kGameDatabase);
  else
    vertifySqliteKey(kGameDatabase);
  Logger::printf(kTag, Logger::DEBUG, "select %s, where %s\n", kVersionColumn, kVersionCondition);
  const VersionRead read = readVersion(DatabaseManager::getDatabase(kGameDatabase), version);
  // Frees the number for the next read, repair or step, each of which refuses to start or fails
  // while it is taken.
  DatabaseManager::closeDatabase(kGameDatabase);
  return read;
}

int GameDatabaseOperations::getDatabaseUpdateSteps(const std::string& userPath,
                                                   const std::string& bundlePath) {
  int user = -1;
  int shipped = -1;
  readVersionAt(userPath, false, user);
  readVersionAt(bundlePath, true, shipped);
  // One step is reported when either version is unknown, so that doUpdateStep() gets a chance to
  // install, repair or replace. Otherwise the difference counts: shipped 5 and user 3 give 2,
  // shipped 5 and user 6 give 0.
  if (user == -1 || shipped == -1) return 1;
  return shipped > user ? shipped - user : 0;
}

void GameDatabaseOperations::updateDatabaseAt(const std::string& userPath, const std::string& bundlePath) {
  // Once a step has failed, later calls stop here without opening the file, so the remaining steps
  // are not tried on a database that lacks the failed one.
  if (mDatabaseStepFailed) {
    Logger::printf(kTag, Logger::ERROR, "an earlier upgrade step failed; %s waits for the next start\n",
                   userPath.c_str());
    return;
  }
  if (!doUpdateStep(userPath, bundlePath)) mDatabaseStepFailed = true;
}

// Runs at most one upgrade script per call, so going from 3 to 5 takes two calls, while a fresh
// copy arrives at the shipped version at once. True means that nothing failed, which includes
// having nothing to do.
bool GameDatabaseOperations::doUpdateStep(const std::string& userPath, const std::string& bundlePath) {
  if (GameDatabaseFiles::kindOf(userPath) == GameDatabaseFiles::FK_Missing)
    return installFreshCopy(userPath, bundlePath, false);
  int user = -1;
  const VersionRead userRead = readVersionAt(userPath, false, user);
  Logger::printf(kTag, Logger::DEBUG, "user version: %i\n", user);
  // The trouble may pass, for example a locked file, so the player's data must not be replaced
  // because of it.
  if (userRead == VR_Unavailable) {
    Logger::printf(kTag, Logger::ERROR, "%s cannot be read now; kept as it is\n", userPath.c_str());
    return false;
  }
  int shipped = -1;
  // Without a readable shipped version there is neither a goal for an upgrade nor a usable
  // replacement, so this comes before the code that changes the player's file.
  if (readVersionAt(bundlePath, true, shipped) != VR_Version) {
    Logger::printf(kTag, Logger::ERROR, "the shipped database %s is unreadable; %s kept\n",
                   bundlePath.c_str(), userPath.c_str());
    return false;
  }
  // On success user holds the recovered version. On failure the code falls through to the
  // replacement below, since userRead is still not VR_Version.
  if (userRead == VR_BadVersion && repairVersion(userPath, bundlePath, shipped, user)) {
    if (user >= shipped) return true;
    deleteOldHDAssets();
    return runUpdateStep(userPath, bundlePath, user);
  }
  if (userRead != VR_Version) {
    Logger::printf(kTag, Logger::ERROR, "%s is unreadable; replaced by the shipped database\n",
                   userPath.c_str());
    if (!installFreshCopy(userPath, bundlePath, true)) return false;
    // Set only once the replacement is in place, so a failed one is not announced as done.
    mReplacedUnreadable = true;
    return true;
  }
  if (user >= shipped) return true;
  // Runs before each script; from the second step on the folder is usually gone, which
  // removeTree() counts as success.
  deleteOldHDAssets();
  return runUpdateStep(userPath, bundlePath, user);
}

// A database that reads, holds the player's LevelInfo and only lost its version row gets the
// version back from its own tables: the shipped database's shape is the shipped version; an older
// shape is as far as the steps whose new tables and columns it holds. The steps from there run as
// usual. False (the database is then replaced, kept aside) when its shape fits no version.
bool GameDatabaseOperations::repairVersion(const std::string& userPath, const std::string& bundlePath,
                                           int shipped, int& version) {
  std::vector<std::string> user, bundle;
  // Both databases are opened in turn under the same number, so the bundle is closed again before
  // the player's file is opened.
  if (DatabaseManager::getDatabase(kGameDatabase) || !DatabaseManager::openDatabase(bundlePath, kGameDatabase))
    return false;
  vertifyBundleSqlite(kGameDatabase);
  const bool bundleRead = shapeOf(DatabaseManager::getDatabase(kGameDatabase), bundle);
  DatabaseManager::closeDatabase(kGameDatabase);
  if (!bundleRead || !DatabaseManager::openDatabase(userPath, kGameDatabase)) return false;
  vertifySqliteKey(kGameDatabase);
  sqlite3* db = DatabaseManager::getDatabase(kGameDatabase);
  bool found = shapeOf(db, user);
  // Equal shapes settle it here: the version is the shipped one and no script is read.
  version = shipped;
  if (found && user != bundle) {
    // The first shipped shape, which no step made; then every step whose tables and columns
    // it holds, all of them, and none of any later step.
    version = 1;
    // Set at the first step whose objects are all missing; no later step may then be present. With
    // shipped 4 and only step 1 to 2 present, the version becomes 2. If step 3 to 4 were present
    // as well but 2 to 3 not, the repair would be refused.
    bool past = false;
    for (int from = 1; from < shipped && found; ++from) {
      std::vector<char> script;
      // Without the script there is no telling what the step made, so the version is not guessed.
      if (!readExact(stepFile(bundlePath, "update_db_", from, ".sql"), script)) {
        found = false;
        break;
      }
      const std::vector<std::string> made = madeByStep(script);
      size_t present = 0;
      for (const std::string& object : made) present += shapeHas(user, object) ? 1 : 0;
      // A step that makes no table or column leaves no trace in the shape. It neither raises the
      // version nor ends the run; a later step that is present carries the version past it.
      if (made.empty()) continue;
      if (present == made.size() && !past)
        version = from + 1;
      else if (present == 0)
        past = true;
      else
        found = false;  // half of a step, or a later step without an earlier one
    }
  }
  if (found) {
    const std::string value = std::to_string(version);
    // Covers a row whose value is no valid version. If no row was changed, the row itself is
    // missing and the INSERT below adds it.
    found = sqlite3_exec(db, ("UPDATE Settings SET Value = " + value + " WHERE Name = 'DatabaseVersion'").c_str(),
                         nullptr, nullptr, nullptr) == SQLITE_OK;
    if (found && sqlite3_changes(db) == 0)
      found = sqlite3_exec(db, ("INSERT INTO Settings (Name, Value) VALUES ('DatabaseVersion', " + value + ")").c_str(),
                           nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Closed on success and failure alike: runUpdateStep() or the replacement comes next and needs
  // the number free.
  DatabaseManager::closeDatabase(kGameDatabase);
  if (found)
    Logger::printf(kTag, Logger::ERROR, "%s had no readable version; its tables make it version %d, written back\n",
                   userPath.c_str(), version);
  return found;
}

bool GameDatabaseOperations::runUpdateStep(const std::string& userPath, const std::string& bundlePath,
                                           int from) {
  if (DatabaseManager::getDatabase(kGameDatabase)) {
    Logger::printf(kTag, Logger::ERROR, "database key %d is in use; no upgrade step\n", kGameDatabase);
    return false;
  }
  if (!DatabaseManager::openDatabase(userPath, kGameDatabase)) return false;
  vertifySqliteKey(kGameDatabase);
  sqlite3* db = DatabaseManager::getDatabase(kGameDatabase);
  const DatabaseManager::Savepoint step = DatabaseManager::beginSavepoint(kGameDatabase);
  // The script runs only if the savepoint opened. applyUpdateStep() is evaluated as an argument,
  // so its result is known before endSavepoint() settles the changes.
  const bool done = step.open && DatabaseManager::endSavepoint(step, applyUpdateStep(db, bundlePath, from));
  if (!done)
    Logger::printf(kTag, Logger::ERROR, "upgrade step %d to %d of %s failed: %s; nothing of it kept\n", from,
                   from + 1, userPath.c_str(), sqlite3_errmsg(db));
  // Comes after the log line, because the text from sqlite3_errmsg belongs to the connection.
  DatabaseManager::closeDatabase(kGameDatabase);
  return done;
}

// The script, then the content description, then the version the script must have set.
bool GameDatabaseOperations::applyUpdateStep(sqlite3* db, const std::string& bundlePath, int from) {
  const std::string scriptPath = stepFile(bundlePath, "update_db_", from, ".sql");
  std::vector<char> script;
  if (!readExact(scriptPath, script)) {
    Logger::printf(kTag, Logger::ERROR, "no update script %s\n", scriptPath.c_str());
    return false;
  }
  DatabaseCallbackClass* callbacks = new DatabaseCallbackClass();
  typedef Orvane::MemberCallback<DatabaseCallbackClass> Member;
  DatabaseManager::runSQLInTransaction(kGameDatabase, scriptPath, std::string(script.begin(), script.end()),
                                       Orvane::SharedPtr<Orvane::Callback>(new Member(
                                           callbacks, &DatabaseCallbackClass::databaseCompletedCallback)),
                                       Orvane::SharedPtr<Orvane::Callback>(new Member(
                                           callbacks, &DatabaseCallbackClass::databaseErrorCallback)));
  // Copied out before the object holding the count is deleted.
  const int failures = callbacks->errorCount;
  delete callbacks;
  // A script with its own COMMIT or ROLLBACK would end the savepoint of runUpdateStep(), so a
  // closed transaction fails the step even without a reported error.
  if (failures > 0 || !inTransaction(db)) return false;
  applyContentDescription(stepFile(bundlePath, "zept_update_", from, ".xml"));
  int version = -1;
  // Asked again because the content description works on the same connection and might have ended
  // the transaction as well.
  if (!inTransaction(db) || readVersion(db, version) != VR_Version) return false;
  // The script has to write the new version itself: update_db_3_4.sql must leave 4 in Settings.
  // Any other value fails the step, as the next call would otherwise pick the wrong script.
  if (version == from + 1) return true;
  Logger::printf(kTag, Logger::ERROR, "%s left the version at %d, not %d\n", scriptPath.c_str(), version,
                 from + 1);
  return false;
}

// Read from the bundle by its exact path: never a file of downloaded content in its place.
void GameDatabaseOperations::applyContentDescription(const std::string& path) {
  std::vector<char> description;
  // A step need not have a description, so a missing one passes without a log line. Errors further
  // down are logged but do not fail the step either.
  if (!readExact(path, description)) return;
  const std::string& library = Zelvo::GameSettings::UserStoreBasePath;
  if (library.empty()) {
    Logger::printf(kTag, Logger::ERROR, "no user folder; %s not applied\n", path.c_str());
    return;
  }
  if (!Orvane::ZipUtilities::ApplyArchiveDescription(description.data(), description.size(),
                                                     library + "/ZEPT/Content", kGameDatabase, path))
    Logger::printf(kTag, Logger::ERROR, "%s is no archive description\n", path.c_str());
}

void GameDatabaseOperations::deleteOldHDAssets() {
  const std::string& library = Zelvo::GameSettings::UserStoreBasePath;
  // With an empty folder the path below would become /ZEPT/Zelvo at the root of the file system.
  if (library.empty()) return;
  const std::string old = library + "/ZEPT/Zelvo";
  if (!GameDatabaseFiles::removeTree(old))
    Logger::printf(kTag, Logger::ERROR, "cannot remove the old assets %s\n", old.c_str());
}

bool GameDatabaseOperations::installFreshCopy(const std::string& userPath, const std::string& bundlePath,
                                              bool keepOld) {
  const std::string fresh = userPath + kFreshSuffix;
  // A copy left by an interrupted run is removed first, because copySynced() refuses an existing
  // target. Building comes before the player's file is touched, so a failure here changes nothing
  // of it.
  if (!GameDatabaseFiles::removeWithJournal(fresh) || !buildFreshCopy(fresh, bundlePath)) {
    GameDatabaseFiles::removeWithJournal(fresh);
    Logger::printf(kTag, Logger::ERROR, "no fresh copy of %s for %s\n", bundlePath.c_str(), userPath.c_str());
    return false;
  }
  if (keepOld && GameDatabaseFiles::kindOf(userPath) != GameDatabaseFiles::FK_Missing) {
    stage(FS_MovingAside);
    // From here until the rename there is no file under the user's name. If the process is killed
    // in between, the next doUpdateStep() finds it missing and installs a fresh copy, with the old
    // database still kept aside.
    if (!moveAsideWithJournal(userPath)) return false;
  }
  // A journal left beside the name would be rolled back into the new file on its first read.
  const std::string journal = GameDatabaseFiles::journalOf(userPath);
  std::string aside;
  if (GameDatabaseFiles::kindOf(journal) != GameDatabaseFiles::FK_Missing &&
      !GameDatabaseFiles::moveAside(journal, ".stale", aside))
    return false;
  stage(FS_Renaming);
  // rename() replaces an existing target in one step, so without keepOld the name leads to the old
  // file or the new one at each moment.
  if (!GameDatabaseFiles::renameSynced(fresh, userPath)) return false;
  stage(FS_Renamed);
  return true;
}

bool GameDatabaseOperations::buildFreshCopy(const std::string& fresh, const std::string& bundlePath) {
  stage(FS_Copying);
  if (!GameDatabaseFiles::copySynced(bundlePath, fresh)) return false;
  stage(FS_Copied);
  // The order matters: the check reads the file under its new key, and the sync comes last because
  // re-keying has rewritten the file since copySynced() synced it.
  if (!rekeyBundleDB(fresh) || !checkUserCopy(fresh) || !GameDatabaseFiles::syncFile(fresh)) return false;
  stage(FS_Checked);
  return true;
}

// The database first, then its journal: a kill in between leaves the journal at the old name,
// which the next replacement moves aside too.
bool GameDatabaseOperations::moveAsideWithJournal(const std::string& path) {
  std::string aside;
  if (!GameDatabaseFiles::moveAside(path, ".unreadable", aside)) return false;
  Logger::printf(kTag, Logger::ERROR, "the unreadable database is kept as %s\n", aside.c_str());
  const std::string journal = GameDatabaseFiles::journalOf(path);
  if (GameDatabaseFiles::kindOf(journal) == GameDatabaseFiles::FK_Missing) return true;
  // The journal takes the name that belongs to the moved database, so that SQLite still pairs the
  // two; moveAside() has made sure that name was free.
  return GameDatabaseFiles::renameSynced(journal, GameDatabaseFiles::journalOf(aside));
}

bool GameDatabaseOperations::rekeyBundleDB(const std::string& path) {
  sqlite3* db = openDirect(path);
  if (!db) return false;
  // The old key must be in place first: sqlite3_rekey reads the pages with it before writing them
  // under the new one.
  applyKey(db, getBundleSqliteKey());
  const std::string passphrase = getSqliteKey();
  const bool rekeyed = sqlite3_rekey(db, passphrase.data(), static_cast<int>(passphrase.size())) == SQLITE_OK;
  if (!rekeyed)
    Logger::printf(kTag, Logger::ERROR, "cannot re-key %s: %s\n", path.c_str(), sqlite3_errmsg(db));
  // The close stands first so that it also happens after a failed re-key.
  return sqlite3_close(db) == SQLITE_OK && rekeyed;
}

// Opens the copy anew, so the user key is tested against the file itself and not against the
// connection that re-keyed it. Being readable is not enough: it must also hold a valid version.
bool GameDatabaseOperations::checkUserCopy(const std::string& path) {
  sqlite3* db = openDirect(path);
  if (!db) return false;
  applyKey(db, getSqliteKey());
  int version = -1;
  const bool readable = readVersion(db, version) == VR_Version;
  if (!readable) Logger::printf(kTag, Logger::ERROR, "%s does not read under the user key\n", path.c_str());
  sqlite3_close(db);
  return readable;
}

bool GameDatabaseOperations::resetDatabaseAt(const std::string& userPath, const std::string& bundlePath) {
  // The manager's connection must go before the file is replaced, or it would keep working on the
  // old one.
  DatabaseManager::closeDatabase(kGameDatabase);
  const bool reset = installFreshCopy(userPath, bundlePath, false);
  if (!reset) Logger::printf(kTag, Logger::ERROR, "reset failed; %s stays as it was\n", userPath.c_str());
  // Reopened after a failed reset too, so the game goes on with the old database. The result tells
  // only whether the fresh copy was installed.
  if (DatabaseManager::openDatabase(userPath, kGameDatabase)) vertifySqliteKey(kGameDatabase);
  return reset;
}

bool GameDatabaseOperations::verifyDatabaseKeyAt(const std::string& userPath) {
  DatabaseManager::closeDatabase(kGameDatabase);
  // A value edited by hand or written by a broken copy is read kept to its range, with one line.
  Zelvo::GameSettings::limitStoredValues();
  if (!DatabaseManager::openDatabase(userPath, kGameDatabase)) return false;
  vertifySqliteKey(kGameDatabase);
  sqlite3* db = DatabaseManager::getDatabase(kGameDatabase);
  // The first real read, and so the point where a wrong key shows. The connection stays open
  // afterwards, whatever the answer.
  const bool readable = exec(db, "SELECT count(*) FROM sqlite_master");
  if (!readable)
    Logger::printf(kTag, Logger::ERROR, "the game database %s does not open with its key: %s\n",
                   userPath.c_str(), sqlite3_errmsg(db));
  return readable;
}

// Finds out by trying: it creates a table inside a savepoint and takes it back, so the database
// keeps its contents. It needs the game database to be open already.
bool GameDatabaseOperations::databaseWritable() {
  sqlite3* db = DatabaseManager::getDatabase(kGameDatabase);
  if (db == nullptr || sqlite3_db_readonly(db, "main") == 1) return false;
  if (!exec(db, "SAVEPOINT zelvo_write_probe")) return false;
  const bool wrote = exec(db, "CREATE TABLE zelvo_write_probe (x)");
  exec(db, "ROLLBACK TO zelvo_write_probe");
  // ROLLBACK TO undoes the changes but leaves the savepoint open; only RELEASE ends it.
  exec(db, "RELEASE zelvo_write_probe");
  if (!wrote)
    Logger::printf(kTag, Logger::ERROR, "the game database takes no writes: %s\n", sqlite3_errmsg(db));
  return wrote;
}

// Writes a copy of the database at path into the user folder, under the export key. No key is set
// on the source connection, so the source has to be a plain database.
bool GameDatabaseOperations::keyBundleDB(const std::string& path) {
  const std::string& library = Zelvo::GameSettings::UserStoreBasePath;
  if (library.empty()) return false;
  sqlite3* db = openDirect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!db) return false;
  const std::string target = library + "/" + kExportFile;
  const std::string key = getExportKey();
  // An earlier export would make the new one fail on its first table.
  bool ok = GameDatabaseFiles::removeWithJournal(target);
  sqlite3_stmt* attach = nullptr;
  // The chain stops at the first failure, and finalize accepts the null statement this may leave.
  // Path and key are bound as parameters, so quotes in them need no escaping.
  ok =
      ok &&
      sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS encrypted KEY ?", -1, &attach, nullptr) == SQLITE_OK &&
      sqlite3_bind_text(attach, 1, target.data(), static_cast<int>(target.size()), SQLITE_TRANSIENT) ==
          SQLITE_OK &&
      sqlite3_bind_text(attach, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
      sqlite3_step(attach) == SQLITE_DONE;
  sqlite3_finalize(attach);
  if (ok) {
    ok = exec(db, "SELECT sqlcipher_export('encrypted')");
    // Detached even when the export failed; the call stands before "&& ok" so that it is not
    // skipped.
    ok = exec(db, "DETACH DATABASE encrypted") && ok;
  }
  if (!ok)
    Logger::printf(kTag, Logger::ERROR, "cannot export %s to %s: %s\n", path.c_str(), target.c_str(),
                   sqlite3_errmsg(db));
  sqlite3_close(db);
  return ok;
}

}  // namespace ZelvoPlatform
