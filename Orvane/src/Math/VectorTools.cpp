/*
 * Geometry helpers for 2D points: segment intersection and distance, damped springs, cubic curves
 * and rotation. The point-to-segment functions project the point onto the segment's direction and
 * fall back to an end point when the projection lies outside. The distance overloads that take
 * direction, perpendicular and length expect describeSegment's values for the same a and b, so one
 * description can serve several points.
 */
#include "Math/VectorTools.h"

#include <algorithm>
#include <cmath>

namespace Orvane {

namespace {
// Unit direction, its counter-clockwise perpendicular and the length of a-b; a degenerate segment keeps
// its (near-zero) unscaled direction.
void describeSegment(const Vector2& a, const Vector2& b, Vector2& direction, Vector2& perpendicular,
                     float& length) {
  direction = b - a;
  length = direction.length();
  if (length > 1e-8f) direction /= length;
  perpendicular = Vector2(-direction.y, direction.x);
}
}  // namespace

// Solves a1 + d * ua = b1 + e * ub with cross products. For a from (0,0) to (4,0) and b from
// (1,-1) to (1,3), the denominator is 16, ua and ub are both 0.25 and hit is (1,0).
bool VectorTools::lineIntersect(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                                Vector2& hit, float& ua, float& ub) {
  hit = Vector2::Zero;
  ua = 0.0f;
  ub = 0.0f;
  const Vector2 d = a2 - a1;
  const Vector2 e = b2 - b1;
  const float denominator = d.x * e.y - d.y * e.x;
  // The cross product is near zero for parallel, collinear or very short segments. These report no
  // hit, even when they overlap, and leave ua and ub at 0.
  if (std::fabs(denominator) < 1e-6f) return false;

  const Vector2 offset = a1 - b1;
  ua = (e.x * offset.y - e.y * offset.x) / denominator;
  ub = (d.x * offset.y - d.y * offset.x) / denominator;
  // Touching at an end counts as a hit. On a miss here ua and ub keep their computed values, while
  // hit stays zero.
  if (ua < 0.0f || ua > 1.0f || ub < 0.0f || ub > 1.0f) return false;
  hit = a1 + d * ua;
  return true;
}

bool VectorTools::lineIntersect(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                                Vector2& hit) {
  float ua, ub;
  return lineIntersect(a1, a2, b1, b2, hit, ua, ub);
}

Vector2 VectorTools::closestPointOnLineSegment(const Vector2& a, const Vector2& b, const Vector2& p,
                                               float& t) {
  Vector2 direction, perpendicular;
  float length;
  describeSegment(a, b, direction, perpendicular, length);
  const float projection = direction.dot(p - a);
  // A zero-length segment also ends here, because its direction and therefore its projection are
  // zero, so the division below does not see a zero length.
  if (projection <= 0.0f) {
    t = 0.0f;
    return a;
  }
  if (projection >= length) {
    t = 1.0f;
    return b;
  }
  t = projection / length;
  return a + direction * projection;
}

float VectorTools::distToLineSegment(const Vector2& a, const Vector2& b, const Vector2& p, float& t) {
  Vector2 direction, perpendicular;
  float length;
  describeSegment(a, b, direction, perpendicular, length);
  return distToLineSegment(a, b, direction, perpendicular, length, p, t);
}

// Between the ends the result is signed: positive on the side the perpendicular points to,
// negative on the other. With a=(0,0) and b=(10,0), p=(3,4) gives 4 and p=(3,-4) gives -4, both
// with t=0.3. Beyond an end it is a plain length.
float VectorTools::distToLineSegment(const Vector2& a, const Vector2& b, const Vector2& direction,
                                     const Vector2& perpendicular, float length, const Vector2& p, float& t) {
  const Vector2 w = p - a;
  const float projection = direction.dot(w);
  if (projection <= 0.0f) {
    t = 0.0f;
    return w.length();
  }
  if (projection >= length) {
    t = 1.0f;
    return (p - b).length();
  }
  t = projection / length;
  return perpendicular.dot(w);
}

float VectorTools::distToLineSegmentSquared(const Vector2& a, const Vector2& b, const Vector2& direction,
                                            const Vector2& perpendicular, float length, const Vector2& p,
                                            float& t) {
  const Vector2 w = p - a;
  const float projection = direction.dot(w);
  if (projection <= 0.0f) {
    t = 0.0f;
    return w.lengthSquared();
  }
  if (projection >= length) {
    t = 1.0f;
    return (p - b).lengthSquared();
  }
  t = projection / length;
  // Squaring drops the side's sign, so this result can go straight into a minimum.
  const float side = perpendicular.dot(w);
  return side * side;
}

float VectorTools::distanceBetweenLineSegmentsSquared(const Vector2& a1, const Vector2& a2, const Vector2& b1,
                                                      const Vector2& b2) {
  Vector2 hit;
  float ua, ub;
  // Only a crossing strictly inside both segments returns early. Touching ends and collinear
  // overlaps fall through to the end-point distances, which come out at or near zero.
  if (lineIntersect(a1, a2, b1, b2, hit, ua, ub) && ua > 0.0f && ua < 1.0f && ub > 0.0f && ub < 1.0f) {
    return 0.0f;
  }
  Vector2 aDirection, aPerpendicular, bDirection, bPerpendicular;
  float aLength, bLength, t;
  describeSegment(a1, a2, aDirection, aPerpendicular, aLength);
  describeSegment(b1, b2, bDirection, bPerpendicular, bLength);
  // When two segments do not cross, their shortest gap involves an end of at least one of them, so
  // testing the four ends is enough.
  const float fromB1 = distToLineSegmentSquared(a1, a2, aDirection, aPerpendicular, aLength, b1, t);
  const float fromB2 = distToLineSegmentSquared(a1, a2, aDirection, aPerpendicular, aLength, b2, t);
  const float fromA1 = distToLineSegmentSquared(b1, b2, bDirection, bPerpendicular, bLength, a1, t);
  const float fromA2 = distToLineSegmentSquared(b1, b2, bDirection, bPerpendicular, bLength, a2, t);
  return std::min(std::min(fromB1, fromB2), std::min(fromA1, fromA2));
}

Vector2 VectorTools::calculateSpringForce(const Vector2& posA, const Vector2& velA, const Vector2& posB,
                                          const Vector2& velB, float restLength, float stiffness,
                                          float damping) {
  Vector2 direction = posA - posB;
  const float distance = direction.length();
  // Coincident points have no usable direction, so a zero vector is used and the resulting force
  // is zero.
  direction = distance > 1e-4f ? direction / distance : Vector2::Zero;
  return calculateSpringForce(direction, distance, velA, velB, restLength, stiffness, damping);
}

// Force on A, with direction pointing from B to A. At rest length 10, distance 12, stiffness 5,
// damping 1 and a separating speed of 2, the magnitude is 5 * -2 - 2 = -12, which pulls A towards
// B.
Vector2 VectorTools::calculateSpringForce(const Vector2& direction, float distance, const Vector2& velA,
                                          const Vector2& velB, float restLength, float stiffness,
                                          float damping) {
  const float magnitude = stiffness * (restLength - distance) - damping * (velA - velB).dot(direction);
  return direction * magnitude;
}

// Note the argument order: the end point p1 comes before its control point c1. The curve starts at
// p0 and ends at p1; at t=0.5 the weights are 0.125 for each end and 0.375 for each control point.
Vector2 VectorTools::bezierInterp(const Vector2& p0, const Vector2& c0, const Vector2& p1, const Vector2& c1,
                                  float t) {
  const float s = 1.0f - t;
  return p0 * (s * s * s) + c0 * (3.0f * s * s * t) + c1 * (3.0f * s * t * t) + p1 * (t * t * t);
}

// The angle is in radians, and a positive one turns the x axis towards the y axis.
Vector2 VectorTools::rotate(const Vector2& v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
}

Vector2 VectorTools::unitOrSelf(const Vector2& v) {
  const float length = v.length();
  return length < 1e-8f ? v : v / length;
}

}  // namespace Orvane
