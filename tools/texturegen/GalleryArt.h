// The galleries' art: the achievements' pictures and their large "_Detail" versions, the
// collectibles' large pictures, and the challenge list's panel, badge and bonus-level icons.
#pragma once

#include <cairo/cairo.h>

#include <string>

#include "Picture.h"

namespace ZelvoTools {

// The medal of a collectible ("duck", "boot", "clock", "gear", "gem") or a power-up ("hint",
// "magnet", "prefill", "immunity") in a `size` square at the origin; false for another name.
bool paintMedal(const std::string& name, cairo_t* cr, double size);
// The same as a picture of its own, with the medals' grain.
Picture medalPicture(const std::string& name, int size);


// False when a picture cannot be written into folder (which must exist); webp writes the
// pictures the game asks for as ".webp".
bool writeGalleryArt(const std::string& folder);

}  // namespace ZelvoTools
