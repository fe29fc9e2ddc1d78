/*
 * Writes a number as light and dark cells and reads it back from the middle of each cell, where
 * blur from coding or scaling reaches last.
 */
#include "FrameBlocks.h"

namespace ZelvoMovieGen {

void paintFrameNumber(int number, uint8_t* luma, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    const int row = y * kBlockRows / height;
    for (int x = 0; x < width; ++x) {
      const int bit = row * kBlockColumns + x * kBlockColumns / width;
      luma[y * stride + x] = ((number >> bit) & 1) ? 235 : 16;
    }
  }
}

int readFrameNumber(const uint8_t* rgba, int width, int height, bool bottomUp) {
  int number = 0;
  for (int bit = 0; bit < kBlockColumns * kBlockRows; ++bit) {
    // With 4 columns and a width of 160, column 1 gives 3 * 160 / 8 = 60, the middle of pixels 40
    // to 79.
    const int x = (2 * (bit % kBlockColumns) + 1) * width / (2 * kBlockColumns);
    int y = (2 * (bit / kBlockColumns) + 1) * height / (2 * kBlockRows);
    if (bottomUp) y = height - 1 - y;
    const uint8_t* pixel = rgba + (static_cast<long>(y) * width + x) * 4;
    const int brightness = (pixel[0] + pixel[1] + pixel[2]) / 3;
    if (brightness > 160)
      number |= 1 << bit;
    else if (brightness > 80)
      return -1;
  }
  return number;
}

}  // namespace ZelvoMovieGen
