#include "GalleryArt.h"

#include "Draw.h"
#include <cmath>

namespace ZelvoTools {

namespace {

struct Tinted {
  const char* name;
  int r, g, b;
};

// One picture per achievement image of the shipped table; each also gets its "_Detail" twin.
const Tinted kAchievementPictures[] = {
    {"ach_first_level", 250, 210, 60}, {"ach_all_stars", 250, 240, 120},  {"ach_find_duck", 250, 220, 60},
    {"ach_killbell", 200, 80, 60},     {"ach_pack", 90, 160, 230},        {"ach_trignome", 120, 200, 110},
    {"ach_onlywater", 70, 140, 250},   {"ach_ten_files", 190, 150, 90},   {"ach_first_file", 210, 180, 120},
    {"ach_persistence", 170, 90, 200}, {"ach_share", 80, 200, 200},       {"ach_action", 240, 130, 50},
    {"ach_fail80", 150, 150, 160},     {"ach_mining_laser", 230, 70, 70},  {"ach_credits", 220, 120, 180},
};

const Tinted kCollectiblePictures[] = {
    {"collectible_duck_full", 250, 220, 60},
    {"collectible_boot_full", 150, 100, 60},
    {"collectible_clock_full", 200, 200, 220},
    {"collectible_gear_full", 160, 160, 170},
};

// A disc of the colour on a darker rim, transparent outside, with a soft one-pixel edge.
Picture medal(int size, int r, int g, int b) {
  Picture p(size, size);
  const float centre = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
      const float cover = std::fmin(1.0f, std::fmax(0.0f, centre - d));
      if (cover <= 0) continue;
      const bool rim = d > centre * 0.8f;
      const float shade = rim ? 0.55f : 1.0f - 0.3f * d / centre;
      p.set(x, y, int(r * shade), int(g * shade), int(b * shade), int(255 * cover));
    }
  return p;
}

// A rounded plate of the colour with a lighter top half, opaque.
Picture plate(int width, int height, int r, int g, int b) {
  Picture p(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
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

bool writeTinted(const std::string& folder, const Tinted* pictures, size_t count, bool withDetail) {
  for (size_t i = 0; i < count; ++i) {
    const Tinted& t = pictures[i];
    if (!writePNG(folder + t.name + ".png", medal(64, t.r, t.g, t.b))) return false;
    if (withDetail && !writePNG(folder + t.name + "_Detail.png", medal(128, t.r, t.g, t.b))) return false;
  }
  return true;
}

}  // namespace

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
