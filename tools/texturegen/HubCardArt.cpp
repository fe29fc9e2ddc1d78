#include "HubCardArt.h"

#include <cmath>

#include "Draw.h"

namespace ZelvoTools {

// The hub's storyline cards, 256 x 160, drawn as scenes lit from the top left: the hero, a water
// drop standing in a dug tunnel of the sewer's layered dirt under a dripping pipe, and the
// villain, an ooze blob before his glowing vat in the purple lab.
Picture heroCardPicture() {
  const int w = 256, h = 160;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  // The cave's air, then the dirt's strata.
  cairo_pattern_t* air = cairo_pattern_create_linear(0, 0, 0, 70);
  cairo_pattern_add_color_stop_rgb(air, 0, 0.16, 0.22, 0.32);
  cairo_pattern_add_color_stop_rgb(air, 1, 0.30, 0.40, 0.50);
  cairo_set_source(cr, air);
  cairo_paint(cr);
  cairo_pattern_destroy(air);
  const Rgb strata[] = {{150, 104, 58}, {128, 86, 46}, {108, 72, 40}};
  for (int band = 0; band < 3; ++band) {
    const double top = 46 + band * 36;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, top);
    for (int x = 0; x <= w; x += 16) cairo_line_to(cr, x, top + 5 * std::sin(x * 0.05 + band * 1.7));
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    body(cr, strata[band], 2, 0, top, w * 0.6, h);
  }
  canvas.grain(0.12, 77, 0, 40, w, h);
  // Stones in the dirt.
  for (int i = 0; i < 14; ++i) {
    const double x = 10 + hash01(i, 1, 5) * 236, y = 60 + hash01(i, 2, 5) * 94, r = 3 + hash01(i, 3, 5) * 5;
    if (std::abs(x - 128) < 54 && y > 84) continue;
    cairo_new_path(cr);
    ellipse(cr, x, y, r * 1.3, r);
    ball(cr, {150, 146, 138}, 1.5, x, y, r * 1.3);
  }
  // The tunnel the finger dug, from the pipe down to the hero.
  cairo_new_path(cr);
  cairo_move_to(cr, 36, 40);
  cairo_curve_to(cr, 50, 110, 90, 150, 128, 150);
  cairo_curve_to(cr, 170, 150, 196, 126, 200, 96);
  cairo_set_line_width(cr, 46);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  colour(cr, {58, 40, 26});
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 40);
  colour(cr, {40, 28, 20});
  cairo_stroke(cr);
  // The pipe at the top left, a stream of water from it.
  cairo_new_path(cr);
  roundRect(cr, -6, 10, 56, 22, 5);
  body(cr, {120, 130, 140}, 2.5, 0, 10, 50, 32);
  roundBody(cr, {100, 110, 122}, 2.5, 40, 6, 14, 30, 3);
  cairo_new_path(cr);
  cairo_move_to(cr, 48, 34);
  cairo_curve_to(cr, 50, 70, 70, 110, 96, 132);
  cairo_set_line_width(cr, 7);
  colour(cr, {80, 160, 250}, 0.85);
  cairo_stroke(cr);
  cairo_new_path(cr);
  ellipse(cr, 128, 148, 60, 9);
  colour(cr, {60, 140, 240}, 0.8);
  cairo_fill(cr);
  heroDrop(cr, 128, 118, 26, {43, 120, 254}, 3);
  vignette(cr, w, h, 0.3, 0.75, 0.45);
  return canvas.picture();
}

Picture villainCardPicture() {
  const int w = 256, h = 160;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  cairo_pattern_t* wall = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(wall, 0, 0.36, 0.10, 0.34);
  cairo_pattern_add_color_stop_rgb(wall, 1, 0.14, 0.02, 0.14);
  cairo_set_source(cr, wall);
  cairo_paint(cr);
  cairo_pattern_destroy(wall);
  // Wall tiles, then the floor.
  for (int row = 0; row < 4; ++row)
    for (int col = -1; col < 9; ++col) {
      cairo_new_path(cr);
      roundRect(cr, col * 32 + (row % 2) * 16 + 2, row * 30 + 2, 28, 26, 3);
      colour(cr, {255, 255, 255}, 0.05);
      cairo_fill(cr);
    }
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 124, w, 36);
  body(cr, {70, 64, 72}, 2, 0, 124, w, h);
  canvas.grain(0.1, 91, 0, 0, w, h);
  // The vat of glowing ooze, with its pipes.
  glow(cr, {90, 255, 80}, 52, 80, 70, 0.45);
  roundBody(cr, {96, 110, 100}, 3, 22, 30, 60, 96, 8);
  roundBody(cr, {60, 200, 50}, 2, 30, 56, 44, 62, 5);
  for (int i = 0; i < 5; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, 40 + hash01(i, 7, 3) * 26, 64 + hash01(i, 8, 3) * 48, 2 + hash01(i, 9, 3) * 3, 0, 2 * M_PI);
    colour(cr, {200, 255, 190}, 0.7);
    cairo_fill(cr);
  }
  gleam(cr, 36, 44, 6, 14, 0.5);
  roundBody(cr, {110, 116, 126}, 2, 80, 40, 130, 10, 4);
  roundBody(cr, {110, 116, 126}, 2, 200, 40, 10, 40, 4);
  // The villain: a dark ooze blob with red eyes and a crooked grin.
  cairo_new_path(cr);
  cairo_move_to(cr, 110, 130);
  cairo_curve_to(cr, 100, 96, 120, 70, 150, 70);
  cairo_curve_to(cr, 186, 70, 204, 98, 196, 130);
  cairo_curve_to(cr, 182, 138, 170, 128, 158, 136);
  cairo_curve_to(cr, 144, 142, 128, 130, 110, 130);
  cairo_close_path(cr);
  ball(cr, {46, 36, 52}, 3, 150, 100, 52);
  gleam(cr, 134, 84, 10, 7, 0.4);
  for (double side : {-1.0, 1.0}) {
    const double ex = 152 + side * 16;
    glow(cr, {255, 40, 30}, ex, 98, 14, 0.6);
    cairo_new_path(cr);
    cairo_move_to(cr, ex - 9 * side, 92);
    cairo_line_to(cr, ex + 8 * side, 98);
    cairo_line_to(cr, ex - 8 * side, 104);
    cairo_close_path(cr);
    body(cr, {220, 20, 30}, 1.5, ex - 9, 92, ex + 9, 104);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 136, 116);
  cairo_curve_to(cr, 146, 124, 160, 124, 170, 112);
  inkLine(cr, 3, {150, 60, 20});
  cairo_new_path(cr);
  vignette(cr, w, h, 0.3, 0.75, 0.45);
  return canvas.picture();
}

}  // namespace ZelvoTools
