// The interface sheet: the logo, padlock, coin and locked cover, and the panels, buttons, banners
// and bars the layouts stretch.
#include "ObjectArtParts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "LogoArt.h"

namespace ZelvoTools::ObjectArt {

namespace {

// The interface sheet's panels, buttons, banners and bars: stretched by the layouts, so each keeps
// its shading along one axis and its rim thin.
void panel(cairo_t* cr, double w, double h) {
  // The same o serves as the margin round the plate and as the width of the inner line, so both
  // scale together.
  const double o = ink(w, h);
  plate(cr, {236, 224, 192}, o, o, w - 2 * o, h - 2 * o, w * 0.14, o);
  roundRect(cr, w * 0.1, h * 0.1, w * 0.8, h * 0.8, w * 0.1);
  colour(cr, {150, 120, 80}, 0.35);
  cairo_set_line_width(cr, o);
  cairo_stroke(cr);
}
// All the buttons share this shape and differ in colour, so a button and its highlighted form line
// up when swapped.
void buttonPicture(cairo_t* cr, double w, double h, Rgb c) {
  const double o = ink(w, h);
  plate(cr, c, o, o, w - 2 * o, h - 2 * o, h * 0.35, o);
  // The shine lies between 0.14 and 0.44 of the height, within the upper half. Its corner radius
  // is half its own height, which makes the ends fully round.
  roundRect(cr, w * 0.08, h * 0.14, w * 0.84, h * 0.3, h * 0.15);
  colour(cr, {255, 255, 255}, 0.28);
  cairo_fill(cr);
}
void uiButton(cairo_t* cr, double w, double h) { buttonPicture(cr, w, h, {70, 160, 90}); }
void uiButtonHilight(cairo_t* cr, double w, double h) { buttonPicture(cr, w, h, {130, 215, 150}); }
void playSquare(cairo_t* cr, double w, double h) {
  buttonPicture(cr, w, h, {60, 180, 80});
  // The box round the triangle sits right of the middle on purpose: its centre of mass is at (0.38
  // + 0.72 + 0.38) / 3 = 0.493 of the width, so it looks centred.
  const double tri[] = {w * 0.38, h * 0.28, w * 0.72, h * 0.5, w * 0.38, h * 0.72};
  polygon(cr, tri, 3);
  body(cr, {255, 255, 255}, ink(w, h) * 0.7, 0, 0, 0, h);
}
void banner(cairo_t* cr, double w, double h) {
  const double o = ink(w, h);
  // Six corners in order round the ribbon; the points at 0.94 and 0.06 of the width cut a notch
  // into each end.
  const double ribbon[] = {o, h * 0.15, w - o, h * 0.15, w * 0.94, h * 0.5, w - o, h * 0.85, o, h * 0.85, w * 0.06, h * 0.5};
  polygon(cr, ribbon, 6);
  body(cr, {48, 90, 164}, o, 0, 0, 0, h);
  // Two separate lines in one path, stroked together. They stop at 0.1 and 0.9 of the width, clear
  // of the notches.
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
  // With the even-odd rule the area inside both rectangles counts as outside, which opens the
  // window in the frame.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  body(cr, {176, 124, 64}, o, 0, 0, w, h);
  // The fill rule stays set on the context, so it goes back to cairo's default before anything
  // else is filled.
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
// Uses the same margins and corner radius as barBack, so at equal size the fill lies exactly over
// its back.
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
  // y points down, so running from 0 to pi in the negative direction goes over the top. The inner
  // arc then returns over the top as well, leaving a band 0.3 - 0.18 = 0.12 of the width thick.
  cairo_arc_negative(cr, w / 2, h * 0.42, w * 0.3, 0, M_PI);
  // Lands on the inner arc's start: 0.2 + 0.12 = 0.32, the same as 0.5 - 0.18.
  cairo_line_to(cr, w * 0.2 + w * 0.12, h * 0.42);
  cairo_arc(cr, w / 2, h * 0.42, w * 0.18, M_PI, 0);
  cairo_close_path(cr);
  body(cr, kSteel, o, w * 0.2, h * 0.1, w * 0.8, h * 0.45);
  // Drawn after the shackle and starting at 0.4 of the height, so it hides the shackle's feet,
  // which end at 0.42.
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
    // Ten corners from the top round: even ones at half the radius, odd ones at 0.22 of it. The
    // star stays within the rim line at 0.72.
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
  // An alpha of 0.62 lets 38 percent of the chapter's picture through.
  colour(cr, {20, 24, 34}, 0.62);
  cairo_fill(cr);
  cairo_rectangle(cr, o, o, w - 2 * o, h - 2 * o);
  cairo_rectangle(cr, w * 0.08, h * 0.08, w * 0.84, h * 0.84);
  // Even-odd fills just the band between the two rectangles, so the middle keeps the dimmed
  // picture. The rule is put back afterwards because the context would carry it into later fills.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  body(cr, {90, 92, 104}, o, 0, 0, w, h);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Names are the sheet's keys; two of them share the panel painter.
const Entry kPainters[] = {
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

// Hands out the static array with its length, so the table outlives every caller.
PainterTable interfacePainters() { return {kPainters, std::size(kPainters)}; }

}  // namespace ZelvoTools::ObjectArt
