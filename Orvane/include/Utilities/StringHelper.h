// Static helpers on byte strings: number formatting, splitting, path and extension handling, and the
// "%"-substitution of formatString.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "Math/Vector2.h"

namespace Orvane {

class PropertyList;

class StringHelper {
public:
  static std::string intToStr(int value);
  static std::string uIntToStr(unsigned int value);
  static std::string longToStr(long value);
  // Always mDefaultFloatToStrPrecision decimals, whatever the second argument.
  static std::string floatToStr(float value, int precision = mDefaultFloatToStrPrecision);
  static std::string vector2ToStr(const Vector2& value);

  // A number at the start of text in the given base (0: the prefix decides, as "%i" reads), false
  // when there is none or it lies outside [minimum, maximum]; with clamp such a number is brought
  // to the nearer bound instead (one past 64 bits is still refused). With consumed, its length is
  // stored there and anything may follow; without, the whole text must be the number.
  static bool parseInt(const std::string& text, int& value, int base = 10, size_t* consumed = nullptr,
                       int minimum = INT_MIN, int maximum = INT_MAX, bool clamp = false);
  // The number at the start of text, as parseInt with consumed reads it; fallback when there is none
  // or it does not fit an int. For data where an unreadable number means "not set".
  static int leadingInt(const std::string& text, int fallback, int base = 10);

  // Pieces between delimiters as a line reader sees them: no piece for an empty text, no empty piece
  // after a trailing delimiter, an empty piece between two adjacent ones.
  static std::vector<std::string> split(const std::string& text, char delimiter);
  static void split(const std::string& text, char delimiter, std::vector<std::string>& out);

  // Drops a carriage return that is the text's first and last one.
  static std::string cleanLineEnding(const std::string& text);

  // From the last "." on, dot included; the whole path when it has none.
  static std::string getExtension(const std::string& path);
  static std::string removeExtension(const std::string& path);
  // ext includes its dot.
  static std::string changeExtension(const std::string& path, const std::string& ext);
  // Up to and including the last "/"; empty when there is none.
  static std::string getPath(const std::string& path);
  static std::string removePath(const std::string& path);
  static std::string removeLastPathComponent(const std::string& path);
  // Joins with exactly one "/" where each side brings at most one.
  static std::string appendPath(const std::string& path, const std::string& component);

  static bool stringContains(const std::string& text, const std::string& part);
  static std::string toLower(const std::string& text);
  // Case-insensitive, then byte order, so that names differing only in case keep one order.
  static bool lessIgnoringCase(const std::string& a, const std::string& b);

  // "%c" is replaced by the value of the first key (in key order) that starts with c; "% " stays a
  // literal percent sign; any other "%" disappears.
  static std::string formatString(const std::string& format, const PropertyList& list);

  static const int mDefaultFloatToStrPrecision = 8;
};

}  // namespace Orvane
