#include "SettingsArt.h"

#include "Draw.h"
#include <cmath>

#include "Picture.h"

namespace ZelvoTools {

namespace {

enum Lamp { L_None, L_Left, L_Right };

// A rounded button in the game's one style: a plate lit from the top left, ringed in ink, with a
// gloss band across its top; pressed, it darkens. A switch that is on shows a lit lamp at its left
// on the same plate, so every button of the options reads as one family; a switch with a caption
// on each side lights the lamp at the end of the caption in force.
Picture bigButton(Rgb face, bool pressed, Lamp lamp) {
  const int w = 128, h = 48;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Rgb c = pressed ? shade(face, 0.75) : face;
  roundBody(cr, c, 2, 2, 2, w - 4, h - 4, 14);
  roundRect(cr, 9, 6, w - 18, 12, 6);
  colour(cr, {255, 255, 255}, pressed ? 0.12 : 0.28);
  cairo_fill(cr);
  if (lamp != L_None) {
    const double x = lamp == L_Left ? 18 : w - 18;
    glow(cr, {150, 255, 150}, x, h / 2.0, 13, 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, x, h / 2.0, 6, 0, 2 * M_PI);
    ball(cr, {90, 220, 100}, 1.5, x, h / 2.0, 6);
  }
  canvas.grain(0.03, pressed ? 12 : 11);
  return canvas.picture();
}

enum Mark { M_Cross, M_Square, M_Ring };

// A flag on its pole, the cloth waving in three folds that catch the light from the top left, its
// field and one mark so the three languages tell apart at a glance, ringed in ink.
Picture languagePicture(Rgb field, Rgb mark, Mark kind) {
  const int w = 96, h = 64;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const double x0 = 12, x1 = w - 4, top = 6, bottom = h - 10, wave = 3.5;
  auto edge = [&](double y, bool forward) {
    for (int i = 0; i <= 24; ++i) {
      const double t = forward ? i / 24.0 : 1 - i / 24.0;
      const double x = x0 + (x1 - x0) * t;
      cairo_line_to(cr, x, y + wave * std::sin(t * 3 * M_PI) * t);
    }
  };
  auto cloth = [&]() {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, top);
    edge(top, true);
    edge(bottom, false);
    cairo_close_path(cr);
  };
  // The pole, with its knob.
  roundRect(cr, 4, 2, 6, h - 4, 3);
  body(cr, {170, 120, 60}, 1.5, 4, 0, 10, 0);
  cairo_new_path(cr);
  cairo_arc(cr, 7, 4, 4, 0, 2 * M_PI);
  ball(cr, {240, 200, 70}, 1.5, 7, 4, 4);
  cloth();
  cairo_save(cr);
  cairo_clip(cr);
  colour(cr, field);
  cairo_paint(cr);
  colour(cr, mark);
  const double cx = (x0 + x1) / 2, cy = (top + bottom) / 2;
  if (kind == M_Cross) {
    cairo_rectangle(cr, cx - 7, 0, 14, h);
    cairo_rectangle(cr, 0, cy - 6, w, 12);
    colour(cr, {250, 250, 245});
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 4, 0, 8, h);
    cairo_rectangle(cr, 0, cy - 3.5, w, 7);
    colour(cr, mark);
    cairo_fill(cr);
  } else if (kind == M_Square) {
    cairo_rectangle(cr, x0 + 8, top + 6, 22, 20);
    cairo_fill(cr);
  } else {
    cairo_arc(cr, cx, cy, 16, 0, 2 * M_PI);
    cairo_arc_negative(cr, cx, cy, 10, 2 * M_PI, 0);
    cairo_fill(cr);
  }
  // The folds: bands of light and shade across the cloth.
  cairo_pattern_t* folds = cairo_pattern_create_linear(x0, 0, x1, 0);
  for (int i = 0; i <= 12; ++i) {
    const double t = i / 12.0, v = std::sin(t * 3 * M_PI + 0.6);
    cairo_pattern_add_color_stop_rgba(folds, t, v > 0 ? 1 : 0, v > 0 ? 1 : 0, v > 0 ? 1 : 0, 0.22 * std::fabs(v));
  }
  cairo_set_source(cr, folds);
  cairo_paint(cr);
  cairo_pattern_destroy(folds);
  cairo_pattern_t* light = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.18);
  cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0, 0.25);
  cairo_set_source(cr, light);
  cairo_paint(cr);
  cairo_pattern_destroy(light);
  cairo_restore(cr);
  cloth();
  inkLine(cr, 2, kInk);
  cairo_new_path(cr);
  canvas.grain(0.05, uint32_t(field.r * 7 + kind));
  return canvas.picture();
}

}  // namespace

bool writeSettingsArt(const std::string& folder) {
  const Rgb plain = {60, 120, 190};
  return writePNG(folder + "UI_btn_big_on_normal.png", bigButton(plain, false, L_Left)) &&
         writePNG(folder + "UI_btn_big_on_pressed.png", bigButton(plain, true, L_Left)) &&
         writePNG(folder + "UI_btn_big_on_right_normal.png", bigButton(plain, false, L_Right)) &&
         writePNG(folder + "UI_Setting_btn_big_normal.png", bigButton(plain, false, L_None)) &&
         writePNG(folder + "UI_Setting_btn_big_pressed.png", bigButton(plain, true, L_None)) &&
         writePNG(folder + "KTB_UI_lg_english.png", languagePicture({30, 60, 140}, {220, 40, 50}, M_Cross)) &&
         writePNG(folder + "KTB_UI_lg_chinese_simp.png",
                  languagePicture({200, 30, 30}, {250, 210, 40}, M_Square)) &&
         writePNG(folder + "KTB_UI_lg_chinese_trad.png",
                  languagePicture({200, 30, 30}, {250, 210, 40}, M_Ring));
}

}  // namespace ZelvoTools
