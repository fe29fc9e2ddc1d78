// Where a switch picture of the build's content shows its lit lamp: the green the lamp and its
// glow are drawn in, which neither the blue plate nor its ink and gloss come near.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "TestPaths.h"
#include "gl/Image.h"

namespace ZelvoTest {

struct LampSpan {
  bool read = false;  // the picture was read
  bool lit = false;   // it shows a lamp
  float left = 0;     // the lamp's first and last column, as shares of the picture's width
  float right = 0;
};

// `texture` is a content path such as "/Zelvo/Textures/UI_btn_big_on_normal.png".
inline LampSpan litLampOf(const std::string& texture) {
  LampSpan span;
  ZelvoPlatform::Image image;
  if (!ZelvoPlatform::readPNG(std::string(ZELVO_BUILD_CONTENT_DIR) + texture, image) || image.width == 0)
    return span;
  span.read = true;
  int first = image.width, last = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.at(x, y);
      if (p[3] > 128 && p[1] > p[0] + 40 && p[1] > p[2] + 40) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  if (last < 0) return span;
  span.lit = true;
  span.left = float(first) / float(image.width);
  span.right = float(last + 1) / float(image.width);
  return span;
}

}  // namespace ZelvoTest
