// The characters of a level's text map, one per palette code 0..15, shared by the painter that
// turns maps into level images and by the grid dump that prints a loaded level back as text.
#pragma once

#include <cstring>

namespace ZelvoTools {

// Code 0 empty, 1 dirt, 2 wood, 3 rock, 4 ice, 5 algae, 6 coal, 7 portal material, 8 water,
// 9 steam, 10 black ooze, 11 hot black ooze, 12 cold black ooze, 13 oil, 14 burning oil,
// 15 toxic water.
constexpr char kLegend[] = ".dwriacp~sbhkoft";
constexpr int kLegendCodes = 16;

// -1 for a character of no code.
inline int codeForChar(char c) {
  const char* at = c != '\0' ? std::strchr(kLegend, c) : nullptr;
  return at ? int(at - kLegend) : -1;
}

inline char charForCode(int code) {
  return code >= 0 && code < kLegendCodes ? kLegend[code] : '?';
}

}  // namespace ZelvoTools
