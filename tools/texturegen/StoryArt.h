// The story's pictures: the picture story's panels (the hero's first water, the villain's reply,
// the ooze in the pipes, the quake, the rescue), the hint book's tutorial pictures and the
// puppet show's layers. One palette per storyline: the hero's clear blues, greens and earth, the
// villain's purples and ooze greens.
#pragma once

#include <string>

#include "Draw.h"

namespace ZelvoTools {

// Writes the panels and pictures into `out` (a folder path ending in '/').
bool writeStoryArt(const std::string& out);

// Paints the characters' sheet picture `name` (a puppet's body or glove); false when unknown.
bool paintCharacter(const std::string& name, Canvas& canvas);

}  // namespace ZelvoTools
