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

// One blade of the iris: the transition turns copies of it about the screen centre, so it is opaque
// to its corners (the closed iris leaves no gap); a plate of dark blued steel with a curved,
// bright-honed leading edge, brushed streaks, and a small rivet, lit from the top left.
Picture irisBlade() {
  const int s = kButtonSize;
  Canvas canvas(s, s);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 0, 0, s, s);
  body(cr, {44, 48, 66}, 0, 0, 0, s, s);
  for (int i = 0; i < 18; ++i) {
    const double y = hash01(i, 1, 9) * s;
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, s, y + (hash01(i, 2, 9) - 0.5) * 6);
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05 + 0.06 * hash01(i, 3, 9));
    cairo_stroke(cr);
  }
  // The curved edge that closes on the centre, and the plate's bevel along it.
  cairo_move_to(cr, 0, s * 0.18);
  cairo_curve_to(cr, s * 0.4, s * 0.1, s * 0.8, s * 0.35, s, s * 0.62);
  cairo_set_line_width(cr, 5);
  cairo_set_source_rgba(cr, 0.70, 0.74, 0.86, 0.55);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  colour(cr, kInk);
  cairo_stroke(cr);
  cairo_arc(cr, s * 0.16, s * 0.8, 2.5, 0, 2 * M_PI);
  ball(cr, {110, 116, 132}, 1, s * 0.16, s * 0.8, 2.5);
  canvas.grain(0.06, 8);
  return canvas.picture();
}

}  // namespace

bool writeEditorArt(const std::string& folder) {
  return writeWebP(folder + "editor_snap_on.webp", snapButton(true)) &&
         writeWebP(folder + "editor_snap_off.webp", snapButton(false)) &&
         writeWebP(folder + "editor_rotationlock_on.webp", lockButton(true)) &&
         writeWebP(folder + "editor_rotationlock_off.webp", lockButton(false)) &&
         writeWebP(folder + "ui_iris.webp", irisBlade());
}

}  // namespace ZelvoTools
