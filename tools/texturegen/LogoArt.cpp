/*
 * Draws the game's name and the pictures built round lettering: the logo, title plaques and the
 * square title card. drawLettering does the work for words: it measures the text, scales it into a
 * box and paints it in three passes. drawLogo and titlePlaque choose its box and colours. drawLogo
 * draws on the caller's context, so titleCard can lay it over its own cross-section of earth
 * before adding the hero drop and the notice band.
 */
#include "LogoArt.h"

#include <algorithm>
#include <cmath>

#include "Draw.h"

namespace ZelvoTools {

namespace {

const char* const kName = "Zelvo";

// cx, cy is the centre of the round lower part, not of the whole drop: the tip is 1.9 r above it
// and the bottom r below, 2.9 r in all.
void dropAt(cairo_t* cr, double cx, double cy, double r, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy - r * 1.9);
  cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.1, cx + r, cy - r * 0.6, cx + r, cy);
  // With y pointing down, 0 to pi runs through the bottom and ends at cx - r, where the left flank
  // starts.
  cairo_arc(cr, cx, cy, r, 0, M_PI);
  cairo_curve_to(cr, cx - r, cy - r * 0.6, cx - r * 0.5, cy - r * 1.1, cx, cy - r * 1.9);
  cairo_close_path(cr);
  ball(cr, c, std::max(1.0, r * 0.22), cx, cy - r * 0.3, r * 1.4);
  gleam(cr, cx - r * 0.4, cy - r * 0.5, r * 0.25, r * 0.4, 0.8);
}

}  // namespace

// Fits `text` into the box and centres it. The text must not be empty, since its measured width
// and height are divisors. `wave` is in units of the 100-size font, and 0 keeps the baseline
// straight.
void drawLettering(cairo_t* cr, const char* text, double x, double y, double w, double h, Rgb top, Rgb bottom,
                   double wave) {
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 100);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // The tighter side decides: text measuring 300 x 80 in a 400 x 100 box gives min(368 / 300, 100
  // / 80) = 1.227. The 0.92 keeps some width free for the ink round the letters.
  const double k = std::min(w * 0.92 / e.width, h / e.height);
  // Text is placed from its pen origin on the baseline, so the bearings are taken off to centre
  // the visible letters instead.
  const double tx = x + (w - e.width * k) / 2 - e.x_bearing * k;
  const double ty = y + (h - e.height * k) / 2 - e.y_bearing * k;
  cairo_translate(cr, tx, ty);
  cairo_scale(cr, k, k);
  const double ink = 10;
  // Each pass covers the whole word before the next starts; otherwise one letter's shadow or ink
  // would fall on the face of the letter before it.
  for (int pass = 0; pass < 3; ++pass) {
    double pen = 0;
    for (int i = 0; text[i]; ++i) {
      // Letters are taken byte by byte, so the text has to be plain ASCII; a UTF-8 character of
      // several bytes would be torn apart.
      const char letter[2] = {text[i], 0};
      cairo_text_extents_t le;
      cairo_text_extents(cr, letter, &le);
      // A slight wave through the word: each letter rides a little higher or lower.
      const double lift = wave * std::sin(i * 1.3);
      cairo_new_path(cr);
      cairo_move_to(cr, pen, lift);
      cairo_text_path(cr, letter);
      if (pass == 0) {  // a drop shadow
        cairo_save(cr);
        cairo_translate(cr, 5, 7);
        // Cairo fixes a path's points when they are added, so the path made before the translation
        // would not move. It is dropped and built again, shifted.
        cairo_new_path(cr);
        cairo_move_to(cr, pen, lift);
        cairo_text_path(cr, letter);
        colour(cr, {0, 0, 0}, 0.35);
        cairo_set_line_width(cr, ink * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
      } else if (pass == 1) {  // ink all round
        colour(cr, kInk);
        // The stroke is centred on the letter's edge: 10 units show outside it, and the inner 10
        // are covered by the next pass.
        cairo_set_line_width(cr, ink * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
      } else {  // lit from the top
        const Rgb light = shade(top, 1.25);
        // Spans the height of the whole word, not of one letter, so the colours line up across
        // letters of different height.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, e.y_bearing, 0, e.y_bearing + e.height);
        cairo_pattern_add_color_stop_rgb(p, 0, light.r / 255.0, light.g / 255.0, light.b / 255.0);
        cairo_pattern_add_color_stop_rgb(p, 0.45, top.r / 255.0, top.g / 255.0, top.b / 255.0);
        cairo_pattern_add_color_stop_rgb(p, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The gleam along each letter's top.
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, pen, lift);
        cairo_text_path(cr, letter);
        // The clip keeps the gleam inside the letter. The fill above used up the path, so it is
        // rebuilt first, and the restore below lifts the clip for the next letter.
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, pen - 10, e.y_bearing - 10 + lift, le.x_advance + 20, e.height * 0.3);
        colour(cr, {255, 255, 255}, 0.35);
        cairo_fill(cr);
        cairo_restore(cr);
      }
      pen += le.x_advance;
    }
  }
  cairo_restore(cr);
}

void drawLogo(cairo_t* cr, double x, double y, double w, double h) {
  // The letters take the upper part of the box; the drops hang below them.
  drawLettering(cr, kName, x, y + h * 0.04, w, h * 0.74, {70, 158, 250}, {26, 82, 200}, 5);
  // Drops falling from under the letters.
  const double r = h * 0.06;
  dropAt(cr, x + w * 0.3, y + h * 0.86, r, {90, 170, 250});
  dropAt(cr, x + w * 0.62, y + h * 0.9, r * 0.8, {90, 170, 250});
  dropAt(cr, x + w * 0.82, y + h * 0.84, r * 0.65, {90, 170, 250});
}

Picture titlePlaque(const char* text, Rgb plate, Rgb letters, int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const double o = std::max(1.5, h / 24.0);
  roundBody(cr, plate, o, o, h * 0.12, w - 2 * o, h * 0.76, h * 0.3);
  roundRect(cr, o * 3, h * 0.2, w - 6 * o, h * 0.6, h * 0.24);
  colour(cr, shade(plate, 1.3), 0.6);
  cairo_set_line_width(cr, o * 0.8);
  cairo_stroke(cr);
  // A stud near each end. At 256 x 64 the left one ends near x = 23.7 and the lettering's box
  // starts at 35.8; plaques narrower than about 2.6 times their height would bring them together.
  for (double x : {h * 0.3, w - h * 0.3}) {
    cairo_new_path(cr);
    ellipse(cr, x, h / 2, h * 0.07, h * 0.07);
    ball(cr, {200, 200, 210}, o * 0.5, x, h / 2, h * 0.07);
  }
  drawLettering(cr, text, w * 0.14, h * 0.2, w * 0.72, h * 0.58, letters, shade(letters, 0.7), 0);
  canvas.grain(0.03, 95);
  return canvas.picture();
}

Picture titleCard(int side) {
  Canvas canvas(side, side);
  cairo_t* cr = canvas.cr();
  const double s = side;
  // A rounded card of earth cut in cross-section: rock above, dirt with a tunnel below.
  roundRect(cr, s * 0.01, s * 0.01, s * 0.98, s * 0.98, s * 0.06);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, s);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.2, 0.3, 0.5);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.36, 0.26, 0.18);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.5, 0.34, 0.2);
  cairo_set_source(cr, sky);
  // Keeps the path so that the ink rim can be stroked along the same edge.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  colour(cr, kInk);
  cairo_set_line_width(cr, s * 0.012);
  cairo_stroke(cr);
  cairo_save(cr);
  roundRect(cr, s * 0.02, s * 0.02, s * 0.96, s * 0.96, s * 0.055);
  // Holds pebbles, tunnel and shading inside the rim. It must be lifted by the restore before the
  // logo is drawn.
  cairo_clip(cr);
  // Pebbles in the dirt.
  for (int i = 0; i < 40; ++i) {
    const double px = s * hash01(i, 1, 71), py = s * (0.5 + 0.45 * hash01(i, 2, 71));
    const double pr = s * (0.006 + 0.012 * hash01(i, 3, 71));
    cairo_new_path(cr);
    ellipse(cr, px, py, pr, pr * 0.75);
    ball(cr, {150, 130, 110}, std::max(0.8, pr * 0.2), px, py, pr);
  }
  // The tunnel the water runs down, and the pool it fills.
  cairo_new_path(cr);
  cairo_move_to(cr, s * 0.1, s * 0.52);
  cairo_curve_to(cr, s * 0.35, s * 0.56, s * 0.3, s * 0.66, s * 0.55, s * 0.68);
  cairo_curve_to(cr, s * 0.8, s * 0.7, s * 0.75, s * 0.74, s * 0.9, s * 0.76);
  colour(cr, {40, 28, 20});
  cairo_set_line_width(cr, s * 0.07);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Keeps the curve for the water, which is half as wide: at 512 pixels about 18 inside 36,
  // leaving some 9 of dark wall on each side.
  cairo_stroke_preserve(cr);
  colour(cr, {70, 150, 240});
  cairo_set_line_width(cr, s * 0.035);
  cairo_stroke(cr);
  vignette(cr, s, s, 0.3, 0.9, 0.45);
  cairo_restore(cr);
  drawLogo(cr, s * 0.06, s * 0.06, s * 0.88, s * 0.36);
  heroDrop(cr, s * 0.5, s * 0.56, s * 0.06, {90, 170, 250}, s * 0.008);
  // The parchment band the notice is written on.
  cairo_new_path(cr);
  // Drawn after the tunnel, whose end at 0.76 of the height lies under the band's top at 0.74.
  roundRect(cr, s * 0.06, s * 0.74, s * 0.88, s * 0.2, s * 0.03);
  body(cr, {236, 226, 196}, s * 0.006, 0, s * 0.74, 0, s * 0.94);
  canvas.grain(0.03, 93);
  return canvas.picture();
}

bool writeLogoArt(const std::string& out) { return writeWebP(out + "title_card.webp", titleCard(512)); }

}  // namespace ZelvoTools
