/*
 * Writes a black tile, a translucent black one and the story art, stopping at the first failure.
 */
#include "CutsceneArt.h"

#include "Draw.h"
#include "StoryArt.h"

namespace ZelvoTools {

bool writeCutsceneArt(const std::string& folder) {
  return writeWebP(folder + "black.webp", flat(16, 16, {0, 0, 0})) &&
         writeWebP(folder + "transparent_black.webp", flat(16, 16, {0, 0, 0}, 160)) && writeStoryArt(folder);
}

}  // namespace ZelvoTools
