/*
 * Writes a property-list value as text by recursion: the dictionary and array forms call valueText
 * for each element, which calls them again for nested containers. Text is copied in without
 * escaping, so a quote inside a string appears as it is.
 */
#include "KVXJSON.h"

#include <ctime>

#include "Network/classes/KVXBackendConnection.h"
#include "foundation/Crypto.h"

using ZelvoPlatform::PlistValue;

namespace {

// After the last item a single space, after the others ", ".
const char* separatorAfter(size_t position, size_t count) {
  return position == count ? " " : ", ";
}

// Uses the device's time zone and drops fractions of a second. In a zone named UTC, 0 gives "Jan
// 1, 1970, 00:00:00 UTC", the day padded with a space.
std::string dateText(double seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&when, &local);
  char text[80];
  std::strftime(text, sizeof text, "%b %e, %Y, %H:%M:%S %Z", &local);
  return text;
}

}  // namespace

// The separator's space and the closing brace's space add up, so "a" with "1" and "b" with "2"
// give "{ "a" : "1", "b" : "2"  }". An empty dictionary gives "{  }".
std::string KVXJSON::JSONStringFromDictionary(const PlistValue& dictionary) {
  if (dictionary.isNull()) return std::string();
  const PlistValue::Dictionary& entries = dictionary.asDictionary();
  std::string text = "{ ";
  size_t position = 0;
  for (const auto& entry : entries) {
    ++position;
    text += "\"" + entry.first + "\" : " + valueText(entry.second);
    text += entries.size() <= 1 ? " " : separatorAfter(position, entries.size());
  }
  return text + " }";
}

std::string KVXJSON::JSONStringFromArray(const PlistValue& array) {
  if (array.isNull()) return std::string();
  const PlistValue::Array& items = array.asArray();
  std::string text = "[ ";
  for (size_t i = 0; i < items.size(); ++i) text += valueText(items[i]) + separatorAfter(i + 1, items.size());
  return text + " ]";
}

// A null inside a container is written as null, unlike a null at the top, which gives an empty
// text. Dates and numbers stand without quotes.
std::string KVXJSON::valueText(const PlistValue& value) {
  switch (value.type()) {
    case PlistValue::PV_String:
      return "\"" + value.asString() + "\"";
    case PlistValue::PV_Dictionary:
      return JSONStringFromDictionary(value);
    case PlistValue::PV_Array:
      return JSONStringFromArray(value);
    case PlistValue::PV_Integer:
    case PlistValue::PV_Bool:
    case PlistValue::PV_Real:
      return KVXBackendConnection::textForm(value);
    case PlistValue::PV_Date:
      return dateText(value.asReal());
    case PlistValue::PV_Null:
      return "null";
    // The bytes become hexadecimal between angle brackets: 0x01 and 0x02 give "<0102>".
    case PlistValue::PV_Data: {
      const std::vector<uint8_t>& bytes = value.asData();
      return "\"<" + ZelvoPlatform::hexEncode(bytes.data(), bytes.size()) + ">\"";
    }
    default:
      return "\"object\"";
  }
}
