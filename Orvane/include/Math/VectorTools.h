// Static geometry on 2D points and segments: intersection, closest points and distances, a damped spring
// force and the cubic Bezier point. a1-a2 and b1-b2 are segments, p a point.
#pragma once

#include "Math/Vector2.h"

namespace Orvane {

class VectorTools {
public:
  // True when the segments cross with both parameters in [0, 1]; hit is zero otherwise. Near-parallel
  // segments (collinear ones included) never intersect.
  static bool lineIntersect(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                            Vector2& hit, float& ua, float& ub);
  static bool lineIntersect(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                            Vector2& hit);

  // t in [0, 1] along a-b.
  static Vector2 closestPointOnLineSegment(const Vector2& a, const Vector2& b, const Vector2& p, float& t);

  // Beside the segment the distance is signed: positive on the side the perpendicular (the direction
  // turned a quarter counter-clockwise) points to. Past either end it is the distance to that end.
  static float distToLineSegment(const Vector2& a, const Vector2& b, const Vector2& p, float& t);
  static float distToLineSegment(const Vector2& a, const Vector2& b, const Vector2& direction,
                                 const Vector2& perpendicular, float length, const Vector2& p, float& t);
  static float distToLineSegmentSquared(const Vector2& a, const Vector2& b, const Vector2& direction,
                                        const Vector2& perpendicular, float length, const Vector2& p,
                                        float& t);

  static float distanceBetweenLineSegmentsSquared(const Vector2& a1, const Vector2& a2, const Vector2& b1,
                                                  const Vector2& b2);

  // Force on A: pushes it away from B when compressed, pulls it when stretched, damped along the spring.
  static Vector2 calculateSpringForce(const Vector2& posA, const Vector2& velA, const Vector2& posB,
                                      const Vector2& velB, float restLength, float stiffness, float damping);
  // direction is the unit vector from B to A.
  static Vector2 calculateSpringForce(const Vector2& direction, float distance, const Vector2& velA,
                                      const Vector2& velB, float restLength, float stiffness, float damping);

  // v turned counter-clockwise by angle radians.
  static Vector2 rotate(const Vector2& v, float angle);
  // v scaled to length 1; a vector shorter than 1e-8 comes back as it is, so nothing divides by 0.
  static Vector2 unitOrSelf(const Vector2& v);

  // Start point, start handle, end point, end handle.
  static Vector2 bezierInterp(const Vector2& p0, const Vector2& c0, const Vector2& p1, const Vector2& c1,
                              float t);
};

}  // namespace Orvane
