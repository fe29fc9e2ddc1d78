#include "EditorArt.h"

#include "Draw.h"
#include <cmath>

namespace ZelvoTools {

namespace {

const int kButtonSize = 64;

// A square button face: green when on, grey when off, with a light frame.
Picture face(bool on) {
  Picture p(kButtonSize, kButtonSize);
  for (int y = 0; y < kButtonSize; ++y)
    for (int x = 0; x < kButtonSize; ++x) {
      const bool frame = x < 3 || y < 3 || x >= kButtonSize - 3 || y >= kButtonSize - 3;
      if (frame)
        p.set(x, y, 230, 230, 230, 255);
      else if (on)
        p.set(x, y, 60, 170, 80, 255);
      else
        p.set(x, y, 90, 90, 100, 255);
    }
  return p;
}

// Snap: a three-by-three grid of lines.
Picture snapButton(bool on) {
  Picture p = face(on);
  for (int y = 8; y < kButtonSize - 8; ++y)
    for (int x = 8; x < kButtonSize - 8; ++x)
      if ((x - 8) % 16 < 2 || (y - 8) % 16 < 2) p.set(x, y, 250, 250, 250, 255);
  return p;
}

// Rotation lock: a ring with a bar across it.
Picture lockButton(bool on) {
  Picture p = face(on);
  const float centre = kButtonSize * 0.5f;
  for (int y = 8; y < kButtonSize - 8; ++y)
    for (int x = 8; x < kButtonSize - 8; ++x) {
      const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
      if ((d > 18 && d < 22) || (std::fabs(y + 0.5f - centre) < 2 && d < 22)) p.set(x, y, 250, 250, 250, 255);
    }
  return p;
}

// One dark blade; the transition turns copies of it about the screen centre.
Picture irisBlade() {
  Picture p(kButtonSize, kButtonSize);
  for (int y = 0; y < kButtonSize; ++y)
    for (int x = 0; x < kButtonSize; ++x) p.set(x, y, 20, 20, 30, 255);
  return p;
}

}  // namespace

bool writeEditorArt(const std::string& folder) {
  return writeWebP(folder + "editor_snap_on.webp", snapButton(true)) &&
         writeWebP(folder + "editor_snap_off.webp", snapButton(false)) &&
         writeWebP(folder + "editor_rotationlock_on.webp", lockButton(true)) &&
         writeWebP(folder + "editor_rotationlock_off.webp", lockButton(false)) &&
         writeWebP(folder + "ui_iris.webp", lit(irisBlade()));
}

}  // namespace ZelvoTools
