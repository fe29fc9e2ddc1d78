/*
 * Checks plane geometry helpers with cases small enough to work by hand: segment crossings,
 * distances and closest points, a damped spring and a cubic curve. Some results come back through
 * reference arguments; the table loops preset these to values that no case expects, so an output
 * left unwritten shows up.
 */
#include "Math/VectorTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Orvane::Vector2;
using Orvane::VectorTools;

TEST(VectorTools, LineIntersect) {
  struct Case {
    const char* name;
    Vector2 a1, a2, b1, b2;
    bool hits;
    Vector2 hit;
    float ua, ub;
  };
  // ua and ub are fractions along the first and second segment. "beyond a" meets x = 2 at twice
  // the length of a, so it misses, yet ua = 2 and ub = 0.5 are still reported; parallel and
  // collinear pairs give zeros.
  const std::vector<Case> cases = {
      {"diagonals", {0, 0}, {1, 1}, {0, 1}, {1, 0}, true, {0.5f, 0.5f}, 0.5f, 0.5f},
      {"meet at end", {0, 0}, {1, 0}, {1, 0}, {1, 1}, true, {1, 0}, 1.0f, 0.0f},
      {"beyond a", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {0, 0}, 2.0f, 0.5f},
      {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {0, 0}, 0.0f, 0.0f},
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {0, 0}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Vector2 hit(9, 9);
    float ua = 9, ub = 9;
    EXPECT_EQ(VectorTools::lineIntersect(c.a1, c.a2, c.b1, c.b2, hit, ua, ub), c.hits) << c.name;
    EXPECT_EQ(hit, c.hit) << c.name;
    EXPECT_FLOAT_EQ(ua, c.ua) << c.name;
    EXPECT_FLOAT_EQ(ub, c.ub) << c.name;
  }
  Vector2 hit;
  EXPECT_TRUE(VectorTools::lineIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}, hit));
  EXPECT_EQ(hit, Vector2(1, 1));
}

TEST(VectorTools, SegmentDistancesSquared) {
  struct Case {
    const char* name;
    Vector2 a1, a2, b1, b2;
    float expected;
  };
  // Expected values are squares: the collinear gap from x = 1 to x = 3 is 2, giving 4.
  const std::vector<Case> cases = {
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, 1.0f},
      {"crossing", {0, 0}, {1, 1}, {0, 1}, {1, 0}, 0.0f},
      {"touching at an end", {0, 0}, {1, 0}, {1, 0}, {1, 1}, 0.0f},
      {"collinear gap", {0, 0}, {1, 0}, {3, 0}, {4, 0}, 4.0f},
      {"end beside the other", {0, 0}, {4, 0}, {2, 3}, {2, 1}, 1.0f},
      {"both degenerate", {0, 0}, {0, 0}, {3, 4}, {3, 4}, 25.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(VectorTools::distanceBetweenLineSegmentsSquared(c.a1, c.a2, c.b1, c.b2), c.expected)
        << c.name;
  }
}

TEST(VectorTools, PointToSegmentIsSignedBesideAndPlainPastTheEnds) {
  struct Case {
    Vector2 p;
    float distance;
    float t;
  };
  // Beside the segment the sign tells the side, here negative below and positive above. Past an
  // end it is the plain distance to that end, so (-3, 4) gives 5, and t stops at 0 or 1.
  const std::vector<Case> cases = {
      {{0.5f, -2}, -2.0f, 0.5f}, {{0.25f, 3}, 3.0f, 0.25f}, {{2, 0}, 1.0f, 1.0f}, {{-3, 4}, 5.0f, 0.0f}};
  for (const Case& c : cases) {
    float t = -1;
    EXPECT_FLOAT_EQ(VectorTools::distToLineSegment({0, 0}, {1, 0}, c.p, t), c.distance);
    EXPECT_FLOAT_EQ(t, c.t);
  }
  float t = -1;
  const Vector2 direction(1, 0), perpendicular(0, 1);
  EXPECT_FLOAT_EQ(
      VectorTools::distToLineSegmentSquared({0, 0}, {1, 0}, direction, perpendicular, 1, {0.5f, -2}, t),
      4.0f);
  EXPECT_FLOAT_EQ(VectorTools::distToLineSegment({0, 0}, {2, 0}, direction, perpendicular, 2, {3, 0}, t),
                  1.0f);
}

TEST(VectorTools, ClosestPointOnSegment) {
  float t = -1;
  EXPECT_EQ(VectorTools::closestPointOnLineSegment({0, 0}, {4, 0}, {1, 5}, t), Vector2(1, 0));
  EXPECT_FLOAT_EQ(t, 0.25f);
  EXPECT_EQ(VectorTools::closestPointOnLineSegment({0, 0}, {4, 0}, {9, 1}, t), Vector2(4, 0));
  EXPECT_FLOAT_EQ(t, 1.0f);
  EXPECT_EQ(VectorTools::closestPointOnLineSegment({0, 0}, {4, 0}, {-1, 1}, t), Vector2(0, 0));
  EXPECT_FLOAT_EQ(t, 0.0f);
  // The previous check left t at 0, so it is reset to show that a zero-length segment writes it.
  t = -1;
  EXPECT_EQ(VectorTools::closestPointOnLineSegment({2, 2}, {2, 2}, {5, 5}, t), Vector2(2, 2));
  EXPECT_FLOAT_EQ(t, 0.0f);
}

// The force on A is (rest - distance) * stiffness along the line from B to A, less damping times
// the relative speed on that line. The stretched case gives (2 - 4) * 3 - 0.5 * 2 = -7.
TEST(VectorTools, SpringForce) {
  // Compressed to 1 of rest 2 along x: pushed away from B.
  EXPECT_EQ(VectorTools::calculateSpringForce({1, 0}, {0, 0}, {0, 0}, {0, 0}, 2.0f, 3.0f, 0.5f),
            Vector2(3, 0));
  // Stretched to 4 along y, A moving away at 2: pulled back, damping adds to the pull.
  EXPECT_EQ(VectorTools::calculateSpringForce({0, 4}, {0, 2}, {0, 0}, {0, 0}, 2.0f, 3.0f, 0.5f),
            Vector2(0, -7));
  // Coincident points: no direction, no force.
  EXPECT_EQ(VectorTools::calculateSpringForce({1, 1}, {5, 5}, {1, 1}, {0, 0}, 2.0f, 3.0f, 0.5f),
            Vector2::Zero);
  // This overload takes the unit direction and the distance in place of two positions.
  EXPECT_EQ(VectorTools::calculateSpringForce(Vector2(-1, 0), 1.0f, {0, 0}, {0, 0}, 2.0f, 3.0f, 0.0f),
            Vector2(-3, 0));
}

TEST(VectorTools, BezierTakesStartHandleEndHandle) {
  const Vector2 p0(0, 0), c0(0, 4), p1(4, 0), c1(4, 4);
  EXPECT_EQ(VectorTools::bezierInterp(p0, c0, p1, c1, 0.0f), p0);
  EXPECT_EQ(VectorTools::bezierInterp(p0, c0, p1, c1, 1.0f), p1);
  // The weights at 0.5 are 1/8, 3/8, 3/8 and 1/8 for p0, c0, c1 and p1, so x = 3/8 * 4 + 1/8 * 4 =
  // 2.
  EXPECT_EQ(VectorTools::bezierInterp(p0, c0, p1, c1, 0.5f), Vector2(2, 3));
  const Vector2 quarter = VectorTools::bezierInterp(p0, c0, p1, c1, 0.25f);
  EXPECT_FLOAT_EQ(quarter.x, 0.625f);
  EXPECT_FLOAT_EQ(quarter.y, 2.25f);
}

}  // namespace
