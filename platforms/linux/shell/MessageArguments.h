// Reading a message's required numbers strictly: a key that is missing or whose text is not
// wholly a number is absent, never 0, so that a bad message picks no row and reports no value.
#pragma once

#include <string>

#include "Utilities/PropertyList.h"

namespace ZelvoPlatform {

class MessageArguments {
public:
  // False, leaving value alone, for a missing key, a non-integer text or one out of int range.
  static bool intForKey(const Orvane::PropertyList& list, const std::string& key, int& value);
  // False, leaving value alone, for a missing key, a text that is not a number, or NaN and infinities.
  static bool floatForKey(const Orvane::PropertyList& list, const std::string& key, float& value);
  // The leading number of a version text ("6.1" of "6.1.0-18"); 0 when it starts with none.
  static double leadingNumber(const std::string& text);
};

}  // namespace ZelvoPlatform
