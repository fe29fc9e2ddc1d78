// An RGBA8 image in memory, rows top-down: what the GL read-back gives and what PNG files hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZelvoPlatform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, top row first

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads the current framebuffer's pixels (GL rows are bottom-up; the image is top-down).
Image readFramebuffer(int x, int y, int width, int height);
// The same into an image whose pixel buffer is kept: a caller reading every frame then allocates
// nothing (a new frame of a few megabytes each time was most of a sanitized walk's time).
void readFramebuffer(int x, int y, int width, int height, Image& image);

bool writePNG(const std::string& path, const Image& image);
// Reads a PNG into RGBA8; false when the file is missing or not a readable PNG.
bool readPNG(const std::string& path, Image& image);

}  // namespace ZelvoPlatform
