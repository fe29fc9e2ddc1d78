/*
 * Checks a box that grows to hold points and other boxes, including its empty state and its edge
 * rules. Boxes are built empty, cleared or given corners, widened through expandToInclude(), then
 * read through min, max and valid or queried with contains() and intersects().
 */
#include "Math/AABB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Orvane::AABB;
using Orvane::Vector2;

TEST(AABB, ClearedBoxTakesFirstPointAndContainsNothingBefore) {
  AABB box(Vector2(-5, -5), Vector2(5, 5));
  box.clear();
  // The old corners surround the origin, so only the emptied state can make this false.
  EXPECT_FALSE(box.contains(Vector2(0, 0)));
  box.expandToInclude(Vector2(3, 4));
  EXPECT_EQ(box.valid, 1);
  // The first point replaces the stale corners; widening them instead would leave min at (-5, -5).
  EXPECT_EQ(box.min, Vector2(3, 4));
  EXPECT_EQ(box.max, Vector2(3, 4));
  EXPECT_TRUE(box.contains(Vector2(3, 4)));
}

TEST(AABB, NaNFirstPointLeavesTheBoxEmpty) {
  AABB box;
  box.expandToInclude(Vector2(NAN, 1));
  // valid stays 0, so the next point is still taken as the first.
  EXPECT_EQ(box.valid, 0);
  box.expandToInclude(Vector2(1, 2));
  EXPECT_EQ(box.valid, 1);
  EXPECT_EQ(box.min, Vector2(1, 2));
}

TEST(AABB, GrowsPerAxisAndWithOtherBoxes) {
  AABB box;
  box.expandToInclude(Vector2(0, 0));
  box.expandToInclude(Vector2(2, -1));
  box.expandToInclude(Vector2(-1, 3));
  EXPECT_EQ(box.min, Vector2(-1, -1));
  EXPECT_EQ(box.max, Vector2(2, 3));
  box.expandToInclude(AABB(Vector2(-4, 0), Vector2(0, 6)));
  EXPECT_EQ(box.min, Vector2(-4, -1));
  EXPECT_EQ(box.max, Vector2(2, 6));
  // Midpoint of (-4, -1) and (2, 6): (-4 + 2) / 2 = -1 and (-1 + 6) / 2 = 2.5.
  EXPECT_EQ(box.getCenter(), Vector2(-1, 2.5f));
}

TEST(AABB, EdgesAreInclusive) {
  const AABB box(Vector2(0, 0), Vector2(2, 1));
  struct Case {
    Vector2 p;
    bool inside;
  };
  const std::vector<Case> cases = {{{0, 0}, true},  {{2, 1}, true},          {{1, 0.5f}, true},
                                   {{2, 0}, true},  {{2.001f, 0.5f}, false}, {{1, -0.001f}, false},
                                   {{-1, 0}, false}};
  for (const Case& c : cases) EXPECT_EQ(box.contains(c.p), c.inside) << c.p.x << "," << c.p.y;

  EXPECT_TRUE(box.intersects(AABB(Vector2(2, 0), Vector2(3, 1))));
  EXPECT_TRUE(box.intersects(AABB(Vector2(2, 1), Vector2(3, 2))));
  EXPECT_TRUE(box.intersects(AABB(Vector2(0.5f, 0.2f), Vector2(0.6f, 0.3f))));
  EXPECT_FALSE(box.intersects(AABB(Vector2(2.1f, 0), Vector2(3, 1))));
  EXPECT_FALSE(box.intersects(AABB(Vector2(0, 1.1f), Vector2(1, 2))));
}

}  // namespace
