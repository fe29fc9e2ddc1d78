// What carries and holds the fluids: spouts, valves and drains, the fluids as glass flasks, the
// water balloon, the floaters riding the surface, smoke, and the pipe joints.
#include "ObjectArtParts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ZelvoTools::ObjectArt {

namespace {

// A pipe mouth pointing down, with its collar; the touch spout wears a green button band.
void spoutPicture(cairo_t* cr, double w, double h, Rgb band) {
  const double o = ink(w, h);
  plate(cr, kSteel, w * 0.05, h * 0.08, w * 0.9, h * 0.4, h * 0.12, o);
  cairo_rectangle(cr, w * 0.3, h * 0.45, w * 0.4, h * 0.32);
  body(cr, kSteel, o, w * 0.3, 0, w * 0.7, 0);
  // The band is painted after the pipe and overlaps its end: the pipe runs from 0.45 h to 0.77 h
  // and the band starts at 0.72 h, so the pipe's lower edge is hidden.
  plate(cr, band, w * 0.24, h * 0.72, w * 0.52, h * 0.2, h * 0.06, o);
  ellipse(cr, w / 2, h * 0.86, w * 0.16, h * 0.05);
  colour(cr, kInk);
  cairo_fill(cr);
  for (double x : {w * 0.14, w * 0.86}) rivet(cr, x, h * 0.28, h * 0.07);
  gleam(cr, w * 0.3, h * 0.18, w * 0.2, h * 0.06);
}
void spout(cairo_t* cr, double w, double h) { spoutPicture(cr, w, h, kBrass); }
void spoutTouch(cairo_t* cr, double w, double h) { spoutPicture(cr, w, h, kGreen); }
void portalSpout(cairo_t* cr, double w, double h) {
  // The glow goes down before the spout, so the metal lies over it and the light shows around the
  // mouth.
  glow(cr, {190, 110, 255}, w / 2, h * 0.8, w * 0.4);
  spoutPicture(cr, w, h, {168, 96, 216});
}

void valve(cairo_t* cr, double w, double h) {
  // The radius stops one and a half ink widths short of the nearer edge, leaving room for the
  // outline.
  const double o = ink(w, h), r = std::min(w, h) / 2 - o * 1.5;
  ellipse(cr, w / 2, h / 2, r, r);
  // Without a new sub path, cairo would join the outer circle to the start of the arc with a
  // straight line.
  cairo_new_sub_path(cr);
  // The inner circle runs backwards, from 2 pi down to 0, so that under cairo's default winding
  // rule it can cancel the outer one and leave a ring rather than a disc.
  cairo_arc_negative(cr, w / 2, h / 2, r * 0.7, 2 * M_PI, 0);
  body(cr, kRed, o, 0, 0, w, h);
  for (int i = 0; i < 4; ++i) {
    // Spokes sit on the diagonals, at 45, 135, 225 and 315 degrees, and reach 0.75 r, just past
    // the ring's inner edge at 0.7 r, so no gap shows.
    const double a = i * M_PI / 2 + M_PI / 4;
    cairo_move_to(cr, w / 2, h / 2);
    cairo_line_to(cr, w / 2 + r * 0.75 * std::cos(a), h / 2 + r * 0.75 * std::sin(a));
  }
  // The same spokes are stroked twice, so the path must survive this call. The wide ink goes first
  // and the narrower red over it, leaving (3 - 1.6) / 2 = 0.7 of an ink width dark on either side.
  inkLine(cr, o * 3, kInk);
  colour(cr, kRed);
  cairo_set_line_width(cr, o * 1.6);
  cairo_stroke(cr);
  ellipse(cr, w / 2, h / 2, r * 0.22, r * 0.22);
  ball(cr, kSteel, o * 0.7, w / 2, h / 2, r * 0.22);
}

// A drain: a funnel into a grated hole.
void drainPicture(cairo_t* cr, double w, double h, Rgb rim) {
  const double o = ink(w, h);
  // Four x, y pairs; the count given to polygon is of points, not of numbers.
  const double funnel[] = {w * 0.04, h * 0.1, w * 0.96, h * 0.1, w * 0.7, h * 0.9, w * 0.3, h * 0.9};
  polygon(cr, funnel, 4);
  body(cr, rim, o, 0, 0, w, h);
  ellipse(cr, w / 2, h * 0.22, w * 0.4, h * 0.12);
  colour(cr, {16, 16, 22});
  cairo_fill(cr);
  // Seven bars, from 0.2 w to 0.8 w in steps of 0.1 w, are gathered into one path and stroked
  // together.
  for (int i = -3; i <= 3; ++i) {
    cairo_move_to(cr, w / 2 + i * w * 0.1, h * 0.12);
    cairo_line_to(cr, w / 2 + i * w * 0.1, h * 0.32);
  }
  colour(cr, kSteel);
  cairo_set_line_width(cr, o * 0.8);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    // The bands span 0.3 w to 0.7 w, the funnel's width at its narrow foot, so they stay inside
    // its slanting sides at every height.
    cairo_rectangle(cr, w * 0.3, h * (0.45 + 0.14 * i), w * 0.4, h * 0.04);
    colour(cr, shade(rim, 0.6));
    cairo_fill(cr);
  }
}
void drain(cairo_t* cr, double w, double h) { drainPicture(cr, w, h, {92, 96, 118}); }
void relayDrain(cairo_t* cr, double w, double h) { drainPicture(cr, w, h, {136, 108, 176}); }
// A fluid in a round flask.
void flask(cairo_t* cr, double w, double h, Rgb fluid, bool vapour) {
  const double o = ink(w, h);
  // Neck and bowl overlap between 0.28 h and 0.36 h and are filled as one path, so the
  // half-transparent glass does not double up there.
  cairo_rectangle(cr, w * 0.4, h * 0.06, w * 0.2, h * 0.3);
  ellipse(cr, w / 2, h * 0.62, w * 0.36, h * 0.34);
  colour(cr, kGlass, 0.5);
  cairo_fill_preserve(cr);
  inkLine(cr, o, kInk);
  // The outline leaves its path behind; unless dropped, the neck and outer bowl would join the
  // clip below.
  cairo_new_path(cr);
  cairo_save(cr);
  // The clip is the bowl drawn in by 0.02 on each side, which keeps a rim of bare glass around the
  // fluid.
  ellipse(cr, w / 2, h * 0.62, w * 0.34, h * 0.32);
  cairo_clip(cr);
  // A liquid's level is at 0.52 h; the inner bowl runs from 0.3 h to 0.94 h, so it stands about
  // two thirds full. Vapour starts at the very top.
  cairo_rectangle(cr, 0, vapour ? h * 0.3 : h * 0.52, w, h);
  if (vapour)
    glow(cr, fluid, w / 2, h * 0.62, w * 0.4);
  else
    body(cr, fluid, 0, 0, h * 0.5, 0, h);
  // Lifts the clip, so the gleam and later drawing are not cut to the bowl.
  cairo_restore(cr);
  gleam(cr, w * 0.36, h * 0.5, w * 0.08, h * 0.12, 0.8);
}
void fluidWater(cairo_t* cr, double w, double h) { flask(cr, w, h, kWater, false); }
void fluidOil(cairo_t* cr, double w, double h) { flask(cr, w, h, {120, 72, 24}, false); }
void fluidSteam(cairo_t* cr, double w, double h) { flask(cr, w, h, {240, 244, 250}, true); }
void fluidToxic(cairo_t* cr, double w, double h) { flask(cr, w, h, {80, 210, 60}, false); }

// The balloon: a rubber bag full of water, with its knot at the bottom.
void balloon(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  cairo_move_to(cr, w / 2, h * 0.92);
  // The two curves mirror each other about the middle, up the left side and down the right,
  // meeting in a point at the foot.
  cairo_curve_to(cr, w * 0.05, h * 0.75, w * 0.02, h * 0.08, w / 2, h * 0.06);
  cairo_curve_to(cr, w * 0.98, h * 0.08, w * 0.95, h * 0.75, w / 2, h * 0.92);
  cairo_close_path(cr);
  // The inner circle sits up and to the left of the outer one, which moves the pale spot off
  // centre and makes the bag look round.
  cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.35, h * 0.3, 1, w / 2, h / 2, w * 0.55);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.7, 0.86, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 0.18, 0.46, 0.9, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.08, 0.22, 0.55, 0.95);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the source, so this gives back just the one taken at
  // creation.
  cairo_pattern_destroy(p);
  inkLine(cr, o, kInk);
  cairo_new_path(cr);
  gleam(cr, w * 0.34, h * 0.28, w * 0.12, h * 0.16, 0.9);
}
// A floating cork raft with a red stripe and a flag: it rides the fluid's surface.
void floater(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  roundRect(cr, w * 0.06, h * 0.42, w * 0.88, h * 0.4, h * 0.18);
  body(cr, {214, 170, 110}, o, 0, h * 0.4, 0, h * 0.8);
  cairo_rectangle(cr, w * 0.08, h * 0.56, w * 0.84, h * 0.1);
  colour(cr, kRed);
  cairo_fill(cr);
  // The mast's foot is at 0.44 h, slightly below the raft's top edge at 0.42 h, so the two join.
  cairo_move_to(cr, w / 2, h * 0.44);
  cairo_line_to(cr, w / 2, h * 0.08);
  inkLine(cr, o * 1.2, kInk);
  // Clears the mast, which would otherwise become part of the flag's shape.
  cairo_new_path(cr);
  const double flag[] = {w / 2, h * 0.08, w * 0.78, h * 0.16, w / 2, h * 0.26};
  polygon(cr, flag, 3);
  body(cr, {250, 210, 60}, o * 0.7, 0, 0, w, h);
  for (int i = 0; i < 5; ++i) {
    ellipse(cr, w * (0.18 + 0.16 * i), h * 0.74, w * 0.03, h * 0.02);
    colour(cr, {150, 110, 60});
    cairo_fill(cr);
  }
}

// The braced floater: the plain raft with a steel cross brace bolted over it, so it reads as the
// stiff one.
void floaterBraced(cairo_t* cr, double w, double h) {
  floater(cr, w, h);
  const double o = ink(w, h);
  // One diagonal falls and the other rises between 0.46 h and 0.78 h; they cross at 0.62 h, where
  // the fifth bolt goes.
  for (int side = 0; side < 2; ++side) {
    cairo_move_to(cr, w * 0.12, h * (side ? 0.78 : 0.46));
    cairo_line_to(cr, w * 0.88, h * (side ? 0.46 : 0.78));
  }
  inkLine(cr, o * 3, kInk);
  colour(cr, kSteel);
  cairo_set_line_width(cr, o * 1.6);
  cairo_stroke(cr);
  const double bolts[][2] = {{0.12, 0.46}, {0.88, 0.46}, {0.12, 0.78}, {0.88, 0.78}, {0.5, 0.62}};
  for (const auto& b : bolts) ball(cr, kSteel, o * 0.5, w * b[0], h * b[1], o * 1.4);
}
void smokePicture(cairo_t* cr, double w, double h, Rgb c) {
  // Six puffs 1.05 radians apart come to 6.3, about one full turn. Each has radius 0.3 w but lies
  // 0.16 w out, so they overlap in the middle and merge into one cloud with uneven tones.
  for (int i = 0; i < 6; ++i) {
    const double a = i * 1.05, d = w * 0.16;
    glow(cr, shade(c, 0.85 + 0.3 * hash01(i, 0, 8)), w / 2 + d * std::cos(a), h / 2 + d * std::sin(a), w * 0.3,
         0.7);
  }
}
void smoke(cairo_t* cr, double w, double h) { smokePicture(cr, w, h, {224, 224, 230}); }
void smokePurple(cairo_t* cr, double w, double h) { smokePicture(cr, w, h, {168, 70, 210}); }
// A pipe's joint seen end on: a flanged collar round the bore, its bolts; the angle's tint.
void elbowPicture(cairo_t* cr, double w, double h, Rgb c) {
  const double o = ink(w, h), r = std::min(w, h) / 2 - o * 1.5;
  ellipse(cr, w / 2, h / 2, r, r);
  ball(cr, c, o, w / 2, h / 2, r);
  ellipse(cr, w / 2, h / 2, r * 0.55, r * 0.55);
  ball(cr, shade(c, 0.7), o * 0.7, w / 2, h / 2, r * 0.55);
  for (int i = 0; i < 4; ++i) {
    const double a = i * M_PI / 2 + M_PI / 4;
    // Bolts lie at 0.78 r, about halfway between the bore's edge at 0.55 r and the collar's at r.
    rivet(cr, w / 2 + r * 0.78 * std::cos(a), h / 2 + r * 0.78 * std::sin(a), r * 0.1);
  }
}
void elbowStraight(cairo_t* cr, double w, double h) { elbowPicture(cr, w, h, {170, 175, 180}); }
void elbow80(cairo_t* cr, double w, double h) { elbowPicture(cr, w, h, {180, 160, 140}); }
void elbow90(cairo_t* cr, double w, double h) { elbowPicture(cr, w, h, {190, 150, 120}); }
void elbow120(cairo_t* cr, double w, double h) { elbowPicture(cr, w, h, {200, 140, 100}); }
void pipeMarker(cairo_t* cr, double w, double h) {
  ellipse(cr, w / 2, h / 2, w * 0.3, h * 0.3);
  ball(cr, {240, 240, 244}, ink(w, h), w / 2, h / 2, w * 0.3);
  ellipse(cr, w / 2, h / 2, w * 0.1, h * 0.1);
  colour(cr, kInk);
  cairo_fill(cr);
}

// Each row pairs a full file name, extension included, with a painter taking the context and size;
// shared pictures that need a colour as well go through a small wrapper. A new picture needs a row
// here.
const Entry kPainters[] = {
    {"spout.png", spout},
    {"spout_touch.png", spoutTouch},
    {"portal_spout.png", portalSpout},
    {"valve.png", valve},
    {"relay_drain.png", relayDrain},
    {"drain.png", drain},
    {"fluid_water.png", fluidWater},
    {"fluid_oil.png", fluidOil},
    {"fluid_steam.png", fluidSteam},
    {"fluid_toxic.png", fluidToxic},
    {"balloon.png", balloon},
    {"floater.png", floater},
    {"floater_braced.png", floaterBraced},
    {"smoke.png", smoke},
    {"smoke_purple.png", smokePurple},
    {"pipe_elbow_straight.png", elbowStraight},
    {"pipe_elbow_80.png", elbow80},
    {"pipe_elbow_90.png", elbow90},
    {"pipe_elbow_120.png", elbow120},
    {"pipe_marker.png", pipeMarker},
};

}  // namespace

// The table has static storage, so the result stays valid after the call, and the count follows
// the rows by itself.
PainterTable fluidObjectPainters() { return {kPainters, std::size(kPainters)}; }

}  // namespace ZelvoTools::ObjectArt
