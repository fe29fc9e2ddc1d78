/*
 * Cuts an address into parts by its separators alone, with no decoding and no change of case.
 * hostOf relies on schemeOf to accept the front of the address, while queryOf works on its own and
 * needs no scheme.
 */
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

std::string LinkAddress::hostOf(const std::string& address) {
  const std::string scheme = schemeOf(address);
  // The scheme ends at a colon inside the string, so compare starts in range; a shorter rest is
  // simply unequal.
  if (scheme.empty() || address.compare(scheme.size(), 3, "://") != 0) return std::string();
  const size_t start = scheme.size() + 3;
  size_t end = address.find_first_of("/?#", start);
  if (end == std::string::npos) end = address.size();
  std::string authority = address.substr(start, end - start);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  const size_t colon = authority.find(':');
  if (colon != std::string::npos) authority.erase(colon);
  return authority;
}

bool LinkAddress::queryOf(const std::string& address, std::string& query) {
  const size_t fragment = address.find('#');
  const size_t mark = address.find('?');
  // npos is the largest size_t, so without "#" this test still passes; a "?" after "#" belongs to
  // the fragment.
  if (mark == std::string::npos || mark > fragment) return false;
  const size_t end = fragment == std::string::npos ? address.size() : fragment;
  query = address.substr(mark + 1, end - mark - 1);
  return true;
}

}  // namespace ZelvoPlatform
