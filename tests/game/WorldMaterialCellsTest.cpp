// The single-cell operations on an empty 64 x 64 grid whose cells each test paints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>

#include "WorldLevelFixture.h"

using Orvane::Vector2;
using Zelvo::GridCell;
using Zelvo::World;
using ZelvoTest::WorldLevelTest;

namespace {

// Loads the blank 64 x 64 level for each test and gives short access to its cells, their positions
// and the redraw flags of its blocks.
class WorldCellsTest : public WorldLevelTest {
protected:
  void SetUp() override {
    WorldLevelTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so its failure has to be
    // checked here before the world is used.
    if (HasFatalFailure()) return;
    // A fixed seed makes whatever is drawn from std::rand the same on every run.
    std::srand(3);
    World& world = loadFixture("blank64");
    ASSERT_NE(world.mCells, nullptr);
    ASSERT_EQ(world.mCells->mWidth, 64);
  }

  World& world() { return *mWorld; }
  World::MaterialInfo& at(int x, int y) { return cell(*mWorld, x, y); }
  // Writes the material and nothing else. Burn amounts, edges, dots and lattice records keep their
  // old values, so a test that needs them sets them itself.
  void paint(int x, int y, ZC::MaterialType m) { at(x, y).material = uint8_t(m); }
  Vector2 pos(int x, int y) { return mWorld->mGrid->getCellPos(GridCell(x, y)); }

  // Collects the (x, y) of each block with a nonzero flag. Blocks are stored row by row, hence x +
  // y * width.
  std::set<std::pair<int, int> > dirtyBlocks() {
    std::set<std::pair<int, int> > dirty;
    const Zelvo::IndexGrid<int>& blocks = *mWorld->mVisBlockDirty;
    for (int y = 0; y < blocks.mHeight; ++y)
      for (int x = 0; x < blocks.mWidth; ++x)
        if (blocks[size_t(x + y * blocks.mWidth)] != 0) dirty.insert({x, y});
    return dirty;
  }
  // Flags stay set from one call to the next, so they are reset before each case is measured.
  void cleanBlocks() {
    Zelvo::IndexGrid<int>& blocks = *mWorld->mVisBlockDirty;
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = 0;
  }
};

TEST_F(WorldCellsTest, RedrawFlagsTheBlockAndTheNeighboursItIsNear) {
  struct Case {
    int x, y;
    std::set<std::pair<int, int> > blocks;
  };
  // A cell flags its own block and those whose border is close. Column 21 touches block column 0
  // only, 33 and 40 touch 0 and 1, and 54 and 60 touch 1 and 2. Near a corner, as at (33, 33), the
  // diagonal block is flagged too.
  const Case cases[] = {
      {40, 5, {{1, 0}, {0, 0}}},
      {21, 21, {{0, 0}}},
      {2, 2, {{0, 0}}},  // near the grid's own edges only
      {33, 33, {{1, 1}, {0, 1}, {1, 0}, {0, 0}}},
      {60, 60, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
      {54, 10, {{1, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    cleanBlocks();
    world()._flagCellForRedraw(GridCell(c.x, c.y));
    EXPECT_EQ(dirtyBlocks(), c.blocks) << c.x << "," << c.y;
  }
  cleanBlocks();
  // Column 64 is one past the last and -1 one before the first; both must be ignored without
  // flagging a block.
  world()._flagCellForRedraw(GridCell(64, 3));
  world()._flagCellForRedraw(GridCell(-1, 3));
  EXPECT_TRUE(dirtyBlocks().empty());
}

TEST_F(WorldCellsTest, ClearingDropsEachMaterialsRecord) {
  const GridCell c(9, 9);  // a lattice cell
  const ZC::MaterialType materials[] = {ZC::MT_DIRT,  ZC::MT_WOOD, ZC::MT_ROCK,  ZC::MT_ICE,
                                        ZC::MT_ALGAE, ZC::MT_COAL, ZC::MT_PORTAL};
  for (ZC::MaterialType m : materials) {
    paint(9, 9, m);
    // A reference into the grid, so the checks below see what _clearCell did to the cell itself.
    World::MaterialInfo& info = at(9, 9);
    info.burnAmount = 5;
    info.collisionStatus = World::CS_Surface;
    info.smoothingEdges = info.outlineEdges = info.collisionEdges = 15;
    // Every record is filled in whatever the material is, so each pass shows that clearing removes
    // only the record belonging to the cell's own material. Rock and portal cells have none here,
    // and all five records survive.
    world().mLatticeDirtCells[c] = 1;
    world().mBurningCells[c] = info;
    world().mFrozenParticleCells[c] = 1;
    world()._addAlgaeDot(c, true);
    world()._addCoalDot(c);
    cleanBlocks();
    world()._clearCell(c);
    EXPECT_EQ(info.material, ZC::MT_EMPTY);
    // Or-ing the fields gives 0 only if every one of them was reset.
    EXPECT_EQ(info.burnAmount | info.collisionStatus | info.smoothingEdges | info.outlineEdges |
                  info.collisionEdges,
              0);
    EXPECT_EQ(world().mLatticeDirtCells.count(c), m == ZC::MT_DIRT ? 0u : 1u) << m;
    EXPECT_EQ(world().mBurningCells.count(c), m == ZC::MT_WOOD ? 0u : 1u) << m;
    EXPECT_EQ(world().mFrozenParticleCells.count(c), m == ZC::MT_ICE ? 0u : 1u) << m;
    EXPECT_EQ(world().mAlgaeDots.count(c), m == ZC::MT_ALGAE ? 0u : 1u) << m;
    EXPECT_EQ(world().mCoalDots.count(c), m == ZC::MT_COAL ? 0u : 1u) << m;
    // Still a single entry, although the cell is added again on each pass.
    EXPECT_EQ(world().mAlgaeCells, std::vector<GridCell>{c}) << "the algae list keeps the cell";
    EXPECT_EQ(dirtyBlocks().count({0, 0}), 1u);
  }
}

TEST_F(WorldCellsTest, RingSearchLimitsAndOrder) {
  const GridCell centre(30, 30);
  struct Case {
    int maxRing, distance;
    bool found;
  };
  // The limit itself is excluded: with maxRing 3, distance 2 is found and 3 is not, and maxRing 1
  // searches nothing. Larger limits are capped as well, since with 20 the search still ends after
  // ring 7. A failed search returns the centre.
  const Case cases[] = {{3, 2, true}, {3, 3, false}, {20, 7, true}, {20, 8, false}, {1, 1, false}};
  for (const Case& c : cases) {
    paint(30 + c.distance, 30, ZC::MT_ROCK);
    const GridCell expected = c.found ? GridCell(30 + c.distance, 30) : centre;
    EXPECT_EQ(world()._getClosestGridCell(centre, c.maxRing, ZC::MT_ROCK), expected)
        << c.maxRing << " " << c.distance;
    // Removes the rock, so the next case cannot find this one's.
    paint(30 + c.distance, 30, ZC::MT_EMPTY);
  }
  // Ring 1 in visiting order: the row above from the middle out, the sides, the row below.
  const GridCell order[] = {GridCell(30, 29), GridCell(31, 29), GridCell(29, 29), GridCell(31, 30),
                            GridCell(29, 30), GridCell(30, 31), GridCell(31, 31), GridCell(29, 31)};
  for (const GridCell& c : order) paint(c.x, c.y, ZC::MT_WOOD);
  // The centre matches too, yet the searches below must return its neighbours.
  paint(30, 30, ZC::MT_WOOD);
  for (const GridCell& expected : order) {
    const GridCell found = world()._getClosestGridCell(centre, 8, ZC::MT_WOOD);
    EXPECT_EQ(found, expected);
    // Emptying the cell just found makes the next search return the one that follows it in the
    // visiting order.
    paint(found.x, found.y, ZC::MT_EMPTY);
  }
  EXPECT_EQ(world()._getClosestGridCell(centre, 8, ZC::MT_WOOD), centre) << "the cell itself is never tested";
  // By collision status only ring 1 is searched.
  at(32, 30).collisionStatus = World::CS_Surface;
  // The match is two cells away and the limit is 20, yet the result is the centre, meaning not
  // found.
  EXPECT_EQ(world()._getClosestGridCellFromColStatus(centre, 20, World::CS_Surface), centre);
  at(31, 30).collisionStatus = World::CS_Surface;
  EXPECT_EQ(world()._getClosestGridCellFromColStatus(centre, 20, World::CS_Surface), GridCell(31, 30));
  // Cells off the grid are skipped.
  paint(1, 0, ZC::MT_ICE);
  // Ring 1 around the corner lies partly at negative coordinates; the search has to pass over
  // those and still reach (1, 0).
  EXPECT_EQ(world()._getClosestGridCell(GridCell(0, 0), 3, ZC::MT_ICE), GridCell(1, 0));
}

TEST_F(WorldCellsTest, LightingWoodAndAlgae) {
  struct Case {
    ZC::MaterialType material;
    float before, after;
  };
  // Lighting raises a value to a minimum and does not lower it: algae at 0.005 goes to 0.1 while
  // 0.3 stays, wood at 0 goes to 1 while 5 stays.
  const Case cases[] = {
      {ZC::MT_ALGAE, 0.005f, 0.1f}, {ZC::MT_ALGAE, 0.3f, 0.3f}, {ZC::MT_ALGAE, 0, 0.1f},
      {ZC::MT_WOOD, 0, 1},          {ZC::MT_WOOD, 5, 5},
  };
  for (const Case& c : cases) {
    const GridCell side(20, 21);
    paint(20, 21, c.material);
    world()._addAlgaeDot(side, true);
    // Algae keeps its burn amount as a float in its dot, wood as a whole number in the cell. Both
    // are set, and the check reads the one that fits the material.
    world().mAlgaeDots[side].burnAmount = c.before;
    // The cast cuts 0.3 down to 0, so in the algae cases the cell's own field holds 0.
    at(20, 21).burnAmount = uint8_t(c.before);
    world()._makeNearestWoodOrAlgaeBurn(GridCell(20, 20));
    const float after =
        c.material == ZC::MT_ALGAE ? world().mAlgaeDots[side].burnAmount : at(20, 21).burnAmount;
    EXPECT_FLOAT_EQ(after, c.after) << c.material << " " << c.before;
  }
  paint(21, 21, ZC::MT_WOOD);
  world()._makeNearestWoodOrAlgaeBurn(GridCell(20, 20));
  EXPECT_EQ(at(21, 21).burnAmount, 0) << "diagonals do not catch";
  paint(19, 20, ZC::MT_WOOD);
  // This call chars the wood beside the cell, and like the one above it leaves the diagonal alone.
  world()._makeNearstWoodToBurningWood(GridCell(20, 20));
  EXPECT_EQ(at(19, 20).charred, 1);
  EXPECT_EQ(at(21, 21).charred, 0);
}

TEST_F(WorldCellsTest, ExtinguishingReachesTwoRingsButNotTheCentre) {
  // Paints 7 x 7 burning cells, one ring more than the reach, so the test also catches a call that
  // goes too far. The 24 cells of rings 1 and 2 go out; the outer ring and the centre keep 9.
  for (int y = 17; y <= 23; ++y)
    for (int x = 17; x <= 23; ++x) {
      paint(x, y, ZC::MT_WOOD);
      at(x, y).burnAmount = 9;
    }
  world()._makeNearestWoodOrAlgaeExtinguishing(GridCell(20, 20));
  for (int y = 17; y <= 23; ++y)
    for (int x = 17; x <= 23; ++x) {
      const bool reached = std::abs(x - 20) <= 2 && std::abs(y - 20) <= 2 && !(x == 20 && y == 20);
      EXPECT_EQ(at(x, y).burnAmount, reached ? 0 : 9) << x << "," << y;
    }
  // The corner of the second ring: the reach is a square, so diagonals count here, unlike when
  // lighting. For algae it is the dot's amount that must fall to 0.
  paint(22, 22, ZC::MT_ALGAE);
  world()._addAlgaeDot(GridCell(22, 22), false);
  world().mAlgaeDots[GridCell(22, 22)].burnAmount = 0.3f;
  world()._makeNearestWoodOrAlgaeExtinguishing(GridCell(20, 20));
  EXPECT_EQ(world().mAlgaeDots[GridCell(22, 22)].burnAmount, 0);
}

TEST_F(WorldCellsTest, CapsulesLightAndPutOutWithinTheirRadius) {
  for (int x = 10; x <= 30; ++x) paint(x, 20, ZC::MT_WOOD);
  paint(20, 24, ZC::MT_WOOD);
  paint(20, 21, ZC::MT_ROCK);
  // Two and a half cells, so that no cell of the row lies exactly on the border. Around the
  // segment from 14 to 26 the reach is 11.5 to 28.5, which lights columns 12 to 28. The wood at
  // (20, 24) is four cells off and stays unlit.
  const float r = 2.5f * kCellSize;
  world()._burnMaterialInCapsule(pos(14, 20), pos(26, 20), r, {ZC::MT_WOOD}, false, true);
  for (int x = 10; x <= 30; ++x) EXPECT_EQ(at(x, 20).burnAmount, x >= 12 && x <= 28 ? 1 : 0) << x;
  EXPECT_EQ(at(20, 24).burnAmount, 0) << "farther than r from the segment";
  // This capsule covers the whole row but lists only algae, so column 10, which the first call did
  // not reach, must stay unlit.
  world()._burnMaterialInCapsule(pos(10, 20), pos(30, 20), r, {ZC::MT_ALGAE}, false, false);
  EXPECT_EQ(at(10, 20).burnAmount, 0) << "wood is not in the list";

  // Takes a single point, so the area is a circle: columns 18 to 22 go out and are charred. The
  // rest of the row keeps what the first call gave it, 1 within 12 to 28 and 0 outside.
  world()._ExtinguishWoodInCapsule(pos(20, 20), r);
  for (int x = 10; x <= 30; ++x) {
    const bool reached = std::abs(x - 20) <= 2;
    EXPECT_EQ(at(x, 20).burnAmount, reached ? 0 : (x >= 12 && x <= 28 ? 1 : 0)) << x;
    EXPECT_EQ(at(x, 20).charred, reached ? 1 : 0) << x;
  }
}

TEST_F(WorldCellsTest, RadiiAreLimitedBeforeTheyBecomeCellCounts) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // An occupied corner cell, to show that even the unlimited fill further down does not overwrite
  // what is there.
  paint(0, 0, ZC::MT_ROCK);
  // None of these radii covers anything, not even the cell at the centre. NaN needs its own case
  // because every ordered comparison with it is false.
  for (float r : {nan, -5.0f, -inf, 0.0f}) {
    world().createAreaOfMaterialAtPosition(pos(30, 30), ZC::MT_DIRT, r);
    world()._burnMaterialInCapsule(pos(30, 30), pos(31, 31), r, {ZC::MT_WOOD}, false, false);
    world()._ExtinguishWoodInCapsule(pos(30, 30), r);
    EXPECT_EQ(at(30, 30).material, ZC::MT_EMPTY) << r;
  }
  // A radius this large does not fit an int, and converting it would be undefined behaviour, so it
  // must be limited first. The fill then covers all cells but the rock in the corner.
  world().createAreaOfMaterialAtPosition(pos(30, 30), ZC::MT_ICE, 1e30f);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      EXPECT_EQ(at(x, y).material, x == 0 && y == 0 ? ZC::MT_ROCK : ZC::MT_ICE) << x << "," << y;
  // No values are checked after these two calls; the test is that they return with an infinite
  // radius.
  world()._burnMaterialInCapsule(pos(0, 0), pos(63, 63), inf, {ZC::MT_WOOD}, false, false);
  world()._ExtinguishWoodInCapsule(pos(0, 0), inf);
}

TEST_F(WorldCellsTest, AreasFillOnlyEmptyCells) {
  paint(31, 30, ZC::MT_ROCK);
  paint(29, 30, ZC::MT_WOOD);
  // With a radius of 2.1 cells, (30, 32) at distance 2 is filled, while (32, 32) at about 2.83 and
  // (33, 30) at 3 are not.
  world().createAreaOfMaterialAtPosition(pos(30, 30), ZC::MT_DIRT, 2.1f * kCellSize);
  EXPECT_EQ(at(31, 30).material, ZC::MT_ROCK);
  EXPECT_EQ(at(29, 30).material, ZC::MT_WOOD);
  EXPECT_EQ(at(30, 30).material, ZC::MT_DIRT);
  EXPECT_EQ(at(30, 32).material, ZC::MT_DIRT);
  EXPECT_EQ(at(32, 32).material, ZC::MT_EMPTY) << "outside the circle";
  EXPECT_EQ(at(33, 30).material, ZC::MT_EMPTY);
  // Only some dirt cells get a lattice record: (30, 30) and (31, 31) do, while (30, 31) between
  // them does not, although it is dirt as well.
  EXPECT_EQ(world().mLatticeDirtCells.count(GridCell(30, 30)), 1u);
  EXPECT_EQ(world().mLatticeDirtCells.count(GridCell(30, 31)), 0u);
  EXPECT_EQ(world().mLatticeDirtCells.count(GridCell(31, 31)), 1u);
}

TEST_F(WorldCellsTest, TunnelsWidenByADirtSide) {
  struct Case {
    World::Direction direction;
    ZC::MaterialType first, second;  // the side cleared first, then the other
    ZC::MaterialType firstAfter, secondAfter;
    // The expected return value: true when both sides were dirt or rock at the time of the call.
    bool walls;
  };
  const ZC::MaterialType D = ZC::MT_DIRT, R = ZC::MT_ROCK, E = ZC::MT_EMPTY, A = ZC::MT_ALGAE;
  // At most one side is cleared per call, the first if it is dirt, otherwise the second. With dirt
  // on both sides only the first goes. The result describes the sides before clearing, so empty
  // beside dirt returns false even though the dirt is removed. Algae is neither cleared nor
  // counted as a wall.
  const Case cases[] = {
      {World::D_Up, D, D, E, D, true},    {World::D_Up, D, R, E, R, true},
      {World::D_Up, E, D, E, E, false},   {World::D_Up, D, E, E, E, false},
      {World::D_Up, R, D, R, E, true},    {World::D_Up, R, R, R, R, true},
      {World::D_Up, A, D, A, E, false},   {World::D_Down, D, D, E, D, true},
      {World::D_Right, D, D, E, D, true}, {World::D_Left, D, D, E, D, true},
  };
  // The first side of each direction, as an offset from the tunnel cell.
  const auto firstSide = [](World::Direction d) {
    // The first side is the one to the left when facing along the tunnel: column -1 going up, row
    // -1 going right.
    switch (d) {
      case World::D_Up:
        return GridCell(-1, 0);
      case World::D_Down:
        return GridCell(1, 0);
      case World::D_Right:
        return GridCell(0, -1);
      default:
        return GridCell(0, 1);
    }
  };
  for (const Case& c : cases) {
    const GridCell a = firstSide(c.direction);
    paint(20 + a.x, 20 + a.y, c.first);
    // The other side is the same offset negated.
    paint(20 - a.x, 20 - a.y, c.second);
    EXPECT_EQ(world()._expandTunnel(GridCell(20, 20), c.direction, 64, 64), c.walls) << c.direction;
    EXPECT_EQ(at(20 + a.x, 20 + a.y).material, c.firstAfter) << c.direction << " " << c.first << c.second;
    EXPECT_EQ(at(20 - a.x, 20 - a.y).material, c.secondAfter) << c.direction << " " << c.first << c.second;
  }
  paint(20, 20, ZC::MT_ROCK);
  paint(19, 20, ZC::MT_DIRT);
  EXPECT_FALSE(world()._expandTunnel(GridCell(20, 20), World::D_Up, 64, 64));
  EXPECT_EQ(at(19, 20).material, ZC::MT_DIRT) << "a solid cell is no tunnel";
  // The first side of (0, 5) is column -1, outside the grid, so dirt on the second side alone does
  // not make the result true.
  paint(1, 5, ZC::MT_DIRT);
  EXPECT_FALSE(world()._expandTunnel(GridCell(0, 5), World::D_Up, 64, 64)) << "off the grid is no wall";
}

TEST_F(WorldCellsTest, OrphanWoodOpenOnItsFarSideGoes) {
  const GridCell c(20, 20);
  paint(20, 21, ZC::MT_WOOD);
  // The cell lies below the cleared one and its open edge also faces down, away from it, so it is
  // removed. The wood on the left is open to the left and goes for the same reason.
  at(20, 21).smoothingEdges = World::D_Down;
  paint(20, 19, ZC::MT_WOOD);
  at(20, 19).smoothingEdges = World::D_Down;  // open toward the cleared cell only
  paint(19, 20, ZC::MT_WOOD);
  at(19, 20).smoothingEdges = World::D_Left;
  // Dirt that is open on its far side as well, so only its material keeps it.
  paint(21, 20, ZC::MT_DIRT);
  at(21, 20).smoothingEdges = World::D_Right;
  world()._checkOrphanWoodAfterWoodCleard(c);
  EXPECT_EQ(at(20, 21).material, ZC::MT_EMPTY);
  EXPECT_EQ(at(20, 19).material, ZC::MT_WOOD);
  EXPECT_EQ(at(19, 20).material, ZC::MT_EMPTY);
  EXPECT_EQ(at(21, 20).material, ZC::MT_DIRT);
}

TEST_F(WorldCellsTest, CharredEdgeKeepsClearOfDirtAndRock) {
  const float d = 1.5f;
  paint(19, 20, ZC::MT_DIRT);
  paint(20, 19, ZC::MT_ROCK);
  // Wood two cells to the right, which must not shift the result.
  paint(22, 20, ZC::MT_WOOD);
  const Vector2 p = world()._checkBurningWoodEdge(GridCell(20, 20), d);
  // Each blocked side sets one coordinate to d away from the neighbour's position. The dirt on the
  // left gives x = its x + d. The rock is one row up, and since y falls as rows increase, moving
  // away from it means minus d.
  EXPECT_FLOAT_EQ(p.x, pos(19, 20).x + d);
  EXPECT_FLOAT_EQ(p.y, pos(20, 19).y - d);
  // With no dirt or rock around, the cell's own position comes back unchanged.
  EXPECT_EQ(world()._checkBurningWoodEdge(GridCell(40, 40), d), pos(40, 40));
}

TEST_F(WorldCellsTest, AlgaeCellsAreListedOnceInCellOrder) {
  // Five additions of four different cells, out of order and with (5, 9) twice.
  const GridCell cells[] = {GridCell(5, 9), GridCell(3, 2), GridCell(7, 2), GridCell(5, 9), GridCell(1, 2)};
  for (const GridCell& c : cells) {
    paint(c.x, c.y, ZC::MT_ALGAE);
    world()._addAlgaeDot(c, true);
    // Clearing drops the dot but leaves the cell in the list, so the second (5, 9) has no dot when
    // it is added and must still not be listed again.
    world()._clearCell(c);  // burnt away; regrows on the next call
  }
  // Cell order goes by row first and then by column, so (7, 2) comes before (5, 9).
  const std::vector<GridCell> expected = {GridCell(1, 2), GridCell(3, 2), GridCell(7, 2), GridCell(5, 9)};
  EXPECT_EQ(world().mAlgaeCells, expected);
  // A new cell that belongs in the middle, between (1, 2) and (3, 2). The ordinal of 1 expected
  // below matches its index in the sorted list.
  world()._addAlgaeDot(GridCell(2, 2), false);
  EXPECT_EQ(world().mAlgaeCells.size(), 5u);
  EXPECT_TRUE(std::is_sorted(world().mAlgaeCells.begin(), world().mAlgaeCells.end()));
  EXPECT_FALSE(world().mAlgaeDots[GridCell(2, 2)].placedByLevel);
  EXPECT_EQ(world().mAlgaeDots[GridCell(2, 2)].ordinal, 1);
}

}  // namespace
