// Mirrors and stoppers: which world points lie on the reflective stretch, their keys, and a mirror
// that moves reflecting where it now is.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "IO/FileManager.h"
#include "RayFixture.h"

using Orvane::Vector2;
using Zelvo::Mirror;
using ZelvoTest::box;
using ZelvoTest::props;

namespace {

class MirrorTest : public ZelvoTest::RayTest {};

// start and count are passed to the mirror as MirrorStartPoint and MirrorPointCount text; on is
// the answer expected for point.
struct PointCase {
  const char* name;
  int start, count;
  Vector2 point;
  bool on;
};

// The box's vertices: 0 (0,0), 1 (0,4), 2 (4,4), 3 (4,0); edge 3 closes the outline.
TEST_F(MirrorTest, OnlyTheStretchOfEdgesFromTheStartPointReflects) {
  // Start 0 with count 1 covers edge 0, from (0,0) to (0,4), so (0,2) reflects. Start 3 with count
  // 2 covers just the closing edge, as the stretch stops at the end of the outline. The 0.0099 and
  // 0.01 rows bracket the tolerance from both sides of the edge.
  const PointCase cases[] = {
      {"defaults: the first edge", 0, 1, Vector2(0, 2), true},
      {"defaults: not the second", 0, 1, Vector2(2, 4), false},
      {"two from 1: the third edge", 1, 2, Vector2(4, 1), true},
      {"last vertex, two: the closing edge", 3, 2, Vector2(2, 0), true},
      {"last vertex, two: no wrap to edge 0", 3, 2, Vector2(0, 2), false},
      {"just inside 0.01", 0, 1, Vector2(0.0099f, 2), true},
      {"0.01 away", 0, 1, Vector2(-0.01f, 2), false},
      {"past the end of the edge", 0, 1, Vector2(0, 4.02f), false},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    Mirror& m = mirror(box(0, 0, 4, 4), props({{"MirrorStartPoint", std::to_string(c.start)},
                                               {"MirrorPointCount", std::to_string(c.count)}}));
    EXPECT_EQ(c.on, m.pointIsOnMirror(c.point));
  }
}

TEST_F(MirrorTest, DefaultsAndKeysOfBothKinds) {
  Mirror& plain = mirror(box(0, 0, 4, 4));
  EXPECT_EQ(Zelvo::IOT_Mirror, plain.mType);
  EXPECT_EQ(0, plain.mMirrorShapeIndex);
  EXPECT_EQ(0, plain.mMirrorStartPoint);
  EXPECT_EQ(1, plain.mMirrorPointCount);
  // A shape index of -1 is kept here, not replaced by 0, and leaves the stopper with no reflecting
  // edge: (0,2) lies on the first edge of its box, yet the answer is false.
  Zelvo::MirrorStopper& stopper = mirror<Zelvo::MirrorStopper>(
      box(0, 0, 4, 4), props({{"MirrorShapeIndex", "-1"}, {"MirrorPointCount", "3"}}));
  EXPECT_EQ(Zelvo::IOT_MirrorStopper, stopper.mType);
  EXPECT_EQ(-1, stopper.mMirrorShapeIndex);
  EXPECT_EQ(3, stopper.mMirrorPointCount);
  EXPECT_FALSE(stopper.pointIsOnMirror(Vector2(0, 2)));
}

struct BadIndexCase {
  const char* key;
  const char* value;
};

TEST_F(MirrorTest, IndicesNamingNoShapeOrVertexAreIgnored) {
  // The box is one shape of four vertices, so shape 0 and vertices 0 to 3 exist. Shape 1 and
  // vertex 4 are the first indices past the end, and -2 lies below the range. An ignored index
  // leaves its default of 0 standing.
  const BadIndexCase cases[] = {
      {"MirrorShapeIndex", "1"}, {"MirrorStartPoint", "4"}, {"MirrorStartPoint", "-2"}};
  for (const BadIndexCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    fresh();
    Mirror& m = mirror(box(0, 0, 4, 4), props({{c.key, c.value}}));
    EXPECT_EQ(0, m.mMirrorShapeIndex);
    EXPECT_EQ(0, m.mMirrorStartPoint);
    EXPECT_TRUE(m.pointIsOnMirror(Vector2(0, 2)));
  }
}

TEST_F(MirrorTest, AMovedMirrorReflectsWhereItNowIs) {
  // The box's left edge is at local x -2, which is world x 8 with the mirror at (10,10) and 13
  // once it is at (15,10).
  Mirror& m = mirror(box(-2, -2, 2, 2), Orvane::PropertyList(), Vector2(10, 10));
  EXPECT_TRUE(m.pointIsOnMirror(Vector2(8, 10)));
  m.setLocalPosition(Vector2(15, 10));
  // No step runs in this test, so the global shape is refreshed by hand before the points are
  // asked about again.
  m._updateGlobalShape(true);
  EXPECT_FALSE(m.pointIsOnMirror(Vector2(8, 10)));
  EXPECT_TRUE(m.pointIsOnMirror(Vector2(13, 10)));
}

// The file's defaults name the mirror's shape and vertex by index; standing before the shapes in
// the file they still name them, in either order of the sections.
TEST_F(MirrorTest, DefaultsWrittenBeforeTheShapesKeepTheirIndices) {
  const std::string shapes =
      "<Shapes><Shape><Point pos=\"0 0\"/><Point pos=\"0 4\"/><Point pos=\"4 4\"/><Point pos=\"4 "
      "0\"/></Shape>"
      "<Shape><Point pos=\"10 0\"/><Point pos=\"10 4\"/><Point pos=\"14 4\"/><Point pos=\"14 0\"/></Shape>"
      "</Shapes>";
  // Shape 1 exists only once both shapes have been read, so with the defaults first the index
  // arrives before there is anything to check it against.
  const std::string defaults =
      "<DefaultProperties><Property name=\"MirrorShapeIndex\" value=\"1\"/>"
      "<Property name=\"MirrorStartPoint\" value=\"2\"/></DefaultProperties>";
  for (bool defaultsFirst : {true, false}) {
    SCOPED_TRACE(defaultsFirst ? "defaults first" : "shapes first");
    fresh();
    const std::string text = "<InteractiveObject>" + (defaultsFirst ? defaults + shapes : shapes + defaults) +
                             "</InteractiveObject>";
    auto* m = new Mirror(Vector2(0, 0), 0, Vector2(1, 1));
    m->mWorld = &world();
    world().mObjects.push_back(m);
    // The read callback is called directly, with no init() before it, so the one load it answers
    // is marked as pending by hand.
    m->mPendingLoads = 1;
    char* buffer = new char[text.size()];
    std::memcpy(buffer, text.data(), text.size());
    Orvane::FileManager::ReadFileCallbackParameters read = {
        1, "/Test/m.hs", buffer, text.size(), "/Test/m.hs", "TEST", nullptr};
    m->_initFileLoaded(&read);
    EXPECT_EQ(1, m->mMirrorShapeIndex);
    EXPECT_EQ(2, m->mMirrorStartPoint);
    // Vertex 2 of the second box is (14, 4): its edge runs to (14, 0).
    EXPECT_TRUE(m->pointIsOnMirror(Vector2(14, 2)));
    // (0,2) is on the first edge of the first box, which would reflect if the indices had fallen
    // back to 0.
    EXPECT_FALSE(m->pointIsOnMirror(Vector2(0, 2)));
  }
}

}  // namespace
