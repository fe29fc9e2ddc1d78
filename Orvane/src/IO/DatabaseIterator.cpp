#include "IO/DatabaseIterator.h"

#include <sqlite3.h>

#include <cstdio>

#include "IO/DatabaseManager.h"

namespace Orvane {

namespace {
const SQLBindings kNoBindings;
}

DatabaseIterator::DatabaseIterator(int key, const std::string& sql) : mStatement(queryDatabase(key, sql)) {}

DatabaseIterator::DatabaseIterator(int key, const std::string& sql, const SQLBindings& bindings)
    : mStatement(DatabaseManager::acquireStatement(key, sql, bindings)) {}

DatabaseIterator::DatabaseIterator(int key, const std::string& cols, const std::string& table)
    : mStatement(queryDatabase(key, DatabaseManager::constructQuery(cols, table, "", ""))) {}

DatabaseIterator::DatabaseIterator(int key, const std::string& cols, const std::string& table,
                                   const std::string& where)
    : mStatement(queryDatabase(key, DatabaseManager::constructQuery(cols, table, where, ""))) {}

DatabaseIterator::DatabaseIterator(int key, const std::string& cols, const std::string& table,
                                   const std::string& where, const std::string& orderBy)
    : mStatement(queryDatabase(key, DatabaseManager::constructQuery(cols, table, where, orderBy))) {}

DatabaseIterator::DatabaseIterator(int key, const std::string& cols, const std::string& table,
                                   const std::string& where, const std::string& orderBy,
                                   const SQLBindings& bindings)
    : mStatement(DatabaseManager::acquireStatement(
          key, DatabaseManager::constructQuery(cols, table, where, orderBy), bindings)) {}

DatabaseIterator::DatabaseIterator(const std::string& cols, const std::string& table,
                                   const std::string& where)
    : mStatement(queryDatabase(DatabaseManager::defaultKey(),
                               DatabaseManager::constructQuery(cols, table, where, ""))) {}

DatabaseIterator::~DatabaseIterator() {
  if (mStatement) DatabaseManager::releaseStatement(mStatement);
}

sqlite3_stmt* DatabaseIterator::queryDatabase(int key, const std::string& sql) {
  return DatabaseManager::acquireStatement(key, sql, kNoBindings);
}

bool DatabaseIterator::next() {
  if (!mStatement) return false;
  const int rc = sqlite3_step(mStatement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) DatabaseManager::noteFailure(sqlite3_db_handle(mStatement));
  return rc == SQLITE_ROW;
}

bool DatabaseIterator::isReadOnly() const {
  return mStatement != nullptr && sqlite3_stmt_readonly(mStatement) != 0;
}

int DatabaseIterator::getIntAtIndex(int index) const {
  return mStatement ? sqlite3_column_int(mStatement, index) : -1;
}

float DatabaseIterator::getFloatAtIndex(int index) const {
  return mStatement ? static_cast<float>(sqlite3_column_double(mStatement, index)) : -1.0f;
}

int32_t DatabaseIterator::getLongAtIndex(int index) const {
  if (!mStatement) return -1;
  // Keeps the low 32 bits, as a 32-bit long would.
  return static_cast<int32_t>(static_cast<uint32_t>(sqlite3_column_int64(mStatement, index)));
}

bool DatabaseIterator::getBoolAtIndex(int index) const {
  return mStatement ? sqlite3_column_int(mStatement, index) != 0 : false;
}

std::string DatabaseIterator::getStringAtIndex(int index) const {
  if (!mStatement) return std::string();
  const unsigned char* text = sqlite3_column_text(mStatement, index);
  if (!text) return std::string();
  return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(mStatement, index));
}

Color DatabaseIterator::getColorAtIndex(int index) const {
  if (!mStatement) return Color::White;
  const std::string text = getStringAtIndex(index);
  int r, g, b, a;
  if (std::sscanf(text.c_str(), "%d %d %d %d", &r, &g, &b, &a) == 4)
    return Color::parseColorFromStringRGBA(text);
  return Color::parseColorFromString(text);
}

bool DatabaseIterator::isNullAtIndex(int index) const {
  return mStatement ? sqlite3_column_type(mStatement, index) == SQLITE_NULL : true;
}

}  // namespace Orvane
