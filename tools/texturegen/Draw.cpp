/*
 * Wraps a Cairo image surface and supplies the colour, noise and shape helpers that painters call
 * on its context. A shape usually goes in two steps: a path helper such as roundRect, ellipse or
 * polygon adds to the current path, then body or ball fills and inks it, which empties the path.
 * Drawing piles up on the surface until picture() copies it out as straight RGBA. Gradient
 * patterns are made, used and destroyed within one call.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace ZelvoTools {

const Rgb kInk = {34, 26, 30};

// 200 at 1.35 goes 35% of the way to white, 200 + 55 × 0.35 = 219; from f = 2 on the result is
// plain white.
Rgb shade(Rgb c, double f) {
  if (f >= 1) return mix(c, {255, 255, 255}, std::min(1.0, f - 1));
  return {int(c.r * f), int(c.g * f), int(c.b * f)};
}

Rgb mix(Rgb a, Rgb b, double t) {
  return {int(a.r + (b.r - a.r) * t), int(a.g + (b.g - a.g) * t), int(a.b + (b.b - a.b) * t)};
}

Picture flat(int width, int height, Rgb c, int alpha) {
  Picture p(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.set(x, y, c.r, c.g, c.b, alpha);
  return p;
}

Picture lit(Picture p) {
  const uint32_t seed = uint32_t(p.width * 31 + p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      uint8_t* px = &p.rgba[(size_t(y) * p.width + x) * 4];
      const double t = (double(x) / p.width + double(y) / p.height) / 2;
      // Runs from about 1.14 at the top left to 0.86 at the bottom right, give or take 0.025 of
      // grain; the loop below leaves alpha alone.
      const double f = 1.14 - 0.28 * t + 0.05 * (hash01(x, y, seed) - 0.5);
      for (int k = 0; k < 3; ++k) px[k] = uint8_t(std::clamp(int(px[k] * f), 0, 255));
    }
  return p;
}

Canvas::Canvas(int width, int height)
    : mWidth(width),
      mHeight(height),
      mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      mCr(cairo_create(mSurface)) {}

Canvas::~Canvas() {
  cairo_destroy(mCr);
  cairo_surface_destroy(mSurface);
}

Picture Canvas::picture() {
  cairo_surface_flush(mSurface);
  Picture p(mWidth, mHeight);
  const unsigned char* data = cairo_image_surface_get_data(mSurface);
  const int stride = cairo_image_surface_get_stride(mSurface);
  for (int y = 0; y < mHeight; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < mWidth; ++x) {
      const uint32_t v = row[x];
      const int a = int(v >> 24);
      if (a == 0) continue;
      // Cairo stores colour multiplied by alpha, so this divides it out with rounding: 64 at alpha
      // 128 gives (64 × 255 + 64) / 128 = 128. Clear pixels were skipped above, which keeps the
      // division from meeting zero.
      auto un = [a](uint32_t c) { return std::min(255, int((c * 255 + a / 2) / a)); };
      p.set(x, y, un((v >> 16) & 255), un((v >> 8) & 255), un(v & 255), a);
    }
  }
  return p;
}

void Canvas::grain(double amount, uint32_t seed, int x0, int y0, int x1, int y1) {
  cairo_surface_flush(mSurface);
  if (x1 < 0) x1 = mWidth;
  if (y1 < 0) y1 = mHeight;
  unsigned char* data = cairo_image_surface_get_data(mSurface);
  const int stride = cairo_image_surface_get_stride(mSurface);
  for (int y = std::max(0, y0); y < std::min(mHeight, y1); ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = std::max(0, x0); x < std::min(mWidth, x1); ++x) {
      const uint32_t v = row[x];
      const int a = int(v >> 24);
      if (a == 0) continue;
      const double f = 1 + amount * (2 * hash01(x, y, seed) - 1);
      // Capped at a, not 255: premultiplied colour may not exceed its alpha. One f serves all
      // three channels, so the grain alters brightness and not hue.
      auto g = [&](int shift) { return uint32_t(std::clamp(int(((v >> shift) & 255) * f), 0, a)) << shift; };
      row[x] = (v & 0xff000000u) | g(16) | g(8) | g(0);
    }
  }
  // Cairo must be told that pixels changed behind its back, just as the flush at the start made it
  // finish its own drawing.
  cairo_surface_mark_dirty(mSurface);
}

double hash01(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative lattice points hash as well as positive
  // ones; keeping 24 bits and dividing by 2^24 leaves the result below 1.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / double(0x1000000);
}

double valueNoise(double x, double y, uint32_t seed) {
  // floor, not truncation, keeps fx and fy in 0..1 for negative coordinates; the smoothed weights
  // then flatten at lattice points, so neighbouring cells join without a crease.
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
  const double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double fractalNoise(double x, double y, uint32_t seed, int octaves) {
  double sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * valueNoise(x, y, seed + uint32_t(o) * 101u);
    weight += amp;
    amp *= 0.5;
    x *= 2;
    y *= 2;
  }
  // Dividing by the weights keeps the range: three octaves weigh 1.75 together. octaves must be at
  // least 1, or this is 0 / 0.
  return sum / weight;
}

void colour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits r to half the shorter side, so opposite corners cannot overlap; Cairo draws the
  // straight sides itself between the end of one arc and the start of the next.
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would put the Cairo context into an error state and stop all later drawing.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Restores the matrix but keeps the path, so a later stroke has an even width instead of being
  // stretched with the radii.
  cairo_restore(cr);
}

void polygon(cairo_t* cr, const double* xy, int n) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, xy[0], xy[1]);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
  cairo_close_path(cr);
}

namespace {

void addStops(cairo_pattern_t* p, Rgb base) {
  const Rgb light = shade(base, 1.35), dark = shade(base, 0.62);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r / 255.0, light.g / 255.0, light.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 0.45, base.r / 255.0, base.g / 255.0, base.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r / 255.0, dark.g / 255.0, dark.b / 255.0);
}

void fillAndInk(cairo_t* cr, cairo_pattern_t* pattern, double outline) {
  if (outline > 0) {
    colour(cr, kInk);
    // Half of a stroke falls inside the path and the fill then covers it, so twice the width
    // leaves a ring of `outline` outside.
    cairo_set_line_width(cr, outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  // Takes over the caller's reference to the pattern; body and ball must not touch it afterwards.
  cairo_pattern_destroy(pattern);
}

}  // namespace

void body(cairo_t* cr, Rgb base, double outline, double x0, double y0, double x1, double y1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  addStops(p, base);
  fillAndInk(cr, p, outline);
}

void roundBody(cairo_t* cr, Rgb base, double outline, double x, double y, double w, double h, double r) {
  cairo_new_path(cr);
  roundRect(cr, x, y, w, h, r);
  body(cr, base, outline, x, y, x + w, y + h);
}

void ball(cairo_t* cr, Rgb base, double outline, double cx, double cy, double r) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
  addStops(p, base);
  fillAndInk(cr, p, outline);
}

void gleam(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void glow(cairo_t* cr, Rgb c, double cx, double cy, double r, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.5, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha * 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void inkLine(cairo_t* cr, double width, Rgb ink) {
  colour(cr, ink);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
}

void vignette(cairo_t* cr, double w, double h, double inner, double outer, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.35, h * 0.3, h * inner, w * 0.5, h * 0.5, w * outer);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, alpha);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

void heroDrop(cairo_t* cr, double cx, double cy, double r, Rgb skin, double outline) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy - r * 2.1);
  cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.2, cx + r, cy - r * 0.6, cx + r, cy);
  cairo_arc(cr, cx, cy, r, 0, M_PI);
  cairo_curve_to(cr, cx - r, cy - r * 0.6, cx - r * 0.5, cy - r * 1.2, cx, cy - r * 2.1);
  ball(cr, skin, outline, cx, cy - r * 0.3, r * 1.4);
  gleam(cr, cx - r * 0.45, cy - r * 0.7, r * 0.3, r * 0.45, 0.7);
  for (double side : {-1.0, 1.0}) {
    cairo_new_path(cr);
    ellipse(cr, cx + side * r * 0.36, cy - r * 0.15, r * 0.24, r * 0.3);
    body(cr, {250, 250, 250}, outline / 2, cx - r, cy - r, cx + r, cy + r);
    cairo_new_path(cr);
    // Both pupils sit a touch to the right, at -0.28 r and 0.38 r, so the eyes glance sideways.
    cairo_arc(cr, cx + side * r * 0.33 + r * 0.05, cy - r * 0.1, r * 0.12, 0, 2 * M_PI);
    colour(cr, kInk);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy + r * 0.25, r * 0.35, 0.2 * M_PI, 0.8 * M_PI);
  inkLine(cr, outline, kInk);
  // inkLine keeps its path, so it is dropped here before it can join the caller's next shape.
  cairo_new_path(cr);
}

}  // namespace ZelvoTools
