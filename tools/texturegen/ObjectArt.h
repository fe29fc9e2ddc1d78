// The pictures on the level objects', portal chain's, hub's and torch's atlases, each drawn at the
// size of its region: machines in steel and brass, wood in grained planks, fluids as glass vials,
// the star seed as a glass creature, the portal as a lit doorway.
#pragma once

#include <string>

#include "Draw.h"

namespace ZelvoTools {

// Paints the picture `name` of the interface sheet ("ui") or the level sheets (any other) over the
// whole canvas; false when it has no painter.
bool paintAtlasPicture(const std::string& sheet, const std::string& name, Canvas& canvas);

// A level picture of its own file (a seed bell, a pipe joint) painted at the given size.
Picture paintedPicture(const std::string& name, int width, int height);

}  // namespace ZelvoTools
