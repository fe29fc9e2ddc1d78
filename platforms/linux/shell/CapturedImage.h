// A capture of the last drawn frame: RGBA rows top-down, four bytes a pixel, the fourth ignored.
// The pixels are one counted block shared with the view controller's screenShotBuffer, so
// dropping either hold never frees pixels the other still shows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ZelvoPlatform {

struct CapturedImage {
  int width = 0;
  int height = 0;
  std::shared_ptr<const std::vector<uint8_t>> pixels;  // null for a failed capture

  bool empty() const { return pixels == nullptr; }
};

}  // namespace ZelvoPlatform
