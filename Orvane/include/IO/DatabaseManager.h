// DatabaseManager: the open SQLite (SQLCipher) connections under integer keys, statement
// builders, read-modify-write helpers and the SQL script runner. A static class: it owns every
// connection from openDatabase to closeDatabase, and the prepared statements it caches for them.
//
// Values from data or content go through the forms that take SQLBindings ('?' placeholders in
// the where or set text); the plain text forms are for texts made only of constants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "IO/SQLValue.h"
#include "Utilities/PropertyList.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Orvane {

// What an error callback of runSQL receives for one failing statement.
struct SQLErrorCallbackParameters {
  int errorCode;
  std::string statement;
  std::string message;
  bool continueAfterError;  // set true to let the script go on
  bool errorHandled;        // set true when the error is expected and not to be counted
};

// What a completion callback of runSQL receives.
struct SQLFinishedCallbackParameters {
  std::string path;
  std::string actualPath;
  int errorCount;
};

class DatabaseManager {
public:
  static bool openDatabase(const std::string& path, int key);
  // True when the linked library encrypts (SQLCipher); checked before any database is trusted.
  static bool hasCipher(sqlite3* db);
  static void closeDatabase(int key);
  static sqlite3* getDatabase(int key);

  // One statement that returns no rows.
  static bool queryDatabase(int key, const std::string& sql);
  static bool queryDatabase(int key, const std::string& sql, const SQLBindings& bindings);

  static std::string constructQuery(const std::string& cols, const std::string& table,
                                    const std::string& where, const std::string& orderBy);
  static std::string constructUpdateQuery(const std::string& table, const std::string& set,
                                          const std::string& where);

  static bool updateEntry(int key, const std::string& table, const std::string& set,
                          const std::string& where);
  static bool updateEntry(int key, const std::string& table, const std::string& set, const std::string& where,
                          const SQLBindings& bindings);
  static bool updateEntry(const std::string& table, const std::string& set, const std::string& where);

  static bool incrementValue(int key, const std::string& table, const std::string& column,
                             const std::string& where);
  static bool incrementValue(int key, const std::string& table, const std::string& column,
                             const std::string& where, const SQLBindings& whereBindings);

  // True only when the row exists and the UPDATE succeeded.
  static bool updateEntryViaAddition(int key, const std::string& table, const std::string& column,
                                     const int& delta, const std::string& where);
  static bool updateEntryViaAddition(int key, const std::string& table, const std::string& column,
                                     const int& delta, const std::string& where,
                                     const SQLBindings& whereBindings);

  static bool updateEntryWithLargestValue(int key, const std::string& table, const std::string& column,
                                          const int& value, const std::string& where);
  static bool updateEntryWithLargestValue(int key, const std::string& table, const std::string& column,
                                          const int& value, const std::string& where,
                                          const SQLBindings& whereBindings);

  static int sumColAsInt(int key, const std::string& column, const std::string& table,
                         const std::string& where);
  static int sumColAsInt(int key, const std::string& column, const std::string& table,
                         const std::string& where, const SQLBindings& bindings);
  static int sumColAsInt(const std::string& column, const std::string& table, const std::string& where);
  static int sumColAsInt(int key, const std::string& sql);

  static int numResults(int key, const std::string& cols, const std::string& table, const std::string& where);
  static int numResults(int key, const std::string& cols, const std::string& table, const std::string& where,
                        const SQLBindings& bindings);

  static int getPlayerPlayedTime(int key, const std::string& table, const std::string& column,
                                 const std::string& where);
  static int getPlayerPlayedTime(int key, const std::string& table, const std::string& column,
                                 const std::string& where, const SQLBindings& bindings);

  // Runs a script file read through the file manager, statement by statement, under the guard of
  // runSQLInTransaction (but in no transaction of its own).
  static void runSQL(int key, const std::string& scriptPath, SharedPtr<Callback> onFinished,
                     SharedPtr<Callback> onError);
  // Runs script text in one transaction: the first failing statement ends it and undoes what the
  // script changed. Returns the counted errors (0: committed). scriptPath only names it in logs.
  // Inside a transaction the caller has begun it runs as a savepoint of that transaction.
  static int runSQLTransaction(int key, const std::string& scriptPath, const std::string& text);
  // Runs script text inside the transaction the caller has begun on key, with runSQL's callbacks
  // and under the guard of runSQLTransaction: rows, tables and indexes only (no transaction
  // control, ATTACH, DETACH, pragmas, triggers, views or virtual tables). Stops where SQLite ends
  // the transaction itself. The caller commits or rolls back.
  static void runSQLInTransaction(int key, const std::string& scriptPath, const std::string& text,
                                  SharedPtr<Callback> onFinished, SharedPtr<Callback> onError);

  // The lowest open key, -1 when none is open.
  static int defaultKey();

  // One all-or-nothing piece of work on a connection: a transaction of its own (the write lock
  // taken at once), or a savepoint of the transaction already open, which then decides for both.
  struct Savepoint {
    int key;
    bool open;  // false: no connection under the key, or SQLite refused to begin
    bool nested;
    unsigned long failuresAtBegin;
  };
  static Savepoint beginSavepoint(int key);
  // A statement of the manager's queries on the savepoint's connection has failed since it began
  // (a query that finds no row is no failure).
  static bool failedSince(const Savepoint& savepoint);
  // Keeps the work when commit is true, undoes all of it otherwise or when the commit fails.
  // True only when the work is kept.
  static bool endSavepoint(const Savepoint& savepoint, bool commit);

  // The sane values of one stored column of a key's database. Reads through DatabaseIterator
  // clamp a number outside lowest..highest into it and read text that is no number as 0 (or the
  // nearest bound); in a text column (longestText above 0) a longer text reads as empty. A value
  // inside its limit reads exactly as stored.
  struct ColumnLimit {
    std::string table;
    std::string column;
    int64_t lowest;
    int64_t highest;
    size_t longestText;
  };
  // Replaces the key's limits; they hold for every later opening of the key.
  static void setColumnLimits(int key, const std::vector<ColumnLimit>& limits);
  // One line for the column per opening of the key, however often the value is read: "what" is
  // what the column holds and how it is read.
  static void reportStoredValue(int key, const std::string& table, const std::string& column,
                                const std::string& what);

  static std::map<int, sqlite3*> databaseMap;
  static std::multimap<std::string, SharedPtr<Callback> > mSqlScriptCallbacks;
  static std::multimap<std::string, SharedPtr<Callback> > mSqlScriptErrorCallbacks;

private:
  friend class DatabaseIterator;

  // Prepared statements are kept per connection and handed out by their text; one in use is
  // not in the cache, so two iterators over the same text get two statements.
  static sqlite3_stmt* acquireStatement(int key, const std::string& sql, const SQLBindings& bindings);
  static void releaseStatement(sqlite3_stmt* statement);
  static bool bindAll(sqlite3_stmt* statement, const SQLBindings& bindings);
  static void finalizeCached(sqlite3* db);

  static void sqlScriptReadCallback(void* data);
  static void executeScript(int key, const std::string& scriptPath, const std::string& path,
                            const std::string& actualPath, const std::string& text);
  // The statements of a script, one by one; returns the errors counted.
  static int runStatements(int key, sqlite3* db, const std::string& text,
                           const std::vector<SharedPtr<Callback> >& errorCallbacks);
  // runStatements under the script authorizer.
  static int runGuarded(int key, sqlite3* db, const std::string& text,
                        const std::vector<SharedPtr<Callback> >& errorCallbacks);

  static void noteFailure(sqlite3* db);
  // The limit of the statement's result column at index when it reads a limited stored column.
  static const ColumnLimit* columnLimit(sqlite3_stmt* statement, int index);
  static void reportStoredValue(sqlite3* db, const ColumnLimit& limit, const std::string& what);

  static std::map<sqlite3*, std::multimap<std::string, sqlite3_stmt*> > mIdleStatements;
  // Failed prepares, binds and steps of the manager's queries, per open connection.
  static std::map<sqlite3*, unsigned long> mStatementFailures;
  // The request's userData of each script read under way: the file manager keeps a pointer to
  // it until the read completes.
  static std::map<std::string, PropertyList> mSqlScriptReads;
  static std::map<int, std::vector<ColumnLimit> > mColumnLimits;
  // Table and column of the values reported, per open connection.
  static std::set<std::pair<sqlite3*, std::string> > mReportedColumns;
};

}  // namespace Orvane
