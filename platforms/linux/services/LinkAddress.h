// What the shell requires of an address before it hands it on: a scheme, so that an empty
// setting or a word that a helper program would read as an option or a file never leaves.
#pragma once

#include <string>

namespace ZelvoPlatform {

class LinkAddress {
public:
  // "https" of "https://example.org"; empty when the address starts with no scheme and ":".
  static std::string schemeOf(const std::string& address);
  // The host of "scheme://host[:port]/path?query#fragment"; empty without "//".
  static std::string hostOf(const std::string& address);
  // The text between "?" and "#" or the end; false when there is no "?".
  static bool queryOf(const std::string& address, std::string& query);
};

}  // namespace ZelvoPlatform
