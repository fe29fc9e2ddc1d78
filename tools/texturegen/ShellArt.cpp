#include "ShellArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Draw.h"
#include "Picture.h"

namespace ZelvoTools {

namespace {

struct Colour {
  float r, g, b, a;
};

// Signed distance in pixels from a shape's edge, negative inside.
typedef std::function<float(float x, float y)> Shape;
typedef std::function<Colour(float x, float y)> Paint;

// Lays paint over the picture where the shape is, with a one-pixel soft edge.
void fill(Picture& p, const Shape& shape, const Paint& paint) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float cover = std::min(1.0f, std::max(0.0f, 0.5f - shape(px, py)));
      if (cover <= 0) continue;
      const Colour c = paint(px, py);
      const float a = c.a * cover;
      uint8_t* d = &p.rgba[(size_t(y) * p.width + x) * 4];
      const float da = d[3] / 255.0f;
      const float outA = a + da * (1 - a);
      const auto mix = [&](float src, uint8_t dst) {
        return outA <= 0 ? 0 : int((src * 255 * a + dst * da * (1 - a)) / outA + 0.5f);
      };
      p.set(x, y, mix(c.r, d[0]), mix(c.g, d[1]), mix(c.b, d[2]), int(outA * 255 + 0.5f));
    }
}

Paint plain(Colour c) {
  return [c](float, float) { return c; };
}

Shape roundRect(float x0, float y0, float x1, float y1, float radius) {
  return [=](float x, float y) {
    const float qx = std::fabs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - radius);
    const float qy = std::fabs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Shape disc(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape segment(float ax, float ay, float bx, float by, float halfWidth) {
  return [=](float x, float y) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::min(1.0f, std::max(0.0f, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)));
    return std::hypot(x - ax - t * vx, y - ay - t * vy) - halfWidth;
  };
}

// A framed rounded panel over the whole picture: the border colour, then the face inset by border.
void framedPanel(Picture& p, float radius, float border, Colour edge, const Paint& face) {
  fill(p, roundRect(0, 0, float(p.width), float(p.height), radius), plain(edge));
  fill(p, roundRect(border, border, p.width - border, p.height - border, std::max(1.0f, radius - border)),
       face);
}

Paint verticalRamp(Colour top, Colour bottom, float height) {
  return [=](float, float y) {
    const float t = std::min(1.0f, std::max(0.0f, y / height));
    return Colour{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                  top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
  };
}

const Colour kWhite{1, 1, 1, 1};

// The dialog's panel: a warm card with an orange title band.
Picture panel() {
  Picture p(160, 240);
  framedPanel(p, 12, 3, Colour{0.28f, 0.19f, 0.11f, 1},
              verticalRamp(Colour{0.98f, 0.94f, 0.84f, 1}, Colour{0.92f, 0.84f, 0.70f, 1}, 240));
  fill(p, roundRect(3, 3, 157, 34, 9), plain(Colour{0.90f, 0.47f, 0.16f, 1}));
  return p;
}

// The white frame the text is typed in.
// The text field: a sheet of ruled note paper, shaded in from its top left edge under the
// panel's light, ringed in soft grey ink so the typed text stays the darkest thing on it.
Picture textFrame() {
  const int w = 116, h = 104;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  ZelvoTools::roundRect(cr, 2, 2, w - 4, h - 4, 8);
  cairo_pattern_t* paper = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(paper, 0, 1, 1, 0.99);
  cairo_pattern_add_color_stop_rgb(paper, 1, 0.93, 0.93, 0.90);
  cairo_set_source(cr, paper);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(paper);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  for (double y = 22; y < h - 6; y += 13) {
    cairo_move_to(cr, 6, y);
    cairo_line_to(cr, w - 6, y);
  }
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.55, 0.70, 0.90, 0.45);
  cairo_stroke(cr);
  cairo_move_to(cr, 16, 4);
  cairo_line_to(cr, 16, h - 4);
  cairo_set_source_rgba(cr, 0.90, 0.40, 0.40, 0.45);
  cairo_stroke(cr);
  // The lip of the panel above casts a soft shade along the top and the left.
  cairo_pattern_t* shadeTop = cairo_pattern_create_linear(0, 0, 0, 10);
  cairo_pattern_add_color_stop_rgba(shadeTop, 0, 0, 0, 0, 0.18);
  cairo_pattern_add_color_stop_rgba(shadeTop, 1, 0, 0, 0, 0);
  cairo_set_source(cr, shadeTop);
  cairo_paint(cr);
  cairo_pattern_destroy(shadeTop);
  cairo_restore(cr);
  ZelvoTools::roundRect(cr, 2, 2, w - 4, h - 4, 8);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgb(cr, 0.55, 0.56, 0.60);
  cairo_stroke(cr);
  canvas.grain(0.03, 93);
  return canvas.picture();
}

// The counter's small bubble, with its tail to the lower left, lit from the top left.
Picture counterBubble() {
  const int w = 40, h = 24;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  cairo_new_sub_path(cr);
  ZelvoTools::roundRect(cr, 5, 1.5, w - 6.5, 17, 6);
  cairo_move_to(cr, 9, 17);
  cairo_line_to(cr, 3, 22.5);
  cairo_line_to(cr, 15, 17);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  body(cr, {214, 226, 240}, 1.5, 5, 1, w, 19);
  gleam(cr, 13, 6, 8, 3, 0.6);
  return canvas.picture();
}

// A button face with a white mark drawn by marks (line segments in the picture's pixels).
Picture markedButton(int width, int height, Colour face, const std::vector<Shape>& marks) {
  Picture p(width, height);
  const Colour edge{face.r * 0.6f, face.g * 0.6f, face.b * 0.6f, 1};
  framedPanel(p, std::min(width, height) * 0.3f, 2, edge,
              verticalRamp(Colour{std::min(1.0f, face.r * 1.15f), std::min(1.0f, face.g * 1.15f),
                                  std::min(1.0f, face.b * 1.15f), 1},
                           face, float(height)));
  for (const Shape& mark : marks) fill(p, mark, plain(kWhite));
  return p;
}

// Back: a left-pointing chevron.
Picture backButton() {
  return markedButton(50, 35, Colour{0.43f, 0.27f, 0.16f, 1},
                      {segment(28, 9, 19, 17.5f, 2.2f), segment(19, 17.5f, 28, 26, 2.2f)});
}

// Send: an arrow to the right, lighter when up, darker when pressed.
Picture sendButton(Colour face) {
  return markedButton(
      65, 46, face,
      {segment(18, 23, 45, 23, 2.5f), segment(36, 14, 46, 23, 2.5f), segment(36, 32, 46, 23, 2.5f)});
}

// Clear text: a cross.
Picture deleteButton(Colour face) {
  return markedButton(40, 30, face, {segment(14, 9, 26, 21, 2), segment(26, 9, 14, 21, 2)});
}

// The character's head peeking over the panel: a round face, ears, eyes and a grin.
Picture characterHead() {
  Picture p(77, 108);
  const Colour skin{0.55f, 0.78f, 0.36f, 1};
  const Colour dark{0.12f, 0.16f, 0.10f, 1};
  fill(p, roundRect(14, 70, 63, 108, 14), plain(Colour{0.90f, 0.47f, 0.16f, 1}));
  fill(p, disc(15, 30, 9), plain(skin));
  fill(p, disc(62, 30, 9), plain(skin));
  fill(p, disc(38.5f, 44, 30), plain(dark));
  fill(p, disc(38.5f, 44, 28), plain(skin));
  for (float eye : {28.0f, 49.0f}) {
    fill(p, disc(eye, 38, 7), plain(kWhite));
    fill(p, disc(eye + 1.5f, 39, 3.5f), plain(dark));
  }
  fill(p, segment(27, 56, 38.5f, 61, 2), plain(dark));
  fill(p, segment(38.5f, 61, 50, 56, 2), plain(dark));
  return p;
}

}  // namespace

bool writeShellArt(const std::string& folder) {
  const std::string out = folder + "/";
  return writePNG(out + "UI_weibo_bg_all.png", panel()) &&
         writePNG(out + "UI_weibo_dialog_iPad.png", textFrame()) &&
         writePNG(out + "Weibo_dialog_small.png", counterBubble()) &&
         writePNG(out + "UI_common_back_pressed.png", backButton()) &&
         writePNG(out + "weibo_send_normal.png", sendButton(Colour{0.94f, 0.51f, 0.12f, 1})) &&
         writePNG(out + "weibo_send_pressed.png", sendButton(Colour{0.70f, 0.36f, 0.08f, 1})) &&
         writePNG(out + "UI_weibo_btn_del_normal.png", deleteButton(Colour{0.60f, 0.60f, 0.62f, 1})) &&
         writePNG(out + "UI_weibo_btn_del_pressed.png", deleteButton(Colour{0.38f, 0.38f, 0.40f, 1})) &&
         writePNG(out + "UI_Powerup_rate_kiv.png", characterHead());
}

}  // namespace ZelvoTools
