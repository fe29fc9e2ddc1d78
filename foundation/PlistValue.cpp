/*
 * Holds one property-list value of a given type and converts between types on reading. The read
 * accessors do not fail: a value that cannot be converted gives zero, false or an empty container.
 * The mutable accessors instead turn the value into the container asked for. Strings count as
 * numbers only when the whole text is a decimal number.
 */
#include "foundation/PlistValue.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ZelvoPlatform {

namespace {

// Returned by reference when the type does not match, so they must outlive the calls.
const std::string kEmptyString;
const std::vector<uint8_t> kEmptyData;
const PlistValue::Array kEmptyArray;
const PlistValue::Dictionary kEmptyDictionary;

// Reals beyond the integer range saturate instead of overflowing.
int64_t realToInteger(double value) {
  if (std::isnan(value)) return 0;
  // The literal rounds to 2^63 as a double, one past the largest integer, so equality must
  // saturate too; casting it would be undefined. Values in range are cut toward zero: -3.9 gives
  // -3.
  if (value >= 9223372036854775807.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(value);
}

}  // namespace

// Shares the real-number field with PV_Real; only the type tells them apart.
PlistValue PlistValue::date(double secondsSince1970) {
  PlistValue value;
  value.mType = PV_Date;
  value.mReal = secondsSince1970;
  return value;
}

PlistValue PlistValue::data(std::vector<uint8_t> bytes) {
  PlistValue value;
  value.mType = PV_Data;
  value.mData = std::move(bytes);
  return value;
}

// Keeps the kind as a pointer, so its text must outlive the value and its copies.
PlistValue PlistValue::object(std::shared_ptr<void> object, const char* kind) {
  PlistValue value;
  value.mType = PV_Object;
  value.mObject = std::move(object);
  value.mKind = kind;
  return value;
}

// Leaves the output untouched on failure. Leading space is refused here because strtod would skip
// it.
bool PlistValue::parseDecimal(const std::string& text, double& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  // strtod also reads hexadecimal and "inf"/"nan": decimal characters only.
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.' && c != 'e' &&
        c != 'E')
      return false;
  }
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(text.c_str(), &end);
  // The end check refuses text that is only partly a number, such as "1e" or "1-2"; the range
  // check refuses "1e400".
  if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// Accepts a sign but no fraction: "+7" gives 7, while "1.5" stops at the point and fails.
bool PlistValue::parseDecimalInteger(const std::string& text, int64_t& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (end != text.c_str() + text.size() || errno == ERANGE) return false;
  out = value;
  return true;
}

bool PlistValue::asBool() const {
  switch (mType) {
    case PV_Bool:
    case PV_Integer:
      return mInteger != 0;
    case PV_Real:
    case PV_Date:
      return mReal != 0;
    case PV_String: {
      double value = 0;
      // Words such as "true" or "yes" are not decimal and so read as false; "0.0" is false as
      // well.
      return parseDecimal(mString, value) && value != 0;
    }
    default:
      return false;
  }
}

int64_t PlistValue::asInteger() const {
  switch (mType) {
    case PV_Bool:
    case PV_Integer:
      return mInteger;
    case PV_Real:
    case PV_Date:
      return realToInteger(mReal);
    case PV_String: {
      // Whole integers exactly, beyond what a double holds.
      int64_t integer = 0;
      // "9007199254740993" stays exact here, where a double would give 9007199254740992.
      // "9223372036854775808" is out of range, so it goes through the real path and saturates at
      // INT64_MAX; "12.7" gives 12.
      if (parseDecimalInteger(mString, integer)) return integer;
      double value = 0;
      return parseDecimal(mString, value) ? realToInteger(value) : 0;
    }
    default:
      return 0;
  }
}

double PlistValue::asReal() const {
  switch (mType) {
    case PV_Bool:
    case PV_Integer:
      return static_cast<double>(mInteger);
    case PV_Real:
    case PV_Date:
      return mReal;
    case PV_String: {
      double value = 0;
      return parseDecimal(mString, value) ? value : 0;
    }
    default:
      return 0;
  }
}

const std::string& PlistValue::asString() const {
  return mType == PV_String ? mString : kEmptyString;
}
const std::vector<uint8_t>& PlistValue::asData() const {
  return mType == PV_Data ? mData : kEmptyData;
}
const PlistValue::Array& PlistValue::asArray() const {
  return mType == PV_Array ? mArray : kEmptyArray;
}
const PlistValue::Dictionary& PlistValue::asDictionary() const {
  return mType == PV_Dictionary ? mDictionary : kEmptyDictionary;
}

// A value of another type is replaced by an empty array, losing what it held; dictionary() does
// likewise.
PlistValue::Array& PlistValue::array() {
  if (mType != PV_Array) *this = PlistValue(Array());
  return mArray;
}

PlistValue::Dictionary& PlistValue::dictionary() {
  if (mType != PV_Dictionary) *this = PlistValue(Dictionary());
  return mDictionary;
}

// The pointer leads into this value, so it must not be used after the entry or the value is gone.
const PlistValue* PlistValue::find(const std::string& key) const {
  if (mType != PV_Dictionary) return nullptr;
  auto it = mDictionary.find(key);
  return it == mDictionary.end() ? nullptr : &it->second;
}

bool PlistValue::hasKind(const char* kind) const {
  return mType == PV_Object && mKind && kind && std::strcmp(mKind, kind) == 0;
}

// Types must match first, so integer 1 equals neither real 1.0 nor true. Objects are compared by
// identity and kind, not by content.
bool PlistValue::operator==(const PlistValue& other) const {
  if (mType != other.mType) return false;
  switch (mType) {
    case PV_Null:
      return true;
    case PV_Bool:
    case PV_Integer:
      return mInteger == other.mInteger;
    case PV_Real:
    case PV_Date:
      return mReal == other.mReal;
    case PV_String:
      return mString == other.mString;
    case PV_Data:
      return mData == other.mData;
    case PV_Array:
      return mArray == other.mArray;
    case PV_Dictionary:
      return mDictionary == other.mDictionary;
    case PV_Object:
      return mObject == other.mObject && other.hasKind(mKind);
  }
  return false;
}

}  // namespace ZelvoPlatform
