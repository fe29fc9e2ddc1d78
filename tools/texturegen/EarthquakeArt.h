// The main menu's earthquake on the first load: a crack that splits the ground from the middle
// outwards while dust bursts from it and settles, as the frames of one atlas.
#pragma once

#include <string>

namespace ZelvoTools {

// Writes ui_earthquake.png and ui_earthquake.imagelist into `out` (a folder path ending in '/').
bool writeEarthquakeArt(const std::string& out);

}  // namespace ZelvoTools
