/*
 * Paints tileable square pictures with cairo and writes them as WebP files, plus one small end cap
 * that does not tile. Apart from that cap, each painter fills the canvas through ground, which
 * turns a per-pixel tone into a colour between two others, then lays marks such as pebbles, cracks
 * or planks over it and finishes with grain. Tiling rests on two habits: noise and waves complete
 * whole periods across the side, and shapes that may cross an edge go through wrapped. Randomness
 * comes from hash01 with fixed seeds, so no generator state is carried between calls.
 */
#include "TerrainArt.h"

#include <cmath>

#include "Draw.h"

namespace ZelvoTools {

namespace {

// Side in pixels of the tiling pictures. Wave and lattice frequencies are divided by it and follow
// a change, but pebble sizes, crack lengths and line widths are plain pixels and do not.
constexpr int kSide = 512;

// Value noise on a lattice that wraps every `period` cells, so the picture tiles.
double tiledNoise(double x, double y, int period, uint32_t seed) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  // Smoothstep weights flatten the slope at lattice points, so cell borders do not show as
  // creases.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  // The second remainder handles negatives: with period 8, -1 gives -1, then 7. Index 8 gives 0,
  // so the last cell blends into the first.
  auto at = [&](int i, int j) { return hash01(((i % period) + period) % period, ((j % period) + period) % period, seed); };
  const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
  const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Octaves of tiled noise over the whole picture; `cells` lattice cells across at the first.
double tiledFractal(int x, int y, int cells, uint32_t seed, int octaves = 4) {
  // With cells = 8 the four octaves use periods 8, 16, 32 and 64, that is cells of 64 down to 8
  // pixels. Each period is a whole number of cells across the side, which keeps every octave
  // tiling.
  double sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    const int period = cells << o;
    // The seed moves with the octave so that the finer layers do not repeat the coarse one's
    // lattice values.
    sum += amp * tiledNoise(x * double(period) / kSide, y * double(period) / kSide, period, seed + uint32_t(o) * 31u);
    weight += amp;
    amp *= 0.5;
  }
  // Dividing by the summed weights (1.875 for four octaves) keeps the result within the range of a
  // single noise layer.
  return sum / weight;
}

// The picture's ground: `tone` per pixel picks between dark and light.
template <typename Tone>
void ground(Canvas& canvas, Rgb dark, Rgb light, Tone tone) {
  // Pixels are written straight into the surface's memory, so cairo must be flushed first and told
  // afterwards that the data changed. The canvas has to be at least kSide on both sides.
  cairo_surface_t* s = cairo_get_target(canvas.cr());
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < kSide; ++y) {
    // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels.
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < kSide; ++x) {
      // Tones may stray outside 0 to 1, as wood's dark seams do; the clamp makes them plain dark
      // or light.
      const Rgb c = mix(dark, light, std::min(1.0, std::max(0.0, tone(x, y))));
      row[x] = 0xff000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
    }
  }
  cairo_surface_mark_dirty(s);
}

// Calls draw at the point and at its copies one side over, so shapes across an edge wrap.
template <typename Draw>
void wrapped(double x, double y, double reach, Draw draw) {
  // `reach` must cover the farthest the drawing extends from its point, or a needed copy is
  // skipped and the seam shows. At x = 5 with reach 20, the copy at 517 is drawn since 497 lies
  // inside, while the one at -507 is dropped. `draw` may run several times for one shape, so it
  // must give the same shape each time and take its randomness from indices, not from running
  // state.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const double px = x + dx * kSide, py = y + dy * kSide;
      if (px + reach < 0 || py + reach < 0 || px - reach > kSide || py - reach > kSide) continue;
      draw(px, py);
    }
}

// The second argument of hash01 separates the draws for place, size, squash and shade, so one
// pebble's properties do not move together.
void pebbles(cairo_t* cr, int count, Rgb base, double size, uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    const double x = hash01(i, 1, seed) * kSide, y = hash01(i, 2, seed) * kSide;
    const double r = size * (0.5 + hash01(i, 3, seed)), squash = 0.6 + 0.3 * hash01(i, 4, seed);
    const Rgb c = shade(base, 0.8 + 0.4 * hash01(i, 5, seed));
    wrapped(x, y, r * 2, [&](double px, double py) {
      // The shadow goes down first, shifted right and down, so the stone covers all but a sliver
      // of it. Both stay within the 2r reach.
      ellipse(cr, px + r * 0.2, py + r * 0.3, r, r * squash);
      colour(cr, {0, 0, 0}, 0.25);
      cairo_fill(cr);
      ellipse(cr, px, py, r, r * squash);
      ball(cr, c, std::max(0.8, r * 0.15), px, py, r);
    });
  }
}

// Crooked cracks from random points, each forking once.
void cracks(cairo_t* cr, int count, double length, Rgb ink, double width, uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    const double x = hash01(i, 11, seed) * kSide, y = hash01(i, 12, seed) * kSide;
    wrapped(x, y, length * 1.5, [&](double px, double py) {
      // The heading and position start afresh inside the callback, so the copy across an edge
      // follows the same path.
      double a = hash01(i, 13, seed) * 2 * M_PI, cx = px, cy = py;
      cairo_move_to(cr, cx, cy);
      for (int k = 0; k < 6; ++k) {
        a += (hash01(i, 20 + k, seed) - 0.5) * 1.4;
        cx += std::cos(a) * length / 6;
        cy += std::sin(a) * length / 6;
        cairo_line_to(cr, cx, cy);
        // The fork leaves after the third of six segments. Moving back to the branching point lets
        // the main crack go on from there instead of from the fork's tip; one stroke then paints
        // both, so the translucent ink does not darken where they meet.
        if (k == 2) {
          cairo_line_to(cr, cx + std::cos(a + 1) * length / 4, cy + std::sin(a + 1) * length / 4);
          cairo_move_to(cr, cx, cy);
        }
      }
      colour(cr, ink, 0.8);
      cairo_set_line_width(cr, width);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    });
  }
}

// The strata make six whole waves down the picture, about 85 pixels each, and the noise only
// shifts their phase, so top and bottom still meet. Small pebbles are laid after the large ones
// and may sit on them.
Picture dirt() {
  Canvas c(kSide, kSide);
  ground(c, {96, 60, 32}, {176, 122, 70}, [](int x, int y) {
    const double strata = 0.5 + 0.5 * std::sin(2 * M_PI * (y * 6.0 / kSide + 0.15 * tiledFractal(x, y, 4, 3)));
    return 0.25 + 0.45 * tiledFractal(x, y, 8, 1) + 0.25 * strata;
  });
  pebbles(c.cr(), 70, {140, 120, 100}, 5, 17);
  pebbles(c.cr(), 160, {110, 80, 50}, 2, 29);
  c.grain(0.12, 5);
  return c.picture();
}

Picture wood() {
  Canvas c(kSide, kSide);
  const int planks = 8;
  ground(c, {110, 66, 30}, {194, 134, 74}, [&](int x, int y) {
    // Integer division gives the plank: row 130 is in plank 2 (1040 / 512), with v = 2, inside its
    // three-row dark seam.
    const int plank = y * planks / kSide;
    const double v = y - plank * double(kSide) / planks;
    // Seeding by plank gives each board its own grain. The grain breaks off at plank borders,
    // where the seam hides the jump.
    const double ring = 0.5 + 0.5 * std::sin(v * 0.9 + 6 * tiledFractal(x, y, 4, 40 + plank));
    const double seam = v < 3 ? -0.6 : 0;
    return 0.3 + 0.35 * ring + 0.2 * hash01(plank, 0, 9) + seam;
  });
  cairo_t* cr = c.cr();
  for (int p = 0; p < planks; ++p) {
    const double y0 = p * double(kSide) / planks;
    // Butt joints and nails, staggered plank to plank.
    const double joint = kSide * (p % 2 ? 0.3 : 0.8);
    cairo_move_to(cr, joint, y0);
    cairo_line_to(cr, joint, y0 + double(kSide) / planks);
    colour(cr, {50, 28, 12}, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (double dy : {10.0, double(kSide) / planks - 10})
      for (double dx : {-9.0, 9.0}) {
        ellipse(cr, joint + dx, y0 + dy, 2.5, 2.5);
        ball(cr, {150, 150, 160}, 0.8, joint + dx, y0 + dy, 2.5);
      }
    // Knots sit between 0.3 and 0.7 of the plank's 64 pixels, which leaves room for the largest
    // ring's half-height of 7.6; only the left and right edges need wrapping.
    const double kx = kSide * hash01(p, 3, 77), ky = y0 + kSide / planks * (0.3 + 0.4 * hash01(p, 4, 77));
    wrapped(kx, ky, 20, [&](double px, double py) {
      // Rings are filled from the largest to the smallest, each darker than the last, since a
      // later fill covers what lies under it.
      for (int ring = 3; ring >= 1; --ring) {
        ellipse(c.cr(), px, py, 4.0 * ring + 2, 2.2 * ring + 1);
        colour(c.cr(), shade({120, 72, 34}, 0.6 + 0.12 * ring));
        cairo_fill(c.cr());
      }
    });
  }
  c.grain(0.06, 8);
  return c.picture();
}

// Small stones: rounded cobbles packed in mortar, each lit from the top left.
Picture stone() {
  Canvas c(kSide, kSide);
  ground(c, {58, 56, 60}, {92, 90, 96}, [](int x, int y) { return tiledFractal(x, y, 16, 61); });
  cairo_t* cr = c.cr();
  // Must stay even: odd rows shift by half a cell, and the last row has to differ from the first
  // for the pattern to carry on across the top and bottom edge.
  const int across = 12;
  const double cell = double(kSide) / across;
  for (int j = 0; j < across; ++j)
    for (int i = 0; i < across; ++i) {
      const double x = (i + 0.5 + (j % 2) * 0.5 + 0.25 * (hash01(i, j, 3) - 0.5)) * cell;
      const double y = (j + 0.5 + 0.25 * (hash01(i, j, 4) - 0.5)) * cell;
      const double rx = cell * (0.38 + 0.08 * hash01(i, j, 5)), ry = cell * (0.34 + 0.08 * hash01(i, j, 6));
      const Rgb tone = shade({136, 134, 140}, 0.8 + 0.35 * hash01(i, j, 7));
      // The last cobble of an odd row centres near x = 512, so its other half comes from the copy
      // near 0.
      wrapped(x, y, cell, [&](double px, double py) {
        ellipse(cr, px, py, rx, ry);
        ball(cr, tone, 1.6, px, py, std::max(rx, ry));
      });
    }
  cracks(cr, 30, 18, {40, 38, 44}, 1.2, 9);
  c.grain(0.1, 12);
  return c.picture();
}

Picture ice() {
  Canvas c(kSide, kSide);
  ground(c, {120, 180, 224}, {222, 244, 255}, [](int x, int y) {
    // Three whole waves fit along x and along y, so the diagonal bands meet at both pairs of
    // edges.
    return 0.35 + 0.55 * tiledFractal(x, y, 4, 71) + 0.1 * std::sin(2 * M_PI * (x + y) * 3.0 / kSide);
  });
  cairo_t* cr = c.cr();
  cracks(cr, 40, 60, {255, 255, 255}, 1.6, 21);
  cracks(cr, 30, 40, {80, 140, 200}, 1.0, 22);
  for (int i = 0; i < 14; ++i) {
    const double x = hash01(i, 1, 91) * kSide, y = hash01(i, 2, 91) * kSide;
    // The reach of 60 covers the 50 by 50 pixel streak and its line width.
    wrapped(x, y, 60, [&](double px, double py) {
      cairo_move_to(cr, px, py);
      cairo_line_to(cr, px + 50, py - 50);
      colour(cr, {255, 255, 255}, 0.35);
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
    });
  }
  c.grain(0.04, 13);
  return c.picture();
}

// A backdrop: the far wall of the storyline's place, dim so that the terrain reads in front.
struct Backdrop {
  const char* name;
  Rgb dark, light;
  int kind;  // 0 rock strata, 1 bricks, 2 pipes, 3 cave, 4 plates
  // Base for the layers' seeds: backdrop adds small offsets to it so that ground, cracks and grain
  // differ.
  uint32_t seed;
};

void bricks(cairo_t* cr, Rgb tone, uint32_t seed) {
  // An even row count keeps the half-brick shift alternating across the top and bottom edge.
  const int rows = 16, perRow = 8;
  const double h = double(kSide) / rows, w = double(kSide) / perRow;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < perRow; ++i) {
      const double x = i * w + (j % 2) * w / 2, y = j * h;
      const Rgb c = shade(tone, 0.8 + 0.35 * hash01(i, j, seed));
      wrapped(x + w / 2, y + h / 2, w, [&](double px, double py) {
        // The inset of 2 pixels a side leaves 4-pixel joints through which the ground shows as
        // mortar.
        roundRect(cr, px - w / 2 + 2, py - h / 2 + 2, w - 4, h - 4, 3);
        body(cr, c, 1, px - w / 2, py - h / 2, px + w / 2, py + h / 2);
      });
    }
}

// Nothing here needs wrapped: the pipes span the full side, and the rightmost collar ends at 448 +
// 40 + 6 = 494. The upright pipes come last and so pass in front.
void pipesAcross(cairo_t* cr, Rgb tone) {
  for (int k = 0; k < 4; ++k) {
    const double y = kSide * (0.12 + 0.25 * k), r = 14 + 6 * (k % 2);
    cairo_rectangle(cr, 0, y - r, kSide, 2 * r);
    body(cr, tone, 1.5, 0, y - r, 0, y + r);
    for (int j = 0; j < 4; ++j) {
      const double x = kSide * (0.125 + 0.25 * j) + (k % 2) * 40;
      cairo_rectangle(cr, x - 6, y - r - 3, 12, 2 * r + 6);
      body(cr, shade(tone, 1.2), 1.5, x - 6, 0, x + 6, 0);
    }
  }
  for (int k = 0; k < 3; ++k) {
    const double x = kSide * (0.2 + 0.3 * k), r = 9;
    cairo_rectangle(cr, x - r, 0, 2 * r, kSide);
    body(cr, shade(tone, 0.8), 1.5, x - r, 0, x + r, 0);
  }
}

// Plates and rivets stay inside their 128-pixel cells, so no shape crosses an edge.
void platesAndRivets(cairo_t* cr, Rgb tone) {
  const int n = 4;
  const double s = double(kSide) / n;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      roundRect(cr, i * s + 3, j * s + 3, s - 6, s - 6, 6);
      body(cr, shade(tone, 0.85 + 0.3 * hash01(i, j, 5)), 1.5, i * s, j * s, (i + 1) * s, (j + 1) * s);
      for (double dx : {12.0, s - 12})
        for (double dy : {12.0, s - 12}) {
          ellipse(cr, i * s + dx, j * s + dy, 4, 4);
          ball(cr, shade(tone, 1.3), 0.8, i * s + dx, j * s + dy, 4);
        }
    }
}

// The order sets the depth: ground, then the kind's structure in a middle tone, then cracks across
// both, then grain. Kind 0 adds no structure and relies on its strata.
Picture backdrop(const Backdrop& b) {
  Canvas c(kSide, kSide);
  ground(c, b.dark, b.light, [&](int x, int y) {
    const double strata = 0.5 + 0.5 * std::sin(2 * M_PI * (y * 5.0 / kSide + 0.3 * tiledFractal(x, y, 3, b.seed)));
    return 0.2 + 0.5 * tiledFractal(x, y, 6, b.seed + 1) + (b.kind == 0 || b.kind == 3 ? 0.3 * strata : 0);
  });
  cairo_t* cr = c.cr();
  const Rgb mid = mix(b.dark, b.light, 0.55);
  switch (b.kind) {
    case 1:
      bricks(cr, mid, b.seed);
      break;
    case 2:
      pipesAcross(cr, mid);
      break;
    case 4:
      platesAndRivets(cr, mid);
      break;
    case 3:
      pebbles(cr, 40, mid, 10, b.seed);
      break;
    default:
      break;
  }
  cracks(cr, 24, 50, shade(b.dark, 0.5), 1.5, b.seed + 7);
  c.grain(0.08, b.seed + 3);
  return c.picture();
}

// A plain entry and its "-bright" twin share kind and seed, so they show the same layout in two
// palettes; change both together.
const Backdrop kBackdrops[] = {
    {"materials_rock_backdrop_p01.webp", {34, 26, 22}, {86, 66, 52}, 0, 100},
    {"materials_rock_backdrop_p01-bright.webp", {62, 48, 40}, {128, 104, 86}, 0, 100},
    {"bg_sewer.webp", {28, 36, 26}, {76, 92, 66}, 1, 200},
    {"bg_sewer-bright.webp", {56, 68, 50}, {118, 138, 104}, 1, 200},
    {"bg_pipes.webp", {24, 28, 38}, {74, 82, 102}, 2, 300},
    {"bg_pipes-bright.webp", {52, 58, 74}, {116, 124, 148}, 2, 300},
    {"bg_lair.webp", {30, 20, 34}, {86, 60, 90}, 3, 400},
    {"bg_lair-bright.webp", {60, 42, 64}, {132, 100, 136}, 3, 400},
    {"bg_factory.webp", {34, 30, 24}, {92, 84, 66}, 4, 500},
    {"bg_factory-bright.webp", {64, 58, 46}, {140, 128, 104}, 4, 500},
};

// The pipes' end cap: a flanged steel disc.
Picture endcap() {
  Canvas c(64, 64);
  cairo_t* cr = c.cr();
  ellipse(cr, 32, 32, 28, 28);
  ball(cr, {120, 100, 80}, 2, 32, 32, 28);
  ellipse(cr, 32, 32, 16, 16);
  ball(cr, {90, 70, 50}, 1.5, 32, 32, 16);
  // Six rivets, 60 degrees apart, on a circle of radius 22, between the inner disc's edge at 16
  // and the rim at 28.
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3;
    ellipse(cr, 32 + 22 * std::cos(a), 32 + 22 * std::sin(a), 3, 3);
    ball(cr, {170, 170, 176}, 0.8, 32 + 22 * std::cos(a), 32 + 22 * std::sin(a), 3);
  }
  return c.picture();
}

}  // namespace

// Stops at the first failed write: the && also keeps the remaining pictures from being painted.
// Files already written stay in place.
bool writeTerrainArt(const std::string& out) {
  bool ok = writeWebP(out + "materials_dirt.webp", dirt()) &&
            writeWebP(out + "materials_wood_normal.webp", wood()) &&
            writeWebP(out + "materials_stone_small.webp", stone()) &&
            writeWebP(out + "materials_ice.webp", ice()) && writeWebP(out + "obj_endcap.webp", endcap());
  for (const Backdrop& b : kBackdrops) ok = ok && writeWebP(out + b.name, backdrop(b));
  return ok;
}

}  // namespace ZelvoTools
