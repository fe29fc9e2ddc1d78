/*
 * Grows an axis-aligned box point by point. The valid flag separates an empty box from one holding
 * a single point, and contains counts the edges as inside.
 */
#include "Math/AABB.h"

#include <cmath>

namespace Orvane {

void AABB::clear() {
  min = Vector2::Zero;
  max = Vector2::Zero;
  valid = 0;
}

void AABB::expandToInclude(const Vector2& p) {
  if (!valid) {
    min = p;
    max = p;
    // A NaN coordinate leaves the box empty, so the next point starts it afresh instead of being
    // compared with NaN.
    valid = (std::isnan(p.x) || std::isnan(p.y)) ? 0 : 1;
    return;
  }
  if (p.x < min.x) {
    min.x = p.x;
  } else if (p.x > max.x) {
    max.x = p.x;
  }
  if (p.y < min.y) {
    min.y = p.y;
  } else if (p.y > max.y) {
    max.y = p.y;
  }
}

void AABB::expandToInclude(const AABB& other) {
  expandToInclude(other.min);
  expandToInclude(other.max);
}

bool AABB::contains(const Vector2& p) const {
  if (!valid) return false;
  return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

bool AABB::intersects(const AABB& other) const {
  return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y;
}

}  // namespace Orvane
