// DatabaseIterator: reads the rows of one query column by column. The statement comes from the
// database manager's cache and goes back to it (reset, bindings cleared) when the iterator dies.
// Getters return the listed defaults when the statement could not be prepared, and keep a stored
// column's value to the limit the database manager holds for it.
#pragma once

#include <cstdint>
#include <string>

#include "Graphics/Color.h"
#include "IO/SQLValue.h"

struct sqlite3_stmt;

namespace Orvane {

class DatabaseIterator {
public:
  DatabaseIterator(int key, const std::string& sql);
  DatabaseIterator(int key, const std::string& sql, const SQLBindings& bindings);
  DatabaseIterator(int key, const std::string& cols, const std::string& table);
  DatabaseIterator(int key, const std::string& cols, const std::string& table, const std::string& where);
  DatabaseIterator(int key, const std::string& cols, const std::string& table, const std::string& where,
                   const std::string& orderBy);
  DatabaseIterator(int key, const std::string& cols, const std::string& table, const std::string& where,
                   const std::string& orderBy, const SQLBindings& bindings);
  DatabaseIterator(const std::string& cols, const std::string& table, const std::string& where);
  ~DatabaseIterator();

  DatabaseIterator(const DatabaseIterator&) = delete;
  DatabaseIterator& operator=(const DatabaseIterator&) = delete;

  bool next();
  bool isValid() const { return mStatement != nullptr; }
  // True when the statement can change nothing in the database (false when it is not valid).
  bool isReadOnly() const;

  int getIntAtIndex(int index) const;
  float getFloatAtIndex(int index) const;
  int32_t getLongAtIndex(int index) const;
  bool getBoolAtIndex(int index) const;
  std::string getStringAtIndex(int index) const;
  Color getColorAtIndex(int index) const;
  bool isNullAtIndex(int index) const;

  static sqlite3_stmt* queryDatabase(int key, const std::string& sql);

private:
  bool limitedNumber(int index, int64_t& limited) const;
  bool limitedText(int index, std::string& limited) const;
  std::string storedText(int index) const;

  sqlite3_stmt* mStatement;
};

}  // namespace Orvane
