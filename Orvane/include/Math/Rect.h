// A rectangle given by its upper-left corner and its size.
#pragma once

#include "Math/Vector2.h"

namespace Orvane {

class Rect {
public:
  constexpr Rect() {}
  constexpr Rect(const Vector2& upperLeft_, const Vector2& size_) : upperLeft(upperLeft_), size(size_) {}
  constexpr Rect(float x, float y, float width, float height) : upperLeft(x, y), size(width, height) {}

  bool operator==(const Rect& o) const { return upperLeft == o.upperLeft && size == o.size; }
  bool operator!=(const Rect& o) const { return !(*this == o); }

  static const Rect UnitRect;

  Vector2 upperLeft;
  Vector2 size;
};

}  // namespace Orvane
