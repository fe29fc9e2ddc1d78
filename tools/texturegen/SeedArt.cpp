// The star seed as a glass creature and its parts, the seed bells on the level's bar, and the
// buried collectibles with the light behind them.
#include "ObjectArtParts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "GalleryArt.h"

namespace ZelvoTools::ObjectArt {

namespace {

// Glass creature: a round body with ears and little feet; filled, it glows with its fluid.
void seedShape(cairo_t* cr, double w, double h) {
  // Only lays down the path, for the caller to stroke and fill. At a width of 100 the body's
  // radius is 38, so it spans 12 to 88 across.
  const double r = w * 0.38;
  ellipse(cr, w / 2, h * 0.54, r, r * 0.94);
  ellipse(cr, w * 0.26, h * 0.2, w * 0.1, h * 0.12);
  ellipse(cr, w * 0.74, h * 0.2, w * 0.1, h * 0.12);
  ellipse(cr, w * 0.34, h * 0.9, w * 0.12, h * 0.07);
  ellipse(cr, w * 0.66, h * 0.9, w * 0.12, h * 0.07);
}
// The one drawing behind the glass, the fill and the three bells: they differ in fill colour and
// in what is added before or after, so a change of shape here moves all five together.
void seedPicture(cairo_t* cr, double w, double h, Rgb fill) {
  const double o = ink(w, h);
  // The ears and feet overlap the body; with the even-odd rule the overlaps would turn into holes.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  seedShape(cr, w, h);
  // A warm ink: wherever the rim blends into the glass it stays redder than the fluid it holds.
  const Rgb rim = {124, 62, 56};
  colour(cr, rim);
  // Half of a stroke falls inside its path, so double width leaves about one ink width showing
  // outside once the fill covers the inner half.
  cairo_set_line_width(cr, o * 2);
  cairo_stroke_preserve(cr);
  ball(cr, fill, 0, w / 2, h * 0.5, w * 0.45);
  gleam(cr, w * 0.36, h * 0.36, w * 0.14, h * 0.1, 0.85);
  // Cairo's y axis points down, so angles between 0 and pi lie below the centre and the arc curves
  // as a smile.
  cairo_arc(cr, w / 2, h * 0.58, w * 0.12, 0.2 * M_PI, 0.8 * M_PI);
  colour(cr, rim);
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
}
void seedGlass(cairo_t* cr, double w, double h) { seedPicture(cr, w, h, {196, 228, 252}); }
void seedFill(cairo_t* cr, double w, double h) { seedPicture(cr, w, h, {50, 120, 250}); }
void seedEye(cairo_t* cr, double w, double h) {
  for (double x : {w * 0.28, w * 0.72}) {
    ellipse(cr, x, h / 2, w * 0.2, h * 0.3);
    // The floor keeps the outline visible on a small picture: a width of 12 would give 0.5 and
    // gets 0.7, while 48 gives 2.
    ball(cr, {250, 250, 255}, std::max(0.7, w / 24), x, h / 2, w * 0.2);
    // Both pupils shift the same way, right and down, so the eyes share one gaze.
    ellipse(cr, x + w * 0.04, h * 0.54, w * 0.1, h * 0.16);
    colour(cr, {20, 20, 34});
    cairo_fill(cr);
    // Both radii come from the width, which keeps the glint round when the picture is not square.
    ellipse(cr, x, h * 0.42, w * 0.04, w * 0.04);
    colour(cr, {255, 255, 255});
    cairo_fill(cr);
  }
}
void seedLight(cairo_t* cr, double w, double h) {
  glow(cr, {255, 250, 200}, w / 2, h / 2, w / 2);
  // Each long ellipse crosses the centre, so four of them at 45 degree steps make eight rays, the
  // upright and level ones stronger than the diagonals.
  for (int i = 0; i < 4; ++i) {
    // Without the save and restore, each turn and shift would add to the one before.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, i * M_PI / 4);
    ellipse(cr, 0, 0, w * 0.46, w * 0.05);
    colour(cr, {255, 255, 230}, i % 2 ? 0.5 : 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}
void seedFilm(cairo_t* cr, double w, double h) {
  ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.46);
  // The tint runs from the top left corner to the bottom right, thinnest at the middle. Just the
  // rim is stroked with it, so the inside stays clear apart from the gleam.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.7, 1, 0.8, 0.5);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 0.8, 0.7, 1, 0.25);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.6, 0.5);
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, w * 0.05);
  cairo_stroke(cr);
  // Gives up this function's reference; the context holds its own while the pattern is its source.
  cairo_pattern_destroy(p);
  gleam(cr, w * 0.3, h * 0.3, w * 0.1, h * 0.06, 0.7);
}
// The seed bells on the level's bar: an empty glass, a saved seed glowing, a broken one.
void bellBlank(cairo_t* cr, double w, double h) { seedPicture(cr, w, h, {150, 170, 190}); }
void bellFull(cairo_t* cr, double w, double h) {
  // Drawn first, so that the seed covers its middle and the light shows around it.
  glow(cr, {255, 240, 150}, w / 2, h / 2, w / 2);
  seedPicture(cr, w, h, {250, 206, 50});
}
void bellDestroyed(cairo_t* cr, double w, double h) {
  seedPicture(cr, w, h, {120, 50, 40});
  // The crack is a zigzag laid over the finished seed, so it must come last.
  cairo_move_to(cr, w * 0.3, h * 0.3);
  cairo_line_to(cr, w * 0.5, h * 0.5);
  cairo_line_to(cr, w * 0.42, h * 0.62);
  cairo_line_to(cr, w * 0.7, h * 0.8);
  colour(cr, kInk);
  cairo_set_line_width(cr, ink(w, h));
  cairo_stroke(cr);
}
// The light behind a buried collectible, which the world turns.
void collectibleRing(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = w * 0.42;
  glow(cr, {255, 240, 160}, cx, cy, w / 2, 0.8);
  // Eight spikes, 45 degrees apart. Each tip reaches 1.15 * 0.42 = 0.483 of the width, just inside
  // the picture's edge, and the ring drawn afterwards crosses over them.
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    cairo_move_to(cr, cx + r * 0.55 * std::cos(a - 0.18), cy + r * 0.55 * std::sin(a - 0.18));
    cairo_line_to(cr, cx + r * 1.15 * std::cos(a), cy + r * 1.15 * std::sin(a));
    cairo_line_to(cr, cx + r * 0.55 * std::cos(a + 0.18), cy + r * 0.55 * std::sin(a + 0.18));
    cairo_close_path(cr);
    colour(cr, {255, 236, 140}, 0.8);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * M_PI);
  colour(cr, {200, 150, 40});
  cairo_set_line_width(cr, w * 0.07);
  // The path is kept for a second, narrower stroke: at a width of 100, 4 pixels of light over 7 of
  // dark leave a rim of 1.5 on each side.
  cairo_stroke_preserve(cr);
  colour(cr, {255, 226, 110});
  cairo_set_line_width(cr, w * 0.04);
  cairo_stroke(cr);
}

// The height goes unused but stays in the signature, so that the medals fit the same table as the
// other painters.
void colDuck(cairo_t* cr, double w, double) { paintMedal("duck", cr, w); }
void colBoot(cairo_t* cr, double w, double) { paintMedal("boot", cr, w); }
void colClock(cairo_t* cr, double w, double) { paintMedal("clock", cr, w); }
void colGear(cairo_t* cr, double w, double) { paintMedal("gear", cr, w); }
void colGem(cairo_t* cr, double w, double) { paintMedal("gem", cr, w); }

// Pairs each file name with its painter. Names are matched to files by exact spelling on a
// case-sensitive system, the capital in "bell_Destroyed.png" included.
const Entry kPainters[] = {
    {"collectible_ring.png", collectibleRing},
    {"col_duck.png", colDuck},
    {"col_boot.png", colBoot},
    {"col_clock.png", colClock},
    {"col_gear.png", colGear},
    {"col_gem.png", colGem},
    {"seed_glass.png", seedGlass},
    {"seed_fill.png", seedFill},
    {"seed_eye.png", seedEye},
    {"seed_light.png", seedLight},
    {"seed_film.png", seedFilm},
    {"bell_blank.png", bellBlank},
    {"bell_full.png", bellFull},
    {"bell_Destroyed.png", bellDestroyed},
};

}  // namespace

// The count is taken from the array, so a new row needs no other change here.
PainterTable seedPainters() { return {kPainters, std::size(kPainters)}; }

}  // namespace ZelvoTools::ObjectArt
