/*
 * Steps through the rows of one SQL query and reads the current row's columns as numbers, text or
 * colors. Each constructor gets its statement from DatabaseManager and the destructor hands it
 * back, so the object owns the statement for its lifetime. A query that could not be prepared
 * leaves mStatement null: next() then returns false and the getters return fixed defaults. Call
 * next() and see it return true before reading a column. The number and text getters first ask
 * limitedNumber or limitedText whether a column limit replaces the stored value.
 */
#include "IO/DatabaseIterator.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "IO/DatabaseManager.h"

namespace Orvane {

namespace {

const SQLBindings kNoBindings;
// Of a stored text that is no number, this much is quoted in the report.
const size_t kQuotedText = 24;

int64_t clampInto(int64_t value, const DatabaseManager::ColumnLimit& limit) {
  return value < limit.lowest ? limit.lowest : value > limit.highest ? limit.highest : value;
}

// A whole decimal number and nothing else, as a number column's text would hold one.
bool wholeNumber(const std::string& text, int64_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno alone, so it must be cleared first. Twenty nines in a
  // row set ERANGE and count as no number.
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  // Comparing with the full size also rejects trailing characters and a zero byte inside the text.
  return errno == 0 && end == text.c_str() + text.size();
}

std::string quoted(const std::string& text) {
  std::string shown = "'";
  // Bytes outside printable ASCII become '?', so a damaged value cannot break up the log line.
  for (size_t i = 0; i < text.size() && i < kQuotedText; ++i)
    shown += text[i] >= ' ' && text[i] < 0x7f ? text[i] : '?';
  return shown + (text.size() > kQuotedText ? "...'" : "'");
}

}  // namespace

// True when the column is a limited number column and its value lies outside the limit: then
// limited is what the value reads as, and the column is reported.
bool DatabaseIterator::limitedNumber(int index, int64_t& limited) const {
  const DatabaseManager::ColumnLimit* limit = DatabaseManager::columnLimit(mStatement, index);
  // A longestText above 0 marks a text column, which limitedText handles.
  if (limit == nullptr || limit->longestText > 0) return false;
  std::string stored;
  bool number = true;
  // The type is asked before any value is fetched, because SQLite leaves it undefined after a
  // conversion.
  switch (sqlite3_column_type(mStatement, index)) {
    case SQLITE_NULL:
      return false;
    case SQLITE_INTEGER: {
      const int64_t value = sqlite3_column_int64(mStatement, index);
      // With a limit of 1..100, a stored 500 reads as 100 and is reported as "500, outside 1..100:
      // read as 100". A stored 50 returns false and is read the normal way.
      limited = clampInto(value, *limit);
      if (limited == value) return false;
      stored = std::to_string(value);
      break;
    }
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(mStatement, index);
      // A fraction inside the limit is left alone, so 3.7 under 0..10 still reaches the float
      // getter as 3.7.
      if (value >= static_cast<double>(limit->lowest) && value <= static_cast<double>(limit->highest))
        return false;
      limited = value < static_cast<double>(limit->lowest) ? limit->lowest : limit->highest;
      char text[32];
      std::snprintf(text, sizeof text, "%g", value);
      stored = text;
      break;
    }
    default: {
      const std::string text = storedText(index);
      int64_t value = 0;
      if (wholeNumber(text, value)) {
        limited = clampInto(value, *limit);
        if (limited == value) return false;
        stored = text;
      } else {
        // Text that is no number counts as 0 and is then brought inside the limit: 'abc' under
        // 1..100 reads as 1.
        limited = clampInto(0, *limit);
        stored = quoted(text) + ", no number";
        number = false;
      }
      break;
    }
  }
  if (number) stored += ", outside " + std::to_string(limit->lowest) + ".." + std::to_string(limit->highest);
  DatabaseManager::reportStoredValue(sqlite3_db_handle(mStatement), *limit,
                                     stored + ": read as " + std::to_string(limited));
  return true;
}

// True when the column's stored value does not read as stored: a limited number outside its
// limit (limited is its text), or a text longer than its column takes (limited is empty).
bool DatabaseIterator::limitedText(int index, std::string& limited) const {
  const DatabaseManager::ColumnLimit* limit = DatabaseManager::columnLimit(mStatement, index);
  if (limit == nullptr) return false;
  // Number columns share the rule of limitedNumber, so the text getter and the number getters
  // agree on the value.
  if (limit->longestText == 0) {
    int64_t number = 0;
    if (!limitedNumber(index, number)) return false;
    limited = std::to_string(number);
    return true;
  }
  const int type = sqlite3_column_type(mStatement, index);
  if (type != SQLITE_TEXT && type != SQLITE_BLOB) return false;
  const size_t bytes = static_cast<size_t>(sqlite3_column_bytes(mStatement, index));
  // The limit counts bytes, not characters, and a text of exactly longestText bytes still passes.
  // A longer one is dropped whole rather than cut, which could split a UTF-8 character.
  if (bytes <= limit->longestText) return false;
  limited.clear();
  DatabaseManager::reportStoredValue(sqlite3_db_handle(mStatement), *limit,
                                     "a text of " + std::to_string(bytes) + " bytes, longer than " +
                                         std::to_string(limit->longestText) + ": read as empty");
  return true;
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
  // The statement goes back for reuse instead of being finalized here, so the same SQL need not be
  // prepared again.
  if (mStatement) DatabaseManager::releaseStatement(mStatement);
}

sqlite3_stmt* DatabaseIterator::queryDatabase(int key, const std::string& sql) {
  return DatabaseManager::acquireStatement(key, sql, kNoBindings);
}

bool DatabaseIterator::next() {
  if (!mStatement) return false;
  const int rc = sqlite3_step(mStatement);
  // A failed step ends the caller's loop just as the last row does. Counting it lets
  // DatabaseManager::failedSince tell the two apart.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) DatabaseManager::noteFailure(sqlite3_db_handle(mStatement));
  return rc == SQLITE_ROW;
}

bool DatabaseIterator::isReadOnly() const {
  return mStatement != nullptr && sqlite3_stmt_readonly(mStatement) != 0;
}

int DatabaseIterator::getIntAtIndex(int index) const {
  if (!mStatement) return -1;
  int64_t limited = 0;
  if (limitedNumber(index, limited)) return static_cast<int>(limited);
  return sqlite3_column_int(mStatement, index);
}

float DatabaseIterator::getFloatAtIndex(int index) const {
  if (!mStatement) return -1.0f;
  int64_t limited = 0;
  if (limitedNumber(index, limited)) return static_cast<float>(limited);
  return static_cast<float>(sqlite3_column_double(mStatement, index));
}

int32_t DatabaseIterator::getLongAtIndex(int index) const {
  if (!mStatement) return -1;
  int64_t value = 0;
  // limitedNumber may write its output even when it returns false, so only a true result makes
  // value usable.
  if (!limitedNumber(index, value)) value = sqlite3_column_int64(mStatement, index);
  // Keeps the low 32 bits, as a 32-bit long would.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool DatabaseIterator::getBoolAtIndex(int index) const {
  if (!mStatement) return false;
  int64_t limited = 0;
  if (limitedNumber(index, limited)) return limited != 0;
  return sqlite3_column_int(mStatement, index) != 0;
}

std::string DatabaseIterator::getStringAtIndex(int index) const {
  if (!mStatement) return std::string();
  std::string limited;
  if (limitedText(index, limited)) return limited;
  return storedText(index);
}

std::string DatabaseIterator::storedText(int index) const {
  // The text must be fetched before its byte count, since fetching may convert the value and
  // change its length. The explicit length keeps zero bytes inside the text.
  const unsigned char* text = sqlite3_column_text(mStatement, index);
  if (!text) return std::string();
  return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(mStatement, index));
}

Color DatabaseIterator::getColorAtIndex(int index) const {
  if (!mStatement) return Color::White;
  const std::string text = getStringAtIndex(index);
  int r, g, b, a;
  // The four numbers serve only to choose the parser: "255 0 0 128" matches all four and is parsed
  // as RGBA, while "255 0 0" matches three and goes to the other parser.
  if (std::sscanf(text.c_str(), "%d %d %d %d", &r, &g, &b, &a) == 4)
    return Color::parseColorFromStringRGBA(text);
  return Color::parseColorFromString(text);
}

bool DatabaseIterator::isNullAtIndex(int index) const {
  // Without a statement there is no value, so the column counts as NULL.
  return mStatement ? sqlite3_column_type(mStatement, index) == SQLITE_NULL : true;
}

}  // namespace Orvane
