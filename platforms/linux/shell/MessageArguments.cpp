/*
 * Parses a number from the front of a property's text and accepts it only if nothing but spaces or
 * tabs follows; leadingNumber alone skips that second test.
 */
#include "shell/MessageArguments.h"

#include <cmath>
#include <cstdlib>

#include "Utilities/StringHelper.h"

namespace ZelvoPlatform {

namespace {

// The key's text, when it has one and it is not blank.
const char* textOf(const Orvane::PropertyList& list, const std::string& key) {
  const Orvane::Property* property = list.getValueForKey(key);
  if (property == nullptr || property->mValue.empty()) return nullptr;
  return property->mValue.c_str();
}

bool onlySpaceFrom(const char* end) {
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}

}  // namespace

bool MessageArguments::intForKey(const Orvane::PropertyList& list, const std::string& key, int& value) {
  const char* text = textOf(list, key);
  if (text == nullptr) return false;
  int number = 0;
  size_t used = 0;
  // used is the length of the parsed part, so "12 " passes with 12 while "12a" is refused at the
  // "a".
  if (!Orvane::StringHelper::parseInt(text, number, 10, &used) || !onlySpaceFrom(text + used)) return false;
  value = number;
  return true;
}

bool MessageArguments::floatForKey(const Orvane::PropertyList& list, const std::string& key, float& value) {
  const char* text = textOf(list, key);
  if (text == nullptr) return false;
  char* end = nullptr;
  const float number = std::strtof(text, &end);
  // end stays at text when there is no number at all. An overflow such as "1e50" comes back as
  // infinity and is refused here too.
  if (end == text || !onlySpaceFrom(end) || !std::isfinite(number)) return false;
  value = number;
  return true;
}

double MessageArguments::leadingNumber(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace ZelvoPlatform
