// The level editor's own art: the backdrop it lays under a level ("bg.png", a dim grid, so that
// the level's extent shows) and the white line its link lines are drawn with, tinted per link.
#pragma once

#include <string>

#include "GalleryArt.h"

namespace ZelvoTools {

// False when a picture cannot be written into folder (which must exist).
bool writeLevelEditorArt(const std::string& folder);

}  // namespace ZelvoTools
