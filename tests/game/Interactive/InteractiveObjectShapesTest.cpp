// World polygons, boxes and the geometry queries on them.
#include <gtest/gtest.h>

#include "InteractiveObjectFixture.h"

using Orvane::Vector2;
using Zelvo::InteractiveObject;

namespace {

typedef std::vector<Vector2> Polygon;

// Clockwise with y up, as the definition files list them.
const Polygon kUnitSquare = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
// The bottom edge first, running right: the other order.
const Polygon kUnitSquareCCW = {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};

// World points come out of float scaling and adding, so they are compared with a tolerance. Values
// that must be left untouched are compared exactly instead.
void expectNear(const Vector2& expected, const Vector2& actual) {
  EXPECT_NEAR(expected.x, actual.x, 1e-5f);
  EXPECT_NEAR(expected.y, actual.y, 1e-5f);
}

class InteractiveObjectShapesTest : public ZelvoTest::InteractiveObjectTest {
protected:
  // Places the unit square so that it covers (5, 5) to (7, 7) in the world. WoodPlug is set before
  // the polygon is added, because it decides the sizes of the world copies. The forced update
  // makes those copies current before a test reads them.
  InteractiveObject& square(const Polygon& local = kUnitSquare, bool plug = false) {
    InteractiveObject& o = make(Vector2(5, 5), Vector2(2, 2));
    if (plug) {
      Orvane::PropertyList list;
      list["WoodPlug"] = Orvane::Property("1");
      o.setProperties(list);
    }
    o.addShape(local);
    o._updateGlobalShape(true);
    return o;
  }
};

TEST_F(InteractiveObjectShapesTest, ContainsFindsTheFirstPolygonHoldingThePoint) {
  const struct {
    Vector2 p;
    bool inside;
  } cases[] = {{Vector2(6, 6), true},
               {Vector2(8, 6), false},
               {Vector2(5.01f, 6.99f), true},
               {Vector2(4.99f, 6), false},
               {Vector2(6, 7.01f), false}};
  // Both point orders must give the same answer, so the inside test can't rely on which side of an
  // edge is the inner one.
  for (const Polygon& local : {kUnitSquare, kUnitSquareCCW}) {
    InteractiveObject& o = square(local);
    expectNear(Vector2(5, 5), o.mGlobalShapes[0][0]);
    expectNear(Vector2(7, 7), o.mGlobalShapes[0][2]);
    for (const auto& c : cases) {
      // Starts at a value that is neither a hit nor a miss, which shows that contains writes -1
      // when no polygon holds the point.
      int index = 7;
      EXPECT_EQ(c.inside, o.contains(c.p, index)) << c.p.x << "," << c.p.y;
      EXPECT_EQ(c.inside ? 0 : -1, index);
    }
  }
}

TEST_F(InteractiveObjectShapesTest, AWoodPlugShrinksItsPolygonAndTestsItsExpandedCopy) {
  InteractiveObject& o = square(kUnitSquare, true);
  // A plug's world polygon is scaled by 0.99 and its expanded copy by 1.04: the corner lands at 5
  // + 1.98 = 6.98 and 5 + 2.08 = 7.08. The probe at x = 7.05 lies between the plain edge at 7 and
  // the expanded one, so only the expanded copy can hold it.
  expectNear(Vector2(5 + 2 * 0.99f, 5 + 2 * 0.99f), o.mGlobalShapes[0][2]);
  expectNear(Vector2(5 + 2 * 1.04f, 5 + 2 * 1.04f), o.mExpandedShapes[0][2]);
  int index = -1;
  EXPECT_TRUE(o.contains(Vector2(7.05f, 6), index));  // outside the plain square, inside the expanded one
  EXPECT_EQ(0, index);
  // The box has to match the polygons that contains tests, so a plug hands out the expanded box
  // and any other object the plain one.
  EXPECT_EQ(&o.mExpandedAABB, o.getColliedAABB());
  expectNear(Vector2(5 + 2 * 1.04f, 5 + 2 * 1.04f), o.mExpandedAABB.max);
  expectNear(Vector2(5 + 2 * 0.99f, 5 + 2 * 0.99f), o.mAABB.max);
  InteractiveObject& plain = square();
  EXPECT_EQ(&plain.mAABB, plain.getColliedAABB());
}

// The normal follows the direction of the edge, so it depends on the point order. Below the bottom
// edge, the counterclockwise square gives (0, 1), into the shape, and the clockwise one (0, -1),
// out of it. Edge i runs from point i to the next, wrapping at the end, so the bottom is edge 0 in
// one order and edge 3 in the other.
TEST_F(InteractiveObjectShapesTest, ClosestPointCarriesTheEdgeNormal) {
  const struct {
    const Polygon* local;
    Vector2 normal;
    int edge;
  } cases[] = {{&kUnitSquareCCW, Vector2(0, 1), 0}, {&kUnitSquare, Vector2(0, -1), 3}};
  for (const auto& c : cases) {
    InteractiveObject& o = square(*c.local);
    Vector2 point, normal;
    int edge = -1;
    float t = -1;
    EXPECT_NEAR(1.0f, o.getClosestPointOnShape(Vector2(6, 4), 0, point, normal, edge, t), 1e-5f);
    expectNear(Vector2(6, 5), point);
    expectNear(c.normal, normal);
    EXPECT_EQ(c.edge, edge);
    EXPECT_NEAR(0.5f, t, 1e-5f);
    EXPECT_NEAR(1.0f, o.getClosestPoint(Vector2(6, 4), point, normal), 1e-5f);
    expectNear(c.normal, normal);
    EXPECT_NEAR(1.0f, o.getClosestPointOnEdge(Vector2(6, 4), 0, c.edge, point, normal, t), 1e-5f);
  }
}

TEST_F(InteractiveObjectShapesTest, ClosestPointPastAnEdgeEndIsTheCorner) {
  InteractiveObject& o = square();
  Vector2 point, normal;
  int edge = -1;
  float t = -1;
  EXPECT_NEAR(std::sqrt(2.0f), o.getClosestPointOnShape(Vector2(4, 4), 0, point, normal, edge, t), 1e-5f);
  // Two edges meet in this corner and both are equally near, so the edge, its normal and t are
  // left unchecked.
  expectNear(Vector2(5, 5), point);
}

TEST_F(InteractiveObjectShapesTest, NoPolygonMeansNothingCloserThan1000) {
  InteractiveObject& o = make();
  // The outputs start at non-zero values to show that a query without a polygon clears them
  // instead of leaving old results behind.
  Vector2 point(3, 3), normal(3, 3);
  EXPECT_EQ(1000.0f, o.getClosestPoint(Vector2(1, 1), point, normal));
  EXPECT_EQ(Vector2(0, 0), point);
  EXPECT_EQ(Vector2(0, 0), normal);
  int edge = 4;
  float t = 4;
  EXPECT_EQ(1000.0f, o.getClosestPointOnShape(Vector2(1, 1), 0, point, normal, edge, t));
  EXPECT_EQ(0, edge);
  EXPECT_EQ(0.0f, t);
  EXPECT_EQ(1000.0f, o.getClosestPointOnEdge(Vector2(1, 1), 0, 0, point, normal, t));
  // A polygon without points behaves like none at all: the queries must not read its first point.
  o.addShape({});
  EXPECT_EQ(1000.0f, o.getClosestPointOnShape(Vector2(1, 1), 0, point, normal));
  int index = 0;
  EXPECT_FALSE(o.contains(Vector2(0, 0), index));
  EXPECT_FALSE(o.shapeContains(Vector2(0, 0), 5));
  EXPECT_EQ(Vector2(0, 0), o.getShapePointNormal(0, 0));
}

TEST_F(InteractiveObjectShapesTest, AnUnmovedObjectDoesNotRecomputeItsPolygons) {
  InteractiveObject& o = square();
  // A false world point works as a marker: if it survives the update, nothing was recomputed.
  // Moving the object or forcing the update overwrites it.
  o.mGlobalShapes[0][0] = Vector2(-1, -1);
  o._updateGlobalShape(false);
  EXPECT_EQ(Vector2(-1, -1), o.mGlobalShapes[0][0]);
  o.setLocalPosition(Vector2(6, 5));
  o._updateGlobalShape(false);
  expectNear(Vector2(6, 5), o.mGlobalShapes[0][0]);
  o.mGlobalShapes[0][0] = Vector2(-1, -1);
  o._updateGlobalShape(true);
  expectNear(Vector2(6, 5), o.mGlobalShapes[0][0]);
}

TEST_F(InteractiveObjectShapesTest, UpdateShapesKeepsOneWorldPolygonPerLocalOne) {
  InteractiveObject& o = square();
  o.addShape({Vector2(0, 0), Vector2(0, 2), Vector2(2, 0)});
  // Several updates with changing angles must overwrite the world copies in place. Appending would
  // let the lists grow each round and break the shared index.
  for (int i = 0; i < 3; ++i) {
    o.updateShapes();
    o.setLocalAngle(float(i));
    o._updateGlobalShape(false);
  }
  ASSERT_EQ(2u, o.mGlobalShapes.size());
  ASSERT_EQ(2u, o.mExpandedShapes.size());
  EXPECT_EQ(4u, o.mGlobalShapes[0].size());
  EXPECT_EQ(3u, o.mGlobalShapes[1].size());
  // A polygon added to the local list alone gets its world copies on the next update.
  o.setLocalAngle(0);
  // The angle is back at 0 first, since the loop left it at 2 and the expected corner assumes no
  // rotation: (0, 1) * 2 + (5, 5) = (5, 7).
  o.mShapes.push_back({Vector2(0, 0), Vector2(0, 1), Vector2(1, 0)});
  o._updateGlobalShape(true);
  ASSERT_EQ(3u, o.mGlobalShapes.size());
  expectNear(Vector2(5, 7), o.mGlobalShapes[2][1]);
}

TEST_F(InteractiveObjectShapesTest, TheBoxFollowsSpritesOnlyWithoutPolygons) {
  // The sprite's centre is (10 + 1, 10) and its size 4 by 2, so the box runs from 11 - 2 = 9 to 13
  // across and from 9 to 11 upward.
  mFiles->mFiles[kPath] = object(sprite("pos=\"1 0\" gridSize=\"4 2\""));
  make(Vector2(10, 10), Vector2(1, 1));
  start(kPath);
  ASSERT_EQ(1, mRecorder->mResult);
  ASSERT_TRUE(mObject->mAABB.valid);
  expectNear(Vector2(9, 9), mObject->mAABB.min);
  expectNear(Vector2(13, 11), mObject->mAABB.max);

  // The same sprite beside a polygon no longer counts: the box ends at 11, not at 13.
  mFiles->mFiles[kPath] = object(std::string(kSquare) + sprite("pos=\"1 0\" gridSize=\"4 2\""));
  make(Vector2(10, 10), Vector2(1, 1));
  start(kPath);
  expectNear(Vector2(10, 10), mObject->mAABB.min);
  expectNear(Vector2(11, 11), mObject->mAABB.max);
}

TEST_F(InteractiveObjectShapesTest, RaysStopAtTheNearestEdge) {
  InteractiveObject& o = square();
  float distance = 0;
  Vector2 point, normal;
  // The ray crosses the square at y = 5 and again at y = 7. The nearer crossing is reported, with
  // a normal that points back against the ray.
  EXPECT_TRUE(o.rayIntersect(Vector2(6, 0), Vector2(6, 10), distance, point, normal, false));
  EXPECT_NEAR(5.0f, distance, 1e-4f);
  expectNear(Vector2(6, 5), point);
  expectNear(Vector2(0, -1), normal);
  EXPECT_FALSE(o.rayIntersect(Vector2(0, 0), Vector2(0, 10), distance, point, normal, false));
  // On a miss the distance is the full length of the ray and the point is its end, so a caller can
  // use both without a special case.
  EXPECT_FLOAT_EQ(10.0f, distance);
  EXPECT_EQ(Vector2(0, 10), point);
  // The last argument leaves out the vacuum polygon. Marking the only polygon as the vacuum makes
  // the ray that hit before pass through.
  o.mVacuumShapeIndex = 0;
  EXPECT_FALSE(o.rayIntersect(Vector2(6, 0), Vector2(6, 10), distance, point, normal, true));
}

TEST_F(InteractiveObjectShapesTest, SegmentsAndPointNormals) {
  InteractiveObject& o = square();
  EXPECT_TRUE(o.shapeLineIntersect(Vector2(4, 6), Vector2(6, 6), 0));
  // This segment lies wholly inside and crosses no edge, so it doesn't count. The list form needs
  // just one crossing segment, here (6, 6) to (8, 6) through the side at x = 7.
  EXPECT_FALSE(o.shapeLineIntersect(Vector2(5.5f, 6), Vector2(6, 6), 0));
  EXPECT_TRUE(o.shapeLineIntersect({Vector2(6, 6), Vector2(8, 6), Vector2(8, 8)}, 0));
  EXPECT_FALSE(o.shapeLineIntersect({Vector2(8, 8), Vector2(9, 8), Vector2(9, 9)}, 0));
  const float h = std::sqrt(0.5f);
  expectNear(Vector2(-h, -h), o.getShapePointNormal(0, 0));  // the corner at (5, 5) faces down-left
  // A corner's normal is the unit-length mean of its two edge normals: (1, 0) and (0, 1) give (h,
  // h), with h = sqrt(0.5).
  expectNear(Vector2(h, h), o.getShapePointNormal(0, 2));
}

}  // namespace
