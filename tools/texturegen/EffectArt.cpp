/*
 * Paints one 32 × 32 effect picture, such as a clod, droplet, flame or leaf, chosen by its file
 * name. paintEffect takes the first row of kPainters whose stem fits, runs its painter on a fresh
 * canvas, adds grain and hands back premultiplied pixels. The painters share the context's current
 * path, so a shape that must stand alone starts from cairo_new_path. Irregular shapes draw their
 * variation from hash01 with seeds built from the frame number or fixed, so a given name, number
 * and count give the same picture on each run.
 */
#include "EffectArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Draw.h"

namespace ZelvoTools {

namespace {

// The painters' coordinates are written for a 32-pixel tile centred on (16, 16); changing this
// alone would resize the canvas and not the drawings.
const int kSide = 32;

// Points round (cx, cy) at radius r, each pulled in or out by up to `rough` of r, so that no two
// seeds give the same lump.
void lumpPath(cairo_t* cr, double cx, double cy, double r, int corners, double rough, uint32_t seed,
              bool smooth) {
  double xy[2 * 16];
  // xy has room for 16 corners, so a larger request is cut down before anything is written to it.
  corners = std::min(corners, 16);
  const double turn = 2 * M_PI * hash01(corners, 7, seed);
  for (int i = 0; i < corners; ++i) {
    // The jitter is at most 0.175 of a step either way, so corners keep their order round the
    // centre and the outline does not cross itself.
    const double a = turn + 2 * M_PI * (i + 0.35 * (hash01(i, 1, seed) - 0.5)) / corners;
    // Corners are pulled inwards only: r = 10 with rough = 0.35 gives distances above 6.5 and up
    // to 10. Callers can therefore use a box of r for the shading.
    const double d = r * (1 - rough * hash01(i, 2, seed));
    xy[2 * i] = cx + d * std::cos(a);
    xy[2 * i + 1] = cy + d * std::sin(a);
  }
  cairo_new_sub_path(cr);
  if (!smooth) {
    polygon(cr, xy, corners);
    return;
  }
  // Through the midpoints of the sides, the corners as control points: a pebble's soft outline.
  auto mid = [&](int i, int k) { return (xy[2 * (i % corners) + k] + xy[2 * ((i + 1) % corners) + k]) / 2; };
  cairo_move_to(cr, mid(0, 0), mid(0, 1));
  // Runs to i == corners, where the modulo wraps to corner 0 and the curve ends on the midpoint it
  // started from, closing the outline smoothly.
  for (int i = 1; i <= corners; ++i) {
    const double px = xy[2 * (i % corners)], py = xy[2 * (i % corners) + 1];
    cairo_curve_to(cr, px, py, px, py, mid(i, 0), mid(i, 1));
  }
  cairo_close_path(cr);
}

// A clod of earth: a soft lump, lit and inked, with darker specks of grit.
void clod(cairo_t* cr, double cx, double cy, double r, Rgb c, uint32_t seed) {
  cairo_new_path(cr);
  // The seed also picks 7, 8 or 9 corners.
  lumpPath(cr, cx, cy, r, 7 + int(seed % 3), 0.35, seed, true);
  body(cr, c, 1.1, cx - r, cy - r, cx + r, cy + r);
  for (int k = 0; k < 3; ++k) {
    // Specks stay within half the radius, so the grit does not spill over the clod's inked edge.
    const double a = 2 * M_PI * hash01(k, 3, seed), d = r * 0.5 * hash01(k, 4, seed);
    cairo_new_path(cr);
    cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), std::max(0.8, r * 0.14), 0, 2 * M_PI);
    colour(cr, shade(c, 0.55), 0.9);
    cairo_fill(cr);
  }
  gleam(cr, cx - r * 0.35, cy - r * 0.4, r * 0.35, r * 0.25, 0.35);
}

void digCrumb(cairo_t* cr, int n) {
  const Rgb browns[] = {{128, 84, 44}, {112, 72, 38}, {146, 98, 54}, {100, 66, 40}};
  const Rgb c = browns[n % 4];
  const uint32_t seed = uint32_t(n) * 17u + 3u;
  // The number picks the kind of picture: up to 5 a single clod, 6 to 10 a group, above that a
  // clod with a pebble. Within a kind, the remainders of n vary size and colour.
  if (n <= 5) {  // one clod
    clod(cr, 16, 16, 11 + n % 3, c, seed);
  } else if (n <= 10) {  // two or three crumbs knocked loose together
    clod(cr, 12, 13, 8, c, seed);
    // The next brown and the next seed keep the second crumb from being a smaller copy of the
    // first.
    clod(cr, 21, 20, 6 + n % 2, browns[(n + 1) % 4], seed + 1);
    if (n % 2 == 0) clod(cr, 22, 9, 4, browns[(n + 2) % 4], seed + 2);
  } else {  // a clod with a pebble stuck in it
    clod(cr, 15, 17, 11, c, seed);
    cairo_new_path(cr);
    // The pebble is painted after the clod, with straight sides and a grey ramp, so that it reads
    // as stone lying on soft earth.
    lumpPath(cr, 19, 12, 4.5, 6, 0.3, seed + 5, false);
    body(cr, {150, 146, 140}, 0.8, 14, 8, 24, 17);
  }
}

void rockChip(cairo_t* cr, int n) {
  const Rgb greys[] = {{120, 122, 130}, {104, 106, 116}, {136, 130, 124}, {110, 116, 128}, {128, 126, 120}};
  const Rgb c = greys[n % 5];
  const uint32_t seed = uint32_t(n) * 29u + 11u;
  // Cycles through four sizes: n = 1, 2, 3, 4 give 13, 12, 11 and 10.
  const double r = 10 + (n * 3) % 4;
  cairo_new_path(cr);
  // Four to six straight-sided corners make a chip, where clod uses more corners and a smooth
  // outline.
  lumpPath(cr, 16, 16, r, 4 + n % 3, 0.3, seed, false);
  body(cr, c, 1.1, 16 - r, 16 - r, 16 + r, 16 + r);
  // The broken face: a lighter facet from the centre to the top left, and a crack.
  const double a = M_PI * (1.1 + 0.4 * hash01(n, 5, seed));
  cairo_new_path(cr);
  cairo_move_to(cr, 16 + 1, 16 + 1);
  cairo_line_to(cr, 16 + r * 0.7 * std::cos(a), 16 + r * 0.7 * std::sin(a));
  // The facet spans 1.1 radians from a. The crack below starts at a + 2.2, well clear of it.
  cairo_line_to(cr, 16 + r * 0.7 * std::cos(a + 1.1), 16 + r * 0.7 * std::sin(a + 1.1));
  cairo_close_path(cr);
  colour(cr, shade(c, 1.3), 0.8);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 16 + r * 0.6 * std::cos(a + 2.2), 16 + r * 0.6 * std::sin(a + 2.2));
  cairo_line_to(cr, 16 + 2 * hash01(n, 6, seed), 16 + 2);
  inkLine(cr, 0.9, shade(c, 0.45));
  cairo_new_path(cr);
}

// Pieces of a burst pipe: shards of its wall, a bolt, a washer, a flake of rust.
void pipeBit(cairo_t* cr, int n) {
  const Rgb steel = {150, 160, 172}, rust = {150, 84, 44};
  const uint32_t seed = uint32_t(n) * 13u + 5u;
  // The remainder picks the piece, so every fourth number shows the same kind; n still turns or
  // reshapes the shard, the bolt, the washer and the flake.
  switch (n % 4) {
    case 1: {  // a curved shard of the wall
      cairo_new_path(cr);
      const double a = 0.6 * n;
      // Both arcs are centred below the shard at (16, 28). The outer one runs forwards at radius
      // 20 and the inner one back at radius 12, and Cairo joins their ends, which gives a bent
      // strip 8 pixels thick.
      cairo_arc(cr, 16, 28, 20, -M_PI / 2 - 0.7 + 0.05 * a, -M_PI / 2 + 0.5 + 0.05 * a);
      cairo_arc_negative(cr, 16, 28, 12, -M_PI / 2 + 0.4, -M_PI / 2 - 0.6);
      cairo_close_path(cr);
      body(cr, steel, 1.1, 4, 6, 28, 20);
      cairo_new_path(cr);
      cairo_arc(cr, 16, 28, 16.5, -M_PI / 2 - 0.5, -M_PI / 2 + 0.3);
      inkLine(cr, 1.2, shade(steel, 1.35));
      cairo_new_path(cr);
      break;
    }
    case 2: {  // a hexagonal bolt head
      double xy[12];
      for (int i = 0; i < 6; ++i) {
        // The 0.2 × n term turns the hexagon a little from one bolt to the next.
        xy[2 * i] = 16 + 10 * std::cos(M_PI / 3 * i + 0.2 * n);
        xy[2 * i + 1] = 16 + 10 * std::sin(M_PI / 3 * i + 0.2 * n);
      }
      cairo_new_path(cr);
      polygon(cr, xy, 6);
      body(cr, {176, 170, 150}, 1.1, 6, 6, 26, 26);
      cairo_new_path(cr);
      ellipse(cr, 16, 16, 4, 4);
      body(cr, {110, 108, 100}, 0.8, 12, 12, 20, 20);
      break;
    }
    case 3: {  // a washer
      cairo_new_path(cr);
      ellipse(cr, 16, 16, 11, 9 + n % 3);
      // A new sub-path keeps Cairo from drawing a line from the rim to the hole.
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, 16, 16, 4.5, 2 * M_PI, 0);
      // With even-odd filling the area inside both outlines counts as outside, so the centre stays
      // open. The rule belongs to the context and lasts until changed, hence the return to winding
      // after the fill.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      body(cr, shade(steel, 0.9), 1.1, 5, 5, 27, 27);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      break;
    }
    default: {  // a flake of rust
      cairo_new_path(cr);
      lumpPath(cr, 16, 16, 10, 5, 0.45, seed, false);
      body(cr, rust, 1.1, 6, 6, 26, 26);
      cairo_new_path(cr);
      cairo_arc(cr, 14, 17, 2.5, 0, 2 * M_PI);
      colour(cr, shade(rust, 0.6));
      cairo_fill(cr);
      break;
    }
  }
}

// A puff of smoke or vapour: a few overlapping balls, lit from the top left, rimmed softly.
void puff(cairo_t* cr, Rgb c, double scale, uint32_t seed, double alpha = 1, double rim = 0.8) {
  struct B {
    double x, y, r;
  };
  const B balls[] = {{12, 18, 8}, {20, 18, 8}, {16, 12, 8}, {10, 12, 5}, {22, 11, 5}};
  // The balls are painted at full strength into a group that is laid down once with alpha.
  // Painting each one translucent would show every overlap as a darker patch.
  cairo_push_group(cr);
  for (const B& b : balls) {
    // Jitter is keyed on the ball's own table values and the seed, up to 1.5 pixels each way
    // before scaling. The second loop repeats these three lines exactly and must stay the same, or
    // the fills would slip off their rims.
    const double jx = 3 * (hash01(int(b.x), 1, seed) - 0.5), jy = 3 * (hash01(int(b.y), 2, seed) - 0.5);
    const double x = 16 + (b.x - 16 + jx) * scale, y = 16 + (b.y - 16 + jy) * scale;
    const double r = b.r * scale * (0.85 + 0.3 * hash01(int(b.r), 3, seed));
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    colour(cr, shade(c, 0.7));
    // Only the outer half of this stroke survives the fills, so the rim shows `rim` pixels wide.
    cairo_set_line_width(cr, 2 * rim);
    cairo_stroke_preserve(cr);
  }
  // Filling waits until every rim is drawn: the fills then cover the rims inside the cluster and
  // leave one edge round the whole puff.
  for (const B& b : balls) {
    const double jx = 3 * (hash01(int(b.x), 1, seed) - 0.5), jy = 3 * (hash01(int(b.y), 2, seed) - 0.5);
    const double x = 16 + (b.x - 16 + jx) * scale, y = 16 + (b.y - 16 + jy) * scale;
    const double r = b.r * scale * (0.85 + 0.3 * hash01(int(b.r), 3, seed));
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    // Outline 0 skips the ink, as the softer rim is already there.
    ball(cr, c, 0, x, y, r);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// A drop of fluid, pointed at the top (tipped by `lean`), with its gleam.
void droplet(cairo_t* cr, double cx, double cy, double r, double stretch, double lean, Rgb c) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, lean);
  cairo_new_path(cr);
  // The tip lies r × stretch above the centre, so stretch 1.0 makes a round bead and 1.8 a long
  // drop.
  cairo_move_to(cr, 0, -r * stretch);
  cairo_curve_to(cr, r * 0.5, -r * stretch * 0.5, r, -r * 0.3, r, 0);
  cairo_arc(cr, 0, 0, r, 0, M_PI);
  cairo_curve_to(cr, -r, -r * 0.3, -r * 0.5, -r * stretch * 0.5, 0, -r * stretch);
  cairo_close_path(cr);
  // The path survives the restore in its tipped position while the shading below uses upright
  // coordinates, so the light stays at the top left whatever the lean.
  cairo_restore(cr);
  ball(cr, c, 0, cx, cy, r * 1.3);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, lean);
  // A dark arc just inside the lower edge gives the drop its underside; with y pointing down,
  // angles between 0 and pi lie below the centre. r must be above 0.6 for the arc to have a
  // radius.
  cairo_arc(cr, 0, 0, r - 0.6, 0.15 * M_PI, 0.85 * M_PI);
  cairo_restore(cr);
  inkLine(cr, 1.2, shade(c, 0.55));
  cairo_new_path(cr);
  gleam(cr, cx - r * 0.35, cy - r * 0.35, r * 0.3, r * 0.4, 0.9);
}

void spray(cairo_t* cr, int n, Rgb c) {
  // Five leans from -0.9 to 0.9 radians; n = 1 gives -0.45. They repeat every five numbers and the
  // layouts every four, so the pairing only recurs after twenty.
  const double lean = (n % 5 - 2) * 0.45;
  switch (n % 4) {
    case 0:
      droplet(cr, 16, 18, 9, 1.8, lean, c);
      break;
    case 1:
      droplet(cr, 13, 19, 7, 1.5, lean, c);
      droplet(cr, 23, 10, 4, 1.4, lean + 0.4, c);
      break;
    case 2: {
      droplet(cr, 16, 19, 8, 1.2, 0, c);
      droplet(cr, 8, 9, 3.5, 1.6, -0.6, c);
      droplet(cr, 24, 8, 3, 1.6, 0.6, c);
      break;
    }
    default:  // a round bead and its little sisters
      droplet(cr, 15, 16, 10, 1.0, 0, c);
      droplet(cr, 26, 24, 3, 1.0, 0, c);
      break;
  }
}

// A snowflake: six arms with side branches; n sets how many and how long.
void frostFlake(cairo_t* cr, int n) {
  const Rgb ice = {214, 238, 255}, edge = {70, 120, 170};
  // n = 1 gives two pairs of branches on arms of 11 pixels, n = 2 three pairs on arms of 13.
  const int branches = 1 + n % 3;
  const double arm = 13 - (n % 2) * 2, spin = n * 0.21;
  // The whole flake is stroked wide in blue and then thin in ice. Doing both strokes arm by arm
  // would let a later dark edge cut across an earlier light line.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
      const double a = spin + M_PI / 3 * i;
      const double ux = std::cos(a), uy = std::sin(a);
      cairo_move_to(cr, 16, 16);
      cairo_line_to(cr, 16 + arm * ux, 16 + arm * uy);
      for (int b = 1; b <= branches; ++b) {
        // Branches move outwards and get shorter: with two pairs they leave at about 0.48 and 0.67
        // of the arm, with lengths of 0.30 and 0.22 of it.
        const double t = arm * (0.3 + 0.55 * b / (branches + 1.0)), len = arm * (0.38 - 0.08 * b);
        for (double side : {-1.0, 1.0}) {
          const double ba = a + side * M_PI / 3.2;
          cairo_move_to(cr, 16 + t * ux, 16 + t * uy);
          cairo_line_to(cr, 16 + t * ux + len * std::cos(ba), 16 + t * uy + len * std::sin(ba));
        }
      }
    }
    colour(cr, pass == 0 ? edge : ice);
    cairo_set_line_width(cr, pass == 0 ? 3.4 : 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  double hex[12];
  for (int i = 0; i < 6; ++i) {
    // The extra pi / 6 turns the hexagon so that each arm leaves through the middle of a side; the
    // plate also hides the knot where the lines meet.
    hex[2 * i] = 16 + 3.5 * std::cos(spin + M_PI / 3 * i + M_PI / 6);
    hex[2 * i + 1] = 16 + 3.5 * std::sin(spin + M_PI / 3 * i + M_PI / 6);
  }
  polygon(cr, hex, 6);
  body(cr, ice, 0.8, 12, 12, 20, 20);
}

void iceShard(cairo_t* cr, int n) {
  const double xy1[] = {16, 2, 24, 12, 20, 30, 10, 24, 9, 10};
  const double xy2[] = {6, 6, 26, 10, 28, 18, 12, 28, 4, 16};
  cairo_new_path(cr);
  // Only 1 selects the first outline; every other number gets the second, and the ridge line below
  // makes the same choice.
  polygon(cr, n == 1 ? xy1 : xy2, 5);
  body(cr, {196, 230, 252}, 1.0, 4, 2, 28, 30);
  cairo_new_path(cr);
  cairo_move_to(cr, n == 1 ? 16 : 8, n == 1 ? 4 : 8);
  cairo_line_to(cr, 15, 17);
  cairo_line_to(cr, n == 1 ? 20 : 24, n == 1 ? 28 : 12);
  inkLine(cr, 1.2, {250, 254, 255});
  cairo_new_path(cr);
}

// A star of `points` arms, inner radius `inner` of the outer.
void starPath(cairo_t* cr, double cx, double cy, double r, double inner, int points, double turn) {
  cairo_new_path(cr);
  for (int i = 0; i < 2 * points; ++i) {
    // Subtracting pi / 2 puts the first arm straight up at turn 0. Even steps land on the outer
    // radius and odd ones on the inner, so four arms take eight corners.
    const double a = turn + M_PI * i / points - M_PI / 2;
    const double d = i % 2 ? r * inner : r;
    if (i == 0)
      cairo_move_to(cr, cx + d * std::cos(a), cy + d * std::sin(a));
    else
      cairo_line_to(cr, cx + d * std::cos(a), cy + d * std::sin(a));
  }
  cairo_close_path(cr);
}

// A twinkle: a glow under a four-armed star, the arms long or short as the frame asks.
void twinkle(cairo_t* cr, Rgb c, double r, double inner, double turn, double glowAlpha) {
  // The glow goes first, under the star. It adds its circle to the current path, so that path must
  // be empty here.
  glow(cr, c, 16, 16, 15, glowAlpha);
  starPath(cr, 16, 16, r, inner, 4, turn);
  colour(cr, shade(c, 0.7));
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  colour(cr, shade(c, 1.3));
  cairo_fill(cr);
  cairo_new_path(cr);
  // The white core scales with the waist of the star: r = 9 and inner = 0.28 give about 2 pixels.
  cairo_arc(cr, 16, 16, r * inner * 0.8, 0, 2 * M_PI);
  colour(cr, {255, 255, 255});
  cairo_fill(cr);
}

void sparkle(cairo_t* cr, int n) {
  const Rgb gold = {255, 236, 150};
  // Frames 1 and 2 are one star growing from 9 to 15 pixels; a number outside 1 to 3 leaves the
  // canvas clear.
  if (n == 1) twinkle(cr, gold, 9, 0.28, 0, 0.5);
  if (n == 2) twinkle(cr, gold, 15, 0.18, 0, 0.8);
  if (n == 3) {
    // Turned by pi / 4 the arms lie on the diagonals, which leaves the gaps above, below and to
    // the sides for the four beads.
    twinkle(cr, gold, 11, 0.3, M_PI / 4, 0.6);
    for (int i = 0; i < 4; ++i) {
      cairo_new_path(cr);
      cairo_arc(cr, 16 + 12 * std::cos(M_PI / 2 * i), 16 + 12 * std::sin(M_PI / 2 * i), 1.6, 0, 2 * M_PI);
      colour(cr, {255, 255, 230});
      cairo_fill(cr);
    }
  }
}

// The light a growing plant gives off: a green glow whose rays turn and swell frame by frame.
void growLight(cairo_t* cr, int n) {
  const Rgb green = {190, 255, 140};
  // Grows by 0.075 a frame and reaches 1.0 at n = 4; it scales the glow, the rays and the core
  // together.
  const double swell = 0.7 + 0.075 * n;
  glow(cr, green, 16, 16, 15 * swell, 0.7);
  for (int i = 0; i < 8; ++i) {
    const double a = M_PI / 4 * i + n * 0.16;
    // Long and short rays alternate, 14 and 10 pixels before the swell.
    const double len = (i % 2 ? 10 : 14) * swell;
    cairo_new_path(cr);
    cairo_move_to(cr, 16 + 3 * std::cos(a + 0.35), 16 + 3 * std::sin(a + 0.35));
    cairo_line_to(cr, 16 + len * std::cos(a), 16 + len * std::sin(a));
    cairo_line_to(cr, 16 + 3 * std::cos(a - 0.35), 16 + 3 * std::sin(a - 0.35));
    cairo_close_path(cr);
    colour(cr, {220, 255, 190}, 0.75);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  // Covers the roots of the rays, which start 3 pixels out: at n = 1 the core is already 3.1
  // pixels wide in radius.
  cairo_arc(cr, 16, 16, 4 * swell, 0, 2 * M_PI);
  colour(cr, {250, 255, 235});
  cairo_fill(cr);
}

// A flame: an outer red-orange tongue with two side tongues, a yellow heart and a pale core,
// their tips swaying with the frame so the run loops as a flicker.
void flameTongue(cairo_t* cr, double cx, double base, double w, double h, double sway) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w, base);
  // sway moves the tip fully and the upper control points by half, while the foot stays where it
  // is, so the tongue bends instead of sliding.
  cairo_curve_to(cr, cx - w * 1.1, base - h * 0.45, cx - w * 0.2 + sway * 0.5, base - h * 0.6, cx + sway, base - h);
  cairo_curve_to(cr, cx + w * 0.3 + sway * 0.5, base - h * 0.6, cx + w * 1.1, base - h * 0.45, cx + w, base);
  cairo_curve_to(cr, cx + w * 0.6, base + w * 0.55, cx - w * 0.6, base + w * 0.55, cx - w, base);
  cairo_close_path(cr);
}

void flame(cairo_t* cr, int frame, int frames) {
  // One full turn over `frames`, so the frame after the last would equal frame 0 and the run
  // closes.
  const double phase = 2 * M_PI * frame / frames;
  // lift runs at twice the speed of sway, so the flame stretches twice in each swing. Frame 1 of 4
  // has phase pi / 2, a sway of 3 and a lift of about -2.1.
  const double sway = 3.0 * std::sin(phase), lift = 2.5 * std::sin(phase * 2 + 1);
  glow(cr, {255, 120, 30}, 16, 20, 15, 0.45);
  // Each row holds a sideways offset, a share of extra height and a phase shift; the differing
  // shifts keep the two side tongues from moving in step.
  const double sides[][3] = {{-6, 0.55, 1.3}, {6, 0.6, -0.7}};
  for (const auto& s : sides) {
    // The -0.3 × offset tilts each side tongue towards the middle, 1.8 pixels at rest.
    flameTongue(cr, 16 + s[0], 26, 5, 14 + 4 * std::sin(phase + s[2]) + 4 * s[1], -s[0] * 0.3 + sway * 0.6);
    colour(cr, {226, 64, 24});
    cairo_fill(cr);
  }
  flameTongue(cr, 16, 27, 9, 24 + lift, sway);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, 30);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.25, 0.08);
  cairo_pattern_add_color_stop_rgb(p, 0.6, 1.0, 0.5, 0.1);
  cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.65, 0.15);
  cairo_set_source(cr, p);
  // The path is kept for the dark edge stroked after it. The pattern can be destroyed before that,
  // because the context holds its own reference until another source is set.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  colour(cr, {150, 30, 14}, 0.8);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // The heart and the core take smaller shares of sway and lift, which keeps them nested in the
  // outer tongue as it swings.
  flameTongue(cr, 16 + sway * 0.3, 27, 5.5, 15 + lift * 0.6, sway * 0.6);
  colour(cr, {255, 214, 70});
  cairo_fill(cr);
  flameTongue(cr, 16 + sway * 0.2, 27, 2.8, 8 + lift * 0.3, sway * 0.3);
  colour(cr, {255, 250, 214});
  cairo_fill(cr);
}

// A burst: a jagged star of fire over its glow, swelling and then going to smoke.
void explosion(cairo_t* cr, int n) {
  // The last frame is mostly smoke with a small star of fire left in it, and returns before the
  // fireball is drawn.
  if (n == 3) {
    puff(cr, {110, 100, 96}, 1.0, 41, 0.9);
    starPath(cr, 16, 17, 7, 0.5, 7, 0.3);
    colour(cr, {255, 150, 50}, 0.85);
    cairo_fill(cr);
    return;
  }
  const double r = n == 1 ? 10 : 15;
  glow(cr, {255, 170, 60}, 16, 16, 16, 0.8);
  // The outer star has nine points and the inner seven, turned at different rates, so their spikes
  // do not line up.
  starPath(cr, 16, 16, r, 0.55, 9, n * 0.2);
  colour(cr, {190, 50, 20});
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  colour(cr, {255, 120, 30});
  cairo_fill(cr);
  starPath(cr, 16, 16, r * 0.65, 0.6, 7, n * 0.5);
  colour(cr, {255, 220, 80});
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 16, 16, r * 0.28, 0, 2 * M_PI);
  colour(cr, {255, 252, 230});
  cairo_fill(cr);
}

// A leaf: a pointed blade with its midrib and veins, `flip` squashing it across as it tumbles.
void leafShape(cairo_t* cr, double cx, double cy, double len, double width, double turn, double flip, Rgb c) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, turn);
  // The floor of 0.15 keeps an edge-on leaf visible and the scale away from zero, which Cairo
  // rejects.
  cairo_scale(cr, 1, std::max(0.15, flip));
  cairo_new_path(cr);
  cairo_move_to(cr, -len, 0);
  cairo_curve_to(cr, -len * 0.4, -width * 1.3, len * 0.4, -width * 1.1, len, 0);
  cairo_curve_to(cr, len * 0.4, width * 1.1, -len * 0.4, width * 1.3, -len, 0);
  cairo_close_path(cr);
  // The squash is undone before inking, so the outline is equally thick all round; the veins are
  // handled the same way further down.
  cairo_restore(cr);
  body(cr, c, 1.0, cx - len, cy - len, cx + len, cy + len);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, turn);
  cairo_scale(cr, 1, std::max(0.15, flip));
  cairo_new_path(cr);
  // The midrib starts beyond the blade's end and so shows as a short stalk.
  cairo_move_to(cr, -len * 1.15, 0);
  cairo_line_to(cr, len * 0.85, 0);
  // Three pairs of veins, at -0.35, 0 and 0.35 of the length, all slanting towards the tip.
  for (int v = -1; v <= 1; ++v) {
    const double x = len * 0.35 * v;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + len * 0.3, -width * 0.7);
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + len * 0.3, width * 0.7);
  }
  cairo_restore(cr);
  inkLine(cr, 0.9, shade(c, 0.55));
  cairo_new_path(cr);
}

void fallingLeaf(cairo_t* cr, int n) {
  // One leaf turning over as it drifts: seen flat, edge on, then from below.
  const double flips[] = {1.0, 0.6, 0.2, 0.6, 1.0};
  const Rgb colours[] = {{214, 140, 44}, {206, 122, 40}, {190, 110, 40}, {196, 104, 36}, {222, 156, 52}};
  // n counts from 1, so n - 1 indexes both tables. The leaf also turns 0.35 radians a frame, from
  // -0.15 at n = 1 to 1.25 at n = 5.
  leafShape(cr, 16, 16, 13, 6, -0.5 + 0.35 * n, flips[(n - 1) % 5], colours[(n - 1) % 5]);
}

// Algae: a frond, a ribbon of weed and a three-lobed sprig.
void algaeLeaf(cairo_t* cr, int n) {
  const Rgb green = n == 1 ? Rgb{84, 168, 64} : n == 2 ? Rgb{64, 150, 74} : Rgb{104, 176, 58};
  if (n == 1) {
    leafShape(cr, 16, 16, 13, 8, -0.8, 1, green);
  } else if (n == 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 30);
    cairo_curve_to(cr, 2, 20, 20, 12, 12, 2);
    cairo_curve_to(cr, 26, 10, 12, 20, 20, 30);
    cairo_close_path(cr);
    body(cr, green, 1.0, 2, 2, 26, 30);
    cairo_new_path(cr);
    cairo_move_to(cr, 15, 29);
    cairo_curve_to(cr, 9, 20, 20, 12, 13, 4);
    inkLine(cr, 0.9, shade(green, 0.55));
    cairo_new_path(cr);
  } else {
    // The lobes sit 2.1 radians apart, each centred 7 pixels from (16, 18) with a half-length of
    // 7, so their inner ends meet there under the bud. Each is a little lighter than the one
    // before.
    for (int i = 0; i < 3; ++i) leafShape(cr, 16 + 7 * std::cos(-M_PI / 2 + 2.1 * (i - 1)),
                                          18 + 7 * std::sin(-M_PI / 2 + 2.1 * (i - 1)), 7, 4.5,
                                          -M_PI / 2 + 2.1 * (i - 1), 1, shade(green, 1 + 0.08 * i));
    cairo_new_path(cr);
    cairo_arc(cr, 16, 18, 2.2, 0, 2 * M_PI);
    body(cr, {90, 120, 50}, 0.8, 14, 16, 18, 20);
  }
}

// Charred wood: a black scorch with cracks; the edge marks (4-6) are ragged and still glow.
void charMark(cairo_t* cr, int n) {
  const uint32_t seed = uint32_t(n) * 7u + 1u;
  // Selects more corners, a rougher outline with straight sides, and the embers at the end.
  const bool edge = n > 3;
  cairo_new_path(cr);
  lumpPath(cr, 16, 16, 14, edge ? 11 : 8, edge ? 0.45 : 0.25, seed, !edge);
  body(cr, {52, 38, 30}, 1.0, 2, 2, 30, 30);
  cairo_new_path(cr);
  for (int k = 0; k < 3; ++k) {
    // The three cracks lie 8 pixels apart with up to 3 of jitter, so they cannot meet at their
    // ends.
    const double y = 8 + 8 * k + 3 * hash01(k, 1, seed);
    cairo_move_to(cr, 6 + 3 * hash01(k, 2, seed), y);
    cairo_curve_to(cr, 12, y - 2, 18, y + 2, 26 - 3 * hash01(k, 3, seed), y);
  }
  inkLine(cr, 1.0, {24, 16, 14});
  cairo_new_path(cr);
  if (edge)
    for (int k = 0; k < 4; ++k) {
      cairo_new_path(cr);
      // Embers are centred between 7 and 25 on both axes, clear of the tile's border.
      cairo_arc(cr, 7 + 18 * hash01(k, 4, seed), 7 + 18 * hash01(k, 5, seed), 1.3, 0, 2 * M_PI);
      colour(cr, {255, 120, 40});
      cairo_fill(cr);
    }
  gleam(cr, 11, 10, 5, 3, 0.15);
}

// A skull, for the HUD's loss count.
void skull(cairo_t* cr) {
  const Rgb bone = {236, 232, 214};
  cairo_new_path(cr);
  // Runs over the top of the head and leaves a gap at the bottom, where the two lines that follow
  // form the jaw.
  cairo_arc(cr, 16, 14, 11, M_PI * 0.85, M_PI * 2.15);
  cairo_line_to(cr, 22, 28);
  cairo_line_to(cr, 10, 28);
  cairo_close_path(cr);
  body(cr, bone, 1.2, 5, 3, 27, 28);
  for (double side : {-1.0, 1.0}) {
    cairo_new_path(cr);
    ellipse(cr, 16 + side * 4.5, 15, 3.2, 3.6);
    colour(cr, kInk);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 16, 18.5);
  cairo_line_to(cr, 14.5, 21.5);
  cairo_line_to(cr, 17.5, 21.5);
  cairo_close_path(cr);
  // The nose is filled with the ink colour still set by the second eye.
  cairo_fill(cr);
  cairo_new_path(cr);
  for (double x : {13.0, 16.0, 19.0}) {
    cairo_move_to(cr, x, 24);
    cairo_line_to(cr, x, 28);
  }
  inkLine(cr, 1.0, kInk);
  cairo_new_path(cr);
}

void ring(cairo_t* cr, Rgb c, double r, double width) {
  glow(cr, c, 16, 16, r + width, 0.25);
  cairo_new_path(cr);
  cairo_arc(cr, 16, 16, r, 0, 2 * M_PI);
  colour(cr, shade(c, 0.75));
  // Both strokes follow the same circle; the wider one leaves 0.75 pixels of darker edge on either
  // side of the second.
  cairo_set_line_width(cr, width + 1.5);
  cairo_stroke_preserve(cr);
  colour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void spiral(cairo_t* cr, Rgb c) {
  cairo_new_path(cr);
  for (int i = 0; i <= 80; ++i) {
    // Makes 2.1 turns while the radius grows from 1 to 14. Half the dark stroke adds 1.6, so the
    // line ends just inside the 16 pixels to the border.
    const double t = i / 80.0, a = t * 4.2 * M_PI, r = 1 + 13 * t;
    if (i == 0)
      cairo_move_to(cr, 16 + r * std::cos(a), 16 + r * std::sin(a));
    else
      cairo_line_to(cr, 16 + r * std::cos(a), 16 + r * std::sin(a));
  }
  colour(cr, shade(c, 0.7));
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  colour(cr, c);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
}

// Goo splashed out: a blob with drips running off it.
void splat(cairo_t* cr, Rgb c) {
  cairo_new_path(cr);
  lumpPath(cr, 16, 15, 10, 9, 0.3, 77, true);
  for (int k = 0; k < 3; ++k) {
    cairo_new_sub_path(cr);
    // The drips join the blob's path instead of being drawn on their own, so one ink and fill
    // treats them as a single outline without seams. They sit at x = 9, 16 and 23, the middle one
    // 3 pixels lower.
    cairo_arc(cr, 9 + 7 * k, 25 + (k % 2) * 3, 2.5, 0, 2 * M_PI);
  }
  body(cr, c, 1.1, 6, 5, 26, 30);
  gleam(cr, 12, 11, 4, 3, 0.6);
}

// A plain function pointer, so the lambdas in the table may not capture anything.
typedef void (*Frame)(cairo_t* cr, int n, int count);

struct EffectPainter {
  const char* stem;  // a file name up to its number, or the whole name of a single file
  Frame paint;
};

// Order matters, because paintEffect stops at the first match: part_spray_sludge_ must come before
// part_spray_, which is also a prefix of its names. The colour-changing puffs divide by count - 1
// and so need at least two frames; with three, n = 2 gives an even mix.
const EffectPainter kPainters[] = {
    {"part_dig_", [](cairo_t* cr, int n, int) { digCrumb(cr, n); }},
    {"part_rock_", [](cairo_t* cr, int n, int) { rockChip(cr, n); }},
    {"part_pipe_", [](cairo_t* cr, int n, int) { pipeBit(cr, n); }},
    {"part_explode_", [](cairo_t* cr, int n, int) { explosion(cr, n); }},
    {"part_spray_sludge_", [](cairo_t* cr, int n, int) { spray(cr, n, {124, 146, 58}); }},
    {"part_spray_", [](cairo_t* cr, int n, int) { spray(cr, n, {150, 206, 255}); }},
    {"part_frost_", [](cairo_t* cr, int n, int) { frostFlake(cr, n); }},
    {"part_ice_shard_", [](cairo_t* cr, int n, int) { iceShard(cr, n); }},
    {"part_sparkle_", [](cairo_t* cr, int n, int) { sparkle(cr, n); }},
    {"part_Grow_light_", [](cairo_t* cr, int n, int) { growLight(cr, n); }},
    // A puff changing colour over its three frames.
    {"part_black2red_",
     [](cairo_t* cr, int n, int c) { puff(cr, mix({40, 36, 40}, {210, 50, 36}, (n - 1.0) / (c - 1)), 1, n + 10); }},
    {"part_purple2black_",
     [](cairo_t* cr, int n, int c) { puff(cr, mix({150, 70, 180}, {40, 32, 44}, (n - 1.0) / (c - 1)), 1, n + 20); }},
    {"part_blue2purple_",
     [](cairo_t* cr, int n, int c) { puff(cr, mix({70, 120, 230}, {150, 70, 180}, (n - 1.0) / (c - 1)), 1, n + 30); }},
    {"fall_leaf_", [](cairo_t* cr, int n, int) { fallingLeaf(cr, n); }},
    {"leaf_", [](cairo_t* cr, int n, int) { algaeLeaf(cr, n); }},
    {"wood_black_", [](cairo_t* cr, int n, int) { charMark(cr, n); }},
    // Every flame the game draws (walls, burning wood and algae) is turned a quarter or more, so
    // the picture's left is what stands up: the tongue is painted with its tip to the left.
    {"fire_ani_", [](cairo_t* cr, int n, int c) {
       cairo_translate(cr, 16, 16);
       // A quarter turn anticlockwise about the tile's centre, which the two translations move to
       // the origin and back.
       cairo_rotate(cr, -M_PI / 2);
       cairo_translate(cr, -16, -16);
       flame(cr, n / 2 - 1, c);
     }},
    {"part_coal_smoke_", [](cairo_t* cr, int n, int) { puff(cr, {70, 66, 66}, n == 1 ? 1.0 : 0.8, n + 50, 0.9); }},
    // A drop gathering, pulling away, falling.
    {"part_drop_", [](cairo_t* cr, int n, int) {
       // n = 1 is a round bead of radius 9 high in the tile; n = 2 hangs lower with the longest
       // tip, and later numbers keep that place with a shorter one.
       droplet(cr, 16, n == 1 ? 14 : 18, n == 1 ? 9 : 8, n == 1 ? 1.0 : n == 2 ? 2.0 : 1.5, 0, {150, 200, 255});
     }},
    {"part_exit.png", [](cairo_t* cr, int, int) { twinkle(cr, {255, 255, 240}, 14, 0.22, M_PI / 8, 0.7); }},
    {"part_smoke_white.png", [](cairo_t* cr, int, int) { puff(cr, {238, 238, 242}, 1.0, 61, 0.9); }},
    {"part_smoke_2.png", [](cairo_t* cr, int, int) { puff(cr, {156, 154, 160}, 0.9, 62, 0.85); }},
    {"part_smoke.png", [](cairo_t* cr, int, int) { puff(cr, {116, 114, 118}, 1.0, 63, 0.85); }},
    {"gnome_hud_skull_2.png", [](cairo_t* cr, int, int) { skull(cr); }},
    {"part_sludge_gnome_dead.png", [](cairo_t* cr, int, int) { splat(cr, {110, 132, 52}); }},
    {"part_gnome_dead_circle.png", [](cairo_t* cr, int, int) { ring(cr, {250, 250, 255}, 11, 2.5); }},
    {"part_gnome_dead_spiral.png", [](cairo_t* cr, int, int) { spiral(cr, {250, 250, 255}); }},
    {"obj_pulse.png", [](cairo_t* cr, int, int) { ring(cr, {255, 250, 200}, 12, 3); }},
    {"bell_lightStar.png", [](cairo_t* cr, int, int) { twinkle(cr, {255, 246, 196}, 15, 0.25, 0, 0.9); }},
    {"fire_color_test.png", [](cairo_t* cr, int, int) { flame(cr, 0, 4); }},
    {"part_icicle_drop_big.png", [](cairo_t* cr, int, int) { droplet(cr, 16, 19, 9, 1.8, 0, {176, 220, 255}); }},
    {"part_icicle_drop.png", [](cairo_t* cr, int, int) { droplet(cr, 16, 19, 5.5, 1.8, 0, {176, 220, 255}); }},
    {"part_icicle_glint.png", [](cairo_t* cr, int, int) { twinkle(cr, {230, 246, 255}, 13, 0.16, 0, 0.5); }},
};

}  // namespace

// Leaves out untouched and returns false when no stem fits. n and count are passed on as given;
// the number is not read from the name.
bool paintEffect(const std::string& name, int n, int count, Picture& out) {
  for (const EffectPainter& p : kPainters) {
    const size_t len = std::strlen(p.stem);
    // Whole names end in .png and numbered stems in an underscore, so the last letter tells them
    // apart. A new numbered stem must not end in g, or it would only match a name equal to it.
    const bool single = p.stem[len - 1] == 'g';
    if (single ? name != p.stem : name.compare(0, len, p.stem) != 0) continue;
    // A canvas is made per picture, so transforms and line settings left by a painter, such as the
    // flame's rotation, go no further.
    Canvas canvas(kSide, kSide);
    p.paint(canvas.cr(), n, count);
    // Up to 5% either way, seeded from the number and the stem's length, so successive frames of
    // one effect differ in grain.
    canvas.grain(0.05, uint32_t(n * 131 + len));
    Picture straight = canvas.picture();
    // Premultiplied: the world draws its effects with (one, one minus source alpha).
    for (size_t i = 0; i < straight.rgba.size(); i += 4) {
      const int a = straight.rgba[i + 3];
      // Adding 127 rounds the division: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha
      // itself stays as it is.
      for (int k = 0; k < 3; ++k) straight.rgba[i + k] = uint8_t((straight.rgba[i + k] * a + 127) / 255);
    }
    out = straight;
    return true;
  }
  return false;
}

}  // namespace ZelvoTools
