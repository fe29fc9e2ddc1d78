// The level's ways through: the portal chain (its light, archway, frame and beam) and the doors.
#include "ObjectArtParts.h"

#include <cmath>
#include <iterator>

namespace ZelvoTools::ObjectArt {

namespace {

// Portal chain.
// The light between the portal's pillars.
void portalSwirl(cairo_t* cr, double w, double h) {
  const double o = ink(w, h) * 0.8;
  cairo_save(cr);
  // The lit ellipse is 0.3 of the width to each side, wider than the archway's opening of 0.22, so
  // the arch drawn over it hides its rim.
  ellipse(cr, w / 2, h * 0.55, w * 0.3, h * 0.4);
  cairo_clip(cr);
  // The inner circle sits a little lower than the outer one, which pulls the bright spot down.
  // Past the last stop Cairo carries on the dark end colour, so a tall picture is still filled to
  // the clip's edge.
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.6, 1, w / 2, h * 0.55, w * 0.34);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.4, 0.62, 0.42, 0.95);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.18, 0.08, 0.36);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  for (int i = 0; i < 3; ++i) {
    // Each arc sweeps 3.5 radians, about 200 degrees, and starts one radian after the last on a
    // wider radius, which gives the swirl its twist.
    cairo_arc(cr, w / 2, h * 0.58, w * (0.08 + 0.07 * i), i, i + 3.5);
    colour(cr, {255, 255, 255}, 0.45);
    cairo_set_line_width(cr, o * 1.5);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// The stone archway round it, with its green lamp on top.
void portalArch(cairo_t* cr, double w, double h) {
  const double o = ink(w, h) * 0.8;
  cairo_new_sub_path(cr);
  // One closed outline: over the outer curve, down the right pillar, back over the inner curve and
  // down the left. The pillars' edges at 0.08, 0.28, 0.72 and 0.92 are the centre less or plus the
  // radii 0.42 and 0.22, so they must change together.
  cairo_arc(cr, w / 2, h * 0.55, w * 0.42, M_PI, 2 * M_PI);
  cairo_line_to(cr, w * 0.92, h * 0.96);
  cairo_line_to(cr, w * 0.72, h * 0.96);
  cairo_line_to(cr, w * 0.72, h * 0.55);
  cairo_arc_negative(cr, w / 2, h * 0.55, w * 0.22, 2 * M_PI, M_PI);
  cairo_line_to(cr, w * 0.28, h * 0.96);
  cairo_line_to(cr, w * 0.08, h * 0.96);
  cairo_close_path(cr);
  body(cr, {128, 112, 150}, o * 1.5, 0, 0, w, h);
  for (int i = 0; i < 9; ++i) {
    // Half a step of offset centres the nine joints on the half circle: they run from 190 degrees
    // in steps of 20, and the fifth, at 270, points straight up.
    const double a = M_PI + (i + 0.5) * M_PI / 9;
    cairo_move_to(cr, w / 2 + w * 0.22 * std::cos(a), h * 0.55 + w * 0.22 * std::sin(a));
    cairo_line_to(cr, w / 2 + w * 0.42 * std::cos(a), h * 0.55 + w * 0.42 * std::sin(a));
  }
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, w * 0.08, h * (0.6 + 0.1 * i));
    cairo_line_to(cr, w * 0.28, h * (0.6 + 0.1 * i));
    cairo_move_to(cr, w * 0.72, h * (0.6 + 0.1 * i));
    cairo_line_to(cr, w * 0.92, h * (0.6 + 0.1 * i));
  }
  colour(cr, kInk, 0.6);
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
  // The arch's crown lies at 0.55 of the height less 0.42 of the width. In a square picture that
  // is 0.13, and the lamp, spanning 0.05 to 0.15, sits on it.
  ellipse(cr, w / 2, h * 0.1, w * 0.05, w * 0.05);
  ball(cr, {120, 250, 160}, o, w / 2, h * 0.1, w * 0.05);
}

// A stone archway with a swirl of light between its pillars: the level's way out.
void portalFrame(cairo_t* cr, double w, double h) {
  // The light goes first so that the arch covers its edge.
  portalSwirl(cr, w, h);
  portalArch(cr, w, h);
}

void portalBeam(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  // No opacity at either side lets the beam fade out with no visible edge; the stops mirror each
  // other about the middle.
  cairo_pattern_add_color_stop_rgba(p, 0, 0.6, 0.85, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.3, 0.7, 0.9, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 0.7, 0.7, 0.9, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.85, 1, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (int i = 0; i < 8; ++i) {
    // One spark to each eighth of the height, so they never bunch up vertically; only the sideways
    // place comes from the hash.
    ellipse(cr, w * (0.3 + 0.4 * hash01(i, 0, 3)), h * (i + 0.5) / 8, w * 0.06, w * 0.06);
    colour(cr, {255, 255, 255}, 0.9);
    cairo_fill(cr);
  }
}
// A door of planks in a stone frame, closed with a bar, or open on darkness.
void doorClosed(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  cairo_save(cr);
  // planks() lays its boards across, so the axes are turned a quarter to make them upright. A
  // point (x, y) lands at (w - y, x), which is why the box is passed with its height as the length
  // and its width as the depth.
  cairo_rotate(cr, M_PI / 2);
  cairo_translate(cr, 0, -w);
  planks(cr, {150, 100, 60}, o, o, h - 2 * o, w - 2 * o, 4, o, 21);
  cairo_restore(cr);
  for (double y : {h * 0.25, h * 0.75}) {
    cairo_rectangle(cr, o, y - h * 0.05, w - 2 * o, h * 0.1);
    body(cr, kDarkSteel, o * 0.7, 0, y - h * 0.05, 0, y + h * 0.05);
  }
  ellipse(cr, w * 0.78, h * 0.5, w * 0.07, w * 0.07);
  ball(cr, kBrass, o * 0.7, w * 0.78, h * 0.5, w * 0.07);
}
void doorOpen(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  cairo_rectangle(cr, o, o, w - 2 * o, h - 2 * o);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.03, 0.06);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.14, 0.26);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  inkLine(cr, o, kInk);
  cairo_new_path(cr);
  // The leaf's far edge is shorter than its hinged edge on the left, 0.84 of the height against
  // nearly the whole, so it looks swung away from the viewer.
  const double leaf[] = {o, o, w * 0.22, h * 0.08, w * 0.22, h * 0.92, o, h - o};
  polygon(cr, leaf, 4);
  body(cr, {150, 100, 60}, o, 0, 0, w * 0.2, 0);
  glow(cr, {190, 140, 255}, w * 0.6, h * 0.6, w * 0.4, 0.6);
}
void doorFrame(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  cairo_new_sub_path(cr);
  cairo_rectangle(cr, o, o, w - 2 * o, h - 2 * o);
  cairo_new_sub_path(cr);
  cairo_rectangle(cr, w * 0.14, h * 0.12, w * 0.72, h * 0.84);
  // Both rectangles run the same way round, so the default winding rule would fill the doorway;
  // even-odd leaves it open. The rule is reset afterwards because it stays with the context.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  body(cr, {176, 156, 110}, o, 0, 0, w, h);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (int i = 1; i < 8; ++i) {
    cairo_move_to(cr, o, h * i / 8.0);
    cairo_line_to(cr, w * 0.14, h * i / 8.0);
    cairo_move_to(cr, w * 0.86, h * i / 8.0);
    cairo_line_to(cr, w - o, h * i / 8.0);
  }
  colour(cr, kInk, 0.5);
  cairo_set_line_width(cr, o * 0.7);
  cairo_stroke(cr);
  ellipse(cr, w / 2, h * 0.06, w * 0.06, h * 0.04);
  ball(cr, {120, 250, 160}, o * 0.6, w / 2, h * 0.06, w * 0.06);
}
void doorVroon(cairo_t* cr, double w, double h, bool shut) {
  // The villain's door: riveted green iron with a skull-shaped grille.
  const double o = ink(w, h);
  plate(cr, shut ? Rgb{70, 92, 50} : Rgb{92, 124, 66}, o, o, w - 2 * o, h - 2 * o, w * 0.1, o);
  for (double x : {w * 0.14, w * 0.86})
    for (int i = 0; i < 5; ++i) rivet(cr, x, h * (0.12 + 0.19 * i), w * 0.04);
  ellipse(cr, w / 2, h * 0.36, w * 0.2, h * 0.14);
  colour(cr, shut ? Rgb{30, 36, 22} : Rgb{190, 100, 230});
  cairo_fill(cr);
  for (double x : {w * 0.42, w * 0.58}) {
    ellipse(cr, x, h * 0.35, w * 0.05, h * 0.035);
    colour(cr, kInk);
    cairo_fill(cr);
  }
  // The bar is painted last, over the plate, between the rivet rows at 0.5 and 0.69 of the height.
  // Being shut also darkens the plate and the grille.
  if (shut) {
    cairo_rectangle(cr, o, h * 0.55, w - 2 * o, h * 0.1);
    body(cr, kDarkSteel, o, 0, h * 0.55, 0, h * 0.65);
  }
}
void doorVroonOpen(cairo_t* cr, double w, double h) { doorVroon(cr, w, h, false); }
void doorVroonShut(cairo_t* cr, double w, double h) { doorVroon(cr, w, h, true); }

// The portal's light and arch are listed both joined, as one frame, and apart, as a back and a
// front that can be drawn as two layers.
const Entry kPainters[] = {
    {"portal_frame.png", portalFrame},
    {"portal_back_v3_01.png", portalSwirl},
    {"portal_front_v3_01.png", portalArch},
    {"portal_beam.png", portalBeam},
    {"door_closed.png", doorClosed},
    {"door_open.png", doorOpen},
    {"door_frame.png", doorFrame},
    {"door_vroon.png", doorVroonOpen},
    {"door_vroon_shut.png", doorVroonShut},
};

}  // namespace

PainterTable portalPainters() { return {kPainters, std::size(kPainters)}; }

}  // namespace ZelvoTools::ObjectArt
