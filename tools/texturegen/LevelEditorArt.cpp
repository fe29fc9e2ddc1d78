#include "LevelEditorArt.h"

#include "Draw.h"
#include "Picture.h"

namespace ZelvoTools {

namespace {

const int kBackdropSize = 256;
const int kGridStep = 32;

// The editor's backdrop, stretched once behind the level being built: a drafting board's blue
// paper lit from the top left, fine and major grid lines, the faint pencilled plan of a sewer
// (a pipe bending down to a drain), and the board's shade towards its edges.
Picture backdrop() {
  const int s = kBackdropSize;
  Canvas canvas(s, s);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 0, 0, s, s);
  body(cr, {40, 56, 84}, 0, 0, 0, s, s);
  for (int i = 0; i <= s; i += kGridStep / 4) {
    const bool major = i % kGridStep == 0;
    cairo_move_to(cr, i + 0.5, 0);
    cairo_line_to(cr, i + 0.5, s);
    cairo_move_to(cr, 0, i + 0.5);
    cairo_line_to(cr, s, i + 0.5);
    cairo_set_line_width(cr, major ? 1 : 0.5);
    cairo_set_source_rgba(cr, 0.75, 0.85, 1, major ? 0.28 : 0.09);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, 24, 40);
  cairo_line_to(cr, 120, 40);
  cairo_curve_to(cr, 170, 40, 190, 80, 190, 130);
  cairo_line_to(cr, 190, 210);
  cairo_set_line_width(cr, 10);
  cairo_set_source_rgba(cr, 0.85, 0.92, 1, 0.10);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.85, 0.92, 1, 0.22);
  cairo_stroke(cr);
  cairo_rectangle(cr, 172, 210, 36, 10);
  cairo_set_source_rgba(cr, 0.85, 0.92, 1, 0.18);
  cairo_stroke(cr);
  cairo_pattern_t* shade = cairo_pattern_create_radial(s * 0.4, s * 0.4, s * 0.2, s * 0.5, s * 0.5, s * 0.75);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.4);
  cairo_set_source(cr, shade);
  cairo_paint(cr);
  cairo_pattern_destroy(shade);
  canvas.grain(0.05, 256);
  return canvas.picture();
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
  return writePNG(folder + "bg.png", backdrop()) && writeWebP(folder + "editor_line.webp", line());
}

}  // namespace ZelvoTools
