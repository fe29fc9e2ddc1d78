// A property-list value: null, bool, integer, real, string, date, data, array, dictionary, or an
// in-memory object with a kind tag (records handed around in notifications; never serialised).
// Values own their children; copies are deep except for objects, which are shared.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ZelvoPlatform {

class PlistValue {
public:
  enum Type {
    PV_Null,
    PV_Bool,
    PV_Integer,
    PV_Real,
    PV_String,
    PV_Date,
    PV_Data,
    PV_Array,
    PV_Dictionary,
    PV_Object
  };
  typedef std::vector<PlistValue> Array;
  typedef std::map<std::string, PlistValue> Dictionary;

  PlistValue() = default;
  PlistValue(bool value) : mType(PV_Bool), mInteger(value ? 1 : 0) {}
  // Every integer type, so that int, int64_t, size_t... pick no other constructor.
  template <class T, typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, bool>::value,
                                             int>::type = 0>
  PlistValue(T value) : mType(PV_Integer), mInteger(static_cast<int64_t>(value)) {}
  PlistValue(double value) : mType(PV_Real), mReal(value) {}
  PlistValue(const char* value) : mType(PV_String), mString(value ? value : "") {}
  PlistValue(std::string value) : mType(PV_String), mString(std::move(value)) {}
  PlistValue(Array value) : mType(PV_Array), mArray(std::move(value)) {}
  PlistValue(Dictionary value) : mType(PV_Dictionary), mDictionary(std::move(value)) {}

  static PlistValue date(double secondsSince1970);
  static PlistValue data(std::vector<uint8_t> bytes);
  static PlistValue object(std::shared_ptr<void> object, const char* kind);

  Type type() const { return mType; }
  bool isNull() const { return mType == PV_Null; }
  bool isBool() const { return mType == PV_Bool; }
  bool isInteger() const { return mType == PV_Integer; }
  bool isReal() const { return mType == PV_Real; }
  bool isString() const { return mType == PV_String; }
  bool isDate() const { return mType == PV_Date; }
  bool isData() const { return mType == PV_Data; }
  bool isArray() const { return mType == PV_Array; }
  bool isDictionary() const { return mType == PV_Dictionary; }
  bool isObject() const { return mType == PV_Object; }

  // Numbers, bools and dates convert among themselves; a string only when it is a whole decimal
  // number. Anything else gives 0 / false.
  bool asBool() const;
  int64_t asInteger() const;
  double asReal() const;
  // Empty values of the asked type when the type differs.
  const std::string& asString() const;
  const std::vector<uint8_t>& asData() const;
  const Array& asArray() const;
  const Dictionary& asDictionary() const;

  // Turn the value into an empty array / dictionary first unless it already is one.
  Array& array();
  Dictionary& dictionary();
  PlistValue& operator[](const std::string& key) { return dictionary()[key]; }
  const PlistValue* find(const std::string& key) const;

  const char* objectKind() const { return mType == PV_Object ? mKind : nullptr; }
  // Null unless the value is an object tagged with that kind.
  template <class T>
  std::shared_ptr<T> objectAs(const char* kind) const {
    if (!hasKind(kind)) return nullptr;
    return std::static_pointer_cast<T>(mObject);
  }

  // Whole decimal numbers only: "12", "-3.5", "1e3"; not " 12", "12px", "0x1f" or "".
  static bool parseDecimal(const std::string& text, double& out);
  static bool parseDecimalInteger(const std::string& text, int64_t& out);

  bool operator==(const PlistValue& other) const;
  bool operator!=(const PlistValue& other) const { return !(*this == other); }

private:
  bool hasKind(const char* kind) const;

  Type mType = PV_Null;
  int64_t mInteger = 0;  // bools too
  double mReal = 0;      // dates too
  std::string mString;
  std::vector<uint8_t> mData;
  Array mArray;
  Dictionary mDictionary;
  std::shared_ptr<void> mObject;
  const char* mKind = nullptr;
};

}  // namespace ZelvoPlatform
