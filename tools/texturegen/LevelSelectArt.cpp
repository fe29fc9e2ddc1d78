/*
 * Paints the level select's tiles, wrapped boxes, sparks and grid panel and writes them as PNG or
 * WebP files. Tiles and boxes are drawn with cairo on a fresh 64 x 64 canvas each, sparks are set
 * pixel by pixel, and the panel comes from the atlas painter at its shown size.
 * writeLevelSelectArt runs them all and stops at the first failed write. File names are built from
 * star counts and box numbers, so the loop ranges decide which files exist.
 */
#include "LevelSelectArt.h"

#include <cmath>

#include "Draw.h"
#include "ObjectArt.h"
#include "Picture.h"

namespace ZelvoTools {

namespace {

void star(cairo_t* cr, double cx, double cy, double r) {
  // Drops the current point, so the first line_to starts the star instead of joining it to an
  // earlier shape.
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// A level tile: a rounded stone face in the storyline's colour with a drop (or, for a bonus, a
// gem) on it, the earned stars along its bottom; a locked tile wears a padlock instead.
Picture tile(Rgb face, int stars, bool locked, bool bonus) {
  Canvas c(64, 64);
  cairo_t* cr = c.cr();
  roundRect(cr, 3, 3, 58, 58, 12);
  body(cr, face, 2, 0, 0, 64, 64);
  roundRect(cr, 8, 8, 48, 48, 9);
  colour(cr, {255, 255, 255}, 0.18);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Locked is tested before bonus, so a locked bonus tile shows the padlock and differs from a
  // locked level by its face colour and grain.
  if (locked) {
    cairo_arc(cr, 32, 27, 9, M_PI, 2 * M_PI);
    // The ink is 6 wide and the metal stroked over the same arc 3.5, so 1.25 of ink shows on
    // either side. The arc must still be in the path after this call.
    inkLine(cr, 6, kInk);
    colour(cr, {190, 190, 200});
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    roundRect(cr, 20, 27, 24, 20, 4);
    body(cr, {220, 180, 60}, 1.5, 20, 27, 44, 47);
    ellipse(cr, 32, 35, 3, 3);
    colour(cr, kInk);
    cairo_fill(cr);
  } else if (bonus) {
    const double gem[] = {32, 12, 46, 24, 32, 42, 18, 24};
    polygon(cr, gem, 4);
    body(cr, {250, 120, 220}, 1.5, 18, 12, 46, 42);
    gleam(cr, 28, 20, 5, 3, 0.8);
  } else {
    cairo_move_to(cr, 32, 10);
    cairo_curve_to(cr, 40, 22, 44, 28, 44, 32);
    // The control points at y = 44 pull the round bottom down to y = 41, above the stars' row.
    cairo_curve_to(cr, 44, 44, 20, 44, 20, 32);
    cairo_curve_to(cr, 20, 28, 24, 22, 32, 10);
    ball(cr, {60, 140, 240}, 1.5, 32, 32, 13);
    gleam(cr, 27, 28, 3, 5, 0.8);
  }
  if (!locked)
    for (int s = 0; s < 3; ++s) {
      // Centres at x = 16, 32 and 48; with radius 6.5 there are 3 pixels between neighbours.
      star(cr, 16.0 + 16 * s, 52, 6.5);
      // Earned stars fill from the left: stars = 2 gives two gold and one grey.
      body(cr, s < stars ? Rgb{250, 210, 30} : Rgb{110, 110, 120}, 1.2, 0, 44, 0, 60);
    }
  // The number differs for each tile written below: 0 to 3 for levels, 13 to 16 for bonus levels,
  // 7 and 20 for the locked pair.
  c.grain(0.05, uint32_t(stars + 7 * locked + 13 * bonus));
  return c.picture();
}

// A wrapped box: the paper, a ribbon cross, a bow on top.
Picture box(Rgb paper) {
  Canvas c(64, 64);
  cairo_t* cr = c.cr();
  const Rgb ribbon = {250, 222, 80};
  cairo_rectangle(cr, 6, 18, 52, 42);
  body(cr, paper, 2, 6, 18, 58, 60);
  // The lid overhangs the box by 2 pixels each side and covers its top edge, so it has to come
  // after the paper and before the ribbon.
  cairo_rectangle(cr, 4, 14, 56, 10);
  body(cr, shade(paper, 1.15), 2, 4, 14, 60, 24);
  cairo_rectangle(cr, 28, 14, 8, 46);
  body(cr, ribbon, 1.5, 28, 0, 36, 0);
  for (double side : {-1.0, 1.0}) {
    // The loops are centred at x = 24 and 40 and are 8 wide to each side, so they meet at 32,
    // where the knot covers the join.
    ellipse(cr, 32 + side * 8, 9, 8, 5);
    body(cr, ribbon, 1.5, 24, 4, 40, 14);
  }
  ellipse(cr, 32, 11, 3.5, 3.5);
  ball(cr, shade(ribbon, 0.8), 1, 32, 11, 3.5);
  return c.picture();
}

Picture spark(Rgb c, float radius) {
  Picture p(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if ((x - 7.5f) * (x - 7.5f) + (y - 7.5f) * (y - 7.5f) <= radius * radius) p.set(x, y, c.r, c.g, c.b, 255);
  return p;
}

}  // namespace

bool writeLevelSelectArt(const std::string& folder) {
  const Rgb open{70, 160, 90};
  const Rgb bonus{150, 90, 190};
  // The level grid's panel at the size it is shown, so its rim stays sharp.
  Canvas panel(320, 400);
  paintAtlasPicture("ui", "panel.png", panel);
  bool ok = writeWebP(folder + "level_panel.webp", panel.picture()) &&
            writePNG(folder + "level_button_locked.png", tile({120, 120, 130}, 0, true, false)) &&
            writePNG(folder + "level_bonus_locked.png", tile({90, 80, 100}, 0, true, true)) &&
            writeWebP(folder + "clear.webp", Picture(16, 16));
  // `ok` in the condition ends the loop after a failure and keeps it from being overwritten by a
  // later success.
  for (int stars = 0; stars <= 3 && ok; ++stars) {
    const std::string n = std::to_string(stars);
    ok = writePNG(folder + "level_button_" + n + ".png", tile(open, stars, false, false)) &&
         writePNG(folder + "level_bonus_" + n + ".png", tile(bonus, stars, false, true));
  }
  const Rgb papers[] = {{200, 60, 60}, {60, 110, 200}, {60, 170, 90}};
  for (int k = 0; k < 3 && ok; ++k)
    ok = writePNG(folder + "calendar_0" + std::to_string(k + 1) + "_4.png", box(papers[k]));
  return ok && writePNG(folder + "Bubble_0.png", spark({200, 240, 255}, 7)) &&
         writePNG(folder + "Bubble_1.png", spark({200, 240, 255}, 5)) &&
         writePNG(folder + "gift_particle_yellow_01.png", spark({250, 220, 60}, 7)) &&
         writePNG(folder + "gift_particle_yellow_02.png", spark({250, 240, 140}, 5)) &&
         writePNG(folder + "gift_particle_purple_01.png", spark({170, 80, 210}, 7)) &&
         writePNG(folder + "gift_particle_purple_02.png", spark({210, 150, 240}, 5));
}

}  // namespace ZelvoTools
