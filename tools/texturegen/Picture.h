// An RGBA picture the texture tools draw into, and its PNG writer.
#pragma once

#include <stb/stb_image_write.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZelvoTools {

struct Picture {
  int width;
  int height;
  std::vector<uint8_t> rgba;
  Picture(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
  void set(int x, int y, int r, int g, int b, int a) {
    uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    p[0] = uint8_t(r);
    p[1] = uint8_t(g);
    p[2] = uint8_t(b);
    p[3] = uint8_t(a);
  }
};

inline bool writePNG(const std::string& path, const Picture& p) {
  return stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4) != 0;
}

}  // namespace ZelvoTools
