// One value bound to a '?' placeholder of an SQL statement. Values from data or content always
// reach SQLite this way, never spliced into the statement text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

class SQLValue {
public:
  enum Kind { SV_Null, SV_Integer, SV_Real, SV_Text };

  SQLValue() : mKind(SV_Null), mInteger(0), mReal(0.0) {}
  SQLValue(int value) : mKind(SV_Integer), mInteger(value), mReal(0.0) {}
  SQLValue(int64_t value) : mKind(SV_Integer), mInteger(value), mReal(0.0) {}
  SQLValue(double value) : mKind(SV_Real), mInteger(0), mReal(value) {}
  SQLValue(float value) : mKind(SV_Real), mInteger(0), mReal(value) {}
  SQLValue(bool value) : mKind(SV_Integer), mInteger(value ? 1 : 0), mReal(0.0) {}
  SQLValue(const std::string& value) : mKind(SV_Text), mInteger(0), mReal(0.0), mText(value) {}
  SQLValue(const char* value)
      : mKind(value ? SV_Text : SV_Null), mInteger(0), mReal(0.0), mText(value ? value : "") {}

  Kind kind() const { return mKind; }
  int64_t integer() const { return mInteger; }
  double real() const { return mReal; }
  const std::string& text() const { return mText; }

private:
  Kind mKind;
  int64_t mInteger;
  double mReal;
  std::string mText;
};

typedef std::vector<SQLValue> SQLBindings;

}  // namespace Orvane
