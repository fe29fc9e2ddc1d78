// A font as the views ask for it: the system font at a size in points, bold or not, or a named one.
#pragma once

#include <string>

namespace ZelvoPlatform {

struct ViewFont {
  std::string name = "System";
  float size = 17;
  bool bold = false;

  static ViewFont system(float size) { return {"System", size, false}; }
  static ViewFont boldSystem(float size) { return {"System", size, true}; }
};

}  // namespace ZelvoPlatform
