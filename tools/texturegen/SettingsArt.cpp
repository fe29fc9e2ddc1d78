#include "SettingsArt.h"

#include "Draw.h"
#include <cmath>

#include "Picture.h"

namespace ZelvoTools {

namespace {


// A rounded button face: a light rim, the body colour darkening towards the bottom.
Picture bigButton(Rgb body, bool pressed) {
  const int w = 128, h = 48, radius = 12, rim = 3;
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int cx = x < radius ? radius - x : x >= w - radius ? x - (w - radius - 1) : 0;
      const int cy = y < radius ? radius - y : y >= h - radius ? y - (h - radius - 1) : 0;
      const float corner = std::sqrt(float(cx * cx + cy * cy));
      if (corner > radius) continue;
      const bool edge = corner > radius - rim || x < rim || y < rim || x >= w - rim || y >= h - rim;
      const float shade = (pressed ? 0.7f : 1.0f) * (1.0f - 0.3f * y / h);
      if (edge)
        p.set(x, y, 250, 250, 240, 255);
      else
        p.set(x, y, int(body.r * shade), int(body.g * shade), int(body.b * shade), 255);
    }
  return p;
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
  const Rgb on = {230, 170, 40};
  const Rgb plain = {60, 120, 190};
  return writePNG(folder + "UI_btn_big_on_normal.png", bigButton(on, false)) &&
         writePNG(folder + "UI_btn_big_on_pressed.png", bigButton(on, true)) &&
         writePNG(folder + "UI_Setting_btn_big_normal.png", bigButton(plain, false)) &&
         writePNG(folder + "UI_Setting_btn_big_pressed.png", bigButton(plain, true)) &&
         writePNG(folder + "KTB_UI_lg_english.png", languagePicture({30, 60, 140}, {220, 40, 50}, M_Cross)) &&
         writePNG(folder + "KTB_UI_lg_chinese_simp.png",
                  languagePicture({200, 30, 30}, {250, 210, 40}, M_Square)) &&
         writePNG(folder + "KTB_UI_lg_chinese_trad.png",
                  languagePicture({200, 30, 30}, {250, 210, 40}, M_Ring));
}

}  // namespace ZelvoTools
