/*
 * Paints, with cairo, the story's still panels, hint pictures and puppet-show layers, the puppets'
 * sprites and the frames of short films. Small painters for earth, pipes, eyes and figures build
 * up whole pictures, and constant tables pair names with those painters. writeStoryArt walks
 * kScenes and writes PNG files, while paintCharacter and paintFilmFrame look up a name and draw
 * into the caller's canvas. A film reuses a still's panel painter: the panel is painted once, kept
 * in gFilmPanels and laid under a moving camera, with small drawings added in panel coordinates.
 * Positions in a panel painter and in its film's frame function must therefore change together.
 */
#include "StoryArt.h"

#include <cmath>
#include <map>
#include <memory>

#include "Draw.h"
#include "LogoArt.h"
#include "ObjectArt.h"

namespace ZelvoTools {

namespace {

// The story's panels fill the screen at twice its 320 x 480 points.
constexpr int kPanelWidth = 640, kPanelHeight = 960;

// The hero's storyline.
const Rgb kSky = {120, 190, 240};
const Rgb kGrass = {86, 170, 70};
const Rgb kEarth = {150, 100, 56};
const Rgb kDeep = {70, 46, 30};
const Rgb kWaterBlue = {50, 130, 235};
// The villain's.
const Rgb kVillain = {130, 70, 160};
const Rgb kOoze = {110, 190, 50};

// The gradient runs straight down from y to y + h, and the 0 to 255 channels are divided into
// cairo's 0 to 1. cairo_set_source takes its own reference to the pattern, so the destroy at the
// end gives up just the one made here.
void fillRect(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
  cairo_rectangle(cr, x, y, w, h);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A band of earth from y0 to y1 with strata, pebbles and a wavy top.
void earth(cairo_t* cr, double w, double y0, double y1, uint32_t seed) {
  // The outline starts at the band's foot, so the foot stays flat and the wave lies along the top,
  // swinging 10 pixels either side of y0 with a phase set by seed. The step is w / 16, so w must
  // be above zero for the loop to end.
  cairo_move_to(cr, 0, y1);
  cairo_line_to(cr, 0, y0);
  for (double x = 0; x <= w; x += w / 16) cairo_line_to(cr, x, y0 + 10 * std::sin(x * 0.02 + seed));
  cairo_line_to(cr, w, y1);
  cairo_close_path(cr);
  body(cr, kEarth, 3, 0, y0, 0, y1);
  // Six strata sit at sevenths of the height: a band from 760 to 960 has them from about 789 to
  // 931. Adding i to the phase keeps neighbouring lines from running parallel.
  for (int i = 0; i < 6; ++i) {
    const double y = y0 + (y1 - y0) * (i + 1) / 7.0;
    cairo_move_to(cr, 0, y);
    for (double x = 0; x <= w; x += w / 20) cairo_line_to(cr, x, y + 8 * std::sin(x * 0.015 + i + seed));
    colour(cr, shade(kEarth, 0.7), 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  // One pebble per 12 pixels of height, rounded down: 200 pixels give 16, and a band under 12
  // gives none. A hash of 0 puts a pebble at y0 + 20 and a hash of 1 at y1 - 10, clear of the wavy
  // edge. The second argument of hash01 gives x, y and size separate draws for the same i.
  for (int i = 0; i < int((y1 - y0) / 12); ++i) {
    const double x = hash01(i, 1, seed) * w, y = y0 + 20 + hash01(i, 2, seed) * (y1 - y0 - 30);
    const double r = 3 + 6 * hash01(i, 3, seed);
    ellipse(cr, x, y, r, r * 0.7);
    ball(cr, {150, 140, 130}, 1.2, x, y, r);
  }
}

// The radial gradient reaches its dark end at rx, so with a smaller ry the top and bottom stay
// lighter than the sides: 220 against 281.6 gets about 78% of the way there.
void cave(cairo_t* cr, double cx, double cy, double rx, double ry) {
  ellipse(cr, cx, cy, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 1, cx, cy, rx);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.34, 0.24, 0.18);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.14, 0.09, 0.07);
  cairo_set_source(cr, p);
  // The path is kept so that the rim can follow the same ellipse. inkLine leaves the path in place
  // too, as pipe relies on, hence the cairo_new_path after it; otherwise the ellipse would join
  // the next shape.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  inkLine(cr, 4, kInk);
  cairo_new_path(cr);
}

// The eyes sit 0.28 s either side of x, and `look` slides the pupils sideways, negative to the
// left. At look = 1 a pupil's outer edge is 0.08 + 0.1 = 0.18 s from the eye's centre, inside the
// white's 0.2 s, so values from -1 to 1 fit. With s = 120 and look = 0.5 the shift is 4.8 pixels.
void eyes(cairo_t* cr, double x, double y, double s, double look) {
  for (double dx : {-0.28, 0.28}) {
    ellipse(cr, x + dx * s, y, 0.2 * s, 0.26 * s);
    ball(cr, {252, 252, 255}, 0.04 * s, x + dx * s, y, 0.2 * s);
    ellipse(cr, x + dx * s + look * 0.08 * s, y + 0.04 * s, 0.1 * s, 0.14 * s);
    colour(cr, kInk);
    cairo_fill(cr);
    ellipse(cr, x + dx * s + look * 0.08 * s - 0.03 * s, y - 0.02 * s, 0.035 * s, 0.035 * s);
    colour(cr, {255, 255, 255});
    cairo_fill(cr);
  }
}

// The hero: a water drop with big eyes, arms and boots. `cheer` raises both arms.
void hero(cairo_t* cr, double x, double y, double s, bool cheer) {
  // Sizes here are shares of s: the tip is 0.75 s above y and the boots end 0.68 s below it. o is
  // the outline's width, so lines thicken with the figure.
  const double o = 0.035 * s;
  // Arms and boots go down before the drop, which then covers the shoulders and the tops of the
  // boots.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, x + side * 0.38 * s, y + 0.1 * s);
    if (cheer)
      cairo_line_to(cr, x + side * 0.7 * s, y - 0.45 * s);
    else
      cairo_line_to(cr, x + side * 0.62 * s, y + 0.4 * s);
    // Two strokes of one path: ink 0.16 s wide, then blue 0.09 s wide, leaving (0.16 - 0.09) / 2 =
    // 0.035 s of ink on each side, the same as o.
    inkLine(cr, 0.16 * s, kInk);
    colour(cr, kWaterBlue);
    cairo_set_line_width(cr, 0.09 * s);
    cairo_stroke(cr);
    ellipse(cr, x + side * 0.22 * s, y + 0.58 * s, 0.18 * s, 0.1 * s);
    body(cr, {200, 70, 50}, o, x, y + 0.5 * s, x, y + 0.7 * s);
  }
  cairo_move_to(cr, x, y - 0.75 * s);
  cairo_curve_to(cr, x + 0.25 * s, y - 0.35 * s, x + 0.5 * s, y - 0.1 * s, x + 0.48 * s, y + 0.15 * s);
  cairo_curve_to(cr, x + 0.46 * s, y + 0.55 * s, x - 0.46 * s, y + 0.55 * s, x - 0.48 * s, y + 0.15 * s);
  cairo_curve_to(cr, x - 0.5 * s, y - 0.1 * s, x - 0.25 * s, y - 0.35 * s, x, y - 0.75 * s);
  cairo_close_path(cr);
  ball(cr, kWaterBlue, o, x, y + 0.05 * s, 0.55 * s);
  gleam(cr, x - 0.2 * s, y - 0.2 * s, 0.12 * s, 0.2 * s, 0.8);
  eyes(cr, x, y, s * 0.8, 0.5);
  // With y running down, angles between 0 and pi lie below the centre, so this arc is a smile.
  // eyes ends in cairo_fill, which clears the path; a leftover point would be joined to the arc by
  // a straight line.
  cairo_arc(cr, x, y + 0.2 * s, 0.16 * s, 0.15 * M_PI, 0.85 * M_PI);
  colour(cr, kInk);
  cairo_set_line_width(cr, o * 1.2);
  cairo_stroke(cr);
}

// The villain: a round purple schemer in a tall hat with a monocle and a sneer.
void villain(cairo_t* cr, double x, double y, double s) {
  const double o = 0.035 * s;
  ellipse(cr, x, y + 0.1 * s, 0.55 * s, 0.5 * s);
  ball(cr, kVillain, o, x, y + 0.1 * s, 0.55 * s);
  // The hat goes on from back to front: crown, then the brim across its foot, then the band
  // between 0.52 s and 0.42 s above y. The crown's top, 0.95 s above y, is the figure's highest
  // point and limits how large it can be fitted into a picture.
  roundRect(cr, x - 0.3 * s, y - 0.95 * s, 0.6 * s, 0.6 * s, 0.05 * s);
  body(cr, {40, 30, 46}, o, x - 0.3 * s, 0, x + 0.3 * s, 0);
  ellipse(cr, x, y - 0.36 * s, 0.5 * s, 0.09 * s);
  body(cr, {40, 30, 46}, o, x - 0.5 * s, 0, x + 0.5 * s, 0);
  cairo_rectangle(cr, x - 0.3 * s, y - 0.52 * s, 0.6 * s, 0.1 * s);
  colour(cr, kOoze);
  cairo_fill(cr);
  eyes(cr, x, y - 0.02 * s, s * 0.75, -0.5);
  // The monocle is centred on the right eye: eyes is called at 0.75 s, and 0.28 * 0.75 = 0.21. Its
  // radii of 0.19 s and 0.22 s just clear the white's 0.15 s and 0.195 s, so a change to the eyes'
  // scale needs one here.
  ellipse(cr, x + 0.21 * s, y - 0.02 * s, 0.19 * s, 0.22 * s);
  colour(cr, {230, 200, 80});
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
  for (double side : {-1.0, 1.0}) {
    // The brow's inner point is 0.2 s above y and its outer corner 0.3 s above, so both brows
    // slope down towards the nose.
    const double brow[] = {x + side * 0.08 * s, y - 0.2 * s, x + side * 0.42 * s, y - 0.3 * s,
                           x + side * 0.42 * s, y - 0.24 * s};
    polygon(cr, brow, 3);
    colour(cr, kInk);
    cairo_fill(cr);
  }
  cairo_move_to(cr, x - 0.25 * s, y + 0.32 * s);
  cairo_curve_to(cr, x - 0.1 * s, y + 0.26 * s, x + 0.1 * s, y + 0.42 * s, x + 0.28 * s, y + 0.26 * s);
  colour(cr, kInk);
  cairo_set_line_width(cr, o * 1.4);
  cairo_stroke(cr);
}

// A star seed waiting to be saved: a glass creature, empty or glowing full.
void seed(cairo_t* cr, double x, double y, double s, bool full, bool scared) {
  const double o = 0.05 * s;
  // The glow comes first so that it lies behind the creature.
  if (full) glow(cr, {255, 250, 190}, x, y, s * 1.1);
  // Ears, feet and body gather in one path. The dark stroke is 2 * o wide, and the ball then fills
  // the same path over its inner half, so a rim of o remains outside and no seams show where the
  // parts overlap. At s = 70, o is 3.5 and the stroke 7. The fill must follow the stroke for this
  // to work.
  for (double side : {-1.0, 1.0}) {
    ellipse(cr, x + side * 0.26 * s, y - 0.42 * s, 0.1 * s, 0.13 * s);
    ellipse(cr, x + side * 0.18 * s, y + 0.42 * s, 0.14 * s, 0.08 * s);
  }
  ellipse(cr, x, y, 0.42 * s, 0.4 * s);
  colour(cr, {20, 30, 70});
  cairo_set_line_width(cr, o * 2);
  cairo_stroke_preserve(cr);
  ball(cr, full ? kWaterBlue : Rgb{200, 228, 250}, 0, x, y, 0.45 * s);
  gleam(cr, x - 0.14 * s, y - 0.14 * s, 0.1 * s, 0.07 * s, 0.9);
  eyes(cr, x, y - 0.02 * s, s * 0.45, 0);
  if (scared) {
    ellipse(cr, x, y + 0.2 * s, 0.06 * s, 0.08 * s);
    colour(cr, kInk);
    cairo_fill(cr);
  } else {
    cairo_arc(cr, x, y + 0.12 * s, 0.1 * s, 0.15 * M_PI, 0.85 * M_PI);
    colour(cr, kInk);
    cairo_set_line_width(cr, o);
    cairo_stroke(cr);
  }
}

// r is half the pipe's width. Three strokes share one path: ink 2 * r + 6 wide, which leaves a 3
// pixel rim on each side, then the colour, then a pale streak r / 2 wide. The last stroke consumes
// the path.
void pipe(cairo_t* cr, double x0, double y0, double x1, double y1, double r, Rgb c) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  inkLine(cr, 2 * r + 6, kInk);
  colour(cr, c);
  cairo_set_line_width(cr, 2 * r);
  cairo_stroke_preserve(cr);
  colour(cr, {255, 255, 255}, 0.3);
  cairo_set_line_width(cr, r * 0.5);
  cairo_stroke(cr);
}

// Both controls sit at half height, one below each end, so the stream leaves and arrives
// vertically and bends sideways in between.
void waterStream(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c) {
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1);
  colour(cr, c, 0.9);
  cairo_set_line_width(cr, width);
  // The round cap stays set on the context after the return, so later strokes that set no cap of
  // their own get round ends as well.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // The glints fall at the middle of five equal parts, t = 0.1, 0.3, 0.5, 0.7 and 0.9, shifted
  // right by a fifth of the width.
  for (int i = 0; i < 5; ++i) {
    const double t = (i + 0.5) / 5;
    ellipse(cr, x0 + (x1 - x0) * t + width * 0.2, y0 + (y1 - y0) * t, width * 0.12, width * 0.25);
    colour(cr, {255, 255, 255}, 0.6);
    cairo_fill(cr);
  }
}

// x and y are the pool's centre and w and h its full size: a height of 60 at y = 770 spans 740 to
// 800.
void pool(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
  ellipse(cr, x, y, w / 2, h / 2);
  ball(cr, c, 3, x - w * 0.2, y, w / 2);
  ellipse(cr, x - w * 0.15, y - h * 0.15, w * 0.2, h * 0.08);
  colour(cr, {255, 255, 255}, 0.45);
  cairo_fill(cr);
}

// The halo reaches 2.2 times the radius and is painted first, so the disc stays crisp on top of
// it.
void sun(cairo_t* cr, double x, double y, double r) {
  glow(cr, {255, 240, 150}, x, y, r * 2.2);
  ellipse(cr, x, y, r, r);
  ball(cr, {255, 214, 60}, 3, x, y, r);
}

void cloud(cairo_t* cr, double x, double y, double s) {
  // Puffs sit at -0.75, -0.25, 0.25 and 0.75 s, with the second and fourth raised by 0.25 s. They
  // share one path, so they are painted as one cloud, 2.5 s wide from edge to edge.
  for (int i = 0; i < 4; ++i) ellipse(cr, x + (i - 1.5) * 0.5 * s, y - (i % 2) * 0.25 * s, 0.5 * s, 0.4 * s);
  body(cr, {250, 252, 255}, 2.5, x - s, y - s, x + s, y + s);
}

// A speech balloon with a tail towards (tx, ty).
void speech(cairo_t* cr, double x, double y, double w, double h, double tx, double ty) {
  roundRect(cr, x, y, w, h, h * 0.4);
  cairo_move_to(cr, x + w * 0.4, y + h - 2);
  cairo_line_to(cr, tx, ty);
  cairo_line_to(cr, x + w * 0.6, y + h - 2);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  body(cr, {255, 255, 250}, 3, x, y, x, y + h);
}

// The sky stops at `ground`, but the hill's ridge runs from 55 to 5 pixels above that line, so the
// grass covers the sky's lower edge with no gap.
void surface(cairo_t* cr, double w, double h, double ground) {
  fillRect(cr, 0, 0, w, ground, shade(kSky, 0.85), shade(kSky, 1.25));
  sun(cr, w * 0.78, ground * 0.3, w * 0.08);
  cloud(cr, w * 0.25, ground * 0.35, w * 0.09);
  cloud(cr, w * 0.6, ground * 0.6, w * 0.06);
  cairo_move_to(cr, 0, ground);
  for (double x = 0; x <= w; x += w / 10) cairo_line_to(cr, x, ground - 30 - 25 * std::sin(x * 0.012));
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  body(cr, kGrass, 3, 0, ground - 60, 0, ground + 40);
  // The tufts repeat the ridge's formula 2 pixels lower, with feet 6 lower still. In a 640 wide
  // panel the ridge is drawn in 64 pixel chords, which stray less than 2 pixels from the true
  // sine, so the feet stay in the grass. A change to one formula needs the same change in the
  // other.
  for (int i = 0; i < 40; ++i) {
    const double x = w * hash01(i, 0, 4);
    const double y = ground - 28 - 25 * std::sin(x * 0.012);
    cairo_move_to(cr, x, y + 6);
    cairo_line_to(cr, x + 4, y - 10);
    cairo_line_to(cr, x + 8, y + 6);
    colour(cr, shade(kGrass, 0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

// An underground panel: the cave's air from top to bottom, earth overhead down to `roof` and
// underfoot from `floor`.
void underground(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, double roof, double floor, uint32_t seed) {
  fillRect(cr, 0, 0, w, h, top, bottom);
  // A roof of 0 means no ceiling. Without the test, earth would still draw its waves and strata
  // around y = 0, and they would show along the panel's top. seed + 1 gives the floor a different
  // pattern from the ceiling.
  if (roof > 0) earth(cr, w, 0, roof, seed);
  earth(cr, w, floor, h, seed + 1);
}

// Panel 0, the long one the camera pans down: the sunny surface, the ground in cross-section,
// a tunnel the water must take, and far below the hero beside the seeds that wait for it.
void storyBegins(cairo_t* cr, double w, double h) {
  surface(cr, w, h, 420);
  earth(cr, w, 440, h, 3);
  // The wash darkens the ground from 1200 down. It comes before the pipes, cave and figures so
  // that they keep their full colours.
  cairo_rectangle(cr, 0, 1200, w, h - 1200);
  colour(cr, kDeep, 0.45);
  cairo_fill(cr);
  pipe(cr, w * 0.2, 380, w * 0.2, 700, 26, {150, 160, 176});
  pipe(cr, w * 0.2, 700, w * 0.7, 900, 26, {150, 160, 176});
  // The tunnel starts where the second pipe ends, (0.7 w, 900), and ends at 1400, the top of the
  // cave at 1620 - 220. introFrame repeats this curve for its drops, ending them 20 pixels lower,
  // inside the cave.
  cairo_move_to(cr, w * 0.7, 900);
  cairo_curve_to(cr, w * 0.95, 1000, w * 0.2, 1200, w * 0.45, 1400);
  colour(cr, {40, 26, 18});
  cairo_set_line_width(cr, 70);
  cairo_stroke(cr);
  cave(cr, w * 0.5, 1620, w * 0.44, 220);
  waterStream(cr, w * 0.7, 900, w * 0.45, 1420, 20, kWaterBlue);
  hero(cr, w * 0.32, 1660, 150, false);
  for (int i = 0; i < 3; ++i) seed(cr, w * (0.58 + 0.12 * i), 1740 - 30 * (i % 2), 70, false, false);
}

// Panel 1: the hero, sleeves up: "let's get this water flowing!"
void heroStarts(cairo_t* cr, double w, double h) {
  underground(cr, w, h, {60, 40, 28}, {110, 74, 46}, 220, 760, 5);
  pipe(cr, w * 0.75, 0, w * 0.75, 340, 40, {150, 160, 176});
  // The stream runs from the pipe's mouth at 340 to just above the pool's centre at 770.
  // chapterOpensFrame drops its water along these same heights.
  waterStream(cr, w * 0.75, 340, w * 0.7, 760, 26, kWaterBlue);
  pool(cr, w * 0.68, 770, 260, 60, kWaterBlue);
  hero(cr, w * 0.34, 560, 260, true);
  speech(cr, 40, 250, 300, 110, w * 0.3, 390);
  for (int i = 0; i < 3; ++i) {
    ellipse(cr, 110 + i * 70, 305, 18, 18);
    ball(cr, kWaterBlue, 2, 110 + i * 70, 305, 18);
  }
}

// Panel 2: the villain leans out of his purple pipe: "Not if I have anything to say about it."
void villainReplies(cairo_t* cr, double w, double h) {
  fillRect(cr, 0, 0, w, h, {40, 20, 50}, {90, 50, 100});
  // villainOpensFrame repeats these hash arguments, so its pulsing glows land on the painted ones.
  for (int i = 0; i < 12; ++i) glow(cr, kOoze, w * hash01(i, 1, 7), h * hash01(i, 2, 7), 30, 0.35);
  pipe(cr, -40, 520, w * 0.55, 520, 150, {96, 60, 110});
  ellipse(cr, w * 0.55, 520, 60, 160);
  body(cr, {60, 36, 70}, 4, w * 0.5, 360, w * 0.6, 680);
  villain(cr, w * 0.6, 480, 300);
  speech(cr, 230, 90, 380, 120, w * 0.62, 300);
  // x, y pairs as polygon takes them. The bolt spans 365 to 420 across and 120 to 200 down, and
  // the film's flash is centred on it at (390, 160).
  const double bolt[] = {400, 120, 370, 160, 395, 160, 365, 200, 420, 150, 395, 150};
  polygon(cr, bolt, 6);
  body(cr, {255, 200, 40}, 2, 360, 120, 420, 200);
}

// Panel 3: the villain pours ooze into the pipes; the seeds below cower.
void oozeInPipes(cairo_t* cr, double w, double h) {
  underground(cr, w, h, {50, 32, 24}, {96, 64, 40}, 0, 640, 8);
  // Two runs meet at (0.85 w, 260). villainEndsFrame sends its ooze along them, starting at 0.55
  // w, where the barrel's stream lands.
  pipe(cr, w * 0.15, 260, w * 0.85, 260, 46, {150, 160, 176});
  pipe(cr, w * 0.85, 260, w * 0.85, 560, 46, {150, 160, 176});
  villain(cr, w * 0.28, 150, 170);
  const double barrel[] = {w * 0.38, 130.0, w * 0.52, 160.0, w * 0.5, 250.0, w * 0.36, 220.0};
  polygon(cr, barrel, 4);
  body(cr, {90, 110, 60}, 3, w * 0.36, 130, w * 0.52, 250);
  waterStream(cr, w * 0.5, 220, w * 0.55, 260, 22, kOoze);
  waterStream(cr, w * 0.85, 560, w * 0.8, 700, 30, kOoze);
  pool(cr, w * 0.72, 710, 240, 60, kOoze);
  for (int i = 0; i < 3; ++i) seed(cr, w * (0.18 + 0.16 * i), 600, 90, false, true);
  for (int i = 0; i < 6; ++i) {
    ellipse(cr, w * (0.6 + 0.05 * i), 690 - 20 * (i % 3), 8, 8);
    colour(cr, shade(kOoze, 1.3), 0.8);
    cairo_fill(cr);
  }
}

// Panel 4: the ground shakes; rocks fall and the tunnel cracks open.
void quake(cairo_t* cr, double w, double h) {
  underground(cr, w, h, {80, 50, 30}, {40, 26, 18}, 300, 620, 9);
  for (int i = 0; i < 7; ++i) {
    // Each crack starts on the ceiling's edge at 300 and takes five steps of 60 down, ending at
    // 600, just short of the floor at 620. Taking 0.5 from the hash lets a step go left or right.
    // x and y are changed in separate arguments, so the order in which the call evaluates them
    // doesn't matter.
    double x = w * (0.1 + 0.13 * i), y = 300;
    cairo_move_to(cr, x, y);
    for (int k = 0; k < 5; ++k) cairo_line_to(cr, x += (hash01(i, k, 2) - 0.5) * 60, y += 60);
    colour(cr, kInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 14; ++i) {
    const double x = w * hash01(i, 5, 3), y = 320 + 300 * hash01(i, 6, 3), r = 14 + 26 * hash01(i, 7, 3);
    const double rock[] = {x - r, y, x - r * 0.3, y - r, x + r, y - r * 0.6, x + r * 0.7, y + r * 0.7, x - r * 0.4, y + r};
    polygon(cr, rock, 5);
    body(cr, {130, 120, 112}, 3, x - r, y - r, x + r, y + r);
    // A pale streak above the rock, from 10 to 40 pixels over its top, shows that it is falling.
    cairo_move_to(cr, x, y - r - 10);
    cairo_line_to(cr, x, y - r - 40);
    colour(cr, {255, 255, 255}, 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  hero(cr, w * 0.5, 700, 160, true);
  // Eight rays at 45 degree steps, from 120 to 170 pixels out, share one path and are stroked
  // together below. The colour is set after hero, which leaves its own behind.
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    cairo_move_to(cr, w * 0.5 + 120 * std::cos(a), 700 + 120 * std::sin(a));
    cairo_line_to(cr, w * 0.5 + 170 * std::cos(a), 700 + 170 * std::sin(a));
  }
  colour(cr, {255, 230, 120});
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

// Panel 5 (its corners shown close up after it): the seeds saved, full and glowing, round the
// cheering hero: "Every drop where it belongs!"
void rescue(cairo_t* cr, double w, double h) {
  underground(cr, w, h, {70, 50, 36}, {120, 84, 52}, 180, 780, 11);
  pool(cr, w * 0.5, 790, 520, 90, kWaterBlue);
  hero(cr, w * 0.5, 560, 240, true);
  // chapterEndsFrame keeps a copy of these four positions for its pulsing glows.
  seed(cr, w * 0.17, 330, 110, true, false);
  seed(cr, w * 0.83, 330, 110, true, false);
  seed(cr, w * 0.15, 700, 100, true, false);
  seed(cr, w * 0.85, 700, 100, true, false);
  for (int i = 0; i < 10; ++i) {
    const double x = w * hash01(i, 1, 13), y = 200 + 500 * hash01(i, 2, 13);
    glow(cr, {255, 250, 200}, x, y, 16);
  }
}

// The hint book's tutorial pictures: what each power-up does, shown on a patch of level.
void levelPatch(cairo_t* cr, double w, double h) {
  fillRect(cr, 0, 0, w, h, {64, 44, 30}, {110, 76, 46});
  earth(cr, w, h * 0.7, h, 14);
}

void tutVacuum(cairo_t* cr, double w, double h) {
  levelPatch(cr, w, h);
  pool(cr, w * 0.5, h * 0.72, w * 0.8, 50, kOoze);
  roundRect(cr, w * 0.3, h * 0.1, w * 0.4, h * 0.2, 16);
  body(cr, {70, 138, 164}, 3, w * 0.3, 0, w * 0.7, 0);
  const double cone[] = {w * 0.4, h * 0.3, w * 0.6, h * 0.3, w * 0.68, h * 0.55, w * 0.32, h * 0.55};
  polygon(cr, cone, 4);
  body(cr, {150, 160, 176}, 3, 0, h * 0.3, 0, h * 0.55);
  for (int i = 0; i < 6; ++i) {
    const double x = w * (0.38 + 0.05 * i), y = h * (0.58 + 0.03 * (i % 3));
    ellipse(cr, x, y, 6, 8);
    ball(cr, kOoze, 1.5, x, y, 8);
  }
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, w * 0.5, h * 0.55, 30 + 14 * i, 0.15 * M_PI, 0.85 * M_PI);
    colour(cr, {255, 255, 255}, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

void tutDropper(cairo_t* cr, double w, double h) {
  levelPatch(cr, w, h);
  pipe(cr, w * 0.15, h * 0.5, w * 0.85, h * 0.5, 26, {150, 160, 176});
  cairo_move_to(cr, w * 0.15, h * 0.5);
  cairo_line_to(cr, w * 0.85, h * 0.5);
  // The pipe is drawn whole and then gets a blue core 32 wide. The pipe's colour is 52 wide, so 10
  // pixels of grey remain on each side, and the pale streak of 13 is covered.
  colour(cr, kWaterBlue);
  cairo_set_line_width(cr, 32);
  cairo_stroke(cr);
  ellipse(cr, w * 0.5, h * 0.2, 34, 34);
  cairo_move_to(cr, w * 0.5 - 30, h * 0.2);
  cairo_line_to(cr, w * 0.5, h * 0.02);
  cairo_line_to(cr, w * 0.5 + 30, h * 0.2);
  ball(cr, kWaterBlue, 3, w * 0.5, h * 0.2, 40);
  gleam(cr, w * 0.45, h * 0.18, 10, 14, 0.8);
  const double arrow[] = {w * 0.5 - 14, h * 0.3, w * 0.5 + 14, h * 0.3, w * 0.5 + 14, h * 0.36, w * 0.5 + 26, h * 0.36,
                          w * 0.5, h * 0.42, w * 0.5 - 26, h * 0.36, w * 0.5 - 14, h * 0.36};
  polygon(cr, arrow, 7);
  body(cr, {255, 220, 60}, 2.5, 0, h * 0.3, 0, h * 0.42);
}

void tutAbsorber(cairo_t* cr, double w, double h) {
  levelPatch(cr, w, h);
  glow(cr, {150, 255, 150}, w * 0.5, h * 0.55, w * 0.45);
  const double shieldShape[] = {w * 0.22, h * 0.35, w * 0.78, h * 0.35, w * 0.78, h * 0.55, w * 0.5, h * 0.78, w * 0.22, h * 0.55};
  polygon(cr, shieldShape, 5);
  body(cr, {120, 220, 120}, 3, w * 0.2, h * 0.35, w * 0.8, h * 0.78);
  seed(cr, w * 0.5, h * 0.52, 70, false, false);
  for (int i = 0; i < 5; ++i) {
    const double x = w * (0.15 + 0.17 * i), y = h * (0.08 + 0.1 * (i % 2));
    cairo_move_to(cr, x, y - 14);
    cairo_curve_to(cr, x + 12, y, x + 10, y + 12, x, y + 12);
    cairo_curve_to(cr, x - 10, y + 12, x - 12, y, x, y - 14);
    body(cr, kOoze, 2, x - 10, y - 14, x + 10, y + 12);
  }
}

void tutHint(cairo_t* cr, double w, double h) {
  levelPatch(cr, w, h);
  // A second band fills the air between 0.3 and 0.7 of the height, so the tunnel below appears cut
  // through solid ground.
  earth(cr, w, h * 0.3, h * 0.7, 15);
  cairo_move_to(cr, w * 0.2, h * 0.3);
  cairo_curve_to(cr, w * 0.3, h * 0.5, w * 0.7, h * 0.45, w * 0.75, h * 0.7);
  colour(cr, {40, 26, 18});
  cairo_set_line_width(cr, 26);
  // One curve serves twice: a dark tunnel 26 wide, then a dashed trail 5 wide down its middle,
  // hence the preserve.
  cairo_stroke_preserve(cr);
  const double dash[] = {10, 10};
  cairo_set_dash(cr, dash, 2, 0);
  colour(cr, {255, 240, 120});
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // Zero dashes switches dashing off. The pattern is part of the context's state, so strokes that
  // follow, such as outlines, could otherwise come out dashed.
  cairo_set_dash(cr, nullptr, 0, 0);
  ellipse(cr, w * 0.5, h * 0.12, 28, 30);
  ball(cr, {250, 220, 60}, 3, w * 0.5, h * 0.12, 30);
  glow(cr, {255, 250, 180}, w * 0.5, h * 0.12, 60, 0.6);
  roundRect(cr, w * 0.5 - 14, h * 0.12 + 26, 28, 16, 4);
  body(cr, {150, 150, 160}, 2.5, 0, 0, 0, h * 0.2);
}

// The puppet show's layers, at the size the show draws them (world units are the screen's points
// at the show's camera height): the evening sky with its sun and clouds, rolling hills with trees
// clear above their ridge, and a row of boulders in front, each lit from the top left.
const int kSkyWidth = 1280, kSkyHeight = 640, kLayerWidth = 1200, kLayerHeight = 600;

// The layer is built from back to front: sky, sun, clouds, then the mountains across the lower
// part. The grain comes last so that it covers the finished painting before the picture is taken.
Picture puppetSky() {
  Canvas c(kSkyWidth, kSkyHeight);
  cairo_t* cr = c.cr();
  fillRect(cr, 0, 0, kSkyWidth, kSkyHeight, shade(kSky, 0.7), {250, 200, 150});
  sun(cr, 250, 170, 60);
  const double clouds[][3] = {{520, 120, 70}, {900, 200, 50}, {1120, 90, 60}, {160, 330, 40}, {700, 340, 36}};
  for (const auto& k : clouds) cloud(cr, k[0], k[1], k[2]);
  // Far mountains, hazy in the evening light.
  cairo_move_to(cr, 0, kSkyHeight);
  // The squared sine is never negative, so the range only rises from 430, by up to 90 pixels
  // before the noise, with peaks about 785 pixels apart (pi / 0.004).
  for (int x = 0; x <= kSkyWidth; x += 8)
    cairo_line_to(cr, x, 430 - 90 * std::pow(std::sin(x * 0.004 + 0.6), 2) - 30 * fractalNoise(x * 0.01, 0, 5, 3));
  cairo_line_to(cr, kSkyWidth, kSkyHeight);
  cairo_close_path(cr);
  body(cr, mix(kSky, {120, 110, 160}, 0.6), 2, 0, 320, 0, kSkyHeight);
  c.grain(0.04, 30);
  return c.picture();
}

Picture puppetHills() {
  Canvas c(kLayerWidth, kLayerHeight);
  cairo_t* cr = c.cr();
  // One formula places the ridge, trees, path and tufts, so they stay together if it changes. Its
  // height lies within 300 plus or minus 58. The first sine makes two whole waves across the
  // layer; x is a double, so the division keeps its fraction.
  auto ridge = [](double x) { return 300 + 40 * std::sin(x / kLayerWidth * 4 * M_PI) + 18 * std::sin(x * 0.013); };
  // Trees on the ridge, behind the grass.
  for (int i = 0; i < 9; ++i) {
    // The trunk's foot ends below the ridge, at 8 + 0.1 s under it, and the hill painted
    // afterwards hides it. The largest x is below 60 + 8 * 130 + 40 = 1140 for hashes under 1,
    // within the layer's 1200.
    const double x = 60 + i * 130 + 40 * hash01(i, 1, 31), y = ridge(x) + 8, s = 26 + 14 * hash01(i, 2, 31);
    cairo_rectangle(cr, x - s * 0.12, y - s * 1.2, s * 0.24, s * 1.3);
    body(cr, {110, 70, 40}, 2, x - s, y - s, x + s, y);
    for (int k = 0; k < 3; ++k) ellipse(cr, x + (k - 1) * s * 0.5, y - s * 1.5 - (k % 2) * s * 0.4, s * 0.6, s * 0.55);
    body(cr, shade(kGrass, 0.8), 2.5, x - s, y - s * 2.2, x + s, y - s);
  }
  cairo_move_to(cr, 0, kLayerHeight);
  for (int x = 0; x <= kLayerWidth; x += 6) cairo_line_to(cr, x, ridge(x));
  cairo_line_to(cr, kLayerWidth, kLayerHeight);
  cairo_close_path(cr);
  body(cr, kGrass, 3, 0, 240, kLayerWidth * 0.3, kLayerHeight);
  // A path winding down the hill, and tufts of grass along the ridge.
  cairo_move_to(cr, 700, ridge(700) + 4);
  cairo_curve_to(cr, 640, 420, 820, 480, 760, kLayerHeight);
  cairo_set_line_width(cr, 26);
  colour(cr, shade(kEarth, 1.1));
  cairo_stroke(cr);
  for (int i = 0; i < 40; ++i) {
    // The tuft's feet are 10 pixels under the ridge and its tip 2 above, so the blades break the
    // hill's edge.
    const double x = i * 30 + 10 * hash01(i, 3, 31), y = ridge(x) + 6;
    cairo_move_to(cr, x - 5, y + 4);
    cairo_line_to(cr, x, y - 8);
    cairo_line_to(cr, x + 5, y + 4);
    colour(cr, shade(kGrass, 1.3));
    cairo_fill(cr);
  }
  c.grain(0.07, 31, 0, 200);
  return c.picture();
}

Picture puppetRocks() {
  Canvas c(kLayerWidth, kLayerHeight);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 0, kLayerHeight);
  for (int x = 0; x <= kLayerWidth; x += 6)
    cairo_line_to(cr, x, 430 + 14 * std::sin(x * 0.02) + 20 * fractalNoise(x * 0.01, 1, 32, 3));
  cairo_line_to(cr, kLayerWidth, kLayerHeight);
  cairo_close_path(cr);
  body(cr, {120, 100, 80}, 3, 0, 400, 0, kLayerHeight);
  for (int i = 0; i < 11; ++i) {
    // Larger boulders are centred higher but also reach lower: r = 30 spans 421 to 481, and r = 64
    // spans about 377 to 505. Neighbours can overlap, and the later one is painted in front.
    const double x = 40 + i * 110 + 40 * hash01(i, 4, 32), r = 30 + 34 * hash01(i, 5, 32), y = 460 - r * 0.3;
    ellipse(cr, x, y, r * 1.25, r);
    ball(cr, mix({150, 140, 130}, {110, 96, 84}, hash01(i, 6, 32)), 3, x, y, r * 1.25);
    gleam(cr, x - r * 0.5, y - r * 0.5, r * 0.35, r * 0.22, 0.35);
    // A crack.
    cairo_move_to(cr, x + r * 0.2, y - r * 0.6);
    cairo_line_to(cr, x + r * 0.05, y - r * 0.1);
    cairo_line_to(cr, x + r * 0.3, y + r * 0.3);
    inkLine(cr, 2, kInk);
    cairo_new_path(cr);
  }
  c.grain(0.08, 32, 0, 380);
  return c.picture();
}

// The puppets' bodies and hands, each fitted to its region: the hero and the villain as the story
// draws them, the main menu's snail, spider, bird and volcano, the bonus balloon and the
// villain's evil objects, all with faces.
void snail(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, w * 0.06, h * 0.86);
  cairo_curve_to(cr, w * 0.1, h * 0.6, w * 0.3, h * 0.62, w * 0.34, h * 0.7);
  cairo_line_to(cr, w * 0.94, h * 0.74);
  cairo_curve_to(cr, w * 0.98, h * 0.9, w * 0.9, h * 0.92, w * 0.06, h * 0.9);
  cairo_close_path(cr);
  body(cr, {200, 190, 120}, 1.5, 0, h * 0.6, 0, h);
  ellipse(cr, w * 0.58, h * 0.5, w * 0.3, h * 0.3);
  ball(cr, {196, 110, 60}, 1.5, w * 0.58, h * 0.5, w * 0.3);
  cairo_move_to(cr, w * 0.58, h * 0.5);
  // The shell's spiral takes 40 points at 0.4 radians apart, about two and a half turns. The last
  // is 0.006 * 39 = 0.234 w from the centre, inside the shell's 0.3 w.
  for (int i = 0; i < 40; ++i) {
    const double a = i * 0.4, r = w * 0.006 * i;
    cairo_line_to(cr, w * 0.58 + r * std::cos(a), h * 0.5 + r * std::sin(a));
  }
  colour(cr, kInk, 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (double x : {0.12, 0.22}) {
    cairo_move_to(cr, w * x, h * 0.68);
    cairo_line_to(cr, w * (x - 0.04), h * 0.42);
    inkLine(cr, 1.5, kInk);
    // inkLine leaves the stalk in the path, so it is dropped before eyes starts adding ellipses.
    cairo_new_path(cr);
    eyes(cr, w * (x - 0.04), h * 0.4, w * 0.12, 0);
  }
}

void spider(cairo_t* cr, double w, double h) {
  for (int i = 0; i < 4; ++i)
    for (double side : {-1.0, 1.0}) {
      // The leg angles are 0.2, 0.4, 0.6 and 0.8 pi. The cosine changes sign halfway, so the knees
      // of the first two pairs rise above the hips and those of the last two hang below. The body
      // is painted afterwards and hides where the legs meet.
      const double a = (0.2 + 0.2 * i) * M_PI;
      cairo_move_to(cr, w / 2, h * 0.55);
      cairo_line_to(cr, w / 2 + side * w * 0.3 * std::sin(a), h * 0.55 - h * 0.25 * std::cos(a));
      cairo_line_to(cr, w / 2 + side * w * 0.46 * std::sin(a), h * 0.62 + h * 0.2 * std::cos(a + 1));
      inkLine(cr, 2.5, kInk);
      cairo_new_path(cr);
    }
  ellipse(cr, w / 2, h * 0.55, w * 0.24, h * 0.22);
  ball(cr, {70, 60, 90}, 1.5, w / 2, h * 0.55, w * 0.24);
  eyes(cr, w / 2, h * 0.5, w * 0.3, 0.4);
}

void bird(cairo_t* cr, double w, double h) {
  ellipse(cr, w * 0.5, h * 0.56, w * 0.34, h * 0.32);
  ball(cr, {240, 120, 70}, 1.5, w * 0.5, h * 0.56, w * 0.34);
  const double beak[] = {w * 0.78, h * 0.48, w * 0.98, h * 0.54, w * 0.78, h * 0.6};
  polygon(cr, beak, 3);
  body(cr, {250, 200, 60}, 1.2, 0, 0, w, h);
  cairo_move_to(cr, w * 0.3, h * 0.6);
  cairo_curve_to(cr, w * 0.4, h * 0.45, w * 0.6, h * 0.5, w * 0.55, h * 0.72);
  cairo_close_path(cr);
  body(cr, {200, 90, 50}, 1.2, 0, h * 0.45, 0, h * 0.75);
  eyes(cr, w * 0.62, h * 0.42, w * 0.22, 0.6);
}

void volcano(cairo_t* cr, double w, double h) {
  glow(cr, {255, 140, 40}, w / 2, h * 0.2, w * 0.3);
  const double cone[] = {w * 0.04, h * 0.96, w * 0.38, h * 0.26, w * 0.62, h * 0.26, w * 0.96, h * 0.96};
  polygon(cr, cone, 4);
  body(cr, {120, 96, 80}, 1.5, 0, 0, w, h);
  cairo_move_to(cr, w * 0.38, h * 0.27);
  cairo_curve_to(cr, w * 0.42, h * 0.5, w * 0.36, h * 0.6, w * 0.4, h * 0.7);
  cairo_line_to(cr, w * 0.46, h * 0.5);
  cairo_line_to(cr, w * 0.62, h * 0.27);
  cairo_close_path(cr);
  body(cr, {250, 110, 30}, 1, 0, h * 0.26, 0, h * 0.7);
  eyes(cr, w / 2, h * 0.62, w * 0.26, 0);
}

// The balloon's cheerful face, over the balloon itself.
void balloonFace(cairo_t* cr, double w, double h) {
  eyes(cr, w / 2, h * 0.4, w * 0.34, 0);
  cairo_arc(cr, w / 2, h * 0.5, w * 0.12, 0.15 * M_PI, 0.85 * M_PI);
  colour(cr, kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// On a square sprite s is 0.62 h, so the hero spans 0.54 - 0.75 * 0.62 = 0.075 to 0.54 + 0.68 *
// 0.62 = 0.96 of the height.
void heroBody(cairo_t* cr, double w, double h) { hero(cr, w / 2, h * 0.54, std::min(w, h) * 0.62, false); }
// The villain is centred lower because of his hat: its top, 0.95 * 0.62 = 0.589 h above 0.6 h,
// comes to 0.011 h, just inside the sprite.
void villainBody(cairo_t* cr, double w, double h) { villain(cr, w / 2, h * 0.6, std::min(w, h) * 0.62); }

// A white glove, open with its fingers spread or closed in a fist.
void glove(cairo_t* cr, double w, double h, bool open) {
  const Rgb cloth = {250, 250, 244};
  if (open)
    for (int i = 0; i < 4; ++i) {
      // The fingers fan out at -0.5, -0.17, 0.16 and 0.49 radians from upright. They are drawn
      // before the palm, which covers their roots; the fist's knuckle lines come after it because
      // they lie on top.
      const double a = -0.5 + 0.33 * i;
      cairo_move_to(cr, w / 2, h * 0.6);
      cairo_line_to(cr, w / 2 + w * 0.36 * std::sin(a), h * 0.6 - h * 0.42 * std::cos(a));
      inkLine(cr, w * 0.18, kInk);
      colour(cr, cloth);
      cairo_set_line_width(cr, w * 0.13);
      cairo_stroke(cr);
    }
  ellipse(cr, w / 2, h * 0.62, w * 0.28, h * 0.26);
  ball(cr, cloth, 1.5, w / 2, h * 0.62, w * 0.3);
  if (!open)
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, w * (0.36 + 0.12 * i), h * 0.44);
      cairo_line_to(cr, w * (0.36 + 0.12 * i), h * 0.58);
      colour(cr, kInk, 0.7);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  cairo_rectangle(cr, w * 0.3, h * 0.84, w * 0.4, h * 0.12);
  body(cr, {220, 60, 50}, 1.2, 0, h * 0.84, 0, h);
}
void gloveOpen(cairo_t* cr, double w, double h) { glove(cr, w, h, true); }
void gloveClosed(cairo_t* cr, double w, double h) { glove(cr, w, h, false); }

// An evil object's face over its innocent look: narrowed eyes and a frown.
void evilFace(cairo_t* cr, double w, double h) {
  eyes(cr, w / 2, h * 0.5, w * 0.4, -0.6);
  for (double side : {-1.0, 1.0}) {
    const double brow[] = {w / 2 + side * w * 0.04, h * 0.4, w / 2 + side * w * 0.24, h * 0.34, w / 2 + side * w * 0.24, h * 0.4};
    polygon(cr, brow, 3);
    colour(cr, kInk);
    cairo_fill(cr);
  }
}

// One puppet sprite: the name paintCharacter looks up, and a painter given the canvas's width and
// height, so that it can scale itself to them.
struct CharacterPainter {
  const char* name;
  void (*paint)(cairo_t*, double, double);
  const char* under;  // a level picture drawn first, or null
};
// The last column names a picture in the "level" atlas, separate from the sprite's own name, so
// "evil_lamp.png" can stand in both. The faces with a picture there draw no object of their own.
const CharacterPainter kCharacters[] = {
    {"hero.png", heroBody, nullptr},         {"villain.png", villainBody, nullptr},
    {"snail.png", snail, nullptr},           {"spider.png", spider, nullptr},
    {"bird.png", bird, nullptr},             {"volcano.png", volcano, nullptr},
    {"bloatle.png", balloonFace, "balloon.png"},       {"glove_open.png", gloveOpen, nullptr},
    {"glove_closed.png", gloveClosed, nullptr}, {"evil_lamp.png", evilFace, "evil_lamp.png"},
    {"evil_pipe.png", evilFace, "spout.png"}, {"evil_valve.png", evilFace, "valve.png"},
};

// Each picture of the story, drawn at its size, with its grain.
struct Scene {
  const char* name;
  int width, height;
  void (*paint)(cairo_t*, double, double);
  double grain;
  uint32_t seed;
};
// The films: each a camera moving over one of the story's panels, with what moves in it drawn
// over the panel frame by frame (water running, drops falling, ripples, twinkles) and the words
// of the scene lettered over it.

// A point along the cubic from a to d through the controls b and c.
void cubicAt(double t, const double* p, double& x, double& y) {
  // p holds four x, y pairs in the order a, b, c, d. The weights sum to 1, being 0.125, 0.375,
  // 0.375 and 0.125 at t = 0.5, which puts the middle of introFrame's tunnel at (368, 1115).
  const double u = 1 - t;
  x = u * u * u * p[0] + 3 * u * u * t * p[2] + 3 * u * t * t * p[4] + t * t * t * p[6];
  y = u * u * u * p[1] + 3 * u * u * t * p[3] + 3 * u * t * t * p[5] + t * t * t * p[7];
}

double ease(double t) {
  t = std::min(1.0, std::max(0.0, t));
  return t * t * (3 - 2 * t);
}

// 0 before a, rising to 1 at b, back to 0 from c to d.
double window(double t, double a, double b, double c, double d) {
  // The times must be in order, a to d. Giving a = -1 and b = 0 makes the value full from the
  // first frame, and c above 1 keeps it full to the last. For 0.05, 0.2, 0.8, 0.95, t = 0.125
  // gives 0.5. If a equals b, no t reaches the division.
  if (t <= a || t >= d) return 0;
  if (t < b) return ease((t - a) / (b - a));
  if (t > c) return 1 - ease((t - c) / (d - c));
  return 1;
}

// x and y are the centre of the round part, and the tip is 1.8 r above. The old path is dropped
// first, so that the drop's outline stands alone. The arc from 0 to pi runs through the bottom and
// joins the two side curves. The outline is 0.18 r wide but at least 1, a floor that takes over
// below r of about 5.6.
void drop(cairo_t* cr, double x, double y, double r, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y - r * 1.8);
  cairo_curve_to(cr, x + r * 0.6, y - r, x + r, y - r * 0.4, x + r, y);
  cairo_arc(cr, x, y, r, 0, M_PI);
  cairo_curve_to(cr, x - r, y - r * 0.4, x - r * 0.6, y - r, x, y - r * 1.8);
  cairo_close_path(cr);
  ball(cr, c, std::max(1.0, r * 0.18), x, y - r * 0.3, r * 1.3);
  gleam(cr, x - r * 0.35, y - r * 0.45, r * 0.25, r * 0.35, 0.8);
}

void twinkle(cairo_t* cr, double x, double y, double r, double alpha) {
  if (alpha <= 0) return;
  glow(cr, {255, 250, 200}, x, y, r * 1.6, alpha * 0.7);
  cairo_new_path(cr);
  for (int i = 0; i < 8; ++i) {
    // Odd points are pulled in to 0.22 r, which makes a star of four points, and the -pi / 2 turns
    // the first one upwards.
    const double a = i * M_PI / 4 - M_PI / 2, d = i % 2 ? r * 0.22 : r;
    cairo_line_to(cr, x + d * std::cos(a), y + d * std::sin(a));
  }
  cairo_close_path(cr);
  colour(cr, {255, 255, 235}, alpha);
  cairo_fill(cr);
}

// The words of a scene across the screen from `top` (a share of its height; the top by default),
// in the logo's lettering.
void caption(cairo_t* cr, double w, double h, const char* big, const char* small, double alpha, double top = 0.05) {
  if (alpha <= 0) return;
  // Both lines go into a group and are then painted once with alpha, so they fade as one picture
  // and overlapping parts of the lettering don't show through each other. The early return above
  // comes before the push, so push and pop stay paired.
  cairo_push_group(cr);
  drawLettering(cr, big, w * 0.1, h * top, w * 0.8, h * 0.08, {255, 236, 130}, {230, 160, 40}, 3);
  if (small)
    drawLettering(cr, small, w * 0.15, h * (top + 0.09), w * 0.7, h * 0.05, {250, 250, 250}, {200, 210, 230}, 0);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// One film: panel paints its background once at panelHeight, and frame draws the picture at time
// t, from 0 to 1, over that stored surface. The surface is lent for the call and stays owned by
// its canvas.
struct Film {
  const char* name;
  void (*panel)(cairo_t*, double, double);
  int panelHeight;
  void (*frame)(cairo_t* cr, double w, double h, double t, cairo_surface_t* panel);
};

// Lays the panel under a camera that shows `top` .. of it, zoomed by `zoom` about its middle.
void camera(cairo_t* cr, double w, double h, cairo_surface_t* panel, double top, double zoom) {
  // At zoom 1 the panel's 640 fills the width. On a 320 x 480 canvas k is 0.5, so 960 panel points
  // fit from top to bottom. The panel point (320, top + 480) lands in the middle of the screen,
  // and a zoom above 1 closes in on it.
  const double k = w / kPanelWidth * zoom;
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, k, k);
  cairo_translate(cr, -kPanelWidth / 2.0, -(top + kPanelHeight / 2.0));
  // The source must be set after the transforms, as cairo fixes its position by the matrix in
  // force at that moment, and the filter belongs to this source, so it follows. The transform is
  // left in place for callers to draw in panel coordinates, which is why they wrap the call in
  // save and restore.
  cairo_set_source_surface(cr, panel, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
}

// The story begins: the logo over the sunny surface, then down through the ground along the
// tunnel the water runs, to the hero beside the seeds that wait for it.
void introFrame(cairo_t* cr, double w, double h, double t, cairo_surface_t* panel) {
  cairo_save(cr);
  // The camera holds on the surface until t = 0.22, reaches 960, the panel's lower half, at t =
  // 0.82 and rests there. At t = 0.52 it is at 480.
  camera(cr, w, h, panel, (2 * kPanelHeight - kPanelHeight) * ease((t - 0.22) / 0.6), 1.0);
  const double tunnel[] = {kPanelWidth * 0.7, 900, kPanelWidth * 0.95, 1000, kPanelWidth * 0.2, 1200,
                           kPanelWidth * 0.45, 1420};
  // Seven drops, a seventh of the way apart, make two and a half trips each. fmod sends a drop
  // from the tunnel's end back to its start.
  for (int k = 0; k < 7; ++k) {
    double x, y;
    cubicAt(std::fmod(t * 2.5 + k / 7.0, 1.0), tunnel, x, y);
    drop(cr, x, y, 12, kWaterBlue);
  }
  // These fall in the upright pipe, from 380 to 700. Four drops 80 apart fill the 320 pixels
  // evenly, so the wrap leaves no gap.
  for (int k = 0; k < 4; ++k) {
    const double y = 380 + std::fmod(t * 900 + k * 80, 320);
    drop(cr, kPanelWidth * 0.2, y, 9, kWaterBlue);
  }
  // The fade out is set after t = 1, so the twinkles come in as the camera settles and stay to the
  // last frame. They sit 50 pixels above the seeds' centres in storyBegins.
  const double wait = window(t, 0.75, 0.85, 1.1, 1.2);
  for (int i = 0; i < 3; ++i)
    twinkle(cr, kPanelWidth * (0.58 + 0.12 * i), 1690 - 30 * (i % 2), 26 * (0.7 + 0.3 * std::sin(t * 40 + i)),
            wait);
  cairo_restore(cr);
  // Drawn after the restore, the logo stays fixed on the screen while the camera moves beneath it.
  // It starts to fade at 0.18, just before the pan begins.
  const double logo = window(t, -1, 0, 0.18, 0.26);
  if (logo > 0) {
    cairo_push_group(cr);
    drawLogo(cr, w * 0.08, h * 0.08, w * 0.84, h * 0.22);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, logo);
  }
}

// A chapter opens: the hero, sleeves up, as the water starts to pour from the pipe.
void chapterOpensFrame(cairo_t* cr, double w, double h, double t, cairo_surface_t* panel) {
  cairo_save(cr);
  camera(cr, w, h, panel, 0, 1.18 - 0.18 * ease(t));
  // Eight drops follow one another from the pipe's mouth at 340 to the pool at 760, drifting left
  // by 0.05 of the width, as the painted stream does. The sine gives each drop its own fixed
  // offset of up to 6 pixels.
  for (int k = 0; k < 8; ++k) {
    const double f = std::fmod(t * 3 + k / 8.0, 1.0);
    drop(cr, kPanelWidth * (0.75 - 0.05 * f) + 6 * std::sin(k * 2.0), 340 + 420 * f, 10, kWaterBlue);
  }
  // A ripple's opacity falls to zero as it reaches full size, so it doesn't blink out when fmod
  // starts it again.
  for (int k = 0; k < 3; ++k) {
    const double f = std::fmod(t * 2 + k / 3.0, 1.0);
    ellipse(cr, kPanelWidth * 0.68, 770, 40 + 110 * f, 12 + 22 * f);
    colour(cr, {220, 240, 255}, 0.7 * (1 - f));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  caption(cr, w, h, "Chapter 1", "Down the Drain", window(t, 0.05, 0.2, 0.8, 0.95));
}

// A chapter ends: the seeds saved and glowing round the cheering hero.
void chapterEndsFrame(cairo_t* cr, double w, double h, double t, cairo_surface_t* panel) {
  cairo_save(cr);
  camera(cr, w, h, panel, 0, 1.0 + 0.12 * ease(t));
  const double seeds[][2] = {{0.17, 330}, {0.83, 330}, {0.15, 700}, {0.85, 700}};
  // The glow swings between 0.05 and 0.65, so it never reaches zero, and adding i keeps the four
  // out of step.
  for (int i = 0; i < 4; ++i)
    glow(cr, {255, 250, 190}, kPanelWidth * seeds[i][0], seeds[i][1], 90, 0.35 + 0.3 * std::sin(t * 30 + i));
  for (int i = 0; i < 14; ++i) {
    const double x = kPanelWidth * hash01(i, 1, 17), y = 200 + 560 * hash01(i, 2, 17);
    // Clamping the sine at zero leaves a twinkle dark for half of its cycle, and the 1.7 step in
    // phase spreads the flashes out.
    twinkle(cr, x, y, 18, std::max(0.0, std::sin(t * 18 + i * 1.7)));
  }
  // The hero hops for joy.
  const double hop = std::fabs(std::sin(t * 4 * M_PI)) * 30;
  // The hero is part of the painted panel, so the hop moves just these drops, by up to 30 pixels,
  // four times over the film.
  for (int k = 0; k < 3; ++k) drop(cr, kPanelWidth * (0.42 + 0.08 * k), 430 - hop - 20 * k, 8, kWaterBlue);
  cairo_restore(cr);
  caption(cr, w, h, "Well done!", "Every drop where it belongs", window(t, 0.1, 0.25, 0.85, 1.0));
}

// The second storyline's chapter opens: the villain leans out of his pipe as ooze drips from
// its mouth and his lightning flashes.
void villainOpensFrame(cairo_t* cr, double w, double h, double t, cairo_surface_t* panel) {
  cairo_save(cr);
  camera(cr, w, h, panel, 0, 1.2 - 0.2 * ease(t));
  for (int i = 0; i < 12; ++i)
    glow(cr, kOoze, kPanelWidth * hash01(i, 1, 7), kPanelHeight * hash01(i, 2, 7), 40,
         0.3 * std::max(0.0, std::sin(t * 14 + i)));
  for (int k = 0; k < 5; ++k) {
    const double f = std::fmod(t * 2 + k / 5.0, 1.0);
    // f * f makes the drops speed up as they fall, from 690, just under the pipe's mouth, to 950.
    // Sizes alternate between 9 and 12.
    drop(cr, kPanelWidth * 0.53 + 10 * std::sin(k * 2.3), 690 + 260 * f * f, 9 + 3 * (k % 2), kOoze);
  }
  // The positive halves of the sine give five flashes over the film, and squaring it below
  // sharpens them. The caption goes to 0.8 of the height, clear of the villain's balloon and bolt
  // near the top.
  const double flash = std::max(0.0, std::sin(t * 9 * M_PI));
  glow(cr, {255, 230, 120}, 390, 160, 90, 0.6 * flash * flash);
  cairo_restore(cr);
  caption(cr, w, h, "Chapter 1", "The Lair", window(t, 0.05, 0.2, 0.8, 0.95), 0.8);
}

// The second storyline's chapter ends: the ooze runs along the pipes into its pool, bubbling.
void villainEndsFrame(cairo_t* cr, double w, double h, double t, cairo_surface_t* panel) {
  cairo_save(cr);
  camera(cr, w, h, panel, 0, 1.0 + 0.12 * ease(t));
  const double path[] = {kPanelWidth * 0.55, 260, kPanelWidth * 0.85, 260, kPanelWidth * 0.85, 560};
  for (int k = 0; k < 9; ++k) {
    const double f = std::fmod(t * 3 + k / 9.0, 1.0);
    // `along` runs from 0 to 2: the whole part picks the stretch of pipe and the rest is the place
    // on it. For f = 0.75 it is 1.5, so leg 1 and u = 0.5, giving (544, 418) with the 8 added. The
    // stretches take equal time though they are 192 and 300 pixels long, so ooze moves faster on
    // the way down.
    const double along = f * 2;
    const int leg = along < 1 ? 0 : 1;
    const double u = along - leg;
    drop(cr, path[leg * 2] + (path[leg * 2 + 2] - path[leg * 2]) * u,
         path[leg * 2 + 1] + (path[leg * 2 + 3] - path[leg * 2 + 1]) * u + 8, 9, shade(kOoze, 1.1));
  }
  for (int k = 0; k < 6; ++k) {
    const double f = std::fmod(t * 2.5 + k / 6.0, 1.0);
    const double x = kPanelWidth * (0.6 + 0.05 * k), y = 700 - 70 * f;
    ellipse(cr, x, y, 6 + 6 * f, 6 + 6 * f);
    colour(cr, shade(kOoze, 1.35), 0.85 * (1 - f));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  caption(cr, w, h, "Well done!", "Ooze in every pipe", window(t, 0.1, 0.25, 0.85, 1.0), 0.8);
}

// The height must be the one the panel's painter was laid out for: storyBegins places its hero at
// 1660, so it needs the double panel that introFrame pans over.
const Film kFilms[] = {
    {"intro", storyBegins, 2 * kPanelHeight, introFrame},
    {"chapter_opens", heroStarts, kPanelHeight, chapterOpensFrame},
    {"chapter_ends", rescue, kPanelHeight, chapterEndsFrame},
    {"vroon_chapter_opens", villainReplies, kPanelHeight, villainOpensFrame},
    {"vroon_chapter_ends", oozeInPipes, kPanelHeight, villainEndsFrame},
};

}  // namespace

namespace {
// Finished panels by film name, grain included. An entry is made the first time a film is asked
// for and lasts until releaseFilms, after which the next frame paints its panel anew.
std::map<std::string, std::unique_ptr<Canvas>> gFilmPanels;
}  // namespace

void releaseFilms() { gFilmPanels.clear(); }

bool paintFilmFrame(const std::string& film, int frame, int frames, Canvas& canvas) {
  std::map<std::string, std::unique_ptr<Canvas>>& panels = gFilmPanels;
  for (const Film& f : kFilms) {
    if (film != f.name) continue;
    std::unique_ptr<Canvas>& panel = panels[f.name];
    // The index above inserts an empty pointer for a new film, so null here means the panel has
    // yet to be painted. Grain is added once to the panel, so it moves with the camera instead of
    // flickering from frame to frame.
    if (!panel) {
      panel.reset(new Canvas(kPanelWidth, f.panelHeight));
      f.panel(panel->cr(), kPanelWidth, f.panelHeight);
      panel->grain(0.04, 1);
    }
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    // Black wipes whatever the canvas held, such as the frame before, and shows wherever the
    // camera looks past the panel's edge.
    colour(cr, {0, 0, 0});
    cairo_paint(cr);
    // The first frame is t = 0 and the last is t = 1: of 25 frames, number 12 is 0.5. A film of a
    // single frame gets 0, which avoids dividing by zero.
    f.frame(cr, canvas.width(), canvas.height(), frames > 1 ? double(frame) / (frames - 1) : 0,
            cairo_get_target(panel->cr()));
    cairo_restore(cr);
    return true;
  }
  return false;
}

namespace {

// The first six panel painters are mostly shared with kFilms, so a change to one of those shows in
// the still and the film alike. A grain of 0 leaves the hint pictures smooth, and their seed is
// then unused.
const Scene kScenes[] = {
    {"Cutscene-0.png", kPanelWidth, 2 * kPanelHeight, storyBegins, 0.04, 1},
    {"Cutscene-1.png", kPanelWidth, kPanelHeight, heroStarts, 0.04, 2},
    {"Cutscene-2.png", kPanelWidth, kPanelHeight, villainReplies, 0.05, 3},
    {"Cutscene-3.png", kPanelWidth, kPanelHeight, oozeInPipes, 0.05, 4},
    {"Cutscene-4.png", kPanelWidth, kPanelHeight, quake, 0.05, 5},
    {"Cutscene-5.png", kPanelWidth, kPanelHeight, rescue, 0.04, 6},
    {"UI_Powerup_Tut_Pic_Vacuum.png", 256, 384, tutVacuum, 0, 0},
    {"UI_Powerup_Tut_Pic_Dropper.png", 256, 384, tutDropper, 0, 0},
    {"UI_Powerup_Tut_Pic_Absorber.png", 256, 384, tutAbsorber, 0, 0},
    {"UI_Powerup_Tut_Pic_hint.png", 256, 384, tutHint, 0, 0},
};

}  // namespace

// An unknown name returns false before anything touches the canvas.
bool paintCharacter(const std::string& name, Canvas& canvas) {
  for (const CharacterPainter& c : kCharacters)
    if (name == c.name) {
      // The skeletons draw their sprites with v running up the picture.
      cairo_translate(canvas.cr(), 0, canvas.height());
      // Together with the translate this maps y to height - y, so on a canvas 100 high a point at
      // 10 lands at 90. The flip covers the picture underneath as well as the face, which keeps
      // them aligned, and it stays on the canvas's context after the return.
      cairo_scale(canvas.cr(), 1, -1);
      if (c.under) paintAtlasPicture("level", c.under, canvas);
      c.paint(canvas.cr(), canvas.width(), canvas.height());
      return true;
    }
  return false;
}

bool writeStoryArt(const std::string& out) {
  for (const Scene& scene : kScenes) {
    Canvas c(scene.width, scene.height);
    scene.paint(c.cr(), scene.width, scene.height);
    if (scene.grain > 0) c.grain(scene.grain, scene.seed);
    // The name is simply appended, so `out` must end with a path separator. The first failed write
    // ends the run, and pictures already written stay on disk.
    if (!writePNG(out + scene.name, c.picture())) return false;
  }
  // && stops at the first failure, so a later layer is neither painted nor written once an earlier
  // one can't be saved.
  return writePNG(out + "puppet_sky.png", puppetSky()) &&
         writePNG(out + "puppet_hills.png", puppetHills()) && writePNG(out + "puppet_rocks.png", puppetRocks());
}

}  // namespace ZelvoTools
