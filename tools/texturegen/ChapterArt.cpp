/*
 * Paints one chapter scene onto a canvas, chosen by file name from a table of painter functions.
 * The lookup flips the context, runs the painter, then draws the frame's rim over the result. The
 * painters work back to front, from backdrop to machinery to characters, and share the small shape
 * helpers above them. Nothing is clipped or layered apart, so the order of calls decides what
 * hides what. Coordinates are mostly fixed numbers for a canvas of 144 by 120, with y running down
 * the scene.
 */
#include "ChapterArt.h"

#include <cmath>

namespace ZelvoTools {

// Each chapter's picture is a small scene of what its levels are about, lit from the top left:
// the hero's chapters in the sewer's browns with blue water, the villain's in the lab's purples
// with green ooze. The chapter select draws them inside the picture frame, about 0.78 of their
// size on the smallest screen.
namespace {

const Rgb kWater{60, 150, 250};
const Rgb kOoze{90, 210, 60};
const Rgb kSteel{118, 128, 140};

// The gradient's axis leans right by 0.3 of the width, so the colour also shifts across the
// picture. At 144 by 120 the top right corner is already about 38% of the way from top to bottom
// colour. Past the axis' ends cairo repeats the end colour, so the paint leaves no gap.
void gradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w * 0.3, h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  // The context holds its own reference to the pattern, so ours is dropped here or it would leak.
  cairo_pattern_destroy(p);
}

// A thin dark rim with a light inner edge at the top left, so that the picture sits in the
// frame's hole as a print would.
void rim(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  cairo_set_line_width(cr, 2);
  colour(cr, kInk, 0.9);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 3, h - 3);
  cairo_line_to(cr, 3, 3);
  cairo_line_to(cr, w - 3, 3);
  cairo_set_line_width(cr, 1.5);
  colour(cr, {255, 255, 255}, 0.35);
  cairo_stroke(cr);
  cairo_new_path(cr);
}

// Paints count layers of soil with wavy tops from top down to h; bands must hold at least count
// colours. With h 120, top 30 and three bands the step is 30, so the layers begin at 30, 60 and
// 90.
void strata(cairo_t* cr, double w, double h, double top, const Rgb* bands, int count, int seed) {
  const double step = (h - top) / count;
  for (int band = 0; band < count; ++band) {
    const double y = top + band * step;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, y);
    // The wave swings 4 either way, and the band number shifts its phase so that neighbouring
    // edges don't run parallel. Steps of 12 land exactly on a width of 144.
    for (double x = 0; x <= w; x += 12) cairo_line_to(cr, x, y + 4 * std::sin(x * 0.07 + band * 1.9 + seed));
    // Each band is filled right down to the bottom, not just to the next one, so the following
    // band overlaps it and no gap can open between two waves. This needs the bands drawn from the
    // top down.
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    body(cr, bands[band], 1.5, 0, y, w * 0.6, h);
  }
  // Pebbles, laid over the finished bands. The second argument of hash01 keeps x, y and size from
  // sharing one value, and the seed gives each scene its own scatter.
  for (int i = 0; i < 10; ++i) {
    const double x = hash01(i, 1, seed) * w, y = top + 8 + hash01(i, 2, seed) * (h - top - 8);
    const double r = 2 + hash01(i, 3, seed) * 3;
    cairo_new_path(cr);
    ellipse(cr, x, y, r * 1.3, r);
    ball(cr, {150, 146, 138}, 1, x, y, r * 1.3);
  }
}

// Strokes a line through n points, stored in xy as x, y pairs, so xy needs 2n values. The path is
// kept for a second, narrower stroke: a width of 20 is drawn 24 wide first, which leaves a lip of
// 2 on either side. The round cap and join stay set on the context afterwards.
void tunnel(cairo_t* cr, const double* xy, int n, double width) {
  cairo_new_path(cr);
  cairo_move_to(cr, xy[0], xy[1]);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, xy[i * 2], xy[i * 2 + 1]);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width + 4);
  colour(cr, {56, 38, 24});
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, width);
  colour(cr, {36, 26, 18});
  cairo_stroke(cr);
}

// A lopsided lump with red eyes and a crooked mouth, where r scales everything but the line
// widths. Its lowest point is 0.75 r below cy, halfway along the bottom curve, which is the number
// to use when standing it on a floor.
void blob(cairo_t* cr, double cx, double cy, double r, Rgb skin) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - r, cy + r * 0.6);
  cairo_curve_to(cr, cx - r * 1.1, cy - r * 0.4, cx - r * 0.5, cy - r, cx, cy - r);
  cairo_curve_to(cr, cx + r * 0.7, cy - r, cx + r * 1.2, cy - r * 0.3, cx + r, cy + r * 0.6);
  cairo_curve_to(cr, cx + r * 0.5, cy + r * 0.8, cx - r * 0.5, cy + r * 0.8, cx - r, cy + r * 0.6);
  cairo_close_path(cr);
  ball(cr, skin, 2, cx, cy, r * 1.2);
  gleam(cr, cx - r * 0.4, cy - r * 0.55, r * 0.25, r * 0.16, 0.45);
  for (double side : {-1.0, 1.0}) {
    // Multiplying the x offsets by side mirrors the eye: each is a triangle with its upright edge
    // towards the middle of the face and its point outwards. The box passed to body isn't
    // mirrored, so both eyes are treated alike. The glow goes first, to lie behind the eye.
    const double ex = cx + side * r * 0.35;
    glow(cr, {255, 40, 30}, ex, cy - r * 0.05, r * 0.4, 0.6);
    cairo_new_path(cr);
    cairo_move_to(cr, ex - r * 0.22 * side, cy - r * 0.2);
    cairo_line_to(cr, ex + r * 0.2 * side, cy - r * 0.05);
    cairo_line_to(cr, ex - r * 0.2 * side, cy + r * 0.1);
    cairo_close_path(cr);
    body(cr, {220, 20, 30}, 1, ex - r * 0.2, cy - r * 0.2, ex + r * 0.2, cy + r * 0.1);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, cx - r * 0.35, cy + r * 0.3);
  cairo_curve_to(cr, cx - r * 0.1, cy + r * 0.5, cx + r * 0.2, cy + r * 0.5, cx + r * 0.4, cy + r * 0.25);
  inkLine(cr, 1.8, {150, 60, 20});
  // Leaves the context without a path, so the mouth's curve can't join whatever the caller draws
  // next.
  cairo_new_path(cr);
}

// The outline is a ring of 2 x teeth arcs of equal angle, alternately at r and 0.8 r. Ten teeth
// give 20 arcs of 18 degrees. cairo_arc draws a line from the current point to its own start, and
// those lines form the flanks of the teeth. turn rotates the whole gear, in radians.
void gear(cairo_t* cr, double cx, double cy, double r, int teeth, Rgb base, double turn) {
  cairo_new_path(cr);
  for (int i = 0; i < teeth * 2; ++i) {
    const double a0 = turn + i * M_PI / teeth, a1 = a0 + M_PI / teeth;
    const double rr = (i % 2 == 0) ? r : r * 0.8;
    cairo_arc(cr, cx, cy, rr, a0, a1);
  }
  cairo_close_path(cr);
  // The new sub-path stops cairo from drawing a line from the rim to the hub circle. With the
  // even-odd rule the hub then counts as outside the shape and the backdrop shows through it.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, r * 0.3, 2 * M_PI, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  body(cr, base, 1.5, cx - r, cy - r, cx + r, cy + r);
  // The fill rule is context state, so it goes back to cairo's default before anything else is
  // filled.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1);
  colour(cr, kInk, 0.35);
  cairo_stroke(cr);
}

// Fills the box around both ends, widened by half the thickness on every side, so the ends may
// come in either order. From 0,26 to 100,26 at thickness 12 the box is -6 to 106 by 20 to 32. Only
// level or upright runs work: a slanted one would fill its whole bounding box. Runs that share an
// end overlap in a full square at the corner.
void pipe(cairo_t* cr, double x0, double y0, double x1, double y1, double thick, Rgb base) {
  cairo_new_path(cr);
  const double x = std::fmin(x0, x1) - thick / 2, y = std::fmin(y0, y1) - thick / 2;
  const double w = std::fabs(x1 - x0) + thick, h = std::fabs(y1 - y0) + thick;
  cairo_rectangle(cr, x, y, w, h);
  body(cr, base, 1.5, x, y, x + w, y + h);
}

void joint(cairo_t* cr, double cx, double cy, double r, Rgb base) {
  cairo_new_path(cr);
  roundRect(cr, cx - r, cy - r, r * 2, r * 2, r * 0.4);
  body(cr, shade(base, 0.85), 1.5, cx - r, cy - r, cx + r, cy + r);
  // Four rivets, placed in proportion to the joint but always of radius 1.2.
  for (double dx : {-0.55, 0.55})
    for (double dy : {-0.55, 0.55}) {
      cairo_new_path(cr);
      cairo_arc(cr, cx + dx * r, cy + dy * r, 1.2, 0, 2 * M_PI);
      colour(cr, kInk, 0.6);
      cairo_fill(cr);
    }
}

// Both control points sit at half height, one under the start and one over the end, so the flow
// leaves and arrives vertically and bends sideways between. With x0 equal to x1 it is a straight
// fall. The round caps reach half the width past each end, which callers hide behind a pipe or
// pool.
void stream(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  colour(cr, c, 0.85);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, width * 0.3);
  colour(cr, {255, 255, 255}, 0.4);
  cairo_stroke(cr);
}

void pool(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c) {
  cairo_new_path(cr);
  ellipse(cr, cx, cy, rx, ry);
  body(cr, c, 1.5, cx - rx, cy - ry, cx + rx, cy + ry);
  cairo_new_path(cr);
  // The shine sits up and to the left of the centre, in line with the light in the rest of the
  // scene.
  ellipse(cr, cx - rx * 0.3, cy - ry * 0.3, rx * 0.35, ry * 0.25);
  colour(cr, {255, 255, 255}, 0.3);
  cairo_fill(cr);
}

void labWall(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
  gradient(cr, w, h, top, bottom);
  // Tiles of 21 by 19 on a 24 by 22 grid, with odd rows shifted by half a tile. Starting at column
  // -1 fills the gap that shift leaves at the left edge. The last row ends at 108.5, which is
  // lower than where the callers' floors or tank begin (104, 96 and 74).
  for (int row = 0; row < 5; ++row)
    for (int col = -1; col < 7; ++col) {
      cairo_new_path(cr);
      roundRect(cr, col * 24 + (row % 2) * 12 + 1.5, row * 22 + 1.5, 21, 19, 2.5);
      colour(cr, {255, 255, 255}, 0.05);
      cairo_fill(cr);
    }
}

void floorSlab(cairo_t* cr, double w, double h, double top, Rgb base) {
  cairo_new_path(cr);
  // The slab runs 2 past the sides and the bottom, so an edge drawn along its path shows only at
  // the top.
  cairo_rectangle(cr, -2, top, w + 4, h - top + 2);
  body(cr, base, 1.5, 0, top, w, h);
}

// The hero's first chapter: the drain under the dirt, the hero in a dug tunnel above it.
void downTheDrain(Canvas& canvas, double w, double h) {
  cairo_t* cr = canvas.cr();
  gradient(cr, w, h, {40, 56, 76}, {70, 92, 110});
  const Rgb bands[] = {{156, 108, 60}, {134, 90, 48}, {112, 76, 42}};
  strata(cr, w, h, 30, bands, 3, 3);
  // The 26 is the soil's top at 30 less the wave's swing of 4. The grain comes before the tunnel,
  // so the tunnel and the figures are painted over it.
  canvas.grain(0.1, 41, 0, 26, int(w), int(h));
  const double path[] = {30, 24, 40, 62, 72, 82, 72, 104};
  tunnel(cr, path, 4, 20);
  // The drain's grate at the tunnel's end.
  roundBody(cr, kSteel, 2, 52, 98, 40, 14, 3);
  // Five slots, the first at 57 and the last ending at 88, inside the grate's 52 to 92.
  for (int i = 0; i < 5; ++i) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 57 + i * 7, 101, 3, 8);
    colour(cr, kInk, 0.8);
    cairo_fill(cr);
  }
  heroDrop(cr, 40, 62, 11, {43, 120, 254}, 2);
  // The stream starts at y 10, inside the pipe's 3 to 13, so the pipe painted next covers its
  // upper end.
  stream(cr, 30, 10, 30, 30, 5, kWater);
  pipe(cr, 8, 8, 36, 8, 10, kSteel);
  joint(cr, 32, 8, 7, kSteel);
  vignette(cr, w, h);
}

// Pipe dreams: the wall's pipes carry the water across, a valve wheel on the main.
void pipeDreams(Canvas& canvas, double w, double h) {
  cairo_t* cr = canvas.cr();
  gradient(cr, w, h, {70, 84, 96}, {38, 46, 56});
  // Six rows of 20 fill the height of 120 exactly; column -1 covers the shifted rows' left edge.
  for (int row = 0; row < 6; ++row)
    for (int col = -1; col < 8; ++col) {
      cairo_new_path(cr);
      cairo_rectangle(cr, col * 22 + (row % 2) * 11 + 1, row * 20 + 1, 20, 18);
      colour(cr, {255, 255, 255}, 0.045);
      cairo_fill(cr);
    }
  canvas.grain(0.08, 52);
  const Rgb copper{186, 112, 62};
  pipe(cr, 0, 26, 100, 26, 12, copper);
  pipe(cr, 100, 26, 100, 80, 12, copper);
  pipe(cr, 40, 80, 144, 80, 12, kSteel);
  pipe(cr, 40, 56, 40, 80, 12, kSteel);
  pipe(cr, 12, 56, 40, 56, 12, kSteel);
  // The joints go on after all the pipes: 18 across against a thickness of 12, they cover the
  // overlapping corners and the change from copper to steel.
  joint(cr, 100, 26, 9, copper);
  joint(cr, 100, 80, 9, kSteel);
  joint(cr, 40, 80, 9, kSteel);
  joint(cr, 40, 56, 9, kSteel);
  // The valve wheel.
  cairo_new_path(cr);
  cairo_arc(cr, 70, 26, 13, 0, 2 * M_PI);
  cairo_set_line_width(cr, 4);
  colour(cr, {200, 40, 36});
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1);
  colour(cr, kInk);
  cairo_stroke(cr);
  // Each line is a full diameter, so three of them, 60 degrees apart, make six spokes.
  for (int i = 0; i < 3; ++i) {
    const double a = i * M_PI / 3;
    cairo_new_path(cr);
    cairo_move_to(cr, 70 - 12 * std::cos(a), 26 - 12 * std::sin(a));
    cairo_line_to(cr, 70 + 12 * std::cos(a), 26 + 12 * std::sin(a));
    inkLine(cr, 2.5, {170, 30, 30});
  }
  cairo_new_path(cr);
  cairo_arc(cr, 70, 26, 3.5, 0, 2 * M_PI);
  ball(cr, {220, 60, 50}, 1, 70, 26, 3.5);
  // Water out of the open end, into a puddle.
  stream(cr, 12, 62, 18, 104, 6, kWater);
  // The pool's top is near 102 and the stream ends at 104, so painting the pool second hides the
  // stream's round end.
  pool(cr, 30, 108, 26, 6, kWater);
  heroDrop(cr, 116, 102, 10, {43, 120, 254}, 2);
  vignette(cr, w, h);
}

// Moving parts: a pair of cogs turning a seesaw in the dirt, the hero riding it.
void movingParts(Canvas& canvas, double w, double h) {
  cairo_t* cr = canvas.cr();
  gradient(cr, w, h, {44, 58, 74}, {70, 86, 100});
  const Rgb bands[] = {{150, 104, 58}, {126, 86, 46}};
  strata(cr, w, h, 78, bands, 2, 7);
  canvas.grain(0.1, 63, 0, 74, int(w), int(h));
  // The cogs' centres are about 40.5 apart and their radii add up to 39, so they come close
  // without overlapping. Moving or resizing one means adjusting the other.
  gear(cr, 36, 44, 24, 10, {206, 160, 60}, 0.1);
  gear(cr, 74, 30, 15, 8, {170, 176, 186}, 0.3);
  // The seesaw on its pivot.
  cairo_new_path(cr);
  const double pivot[] = {104, 74, 118, 74, 111, 60};
  polygon(cr, pivot, 3);
  body(cr, {130, 136, 146}, 1.5, 104, 60, 118, 74);
  // The plank is drawn about its own middle, just above the pivot's tip, and tilted so its right
  // end is up. The save and restore keep the tilt from the hero and the belt, which use scene
  // coordinates already matched to it: the left end comes to about 80,65, near the belt's end at
  // 82,64.
  cairo_save(cr);
  cairo_translate(cr, 111, 58);
  cairo_rotate(cr, -0.22);
  roundBody(cr, {170, 118, 66}, 1.5, -32, -3, 64, 6, 2);
  cairo_restore(cr);
  heroDrop(cr, 126, 44, 8, {43, 120, 254}, 2);
  // A belt from the small cog to the seesaw's end.
  cairo_new_path(cr);
  cairo_move_to(cr, 86, 28);
  cairo_line_to(cr, 82, 64);
  inkLine(cr, 2, {60, 50, 44});
  vignette(cr, w, h);
}

// The works: pistons and a great wheel driving a conveyor of water-filled tanks.
void theWorks(Canvas& canvas, double w, double h) {
  cairo_t* cr = canvas.cr();
  gradient(cr, w, h, {84, 74, 64}, {40, 34, 30});
  canvas.grain(0.1, 71);
  gear(cr, 108, 40, 30, 12, {150, 156, 166}, 0.05);
  gear(cr, 58, 26, 14, 8, {206, 160, 60}, 0.2);
  for (int i = 0; i < 3; ++i) {
    // The middle piston stands 10 lower than its neighbours, as if caught in mid-stroke.
    const double x = 14 + i * 22, top = 44 + (i % 2) * 10;
    cairo_new_path(cr);
    cairo_rectangle(cr, x, top, 12, 80 - top);
    body(cr, {140, 146, 156}, 1.5, x, top, x + 12, 80);
    cairo_new_path(cr);
    roundRect(cr, x - 3, top - 6, 18, 8, 2);
    body(cr, {200, 70, 50}, 1.5, x - 3, top - 6, x + 15, top + 2);
  }
  // The conveyor and its tanks.
  cairo_new_path(cr);
  roundRect(cr, 4, 84, w - 8, 12, 6);
  body(cr, {66, 66, 72}, 2, 4, 84, w - 4, 96);
  for (int i = 0; i < 8; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, 12 + i * 17.5, 90, 3.5, 0, 2 * M_PI);
    ball(cr, {150, 150, 160}, 1, 12 + i * 17.5, 90, 3.5);
  }
  for (int i = 0; i < 3; ++i) {
    // Tanks 20 high from y 64 stand on the belt's top edge at 84, in front of the pistons.
    const double x = 14 + i * 42;
    cairo_new_path(cr);
    roundRect(cr, x, 64, 24, 20, 3);
    body(cr, {170, 176, 186}, 1.5, x, 64, x + 24, 84);
    cairo_new_path(cr);
    cairo_rectangle(cr, x + 3, 70, 18, 11);
    colour(cr, kWater, 0.85);
    cairo_fill(cr);
    gleam(cr, x + 7, 68, 3, 2, 0.5);
  }
  floorSlab(cr, w, h, 100, {92, 84, 78});
  // Steam from the wheel.
  for (int i = 0; i < 3; ++i) glow(cr, {240, 240, 240}, 130 - i * 8, 10 + i * 4, 10 - i * 2, 0.35);
  vignette(cr, w, h);
}

// The villain's lair: his dark cave, the vat of ooze and his eyes glowing out of the gloom.
void theLair(Canvas& canvas, double w, double h) {
  cairo_t* cr = canvas.cr();
  gradient(cr, w, h, {70, 24, 76}, {24, 6, 28});
  // Stalactites.
  for (int i = 0; i < 7; ++i) {
    // Spacing of 21 plus a small hashed shift keeps the row even but not regular; the length is
    // hashed separately.
    const double x = 6 + i * 21 + hash01(i, 1, 9) * 6, len = 14 + hash01(i, 2, 9) * 18;
    cairo_new_path(cr);
    const double spike[] = {x - 7, 0, x + 7, 0, x, len};
    polygon(cr, spike, 3);
    body(cr, {96, 50, 100}, 1.5, x - 7, 0, x + 7, len);
  }
  canvas.grain(0.1, 88);
  floorSlab(cr, w, h, 98, {62, 40, 66});
  // The glow goes under the vat, so it shows only as a halo around it.
  glow(cr, {90, 255, 80}, 40, 70, 46, 0.5);
  roundBody(cr, {96, 110, 100}, 2, 18, 50, 44, 50, 6);
  roundBody(cr, kOoze, 1.5, 24, 58, 32, 34, 4);
  for (int i = 0; i < 4; ++i) {
    cairo_new_path(cr);
    // With hash01 between 0 and 1, even the largest bubble, of radius 3.5, stays within the ooze's
    // 24 to 56 by 58 to 92.
    cairo_arc(cr, 30 + hash01(i, 7, 3) * 20, 64 + hash01(i, 8, 3) * 24, 1.5 + hash01(i, 9, 3) * 2, 0, 2 * M_PI);
    colour(cr, {210, 255, 200}, 0.7);
    cairo_fill(cr);
  }
  gleam(cr, 28, 56, 4, 9, 0.45);
  // The lowest point is 80 + 0.75 x 24 = 98, exactly the floor's top.
  blob(cr, 102, 80, 24, {46, 36, 52});
  vignette(cr, w, h);
}

// The factory of ooze: barrels of ooze on a belt under a smoking chimney.
void factoryOfOoze(Canvas& canvas, double w, double h) {
  cairo_t* cr = canvas.cr();
  labWall(cr, w, h, {90, 40, 96}, {34, 12, 40});
  canvas.grain(0.08, 95);
  cairo_new_path(cr);
  cairo_rectangle(cr, 96, 0, 22, 60);
  body(cr, {110, 96, 114}, 2, 96, 0, 118, 60);
  // Each puff is 6 further right and 3 higher than the last, so the smoke drifts.
  for (int i = 0; i < 3; ++i) glow(cr, {170, 255, 150}, 107 + i * 6, 10 - i * 3, 12, 0.3);
  pipe(cr, 20, 30, 96, 30, 8, {120, 110, 126});
  joint(cr, 20, 30, 6, {120, 110, 126});
  stream(cr, 20, 34, 22, 62, 6, kOoze);
  cairo_new_path(cr);
  roundRect(cr, 2, 88, w - 4, 12, 6);
  body(cr, {60, 56, 66}, 2, 2, 88, w - 2, 100);
  for (int i = 0; i < 8; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, 10 + i * 18, 94, 3.5, 0, 2 * M_PI);
    ball(cr, {140, 136, 150}, 1, 10 + i * 18, 94, 3.5);
  }
  for (int i = 0; i < 3; ++i) {
    // Barrels 24 high from y 64 rest on the belt at 88. The last ends at x 92, which leaves the
    // right side for the villain.
    const double x = 8 + i * 30, top = 64;
    roundBody(cr, {150, 90, 40}, 1.5, x, top, 24, 24, 4);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, top + 6, 24, 3);
    cairo_rectangle(cr, x, top + 16, 24, 3);
    colour(cr, kInk, 0.45);
    cairo_fill(cr);
    cairo_new_path(cr);
    ellipse(cr, x + 12, top + 1, 10, 3);
    colour(cr, kOoze);
    cairo_fill(cr);
  }
  floorSlab(cr, w, h, 104, {66, 54, 70});
  blob(cr, 122, 70, 16, {46, 36, 52});
  vignette(cr, w, h);
}

// Hot and cold: fire on the left, ice on the right, the villain between them.
void hotAndCold(Canvas& canvas, double w, double h) {
  cairo_t* cr = canvas.cr();
  labWall(cr, w, h, {80, 34, 86}, {30, 10, 36});
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w / 2, h);
  colour(cr, {255, 110, 30}, 0.22);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, w / 2, 0, w / 2, h);
  colour(cr, {120, 200, 255}, 0.2);
  cairo_fill(cr);
  canvas.grain(0.08, 101);
  floorSlab(cr, w, h, 96, {70, 52, 74});
  // Flames.
  glow(cr, {255, 150, 40}, 30, 80, 36, 0.6);
  for (int i = 0; i < 3; ++i) {
    // The middle flame is the tall one, 44 against 30. The crystals below use i + 1 instead, so
    // there the outer two are tall, 42 against 26.
    const double x = 14 + i * 16, tall = 30 + (i % 2) * 14;
    cairo_new_path(cr);
    cairo_move_to(cr, x - 8, 96);
    cairo_curve_to(cr, x - 10, 80, x - 2, 96 - tall * 0.6, x, 96 - tall);
    cairo_curve_to(cr, x + 3, 96 - tall * 0.6, x + 10, 80, x + 8, 96);
    cairo_close_path(cr);
    body(cr, {250, 120, 30}, 1.5, x - 8, 96 - tall, x + 8, 96);
    cairo_new_path(cr);
    ellipse(cr, x, 88, 4, 7);
    colour(cr, {255, 230, 120}, 0.9);
    cairo_fill(cr);
  }
  // Ice crystals.
  for (int i = 0; i < 3; ++i) {
    const double x = 104 + i * 14, tall = 26 + ((i + 1) % 2) * 16;
    cairo_new_path(cr);
    // The shoulders sit at 0.7 of the height; at 14 wide and 14 apart, the shards just meet at
    // their feet.
    const double shard[] = {x - 7, 96, x - 5, 96 - tall * 0.7, x, 96 - tall, x + 5, 96 - tall * 0.7, x + 7, 96};
    polygon(cr, shard, 5);
    body(cr, {170, 224, 250}, 1.5, x - 7, 96 - tall, x + 7, 96);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 2, 92);
    cairo_line_to(cr, x - 1, 96 - tall * 0.7);
    inkLine(cr, 1.2, {255, 255, 255});
  }
  blob(cr, 72, 80, 18, {46, 36, 52});
  vignette(cr, w, h);
}

// Sink or float: a tank of ooze with balloons lifting a crate and the villain bobbing in it.
void sinkOrFloat(Canvas& canvas, double w, double h) {
  cairo_t* cr = canvas.cr();
  labWall(cr, w, h, {84, 38, 92}, {30, 10, 36});
  canvas.grain(0.08, 113);
  // The liquid behind the figures. A second, fainter layer goes over them at the end.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 74, w, h - 74);
  colour(cr, {80, 60, 170}, 0.75);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 74);
  for (double x = 0; x <= w; x += 8) cairo_line_to(cr, x, 74 + 2.5 * std::sin(x * 0.2));
  inkLine(cr, 2, {190, 180, 255});
  for (int i = 0; i < 6; ++i) {
    cairo_new_path(cr);
    const double bx = 10 + hash01(i, 3, 5) * 124, by = 84 + hash01(i, 4, 5) * 30;
    cairo_arc(cr, bx, by, 1.5 + hash01(i, 5, 5) * 2.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1);
    colour(cr, {230, 230, 255}, 0.7);
    cairo_stroke(cr);
  }
  // The crate, lifted by two balloons.
  const Rgb balloons[] = {{230, 60, 70}, {250, 200, 60}};
  for (int i = 0; i < 2; ++i) {
    const double bx = 30 + i * 24, by = 20 + i * 6;
    cairo_new_path(cr);
    cairo_move_to(cr, bx, by + 13);
    // Both strings meet at 42,50, the middle of the crate's top edge, and are drawn before the
    // balloon that covers their upper end.
    cairo_line_to(cr, 42, 50);
    inkLine(cr, 1, {230, 230, 230});
    cairo_new_path(cr);
    ellipse(cr, bx, by, 10, 13);
    ball(cr, balloons[i], 1.5, bx, by, 13);
    gleam(cr, bx - 4, by - 5, 2.5, 4, 0.7);
  }
  cairo_new_path(cr);
  cairo_rectangle(cr, 30, 50, 24, 20);
  body(cr, {176, 124, 70}, 1.5, 30, 50, 54, 70);
  cairo_new_path(cr);
  cairo_move_to(cr, 31, 51);
  cairo_line_to(cr, 53, 69);
  cairo_move_to(cr, 53, 51);
  cairo_line_to(cr, 31, 69);
  inkLine(cr, 1.5, {110, 70, 36});
  blob(cr, 106, 76, 18, {46, 36, 52});
  cairo_new_path(cr);
  // This layer goes over the villain from y 80 down, so his lower part looks submerged while his
  // head, from 58, stays clear. The crate ends at 70 and is untouched.
  cairo_rectangle(cr, 0, 80, w, h - 80);
  colour(cr, {80, 60, 170}, 0.35);
  cairo_fill(cr);
  vignette(cr, w, h);
}

// Ties a file name to its painter. A painter must undo any transform it makes, because the rim is
// drawn afterwards in the same coordinates.
struct ChapterPicture {
  const char* name;
  void (*paint)(Canvas&, double, double);
};

// Names are compared exactly, so a new chapter needs its painter above and an entry here.
const ChapterPicture kPictures[] = {
    {"chapter_zelvo_1.png", downTheDrain}, {"chapter_zelvo_2.png", pipeDreams},
    {"chapter_zelvo_3.png", movingParts},  {"chapter_zelvo_4.png", theWorks},
    {"chapter_vroon_1.png", theLair},      {"chapter_vroon_2.png", factoryOfOoze},
    {"chapter_vroon_3.png", hotAndCold},   {"chapter_vroon_4.png", sinkOrFloat},
};

}  // namespace

// On an unknown name the canvas is left untouched.
bool paintChapter(const std::string& name, Canvas& canvas) {
  for (const ChapterPicture& picture : kPictures)
    if (name == picture.name) {
      // The chapter select draws them on a skeleton, which runs v up the picture.
      cairo_translate(canvas.cr(), 0, canvas.height());
      // Together with the translate this maps y to height - y: at 120 high, 0 lands on 120 and 120
      // on 0. In the other order the picture would fall wholly outside the canvas. The flip stays
      // on the context after the return.
      cairo_scale(canvas.cr(), 1, -1);
      picture.paint(canvas, canvas.width(), canvas.height());
      // Last, so the rim covers whatever the scene runs out to the edges.
      rim(canvas.cr(), canvas.width(), canvas.height());
      return true;
    }
  return false;
}

}  // namespace ZelvoTools
