// What harms or heats: bombs, icicles, the hot and cold balls, the villain's pipe, lamp and
// forms, and the ray emitter with its mirror.
#include "ObjectArtParts.h"

#include <cmath>
#include <iterator>

namespace ZelvoTools::ObjectArt {

namespace {

// A bomb filling its square: the ball lit from the top left with a red band, so it shows on dark
// ground, its cap and a fuse that burns at the tip.
void bombPicture(cairo_t* cr, double w, double h, Rgb c, bool flash) {
  // The measures are shares of the square, with the ball set low and a little left to leave room
  // for the fuse. At 100 by 100 the radius is 40 around (47, 57), so the ball spans x 7 to 87 and
  // y 17 to 97.
  const double o = ink(w, h), r = w * 0.4, cx = w * 0.47, cy = h * 0.57;
  if (flash) glow(cr, {255, 140, 40}, cx, cy, w / 2);
  ellipse(cr, cx, cy, r, r);
  ball(cr, c, o, cx, cy, r);
  // The band is 1.1 radii wide and would stick out past the ball, so it is clipped to the circle
  // inside the outline. The restore lifts the clip; without it the cap and fuse above the ball
  // would be cut away.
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
void icicle(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  const double shape[] = {w * 0.06, h * 0.04, w * 0.94, h * 0.04, w * 0.7, h * 0.5, w * 0.52, h * 0.97,
                          w * 0.36, h * 0.5};
  polygon(cr, shape, 5);
  body(cr, {196, 236, 255}, o, 0, 0, w, h);
  cairo_move_to(cr, w * 0.3, h * 0.1);
  cairo_line_to(cr, w * 0.46, h * 0.6);
  // cairo_stroke clears the path by itself, so no cairo_new_path is needed after the streak.
  colour(cr, {255, 255, 255}, 0.8);
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
}

// Hot and cold balls: a glowing ember with its sparks, a frosted snowball with its flake.
struct TemperatureLook {
  Rgb halo, base, marks;
  int strokes;
  // step is the angle in radians from one stroke to the next, and twist is added to the angle of
  // the outer end only. inner and outer are shares of the width and height; a negative inner
  // starts the stroke on the far side of the centre.
  double step, inner, outer, twist;
};
void temperatureBall(cairo_t* cr, double w, double h, const TemperatureLook& look) {
  glow(cr, look.halo, w / 2, h / 2, w / 2);
  ellipse(cr, w / 2, h / 2, w * 0.34, h * 0.34);
  ball(cr, look.base, ink(w, h), w / 2, h / 2, w * 0.34);
  for (int i = 0; i < look.strokes; ++i) {
    // Traced for the hot ball's first stroke: it starts at angle 0, at (0.58 w, 0.5 h), and ends
    // at angle 0.4 and 0.26 out, at about (0.74 w, 0.6 h). The twist makes the sparks lean like a
    // whirl.
    const double a = i * look.step, b = a + look.twist;
    cairo_move_to(cr, w / 2 + w * look.inner * std::cos(a), h / 2 + h * look.inner * std::sin(a));
    cairo_line_to(cr, w / 2 + w * look.outer * std::cos(b), h / 2 + h * look.outer * std::sin(b));
  }
  colour(cr, look.marks);
  cairo_set_line_width(cr, ink(w, h));
  cairo_stroke(cr);
}
void ballHot(cairo_t* cr, double w, double h) {
  // Five strokes 1.3 apart nearly fill the turn: the last is at 5.2, leaving a slightly smaller
  // gap of about 1.08 before the first.
  temperatureBall(cr, w, h, {{255, 160, 40}, {236, 80, 30}, {255, 230, 90}, 5, 1.3, 0.08, 0.26, 0.4});
}
void ballCold(cairo_t* cr, double w, double h) {
  // With inner at -0.22 and outer at 0.22 each stroke crosses the whole flake, so three strokes 60
  // degrees apart give six arms. A twist of 0 keeps them straight.
  temperatureBall(cr, w, h, {{170, 220, 255}, {150, 206, 250}, {255, 255, 255}, 3, M_PI / 3, -0.22, 0.22, 0});
}
// The villain's pipe in its innocent look: an ordinary elbow of green pipe with a flanged joint;
// only a purple glint at its mouth gives it away.
void evilPipe(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  glow(cr, {170, 60, 220}, w * 0.78, h * 0.22, w * 0.2, 0.6);
  // The outline goes up the pipe's outer side, over the bend to the mouth, and back along the
  // inner side. The foot is 0.22 w wide; the joint and the flange are painted later and are wider,
  // so they overlap the pipe's edges and hide its cut end.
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
  // Both eyes use the same slanted triangle, moved but not mirrored. They follow the flame because
  // they lie on it.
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
    // Seven puffs 0.9 radians apart make 6.3, just over a full turn, so the ring closes almost
    // evenly. The phase turns the ring but isn't passed to hash01, so a puff has the same size in
    // both forms.
    const double a = i * 0.9 + phase, rr = w * (0.16 + 0.06 * hash01(i, 1, 4));
    glow(cr, i % 2 ? Rgb{120, 40, 150} : Rgb{70, 20, 90}, w / 2 + w * 0.2 * std::cos(a),
         h / 2 + h * 0.2 * std::sin(a), rr * 1.6, 0.8);
  }
  // The eyes take no phase: they stay in place while the smoke turns around them from one form to
  // the other.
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
  // Only the lens colour and the glow depend on the state. The shapes are the same in both
  // pictures, so swapping one for the other doesn't make the emitter jump.
  ball(cr, on ? Rgb{255, 220, 120} : Rgb{150, 90, 60}, o * 0.8, w / 2, h * 0.42, w * 0.18);
  if (on) glow(cr, {255, 200, 80}, w / 2, h * 0.42, w * 0.4);
  gleam(cr, w * 0.44, h * 0.36, w * 0.06, h * 0.04, 0.9);
}
void rayEmitter(cairo_t* cr, double w, double h) { rayEmitterPicture(cr, w, h, false); }
void rayEmitterOn(cairo_t* cr, double w, double h) { rayEmitterPicture(cr, w, h, true); }
void mirror(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  plate(cr, kBrass, o, h * 0.1, w - 2 * o, h * 0.8, h * 0.3, o);
  cairo_rectangle(cr, w * 0.05, h * 0.28, w * 0.9, h * 0.44);
  // The gradient runs from corner to corner. The quick change from dark at 0.4 to almost white at
  // 0.55 reads as a slanting streak of reflected light.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.95, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.4, 0.5, 0.65, 0.8);
  cairo_pattern_add_color_stop_rgb(p, 0.55, 0.95, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.55, 0.7);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context holds its own reference to the pattern it was given, so this releases only the one
  // made here.
  cairo_pattern_destroy(p);
}

const Entry kPainters[] = {
    {"bomb.png", bomb},
    {"bomb_flash.png", bombFlash},
    {"icicle.png", icicle},
    {"ball_hot.png", ballHot},
    {"ball_cold.png", ballCold},
    {"evil_lamp.png", evilLamp},
    {"evil_pipe.png", evilPipe},
    {"evil_form.png", evilForm},
    {"evil_form_2.png", evilForm2},
    {"ray_emitter.png", rayEmitter},
    {"ray_emitter_on.png", rayEmitterOn},
    {"mirror.png", mirror},
};

}  // namespace

// The table is static, so the pointer handed out stays valid after the return. The count goes with
// it because a pointer doesn't carry the array's length.
PainterTable hazardPainters() { return {kPainters, std::size(kPainters)}; }

}  // namespace ZelvoTools::ObjectArt
