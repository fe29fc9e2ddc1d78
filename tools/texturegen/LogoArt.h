// The game's name drawn as its logo: for the title card the game opens on and the main menu's
// title.
#pragma once

#include <cairo/cairo.h>

#include <string>

#include "Picture.h"

namespace ZelvoTools {

// The word in fat lettering of water, ringed in ink, with drops falling from it, fitted into the
// box x, y, w, h.
void drawLogo(cairo_t* cr, double x, double y, double w, double h);

// The title card: the logo over the hero's ground, with a parchment band at the bottom for the
// notice the title screen writes on it.
Picture titleCard(int side);

// Writes the title card ("title_card.webp") into `out` (a folder path ending in '/').
bool writeLogoArt(const std::string& out);

}  // namespace ZelvoTools
