/*
 * Finds the painter for a picture's name and runs it over a canvas, and supplies the shapes that
 * the painters share. A request names a sheet, which decides the tables to search; the first
 * matching entry is called with the canvas's Cairo context and size. paintedPicture takes the same
 * path with a canvas of its own.
 */
#include "ObjectArt.h"

#include <algorithm>
#include <cmath>

#include "ObjectArtParts.h"

namespace ZelvoTools {

namespace ObjectArt {

// One twenty-eighth of the shorter side, but at least one unit: 56 by 80 gives 2, while 20 by 20
// gives 1 rather than 0.71.
double ink(double w, double h) { return std::max(1.0, std::min(w, h) / 28); }

void rivet(cairo_t* cr, double x, double y, double r) {
  ellipse(cr, x, y, r, r);
  ball(cr, kSteel, 0.6, x, y, r);
}

void plate(cairo_t* cr, Rgb c, double x, double y, double w, double h, double r, double o) {
  roundRect(cr, x, y, w, h, r);
  body(cr, c, o, x, y, x + w * 0.6, y + h);
}

// Grained planks across the box, `n` of them, with their seams and knots.
void planks(cairo_t* cr, Rgb c, double x, double y, double w, double h, int n, double o, uint32_t seed) {
  // The clip keeps grain, knots and seams inside the rounded box. It is lifted before the outline,
  // whose outer half would otherwise be cut away.
  cairo_save(cr);
  roundRect(cr, x, y, w, h, o * 2);
  cairo_clip(cr);
  const double plankHeight = h / n;
  for (int plank = 0; plank < n; ++plank) {
    // A hash of 0.5 gives a factor of 0.88 + 0.12 = 1, the plain colour.
    const Rgb tone = shade(c, 0.88 + 0.24 * hash01(plank, 0, seed));
    cairo_rectangle(cr, x, y + plank * plankHeight, w, plankHeight);
    body(cr, tone, 0, x, y + plank * plankHeight, x, y + (plank + 1) * plankHeight);
    for (int grain = 0; grain < 4; ++grain) {
      const double grainY = y + plank * plankHeight + plankHeight * (0.2 + 0.2 * grain);
      cairo_move_to(cr, x, grainY);
      // Twelve steps cross the box, so `w` must not be zero, or the loop would never advance.
      for (double grainX = x; grainX <= x + w; grainX += w / 12)
        cairo_line_to(cr, grainX, grainY + plankHeight * 0.06 * std::sin(grainX * 0.4 + grain + plank * 2 + seed));
      colour(cr, shade(tone, 0.72), 0.7);
      cairo_set_line_width(cr, std::max(0.6, plankHeight / 14));
      cairo_stroke(cr);
    }
    const double knotX = x + w * (0.2 + 0.6 * hash01(plank, 1, seed));
    ellipse(cr, knotX, y + (plank + 0.5) * plankHeight, plankHeight * 0.18, plankHeight * 0.12);
    colour(cr, shade(tone, 0.6));
    cairo_fill(cr);
    cairo_move_to(cr, x, y + plank * plankHeight);
    cairo_line_to(cr, x + w, y + plank * plankHeight);
    colour(cr, kInk, 0.8);
    cairo_set_line_width(cr, o * 0.8);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  roundRect(cr, x, y, w, h, o * 2);
  colour(cr, kInk);
  cairo_set_line_width(cr, o * 1.6);
  cairo_stroke(cr);
}

// Each tooth takes four evenly spaced points, two on the radius and two at 0.78 of it. Eight teeth
// make 32 points, 11.25 degrees apart.
void gearShape(cairo_t* cr, double cx, double cy, double r, int teeth, double phase) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < teeth * 4; ++i) {
    const double angle = phase + i * M_PI / (teeth * 2);
    const double radius = (i % 4 < 2) ? r : r * 0.78;
    if (i == 0)
      cairo_move_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    else
      cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
  }
  cairo_close_path(cr);
}

}  // namespace ObjectArt

namespace {

bool paintFrom(const ObjectArt::PainterTable& table, const std::string& name, Canvas& canvas) {
  for (size_t i = 0; i < table.count; ++i)
    if (name == table.entries[i].name) {
      table.entries[i].paint(canvas.cr(), canvas.width(), canvas.height());
      return true;
    }
  return false;
}

}  // namespace

// An unknown name is not reported here; the canvas comes back with nothing painted on it.
Picture paintedPicture(const std::string& name, int width, int height) {
  Canvas canvas(width, height);
  paintAtlasPicture("level", name, canvas);
  return canvas.picture();
}

bool paintAtlasPicture(const std::string& sheet, const std::string& name, Canvas& canvas) {
  using namespace ObjectArt;
  if (sheet == "ui") return paintFrom(interfacePainters(), name, canvas);
  // No name is on two kinds' tables: the kinds are looked through in any order.
  for (const PainterTable& table : {machinePainters(), fluidObjectPainters(), seedPainters(), hazardPainters(),
                                   portalPainters(), hubTorchPainters()})
    if (paintFrom(table, name, canvas)) return true;
  return false;
}

}  // namespace ZelvoTools
