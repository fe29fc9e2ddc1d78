/*
 * Paints the galleries' small pictures with cairo and writes them to disk as PNG or WebP. Each
 * emblem function draws in a fixed 64-unit space, and the medal painters scale the context to the
 * wanted size before calling one through its function pointer. writeGalleryArt feeds two tables to
 * writeTinted, which renders a medal per entry, then adds a few plain discs and panels; the first
 * failed write ends the run. paintMedal takes another way in: it finds a medal by name in a table
 * of its own and draws it on the caller's context, and medalPicture wraps that in a canvas.
 */
#include "GalleryArt.h"

#include "Draw.h"
#include <cmath>

namespace ZelvoTools {

namespace {

using Emblem = void (*)(cairo_t*);

// One file of a picture table. The name is the file's stem: writeTinted puts the folder before it
// and the extension after it, and joins r, g and b into an Rgb.
struct Tinted {
  const char* name;
  int r, g, b;
  Emblem emblem;
};

// The emblems, drawn in a 64-unit square around (32, 32), cream with an ink outline.
const Rgb kCream{250, 244, 226};

// Paints the path already on the context, so a caller builds its shape first. The corners (16, 14)
// and (48, 50) are the same for each shape, large or small. Callers begin their next shape
// straight after it and count on no path being left over.
void fillEmblem(cairo_t* cr) { body(cr, kCream, 2, 16, 14, 48, 50); }

// The centre and r describe the round bottom, not the whole drop: the tip lies 1.9 r above the
// centre. For drop(), with cy 38 and r 11, the shape runs from y 17.1 down to 49.
void dropPath(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx, cy - r * 1.9);
  cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.1, cx + r, cy - r * 0.6, cx + r, cy);
  // With y growing downwards, the angles from 0 to pi pass through the bottom, so this arc joins
  // the right flank to the left one under the drop.
  cairo_arc(cr, cx, cy, r, 0, M_PI);
  cairo_curve_to(cr, cx - r, cy - r * 0.6, cx - r * 0.5, cy - r * 1.1, cx, cy - r * 1.9);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double r) {
  for (int i = 0; i < 10; ++i) {
    // Ten corners, 36 degrees apart, start straight up at -pi/2 and alternate between the full
    // radius and 45% of it. With r 12 the points reach 12 units out and the notches 5.4.
    const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    if (i == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

void drop(cairo_t* cr) {
  dropPath(cr, 32, 38, 11);
  fillEmblem(cr);
  gleam(cr, 28, 34, 3, 5, 0.6);
}

void stars(cairo_t* cr) {
  // Both back stars go into one path and are painted by a single fill. The front star comes after
  // them because it overlaps both and has to cover their edges.
  starPath(cr, 20, 38, 9);
  starPath(cr, 44, 38, 9);
  fillEmblem(cr);
  starPath(cr, 32, 27, 12);
  body(cr, {255, 230, 120}, 2, 20, 15, 44, 39);
}

void duck(cairo_t* cr) {
  ellipse(cr, 30, 40, 14, 9);
  fillEmblem(cr);
  // The head follows the body so that its outline lies on top. It reaches x 45 while the beak
  // starts at 44, and that one unit of overlap keeps a gap from opening between them.
  cairo_arc(cr, 38, 25, 7, 0, 2 * M_PI);
  fillEmblem(cr);
  const double beak[] = {44, 23, 52, 26, 44, 29};
  polygon(cr, beak, 3);
  body(cr, {240, 140, 40}, 1.5, 44, 23, 52, 29);
  cairo_arc(cr, 39, 23.5, 1.5, 0, 2 * M_PI);
  colour(cr, kInk);
  cairo_fill(cr);
}

void bell(cairo_t* cr) {
  cairo_move_to(cr, 18, 44);
  cairo_curve_to(cr, 22, 40, 21, 20, 32, 18);
  cairo_curve_to(cr, 43, 20, 42, 40, 46, 44);
  cairo_close_path(cr);
  fillEmblem(cr);
  cairo_arc(cr, 32, 47, 4, 0, 2 * M_PI);
  fillEmblem(cr);
  // A red stroke from corner to corner crosses the bell out, so it must come after the bell and
  // its clapper. The path is dropped afterwards so that nothing drawn later joins on to it.
  cairo_move_to(cr, 20, 16);
  cairo_line_to(cr, 44, 50);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  inkLine(cr, 4, {200, 30, 30});
  cairo_new_path(cr);
}

void book(cairo_t* cr) {
  roundRect(cr, 18, 18, 28, 30, 2);
  fillEmblem(cr);
  cairo_rectangle(cr, 18, 18, 6, 30);
  body(cr, {180, 120, 70}, 1.5, 18, 18, 24, 48);
  // The three text lines at y 26, 32 and 38 are separate subpaths of one path, which lets a single
  // inkLine after the loop draw them together.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 28, 26 + i * 6);
    cairo_line_to(cr, 42, 26 + i * 6);
  }
  inkLine(cr, 1.5, {120, 110, 100});
  cairo_new_path(cr);
}

void gnome(cairo_t* cr) {
  const double hat[] = {20, 34, 32, 12, 44, 34};
  polygon(cr, hat, 3);
  body(cr, {220, 50, 50}, 2, 20, 12, 44, 34);
  // The face spans y 31 to 49 and covers the hat's lower edge at 34; the beard then covers the
  // chin. The beard's control points lie at y 54, but the curve itself only comes down to 51.5.
  cairo_arc(cr, 32, 40, 9, 0, 2 * M_PI);
  fillEmblem(cr);
  cairo_move_to(cr, 24, 44);
  cairo_curve_to(cr, 26, 54, 38, 54, 40, 44);
  cairo_close_path(cr);
  body(cr, {240, 240, 240}, 1.5, 24, 44, 40, 54);
}

void wave(cairo_t* cr) {
  dropPath(cr, 32, 34, 10);
  fillEmblem(cr);
  cairo_move_to(cr, 16, 46);
  // The sine repeats every 4 pi, about 12.6 units, so the 32 units from x 16 to 48 hold roughly
  // two and a half waves. A step of 2 is fine enough for the line to look curved.
  for (int x = 16; x <= 48; x += 2) cairo_line_to(cr, x, 46 + 2.5 * std::sin(x * 0.5));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The same path is stroked twice, wide in ink and then narrower in cream, which leaves an ink
  // border of (5 - 3) / 2 = 1 unit on each side. The order matters: the other way round, the ink
  // would hide the cream.
  inkLine(cr, 5, kInk);
  inkLine(cr, 3, kCream);
  cairo_new_path(cr);
}

// x and y are the top left corner of a sheet 22 wide and 28 high, with 6 units cut off its top
// right corner. At (21, 18) it spans 21 to 43 and 18 to 46, centred on (32, 32).
void page(cairo_t* cr, double x, double y) {
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + 16, y);
  cairo_line_to(cr, x + 22, y + 6);
  cairo_line_to(cr, x + 22, y + 28);
  cairo_line_to(cr, x, y + 28);
  cairo_close_path(cr);
  fillEmblem(cr);
  // These two lines join the ends of the cut corner and turn the missing triangle into a folded
  // flap.
  cairo_move_to(cr, x + 16, y);
  cairo_line_to(cr, x + 16, y + 6);
  cairo_line_to(cr, x + 22, y + 6);
  inkLine(cr, 1.5, kInk);
  cairo_new_path(cr);
}

void onePage(cairo_t* cr) { page(cr, 21, 18); }

void pages(cairo_t* cr) {
  // Each sheet is shifted 5 right and 4 down from the last and covers it, so the front sheet is
  // the lowest. The middle one sits where onePage draws its own, which keeps the stack centred.
  page(cr, 16, 14);
  page(cr, 21, 18);
  page(cr, 26, 22);
}

void hourglass(cairo_t* cr) {
  const double glass[] = {21, 16, 43, 16, 34, 32, 43, 48, 21, 48, 30, 32};
  polygon(cr, glass, 6);
  fillEmblem(cr);
  const double sand[] = {25, 46, 39, 46, 32, 38};
  polygon(cr, sand, 3);
  body(cr, {230, 190, 90}, 1, 25, 38, 39, 46);
  // The end caps are 4 units high around y 15 and 49. They come last because they hide the glass's
  // flat ends at y 16 and 48.
  for (double y : {15.0, 49.0}) {
    roundRect(cr, 18, y - 2, 28, 4, 1.5);
    body(cr, {150, 100, 60}, 1.5, 18, y - 2, 46, y + 2);
  }
}

void shareArrow(cairo_t* cr) {
  const double knots[][2] = {{22, 32}, {42, 22}, {42, 42}};
  for (const auto& c : knots) {
    // The first knot is the starting point itself, so its line has no length; the other two are
    // the links. The circles are painted after the links and cover all their ends.
    cairo_move_to(cr, 22, 32);
    cairo_line_to(cr, c[0], c[1]);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  inkLine(cr, 6, kInk);
  inkLine(cr, 3, kCream);
  cairo_new_path(cr);
  for (const auto& c : knots) {
    cairo_arc(cr, c[0], c[1], 6, 0, 2 * M_PI);
    fillEmblem(cr);
  }
}

void bolt(cairo_t* cr) {
  const double zig[] = {36, 12, 20, 36, 30, 36, 26, 52, 44, 26, 34, 26};
  polygon(cr, zig, 6);
  body(cr, {255, 230, 110}, 2, 20, 12, 44, 52);
}

void retry(cairo_t* cr) {
  // The ring sweeps 1.8 pi, or 324 degrees, and leaves a 36-degree gap centred on the top. The
  // arrow head, painted last, hides the ring's starting end near (35.7, 21.6).
  cairo_arc(cr, 32, 33, 12, -0.4 * M_PI, 1.4 * M_PI);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  inkLine(cr, 8, kInk);
  inkLine(cr, 4.5, kCream);
  cairo_new_path(cr);
  const double head[] = {34, 14, 44, 22, 32, 27};
  polygon(cr, head, 3);
  fillEmblem(cr);
}

void laser(cairo_t* cr) {
  roundRect(cr, 14, 36, 20, 12, 3);
  body(cr, {170, 176, 186}, 2, 14, 36, 34, 48);
  cairo_move_to(cr, 34, 40);
  cairo_line_to(cr, 50, 24);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  inkLine(cr, 5, {255, 60, 40});
  inkLine(cr, 2, {255, 230, 220});
  cairo_new_path(cr);
  // The spark is centred by the beam's far end and painted after it, so it covers the rounded tip
  // at (50, 24).
  starPath(cr, 50, 22, 7);
  body(cr, {255, 240, 150}, 1.5, 43, 15, 57, 29);
}

void clapper(cairo_t* cr) {
  roundRect(cr, 17, 28, 30, 20, 2);
  fillEmblem(cr);
  cairo_save(cr);
  // The origin moves to the slate's top left corner so that the bar turns about its hinge. A
  // negative angle is anticlockwise here, as y grows downwards: the right end lifts by about 20
  // degrees. The restore below is needed, or the medal's gleam would be tilted and shifted too.
  cairo_translate(cr, 17, 28);
  cairo_rotate(cr, -0.35);
  roundRect(cr, 0, -8, 30, 7, 1.5);
  body(cr, {60, 60, 70}, 1.5, 0, -8, 30, -1);
  for (int i = 0; i < 3; ++i) {
    const double x = 4 + i * 9;
    // A stripe's lower edge lies 3 units left of its upper one, which gives the slant. The last
    // stripe has x 22 and spans 19 to 26, so it stays within the bar's 30 units.
    const double stripe[] = {x, -8, x + 4, -8, x + 1, -1, x - 3, -1};
    polygon(cr, stripe, 4);
    colour(cr, kCream);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void boot(cairo_t* cr) {
  cairo_move_to(cr, 22, 14);
  cairo_line_to(cr, 36, 14);
  cairo_line_to(cr, 36, 36);
  cairo_curve_to(cr, 46, 36, 50, 40, 50, 48);
  cairo_line_to(cr, 20, 48);
  cairo_close_path(cr);
  body(cr, {150, 100, 60}, 2, 20, 14, 50, 48);
}

void clock(cairo_t* cr) {
  cairo_arc(cr, 32, 33, 15, 0, 2 * M_PI);
  fillEmblem(cr);
  cairo_move_to(cr, 32, 33);
  cairo_line_to(cr, 32, 22);
  // Going back to the centre starts a second subpath, so one stroke draws both hands without
  // joining their tips.
  cairo_move_to(cr, 32, 33);
  cairo_line_to(cr, 40, 36);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  inkLine(cr, 2.5, kInk);
  cairo_new_path(cr);
}

void cog(cairo_t* cr) {
  for (int i = 0; i < 16; ++i) {
    // Sixteen arcs of 22.5 degrees alternate between radius 15 and 11.5, which makes eight teeth.
    // cairo_arc draws a straight line from the current point to its own start, and those lines
    // form the teeth's flanks.
    const double a0 = i * M_PI / 8, a1 = a0 + M_PI / 8, rr = i % 2 ? 11.5 : 15;
    cairo_arc(cr, 32, 32, rr, a0, a1);
  }
  cairo_close_path(cr);
  // The new subpath keeps a line from running between the rim and the hole. Under the even-odd
  // rule the inner circle is left unpainted. The rule stays set on the context, so it goes back to
  // winding for the shapes that follow.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 32, 32, 5, 2 * M_PI, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  fillEmblem(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void gem(cairo_t* cr) {
  const double outline[] = {22, 22, 42, 22, 50, 30, 32, 50, 14, 30};
  polygon(cr, outline, 5);
  body(cr, {150, 230, 250}, 2, 14, 22, 50, 50);
  cairo_move_to(cr, 14, 30);
  cairo_line_to(cr, 50, 30);
  cairo_move_to(cr, 26, 30);
  cairo_line_to(cr, 32, 50);
  cairo_line_to(cr, 38, 30);
  cairo_move_to(cr, 26, 30);
  cairo_line_to(cr, 30, 22);
  cairo_move_to(cr, 38, 30);
  cairo_line_to(cr, 34, 22);
  inkLine(cr, 1.2, {40, 90, 120});
  cairo_new_path(cr);
  gleam(cr, 25, 26, 4, 2.5, 0.8);
}

// The hint: a light bulb.
void bulb(cairo_t* cr) {
  // The arc runs from 135 to 405 degrees over the top and leaves the lower quarter open; the lines
  // then narrow it to a neck from x 27 to 37.
  cairo_arc(cr, 32, 27, 12, M_PI * 0.75, M_PI * 2.25);
  cairo_line_to(cr, 37, 42);
  cairo_line_to(cr, 27, 42);
  cairo_close_path(cr);
  body(cr, {255, 236, 120}, 2, 20, 15, 44, 42);
  roundRect(cr, 26, 42, 12, 8, 2);
  body(cr, {170, 170, 180}, 2, 26, 42, 38, 50);
  // The filament: two posts and a glowing coil between them.
  cairo_move_to(cr, 29, 41);
  cairo_line_to(cr, 29, 31);
  cairo_move_to(cr, 35, 41);
  cairo_line_to(cr, 35, 31);
  inkLine(cr, 1.2, {140, 130, 110});
  cairo_new_path(cr);
  glow(cr, {255, 250, 200}, 32, 29, 7, 0.9);
  // The upper half circle of radius 3 around (32, 31) starts and ends exactly on the tops of the
  // two posts, at x 29 and 35.
  cairo_arc(cr, 32, 31, 3, M_PI, 2 * M_PI);
  inkLine(cr, 1.4, {230, 120, 30});
  cairo_new_path(cr);
  gleam(cr, 27, 22, 3, 4, 0.7);
}

// The magnet power-up: a horseshoe magnet, red with steel tips, pulling two drops.
void magnet(cairo_t* cr) {
  cairo_new_path(cr);
  // Going down from pi to 0 passes through the bottom, so the outer curve hangs below the limbs.
  // The inner arc runs back the same way with radius 7, which leaves a band 15 - 7 = 8 units
  // thick, as wide as the tips.
  cairo_arc_negative(cr, 32, 30, 15, M_PI, 0);
  cairo_line_to(cr, 47, 17);
  cairo_line_to(cr, 39, 17);
  cairo_line_to(cr, 39, 30);
  cairo_arc(cr, 32, 30, 7, 0, M_PI);
  cairo_line_to(cr, 25, 17);
  cairo_line_to(cr, 17, 17);
  cairo_close_path(cr);
  body(cr, {220, 60, 50}, 2, 17, 17, 47, 45);
  for (double x : {17.0, 39.0}) {
    cairo_rectangle(cr, x, 13, 8, 6);
    body(cr, {210, 214, 222}, 2, x, 13, x + 8, 19);
  }
  for (double x : {21.0, 43.0}) {
    dropPath(cr, x, 9, 2.2);
    body(cr, {90, 170, 250}, 1, x - 2, 5, x + 2, 11);
  }
  gleam(cr, 22, 34, 2.5, 4, 0.5);
}

// The prefill: a flask filling with water.
void flaskFull(cairo_t* cr) {
  cairo_move_to(cr, 28, 14);
  cairo_line_to(cr, 36, 14);
  cairo_line_to(cr, 36, 26);
  cairo_line_to(cr, 47, 46);
  cairo_line_to(cr, 17, 46);
  cairo_line_to(cr, 28, 26);
  cairo_close_path(cr);
  body(cr, {220, 236, 246}, 2, 17, 14, 47, 46);
  // The water's corners keep about one unit inside the sloping walls: at y 36 the right wall is at
  // x 41.5 and the water ends at 40.5. A change to the flask's slope must be carried over here.
  cairo_move_to(cr, 23.5, 36);
  cairo_line_to(cr, 40.5, 36);
  cairo_line_to(cr, 45, 44.5);
  cairo_line_to(cr, 19, 44.5);
  cairo_close_path(cr);
  body(cr, {70, 150, 250}, 0, 19, 36, 45, 45);
  dropPath(cr, 32, 9, 3);
  body(cr, {70, 150, 250}, 1.2, 29, 3, 35, 12);
  gleam(cr, 30, 22, 1.5, 4, 0.7);
}

// Immunity: a shield with a cross.
void shield(cairo_t* cr) {
  cairo_move_to(cr, 32, 13);
  cairo_curve_to(cr, 38, 17, 44, 17, 48, 17);
  cairo_curve_to(cr, 48, 34, 42, 44, 32, 51);
  cairo_curve_to(cr, 22, 44, 16, 34, 16, 17);
  cairo_curve_to(cr, 20, 17, 26, 17, 32, 13);
  cairo_close_path(cr);
  body(cr, {110, 210, 120}, 2, 16, 13, 48, 51);
  // The cross is two overlapping rectangles in one path. Both run in the same direction, so the
  // winding rule fills the square where they meet; under the even-odd rule it would be a hole.
  cairo_rectangle(cr, 29, 21, 6, 20);
  cairo_rectangle(cr, 23, 27, 18, 6);
  colour(cr, kCream);
  cairo_fill(cr);
  gleam(cr, 24, 21, 3, 4, 0.5);
}

// One picture per achievement image of the shipped table; each also gets its "_Detail" twin.
const Tinted kAchievementPictures[] = {
    {"ach_first_level", 250, 190, 60, drop},     {"ach_all_stars", 240, 170, 60, stars},
    {"ach_find_duck", 90, 170, 230, duck},       {"ach_killbell", 200, 80, 60, bell},
    {"ach_pack", 90, 160, 230, book},            {"ach_trignome", 120, 190, 100, gnome},
    {"ach_onlywater", 70, 140, 250, wave},       {"ach_ten_files", 190, 150, 90, pages},
    {"ach_first_file", 210, 170, 110, onePage},  {"ach_persistence", 170, 90, 200, hourglass},
    {"ach_share", 80, 190, 190, shareArrow},     {"ach_action", 240, 130, 50, bolt},
    {"ach_fail80", 150, 150, 160, retry},        {"ach_mining_laser", 110, 110, 130, laser},
    {"ach_credits", 220, 110, 170, clapper},
};

// The colours and emblems repeat those of the same four things in kNamedMedals, so a change to one
// table needs the same change in the other.
const Tinted kCollectiblePictures[] = {
    {"collectible_duck_full", 250, 210, 60, duck},
    {"collectible_boot_full", 110, 170, 120, boot},
    {"collectible_clock_full", 120, 140, 220, clock},
    {"collectible_gear_full", 160, 160, 170, cog},
};

// A medal: a disc of the colour lit from the top left inside a darker rim and an ink outline,
// the emblem on it, a gleam over both; transparent outside.
Picture medal(int size, Rgb c, Emblem emblem) {
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  cairo_scale(cr, size / 64.0, size / 64.0);
  cairo_arc(cr, 32, 32, 30, 0, 2 * M_PI);
  ball(cr, shade(c, 0.6), 2.5, 32, 32, 30);
  cairo_arc(cr, 32, 32, 25, 0, 2 * M_PI);
  ball(cr, c, 1.5, 32, 32, 25);
  // The grain goes on between the disc and the emblem, so only the disc is speckled. A null emblem
  // leaves a plain disc.
  canvas.grain(0.04, 29);
  if (emblem != nullptr) emblem(cr);
  cairo_new_path(cr);
  gleam(cr, 22, 18, 9, 5, 0.45);
  return canvas.picture();
}

// Here the name is a key to look up, not a file name. The emblem must not be null, because
// paintMedal calls it without a test.
struct NamedMedal {
  const char* name;
  Rgb c;
  Emblem emblem;
};

const NamedMedal kNamedMedals[] = {
    {"duck", {250, 210, 60}, duck},     {"boot", {110, 170, 120}, boot},
    {"clock", {120, 140, 220}, clock},  {"gear", {160, 160, 170}, cog},
    {"gem", {190, 110, 220}, gem},      {"hint", {250, 190, 60}, bulb},
    {"magnet", {90, 130, 210}, magnet}, {"prefill", {80, 180, 220}, flaskFull},
    {"immunity", {90, 170, 110}, shield},
};

// A disc of the colour on a darker rim, transparent outside, with a soft one-pixel edge.
Picture medal(int size, int r, int g, int b) { return medal(size, Rgb{r, g, b}, nullptr); }

// A rounded plate of the colour with a lighter top half, opaque.
Picture plate(int width, int height, int r, int g, int b) {
  Picture p(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A two-pixel frame is darkened to 60%. In the separator, 8 rows high with colour (90, 80,
      // 120), rows 2 and 3 keep the full colour inside the frame, rows 4 and 5 become (76, 68,
      // 102), and the frame is (54, 48, 72).
      const bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
      const float shade = edge ? 0.6f : (y < height / 2 ? 1.0f : 0.85f);
      p.set(x, y, int(r * shade), int(g * shade), int(b * shade), 255);
    }
  return p;
}

// The villain's challenge panel: a riveted plate of his lab's green steel, bevelled to the light
// at the top left, with his ooze dripping from its top edge; the layouts stretch it, so its edges
// carry the detail and its middle stays even.
Picture challengePanel() {
  const int w = 64, h = 32;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  roundRect(cr, 1.5, 1.5, w - 3, h - 3, 5);
  body(cr, {60, 120, 70}, 2, 0, 0, 0, h);
  roundRect(cr, 5, 5, w - 10, h - 10, 3);
  body(cr, {44, 96, 54}, 1, 0, h, 0, 0);
  for (double x : {4.5, w - 4.5})
    for (double y : {4.5, h - 4.5}) {
      cairo_arc(cr, x, y, 1.8, 0, 2 * M_PI);
      ball(cr, {190, 200, 190}, 0.8, x, y, 1.8);
    }
  // Each drip is an x and a length. The first is 6 wide at y 2, narrows to 3.2 at y 9 and ends in
  // a half circle that reaches y 10.6.
  const double drips[][2] = {{18, 7}, {40, 5}, {50, 9}};
  for (const auto& d : drips) {
    cairo_move_to(cr, d[0] - 3, 2);
    cairo_line_to(cr, d[0] + 3, 2);
    cairo_line_to(cr, d[0] + 1.6, 2 + d[1]);
    cairo_arc(cr, d[0], 2 + d[1], 1.6, 0, M_PI);
    cairo_close_path(cr);
    body(cr, {140, 220, 60}, 1, 0, 2, 0, 2 + d[1]);
  }
  gleam(cr, 14, 6, 10, 2, 0.35);
  canvas.grain(0.06, 41);
  return canvas.picture();
}

// Returns at the first failed write and leaves the files already written. The name is appended
// straight to the folder, so the folder has to end with a separator. The detail picture is drawn
// anew at 128 rather than enlarged, which keeps its edges sharp.
bool writeTinted(const std::string& folder, const Tinted* pictures, size_t count, bool withDetail) {
  for (size_t i = 0; i < count; ++i) {
    const Tinted& t = pictures[i];
    const Rgb c{t.r, t.g, t.b};
    if (!writePNG(folder + t.name + ".png", medal(64, c, t.emblem))) return false;
    if (withDetail && !writePNG(folder + t.name + "_Detail.png", medal(128, c, t.emblem))) return false;
  }
  return true;
}

}  // namespace

// Repeats the drawing steps of medal() without the grain, which needs a Canvas, so the two must be
// changed together. An unknown name returns false before the context is touched.
bool paintMedal(const std::string& name, cairo_t* cr, double size) {
  for (const NamedMedal& m : kNamedMedals) {
    if (name != m.name) continue;
    // The save and restore keep the caller's scale, line cap and fill rule. They don't cover the
    // path: one the caller has begun is lost here.
    cairo_save(cr);
    cairo_scale(cr, size / 64.0, size / 64.0);
    cairo_new_path(cr);
    cairo_arc(cr, 32, 32, 30, 0, 2 * M_PI);
    ball(cr, shade(m.c, 0.6), 2.5, 32, 32, 30);
    cairo_arc(cr, 32, 32, 25, 0, 2 * M_PI);
    ball(cr, m.c, 1.5, 32, 32, 25);
    m.emblem(cr);
    cairo_new_path(cr);
    gleam(cr, 22, 18, 9, 5, 0.45);
    cairo_restore(cr);
    return true;
  }
  return false;
}

// The grain comes last and covers the emblem too, unlike in medal(). The result of paintMedal
// isn't passed on, so an unknown name gives a picture with no medal on it.
Picture medalPicture(const std::string& name, int size) {
  Canvas canvas(size, size);
  paintMedal(name, canvas.cr(), size);
  canvas.grain(0.04, 29);
  return canvas.picture();
}

// The && chain writes in the order shown and skips the rest after a failure. In the medal calls
// the first number is the size and the next three are the colour, so medal(48, 90, 230, 110) is a
// 48-pixel green disc.
bool writeGalleryArt(const std::string& folder) {
  const size_t achievements = sizeof(kAchievementPictures) / sizeof(kAchievementPictures[0]);
  const size_t collectibles = sizeof(kCollectiblePictures) / sizeof(kCollectiblePictures[0]);
  return writeTinted(folder, kAchievementPictures, achievements, true) &&
         writeTinted(folder, kCollectiblePictures, collectibles, false) &&
         writePNG(folder + "ach_separator.png", plate(64, 8, 90, 80, 120)) &&
         writeWebP(folder + "vroon_challenge_panel.webp", challengePanel()) &&
         writeWebP(folder + "vroon_badge_challenge_unlocked.webp", medal(48, 90, 230, 110)) &&
         writePNG(folder + "vroon_ui_lev_icon_0_bloatle.png", medal(64, 120, 170, 120)) &&
         writePNG(folder + "vroon_ui_lev_icon_1_bloatle.png", medal(64, 250, 210, 60));
}

}  // namespace ZelvoTools
