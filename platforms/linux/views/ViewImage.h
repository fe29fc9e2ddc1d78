// A picture a view shows: a content image by name (looked up under the shell's interface art,
// "UI_weibo_bg_all.png" and the like) or captured pixels (RGBA rows top-down). Empty shows nothing.
#pragma once

#include <string>

#include "shell/CapturedImage.h"

namespace ZelvoPlatform {

struct ViewImage {
  std::string name;
  CapturedImage pixels;

  static ViewImage named(const std::string& name) {
    ViewImage image;
    image.name = name;
    return image;
  }
  static ViewImage captured(const CapturedImage& pixels) {
    ViewImage image;
    image.pixels = pixels;
    return image;
  }
  bool empty() const { return name.empty() && pixels.empty(); }
};

}  // namespace ZelvoPlatform
