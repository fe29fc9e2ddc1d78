// An axis-aligned box that may hold no point yet (valid 0) and grows to include points and boxes.
#pragma once

#include "Math/Vector2.h"

namespace Orvane {

class AABB {
public:
  // Empty, as after clear().
  AABB() : valid(0) {}
  // No ordering check: min must not exceed max for contains to mean anything.
  AABB(const Vector2& min_, const Vector2& max_) : min(min_), max(max_), valid(1) {}

  void clear();
  // The first point of an empty box becomes both corners, unless it has a NaN component.
  void expandToInclude(const Vector2& p);
  // The other box's corners, whether or not it is valid.
  void expandToInclude(const AABB& other);
  // Edges inclusive; an empty box contains nothing.
  bool contains(const Vector2& p) const;
  // Touching boxes intersect; neither valid flag is consulted.
  bool intersects(const AABB& other) const;
  Vector2 getCenter() const { return min + (max - min) * 0.5f; }

  Vector2 min;
  Vector2 max;
  int valid;
};

}  // namespace Orvane
