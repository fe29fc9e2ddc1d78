// The galleries' art: the achievements' pictures and their large "_Detail" versions, the
// collectibles' large pictures, and the challenge list's panel, badge and bonus-level icons.
#pragma once

#include <string>

#include "Picture.h"

namespace ZelvoTools {


// False when a picture cannot be written into folder (which must exist); webp writes the
// pictures the game asks for as ".webp".
bool writeGalleryArt(const std::string& folder);

}  // namespace ZelvoTools
