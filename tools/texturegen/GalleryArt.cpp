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
         writeWebP(folder + "vroon_challenge_panel.webp", lit(plate(64, 32, 60, 120, 70))) &&
         writeWebP(folder + "vroon_badge_challenge_unlocked.webp", medal(48, 90, 230, 110)) &&
         writePNG(folder + "vroon_ui_lev_icon_0_bloatle.png", medal(64, 120, 170, 120)) &&
         writePNG(folder + "vroon_ui_lev_icon_1_bloatle.png", medal(64, 250, 210, 60));
}

}  // namespace ZelvoTools
