/*
 * Keeps the open SQLite connections under integer keys and runs queries, updates and script files
 * on them. Queries take a statement from acquireStatement, step it and return it through
 * releaseStatement, which keeps it for the next use of the same SQL. Scripts are split into
 * statements and run by runStatements behind an authorizer, either after a file read begun by
 * runSQL or directly from given text. Failures are counted per connection, so that code holding a
 * Savepoint can ask failedSince whether anything went wrong before it calls endSavepoint. All
 * state is static and shared by every caller.
 */
#include "IO/DatabaseManager.h"

#include <sqlite3.h>

#include <strings.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "IO/DatabaseIterator.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "Utilities/PropertyList.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

// A connection counts as open only while it is listed here. Code holding a bare handle searches
// this map before relying on it.
std::map<int, sqlite3*> DatabaseManager::databaseMap;
// Filed by script path from runSQL until the read returns. An entry here also means that a read of
// that path is under way.
std::multimap<std::string, SharedPtr<Callback> > DatabaseManager::mSqlScriptCallbacks;
std::multimap<std::string, SharedPtr<Callback> > DatabaseManager::mSqlScriptErrorCallbacks;
// Statements not in use, by SQL text. Several may share one text, because two iterators running
// the same query at once each need a statement of their own.
std::map<sqlite3*, std::multimap<std::string, sqlite3_stmt*> > DatabaseManager::mIdleStatements;
std::map<std::string, PropertyList> DatabaseManager::mSqlScriptReads;
// A count that only grows while the connection is open. A Savepoint remembers its value at the
// start and failedSince compares.
std::map<sqlite3*, unsigned long> DatabaseManager::mStatementFailures;
// Filed by key rather than by handle, so limits can be set before the database is opened and stay
// after it is closed.
std::map<int, std::vector<DatabaseManager::ColumnLimit> > DatabaseManager::mColumnLimits;
std::set<std::pair<sqlite3*, std::string> > DatabaseManager::mReportedColumns;

namespace {

const char* kTag = "Orvane";
const SQLBindings kDatabaseManagerNoBindings;

// Enough for every query text the game uses over and over; the rest are finalized on release.
const size_t kMaxIdleStatementsPerConnection = 64;

// A script piece this short cannot hold a statement (the line break after the last ';').
const size_t kShortestScriptStatement = 5;

// Puts the value for "column=?" ahead of the WHERE values, since SET comes before WHERE in the
// statement and the placeholders are bound from left to right.
SQLBindings prepend(const SQLValue& first, const SQLBindings& rest) {
  SQLBindings all;
  all.reserve(rest.size() + 1);
  all.push_back(first);
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

std::vector<SharedPtr<Callback> > takeCallbacks(std::multimap<std::string, SharedPtr<Callback> >& filed,
                                                const std::string& path) {
  typedef std::multimap<std::string, SharedPtr<Callback> >::iterator Iterator;
  std::pair<Iterator, Iterator> range = filed.equal_range(path);
  std::vector<SharedPtr<Callback> > taken;
  for (Iterator it = range.first; it != range.second; ++it) taken.push_back(it->second);
  // Taken out before any of them is invoked, so a callback that files new ones for the same path
  // does not disturb a running loop.
  filed.erase(range.first, range.second);
  return taken;
}

// One name serves every depth: SQLite applies RELEASE and ROLLBACK TO to the most recent savepoint
// of that name, so nested ones must end innermost first.
const char* const kSavepoint = "orvane_work";

// A script works inside the transaction it is given, on this database only, and changes rows,
// tables and indexes, nothing else: it may neither end that transaction, nor reach another
// database file, nor change the key or any other setting of the connection, nor leave behind
// triggers, views or virtual tables that would run in later statements of the game.
int transactionScriptAuthorizer(void*, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
      return SQLITE_OK;
    default:
      return SQLITE_DENY;
  }
}

bool inTransaction(sqlite3* db) {
  // SQLite switches autocommit off for as long as an explicit transaction or savepoint is open.
  return sqlite3_get_autocommit(db) == 0;
}

bool exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void invokeAll(const std::vector<SharedPtr<Callback> >& callbacks, void* record) {
  for (size_t i = 0; i < callbacks.size(); ++i) {
    // Callers may file an empty callback, which is skipped. The others share one record, so a
    // later callback sees what an earlier one set in it, such as errorHandled.
    if (callbacks[i]) callbacks[i]->invoke(record);
  }
}

}  // namespace

// SQLCipher answers this pragma with a row; a plain SQLite library answers nothing and would
// ignore the key, writing the database in the clear.
bool DatabaseManager::hasCipher(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) != SQLITE_OK) return false;
  const bool ok = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr;
  sqlite3_finalize(stmt);
  return ok;
}

bool DatabaseManager::openDatabase(const std::string& path, int key) {
  if (databaseMap.count(key)) {
    Logger::printf(kTag, Logger::ERROR, "database key %d is already open\n", key);
    return false;
  }
  Logger::printf(kTag, Logger::DEBUG, "opening database: %s", path.c_str());
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    Logger::printf("KTB", Logger::FATAL, "Can't open database: %s %s\n",
                   db ? sqlite3_errmsg(db) : "out of memory", path.c_str());
    // SQLite usually hands out a connection even when opening fails, and it must be closed too.
    // Closing a null one does nothing.
    sqlite3_close(db);
    return false;
  }
  if (!hasCipher(db)) {
    Logger::printf("KTB", Logger::FATAL, "Can't open database: %s %s\n",
                   "the SQLite library has no cipher (PRAGMA cipher_version gave no row)", path.c_str());
    sqlite3_close(db);
    return false;
  }
  databaseMap[key] = db;
  Logger::printf(kTag, Logger::DEBUG, "SQLite Library version: %s  libversion no: %d\n", sqlite3_libversion(),
                 sqlite3_libversion_number());
  return true;
}

void DatabaseManager::closeDatabase(int key) {
  std::map<int, sqlite3*>::iterator it = databaseMap.find(key);
  if (it == databaseMap.end()) return;
  sqlite3* db = it->second;
  // Removed from the map first, so that a statement released from now on is finalized instead of
  // cached for a connection that is going away.
  databaseMap.erase(it);
  // A later connection may get the same address, so whatever is filed under this handle has to go,
  // or the new one would inherit its failure count and reported columns.
  mStatementFailures.erase(db);
  for (std::set<std::pair<sqlite3*, std::string> >::iterator reported = mReportedColumns.begin();
       reported != mReportedColumns.end();)
    reported = reported->first == db ? mReportedColumns.erase(reported) : std::next(reported);
  finalizeCached(db);
  // An iterator still alive keeps its statement; the connection goes once that is finalized.
  sqlite3_close_v2(db);
}

sqlite3* DatabaseManager::getDatabase(int key) {
  std::map<int, sqlite3*>::const_iterator it = databaseMap.find(key);
  return it == databaseMap.end() ? nullptr : it->second;
}

int DatabaseManager::defaultKey() {
  // The smallest open key, or -1 when nothing is open. Opening a database under a smaller key
  // therefore changes the default.
  return databaseMap.empty() ? -1 : databaseMap.begin()->first;
}

// Only open connections are counted, so a closed one leaves nothing behind.
void DatabaseManager::noteFailure(sqlite3* db) {
  for (std::map<int, sqlite3*>::const_iterator it = databaseMap.begin(); it != databaseMap.end(); ++it) {
    if (it->second == db) ++mStatementFailures[db];
  }
}

void DatabaseManager::setColumnLimits(int key, const std::vector<ColumnLimit>& limits) {
  mColumnLimits[key] = limits;
}

// Works back from the statement to its connection, from there to the key and so to the limits. The
// result points into mColumnLimits and is valid only until setColumnLimits replaces the list for
// that key.
const DatabaseManager::ColumnLimit* DatabaseManager::columnLimit(sqlite3_stmt* statement, int index) {
  if (mColumnLimits.empty()) return nullptr;
  sqlite3* db = sqlite3_db_handle(statement);
  std::map<int, std::vector<ColumnLimit> >::const_iterator limits = mColumnLimits.end();
  for (std::map<int, sqlite3*>::const_iterator it = databaseMap.begin(); it != databaseMap.end(); ++it)
    if (it->second == db) limits = mColumnLimits.find(it->first);
  if (limits == mColumnLimits.end()) return nullptr;
  // Only a plain column of a table has an origin; an expression or an aggregate has none.
  const char* table = sqlite3_column_table_name(statement, index);
  // The origin name ignores aliases, so a limit on gold also applies to "SELECT gold AS g".
  const char* column = sqlite3_column_origin_name(statement, index);
  if (table == nullptr || column == nullptr) return nullptr;
  for (const ColumnLimit& limit : limits->second)
    if (strcasecmp(limit.table.c_str(), table) == 0 && strcasecmp(limit.column.c_str(), column) == 0)
      return &limit;
  return nullptr;
}

void DatabaseManager::reportStoredValue(int key, const std::string& table, const std::string& column,
                                        const std::string& what) {
  // The zeros are mere fillers: the call below uses only the table and column names.
  ColumnLimit limit = {table, column, 0, 0, 0};
  reportStoredValue(getDatabase(key), limit, what);
}

void DatabaseManager::reportStoredValue(sqlite3* db, const ColumnLimit& limit, const std::string& what) {
  // insert tells whether the pair is new, so each column is logged once per connection, however
  // many rows hold a bad value.
  if (db == nullptr || !mReportedColumns.insert(std::make_pair(db, limit.table + "." + limit.column)).second)
    return;
  Logger::printf(kTag, Logger::ERROR, "%s.%s holds %s\n", limit.table.c_str(), limit.column.c_str(),
                 what.c_str());
}

DatabaseManager::Savepoint DatabaseManager::beginSavepoint(int key) {
  Savepoint savepoint = {key, false, false, 0};
  sqlite3* db = getDatabase(key);
  if (!db) return savepoint;
  savepoint.nested = inTransaction(db);
  savepoint.failuresAtBegin = mStatementFailures[db];
  // BEGIN IMMEDIATE takes the write lock at once, so a database locked by another writer shows up
  // here and not halfway through the work. Within an open transaction a second BEGIN would fail,
  // hence the savepoint.
  savepoint.open = exec(db, savepoint.nested ? std::string("SAVEPOINT ") + kSavepoint : "BEGIN IMMEDIATE");
  if (!savepoint.open)
    Logger::printf(kTag, Logger::ERROR, "Database error: %s (cannot begin on key %d)\n", sqlite3_errmsg(db),
                   key);
  return savepoint;
}

bool DatabaseManager::failedSince(const Savepoint& savepoint) {
  sqlite3* db = getDatabase(savepoint.key);
  // A closed connection counts as failed. With 3 failures at the beginning and one more noted
  // since, 4 differs from 3 and the result is true.
  return !db || mStatementFailures[db] != savepoint.failuresAtBegin;
}

// Returns true only when the work was committed or released. False covers a rollback that was
// asked for as well as a commit that failed.
bool DatabaseManager::endSavepoint(const Savepoint& savepoint, bool commit) {
  sqlite3* db = getDatabase(savepoint.key);
  if (!savepoint.open || !db) return false;
  // SQLite may have ended the transaction itself (disk full, I/O error): nothing is left to keep.
  if (!inTransaction(db)) return false;
  const std::string release = std::string("RELEASE ") + kSavepoint;
  if (commit && exec(db, savepoint.nested ? release : "COMMIT")) return true;
  if (!savepoint.nested) {
    // A COMMIT that fails, for example on a busy database, can leave the transaction open, so it
    // is rolled back here as well.
    exec(db, "ROLLBACK");
  } else if (inTransaction(db)) {
    // ROLLBACK TO undoes the changes but keeps the savepoint on the stack. The RELEASE after it
    // removes the savepoint, and the outer transaction goes on.
    exec(db, std::string("ROLLBACK TO ") + kSavepoint);
    exec(db, release);
  }
  return false;
}

// Returns a bound statement that the caller owns and must give to releaseStatement, or null when
// the key is not open, the SQL does not compile or the values do not fit.
sqlite3_stmt* DatabaseManager::acquireStatement(int key, const std::string& sql,
                                                const SQLBindings& bindings) {
  sqlite3* db = getDatabase(key);
  if (!db) return nullptr;
  sqlite3_stmt* stmt = nullptr;
  std::map<sqlite3*, std::multimap<std::string, sqlite3_stmt*> >::iterator cache = mIdleStatements.find(db);
  if (cache != mIdleStatements.end()) {
    std::multimap<std::string, sqlite3_stmt*>::iterator hit = cache->second.find(sql);
    if (hit != cache->second.end()) {
      stmt = hit->second;
      // A statement leaves the cache while in use, so nobody else can step or rebind it meanwhile.
      cache->second.erase(hit);
    }
  }
  if (!stmt &&
      sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size() + 1), &stmt, nullptr) != SQLITE_OK) {
    Logger::printf(kTag, Logger::ERROR, "Database error: %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    noteFailure(db);
    return nullptr;
  }
  if (!stmt) {
    // Only white space or comments: nothing to run.
    Logger::printf(kTag, Logger::ERROR, "Database error: %s\n", "empty statement");
    return nullptr;
  }
  if (!bindAll(stmt, bindings)) {
    // The SQL itself compiled, so the statement is still good and can be cached even though the
    // values were refused.
    releaseStatement(stmt);
    noteFailure(db);
    return nullptr;
  }
  return stmt;
}

bool DatabaseManager::bindAll(sqlite3_stmt* stmt, const SQLBindings& bindings) {
  const int expected = sqlite3_bind_parameter_count(stmt);
  // A missing value would otherwise be read as NULL without an error, so the counts must match
  // exactly.
  if (expected != static_cast<int>(bindings.size())) {
    Logger::printf(kTag, Logger::ERROR, "Database error: %s needs %d values, %d given\n", sqlite3_sql(stmt),
                   expected, static_cast<int>(bindings.size()));
    return false;
  }
  for (int i = 0; i < expected; ++i) {
    const SQLValue& value = bindings[i];
    int rc = SQLITE_OK;
    switch (value.kind()) {
      case SQLValue::SV_Null:
        // SQLite numbers parameters from 1 while the vector starts at 0.
        rc = sqlite3_bind_null(stmt, i + 1);
        break;
      case SQLValue::SV_Integer:
        rc = sqlite3_bind_int64(stmt, i + 1, value.integer());
        break;
      case SQLValue::SV_Real:
        rc = sqlite3_bind_double(stmt, i + 1, value.real());
        break;
      case SQLValue::SV_Text:
        // SQLITE_TRANSIENT makes SQLite copy the text. An iterator steps its statement long after
        // the constructor that bound it has returned, when the caller's values may be gone.
        rc = sqlite3_bind_text(stmt, i + 1, value.text().data(), static_cast<int>(value.text().size()),
                               SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK) {
      Logger::printf(kTag, Logger::ERROR, "Database error: %s\n", sqlite3_errmsg(sqlite3_db_handle(stmt)));
      return false;
    }
  }
  return true;
}

void DatabaseManager::releaseStatement(sqlite3_stmt* stmt) {
  sqlite3* db = sqlite3_db_handle(stmt);
  bool open = false;
  for (std::map<int, sqlite3*>::const_iterator it = databaseMap.begin(); it != databaseMap.end(); ++it) {
    if (it->second == db) open = true;
  }
  // The lookup creates an entry if there is none, even for a closed connection. That is why an
  // empty one is erased again below.
  std::multimap<std::string, sqlite3_stmt*>& idle = mIdleStatements[db];
  if (!open || idle.size() >= kMaxIdleStatementsPerConnection) {
    if (idle.empty()) mIdleStatements.erase(db);
    sqlite3_finalize(stmt);
    return;
  }
  // The reset ends the statement's hold on the database, and clearing the bindings frees the
  // copied values, so the next user starts from a fresh statement.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  idle.insert(std::make_pair(std::string(sqlite3_sql(stmt)), stmt));
}

// Must run before the connection is closed, because an unfinalized statement would keep it alive.
void DatabaseManager::finalizeCached(sqlite3* db) {
  std::map<sqlite3*, std::multimap<std::string, sqlite3_stmt*> >::iterator cache = mIdleStatements.find(db);
  if (cache == mIdleStatements.end()) return;
  for (std::multimap<std::string, sqlite3_stmt*>::iterator it = cache->second.begin();
       it != cache->second.end(); ++it)
    sqlite3_finalize(it->second);
  mIdleStatements.erase(cache);
}

bool DatabaseManager::queryDatabase(int key, const std::string& sql) {
  return queryDatabase(key, sql, kDatabaseManagerNoBindings);
}

bool DatabaseManager::queryDatabase(int key, const std::string& sql, const SQLBindings& bindings) {
  sqlite3* db = getDatabase(key);
  if (!db) return false;
  sqlite3_stmt* stmt = acquireStatement(key, sql, bindings);
  if (!stmt) return false;
  // One step carries an INSERT, UPDATE or DELETE through to SQLITE_DONE. Use DatabaseIterator for
  // statements that return rows.
  const int result = sqlite3_step(stmt);
  Logger::printf(kTag, Logger::DEBUG, "result [%d]\n", result);
  if (result == SQLITE_DONE) {
    Logger::printf(kTag, Logger::DEBUG, "SUCCESS!\n");
    releaseStatement(stmt);
    return true;
  }
  // A statement that returns a row counts as a failure too.
  const std::string message = sqlite3_errmsg(db);
  releaseStatement(stmt);
  noteFailure(db);
  Logger::printf(kTag, Logger::ERROR, "Database error: %s\n", message.c_str());
  return false;
}

std::string DatabaseManager::constructQuery(const std::string& cols, const std::string& table,
                                            const std::string& where, const std::string& orderBy) {
  // The parts are joined as given, so values belong in bindings behind a "?". The parts "gold",
  // "player", "id=?" and "" give "SELECT gold FROM player WHERE id=?".
  std::string sql = "SELECT " + cols + " FROM " + table;
  if (!where.empty()) sql += " WHERE " + where;
  if (!orderBy.empty()) sql += " ORDER BY " + orderBy;
  return sql;
}

std::string DatabaseManager::constructUpdateQuery(const std::string& table, const std::string& set,
                                                  const std::string& where) {
  std::string sql = "UPDATE " + table + " SET " + set;
  // With an empty condition the update applies to every row of the table.
  if (!where.empty()) sql += " WHERE " + where;
  return sql;
}

bool DatabaseManager::updateEntry(int key, const std::string& table, const std::string& set,
                                  const std::string& where) {
  return queryDatabase(key, constructUpdateQuery(table, set, where));
}

bool DatabaseManager::updateEntry(int key, const std::string& table, const std::string& set,
                                  const std::string& where, const SQLBindings& bindings) {
  return queryDatabase(key, constructUpdateQuery(table, set, where), bindings);
}

bool DatabaseManager::updateEntry(const std::string& table, const std::string& set,
                                  const std::string& where) {
  return updateEntry(defaultKey(), table, set, where);
}

bool DatabaseManager::incrementValue(int key, const std::string& table, const std::string& column,
                                     const std::string& where) {
  return incrementValue(key, table, column, where, kDatabaseManagerNoBindings);
}

bool DatabaseManager::incrementValue(int key, const std::string& table, const std::string& column,
                                     const std::string& where, const SQLBindings& whereBindings) {
  int value = 0;
  {
    // The inner block ends the iterator, and so its SELECT, before the UPDATE starts. Only the
    // first matching row is read while the UPDATE writes to all matching rows, so the condition
    // should pick a single row.
    DatabaseIterator it(key, column, table, where, "", whereBindings);
    if (!it.next()) return false;
    value = it.getIntAtIndex(0);
  }
  // -1 marks a value that is not counted.
  if (value == -1) return false;
  // Added in 64 bits, so 2147483647 becomes 2147483648 instead of overflowing an int.
  return updateEntry(key, table, column + "=?", where,
                     prepend(SQLValue(static_cast<int64_t>(value) + 1), whereBindings));
}

bool DatabaseManager::updateEntryViaAddition(int key, const std::string& table, const std::string& column,
                                             const int& delta, const std::string& where) {
  return updateEntryViaAddition(key, table, column, delta, where, kDatabaseManagerNoBindings);
}

bool DatabaseManager::updateEntryViaAddition(int key, const std::string& table, const std::string& column,
                                             const int& delta, const std::string& where,
                                             const SQLBindings& whereBindings) {
  int value = 0;
  {
    DatabaseIterator it(key, column, table, where, "", whereBindings);
    if (!it.next()) return false;
    value = it.getIntAtIndex(0);
  }
  // Unlike in incrementValue, a stored -1 is an ordinary number here: adding 5 gives 4. A negative
  // delta subtracts.
  return updateEntry(key, table, column + "=?", where,
                     prepend(SQLValue(static_cast<int64_t>(value) + delta), whereBindings));
}

bool DatabaseManager::updateEntryWithLargestValue(int key, const std::string& table,
                                                  const std::string& column, const int& value,
                                                  const std::string& where) {
  return updateEntryWithLargestValue(key, table, column, value, where, kDatabaseManagerNoBindings);
}

bool DatabaseManager::updateEntryWithLargestValue(int key, const std::string& table,
                                                  const std::string& column, const int& value,
                                                  const std::string& where,
                                                  const SQLBindings& whereBindings) {
  int stored = 0;
  {
    DatabaseIterator it(key, column, table, where, "", whereBindings);
    if (!it.next()) return false;
    stored = it.getIntAtIndex(0);
  }
  // An equal value is not written again: with 40 stored, 40 returns false and 41 goes on to the
  // update.
  if (stored >= value) return false;
  updateEntry(key, table, column + "=?", where, prepend(SQLValue(value), whereBindings));
  return true;
}

int DatabaseManager::sumColAsInt(int key, const std::string& column, const std::string& table,
                                 const std::string& where) {
  return sumColAsInt(key, column, table, where, kDatabaseManagerNoBindings);
}

int DatabaseManager::sumColAsInt(int key, const std::string& column, const std::string& table,
                                 const std::string& where, const SQLBindings& bindings) {
  // Summed row by row rather than with SQL's SUM, because column limits apply only to plain
  // columns and an aggregate has no origin. NULL adds 0, and a query that cannot run gives 0.
  DatabaseIterator it(key, column, table, where, "", bindings);
  int sum = 0;
  while (it.next()) sum += it.getIntAtIndex(0);
  return sum;
}

int DatabaseManager::sumColAsInt(const std::string& column, const std::string& table,
                                 const std::string& where) {
  return sumColAsInt(defaultKey(), column, table, where);
}

int DatabaseManager::sumColAsInt(int key, const std::string& sql) {
  DatabaseIterator it(key, sql);
  int sum = 0;
  while (it.next()) sum += it.getIntAtIndex(0);
  return sum;
}

int DatabaseManager::numResults(int key, const std::string& cols, const std::string& table,
                                const std::string& where) {
  return numResults(key, cols, table, where, kDatabaseManagerNoBindings);
}

int DatabaseManager::numResults(int key, const std::string& cols, const std::string& table,
                                const std::string& where, const SQLBindings& bindings) {
  // Counts by stepping through every row, so the cost grows with the result. A query that fails at
  // once also gives 0.
  DatabaseIterator it(key, cols, table, where, "", bindings);
  int count = 0;
  while (it.next()) ++count;
  return count;
}

int DatabaseManager::getPlayerPlayedTime(int key, const std::string& table, const std::string& column,
                                         const std::string& where) {
  return getPlayerPlayedTime(key, table, column, where, kDatabaseManagerNoBindings);
}

int DatabaseManager::getPlayerPlayedTime(int key, const std::string& table, const std::string& column,
                                         const std::string& where, const SQLBindings& bindings) {
  DatabaseIterator it(key, column, table, where, "", bindings);
  // No matching row reads as 0, the same as a stored 0.
  return it.next() ? it.getIntAtIndex(0) : 0;
}

void DatabaseManager::runSQL(int key, const std::string& scriptPath, SharedPtr<Callback> onFinished,
                             SharedPtr<Callback> onError) {
  std::multimap<std::string, SharedPtr<Callback> >::iterator first = mSqlScriptCallbacks.find(scriptPath);
  const bool readUnderWay = first != mSqlScriptCallbacks.end();
  // The same callback filed first for this path is not filed twice, so it will be invoked once.
  if (readUnderWay && first->second == onFinished) return;
  mSqlScriptCallbacks.insert(std::make_pair(scriptPath, onFinished));
  mSqlScriptErrorCallbacks.insert(std::make_pair(scriptPath, onError));
  // A different callback joins the read already under way. The script then runs once, under the
  // key of the call that started the read, and reports to all of them.
  if (readUnderWay) return;
  PropertyList& userData = mSqlScriptReads[scriptPath];
  userData.clear();
  userData.setValueForKey("DatabaseKey", Property(key));
  // The read may come back under a tagged candidate name; the callbacks stay filed under this one.
  userData.setValueForKey("ScriptPath", Property(scriptPath));
  FileManager::getInstancePtr()->readFile(scriptPath,
                                          SharedPtr<Callback>(new Callback(&sqlScriptReadCallback)), userData,
                                          FileManager::PP_TryPlatformTags);
}

void DatabaseManager::sqlScriptReadCallback(void* data) {
  FileManager::ReadFileCallbackParameters* params =
      static_cast<FileManager::ReadFileCallbackParameters*>(data);
  int key = -1;
  std::string scriptPath = params->path;
  if (params->userData) {
    const Property* keyProperty = params->userData->getValueForKey("DatabaseKey");
    if (keyProperty) key = keyProperty->asInt();
    const Property* pathProperty = params->userData->getValueForKey("ScriptPath");
    if (pathProperty) scriptPath = pathProperty->asString();
  }
  const bool found = params->result == FileManager::kReadFound && params->buffer;
  // Copied by length, so the buffer needs no terminating zero. A file that was not found becomes
  // an empty text.
  const std::string text = found ? std::string(params->buffer, params->length) : std::string();
  // The buffer belongs to this callback. The pointer is cleared so that nobody who sees the record
  // later uses or frees it again.
  delete[] params->buffer;
  params->buffer = nullptr;
  const std::string path = params->path;
  const std::string actualPath = params->actualPath;
  // Erased before the script runs: a callback may call runSQL for the same path, and erasing
  // afterwards would remove the user data of that new read.
  mSqlScriptReads.erase(scriptPath);
  executeScript(key, scriptPath, path, actualPath, text);
}

void DatabaseManager::executeScript(int key, const std::string& scriptPath, const std::string& path,
                                    const std::string& actualPath, const std::string& text) {
  // Only the callbacks filed by now take part; a runSQL of the same path from inside one of
  // them starts a fresh read.
  const std::vector<SharedPtr<Callback> > errorCallbacks =
      takeCallbacks(mSqlScriptErrorCallbacks, scriptPath);
  const std::vector<SharedPtr<Callback> > finishedCallbacks = takeCallbacks(mSqlScriptCallbacks, scriptPath);

  int errorCount = 0;
  sqlite3* db = getDatabase(key);
  if (!db) {
    // Dropping the script silently would leave these callbacks filed, and every later runSQL of
    // the path would wait for a read that never comes: report the failure instead.
    Logger::printf(kTag, Logger::ERROR, "Database error: no database open under key %d for %s\n", key,
                   scriptPath.c_str());
    SQLErrorCallbackParameters error = {SQLITE_MISUSE, std::string(), "no database open under this key",
                                        false, false};
    invokeAll(errorCallbacks, &error);
    // An error callback can set errorHandled to keep the failure out of the count passed to the
    // finished callbacks.
    if (!error.errorHandled) ++errorCount;
  } else {
    errorCount = runGuarded(key, db, text, errorCallbacks);
  }

  SQLFinishedCallbackParameters finished = {path, actualPath, errorCount};
  // Invoked after failures too, so the receiver has to look at errorCount.
  invokeAll(finishedCallbacks, &finished);
}

int DatabaseManager::runStatements(int key, sqlite3* db, const std::string& text,
                                   const std::vector<SharedPtr<Callback> >& errorCallbacks) {
  int errorCount = 0;
  // Remembered at the start, because losing the transaction matters only if there was one. Scripts
  // from runSQL may run without any.
  const bool transactionOpen = inTransaction(db);
  const std::vector<std::string> pieces = StringHelper::split(text, ';');
  for (size_t i = 0; i < pieces.size(); ++i) {
    // An error callback may have closed the connection; it is gone then, not just idle.
    if (getDatabase(key) != db) break;
    // SQLite rolled the transaction back itself (disk full, I/O error): what follows would
    // run outside it, one statement committed at a time.
    if (transactionOpen && !inTransaction(db)) {
      Logger::printf(kTag, Logger::ERROR,
                     "Database error: the transaction of the script ended early; stopped\n");
      ++errorCount;
      break;
    }
    const std::string& piece = pieces[i];
    Logger::printf(kTag, Logger::DEBUG, "got query: %s", piece.c_str());
    // Pieces of 5 characters or fewer are skipped, so the shortest one that runs has 6.
    if (piece.size() <= kShortestScriptStatement) continue;
    Logger::printf(kTag, Logger::DEBUG, "...executing...");
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, piece.c_str(), static_cast<int>(piece.size() + 1), &stmt, nullptr);
    if (rc == SQLITE_OK && stmt) {
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) Logger::printf(kTag, Logger::DEBUG, "ret[%d] ", rc);
    }
    // SQLITE_OK without a statement means the piece held only white space or comments, which is no
    // failure. Any rows were stepped past above, so a good statement ends in SQLITE_DONE.
    const bool failed = rc != SQLITE_DONE && !(rc == SQLITE_OK && !stmt);
    const std::string message = sqlite3_errmsg(db);
    // Message saved and statement finalized before the callbacks run, since one of them may close
    // the connection.
    sqlite3_finalize(stmt);
    if (failed) {
      // Both flags start as false: unless a callback says otherwise, an error is counted and ends
      // the script.
      SQLErrorCallbackParameters error = {rc, piece, message, false, false};
      Logger::printf(kTag, Logger::DEBUG, "ERROR! [%s]", message.c_str());
      invokeAll(errorCallbacks, &error);
      if (!error.errorHandled) {
        Logger::printf(kTag, Logger::DEBUG, "\n ignoring error\n");
        ++errorCount;
      }
      if (!error.continueAfterError) {
        Logger::printf(kTag, Logger::DEBUG, "\n not continuing after error, aborting!\n");
        break;
      }
    }
    Logger::printf(kTag, Logger::DEBUG, "\n");
  }
  return errorCount;
}

// Runs the script as a unit and returns 0 only when all of it was kept. On any error its changes
// are undone.
int DatabaseManager::runSQLTransaction(int key, const std::string& scriptPath, const std::string& text) {
  sqlite3* db = getDatabase(key);
  if (!db) {
    Logger::printf(kTag, Logger::ERROR, "Database error: no database open under key %d for %s\n", key,
                   scriptPath.c_str());
    return 1;
  }
  // Inside a transaction the caller has begun, the script is a savepoint of it: the caller's
  // COMMIT or ROLLBACK decides for both.
  const Savepoint work = beginSavepoint(key);
  if (!work.open) {
    Logger::printf(kTag, Logger::ERROR, "Database error: cannot begin %s\n", scriptPath.c_str());
    return 1;
  }
  // With no error callbacks nothing can mark an error as handled, so the first failing statement
  // stops the script and leaves a count above 0.
  int errorCount = runGuarded(key, db, text, std::vector<SharedPtr<Callback> >());
  if (!endSavepoint(work, errorCount == 0)) {
    // endSavepoint also returns false for the rollback asked for after script errors. Only with a
    // count of 0 was it the commit that failed, and then that failure is counted.
    if (errorCount == 0) {
      Logger::printf(kTag, Logger::ERROR, "Database error: %s (cannot commit %s)\n", sqlite3_errmsg(db),
                     scriptPath.c_str());
      ++errorCount;
    }
    Logger::printf(kTag, Logger::ERROR, "Database error: %s failed; its changes are rolled back\n",
                   scriptPath.c_str());
  }
  return errorCount;
}

// Runs the script inside the caller's transaction and neither commits nor rolls back. The caller
// does that, guided by the error count that onFinished receives.
void DatabaseManager::runSQLInTransaction(int key, const std::string& scriptPath, const std::string& text,
                                          SharedPtr<Callback> onFinished, SharedPtr<Callback> onError) {
  std::vector<SharedPtr<Callback> > errorCallbacks(1, onError);
  sqlite3* db = getDatabase(key);
  int errorCount = 0;
  if (!db || !inTransaction(db)) {
    Logger::printf(kTag, Logger::ERROR, "Database error: no transaction open under key %d for %s\n", key,
                   scriptPath.c_str());
    SQLErrorCallbackParameters error = {SQLITE_MISUSE, std::string(), "no transaction open under this key",
                                        false, false};
    invokeAll(errorCallbacks, &error);
    // Counted even if the callback marks the error as handled, because nothing of the script has
    // run.
    errorCount = 1;
  } else {
    errorCount = runGuarded(key, db, text, errorCallbacks);
  }
  SQLFinishedCallbackParameters finished = {scriptPath, scriptPath, errorCount};
  invokeAll(std::vector<SharedPtr<Callback> >(1, onFinished), &finished);
}

int DatabaseManager::runGuarded(int key, sqlite3* db, const std::string& text,
                                const std::vector<SharedPtr<Callback> >& errorCallbacks) {
  // The authorizer applies to the whole connection, so statements that an error callback prepares
  // on it are held to the same rules. It must be off again before endSavepoint, whose COMMIT or
  // RELEASE it would deny.
  sqlite3_set_authorizer(db, &transactionScriptAuthorizer, nullptr);
  const int errorCount = runStatements(key, db, text, errorCallbacks);
  // A callback may have closed the connection.
  if (getDatabase(key) == db) sqlite3_set_authorizer(db, nullptr, nullptr);
  return errorCount;
}

}  // namespace Orvane
