// Terrain cleanup, edge masks, closest edge cells and the terrain raycast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "WorldPaintFixture.h"

using Orvane::Vector2;
using Zelvo::GridCell;
using Zelvo::World;

namespace {

using WorldCollisionTest = ZelvoTest::WorldPaintTest;

TEST_F(WorldCollisionTest, CleanupDecidesEachCellByItsNeighbourhood) {
  struct Case {
    const char* name;
    int x0, y0;
    std::vector<std::string> map;
    int x, y;  // the one cell processed
    int after;
  };
  const Case cases[] = {
      {"lone dirt", 20, 20, {"...", ".d.", "..."}, 21, 21, ZC::MT_EMPTY},
      {"lone dirt on the left border", 0, 20, {"..", "d.", ".."}, 0, 21, ZC::MT_DIRT},
      {"lone dirt on the bottom border", 30, 62, {"...", ".d."}, 31, 63, ZC::MT_DIRT},
      {"rock rectangle's top-left (208)", 20, 20, {"rrrr", "rrrr", "rrrr"}, 20, 20, ZC::MT_EMPTY},
      {"rock rectangle's inner cell", 20, 20, {"rrrr", "rrrr", "rrrr"}, 21, 21, ZC::MT_ROCK},
      {"11, blob ends", 20, 20, {"...", ".dd", ".dd"}, 22, 22, ZC::MT_DIRT},
      {"11, blob goes on upward", 20, 20, {"..d", ".dd", ".dd"}, 22, 22, ZC::MT_EMPTY},
      {"11, blob goes on leftward", 20, 20, {"...", ".dd", "ddd"}, 22, 22, ZC::MT_EMPTY},
      {"22, blob ends", 20, 20, {"...", "dd.", "dd."}, 20, 22, ZC::MT_DIRT},
      {"22, blob goes on rightward", 20, 20, {"....", "dd..", "dddd"}, 20, 22, ZC::MT_EMPTY},
      {"104, blob ends", 20, 20, {"dd.", "dd.", "..."}, 21, 20, ZC::MT_DIRT},
      {"104, blob goes on downward", 20, 20, {"dd.", "dd.", ".d."}, 21, 20, ZC::MT_EMPTY},
      {"104 over coal counts as open", 20, 20, {"dd.", "dd.", ".c."}, 21, 20, ZC::MT_DIRT},
      {"lone wood", 20, 20, {"...", ".w.", "..."}, 21, 21, ZC::MT_EMPTY},
      {"lone charred wood", 20, 20, {"...", ".W.", "..."}, 21, 21, ZC::MT_WOOD},
      {"rock among dirt has no rock beside it", 20, 20, {"ddd", "drd", "ddd"}, 21, 21, ZC::MT_EMPTY},
      {"dirt among rock stays", 20, 20, {"rrr", "rdr", "rrr"}, 21, 21, ZC::MT_DIRT},
      {"lone coal", 20, 20, {"...", ".c.", "..."}, 21, 21, ZC::MT_EMPTY},
      {"coal beside coal", 20, 20, {"...", ".c.", "..c"}, 21, 21, ZC::MT_COAL},
      {"lone algae", 20, 20, {"...", ".a.", "..."}, 21, 21, ZC::MT_EMPTY},
      {"algae beside algae", 20, 20, {"a..", ".a.", "..."}, 21, 21, ZC::MT_ALGAE},
  };
  for (const Case& c : cases) {
    fill(0, 0, 64, 64, '.');
    paint(c.x0, c.y0, c.map);
    cleanCell(c.x, c.y);
    EXPECT_EQ(at(c.x, c.y).material, c.after) << c.name;
  }
}

TEST_F(WorldCollisionTest, TwoByTwoDirtIslandGoesWhole) {
  paint(20, 20, {"....", ".dd.", ".dd.", "...."});
  world()._calculateCollisionGrid(0, 0, 63, 63);
  EXPECT_EQ(read(20, 20, 4, 4), std::vector<std::string>(4, "...."));
}

TEST_F(WorldCollisionTest, HoleInDirtBecomesThreeByThree) {
  fill(10, 10, 7, 7, 'd');
  at(13, 13).material = ZC::MT_EMPTY;
  cleanCell(13, 13);
  EXPECT_EQ(read(12, 12, 3, 3), std::vector<std::string>(3, "..."));
  // Enclosed by charred wood it stays a hole.
  fill(30, 30, 3, 3, 'd');
  paint(31, 30, {"W"});
  at(31, 31).material = ZC::MT_EMPTY;
  cleanCell(31, 31);
  EXPECT_EQ(read(30, 30, 3, 3), std::vector<std::string>({"dwd", "d.d", "ddd"}));
}

TEST_F(WorldCollisionTest, OneCellTunnelWidens) {
  fill(10, 10, 16, 7, 'd');
  fill(12, 13, 11, 1, '.');
  world()._calculateCollisionGrid(12, 13, 22, 13);
  for (int x = 13; x <= 21; ++x)
    EXPECT_TRUE(at(x, 12).material == ZC::MT_EMPTY || at(x, 14).material == ZC::MT_EMPTY) << x;
  // Wood beside a tunnel keeps it narrow.
  fill(40, 10, 3, 7, 'w');
  fill(41, 11, 1, 5, '.');
  world()._calculateCollisionGrid(41, 11, 41, 15);
  EXPECT_EQ(read(40, 10, 3, 7), std::vector<std::string>({"www", "w.w", "w.w", "w.w", "w.w", "w.w", "www"}));
}

// A clear steps the scan back two columns and up a row, out of the rectangle it was given when
// the clear lies on its first column or row; the scan goes on from there, so cells out there are
// cleaned too, and the levels' pinned states depend on it.
TEST_F(WorldCollisionTest, ScanRestartsReachPastItsRectangle) {
  struct Case {
    const char* name;
    int rockX, rockY;  // a lone rock inside the rectangle, which goes
    int dirtX, dirtY;  // a lone dirt cell outside, where the restart lands
    int farX, farY;    // a lone dirt cell outside that no restart reaches
  };
  const Case cases[] = {
      {"first column", 20, 26, 18, 25, 15, 25},
      {"first row", 25, 20, 23, 19, 26, 18},
      {"first cell", 20, 20, 18, 19, 17, 19},
  };
  for (const Case& c : cases) {
    fill(0, 0, 64, 64, '.');
    paint(c.rockX, c.rockY, {"r"});
    paint(c.dirtX, c.dirtY, {"d"});
    paint(c.farX, c.farY, {"d"});
    world()._calculateCollisionGrid(20, 20, 30, 30);
    EXPECT_EQ(at(c.rockX, c.rockY).material, ZC::MT_EMPTY) << c.name;
    EXPECT_EQ(at(c.dirtX, c.dirtY).material, ZC::MT_EMPTY) << c.name;
    EXPECT_EQ(at(c.farX, c.farY).material, ZC::MT_DIRT) << c.name;
  }
}

// The scan passes settled cells by until a clear wakes them; a wake rule that misses a cell whose
// test read the cleared one leaves terrain the plain scan would have changed. Random terrain of
// several mixes, whole grid and rectangles, against the scan that tests every cell each time.
TEST_F(WorldCollisionTest, PassingSettledCellsByEndsAsRetestingEveryCell) {
  struct Mix {
    const char* name;
    const char* materials;  // drawn from evenly
    int emptyPercent;
    // Dense terrain is where a test reads two cells away and a later clear there changes it.
    int rounds;
  };
  const Mix mixes[] = {{"dirt", "d", 45, 4},
                       {"dirt and rock", "ddr", 40, 4},
                       {"everything", "dwriacpW", 30, 4},
                       {"sparse dirt", "d", 70, 4},
                       {"wood and coal", "wWcd", 35, 4},
                       {"dense dirt", "dr", 15, 30},
                       {"dense everything", "dwriacpW", 8, 30},
                       {"mostly dirt and ice", "dddiirW", 10, 10}};
  struct Rect {
    int x0, y0, x1, y1;
  };
  const Rect rects[] = {{0, 0, 63, 63}, {10, 12, 40, 33}, {31, 0, 63, 31}};
  unsigned seed = 12345;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  // The three edge masks of cell i, as one number.
  const auto edgesOf = [&](int i) {
    const World::MaterialInfo& info = world().mCells->mArray[i];
    return info.smoothingEdges | info.outlineEdges << 4 | info.collisionEdges << 8;
  };
  int changedCells = 0;
  for (const Mix& mix : mixes) {
    for (const Rect& r : rects) {
      for (int round = 0; round < mix.rounds; ++round) {
        const std::string materials = mix.materials;
        for (int y = 0; y < 64; ++y)
          for (int x = 0; x < 64; ++x) {
            const bool empty = int(next() % 100) < mix.emptyPercent;
            const char c = empty ? '.' : materials[next() % materials.size()];
            at(x, y).material = uint8_t(ZelvoTest::materialOf(c));
            at(x, y).charred = c == 'W' ? 1 : 0;
          }
        const std::vector<std::string> before = read(0, 0, 64, 64);
        const std::vector<World::MaterialInfo> start(world().mCells->mArray,
                                                     world().mCells->mArray + 64 * 64);
        world().mCleanupPassesSettled = false;
        world()._calculateCollisionGrid(r.x0, r.y0, r.x1, r.y1);
        const std::vector<std::string> plain = read(0, 0, 64, 64);
        std::vector<int> plainEdges;
        for (int i = 0; i < 64 * 64; ++i) plainEdges.push_back(edgesOf(i));
        std::copy(start.begin(), start.end(), world().mCells->mArray);
        world().mCleanupPassesSettled = true;
        world()._calculateCollisionGrid(r.x0, r.y0, r.x1, r.y1);
        bool same = read(0, 0, 64, 64) == plain;
        for (int i = 0; i < 64 * 64 && same; ++i) same = plainEdges[size_t(i)] == edgesOf(i);
        EXPECT_TRUE(same) << mix.name << ", rectangle from " << r.x0 << "," << r.y0 << ", round " << round;
        for (int y = 0; y < 64; ++y)
          for (int x = 0; x < 64; ++x)
            changedCells += before[size_t(y)][size_t(x)] != plain[size_t(y)][size_t(x)];
      }
    }
  }
  // The terrain must give the cleanup work, or the comparison shows nothing.
  EXPECT_GT(changedCells, 1000);
}

TEST_F(WorldCollisionTest, EdgeMasksFollowEachMaterialsTable) {
  struct Case {
    char self, above;
    int smoothing, outline, collision;  // bit 1 of each mask
  };
  const Case cases[] = {
      {'d', '.', 1, 1, 1}, {'d', 'w', 1, 1, 0}, {'d', 'r', 0, 0, 0}, {'d', 'c', 1, 1, 0}, {'d', 'a', 1, 1, 1},
      {'w', 'd', 1, 1, 0}, {'w', 'r', 0, 0, 0}, {'w', 'c', 0, 0, 0}, {'r', 'i', 1, 0, 0}, {'r', 'd', 1, 1, 0},
      {'r', 'a', 1, 1, 1}, {'r', 'p', 1, 0, 0}, {'i', 'r', 1, 1, 0}, {'i', 'w', 0, 0, 0}, {'i', 'c', 1, 1, 0},
      {'c', 'd', 1, 1, 0}, {'c', '.', 1, 1, 1}, {'p', 'r', 1, 1, 0}, {'a', '.', 0, 1, 0}, {'a', 'd', 0, 0, 0},
      {'.', 'd', 0, 0, 0},
  };
  for (const Case& c : cases) {
    fill(38, 38, 5, 5, c.self);
    paint(40, 39, {std::string(1, c.above)});
    cleanCell(40, 40);
    const World::MaterialInfo& info = at(40, 40);
    const std::string name = std::string(1, c.self) + " under " + c.above;
    ASSERT_EQ(info.material, ZelvoTest::materialOf(c.self)) << name;
    EXPECT_EQ(info.smoothingEdges, c.smoothing) << name;
    EXPECT_EQ(info.outlineEdges, c.outline) << name;
    EXPECT_EQ(info.collisionEdges, c.collision) << name;
  }
}

TEST_F(WorldCollisionTest, NeighboursOutsideTheGridSetNoBit) {
  paint(0, 0, {"d."});
  cleanCell(0, 0);
  EXPECT_EQ(at(0, 0).smoothingEdges, 2 | 4);
  EXPECT_EQ(at(0, 0).collisionEdges, 2 | 4);
  paint(63, 63, {"r"});
  cleanCell(63, 63);
  EXPECT_EQ(at(63, 63).outlineEdges, 1 | 8);
}

TEST_F(WorldCollisionTest, ClosestEdgeCellIsTheSurfaceNextToIt) {
  for (int x = 0; x < 32; ++x) {
    for (int y = 10; y < 32; ++y) {
      at(x, y).material = ZC::MT_DIRT;
      at(x, y).collisionStatus = y == 10 ? World::CS_Surface : World::CS_Solid;
      at(x, y).closestEdgeCell = 12345;
    }
  }
  world()._calculateClosestEdgeCellsForVisBlock(GridCell(0, 0));
  EXPECT_EQ(at(5, 11).closestEdgeCell, 5 + 10 * 64);
  EXPECT_EQ(at(0, 11).closestEdgeCell, 0 + 10 * 64);
  EXPECT_EQ(at(5, 12).closestEdgeCell, -1);
  EXPECT_EQ(at(5, 10).closestEdgeCell, 12345);  // surface cells keep theirs
}

TEST_F(WorldCollisionTest, MaterialForPositionOutsideIsTheBorderCell) {
  paint(0, 0, {"d"});
  paint(63, 63, {"r"});
  paint(20, 30, {"i"});
  EXPECT_EQ(world().getMaterialForPosition(pos(0, 0) + Vector2(-100, 100)), ZC::MT_DIRT);
  EXPECT_EQ(world().getMaterialForPosition(pos(63, 63) + Vector2(100, -100)), ZC::MT_ROCK);
  EXPECT_EQ(world().getMaterialForPosition(pos(20, 30)), ZC::MT_ICE);
  EXPECT_EQ(world().getMaterialForPosition(pos(21, 30)), ZC::MT_EMPTY);
}

TEST_F(WorldCollisionTest, RaycastFindsTheFirstCountedCell) {
  paint(10, 30, {"dd...r...i"});
  const float s = kCellSize;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vector2 start, end;
    float minDistance;
    std::vector<ZC::MaterialType> ignored;
    bool hit;
    int material, cellX;
  };
  const Vector2 from = pos(10, 30), to = pos(25, 30);
  const Case cases[] = {
      {"start cell at distance 0", from, to, 0, {}, true, ZC::MT_DIRT, 10},
      {"cells within the minimum skipped", from, to, 1.5f * s, {}, true, ZC::MT_ROCK, 15},
      {"ignored materials passed over", from, to, 1.5f * s, {ZC::MT_ROCK}, true, ZC::MT_ICE, 19},
      {"all ignored is a miss", from, to, 0, {ZC::MT_DIRT, ZC::MT_ROCK, ZC::MT_ICE}, false, 0, 0},
      {"stops short of the wall", pos(12, 30), pos(14, 30), 0, {}, false, 0, 0},
      {"far start", Vector2(-1e6f, from.y), to, 0, {}, true, ZC::MT_DIRT, 10},
      // So far that the clipped start's rounding alone is wider than the grid.
      {"far start, rounded past the grid",
       Vector2(1e12f, from.y),
       Vector2(-2e12f, from.y),
       0,
       {},
       true,
       ZC::MT_ICE,
       19},
      {"far start beside the grid", Vector2(-1e6f, 1e6f), Vector2(-1e6f, -1e6f), 0, {}, false, 0, 0},
      // Ends whose span overflows float: the start must still come to the grid (the walk from where
      // it was overflowed its cells), and the hit, farther than a float's square, is not counted.
      {"span past float's range", Vector2(-3e38f, from.y), Vector2(3e38f, from.y), 0, {}, false, 0, 0},
      {"same, downward", Vector2(from.x, 1e37f), Vector2(from.x, -3.4e38f), 0, {}, false, 0, 0},
      {"NaN start", Vector2(nan, from.y), to, 0, {}, false, 0, 0},
      {"infinite end", from, Vector2(inf, from.y), 0, {}, false, 0, 0},
  };
  for (const Case& c : cases) {
    World::RaycastResults r;
    r.hitMaterial = -7;
    const bool hit = world().raycast(c.start, c.end, c.minDistance, Orvane::SharedPtr<Orvane::Callback>(),
                                     c.ignored, r, false);
    ASSERT_EQ(hit, c.hit) << c.name;
    EXPECT_EQ(r.hitObject, nullptr) << c.name;
    EXPECT_EQ(r.hitMaterial, c.material) << c.name;
    if (!c.hit) {
      if (std::isfinite(c.end.x)) {
        EXPECT_EQ(r.hitPoint, c.end) << c.name;
      }
      continue;
    }
    EXPECT_EQ(r.hitCellX, c.cellX) << c.name;
    EXPECT_EQ(r.hitCellY, 30) << c.name;
    const Vector2 centre = pos(c.cellX, 30);
    EXPECT_EQ(r.hitPoint, centre) << c.name;
    EXPECT_FLOAT_EQ(r.distance, std::sqrt((centre - c.start).x * (centre - c.start).x +
                                          (centre - c.start).y * (centre - c.start).y))
        << c.name;
  }
  World::RaycastResults r;
  ASSERT_FALSE(
      world().raycast(pos(12, 30), pos(14, 30), 0, Orvane::SharedPtr<Orvane::Callback>(), {}, r, false));
  EXPECT_NEAR(r.distance, 2 * s, 1e-5f);
}

}  // namespace
