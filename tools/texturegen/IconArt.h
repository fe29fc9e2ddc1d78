// The power-ups', the hint's, the coin's and the collectibles' icons: flat shapes a player knows
// (a light bulb, a steel pipe, a full pipe, a shield, a coin, a duck, a boot, a clock, a gear) in
// the game's palette, each outlined so that it reads on any panel.
#pragma once

#include <string>

namespace ZelvoTools {

// Writes every icon as a PNG into `out` (a folder path ending in '/'); false when one fails.
bool writeIcons(const std::string& out);

}  // namespace ZelvoTools
