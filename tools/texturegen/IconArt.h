// The power-ups', the hint's, the coin's and the collectibles' icons (a light bulb, a steel pipe,
// a full pipe, a shield, a coin, a duck, a boot, a clock, a gear) and the hub's storyline cards
// (the hero and the villain), drawn as flat outlined shapes in the game's palette.
#pragma once

#include <string>

namespace ZelvoTools {

// Writes every icon and card as a PNG into `out` (a folder path ending in '/'); false when one fails.
bool writeIcons(const std::string& out);

}  // namespace ZelvoTools
