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

// A framed picture of a field with one mark, so the three languages tell apart at a glance.
Picture languagePicture(Rgb field, Rgb mark, Mark kind) {
  const int w = 96, h = 64;
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = x - w / 2.0f, dy = y - h / 2.0f;
      bool marked = false;
      if (kind == M_Cross) marked = std::fabs(dx) < 6 || std::fabs(dy) < 6;
      if (kind == M_Square) marked = x > 12 && x < 36 && y > 10 && y < 34;
      if (kind == M_Ring) marked = std::fabs(std::sqrt(dx * dx + dy * dy) - 18) < 5;
      const bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      const Rgb c = frame ? Rgb{250, 250, 240} : marked ? mark : field;
      p.set(x, y, c.r, c.g, c.b, 255);
    }
  return p;
}

}  // namespace

bool writeSettingsArt(const std::string& folder) {
  const Rgb on = {230, 170, 40};
  const Rgb plain = {60, 120, 190};
  return writePNG(folder + "UI_btn_big_on_normal.png", bigButton(on, false)) &&
         writePNG(folder + "UI_btn_big_on_pressed.png", bigButton(on, true)) &&
         writePNG(folder + "UI_Setting_btn_big_normal.png", bigButton(plain, false)) &&
         writePNG(folder + "UI_Setting_btn_big_pressed.png", bigButton(plain, true)) &&
         writePNG(folder + "KTB_UI_lg_english.png", lit(languagePicture({30, 60, 140}, {220, 40, 50}, M_Cross))) &&
         writePNG(folder + "KTB_UI_lg_chinese_simp.png",
                  lit(languagePicture({200, 30, 30}, {250, 210, 40}, M_Square))) &&
         writePNG(folder + "KTB_UI_lg_chinese_trad.png",
                  lit(languagePicture({200, 30, 30}, {250, 210, 40}, M_Ring)));
}

}  // namespace ZelvoTools
