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

// Paints frame `frame` of `frames` of a film ("intro", "chapter_opens", "chapter_ends" and the
// second storyline's "vroon_chapter_opens", "vroon_chapter_ends") over the whole canvas; false
// for another name.
bool paintFilmFrame(const std::string& film, int frame, int frames, Canvas& canvas);
// Lets go of the panels the films keep between frames.
void releaseFilms();

// Paints the characters' sheet picture `name` (a puppet's body or glove); false when unknown.
bool paintCharacter(const std::string& name, Canvas& canvas);

}  // namespace ZelvoTools
