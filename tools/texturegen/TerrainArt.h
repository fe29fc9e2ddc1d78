// The terrain's material pictures (dirt, wood, small stones, ice) and the level backdrops: each
// tiles in both directions and spans a level's width, so it is drawn large, with grain, strata,
// cracks and pebbles under the one top-left light.
#pragma once

#include <string>

namespace ZelvoTools {

// Writes the material pictures and backdrops into `out` (a folder path ending in '/').
bool writeTerrainArt(const std::string& out);

}  // namespace ZelvoTools
