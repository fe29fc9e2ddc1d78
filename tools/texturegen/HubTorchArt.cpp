// The hub's play buttons and weekly stars, and the torch's flames, one per frame.
#include "ObjectArtParts.h"

#include <cmath>
#include <iterator>

namespace ZelvoTools::ObjectArt {

namespace {

// Hub: play buttons and the weekly stars.
void playPill(cairo_t* cr, double w, double h, Rgb c) {
  // The plate is inset by the ink width o on each side so that its outline isn't cut off at the
  // picture's edge. A corner radius of half the height rounds the ends fully.
  const double o = ink(w, h);
  plate(cr, c, o, o, w - 2 * o, h - 2 * o, h / 2, o);
  // The hub writes its caption across the middle: the pill carries no mark there, only a rim of
  // light along its lower edge.
  cairo_move_to(cr, w * 0.2, h - o * 2.2);
  // The plate's lower edge is at h - o, so the line lies 1.2 o above it. It stops at 20% and 80%
  // of the width to stay clear of the round ends.
  cairo_line_to(cr, w * 0.8, h - o * 2.2);
  cairo_set_line_width(cr, o * 0.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_stroke(cr);
  gleam(cr, w * 0.3, h * 0.3, w * 0.2, h * 0.12, 0.5);
}
void playNormal(cairo_t* cr, double w, double h) { playPill(cr, w, h, {60, 170, 80}); }
// Only the colour is darker than in the normal state; the shape is the same, so the button doesn't
// shift when pressed.
void playPressed(cairo_t* cr, double w, double h) { playPill(cr, w, h, {40, 130, 60}); }

void starShape(cairo_t* cr, double cx, double cy, double r) {
  // Starts afresh, so no line runs in from a point left on the path. The ten corners below
  // alternate between r and 0.45 r, beginning at the top.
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
    // The centres are at 36%, 50% and 64% of the width, so the row is centred.
    starShape(cr, w * (0.36 + 0.14 * i), h * 0.74, h * 0.2);
    // The first n stars are gold and the rest grey: with n 2, stars 0 and 1 are gold and star 2 is
    // grey. n 0 leaves all three grey.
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
  // sway is a share of the width and moves only the tip, while the foot stays at the middle. With
  // w 100 and sway -0.15 the tip is at x 35.
  cairo_move_to(cr, w / 2 + sway * w, h * 0.06);
  cairo_curve_to(cr, w * 0.95, h * 0.5, w * 0.85, h * 0.95, w / 2, h * 0.95);
  cairo_curve_to(cr, w * 0.15, h * 0.95, w * 0.05, h * 0.5, w / 2 + sway * w, h * 0.06);
  body(cr, {250, 140, 30}, 0, 0, 0, 0, h);
  // The inner flame leans half as far, to x 42.5 in the same case, and is painted second to lie on
  // the outer one.
  cairo_move_to(cr, w / 2 + sway * w * 0.5, h * 0.4);
  cairo_curve_to(cr, w * 0.75, h * 0.7, w * 0.7, h * 0.9, w / 2, h * 0.9);
  cairo_curve_to(cr, w * 0.3, h * 0.9, w * 0.25, h * 0.7, w / 2 + sway * w * 0.5, h * 0.4);
  body(cr, {255, 236, 120}, 0, 0, h * 0.4, 0, h);
}
void torch1(cairo_t* cr, double w, double h) { flame(cr, w, h, -0.15); }
void torch2(cairo_t* cr, double w, double h) { flame(cr, w, h, 0.05); }
void torch3(cairo_t* cr, double w, double h) { flame(cr, w, h, 0.18); }
void torch4(cairo_t* cr, double w, double h) { flame(cr, w, h, -0.02); }

// Ties each picture's file name to the function that paints it; a new picture needs an entry here
// to be part of the table handed out.
const Entry kPainters[] = {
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
};

}  // namespace

PainterTable hubTorchPainters() { return {kPainters, std::size(kPainters)}; }

}  // namespace ZelvoTools::ObjectArt
