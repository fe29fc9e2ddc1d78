// The coin's and the collectibles' icons (a coin, a duck, a boot, a clock, a gear), the
// power-ups' medals (drawn by the galleries' art) and the hub's storyline cards
// (the hero and the villain), drawn as flat outlined shapes in the game's palette; and the
// interface sheet's pictures that must read as what they are: the stars, the pause button and the tutorial's
// hand.
#pragma once

#include <string>

#include "Picture.h"

namespace ZelvoTools {

// Paints the interface sheet's picture `name` at the size of its region into `out`; false when the
// sheet keeps a flat region of that name.
bool paintInterfacePicture(const std::string& name, int width, int height, Picture& out);

// Writes every icon and card as a PNG into `out` (a folder path ending in '/'); false when one fails.
bool writeIcons(const std::string& out);

}  // namespace ZelvoTools
