#include "LevelSelectArt.h"

#include <webp/encode.h>

#include <cmath>
#include <cstdio>

#include "Picture.h"

namespace ZelvoTools {

namespace {

struct Colour {
  int r, g, b;
};

void fillRect(Picture& p, int x0, int y0, int x1, int y1, Colour c, int a) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) p.set(x, y, c.r, c.g, c.b, a);
}

void fillDisc(Picture& p, float cx, float cy, float radius, Colour c) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) p.set(x, y, c.r, c.g, c.b, 255);
}

// A square tile with a darker rim; stars as yellow dots along its bottom, grey where not earned.
Picture tile(Colour face, int stars, bool showStars) {
  Picture p(64, 64);
  const Colour rim{face.r / 2, face.g / 2, face.b / 2};
  fillRect(p, 0, 0, 64, 64, rim, 255);
  fillRect(p, 4, 4, 60, 60, face, 255);
  if (!showStars) return p;
  for (int s = 0; s < 3; ++s)
    fillDisc(p, 16.0f + 16 * s, 52, 5, s < stars ? Colour{250, 210, 30} : Colour{110, 110, 120});
  return p;
}

// A wrapped box: the paper, a ribbon cross, a bow on top.
Picture box(Colour paper) {
  Picture p(64, 64);
  fillRect(p, 6, 14, 58, 62, paper, 255);
  fillRect(p, 28, 14, 36, 62, Colour{250, 230, 90}, 255);
  fillRect(p, 6, 34, 58, 40, Colour{250, 230, 90}, 255);
  fillDisc(p, 24, 10, 7, Colour{250, 230, 90});
  fillDisc(p, 40, 10, 7, Colour{250, 230, 90});
  return p;
}

Picture spark(Colour c, float radius) {
  Picture p(16, 16);
  fillDisc(p, 7.5f, 7.5f, radius, c);
  return p;
}

bool writeClearWebP(const std::string& path) {
  const Picture p(16, 16);
  uint8_t* data = nullptr;
  const size_t size = WebPEncodeLosslessRGBA(p.rgba.data(), p.width, p.height, p.width * 4, &data);
  FILE* f = size > 0 ? std::fopen(path.c_str(), "wb") : nullptr;
  bool ok = f != nullptr && std::fwrite(data, 1, size, f) == size;
  if (f != nullptr) ok = std::fclose(f) == 0 && ok;
  WebPFree(data);
  return ok;
}

}  // namespace

bool writeLevelSelectArt(const std::string& folder) {
  const Colour open{70, 160, 90};
  const Colour bonus{150, 90, 190};
  bool ok = writePNG(folder + "level_button_locked.png", tile(Colour{120, 120, 130}, 0, false)) &&
            writePNG(folder + "level_bonus_locked.png", tile(Colour{90, 80, 100}, 0, false)) &&
            writeClearWebP(folder + "clear.webp");
  for (int stars = 0; stars <= 3 && ok; ++stars) {
    const std::string n = std::to_string(stars);
    ok = writePNG(folder + "level_button_" + n + ".png", tile(open, stars, true)) &&
         writePNG(folder + "level_bonus_" + n + ".png", tile(bonus, stars, true));
  }
  const Colour papers[] = {{200, 60, 60}, {60, 110, 200}, {60, 170, 90}};
  for (int k = 0; k < 3 && ok; ++k)
    ok = writePNG(folder + "calendar_0" + std::to_string(k + 1) + "_4.png", box(papers[k]));
  return ok && writePNG(folder + "Bubble_0.png", spark(Colour{200, 240, 255}, 7)) &&
         writePNG(folder + "Bubble_1.png", spark(Colour{200, 240, 255}, 5)) &&
         writePNG(folder + "gift_particle_yellow_01.png", spark(Colour{250, 220, 60}, 7)) &&
         writePNG(folder + "gift_particle_yellow_02.png", spark(Colour{250, 240, 140}, 5)) &&
         writePNG(folder + "gift_particle_purple_01.png", spark(Colour{170, 80, 210}, 7)) &&
         writePNG(folder + "gift_particle_purple_02.png", spark(Colour{210, 150, 240}, 5));
}

}  // namespace ZelvoTools
