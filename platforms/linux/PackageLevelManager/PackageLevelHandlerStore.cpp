// The SQLite file under the context: two tables of text columns, read whole when the store opens
// and written whole, in one transaction, at each save. Unkeyed: likes are no secret.
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "PackageLevelManager/PackageLevelHandler.h"
#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

const char* const kTag = "ZDL";
// sqlite3_exec runs all the statements in a string, so one call makes both tables. The INSERTs in
// saveContext name no columns, so the column order here must match the order in which they bind
// their texts.
const char* const kCreateTables =
    "CREATE TABLE IF NOT EXISTS LevelPackage (packageId TEXT, packageName TEXT);"
    "CREATE TABLE IF NOT EXISTS Level (levelId TEXT, levelName TEXT, packageId TEXT, packageName TEXT,"
    " numberOfLikes TEXT, userLikes TEXT);";

bool run(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// sqlite3_column_text gives null for an SQL NULL, which is read as an empty string. The bytes are
// copied because SQLite's pointer does not outlast the next step or finalize.
std::string columnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// One statement with its texts bound in order; true when it ran to the end.
bool runBound(sqlite3* db, const char* sql, std::initializer_list<const std::string*> values) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  // Bind parameters count from 1. Once a bind fails, the && skips the remaining binds and the
  // step, but the statement is still finalized.
  int index = 1;
  bool ok = true;
  for (const std::string* value : values)
    ok = ok && sqlite3_bind_text(statement, index++, value->c_str(), static_cast<int>(value->size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
  ok = ok && sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  return ok;
}

}  // namespace

// Made ready and read in one transaction: a file found unusable is left as it was.
bool PackageLevelHandler::openStore() {
  if (sqlite3_open_v2(mStorePath.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
          SQLITE_OK &&
      run(mDb, "BEGIN") && prepareStore() && loadStore() && run(mDb, "COMMIT"))
    return true;
  // The message is taken before the rollback and the close, which would replace it or free the
  // handle. sqlite3_open_v2 hands back a handle even on most failures; null means there was no
  // memory for one.
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "likes store %s: %s\n", mStorePath.c_str(),
                         mDb != nullptr ? sqlite3_errmsg(mDb) : "out of memory");
  // Autocommit is off while a transaction is open. SQLite ends the transaction by itself on some
  // errors, and a ROLLBACK would then fail.
  if (mDb != nullptr && sqlite3_get_autocommit(mDb) == 0) run(mDb, "ROLLBACK");
  closeStore();
  return false;
}

// Version 0 is a new file; a later version than ours is a store this build cannot read.
bool PackageLevelHandler::prepareStore() {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(mDb, "PRAGMA user_version", -1, &statement, nullptr) != SQLITE_OK) return false;
  const bool read = sqlite3_step(statement) == SQLITE_ROW;
  const int version = read ? sqlite3_column_int(statement, 0) : -1;
  sqlite3_finalize(statement);
  if (!read || version > kStoreVersion) return false;
  return run(mDb, kCreateTables) &&
         run(mDb, ("PRAGMA user_version = " + std::to_string(kStoreVersion)).c_str());
}

// Rows gather in a local context that replaces mContext only after both SELECTs have reached
// SQLITE_DONE, so a read that breaks off midway leaves mContext as it was.
bool PackageLevelHandler::loadStore() {
  ManagedObjectContext loaded;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(mDb, "SELECT packageId, packageName FROM LevelPackage", -1, &statement, nullptr) !=
      SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
    loaded.packages.push_back(LevelPackage{columnText(statement, 0), columnText(statement, 1)});
  sqlite3_finalize(statement);
  // The loop also ends on a read error, so rc tells a finished table from a broken one.
  if (rc != SQLITE_DONE) return false;
  if (sqlite3_prepare_v2(
          mDb, "SELECT levelId, levelName, packageId, packageName, numberOfLikes, userLikes FROM Level", -1,
          &statement, nullptr) != SQLITE_OK)
    return false;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    Level level;
    level.levelId = columnText(statement, 0);
    level.levelName = columnText(statement, 1);
    level.packageId = columnText(statement, 2);
    level.packageName = columnText(statement, 3);
    level.numberOfLikes = columnText(statement, 4);
    level.userLikes = columnText(statement, 5);
    loaded.levels.push_back(level);
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return false;
  mContext = std::move(loaded);
  return true;
}

void PackageLevelHandler::closeStore() {
  if (mDb == nullptr) return;
  sqlite3_close_v2(mDb);
  mDb = nullptr;
}

// The unusable file and its journal are kept for a look, not deleted.
void PackageLevelHandler::setStoreAside() {
  const std::string aside = mStorePath + kSetAsideSuffix;
  if (std::rename(mStorePath.c_str(), aside.c_str()) != 0) return;
  Orvane::Logger::printf(kTag, Orvane::Logger::WARN, "likes store %s moved aside to %s\n", mStorePath.c_str(),
                         aside.c_str());
  // The journal has to keep the name that matches its database: left behind, it could be taken for
  // the journal of a new file at mStorePath. There may be none, so the result is not checked.
  std::rename((mStorePath + "-journal").c_str(), (aside + "-journal").c_str());
}

bool PackageLevelHandler::saveContext() {
  if (!isStoreOpen()) return false;
  // BEGIN IMMEDIATE takes the write lock at once, so a competing writer is met here, before any
  // row is deleted.
  bool ok =
      run(mDb, "BEGIN IMMEDIATE") && run(mDb, "DELETE FROM LevelPackage") && run(mDb, "DELETE FROM Level");
  for (const LevelPackage& package : mContext.packages) {
    // After a failure ok skips the remaining inserts and the COMMIT, so sqlite3_errmsg below still
    // describes that failure.
    ok = ok &&
         runBound(mDb, "INSERT INTO LevelPackage VALUES (?, ?)", {&package.packageId, &package.packageName});
  }
  for (const Level& level : mContext.levels) {
    ok = ok && runBound(mDb, "INSERT INTO Level VALUES (?, ?, ?, ?, ?, ?)",
                        {&level.levelId, &level.levelName, &level.packageId, &level.packageName,
                         &level.numberOfLikes, &level.userLikes});
  }
  ok = ok && run(mDb, "COMMIT");
  if (ok) {
    mUnsaved = false;
    return true;
  }
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR,
                         "likes store %s: %s; the changes stay for the next save\n", mStorePath.c_str(),
                         sqlite3_errmsg(mDb));
  if (sqlite3_get_autocommit(mDb) == 0) run(mDb, "ROLLBACK");
  return false;
}

}  // namespace ZelvoPlatform
