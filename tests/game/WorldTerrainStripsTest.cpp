// The strip walk and its collision output, on painted grids.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "WorldPaintFixture.h"

using Orvane::Vector2;
using Zelvo::GridCell;
using Zelvo::World;

namespace {

class WorldStripsTest : public ZelvoTest::WorldPaintTest {
protected:
  // The walks take their node buffer at the first one; the tests mark its nodes before that.
  void SetUp() override {
    WorldPaintTest::SetUp();
    world()._takeStripBuffers();
  }

  // Masks and statuses as the cleanup and the rebuild's reset leave them, without the cleanup
  // reshaping the painted terrain: a solid cell's edge is open toward empty or algae.
  void setMasks() {
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        World::MaterialInfo& info = at(x, y);
        const bool solid = Zelvo::ConsiderSameAll::solid(info.material);
        int mask = 0;
        const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
        for (int i = 0; i < 4; ++i) {
          const int nx = x + dx[i], ny = y + dy[i];
          if (solid && nx >= 0 && ny >= 0 && nx < 64 && ny < 64 &&
              !Zelvo::ConsiderSameAll::solid(at(nx, ny).material))
            mask |= 1 << i;
        }
        info.smoothingEdges = info.outlineEdges = info.collisionEdges = uint8_t(mask);
        info.collisionStatus = uint8_t(info.material != 0 ? World::CS_Solid : World::CS_Open);
      }
    }
  }
  void collide() {
    setMasks();
    for (int by = 0; by < 3; ++by)
      for (int bx = 0; bx < 3; ++bx)
        world().createCollisionForGrid(world().mFillScratch, world().mEdgeScratch, GridCell(bx, by));
  }
  Vector2 corner(int x, int y, int cx, int cy) {
    const float h = kCellSize / 2;
    return pos(x, y) + Vector2(float(cx) * h, float(cy) * h);
  }
  Vector2 topLeft(int x, int y) { return corner(x, y, -1, 1); }
  Vector2 topRight(int x, int y) { return corner(x, y, 1, 1); }

  void expectSegment(int x, int y, const Vector2& a, const Vector2& b, const std::string& what) {
    const World::MaterialInfo& info = at(x, y);
    EXPECT_EQ(info.collisionStatus, World::CS_Surface) << what;
    EXPECT_NEAR(info.segmentStart.x, a.x, 1e-4f) << what;
    EXPECT_NEAR(info.segmentStart.y, a.y, 1e-4f) << what;
    EXPECT_NEAR(info.segmentEnd.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(info.segmentEnd.y, b.y, 1e-4f) << what;
  }

  // A floor of m over rows 40..63 of the whole width, raised by `rise` rows from column 21 on.
  void floorWithRise(char m, int rise) {
    fill(0, 40, 64, 24, m);
    if (rise > 0) fill(21, 40 - rise, 43, rise, m);
  }
};

TEST_F(WorldStripsTest, DirtRectangleIsOneClosedLoop) {
  fill(20, 20, 6, 4, 'd');
  setMasks();
  for (int i = 0; i < World::mStripNodeCapacity; ++i) world().mStripNodes[i].x = -77;
  world()._processSmoothingStrips(GridCell(0, 0), GridCell(63, 63), ZC::MT_DIRT, Zelvo::ConsiderSameDefault(),
                                  World::ETF_Smoothing, world().mFillScratch, world().mEdgeScratch, 0, -1);
  int n = 0;
  while (n < World::mStripNodeCapacity && world().mStripNodes[n].x != -77) ++n;
  ASSERT_EQ(n, 2 * (6 + 4) - 4);
  EXPECT_EQ(world().mStripNodes[World::mStripNodeCapacity - 1].x, -77);  // no backward pass
  for (int i = 0; i < n; ++i) {
    const World::StripNode& a = world().mStripNodes[i];
    const World::StripNode& b = world().mStripNodes[(i + 1) % n];
    EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 1) << i;
    EXPECT_TRUE(a.x == 20 || a.x == 25 || a.y == 20 || a.y == 23) << i;
  }
}

TEST_F(WorldStripsTest, OpenStripsEndWithAClosingNodeOnlyForDirtMeshing) {
  // A dirt ledge between rock: the walks run into the rock.
  paint(20, 20, {"rdddddr", "rrrrrrr"});
  setMasks();
  struct Case {
    int material, bits;
    bool closing;
  };
  const Case cases[] = {
      {ZC::MT_DIRT, 0, true}, {ZC::MT_DIRT, World::SO_Collision, false}, {ZC::MT_ROCK, 0, false}};
  for (const Case& c : cases) {
    for (int i = 0; i < World::mStripNodeCapacity; ++i) world().mStripNodes[i].x = -77;
    world()._processSmoothingStrips(GridCell(0, 0), GridCell(63, 63), c.material,
                                    Zelvo::ConsiderSameDefault(), World::ETF_Smoothing, world().mFillScratch,
                                    world().mEdgeScratch, c.bits, -1);
    bool foreign = false;  // a node on a cell outside the pass's region is a closing node
    for (int i = 0; i < World::mStripNodeCapacity; ++i) {
      const World::StripNode& node = world().mStripNodes[i];
      if (node.x != -77 && at(node.x, node.y).material != c.material) foreign = true;
    }
    EXPECT_EQ(foreign, c.closing) << c.material << " bits " << c.bits;
  }
}

TEST_F(WorldStripsTest, FlatRunSharesOneSegment) {
  floorWithRise('r', 0);
  collide();
  // Block 0's walk runs from column 0 to one cell past its last column.
  for (int x = 0; x < 32; ++x)
    expectSegment(x, 40, topLeft(0, 40), topRight(33, 40), "cell " + std::to_string(x));
  for (int x = 0; x < 64; ++x) EXPECT_EQ(at(x, 41).collisionStatus, World::CS_Solid) << x;
  for (int x = 0; x < 64; ++x) EXPECT_EQ(at(x, 39).collisionStatus, World::CS_Open) << x;
}

TEST_F(WorldStripsTest, OneCellRiseSlantsByTheMaterialsSmoothingLength) {
  struct Case {
    char m;
    int from;  // the flat cell whose top-left corner the slant leaves
  };
  for (const Case& c : {Case{'r', 20}, Case{'d', 16}}) {
    fill(0, 0, 64, 64, '.');
    floorWithRise(c.m, 1);
    collide();
    expectSegment(21, 40, topLeft(c.from, 40), topLeft(21, 39), std::string(1, c.m));
  }
}

TEST_F(WorldStripsTest, ThreeCellRiseOfDirtGivesTwoSlants) {
  floorWithRise('d', 3);
  collide();
  expectSegment(18, 40, topLeft(16, 40), topLeft(20, 39), "first slant");
  expectSegment(21, 38, topLeft(20, 39), topLeft(21, 37), "second slant");
  // The step's point moved into the open cell above the last flat cell, which collides too.
  EXPECT_EQ(at(20, 39).collisionStatus, World::CS_Surface);
}

TEST_F(WorldStripsTest, BlockOpenOnOneSideGivesEachSurfaceCellItsOwnEdge) {
  floorWithRise('d', 0);
  world().rebuildPolygonsForGrid();
  ASSERT_EQ(read(0, 39, 64, 2), std::vector<std::string>({std::string(64, '.'), std::string(64, 'd')}));
  for (int x = 0; x < 64; ++x) {
    const World::MaterialInfo& info = at(x, 40);
    ASSERT_EQ(info.collisionStatus, World::CS_Surface) << x;
    EXPECT_NEAR(info.segmentStart.y, topLeft(x, 40).y, 1e-4f) << x;
    EXPECT_NEAR(info.segmentEnd.y, topLeft(x, 40).y, 1e-4f) << x;
    EXPECT_LE(info.segmentStart.x, topLeft(x, 40).x + 1e-4f) << x;
    EXPECT_GE(info.segmentEnd.x, topRight(x, 40).x - 1e-4f) << x;
    EXPECT_EQ(info.segmentTag, ZC::MT_DIRT) << x;
    EXPECT_EQ(at(x, 41).closestEdgeCell, x + 40 * 64) << x;
    EXPECT_EQ(at(x, 42).closestEdgeCell, -1) << x;
  }
}

TEST_F(WorldStripsTest, CellKeepsTheSegmentItLiesMostCentrallyBeside) {
  const GridCell c(30, 30);
  const Vector2 p = pos(30, 30);
  const float s = kCellSize;
  struct Offer {
    float t;  // where the cell centre projects on the offered segment
    uint8_t tag;
    uint8_t kept;
  };
  const Offer offers[] = {{0.9f, 1, 1}, {0.6f, 2, 2}, {0.4f, 3, 2}, {0.5f, 4, 4}, {0.0f, 5, 4}};
  at(30, 30).collisionStatus = World::CS_Solid;
  for (const Offer& o : offers) {
    const Vector2 a = p + Vector2(-o.t * 10 * s, s), b = a + Vector2(10 * s, 0);
    world()._considerOutlineForCollision(c, a, b, Vector2(), o.tag);
    EXPECT_EQ(at(30, 30).collisionStatus, World::CS_Surface);
    EXPECT_EQ(at(30, 30).segmentTag, o.kept) << "offer " << int(o.tag);
  }
}

TEST_F(WorldStripsTest, SerpentineEndsAtTheRingsEnd) {
  // Two-cell walls joined at alternate ends: one strip round every wall.
  for (int y = 1; y < 63; ++y) {
    if (y % 3 != 0) {
      fill(1, y, 62, 1, 'd');
    } else {
      at((y / 3) % 2 == 0 ? 62 : 1, y).material = ZC::MT_DIRT;
    }
  }
  setMasks();
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  // Collision and meshing passes; each strip that reaches the ring's end says so once.
  const World::EdgeTypeFlag flags[2] = {World::ETF_Collision, World::ETF_Smoothing};
  for (int pass = 0; pass < 2; ++pass) {
    testing::internal::CaptureStderr();
    if (pass == 0)
      world()._processSmoothingStrips(GridCell(0, 0), GridCell(63, 63), ZC::MT_DIRT, Zelvo::ConsiderSameAll(),
                                      flags[pass], world().mFillScratch, world().mEdgeScratch,
                                      World::SO_Collision, -1);
    else
      world()._processSmoothingStrips(GridCell(0, 0), GridCell(63, 63), ZC::MT_DIRT,
                                      Zelvo::ConsiderSameDefault(), flags[pass], world().mFillScratch,
                                      world().mEdgeScratch, 0, -1);
    const std::string log = testing::internal::GetCapturedStderr();
    std::set<std::string> lines;
    std::istringstream in(log);
    size_t warnings = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.find("ends at 1024 nodes") == std::string::npos) continue;
      ++warnings;
      lines.insert(line);
    }
    EXPECT_GE(warnings, 1u) << log;
    EXPECT_EQ(lines.size(), warnings) << log;
  }
  for (int i = 0; i < World::mStripNodeCapacity; ++i) {
    const World::StripNode& node = world().mStripNodes[i];
    EXPECT_TRUE(node.x >= 0 && node.y >= 0 && node.x < 64 && node.y < 64) << i;
  }
}

// A step node in column 0 moves its pivot to column -1; the segment's cells stop at column 0
// instead of wrapping round to the last cell of the row above.
TEST_F(WorldStripsTest, APivotOffTheLeftEdgeReachesOnlyColumnZero) {
  World::StripNode from = World::StripNode();
  from.x = 0;
  from.y = 10;
  from.pivotX = -1;
  from.pivotY = 10;
  World::StripNode to = from;
  to.x = to.pivotX = 1;
  to.y = to.pivotY = 11;
  at(0, 10).material = at(1, 10).material = at(0, 11).material = at(1, 11).material = ZC::MT_DIRT;
  const Vector2 a = topLeft(0, 10), b = topRight(1, 11);
  world()._offerSegment(from, to, a, b);
  for (const GridCell c : {GridCell(0, 10), GridCell(1, 10), GridCell(0, 11), GridCell(1, 11)}) {
    expectSegment(c.x, c.y, a, b, std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(at(c.x, c.y).segmentTag, ZC::MT_DIRT);
  }
  for (const GridCell c : {GridCell(63, 9), GridCell(63, 10), GridCell(2, 10), GridCell(0, 12)})
    EXPECT_EQ(at(c.x, c.y).collisionStatus, World::CS_Open) << c.x << "," << c.y;
}

// Only block (0, 0) is flagged. Its cleanup removes a lone cell within reach of block (1, 0),
// which flags that block too: it must be reset and cleaned up like the first, not meet the
// strip walk with the statuses and cells of an older rebuild.
TEST_F(WorldStripsTest, ABlockFlaggedByTheCleanupGetsEveryStage) {
  world().rebuildPolygonsForGrid();
  at(28, 10).material = ZC::MT_DIRT;  // lone, four cells from the block edge
  at(45, 10).material = ZC::MT_DIRT;  // lone, in the neighbour
  at(50, 20).collisionStatus = World::CS_Surface;
  at(50, 20).segmentTag = ZC::MT_ROCK;
  Zelvo::IndexGrid<int>& dirty = *world().mVisBlockDirty;
  for (size_t i = 0; i < dirty.size(); ++i) dirty[i] = 0;
  dirty[0] = 1;
  world().createPolygonsForGrid();
  EXPECT_EQ(at(28, 10).material, ZC::MT_EMPTY);
  EXPECT_EQ(at(45, 10).material, ZC::MT_EMPTY);
  EXPECT_EQ(at(50, 20).collisionStatus, World::CS_Open);
  EXPECT_EQ(at(50, 20).segmentTag, 0);
  // Both stay flagged for the rest of the frame, as flags do.
  EXPECT_EQ(dirty[0], 1);
  EXPECT_EQ(dirty[1], 1);
  EXPECT_EQ(dirty[3], 0);
}

}  // namespace
