// The level select's art: level buttons by star count and locked, the bonus-level buttons, the
// see-through button of a dated level not open, the dated levels' box pictures and the sparks
// of an opening box.
#pragma once

#include <string>

namespace ZelvoTools {

// False when a picture cannot be written into folder (which must exist, path ending in '/').
bool writeLevelSelectArt(const std::string& folder);

}  // namespace ZelvoTools
