#include "services/LinkAddress.h"

#include <cctype>

namespace ZelvoPlatform {

// A scheme is a letter followed by letters, digits, "+", "-" or ".".
std::string LinkAddress::schemeOf(const std::string& address) {
  const size_t colon = address.find(':');
  if (colon == std::string::npos || colon == 0) return std::string();
  if (!std::isalpha(static_cast<unsigned char>(address[0]))) return std::string();
  for (size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(address[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::string();
  }
  return address.substr(0, colon);
}

}  // namespace ZelvoPlatform
