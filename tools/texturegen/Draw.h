// The texture tools' drawing layer over Cairo: a canvas that turns into a Picture, and the few
// habits every picture shares, so that the game looks of one hand: light from the top left,
// shapes filled with a shaded ramp and ringed with dark ink, and grain where a surface is rough.
#pragma once

#include <cairo/cairo.h>

#include <cstdint>

#include "Picture.h"

namespace ZelvoTools {

struct Rgb {
  int r, g, b;
};

// f above 1 lightens towards white, below 1 darkens towards black.
Rgb shade(Rgb c, double f);
Rgb mix(Rgb a, Rgb b, double t);

class Canvas {
public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() const { return mCr; }
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  // Straight (not premultiplied) RGBA.
  Picture picture();
  // Adds per-pixel grain of up to `amount` (0..1) to every painted pixel inside the rectangle.
  void grain(double amount, uint32_t seed, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1);

private:
  int mWidth, mHeight;
  cairo_surface_t* mSurface;
  cairo_t* mCr;
};

// One colour all over: masks and backings that the game tints or stretches.
Picture flat(int width, int height, Rgb c, int alpha = 255);

// Lights a picture drawn in plain fills: brighter towards the top left, darker towards the
// bottom right, with a fine grain, as the drawn pictures are.
Picture lit(Picture p);

// A deterministic value in [0, 1) for integer lattice points, and smooth noise built on it.
double hash01(int x, int y, uint32_t seed);
double valueNoise(double x, double y, uint32_t seed);
// Sum of octaves of value noise, in [0, 1).
double fractalNoise(double x, double y, uint32_t seed, int octaves);

void colour(cairo_t* cr, Rgb c, double alpha = 1);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A closed polygon from n points in xy.
void polygon(cairo_t* cr, const double* xy, int n);

// Fills the current path with the lit ramp of `base` (light at the top left of the box x0..x1,
// y0..y1) and rings it in ink `outline` pixels wide; the path is used up.
void body(cairo_t* cr, Rgb base, double outline, double x0, double y0, double x1, double y1);
// A rounded box x, y, w, h (corner r) on a path of its own, filled and inked as body is over its box.
void roundBody(cairo_t* cr, Rgb base, double outline, double x, double y, double w, double h, double r);
// The same with a round ramp, for balls and bulbs, lit from a point up and left of the centre.
void ball(cairo_t* cr, Rgb base, double outline, double cx, double cy, double r);
// A soft white gleam at the top left of a shape.
void gleam(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);
// A soft radial glow of c fading to clear.
void glow(cairo_t* cr, Rgb c, double cx, double cy, double r, double alpha = 1);
// Stroke of the current path in ink, kept.
void inkLine(cairo_t* cr, double width, Rgb ink);

// Darkens the picture's edges, the light falling from up and left of the centre: clear within
// `inner` × h of that point, `alpha` black at `outer` × w from the centre.
void vignette(cairo_t* cr, double w, double h, double inner = 0.25, double outer = 0.8, double alpha = 0.5);
// The hero: a water drop with eyes and a smile, standing on (cx, cy + r), ringed `outline` wide.
void heroDrop(cairo_t* cr, double cx, double cy, double r, Rgb skin, double outline);

extern const Rgb kInk;

}  // namespace ZelvoTools
