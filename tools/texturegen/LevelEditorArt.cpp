#include "LevelEditorArt.h"

#include "Draw.h"
#include "Picture.h"

namespace ZelvoTools {

namespace {

const int kBackdropSize = 256;
const int kGridStep = 32;

Picture backdrop() {
  Picture p(kBackdropSize, kBackdropSize);
  for (int y = 0; y < kBackdropSize; ++y)
    for (int x = 0; x < kBackdropSize; ++x) {
      const bool line = x % kGridStep == 0 || y % kGridStep == 0;
      if (line)
        p.set(x, y, 70, 80, 95, 255);
      else
        p.set(x, y, 35, 40, 50, 255);
    }
  return p;
}

// Opaque white through the middle, soft at the long edges, so a thin quad reads as a line.
Picture line() {
  const int width = 16, height = 8;
  Picture p(width, height);
  const int alpha[height] = {0, 128, 255, 255, 255, 255, 128, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.set(x, y, 255, 255, 255, alpha[y]);
  return p;
}

}  // namespace

bool writeLevelEditorArt(const std::string& folder) {
  return writePNG(folder + "bg.png", lit(backdrop())) && writeWebP(folder + "editor_line.webp", line());
}

}  // namespace ZelvoTools
