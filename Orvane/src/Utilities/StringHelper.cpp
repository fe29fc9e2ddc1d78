/*
 * Converts between numbers and text, and cuts, joins and compares strings and paths. The functions
 * return their results without changing their input, and the path helpers work on the text alone,
 * with "/" as the only separator. Decimals are governed by one shared precision setting, which
 * floatToStr reads.
 */
#include "Utilities/StringHelper.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Utilities/PropertyList.h"

namespace Orvane {

namespace {
// The format has to match T, as snprintf cannot check it; 64 bytes hold any int or long.
template <typename T>
std::string formatNumber(const char* format, T value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
}  // namespace

std::string StringHelper::intToStr(int value) {
  return formatNumber("%i", value);
}

std::string StringHelper::uIntToStr(unsigned int value) {
  return formatNumber("%u", value);
}

std::string StringHelper::longToStr(long value) {
  return formatNumber("%li", value);
}

// Without consumed the whole text must be a number, so "12px" fails; with it the call gives 12 and
// sets consumed to 2. Clamping turns 250 into 100 when the maximum is 100, where otherwise the
// call would fail. On failure value and consumed are left untouched.
bool StringHelper::parseInt(const std::string& text, int& value, int base, size_t* consumed, int minimum,
                            int maximum, bool clamp) {
  const char* start = text.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it, so an old ERANGE would look like a
  // failure.
  errno = 0;
  long long number = std::strtoll(start, &end, base);
  // No digits at all, or a number too large for long long, fails even when clamping is asked for.
  if (end == start || errno == ERANGE) return false;
  if (consumed == nullptr && *end != '\0') return false;
  if (number < minimum || number > maximum) {
    if (!clamp) return false;
    number = number < minimum ? minimum : maximum;
  }
  if (consumed != nullptr) *consumed = static_cast<size_t>(end - start);
  value = static_cast<int>(number);
  return true;
}

// Accepts trailing text: "12px" gives 12, while "px" gives the fallback.
int StringHelper::leadingInt(const std::string& text, int fallback, int base) {
  int value = 0;
  size_t used = 0;
  return parseInt(text, value, base, &used) ? value : fallback;
}

// Builds the format first: a precision of 2 gives "%.2f", so 1.5 becomes "1.50". The second
// argument is not used.
std::string StringHelper::floatToStr(float value, int) {
  char format[16];
  std::snprintf(format, sizeof format, "%%.%if", mDefaultFloatToStrPrecision);
  // Fixed notation of a large float needs up to 39 integer digits plus the decimals.
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

std::string StringHelper::vector2ToStr(const Vector2& value) {
  return floatToStr(value.x) + " " + floatToStr(value.y);
}

std::vector<std::string> StringHelper::split(const std::string& text, char delimiter) {
  std::vector<std::string> pieces;
  split(text, delimiter, pieces);
  return pieces;
}

// Appends to out without clearing it. Empty pieces in the middle are kept but a final one is not:
// "a,,b," gives "a", "" and "b", and an empty text gives none.
void StringHelper::split(const std::string& text, char delimiter, std::vector<std::string>& out) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(delimiter, start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string StringHelper::cleanLineEnding(const std::string& text) {
  const size_t cr = text.find('\r');
  // Cuts only when the first carriage return is also the last character, so "a\rb\r" comes back
  // unchanged.
  if (cr != std::string::npos && cr == text.size() - 1) return text.substr(0, cr);
  return text;
}

// The dot belongs to the result: "a.png" gives ".png". A path without a dot is returned whole, not
// as an empty extension.
std::string StringHelper::getExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot);
}

std::string StringHelper::removeExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string StringHelper::changeExtension(const std::string& path, const std::string& ext) {
  return removeExtension(path) + ext;
}

// Keeps the final slash, so getPath and removePath together give back the full path: "a/b.png"
// splits into "a/" and "b.png".
std::string StringHelper::getPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string StringHelper::removePath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StringHelper::removeLastPathComponent(const std::string& path) {
  std::string rest = path;
  // A trailing "/" closes the last component rather than starting an empty one.
  while (true) {
    const size_t slash = rest.rfind('/');
    if (slash == std::string::npos) return rest;
    if (slash + 1 < rest.size()) return rest.substr(0, slash + 1);
    // Drops one closing slash and looks again: "a/b/" becomes "a/b", which then gives "a/".
    rest.pop_back();
  }
}

// Puts one slash at the join whether neither, one or both sides bring their own: "a/" and "/b"
// give "a/b". An empty path gives "/b".
std::string StringHelper::appendPath(const std::string& path, const std::string& component) {
  std::string result = path;
  if (!result.empty() && result.back() == '/') result.pop_back();
  result += '/';
  if (!component.empty() && component.front() == '/') {
    result.append(component, 1, std::string::npos);
  } else {
    result += component;
  }
  return result;
}

bool StringHelper::stringContains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string StringHelper::toLower(const std::string& text) {
  std::string result = text;
  // tolower is undefined for negative values, which a plain char above 127 may have, hence the
  // cast to unsigned char.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

bool StringHelper::lessIgnoringCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  // Texts equal apart from case are ordered by their exact bytes, "AB" before "ab", so they remain
  // distinct keys in a sorted container.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Replaces "%" and one letter by the first entry whose key starts with that letter: with name set
// to "Bo", "Hi %n!" becomes "Hi Bo!". Keys sharing a first letter cannot be told apart. If no key
// matches, the letter stays and the percent sign is dropped.
std::string StringHelper::formatString(const std::string& format, const PropertyList& list) {
  const std::vector<std::string> pieces = split(format, '%');
  std::string result;
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string piece = pieces[i];
    if (piece.empty()) continue;
    // The first piece comes before any percent sign. A format that starts with one yields an empty
    // first piece, so the numbering still holds.
    if (i > 0) {
      // A percent sign followed by a space is plain text, so "50% off" comes out unchanged.
      if (piece[0] == ' ') {
        result += '%';
      } else {
        for (const auto& entry : list) {
          if (!entry.first.empty() && entry.first[0] == piece[0]) {
            piece.erase(0, 1);
            result += entry.second.asString();
            break;
          }
        }
      }
    }
    result += piece;
  }
  return result;
}

}  // namespace Orvane
