/*
 * Moves RGBA8 pictures between the GL framebuffer, memory and PNG files, using libpng's simplified
 * API for the files. Rows are turned over during the read-back, so the PNG functions can pass the
 * pixels on as they are.
 */
#include "gl/Image.h"

#include <GLES/gl.h>
#include <png.h>

#include <cstdio>
#include <cstring>

namespace ZelvoPlatform {

Image readFramebuffer(int x, int y, int width, int height) {
  Image image;
  readFramebuffer(x, y, width, height, image);
  return image;
}

void readFramebuffer(int x, int y, int width, int height, Image& image) {
  const size_t stride = static_cast<size_t>(width) * 4;
  image.width = width;
  image.height = height;
  image.pixels.resize(stride * static_cast<size_t>(height));
  // With a larger alignment GL could pad the end of each row, which would break the tight stride
  // used here.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  std::vector<uint8_t> row(stride);
  // Swaps rows from both ends inwards; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
  // stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* upper = &image.pixels[static_cast<size_t>(top) * stride];
    uint8_t* lower = &image.pixels[static_cast<size_t>(bottom) * stride];
    std::memcpy(row.data(), upper, stride);
    std::memcpy(upper, lower, stride);
    std::memcpy(lower, row.data(), stride);
  }
}

bool writePNG(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr);
  png_image_free(&png);
  return ok != 0;
}

bool readPNG(const std::string& path, Image& image) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Set after the header is read, since that step fills in the file's own format; libpng then
  // converts to RGBA8.
  png.format = PNG_FORMAT_RGBA;
  // Decoded into a local image, so the caller's image is untouched on failure.
  Image result(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, result.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  image = std::move(result);
  return true;
}

}  // namespace ZelvoPlatform
