// The story's pictures: the picture story's panels (the hero's first water, the villain's reply,
// the ooze in the pipes, the quake, the rescue), the hint book's tutorial pictures and the
// puppet show's layers. One palette per storyline: the hero's clear blues, greens and earth, the
// villain's purples and ooze greens.
#pragma once

#include <string>

namespace ZelvoTools {

// Writes the panels and pictures into `out` (a folder path ending in '/').
bool writeStoryArt(const std::string& out);

}  // namespace ZelvoTools
