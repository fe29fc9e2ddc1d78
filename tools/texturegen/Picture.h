// An RGBA picture the texture tools draw into, its PNG and WebP writers, and the record of every
// picture written, which the contact sheet lays out.
#pragma once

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
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

typedef bool (*PictureWriter)(const std::string& path, const Picture& picture);

bool writePNG(const std::string& path, const Picture& p);
// Lossless, keeping the colour under transparent pixels as painted (textures load unmultiplied).
bool writeWebP(const std::string& path, const Picture& p);

// Pictures written so far, by file name, when recording is on (the contact sheet turns it on).
struct Written {
  std::string name;
  Picture picture;
};
void recordWritten(bool on);
const std::vector<Written>& written();
// Notes a picture that is drawn but not written as a file of its own (an atlas region).
void noteWritten(const std::string& name, const Picture& p);

}  // namespace ZelvoTools
