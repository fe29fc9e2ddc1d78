/*
 * Paints the cut-in pictures: a ribbon, plain or lettered with a word, and round icons on a
 * coloured disc. A table maps each file name to a painter, and the lookup runs it and then adds
 * grain over the finished picture. Positions are mostly fractions of the canvas size, so the
 * shapes scale with it, while line widths are mostly fixed. Within a painter, later shapes cover
 * earlier ones.
 */
#include "CutinArt.h"

#include <cmath>

#include "LogoArt.h"

namespace ZelvoTools {
namespace {

// A ribbon across the level: a gold-trimmed blue band whose folded ends tuck behind it.
void band(cairo_t* cr, double w, double h) {
  // At a width of 400 the fold is 40: the left tail runs from 2 to 64 and the main band starts at
  // 40, so 24 of the tail is tucked under. The tails must therefore be drawn first.
  const double fold = w * 0.1, top = h * 0.18, bottom = h * 0.82;
  for (double side : {-1.0, 1.0}) {
    const double x0 = side < 0 ? 2 : w - 2, x1 = side < 0 ? fold * 1.6 : w - fold * 1.6;
    const double xy[] = {x0, top + h * 0.1, x1, top + h * 0.1, x1, bottom + h * 0.1,
                         x0, bottom + h * 0.1, x0 + side * -fold * 0.55, (top + bottom) / 2 + h * 0.1};
    // The fifth point is pulled inwards from the outer edge by 0.55 of the fold, which cuts the
    // swallowtail notch. Multiplying by -side makes it point inwards at both ends.
    polygon(cr, xy, 5);
    body(cr, {30, 70, 150}, 2, 0, top, 0, bottom + h * 0.1);
  }
  roundRect(cr, fold, top - h * 0.06, w - 2 * fold, bottom - top, h * 0.12);
  body(cr, {60, 120, 230}, 2.5, 0, top, 0, bottom);
  for (double y : {top + h * 0.04, bottom - h * 0.16}) {
    cairo_rectangle(cr, fold + 4, y, w - 2 * fold - 8, h * 0.05);
    colour(cr, {250, 210, 70});
    cairo_fill(cr);
  }
  gleam(cr, w * 0.3, top + h * 0.12, w * 0.22, h * 0.1, 0.45);
}

// The band with the cut-in's word lettered along it, right of the picture at its left end.
void wordBand(cairo_t* cr, double w, double h, const char* word) {
  band(cr, w, h);
  // The word spans 0.36 to 0.88 of the width, short of the band's right end at 0.9.
  drawLettering(cr, word, w * 0.36, h * 0.3, w * 0.52, h * 0.4, {255, 236, 130}, {230, 160, 40}, 0);
}
// The table below holds plain function pointers, which can't carry a word, so each word gets its
// own function with the common signature.
void bandPrefill(cairo_t* cr, double w, double h) { wordBand(cr, w, h, "Prefill!"); }
void bandMagnet(cairo_t* cr, double w, double h) { wordBand(cr, w, h, "Magnet!"); }
void bandImmunity(cairo_t* cr, double w, double h) { wordBand(cr, w, h, "Immunity!"); }
void bandHint(cairo_t* cr, double w, double h) { wordBand(cr, w, h, "Hint!"); }
void bandReplay(cairo_t* cr, double w, double h) { wordBand(cr, w, h, "Replay"); }

// The smaller dimension sets the radius, so the disc fits a canvas that isn't square, and the 2
// left free keeps its edge from being cut off.
void disc(cairo_t* cr, double w, double h, Rgb c) {
  cairo_new_path(cr);
  cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, 0, 2 * M_PI);
  ball(cr, c, 2.5, w / 2, h / 2, std::min(w, h) / 2);
}

// Prefill: a pipe mouth pouring water into a puddle.
void prefill(cairo_t* cr, double w, double h) {
  disc(cr, w, h, {70, 150, 210});
  roundRect(cr, w * 0.16, h * 0.2, w * 0.44, h * 0.2, 3);
  body(cr, {150, 158, 168}, 2, 0, h * 0.2, 0, h * 0.4);
  // The pipe's collar, taller than the pipe and drawn over its end. The water starts at its lower
  // edge, 0.44 of the height.
  roundRect(cr, w * 0.52, h * 0.16, w * 0.14, h * 0.28, 2);
  body(cr, {130, 138, 150}, 2, 0, h * 0.16, 0, h * 0.44);
  cairo_move_to(cr, w * 0.6, h * 0.44);
  cairo_curve_to(cr, w * 0.62, h * 0.56, w * 0.58, h * 0.64, w * 0.6, h * 0.72);
  cairo_set_line_width(cr, w * 0.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  colour(cr, {200, 235, 255});
  cairo_stroke(cr);
  // The puddle's top is at 0.69 of the height and the water ends at 0.72, so drawing it last hides
  // the rounded end.
  ellipse(cr, w * 0.56, h * 0.76, w * 0.24, h * 0.07);
  body(cr, {120, 200, 255}, 1.5, 0, h * 0.7, 0, h * 0.84);
}

// The magnet: a red horseshoe with steel tips and sparks between them.
void magnet(cairo_t* cr, double w, double h) {
  disc(cr, w, h, {120, 60, 150});
  const double cx = w / 2, cy = h * 0.46, r = w * 0.24;
  cairo_new_path(cr);
  // One closed outline: over the top along the outer arc, down the right leg, back along the inner
  // arc in the opposite direction, and down the left leg.
  cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
  cairo_line_to(cr, cx + r, cy + h * 0.2);
  cairo_line_to(cr, cx + r * 0.45, cy + h * 0.2);
  cairo_line_to(cr, cx + r * 0.45, cy);
  cairo_arc_negative(cr, cx, cy, r * 0.45, 2 * M_PI, M_PI);
  cairo_line_to(cr, cx - r * 0.45, cy + h * 0.2);
  cairo_line_to(cr, cx - r, cy + h * 0.2);
  cairo_close_path(cr);
  body(cr, {220, 40, 40}, 2, cx - r, cy - r, cx + r, cy + h * 0.2);
  for (double side : {-1.0, 1.0}) {
    // A leg reaches from 0.45 r to r, so its middle is 0.725 r and its width 0.55 r. With r 24 the
    // tip is centred 17.4 from the middle and 13.2 wide, matching the leg.
    cairo_rectangle(cr, cx + side * r * 0.725 - r * 0.275, cy + h * 0.13, r * 0.55, h * 0.08);
    body(cr, {210, 215, 225}, 1.5, 0, cy + h * 0.13, 0, cy + h * 0.21);
  }
  for (int i = 0; i < 3; ++i) {
    const double x = cx - r * 0.5 + i * r * 0.5;
    cairo_move_to(cr, x, cy + h * 0.28);
    cairo_line_to(cr, x + w * 0.03, cy + h * 0.33);
    cairo_line_to(cr, x - w * 0.02, cy + h * 0.36);
    cairo_set_line_width(cr, 1.5);
    colour(cr, {255, 240, 120});
    cairo_stroke(cr);
  }
  gleam(cr, cx - r * 0.7, cy - r * 0.6, r * 0.3, r * 0.2, 0.6);
}

// Immunity: a shield with a white drop on it.
void immunity(cairo_t* cr, double w, double h) {
  disc(cr, w, h, {60, 160, 90});
  cairo_move_to(cr, w * 0.5, h * 0.16);
  cairo_curve_to(cr, w * 0.62, h * 0.22, w * 0.74, h * 0.22, w * 0.78, h * 0.24);
  cairo_curve_to(cr, w * 0.78, h * 0.56, w * 0.66, h * 0.74, w * 0.5, h * 0.84);
  cairo_curve_to(cr, w * 0.34, h * 0.74, w * 0.22, h * 0.56, w * 0.22, h * 0.24);
  cairo_curve_to(cr, w * 0.26, h * 0.22, w * 0.38, h * 0.22, w * 0.5, h * 0.16);
  cairo_close_path(cr);
  body(cr, {90, 140, 230}, 2, w * 0.22, h * 0.16, w * 0.78, h * 0.84);
  cairo_move_to(cr, w * 0.5, h * 0.3);
  cairo_curve_to(cr, w * 0.58, h * 0.42, w * 0.62, h * 0.5, w * 0.62, h * 0.56);
  // The arc starts where the right-hand curve ended and finishes where the left-hand one begins,
  // so the drop has no step in its outline.
  cairo_arc(cr, w * 0.5, h * 0.56, w * 0.12, 0, M_PI);
  cairo_curve_to(cr, w * 0.38, h * 0.5, w * 0.42, h * 0.42, w * 0.5, h * 0.3);
  body(cr, {245, 250, 255}, 1.5, w * 0.38, h * 0.3, w * 0.62, h * 0.68);
  gleam(cr, w * 0.36, h * 0.3, w * 0.08, h * 0.1, 0.5);
}

// A hint: a lit bulb with its glow.
void hint(cairo_t* cr, double w, double h) {
  disc(cr, w, h, {200, 140, 40});
  // The glow has twice the bulb's radius and goes first, leaving a halo around it.
  glow(cr, {255, 250, 190}, w * 0.5, h * 0.42, w * 0.4, 0.7);
  cairo_arc(cr, w * 0.5, h * 0.4, w * 0.2, 0, 2 * M_PI);
  ball(cr, {255, 235, 110}, 2, w * 0.5, h * 0.4, w * 0.2);
  roundRect(cr, w * 0.4, h * 0.58, w * 0.2, h * 0.16, 2);
  body(cr, {150, 150, 165}, 1.5, 0, h * 0.58, 0, h * 0.74);
  for (double y : {h * 0.63, h * 0.68}) {
    cairo_move_to(cr, w * 0.41, y);
    cairo_line_to(cr, w * 0.59, y);
    inkLine(cr, 1, kInk);
    // Clears the path so that one thread line can't carry over into the next.
    cairo_new_path(cr);
  }
  gleam(cr, w * 0.43, h * 0.33, w * 0.06, h * 0.08, 0.8);
}

// The hint's replay: a round arrow about the first stroke's finger.
void replay(cairo_t* cr, double w, double h) {
  disc(cr, w, h, {210, 120, 40});
  // The ring runs from -36 to 261 degrees, leaving a gap of 63 at the upper right. The dark stroke
  // is 0.12 of the width and the light one 0.07, so a dark edge of 0.025 remains on both sides.
  cairo_arc(cr, w / 2, h / 2, w * 0.26, -0.2 * M_PI, 1.45 * M_PI);
  cairo_set_line_width(cr, w * 0.12);
  colour(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, w * 0.07);
  colour(cr, {255, 245, 220});
  cairo_stroke(cr);
  // The head covers the ring's end at about 0.71, 0.35 of a square canvas; changing the arc's
  // start angle means moving it too.
  const double tip[] = {w * 0.66, h * 0.14, w * 0.86, h * 0.34, w * 0.6, h * 0.4};
  polygon(cr, tip, 3);
  body(cr, {255, 245, 220}, 2, 0, h * 0.14, 0, h * 0.4);
  cairo_arc(cr, w / 2, h / 2, w * 0.08, 0, 2 * M_PI);
  ball(cr, {255, 255, 255}, 1.5, w / 2, h / 2, w * 0.08);
}

struct CutinPicture {
  const char* name;
  void (*paint)(cairo_t*, double, double);
};

// The icons and the ribbons are separate pictures; a lettered ribbon leaves its left end free for
// an icon.
const CutinPicture kPictures[] = {
    {"cutin_band.png", band},         {"cutin_prefill.png", prefill}, {"cutin_magnet.png", magnet},
    {"cutin_immunity.png", immunity}, {"cutin_hint.png", hint},       {"cutin_replay.png", replay},
    {"cutin_band_prefill.png", bandPrefill},   {"cutin_band_magnet.png", bandMagnet},
    {"cutin_band_immunity.png", bandImmunity}, {"cutin_band_hint.png", bandHint},
    {"cutin_band_replay.png", bandReplay},
};

}  // namespace

// Returns false and leaves the canvas untouched for a name not in the table. No flip is applied
// here, unlike the chapter pictures.
bool paintCutin(const std::string& name, Canvas& canvas) {
  for (const CutinPicture& picture : kPictures)
    if (name == picture.name) {
      picture.paint(canvas.cr(), canvas.width(), canvas.height());
      canvas.grain(0.03, 17);
      return true;
    }
  return false;
}

}  // namespace ZelvoTools
