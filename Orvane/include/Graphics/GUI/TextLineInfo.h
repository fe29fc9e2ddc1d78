// A text with the size it takes on screen, measured once in the widget's font and text scale so that
// scrolling code can test its edges every frame without measuring again.
#pragma once

#include <string>

#include "Math/Vector2.h"

namespace Orvane {

struct TextLineInfo {
  std::string text;
  // Pixels; (0, 0) while the widget has no font.
  Vector2 size;
};

}  // namespace Orvane
