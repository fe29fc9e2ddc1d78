// The machines of the level sheets in steel, brass and grained wood: blocks and plugs, carriers,
// motors, gears, wheels, fans and their housing, hoses, grates, triggers, converters, the
// generator and its meters, switches and buttons.
#include "ObjectArtParts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ZelvoTools::ObjectArt {

namespace {

// Keeps the radius one and a half ink widths inside the shorter half, so the teeth and their
// outline stay within the picture. At 56 by 56 the ink is 2 and the radius 28 - 3 = 25, with the
// dish at 11.25 and the hub at 4.5. The parts are painted from the outside in, each over the last.
void gearPicture(cairo_t* cr, double w, double h, Rgb c, double phase) {
  const double r = std::min(w, h) / 2 - ink(w, h) * 1.5;
  gearShape(cr, w / 2, h / 2, r, 8, phase);
  body(cr, c, ink(w, h), 0, 0, w, h);
  ellipse(cr, w / 2, h / 2, r * 0.45, r * 0.45);
  colour(cr, shade(c, 0.7));
  cairo_fill_preserve(cr);
  inkLine(cr, ink(w, h) * 0.8, kInk);
  // The dish's outline was preserved for its ink line; dropping it here keeps the hub's fill from
  // taking in the dish again.
  cairo_new_path(cr);
  ellipse(cr, w / 2, h / 2, r * 0.18, r * 0.18);
  ball(cr, kDarkSteel, ink(w, h) * 0.6, w / 2, h / 2, r * 0.18);
}

// The plate is inset by one ink width on each side, which leaves room for its ring. The cracks
// stay within the pale bevel line, which runs from 0.14 to 0.86 of the width and height.
void block(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {132, 128, 124}, o, o, w - 2 * o, h - 2 * o, w * 0.12, o);
  // Cracks and a chipped bevel.
  cairo_move_to(cr, w * 0.2, h * 0.3);
  cairo_line_to(cr, w * 0.35, h * 0.42);
  cairo_line_to(cr, w * 0.32, h * 0.6);
  // A second move starts a separate crack in the same path, so one stroke paints both with the
  // same colour and width.
  cairo_move_to(cr, w * 0.7, h * 0.62);
  cairo_line_to(cr, w * 0.62, h * 0.78);
  colour(cr, kInk, 0.6);
  cairo_set_line_width(cr, o * 0.7);
  cairo_stroke(cr);
  roundRect(cr, w * 0.14, h * 0.14, w * 0.72, h * 0.72, w * 0.08);
  colour(cr, {255, 255, 255}, 0.18);
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
}

// The plank count and the seed 7 are fixed here, so the idle, touched and collide pictures share
// their grain and knots at a given size and differ only in colour and glow.
void woodPlug(cairo_t* cr, double w, double h, Rgb c) {
  const double o = ink(w, h);
  planks(cr, c, o, o, w - 2 * o, h - 2 * o, 2, o, 7);
  for (double x : {w * 0.12, w * 0.88})
    for (double y : {h * 0.3, h * 0.7}) rivet(cr, x, y, h * 0.07);
}
void woodPlugIdle(cairo_t* cr, double w, double h) { woodPlug(cr, w, h, kWood); }
// The glow goes down first, so the planks cover its middle and it shows only round them.
void woodPlugTouched(cairo_t* cr, double w, double h) {
  glow(cr, {255, 240, 150}, w / 2, h / 2, w / 2);
  woodPlug(cr, w, h, shade(kWood, 1.3));
}
void woodPlugCollide(cairo_t* cr, double w, double h) { woodPlug(cr, w, h, {196, 84, 48}); }

// The single plank ends at 0.65 of the height and the wheels begin at 0.5, so the wheels must be
// drawn after it to stand in front.
void carrier(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  planks(cr, kWood, o, h * 0.1, w - 2 * o, h * 0.55, 1, o, 11);
  for (int i = 0; i < 4; ++i) {
    // Centres fall at 0.14, 0.38, 0.62 and 0.86 of the width, evenly spaced about the middle.
    const double x = w * (0.14 + 0.24 * i);
    ellipse(cr, x, h * 0.72, h * 0.22, h * 0.22);
    ball(cr, kDarkSteel, o, x, h * 0.72, h * 0.22);
    ellipse(cr, x, h * 0.72, h * 0.07, h * 0.07);
    colour(cr, kBrass);
    cairo_fill(cr);
  }
}

void machineBack(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {84, 96, 118}, o, o, w - 2 * o, h - 2 * o, w * 0.08, o);
  // Four slots begin at 0.2, 0.36, 0.52 and 0.68 of the height; the last ends at 0.74, clear of
  // the lower rivets at 0.9.
  for (int i = 0; i < 4; ++i) {
    cairo_rectangle(cr, w * 0.18, h * (0.2 + 0.16 * i), w * 0.64, h * 0.06);
    colour(cr, kInk, 0.55);
    cairo_fill(cr);
  }
  for (double x : {w * 0.1, w * 0.9})
    for (double y : {h * 0.1, h * 0.9}) rivet(cr, x, y, w * 0.04);
}

// The lamps are sized by the height but spaced by the width, so they stay round on a wide panel.
// They keep apart only while a quarter of the width exceeds 0.4 of the height, that is, when the
// panel is wider than 1.6 times its height.
void machineFront(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, kBrass, o, o, w - 2 * o, h - 2 * o, h * 0.2, o);
  for (int i = 0; i < 3; ++i) {
    const double x = w * (0.25 + 0.25 * i);
    ellipse(cr, x, h * 0.5, h * 0.2, h * 0.2);
    ball(cr, i == 1 ? kRed : kGreen, o * 0.8, x, h * 0.5, h * 0.2);
    gleam(cr, x - h * 0.07, h * 0.42, h * 0.07, h * 0.05, 0.8);
  }
}

void motor(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, kDarkSteel, w * 0.08, h * 0.2, w * 0.84, h * 0.62, w * 0.1, o);
  // Five ribs start at 0.2 of the width and step by 0.12, so the last ends at 0.73, inside the
  // casing.
  for (int i = 0; i < 5; ++i) {
    cairo_rectangle(cr, w * (0.2 + 0.12 * i), h * 0.24, w * 0.05, h * 0.54);
    colour(cr, shade(kDarkSteel, 1.3));
    cairo_fill(cr);
  }
  // The two end caps straddle the casing's sides at 0.08 and 0.92 of the width, so they come after
  // it and cover its edges.
  plate(cr, kSteel, w * 0.02, h * 0.32, w * 0.1, h * 0.38, 2, o * 0.8);
  plate(cr, kSteel, w * 0.88, h * 0.32, w * 0.1, h * 0.38, 2, o * 0.8);
  cairo_rectangle(cr, w * 0.35, h * 0.82, w * 0.3, h * 0.12);
  body(cr, kBrass, o, 0, h * 0.8, 0, h);
  // The lightning bolt: it runs on power.
  const double bolt[] = {0.55, 0.28, 0.4, 0.52, 0.52, 0.52, 0.45, 0.74, 0.62, 0.46, 0.5, 0.46};
  // Six corners as x, y pairs, turned from fractions of the picture into its units. Adding a
  // corner means changing this size, the loop's limit and the count given to polygon together.
  double pts[12];
  for (int i = 0; i < 6; ++i) pts[2 * i] = bolt[2 * i] * w, pts[2 * i + 1] = bolt[2 * i + 1] * h;
  polygon(cr, pts, 6);
  body(cr, {255, 220, 60}, o * 0.7, 0, h * 0.3, 0, h * 0.7);
}

void gear(cairo_t* cr, double w, double h) { gearPicture(cr, w, h, kSteel, 0); }
// Eight teeth repeat every pi / 4, so this phase turns the gear by a quarter of a tooth's pitch
// against the unlit one, and swapping the two pictures shows a small turn. The glow lies beneath
// and shows round the teeth.
void gearOn(cairo_t* cr, double w, double h) {
  glow(cr, {255, 230, 120}, w / 2, h / 2, w / 2);
  gearPicture(cr, w, h, {244, 206, 80}, M_PI / 16);
}
void generatorGear(cairo_t* cr, double w, double h) { gearPicture(cr, w, h, kBrass, 0.2); }

void wheel(cairo_t* cr, double w, double h) {
  const double o = ink(w, h), r = std::min(w, h) / 2 - o * 1.5;
  ellipse(cr, w / 2, h / 2, r, r);
  ball(cr, {60, 60, 66}, o, w / 2, h / 2, r);
  ellipse(cr, w / 2, h / 2, r * 0.62, r * 0.62);
  ball(cr, kSteel, o * 0.8, w / 2, h / 2, r * 0.62);
  // Each spoke starts again from the centre, 72 degrees on from the last, and one stroke paints
  // the five. They reach 0.6 of the radius, just short of the steel disc's edge at 0.62, and the
  // rivet covers where they meet.
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * M_PI / 5;
    cairo_move_to(cr, w / 2, h / 2);
    cairo_line_to(cr, w / 2 + r * 0.6 * std::cos(a), h / 2 + r * 0.6 * std::sin(a));
  }
  colour(cr, kDarkSteel);
  cairo_set_line_width(cr, o * 1.6);
  cairo_stroke(cr);
  rivet(cr, w / 2, h / 2, r * 0.16);
}

// Draws four blades over a translucent disc, with `turn` in radians added to their angles. The
// blades repeat every quarter turn, so only the remainder of `turn` over pi / 2 changes where they
// stand.
void fanPicture(cairo_t* cr, double w, double h, double turn) {
  const double o = ink(w, h), r = std::min(w, h) / 2 - o;
  ellipse(cr, w / 2, h / 2, r, r);
  colour(cr, kDarkSteel, 0.35);
  cairo_fill_preserve(cr);
  inkLine(cr, o, kInk);
  // Clears the disc's outline, which was kept for its ink line, so that it does not become part of
  // the first blade.
  cairo_new_path(cr);
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, i * M_PI / 2 + 0.3 + turn);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, r * 0.3, -r * 0.45, r * 0.9, -r * 0.35, r * 0.92, 0);
    cairo_curve_to(cr, r * 0.7, r * 0.18, r * 0.3, r * 0.15, 0, 0);
    // Cairo keeps the path when the state is restored, so the blade stays turned while its shading
    // box and ink are given in the picture's own coordinates. Without the restore, the box 0, 0,
    // w, h would turn with each blade.
    cairo_restore(cr);
    body(cr, {120, 176, 214}, o * 0.8, 0, 0, w, h);
  }
  // The hub comes last because the four blades meet in points at the centre, which it covers.
  ellipse(cr, w / 2, h / 2, r * 0.18, r * 0.18);
  ball(cr, kBrass, o * 0.8, w / 2, h / 2, r * 0.18);
}
void fanBlade(cairo_t* cr, double w, double h) { fanPicture(cr, w, h, 0); }
// Half the quarter-turn pitch puts these blades midway between those of the first picture; a full
// pi / 2 would bring them back to the same places.
void fanBlade2(cairo_t* cr, double w, double h) { fanPicture(cr, w, h, M_PI / 4); }

// A cone-mouthed hose: it blows or sucks along its open end on the right.
void vacuum(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {70, 138, 164}, w * 0.04, h * 0.18, w * 0.5, h * 0.64, h * 0.2, o);
  // The cone starts at half the width while the hose's body runs on to 0.54, so the later cone
  // hides the joint. It widens from 0.4 of the height there to 0.88 at the mouth.
  const double cone[] = {w * 0.5, h * 0.3, w * 0.96, h * 0.06, w * 0.96, h * 0.94, w * 0.5, h * 0.7};
  polygon(cr, cone, 4);
  body(cr, kSteel, o, 0, 0, 0, h);
  ellipse(cr, w * 0.94, h * 0.5, w * 0.03, h * 0.4);
  colour(cr, kInk);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, w * (0.14 + 0.12 * i), h * 0.22);
    cairo_line_to(cr, w * (0.14 + 0.12 * i), h * 0.78);
  }
  // The hose's colour is written out again for its ribs, so a change to the plate's colour above
  // has to be made here too.
  colour(cr, shade({70, 138, 164}, 0.6));
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
  gleam(cr, w * 0.2, h * 0.32, w * 0.12, h * 0.08);
}

void grate(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {60, 64, 70}, o, o, w - 2 * o, h - 2 * o, 2, o);
  // Starting at 1 and stopping before 12 leaves the two edges free and gives eleven slots. Taking
  // off 0.018 of the width centres each on its twelfth: at a width of 120 the first runs from 7.84
  // to 12.16.
  for (int i = 1; i < 12; ++i) {
    cairo_rectangle(cr, w * i / 12.0 - w * 0.018, h * 0.2, w * 0.036, h * 0.6);
    colour(cr, {14, 14, 18});
    cairo_fill(cr);
  }
  cairo_rectangle(cr, o, o, w - 2 * o, h * 0.2);
  colour(cr, {255, 255, 255}, 0.15);
  cairo_fill(cr);
}

void hider(cairo_t* cr, double w, double h) {
  // A tangle of algae over a slimy rock: it hides what lies behind until it is washed off.
  const double o = ink(w, h);
  ellipse(cr, w / 2, h * 0.6, w * 0.46, h * 0.36);
  body(cr, {52, 104, 60}, o, 0, 0, w, h);
  // Nine strands are painted from left to right in two alternating greens, each over its
  // neighbour. The hash takes the strand's index and varies the height of its tip; the roots all
  // end at 0.8 of the height, over the rock.
  for (int i = 0; i < 9; ++i) {
    const double x = w * (0.1 + 0.1 * i), top = h * (0.08 + 0.2 * hash01(i, 3, 5));
    cairo_move_to(cr, x - w * 0.04, h * 0.8);
    cairo_curve_to(cr, x - w * 0.08, h * 0.5, x + w * 0.06, h * 0.4, x, top);
    cairo_curve_to(cr, x + w * 0.1, h * 0.4, x + w * 0.02, h * 0.6, x + w * 0.05, h * 0.8);
    cairo_close_path(cr);
    body(cr, i % 2 ? Rgb{96, 176, 70} : Rgb{70, 150, 84}, o * 0.7, x - w * 0.05, top, x + w * 0.05, h);
  }
  for (int i = 0; i < 6; ++i) {
    const double x = w * (0.15 + 0.14 * i), y = h * (0.6 + 0.15 * hash01(i, 9, 2));
    ellipse(cr, x, y, w * 0.02, w * 0.02);
    colour(cr, {200, 240, 160}, 0.8);
    cairo_fill(cr);
  }
}

void trigger(cairo_t* cr, double w, double h) {
  // A pressure plate with a warning rim: something stepping on it sets it off.
  const double o = ink(w, h);
  plate(cr, kDarkSteel, o, h * 0.45, w - 2 * o, h * 0.5, 3, o);
  // The stripes lean by a tenth of the width and run past both sides, so the loop starts below
  // zero to fill the upper left corner, and the clip cuts them to the plate. The clip's box
  // repeats the plate's numbers and must follow them.
  cairo_save(cr);
  roundRect(cr, o, h * 0.45, w - 2 * o, h * 0.5, 3);
  cairo_clip(cr);
  for (int i = -2; i < 12; ++i) {
    const double x = w * i / 10.0;
    const double stripe[] = {x, h * 0.95, x + w * 0.05, h * 0.95, x + w * 0.15, h * 0.45, x + w * 0.1, h * 0.45};
    polygon(cr, stripe, 4);
    colour(cr, {250, 206, 40});
    cairo_fill(cr);
  }
  // The clip has to go before the raised pad is drawn: the pad begins at 0.12 of the height, above
  // the clipped plate's top at 0.45, and would otherwise lose its upper part.
  cairo_restore(cr);
  plate(cr, {220, 110, 196}, w * 0.2, h * 0.12, w * 0.6, h * 0.4, h * 0.12, o);
  gleam(cr, w * 0.35, h * 0.22, w * 0.12, h * 0.05);
}
void particlinator(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {176, 172, 70}, o, h * 0.1, w - 2 * o, h * 0.6, h * 0.2, o);
  // The legs start at 0.65 of the height and the tank ends at 0.7, so they overlap it and no gap
  // shows. Each is shaded across its own width.
  for (int i = 0; i < 3; ++i) {
    const double x = w * (0.2 + 0.3 * i);
    cairo_rectangle(cr, x - w * 0.06, h * 0.65, w * 0.12, h * 0.3);
    body(cr, kDarkSteel, o, x - w * 0.06, 0, x + w * 0.06, 0);
  }
  cairo_rectangle(cr, w * 0.1, h * 0.3, w * 0.8, h * 0.1);
  colour(cr, kInk, 0.5);
  cairo_fill(cr);
}

// A lit piece shrinks to 0.8 of its radius so that the glow, painted first, shows as a halo. At 56
// by 56 the radius is 28 - 2.4 = 25.6, or 20.48 when lit. The crack takes the place of the gleam
// when the piece is broken.
void piece(cairo_t* cr, double w, double h, Rgb c, bool lit, bool broken) {
  const double o = ink(w, h), r = std::min(w, h) / 2 - o * 1.2;
  if (lit) glow(cr, {255, 230, 100}, w / 2, h / 2, w / 2);
  ellipse(cr, w / 2, h / 2, r * (lit ? 0.8 : 1), r * (lit ? 0.8 : 1));
  ball(cr, c, o, w / 2, h / 2, r);
  if (broken) {
    cairo_move_to(cr, w * 0.3, h * 0.2);
    cairo_line_to(cr, w * 0.5, h * 0.5);
    cairo_line_to(cr, w * 0.4, h * 0.8);
    colour(cr, kInk);
    cairo_set_line_width(cr, o);
    cairo_stroke(cr);
  } else {
    gleam(cr, w * 0.38, h * 0.34, r * 0.35, r * 0.25);
  }
}
void pieceIdle(cairo_t* cr, double w, double h) { piece(cr, w, h, {150, 150, 156}, false, false); }
void pieceShoot(cairo_t* cr, double w, double h) { piece(cr, w, h, {255, 220, 90}, true, false); }
void pieceBroken(cairo_t* cr, double w, double h) { piece(cr, w, h, {110, 60, 44}, false, true); }

// A tank that turns one fluid into another: two portholes joined by a pipe.
void converter(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  ellipse(cr, w / 2, h / 2, w * 0.44, h * 0.44);
  ball(cr, {134, 112, 92}, o, w / 2, h / 2, w * 0.44);
  ellipse(cr, w / 2, h / 2, w * 0.28, h * 0.28);
  colour(cr, {28, 30, 40});
  cairo_fill_preserve(cr);
  inkLine(cr, o * 1.4, kBrass);
  // Drops the window's outline once its brass ring is drawn, so the rivets do not carry it along.
  cairo_new_path(cr);
  for (int i = 0; i < 8; ++i) {
    // Rivets sit every 45 degrees on an ellipse at 0.36, midway between the window's rim at 0.28
    // and the tank's edge at 0.44. Width and height are scaled apart, so they follow the tank when
    // the picture is not square.
    const double a = i * M_PI / 4;
    rivet(cr, w / 2 + w * 0.36 * std::cos(a), h / 2 + h * 0.36 * std::sin(a), w * 0.03);
  }
  for (int i = 0; i < 2; ++i) {
    // The second dash mirrors the first: one runs from 0.3 to 0.38 of the width, the other from
    // 0.7 in to 0.62.
    cairo_move_to(cr, w * (0.3 + 0.4 * i), h * 0.5);
    cairo_line_to(cr, w * (0.38 + 0.24 * i), h * 0.5);
  }
  colour(cr, {255, 255, 255}, 0.4);
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
}

void converterHandle(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  // The shaft starts one ink width in and so ends that much past 0.6 of the width, where the knob
  // begins; the overlap joins the two.
  plate(cr, kSteel, o, h * 0.3, w * 0.6, h * 0.4, h * 0.15, o * 0.6);
  ellipse(cr, w * 0.78, h / 2, w * 0.18, h * 0.4);
  ball(cr, {210, 180, 60}, o * 0.6, w * 0.78, h / 2, h * 0.4);
}
// A lever switch: a plate with a handle thrown left (off, red) or right (on, green).
void switchPicture(cairo_t* cr, double w, double h, bool on) {
  const double o = ink(w, h);
  // The plate fills the switch's square, so the whole of what a finger taps shows.
  plate(cr, kDarkSteel, w * 0.04, h * 0.46, w * 0.92, h * 0.5, h * 0.1, o);
  for (double x : {w * 0.12, w * 0.88}) rivet(cr, x, h * 0.88, w * 0.035);
  // The lean in radians from upright, about 31.5 degrees to either side. It drives the lever and
  // the glow, while the knob's colour and the lamp's side are chosen from `on` separately.
  const double a = on ? 0.55 : -0.55;
  const double bx = w / 2, by = h * 0.66;
  ellipse(cr, bx, by, w * 0.12, w * 0.08);
  body(cr, kSteel, o, bx - w * 0.12, by - w * 0.08, bx + w * 0.12, by + w * 0.08);
  // Sine goes with x and cosine with y because the angle is measured from upright, and y grows
  // downwards, hence the minus. For a switch 100 by 100 that is on, the tip lands near (77, 22);
  // off, near (23, 22).
  const double tx = bx + std::sin(a) * h * 0.52, ty = by - std::cos(a) * h * 0.52;
  cairo_move_to(cr, bx, by);
  cairo_line_to(cr, tx, ty);
  // The same line is stroked twice, four ink widths dark and then two of steel, which leaves one
  // ink width of outline on each side.
  inkLine(cr, o * 4, kInk);
  colour(cr, kSteel);
  cairo_set_line_width(cr, o * 2);
  cairo_stroke(cr);
  const Rgb knob = on ? kGreen : kRed;
  if (on) glow(cr, {120, 255, 140}, tx, ty, h * 0.24);
  ellipse(cr, tx, ty, h * 0.15, h * 0.15);
  ball(cr, knob, o, tx, ty, h * 0.15);
  ellipse(cr, on ? w * 0.78 : w * 0.22, h * 0.66, h * 0.05, h * 0.05);
  colour(cr, on ? Rgb{140, 255, 150} : Rgb{90, 30, 30});
  cairo_fill(cr);
}
void switchOff(cairo_t* cr, double w, double h) { switchPicture(cr, w, h, false); }
void switchOn(cairo_t* cr, double w, double h) { switchPicture(cr, w, h, true); }

void pushButton(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, kDarkSteel, o, h * 0.55, w - 2 * o, h * 0.4, 2, o);
  // The cap is drawn after the base and reaches down to 0.78 of the height, hiding the middle of
  // the base's top edge at 0.55.
  ellipse(cr, w / 2, h * 0.52, w * 0.34, h * 0.26);
  ball(cr, {236, 196, 56}, o, w / 2, h * 0.5, w * 0.34);
}
void corner(cairo_t* cr, double w, double h) {
  glow(cr, {255, 255, 230}, w / 2, h / 2, w / 2);
  ellipse(cr, w / 2, h / 2, w * 0.2, h * 0.2);
  colour(cr, {255, 255, 255});
  cairo_fill(cr);
}

void generator(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {100, 122, 144}, o, h * 0.12, w - 2 * o, h * 0.8, w * 0.08, o);
  plate(cr, shade({100, 122, 144}, 0.7), w * 0.1, h * 0.22, w * 0.34, h * 0.6, w * 0.05, o * 0.7);
  // Both terminals go into one path, so a single call fills and rings them. They reach 0.14 of the
  // height, just over the casing's top at 0.12, and so must come after it.
  cairo_rectangle(cr, w * 0.2, h * 0.02, w * 0.12, h * 0.12);
  cairo_rectangle(cr, w * 0.68, h * 0.02, w * 0.12, h * 0.12);
  body(cr, kBrass, o * 0.7, 0, 0, w, 0);
  for (double x : {w * 0.06, w * 0.94})
    for (double y : {h * 0.2, h * 0.86}) rivet(cr, x, y, w * 0.025);
}

// `level` runs from 0 for empty to 1 for full; beyond 1 the column would rise past the scale. The
// column's foot stays at 0.9 of the height: at 0.35 its top is 0.1 + 0.8 * 0.65 = 0.62 and its
// height 0.28.
void meterPicture(cairo_t* cr, double w, double h, Rgb c, double level) {
  const double o = ink(w, h);
  plate(cr, kDarkSteel, o, o, w - 2 * o, h - 2 * o, w * 0.3, o);
  cairo_rectangle(cr, w * 0.28, h * 0.1 + h * 0.8 * (1 - level), w * 0.44, h * 0.8 * level);
  body(cr, c, 0, w * 0.28, 0, w * 0.72, 0);
  // Four marks divide the 0.8 of the height that the column can fill into fifths. The lowest, at
  // 0.74, is where a level of 0.2 reaches.
  for (int i = 1; i < 5; ++i) {
    cairo_move_to(cr, w * 0.2, h * (0.1 + 0.16 * i));
    cairo_line_to(cr, w * 0.36, h * (0.1 + 0.16 * i));
  }
  colour(cr, {255, 255, 255}, 0.7);
  cairo_set_line_width(cr, o * 0.6);
  cairo_stroke(cr);
}
void meter(cairo_t* cr, double w, double h) { meterPicture(cr, w, h, {90, 200, 90}, 0.35); }
void meterWiggle(cairo_t* cr, double w, double h) { meterPicture(cr, w, h, {150, 240, 150}, 0.55); }
void meterWin(cairo_t* cr, double w, double h) { meterPicture(cr, w, h, {250, 230, 90}, 1); }
void meterHeat(cairo_t* cr, double w, double h) { meterPicture(cr, w, h, {240, 80, 30}, 0.8); }
void meterCold(cairo_t* cr, double w, double h) { meterPicture(cr, w, h, {80, 160, 250}, 0.8); }
void meterGoo(cairo_t* cr, double w, double h) { meterPicture(cr, w, h, {130, 50, 150}, 0.7); }
// A fan's housing over its blades, as wide and tall as its body: a riveted frame round a grille
// whose middle is open, so the blades turn behind it.
void fanHousing(cairo_t* cr, double w, double h) {
  const double o = ink(w, h), cx = w / 2, cy = h / 2, r = h * 0.45;
  roundRect(cr, o, o, w - 2 * o, h - 2 * o, h * 0.14);
  // Starts the circle on its own, so no line joins the frame's outline to it.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, r, 2 * M_PI, 0);
  // Under the even-odd rule the circle inside the frame counts as a hole whichever way it is
  // drawn. The rule belongs to the Cairo context and would last into later shapes, so it is put
  // back after the fill.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  body(cr, kSteel, o, 0, 0, w, h);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  inkLine(cr, o * 1.6, kDarkSteel);
  cairo_new_path(cr);
  for (int k = -2; k <= 2; ++k) {
    // Half the chord of the circle at this bar, so the bars end on the ring: the middle one is a
    // full radius, the outer two, 0.76 of a radius away, about 0.65. The clamp at zero matters if
    // the spacing grows past half a radius, where the root would be of a negative number.
    const double x = cx + k * r * 0.38, half = std::sqrt(std::max(0.0, r * r - (x - cx) * (x - cx)));
    cairo_move_to(cr, x, cy - half);
    cairo_line_to(cr, x, cy + half);
  }
  inkLine(cr, o * 0.9, {60, 64, 74});
  cairo_new_path(cr);
  for (double y : {h * 0.14, h * 0.86}) rivet(cr, w * 0.91, y, h * 0.05);
  for (int k = 0; k < 3; ++k) {
    roundRect(cr, w * 0.05, h * (0.3 + 0.16 * k), w * 0.1, h * 0.07, h * 0.03);
    colour(cr, {40, 44, 52});
    cairo_fill(cr);
  }
  gleam(cr, w * 0.2, h * 0.14, w * 0.14, h * 0.05, 0.5);
}

// A painter takes only the context and the size, so pictures that need a colour, a state or an
// angle have small wrappers that fix those arguments. The first entry with a matching name is
// used, so a repeated name would hide the later one.
const Entry kPainters[] = {
    {"fan_housing.png", fanHousing},
    {"block.png", block},
    {"wood_plug.png", woodPlugIdle},
    {"wood_plug_touched.png", woodPlugTouched},
    {"wood_plug_collide.png", woodPlugCollide},
    {"carrier.png", carrier},
    {"machine_back.png", machineBack},
    {"machine_front.png", machineFront},
    {"motor.png", motor},
    {"gear.png", gear},
    {"gear_on.png", gearOn},
    {"wheel.png", wheel},
    {"fan_blade.png", fanBlade},
    {"fan_blade_2.png", fanBlade2},
    {"vacuum.png", vacuum},
    {"grate.png", grate},
    {"hider.png", hider},
    {"trigger.png", trigger},
    {"particlinator.png", particlinator},
    {"piece_idle.png", pieceIdle},
    {"piece_shoot.png", pieceShoot},
    {"piece_broken.png", pieceBroken},
    {"converter.png", converter},
    {"converter_handle.png", converterHandle},
    {"switch.png", switchOff},
    {"switch_on.png", switchOn},
    {"button.png", pushButton},
    {"corner.png", corner},
    {"generator.png", generator},
    {"generator_gear.png", generatorGear},
    {"meter.png", meter},
    {"meter_wiggle.png", meterWiggle},
    {"meter_win.png", meterWin},
    {"meter_heat.png", meterHeat},
    {"meter_cold.png", meterCold},
    {"meter_goo.png", meterGoo},
};

}  // namespace

// The table points into a constant array that lives as long as the program, so it can be copied
// freely and nothing has to be released.
PainterTable machinePainters() { return {kPainters, std::size(kPainters)}; }

}  // namespace ZelvoTools::ObjectArt
