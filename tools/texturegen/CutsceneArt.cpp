#include "CutsceneArt.h"

#include <cmath>

namespace ZelvoTools {

namespace {

struct Rgb {
  int r, g, b;
};

// A panel: a plain picture with a band across its top eighth and a disc at its centre, so that
// a test sees which panel is on show, which way up and how it is framed.
Picture panel(int width, int height, Rgb fill, Rgb band) {
  Picture p(width, height);
  const float radius = 0.2f * static_cast<float>(width);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float dx = static_cast<float>(x - width / 2), dy = static_cast<float>(y - height / 2);
      const bool disc = std::sqrt(dx * dx + dy * dy) < radius;
      const Rgb c = y < height / 8 || disc ? band : fill;
      p.set(x, y, c.r, c.g, c.b, 255);
    }
  return p;
}

Picture solid(int side, Rgb c, int alpha) {
  Picture p(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) p.set(x, y, c.r, c.g, c.b, alpha);
  return p;
}

// A puppet-show layer: rows below a wavy skyline filled, transparent above.
Picture skyline(int width, int height, Rgb c, float level, float waves) {
  Picture p(width, height);
  for (int x = 0; x < width; ++x) {
    const float u = static_cast<float>(x) / static_cast<float>(width);
    const float top = static_cast<float>(height) * (level + 0.08f * std::sin(u * waves * 6.2831853f));
    for (int y = 0; y < height; ++y)
      if (static_cast<float>(y) >= top) p.set(x, y, c.r, c.g, c.b, 255);
  }
  return p;
}

struct PanelArt {
  const char* name;
  int height;
  Rgb fill, band;
};
const PanelArt kPanels[] = {
    {"Cutscene-0.png", 192, {40, 60, 120}, {250, 220, 80}},
    {"Cutscene-1.png", 96, {200, 60, 40}, {250, 250, 250}},
    {"Cutscene-2.png", 96, {50, 160, 70}, {20, 20, 20}},
    {"Cutscene-3.png", 96, {150, 90, 170}, {240, 240, 120}},
    {"Cutscene-4.png", 96, {220, 140, 40}, {30, 30, 90}},
    {"Cutscene-5.png", 96, {60, 170, 190}, {250, 90, 90}},
};

}  // namespace

bool writeCutsceneArt(const std::string& folder) {
  for (const PanelArt& art : kPanels)
    if (!writePNG(folder + art.name, panel(64, art.height, art.fill, art.band))) return false;
  return writeWebP(folder + "black.webp", solid(16, {0, 0, 0}, 255)) &&
         writeWebP(folder + "transparent_black.webp", solid(16, {0, 0, 0}, 160)) &&
         writePNG(folder + "puppet_sky.png", panel(128, 64, {90, 150, 220}, {120, 180, 240})) &&
         writePNG(folder + "puppet_hills.png", skyline(128, 64, {60, 130, 60}, 0.5f, 2)) &&
         writePNG(folder + "puppet_rocks.png", skyline(128, 64, {110, 90, 70}, 0.7f, 5));
}

}  // namespace ZelvoTools
