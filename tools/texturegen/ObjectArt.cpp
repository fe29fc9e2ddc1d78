#include "ObjectArt.h"

#include "GalleryArt.h"
#include "LogoArt.h"

#include <cmath>
#include <cstring>

namespace ZelvoTools {

namespace {

const Rgb kSteel = {128, 138, 152};
const Rgb kDarkSteel = {78, 86, 100};
const Rgb kBrass = {206, 164, 72};
const Rgb kWood = {164, 108, 56};
const Rgb kRed = {206, 62, 52};
const Rgb kGreen = {70, 184, 86};
const Rgb kGlass = {190, 226, 250};
const Rgb kWater = {40, 110, 230};

typedef void (*Painter)(cairo_t* cr, double w, double h);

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
  cairo_save(cr);
  roundRect(cr, x, y, w, h, o * 2);
  cairo_clip(cr);
  const double ph = h / n;
  for (int i = 0; i < n; ++i) {
    const Rgb tone = shade(c, 0.88 + 0.24 * hash01(i, 0, seed));
    cairo_rectangle(cr, x, y + i * ph, w, ph);
    body(cr, tone, 0, x, y + i * ph, x, y + (i + 1) * ph);
    for (int g = 0; g < 4; ++g) {
      const double gy = y + i * ph + ph * (0.2 + 0.2 * g);
      cairo_move_to(cr, x, gy);
      for (double gx = x; gx <= x + w; gx += w / 12)
        cairo_line_to(cr, gx, gy + ph * 0.06 * std::sin(gx * 0.4 + g + i * 2 + seed));
      colour(cr, shade(tone, 0.72), 0.7);
      cairo_set_line_width(cr, std::max(0.6, ph / 14));
      cairo_stroke(cr);
    }
    const double kx = x + w * (0.2 + 0.6 * hash01(i, 1, seed));
    ellipse(cr, kx, y + (i + 0.5) * ph, ph * 0.18, ph * 0.12);
    colour(cr, shade(tone, 0.6));
    cairo_fill(cr);
    cairo_move_to(cr, x, y + i * ph);
    cairo_line_to(cr, x + w, y + i * ph);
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

void gearShape(cairo_t* cr, double cx, double cy, double r, int teeth, double phase) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < teeth * 4; ++i) {
    const double a = phase + i * M_PI / (teeth * 2);
    const double rr = (i % 4 < 2) ? r : r * 0.78;
    if (i == 0)
      cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

void gearPicture(cairo_t* cr, double w, double h, Rgb c, double phase) {
  const double r = std::min(w, h) / 2 - ink(w, h) * 1.5;
  gearShape(cr, w / 2, h / 2, r, 8, phase);
  body(cr, c, ink(w, h), 0, 0, w, h);
  ellipse(cr, w / 2, h / 2, r * 0.45, r * 0.45);
  colour(cr, shade(c, 0.7));
  cairo_fill_preserve(cr);
  inkLine(cr, ink(w, h) * 0.8, kInk);
  cairo_new_path(cr);
  ellipse(cr, w / 2, h / 2, r * 0.18, r * 0.18);
  ball(cr, kDarkSteel, ink(w, h) * 0.6, w / 2, h / 2, r * 0.18);
}

void block(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {132, 128, 124}, o, o, w - 2 * o, h - 2 * o, w * 0.12, o);
  // Cracks and a chipped bevel.
  cairo_move_to(cr, w * 0.2, h * 0.3);
  cairo_line_to(cr, w * 0.35, h * 0.42);
  cairo_line_to(cr, w * 0.32, h * 0.6);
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

void woodPlug(cairo_t* cr, double w, double h, Rgb c) {
  const double o = ink(w, h);
  planks(cr, c, o, o, w - 2 * o, h - 2 * o, 2, o, 7);
  for (double x : {w * 0.12, w * 0.88})
    for (double y : {h * 0.3, h * 0.7}) rivet(cr, x, y, h * 0.07);
}
void woodPlugIdle(cairo_t* cr, double w, double h) { woodPlug(cr, w, h, kWood); }
void woodPlugTouched(cairo_t* cr, double w, double h) {
  glow(cr, {255, 240, 150}, w / 2, h / 2, w / 2);
  woodPlug(cr, w, h, shade(kWood, 1.3));
}
void woodPlugCollide(cairo_t* cr, double w, double h) { woodPlug(cr, w, h, {196, 84, 48}); }

void carrier(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  planks(cr, kWood, o, h * 0.1, w - 2 * o, h * 0.55, 1, o, 11);
  for (int i = 0; i < 4; ++i) {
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
  for (int i = 0; i < 4; ++i) {
    cairo_rectangle(cr, w * 0.18, h * (0.2 + 0.16 * i), w * 0.64, h * 0.06);
    colour(cr, kInk, 0.55);
    cairo_fill(cr);
  }
  for (double x : {w * 0.1, w * 0.9})
    for (double y : {h * 0.1, h * 0.9}) rivet(cr, x, y, w * 0.04);
}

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
  for (int i = 0; i < 5; ++i) {
    cairo_rectangle(cr, w * (0.2 + 0.12 * i), h * 0.24, w * 0.05, h * 0.54);
    colour(cr, shade(kDarkSteel, 1.3));
    cairo_fill(cr);
  }
  plate(cr, kSteel, w * 0.02, h * 0.32, w * 0.1, h * 0.38, 2, o * 0.8);
  plate(cr, kSteel, w * 0.88, h * 0.32, w * 0.1, h * 0.38, 2, o * 0.8);
  cairo_rectangle(cr, w * 0.35, h * 0.82, w * 0.3, h * 0.12);
  body(cr, kBrass, o, 0, h * 0.8, 0, h);
  // The lightning bolt: it runs on power.
  const double bolt[] = {0.55, 0.28, 0.4, 0.52, 0.52, 0.52, 0.45, 0.74, 0.62, 0.46, 0.5, 0.46};
  double pts[12];
  for (int i = 0; i < 6; ++i) pts[2 * i] = bolt[2 * i] * w, pts[2 * i + 1] = bolt[2 * i + 1] * h;
  polygon(cr, pts, 6);
  body(cr, {255, 220, 60}, o * 0.7, 0, h * 0.3, 0, h * 0.7);
}

void gear(cairo_t* cr, double w, double h) { gearPicture(cr, w, h, kSteel, 0); }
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

void fanPicture(cairo_t* cr, double w, double h, double turn) {
  const double o = ink(w, h), r = std::min(w, h) / 2 - o;
  ellipse(cr, w / 2, h / 2, r, r);
  colour(cr, kDarkSteel, 0.35);
  cairo_fill_preserve(cr);
  inkLine(cr, o, kInk);
  cairo_new_path(cr);
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, i * M_PI / 2 + 0.3 + turn);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, r * 0.3, -r * 0.45, r * 0.9, -r * 0.35, r * 0.92, 0);
    cairo_curve_to(cr, r * 0.7, r * 0.18, r * 0.3, r * 0.15, 0, 0);
    cairo_restore(cr);
    body(cr, {120, 176, 214}, o * 0.8, 0, 0, w, h);
  }
  ellipse(cr, w / 2, h / 2, r * 0.18, r * 0.18);
  ball(cr, kBrass, o * 0.8, w / 2, h / 2, r * 0.18);
}
void fanBlade(cairo_t* cr, double w, double h) { fanPicture(cr, w, h, 0); }
void fanBlade2(cairo_t* cr, double w, double h) { fanPicture(cr, w, h, M_PI / 4); }

// A cone-mouthed hose: it blows or sucks along its open end on the right.
void vacuum(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {70, 138, 164}, w * 0.04, h * 0.18, w * 0.5, h * 0.64, h * 0.2, o);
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
  colour(cr, shade({70, 138, 164}, 0.6));
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
  gleam(cr, w * 0.2, h * 0.32, w * 0.12, h * 0.08);
}

void grate(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {60, 64, 70}, o, o, w - 2 * o, h - 2 * o, 2, o);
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
  cairo_restore(cr);
  plate(cr, {220, 110, 196}, w * 0.2, h * 0.12, w * 0.6, h * 0.4, h * 0.12, o);
  gleam(cr, w * 0.35, h * 0.22, w * 0.12, h * 0.05);
}

// A pipe mouth pointing down, with its collar; the touch spout wears a green button band.
void spoutPicture(cairo_t* cr, double w, double h, Rgb band) {
  const double o = ink(w, h);
  plate(cr, kSteel, w * 0.05, h * 0.08, w * 0.9, h * 0.4, h * 0.12, o);
  cairo_rectangle(cr, w * 0.3, h * 0.45, w * 0.4, h * 0.32);
  body(cr, kSteel, o, w * 0.3, 0, w * 0.7, 0);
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
  glow(cr, {190, 110, 255}, w / 2, h * 0.8, w * 0.4);
  spoutPicture(cr, w, h, {168, 96, 216});
}

void valve(cairo_t* cr, double w, double h) {
  const double o = ink(w, h), r = std::min(w, h) / 2 - o * 1.5;
  ellipse(cr, w / 2, h / 2, r, r);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, w / 2, h / 2, r * 0.7, 2 * M_PI, 0);
  body(cr, kRed, o, 0, 0, w, h);
  for (int i = 0; i < 4; ++i) {
    const double a = i * M_PI / 2 + M_PI / 4;
    cairo_move_to(cr, w / 2, h / 2);
    cairo_line_to(cr, w / 2 + r * 0.75 * std::cos(a), h / 2 + r * 0.75 * std::sin(a));
  }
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
  const double funnel[] = {w * 0.04, h * 0.1, w * 0.96, h * 0.1, w * 0.7, h * 0.9, w * 0.3, h * 0.9};
  polygon(cr, funnel, 4);
  body(cr, rim, o, 0, 0, w, h);
  ellipse(cr, w / 2, h * 0.22, w * 0.4, h * 0.12);
  colour(cr, {16, 16, 22});
  cairo_fill(cr);
  for (int i = -3; i <= 3; ++i) {
    cairo_move_to(cr, w / 2 + i * w * 0.1, h * 0.12);
    cairo_line_to(cr, w / 2 + i * w * 0.1, h * 0.32);
  }
  colour(cr, kSteel);
  cairo_set_line_width(cr, o * 0.8);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, w * 0.3, h * (0.45 + 0.14 * i), w * 0.4, h * 0.04);
    colour(cr, shade(rim, 0.6));
    cairo_fill(cr);
  }
}
void drain(cairo_t* cr, double w, double h) { drainPicture(cr, w, h, {92, 96, 118}); }
void relayDrain(cairo_t* cr, double w, double h) { drainPicture(cr, w, h, {136, 108, 176}); }

void particlinator(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {176, 172, 70}, o, h * 0.1, w - 2 * o, h * 0.6, h * 0.2, o);
  for (int i = 0; i < 3; ++i) {
    const double x = w * (0.2 + 0.3 * i);
    cairo_rectangle(cr, x - w * 0.06, h * 0.65, w * 0.12, h * 0.3);
    body(cr, kDarkSteel, o, x - w * 0.06, 0, x + w * 0.06, 0);
  }
  cairo_rectangle(cr, w * 0.1, h * 0.3, w * 0.8, h * 0.1);
  colour(cr, kInk, 0.5);
  cairo_fill(cr);
}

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
  cairo_new_path(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    rivet(cr, w / 2 + w * 0.36 * std::cos(a), h / 2 + h * 0.36 * std::sin(a), w * 0.03);
  }
  for (int i = 0; i < 2; ++i) {
    cairo_move_to(cr, w * (0.3 + 0.4 * i), h * 0.5);
    cairo_line_to(cr, w * (0.38 + 0.24 * i), h * 0.5);
  }
  colour(cr, {255, 255, 255}, 0.4);
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
}

void converterHandle(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, kSteel, o, h * 0.3, w * 0.6, h * 0.4, h * 0.15, o * 0.6);
  ellipse(cr, w * 0.78, h / 2, w * 0.18, h * 0.4);
  ball(cr, {210, 180, 60}, o * 0.6, w * 0.78, h / 2, h * 0.4);
}

// A fluid in a round flask.
void flask(cairo_t* cr, double w, double h, Rgb fluid, bool vapour) {
  const double o = ink(w, h);
  cairo_rectangle(cr, w * 0.4, h * 0.06, w * 0.2, h * 0.3);
  ellipse(cr, w / 2, h * 0.62, w * 0.36, h * 0.34);
  colour(cr, kGlass, 0.5);
  cairo_fill_preserve(cr);
  inkLine(cr, o, kInk);
  cairo_new_path(cr);
  cairo_save(cr);
  ellipse(cr, w / 2, h * 0.62, w * 0.34, h * 0.32);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, vapour ? h * 0.3 : h * 0.52, w, h);
  if (vapour)
    glow(cr, fluid, w / 2, h * 0.62, w * 0.4);
  else
    body(cr, fluid, 0, 0, h * 0.5, 0, h);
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
  cairo_curve_to(cr, w * 0.05, h * 0.75, w * 0.02, h * 0.08, w / 2, h * 0.06);
  cairo_curve_to(cr, w * 0.98, h * 0.08, w * 0.95, h * 0.75, w / 2, h * 0.92);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.35, h * 0.3, 1, w / 2, h / 2, w * 0.55);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.7, 0.86, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 0.18, 0.46, 0.9, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.08, 0.22, 0.55, 0.95);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  inkLine(cr, o, kInk);
  cairo_new_path(cr);
  gleam(cr, w * 0.34, h * 0.28, w * 0.12, h * 0.16, 0.9);
}

// Glass creature: a round body with ears and little feet; filled, it glows with its fluid.
void seedShape(cairo_t* cr, double w, double h) {
  const double r = w * 0.38;
  ellipse(cr, w / 2, h * 0.54, r, r * 0.94);
  ellipse(cr, w * 0.26, h * 0.2, w * 0.1, h * 0.12);
  ellipse(cr, w * 0.74, h * 0.2, w * 0.1, h * 0.12);
  ellipse(cr, w * 0.34, h * 0.9, w * 0.12, h * 0.07);
  ellipse(cr, w * 0.66, h * 0.9, w * 0.12, h * 0.07);
}
void seedPicture(cairo_t* cr, double w, double h, Rgb fill) {
  const double o = ink(w, h);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  seedShape(cr, w, h);
  // A warm ink: wherever the rim blends into the glass it stays redder than the fluid it holds.
  const Rgb rim = {124, 62, 56};
  colour(cr, rim);
  cairo_set_line_width(cr, o * 2);
  cairo_stroke_preserve(cr);
  ball(cr, fill, 0, w / 2, h * 0.5, w * 0.45);
  gleam(cr, w * 0.36, h * 0.36, w * 0.14, h * 0.1, 0.85);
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
    ball(cr, {250, 250, 255}, std::max(0.7, w / 24), x, h / 2, w * 0.2);
    ellipse(cr, x + w * 0.04, h * 0.54, w * 0.1, h * 0.16);
    colour(cr, {20, 20, 34});
    cairo_fill(cr);
    ellipse(cr, x, h * 0.42, w * 0.04, w * 0.04);
    colour(cr, {255, 255, 255});
    cairo_fill(cr);
  }
}
void seedLight(cairo_t* cr, double w, double h) {
  glow(cr, {255, 250, 200}, w / 2, h / 2, w / 2);
  for (int i = 0; i < 4; ++i) {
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
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.7, 1, 0.8, 0.5);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 0.8, 0.7, 1, 0.25);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.6, 0.5);
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, w * 0.05);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  gleam(cr, w * 0.3, h * 0.3, w * 0.1, h * 0.06, 0.7);
}

// A bomb filling its square: the ball lit from the top left with a red band, so it shows on dark
// ground, its cap and a fuse that burns at the tip.
void bombPicture(cairo_t* cr, double w, double h, Rgb c, bool flash) {
  const double o = ink(w, h), r = w * 0.4, cx = w * 0.47, cy = h * 0.57;
  if (flash) glow(cr, {255, 140, 40}, cx, cy, w / 2);
  ellipse(cr, cx, cy, r, r);
  ball(cr, c, o, cx, cy, r);
  cairo_save(cr);
  ellipse(cr, cx, cy, r - o, r - o);
  cairo_clip(cr);
  cairo_new_path(cr);
  ellipse(cr, cx, cy + r * 0.05, r * 1.1, r * 0.22);
  body(cr, flash ? Rgb{255, 220, 90} : Rgb{200, 56, 44}, o * 0.6, cx - r, cy - r * 0.2, cx + r, cy + r * 0.3);
  cairo_restore(cr);
  cairo_rectangle(cr, cx - w * 0.1, h * 0.08, w * 0.2, h * 0.12);
  body(cr, kSteel, o * 0.8, 0, 0, w, 0);
  cairo_move_to(cr, cx + w * 0.04, h * 0.08);
  cairo_curve_to(cr, cx + w * 0.1, h * 0.0, w * 0.78, h * 0.02, w * 0.84, h * 0.1);
  inkLine(cr, o * 1.2, {150, 110, 60});
  cairo_new_path(cr);
  glow(cr, {255, 220, 80}, w * 0.86, h * 0.1, w * 0.14);
  gleam(cr, cx - r * 0.4, cy - r * 0.4, w * 0.12, h * 0.08, 0.8);
}
void bomb(cairo_t* cr, double w, double h) { bombPicture(cr, w, h, {54, 54, 64}, false); }
void bombFlash(cairo_t* cr, double w, double h) { bombPicture(cr, w, h, {236, 100, 40}, true); }

// A lever switch: a plate with a handle thrown left (off, red) or right (on, green).
void switchPicture(cairo_t* cr, double w, double h, bool on) {
  const double o = ink(w, h);
  // The plate fills the switch's square, so the whole of what a finger taps shows.
  plate(cr, kDarkSteel, w * 0.04, h * 0.46, w * 0.92, h * 0.5, h * 0.1, o);
  for (double x : {w * 0.12, w * 0.88}) rivet(cr, x, h * 0.88, w * 0.035);
  const double a = on ? 0.55 : -0.55;
  const double bx = w / 2, by = h * 0.66;
  ellipse(cr, bx, by, w * 0.12, w * 0.08);
  body(cr, kSteel, o, bx - w * 0.12, by - w * 0.08, bx + w * 0.12, by + w * 0.08);
  const double tx = bx + std::sin(a) * h * 0.52, ty = by - std::cos(a) * h * 0.52;
  cairo_move_to(cr, bx, by);
  cairo_line_to(cr, tx, ty);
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
  ellipse(cr, w / 2, h * 0.52, w * 0.34, h * 0.26);
  ball(cr, {236, 196, 56}, o, w / 2, h * 0.5, w * 0.34);
}

void icicle(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  const double shape[] = {w * 0.06, h * 0.04, w * 0.94, h * 0.04, w * 0.7, h * 0.5, w * 0.52, h * 0.97,
                          w * 0.36, h * 0.5};
  polygon(cr, shape, 5);
  body(cr, {196, 236, 255}, o, 0, 0, w, h);
  cairo_move_to(cr, w * 0.3, h * 0.1);
  cairo_line_to(cr, w * 0.46, h * 0.6);
  colour(cr, {255, 255, 255}, 0.8);
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
}

// Hot and cold balls: a glowing ember with its sparks, a frosted snowball with its flake.
struct TemperatureLook {
  Rgb halo, base, marks;
  int strokes;
  double step, inner, outer, twist;
};
void temperatureBall(cairo_t* cr, double w, double h, const TemperatureLook& look) {
  glow(cr, look.halo, w / 2, h / 2, w / 2);
  ellipse(cr, w / 2, h / 2, w * 0.34, h * 0.34);
  ball(cr, look.base, ink(w, h), w / 2, h / 2, w * 0.34);
  for (int i = 0; i < look.strokes; ++i) {
    const double a = i * look.step, b = a + look.twist;
    cairo_move_to(cr, w / 2 + w * look.inner * std::cos(a), h / 2 + h * look.inner * std::sin(a));
    cairo_line_to(cr, w / 2 + w * look.outer * std::cos(b), h / 2 + h * look.outer * std::sin(b));
  }
  colour(cr, look.marks);
  cairo_set_line_width(cr, ink(w, h));
  cairo_stroke(cr);
}
void ballHot(cairo_t* cr, double w, double h) {
  temperatureBall(cr, w, h, {{255, 160, 40}, {236, 80, 30}, {255, 230, 90}, 5, 1.3, 0.08, 0.26, 0.4});
}
void ballCold(cairo_t* cr, double w, double h) {
  temperatureBall(cr, w, h, {{170, 220, 255}, {150, 206, 250}, {255, 255, 255}, 3, M_PI / 3, -0.22, 0.22, 0});
}

// A floating cork raft with a red stripe and a flag: it rides the fluid's surface.
void floater(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  roundRect(cr, w * 0.06, h * 0.42, w * 0.88, h * 0.4, h * 0.18);
  body(cr, {214, 170, 110}, o, 0, h * 0.4, 0, h * 0.8);
  cairo_rectangle(cr, w * 0.08, h * 0.56, w * 0.84, h * 0.1);
  colour(cr, kRed);
  cairo_fill(cr);
  cairo_move_to(cr, w / 2, h * 0.44);
  cairo_line_to(cr, w / 2, h * 0.08);
  inkLine(cr, o * 1.2, kInk);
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

// The villain's pipe in its innocent look: an ordinary elbow of green pipe with a flanged joint;
// only a purple glint at its mouth gives it away.
void evilPipe(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  glow(cr, {170, 60, 220}, w * 0.78, h * 0.22, w * 0.2, 0.6);
  cairo_move_to(cr, w * 0.3, h * 0.95);
  cairo_line_to(cr, w * 0.3, h * 0.45);
  cairo_curve_to(cr, w * 0.3, h * 0.2, w * 0.45, h * 0.12, w * 0.72, h * 0.12);
  cairo_line_to(cr, w * 0.72, h * 0.34);
  cairo_curve_to(cr, w * 0.6, h * 0.34, w * 0.52, h * 0.38, w * 0.52, h * 0.5);
  cairo_line_to(cr, w * 0.52, h * 0.95);
  cairo_close_path(cr);
  body(cr, {110, 150, 120}, o, w * 0.3, 0, w * 0.52, 0);
  roundRect(cr, w * 0.24, h * 0.6, w * 0.34, h * 0.1, h * 0.02);
  body(cr, kSteel, o * 0.8, 0, h * 0.6, 0, h * 0.7);
  roundRect(cr, w * 0.7, h * 0.08, w * 0.1, h * 0.3, w * 0.02);
  body(cr, kSteel, o * 0.8, w * 0.7, 0, w * 0.8, 0);
  gleam(cr, w * 0.36, h * 0.5, w * 0.04, h * 0.12);
}

// The villain's evil lamp: a brass lamp with a sneering purple flame; its other form a smoke shade.
void evilLamp(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  glow(cr, {170, 60, 220}, w / 2, h * 0.3, w * 0.45);
  cairo_move_to(cr, w / 2, h * 0.06);
  cairo_curve_to(cr, w * 0.7, h * 0.25, w * 0.64, h * 0.42, w / 2, h * 0.46);
  cairo_curve_to(cr, w * 0.36, h * 0.42, w * 0.3, h * 0.25, w / 2, h * 0.06);
  body(cr, {180, 90, 230}, o * 0.7, 0, 0, 0, h * 0.5);
  for (double x : {w * 0.44, w * 0.56}) {
    const double brow[] = {x - w * 0.04, h * 0.3, x + w * 0.04, h * 0.33, x, h * 0.36};
    polygon(cr, brow, 3);
    colour(cr, {255, 240, 120});
    cairo_fill(cr);
  }
  cairo_move_to(cr, w * 0.12, h * 0.62);
  cairo_curve_to(cr, w * 0.2, h * 0.44, w * 0.8, h * 0.44, w * 0.9, h * 0.58);
  cairo_curve_to(cr, w * 0.8, h * 0.78, w * 0.3, h * 0.8, w * 0.12, h * 0.62);
  body(cr, kBrass, o, 0, h * 0.45, 0, h * 0.8);
  roundRect(cr, w * 0.3, h * 0.78, w * 0.4, h * 0.14, h * 0.04);
  body(cr, shade(kBrass, 0.8), o, 0, h * 0.78, 0, h * 0.92);
  gleam(cr, w * 0.35, h * 0.56, w * 0.1, h * 0.04);
}
void evilFormPicture(cairo_t* cr, double w, double h, double phase) {
  for (int i = 0; i < 7; ++i) {
    const double a = i * 0.9 + phase, rr = w * (0.16 + 0.06 * hash01(i, 1, 4));
    glow(cr, i % 2 ? Rgb{120, 40, 150} : Rgb{70, 20, 90}, w / 2 + w * 0.2 * std::cos(a),
         h / 2 + h * 0.2 * std::sin(a), rr * 1.6, 0.8);
  }
  for (double x : {w * 0.4, w * 0.6}) {
    ellipse(cr, x, h * 0.45, w * 0.05, h * 0.03);
    colour(cr, {255, 220, 80});
    cairo_fill(cr);
  }
}

void evilForm(cairo_t* cr, double w, double h) { evilFormPicture(cr, w, h, 0); }
void evilForm2(cairo_t* cr, double w, double h) { evilFormPicture(cr, w, h, 0.5); }

void rayEmitterPicture(cairo_t* cr, double w, double h, bool on) {
  // A lamp-headed emitter on a stand; its lens glows while it shoots.
  const double o = ink(w, h);
  plate(cr, kDarkSteel, w * 0.3, h * 0.6, w * 0.4, h * 0.34, 3, o);
  ellipse(cr, w / 2, h * 0.42, w * 0.34, h * 0.3);
  ball(cr, kSteel, o, w / 2, h * 0.42, w * 0.34);
  ellipse(cr, w / 2, h * 0.42, w * 0.18, h * 0.16);
  ball(cr, on ? Rgb{255, 220, 120} : Rgb{150, 90, 60}, o * 0.8, w / 2, h * 0.42, w * 0.18);
  if (on) glow(cr, {255, 200, 80}, w / 2, h * 0.42, w * 0.4);
  gleam(cr, w * 0.44, h * 0.36, w * 0.06, h * 0.04, 0.9);
}
void rayEmitter(cairo_t* cr, double w, double h) { rayEmitterPicture(cr, w, h, false); }
void rayEmitterOn(cairo_t* cr, double w, double h) { rayEmitterPicture(cr, w, h, true); }

// Portal chain.
// The light between the portal's pillars.
void portalSwirl(cairo_t* cr, double w, double h) {
  const double o = ink(w, h) * 0.8;
  cairo_save(cr);
  ellipse(cr, w / 2, h * 0.55, w * 0.3, h * 0.4);
  cairo_clip(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.6, 1, w / 2, h * 0.55, w * 0.34);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.4, 0.62, 0.42, 0.95);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.18, 0.08, 0.36);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  for (int i = 0; i < 3; ++i) {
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
  ellipse(cr, w / 2, h * 0.1, w * 0.05, w * 0.05);
  ball(cr, {120, 250, 160}, o, w / 2, h * 0.1, w * 0.05);
}

// A stone archway with a swirl of light between its pillars: the level's way out.
void portalFrame(cairo_t* cr, double w, double h) {
  portalSwirl(cr, w, h);
  portalArch(cr, w, h);
}

void portalBeam(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.6, 0.85, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.3, 0.7, 0.9, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 0.7, 0.7, 0.9, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.85, 1, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (int i = 0; i < 8; ++i) {
    ellipse(cr, w * (0.3 + 0.4 * hash01(i, 0, 3)), h * (i + 0.5) / 8, w * 0.06, w * 0.06);
    colour(cr, {255, 255, 255}, 0.9);
    cairo_fill(cr);
  }
}

void mirror(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, kBrass, o, h * 0.1, w - 2 * o, h * 0.8, h * 0.3, o);
  cairo_rectangle(cr, w * 0.05, h * 0.28, w * 0.9, h * 0.44);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.95, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.4, 0.5, 0.65, 0.8);
  cairo_pattern_add_color_stop_rgb(p, 0.55, 0.95, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.55, 0.7);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A door of planks in a stone frame, closed with a bar, or open on darkness.
void doorClosed(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  cairo_save(cr);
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
  if (shut) {
    cairo_rectangle(cr, o, h * 0.55, w - 2 * o, h * 0.1);
    body(cr, kDarkSteel, o, 0, h * 0.55, 0, h * 0.65);
  }
}
void doorVroonOpen(cairo_t* cr, double w, double h) { doorVroon(cr, w, h, false); }
void doorVroonShut(cairo_t* cr, double w, double h) { doorVroon(cr, w, h, true); }

void smokePicture(cairo_t* cr, double w, double h, Rgb c) {
  for (int i = 0; i < 6; ++i) {
    const double a = i * 1.05, d = w * 0.16;
    glow(cr, shade(c, 0.85 + 0.3 * hash01(i, 0, 8)), w / 2 + d * std::cos(a), h / 2 + d * std::sin(a), w * 0.3,
         0.7);
  }
}
void smoke(cairo_t* cr, double w, double h) { smokePicture(cr, w, h, {224, 224, 230}); }
void smokePurple(cairo_t* cr, double w, double h) { smokePicture(cr, w, h, {168, 70, 210}); }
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
  cairo_rectangle(cr, w * 0.2, h * 0.02, w * 0.12, h * 0.12);
  cairo_rectangle(cr, w * 0.68, h * 0.02, w * 0.12, h * 0.12);
  body(cr, kBrass, o * 0.7, 0, 0, w, 0);
  for (double x : {w * 0.06, w * 0.94})
    for (double y : {h * 0.2, h * 0.86}) rivet(cr, x, y, w * 0.025);
}

void meterPicture(cairo_t* cr, double w, double h, Rgb c, double level) {
  const double o = ink(w, h);
  plate(cr, kDarkSteel, o, o, w - 2 * o, h - 2 * o, w * 0.3, o);
  cairo_rectangle(cr, w * 0.28, h * 0.1 + h * 0.8 * (1 - level), w * 0.44, h * 0.8 * level);
  body(cr, c, 0, w * 0.28, 0, w * 0.72, 0);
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

// Hub: play buttons and the weekly stars.
void playPill(cairo_t* cr, double w, double h, Rgb c) {
  const double o = ink(w, h);
  plate(cr, c, o, o, w - 2 * o, h - 2 * o, h / 2, o);
  // The hub writes its caption across the middle: the pill carries no mark there, only a rim of
  // light along its lower edge.
  cairo_move_to(cr, w * 0.2, h - o * 2.2);
  cairo_line_to(cr, w * 0.8, h - o * 2.2);
  cairo_set_line_width(cr, o * 0.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_stroke(cr);
  gleam(cr, w * 0.3, h * 0.3, w * 0.2, h * 0.12, 0.5);
}
void playNormal(cairo_t* cr, double w, double h) { playPill(cr, w, h, {60, 170, 80}); }
void playPressed(cairo_t* cr, double w, double h) { playPill(cr, w, h, {40, 130, 60}); }

void starShape(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    if (i == 0)
      cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}
void weeklyStars(cairo_t* cr, double w, double h, int n) {
  const double o = ink(w, h);
  plate(cr, {60, 54, 80}, o, o, w - 2 * o, h - 2 * o, h * 0.3, o);
  // The stars along the bottom, under the button's caption.
  for (int i = 0; i < 3; ++i) {
    starShape(cr, w * (0.36 + 0.14 * i), h * 0.74, h * 0.2);
    body(cr, i < n ? Rgb{250, 206, 40} : Rgb{110, 110, 122}, o * 0.7, 0, 0, w, h);
  }
}
void stars0(cairo_t* cr, double w, double h) { weeklyStars(cr, w, h, 0); }
void stars1(cairo_t* cr, double w, double h) { weeklyStars(cr, w, h, 1); }
void stars2(cairo_t* cr, double w, double h) { weeklyStars(cr, w, h, 2); }
void stars3(cairo_t* cr, double w, double h) { weeklyStars(cr, w, h, 3); }

// One torch flame per frame, swaying.
void flame(cairo_t* cr, double w, double h, double sway) {
  glow(cr, {255, 170, 50}, w / 2, h * 0.6, w * 0.5);
  cairo_move_to(cr, w / 2 + sway * w, h * 0.06);
  cairo_curve_to(cr, w * 0.95, h * 0.5, w * 0.85, h * 0.95, w / 2, h * 0.95);
  cairo_curve_to(cr, w * 0.15, h * 0.95, w * 0.05, h * 0.5, w / 2 + sway * w, h * 0.06);
  body(cr, {250, 140, 30}, 0, 0, 0, 0, h);
  cairo_move_to(cr, w / 2 + sway * w * 0.5, h * 0.4);
  cairo_curve_to(cr, w * 0.75, h * 0.7, w * 0.7, h * 0.9, w / 2, h * 0.9);
  cairo_curve_to(cr, w * 0.3, h * 0.9, w * 0.25, h * 0.7, w / 2 + sway * w * 0.5, h * 0.4);
  body(cr, {255, 236, 120}, 0, 0, h * 0.4, 0, h);
}
void torch1(cairo_t* cr, double w, double h) { flame(cr, w, h, -0.15); }
void torch2(cairo_t* cr, double w, double h) { flame(cr, w, h, 0.05); }
void torch3(cairo_t* cr, double w, double h) { flame(cr, w, h, 0.18); }
void torch4(cairo_t* cr, double w, double h) { flame(cr, w, h, -0.02); }

// The seed bells on the level's bar: an empty glass, a saved seed glowing, a broken one.
void bellBlank(cairo_t* cr, double w, double h) { seedPicture(cr, w, h, {150, 170, 190}); }
void bellFull(cairo_t* cr, double w, double h) {
  glow(cr, {255, 240, 150}, w / 2, h / 2, w / 2);
  seedPicture(cr, w, h, {250, 206, 50});
}
void bellDestroyed(cairo_t* cr, double w, double h) {
  seedPicture(cr, w, h, {120, 50, 40});
  cairo_move_to(cr, w * 0.3, h * 0.3);
  cairo_line_to(cr, w * 0.5, h * 0.5);
  cairo_line_to(cr, w * 0.42, h * 0.62);
  cairo_line_to(cr, w * 0.7, h * 0.8);
  colour(cr, kInk);
  cairo_set_line_width(cr, ink(w, h));
  cairo_stroke(cr);
}

// A pipe's joint seen end on: a flanged collar round the bore, its bolts; the angle's tint.
void elbowPicture(cairo_t* cr, double w, double h, Rgb c) {
  const double o = ink(w, h), r = std::min(w, h) / 2 - o * 1.5;
  ellipse(cr, w / 2, h / 2, r, r);
  ball(cr, c, o, w / 2, h / 2, r);
  ellipse(cr, w / 2, h / 2, r * 0.55, r * 0.55);
  ball(cr, shade(c, 0.7), o * 0.7, w / 2, h / 2, r * 0.55);
  for (int i = 0; i < 4; ++i) {
    const double a = i * M_PI / 2 + M_PI / 4;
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

struct Entry {
  const char* name;
  Painter paint;
};

// A fan's housing over its blades, as wide and tall as its body: a riveted frame round a grille
// whose middle is open, so the blades turn behind it.
void fanHousing(cairo_t* cr, double w, double h) {
  const double o = ink(w, h), cx = w / 2, cy = h / 2, r = h * 0.45;
  roundRect(cr, o, o, w - 2 * o, h - 2 * o, h * 0.14);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, r, 2 * M_PI, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  body(cr, kSteel, o, 0, 0, w, h);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  inkLine(cr, o * 1.6, kDarkSteel);
  cairo_new_path(cr);
  for (int k = -2; k <= 2; ++k) {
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

// The light behind a buried collectible, which the world turns.
void collectibleRing(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = w * 0.42;
  glow(cr, {255, 240, 160}, cx, cy, w / 2, 0.8);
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
  cairo_stroke_preserve(cr);
  colour(cr, {255, 226, 110});
  cairo_set_line_width(cr, w * 0.04);
  cairo_stroke(cr);
}

void colDuck(cairo_t* cr, double w, double) { paintMedal("duck", cr, w); }
void colBoot(cairo_t* cr, double w, double) { paintMedal("boot", cr, w); }
void colClock(cairo_t* cr, double w, double) { paintMedal("clock", cr, w); }
void colGear(cairo_t* cr, double w, double) { paintMedal("gear", cr, w); }
void colGem(cairo_t* cr, double w, double) { paintMedal("gem", cr, w); }

const Entry kPainters[] = {
    {"fan_housing.png", fanHousing},
    {"collectible_ring.png", collectibleRing},
    {"col_duck.png", colDuck},
    {"col_boot.png", colBoot},
    {"col_clock.png", colClock},
    {"col_gear.png", colGear},
    {"col_gem.png", colGem},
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
    {"spout.png", spout},
    {"spout_touch.png", spoutTouch},
    {"portal_spout.png", portalSpout},
    {"valve.png", valve},
    {"relay_drain.png", relayDrain},
    {"drain.png", drain},
    {"particlinator.png", particlinator},
    {"piece_idle.png", pieceIdle},
    {"piece_shoot.png", pieceShoot},
    {"piece_broken.png", pieceBroken},
    {"converter.png", converter},
    {"converter_handle.png", converterHandle},
    {"fluid_water.png", fluidWater},
    {"fluid_oil.png", fluidOil},
    {"fluid_steam.png", fluidSteam},
    {"fluid_toxic.png", fluidToxic},
    {"balloon.png", balloon},
    {"seed_glass.png", seedGlass},
    {"seed_fill.png", seedFill},
    {"seed_eye.png", seedEye},
    {"seed_light.png", seedLight},
    {"seed_film.png", seedFilm},
    {"bomb.png", bomb},
    {"bomb_flash.png", bombFlash},
    {"switch.png", switchOff},
    {"switch_on.png", switchOn},
    {"button.png", pushButton},
    {"icicle.png", icicle},
    {"ball_hot.png", ballHot},
    {"ball_cold.png", ballCold},
    {"floater.png", floater},
    {"floater_braced.png", floaterBraced},
    {"evil_lamp.png", evilLamp},
    {"evil_pipe.png", evilPipe},
    {"evil_form.png", evilForm},
    {"evil_form_2.png", evilForm2},
    {"ray_emitter.png", rayEmitter},
    {"ray_emitter_on.png", rayEmitterOn},
    {"portal_frame.png", portalFrame},
    {"portal_back_v3_01.png", portalSwirl},
    {"portal_front_v3_01.png", portalArch},
    {"portal_beam.png", portalBeam},
    {"mirror.png", mirror},
    {"door_closed.png", doorClosed},
    {"door_open.png", doorOpen},
    {"door_frame.png", doorFrame},
    {"door_vroon.png", doorVroonOpen},
    {"door_vroon_shut.png", doorVroonShut},
    {"smoke.png", smoke},
    {"smoke_purple.png", smokePurple},
    {"corner.png", corner},
    {"generator.png", generator},
    {"generator_gear.png", generatorGear},
    {"meter.png", meter},
    {"meter_wiggle.png", meterWiggle},
    {"meter_win.png", meterWin},
    {"meter_heat.png", meterHeat},
    {"meter_cold.png", meterCold},
    {"meter_goo.png", meterGoo},
    {"UI_Movies_btn_play_normal.png", playNormal},
    {"UI_Movies_btn_play_pressed.png", playPressed},
    {"lotw_stars_0.png", stars0},
    {"lotw_stars_1.png", stars1},
    {"lotw_stars_2.png", stars2},
    {"lotw_stars_3.png", stars3},
    {"torch_1.png", torch1},
    {"torch_2.png", torch2},
    {"torch_3.png", torch3},
    {"torch_4.png", torch4},
    {"bell_blank.png", bellBlank},
    {"bell_full.png", bellFull},
    {"bell_Destroyed.png", bellDestroyed},
    {"pipe_elbow_straight.png", elbowStraight},
    {"pipe_elbow_80.png", elbow80},
    {"pipe_elbow_90.png", elbow90},
    {"pipe_elbow_120.png", elbow120},
    {"pipe_marker.png", pipeMarker},
};

// The interface sheet's panels, buttons, banners and bars: stretched by the layouts, so each keeps
// its shading along one axis and its rim thin.
void panel(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {236, 224, 192}, o, o, w - 2 * o, h - 2 * o, w * 0.14, o);
  roundRect(cr, w * 0.1, h * 0.1, w * 0.8, h * 0.8, w * 0.1);
  colour(cr, {150, 120, 80}, 0.35);
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
}
void buttonPicture(cairo_t* cr, double w, double h, Rgb c) {
  const double o = ink(w, h);
  plate(cr, c, o, o, w - 2 * o, h - 2 * o, h * 0.35, o);
  roundRect(cr, w * 0.08, h * 0.14, w * 0.84, h * 0.3, h * 0.15);
  colour(cr, {255, 255, 255}, 0.28);
  cairo_fill(cr);
}
void uiButton(cairo_t* cr, double w, double h) { buttonPicture(cr, w, h, {70, 160, 90}); }
void uiButtonHilight(cairo_t* cr, double w, double h) { buttonPicture(cr, w, h, {130, 215, 150}); }
void playSquare(cairo_t* cr, double w, double h) {
  buttonPicture(cr, w, h, {60, 180, 80});
  const double tri[] = {w * 0.38, h * 0.28, w * 0.72, h * 0.5, w * 0.38, h * 0.72};
  polygon(cr, tri, 3);
  body(cr, {255, 255, 255}, ink(w, h) * 0.7, 0, 0, 0, h);
}
void banner(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  const double ribbon[] = {o, h * 0.15, w - o, h * 0.15, w * 0.94, h * 0.5, w - o, h * 0.85, o, h * 0.85, w * 0.06, h * 0.5};
  polygon(cr, ribbon, 6);
  body(cr, {48, 90, 164}, o, 0, 0, 0, h);
  cairo_move_to(cr, w * 0.1, h * 0.26);
  cairo_line_to(cr, w * 0.9, h * 0.26);
  cairo_move_to(cr, w * 0.1, h * 0.74);
  cairo_line_to(cr, w * 0.9, h * 0.74);
  colour(cr, {250, 210, 80}, 0.8);
  cairo_set_line_width(cr, o * 0.8);
  cairo_stroke(cr);
}
void pictureFrame(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  cairo_rectangle(cr, o, o, w - 2 * o, h - 2 * o);
  cairo_rectangle(cr, w * 0.2, h * 0.2, w * 0.6, h * 0.6);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  body(cr, {176, 124, 64}, o, 0, 0, w, h);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_rectangle(cr, w * 0.2, h * 0.2, w * 0.6, h * 0.6);
  body(cr, {70, 74, 96}, o * 0.6, 0, 0, w, h);
}
void cover(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  body(cr, {26, 36, 48}, 0, 0, 0, w, h);
}
void barBack(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {44, 44, 56}, o, o, w - 2 * o, h - 2 * o, h * 0.4, o);
}
void barFill(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, {240, 200, 40}, o, o, w - 2 * o, h - 2 * o, h * 0.4, o);
  roundRect(cr, w * 0.04, h * 0.2, w * 0.92, h * 0.22, h * 0.1);
  colour(cr, {255, 255, 255}, 0.4);
  cairo_fill(cr);
}

void logo(cairo_t* cr, double w, double h) { drawLogo(cr, 0, 0, w, h); }

// A chapter's padlock: a brass body with its keyhole under a steel shackle.
void padlock(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  cairo_new_path(cr);
  cairo_arc_negative(cr, w / 2, h * 0.42, w * 0.3, 0, M_PI);
  cairo_line_to(cr, w * 0.2 + w * 0.12, h * 0.42);
  cairo_arc(cr, w / 2, h * 0.42, w * 0.18, M_PI, 0);
  cairo_close_path(cr);
  body(cr, kSteel, o, w * 0.2, h * 0.1, w * 0.8, h * 0.45);
  roundBody(cr, kBrass, o, w * 0.1, h * 0.4, w * 0.8, h * 0.54, w * 0.1);
  cairo_new_path(cr);
  cairo_arc(cr, w / 2, h * 0.6, w * 0.08, 0, 2 * M_PI);
  cairo_move_to(cr, w * 0.46, h * 0.62);
  cairo_line_to(cr, w * 0.44, h * 0.8);
  cairo_line_to(cr, w * 0.56, h * 0.8);
  cairo_line_to(cr, w * 0.54, h * 0.62);
  colour(cr, kInk);
  cairo_fill(cr);
  gleam(cr, w * 0.3, h * 0.5, w * 0.12, h * 0.05, 0.6);
}

// A gold coin: a lit disc with a raised rim and a star struck in it.
void coinPicture(cairo_t* cr, double w, double h) {
  const double o = ink(w, h), r = std::min(w, h) / 2 - o;
  cairo_new_path(cr);
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
  ball(cr, {240, 190, 40}, o, w / 2, h / 2, r);
  cairo_new_path(cr);
  cairo_arc(cr, w / 2, h / 2, r * 0.72, 0, 2 * M_PI);
  colour(cr, {190, 130, 20});
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.22 : r * 0.5;
    cairo_line_to(cr, w / 2 + rr * std::cos(a), h / 2 + rr * std::sin(a));
  }
  cairo_close_path(cr);
  body(cr, {255, 226, 110}, o * 0.6, w * 0.3, h * 0.3, w * 0.7, h * 0.7);
  gleam(cr, w * 0.36, h * 0.3, w * 0.12, h * 0.07, 0.7);
}

// Over a locked chapter's picture: the picture shows through dimmed, inside a dark frame.
void lockedCover(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  cairo_rectangle(cr, 0, 0, w, h);
  colour(cr, {20, 24, 34}, 0.62);
  cairo_fill(cr);
  cairo_rectangle(cr, o, o, w - 2 * o, h - 2 * o);
  cairo_rectangle(cr, w * 0.08, h * 0.08, w * 0.84, h * 0.84);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  body(cr, {90, 92, 104}, o, 0, 0, w, h);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

const Entry kInterfacePainters[] = {
    {"logo.png", logo},
    {"padlock.png", padlock},
    {"locked_cover.png", lockedCover},
    {"coin.png", coinPicture},
    {"panel_large.png", panel},
    {"button_play.png", playSquare}, {"panel.png", panel},
    {"button.png", uiButton},         {"button_hilight.png", uiButtonHilight},
    {"banner.png", banner},           {"picture_frame.png", pictureFrame},
    {"cover.png", cover},             {"bar_back.png", barBack},
    {"bar_fill.png", barFill},
};

}  // namespace

Picture paintedPicture(const std::string& name, int width, int height) {
  Canvas canvas(width, height);
  paintAtlasPicture("level", name, canvas);
  return canvas.picture();
}

bool paintAtlasPicture(const std::string& sheet, const std::string& name, Canvas& canvas) {
  auto run = [&](const Entry* table, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (name == table[i].name) {
        table[i].paint(canvas.cr(), canvas.width(), canvas.height());
        return true;
      }
    return false;
  };
  if (sheet == "ui") return run(kInterfacePainters, sizeof(kInterfacePainters) / sizeof(Entry));
  return run(kPainters, sizeof(kPainters) / sizeof(Entry));
}

}  // namespace ZelvoTools
