#include "shell/MessageArguments.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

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
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  if (end == text || !onlySpaceFrom(end) || errno == ERANGE || number < INT_MIN || number > INT_MAX)
    return false;
  value = static_cast<int>(number);
  return true;
}

bool MessageArguments::floatForKey(const Orvane::PropertyList& list, const std::string& key, float& value) {
  const char* text = textOf(list, key);
  if (text == nullptr) return false;
  char* end = nullptr;
  const float number = std::strtof(text, &end);
  if (end == text || !onlySpaceFrom(end) || !std::isfinite(number)) return false;
  value = number;
  return true;
}

double MessageArguments::leadingNumber(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace ZelvoPlatform
