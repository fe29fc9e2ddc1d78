// The game's name drawn as its logo: for the title card the game opens on and the main menu's
// title.
#pragma once

#include <cairo/cairo.h>

#include <string>

#include "Draw.h"
#include "Picture.h"

namespace ZelvoTools {

// The word in fat lettering of water, ringed in ink, with drops falling from it, fitted into the
// box x, y, w, h.
void drawLogo(cairo_t* cr, double x, double y, double w, double h);

// A word in the logo's lettering (ink ring, shadow, lit from the top) fitted into the box; `wave`
// lifts the letters in turn by up to that many of the lettering's hundred units.
void drawLettering(cairo_t* cr, const char* text, double x, double y, double w, double h, Rgb top, Rgb bottom,
                   double wave);

// A title strip: a riveted plate of the colour with the word on it.
Picture titlePlaque(const char* text, Rgb plate, Rgb letters, int w, int h);

// The title card: the logo over the hero's ground, with a parchment band at the bottom for the
// notice the title screen writes on it.
Picture titleCard(int side);

// Writes the title card ("title_card.webp") into `out` (a folder path ending in '/').
bool writeLogoArt(const std::string& out);

}  // namespace ZelvoTools
