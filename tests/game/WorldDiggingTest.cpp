// Digging with fingers: the capsule a tap or a stroke clears, what fingers may remove, the tap
// sound and the dig loop, the stroke count, fingers off the level, and the collectible reveal count.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SoundTestSupport.h"
#include "WorldTouchFixture.h"

using Orvane::SoundEffectInstance;
using Orvane::Vector2;

namespace {

// Puts fingers on a 64 x 64 grid of dirt and checks which cells go, what is heard and how strokes
// are counted. Most tests send touches through the down, move and up helpers and then read the
// cells back, while a few call the capsule clearing directly to fix its radius, material list and
// flags. Removed cells drive the rest: the tap sound, the dig loop, the dig finger and the stroke
// count all depend on whether a touch took something away. Tests that loop over cases repaint the
// ground first, since each case leaves holes behind.
class WorldDiggingTest : public ZelvoTest::WorldTouchTest {
protected:
  // A fatal failure in the base SetUp returns from that function alone, so the check is needed to
  // stop here before paint touches a world that may not have been made.
  void SetUp() override {
    WorldTouchTest::SetUp();
    if (HasFatalFailure()) return;
    paint(0, 0, 63, 63, ZC::MT_DIRT);
  }

  // Mean output level of the next tenth of a second.
  float loudness() { return ZelvoTest::level(mAudioKit->play(0.1f), 0, size_t(-1)); }

  // Both corners are included, so 20..40 in each direction covers 21 x 21 cells.
  int countIn(int x0, int y0, int x1, int y1, ZC::MaterialType m) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += at(x, y).material == m ? 1 : 0;
    return n;
  }

  // Off the cell centres so that no centre lies on the rim of a radius 3 or 5 disc.
  Vector2 spot(int x, int y) { return centre(x, y) + Vector2(0.13f, 0.21f); }
};

struct TapCase {
  bool bonus;
  float radius;
};

TEST_F(WorldDiggingTest, TapClearsTheCellsStrictlyWithinTheTouchRadius) {
  const TapCase cases[] = {{false, ZC::TOUCH_RADIUS}, {true, ZC::TOUCH_RADIUS_BONUS}};
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.bonus);
    // The same spot is tapped in both cases, so without fresh dirt the second tap would find the
    // first one's hole.
    paint(0, 0, 63, 63, ZC::MT_DIRT);
    world().mIsBonusLevel = c.bonus;
    const Vector2 p = spot(30, 30);
    down(1, p);
    // With both ends at one point the capsule shrinks to a disc.
    const int cleared = expectCapsule(p, p, c.radius, ZC::MT_DIRT);
    // About the disc's area in cells.
    const float area = 3.14159265f * c.radius * c.radius / (kCellSize * kCellSize);
    // The count is of whole cells, so it matches the disc's area only roughly; a tenth either way
    // allows for the ragged rim.
    EXPECT_NEAR(float(cleared), area, area * 0.1f);
    up(1, p);
  }
}

// The radius equals the distance from column 10 to column 13, three cells. The cell at (12, 12)
// lies sqrt(8), about 2.83 cells, away and goes. The one at (13, 11) lies sqrt(10), about 3.16,
// away and stays, as does (13, 10) at exactly 3.
TEST_F(WorldDiggingTest, RadiusEqualToACellsDistanceKeepsThatCell) {
  const Vector2 a = centre(10, 10);
  // Measured between two centres instead of written as a multiple of the cell size, so that it is
  // the grid's own distance.
  const float r = centre(13, 10).x - a.x;
  world()._clearMaterialInCapsule(a, a, r, world().mDiggableMaterials, false, false);
  EXPECT_EQ(ZC::MT_EMPTY, at(12, 10).material);
  EXPECT_EQ(ZC::MT_DIRT, at(13, 10).material);
  EXPECT_EQ(ZC::MT_EMPTY, at(12, 12).material);
  EXPECT_EQ(ZC::MT_DIRT, at(13, 11).material);
}

TEST_F(WorldDiggingTest, TapSoundPlaysOnceWhenTerrainGoes) {
  down(1, spot(20, 20));
  // Reading the level plays a tenth of a second of output, so each reading covers the time after
  // the previous one and the order of touches and readings matters.
  const float tap = loudness();
  // The limits below are fractions of this level, so the test stops if the tap was silent.
  ASSERT_GT(tap, 0.005f);
  EXPECT_TRUE(world().mSound1->getState() != SoundEffectInstance::SES_Playing) << "a tap runs no loop";
  up(1, spot(20, 20));
  // The same spot again: nothing left to remove, nothing heard.
  down(2, spot(20, 20));
  EXPECT_LT(loudness(), tap * 0.05f);
  up(2, spot(20, 20));
  // One play of the group by itself sounds as loud as the tap did.
  sounds()->playSoundFromGroup(0, 1.0f, 1.0f);
  EXPECT_NEAR(loudness(), tap, tap * 0.2f);
}

// The loop follows the latest move: it plays if that move removed dirt and pauses if not. The last
// move ends with the loop playing, so the final check shows that the lift itself pauses it.
TEST_F(WorldDiggingTest, StrokeRunsTheDigLoopWhileItRemovesAndLiftPausesIt) {
  const Vector2 a = spot(10, 40), b = spot(20, 40);
  down(1, a);
  move(1, a, b);
  EXPECT_EQ(SoundEffectInstance::SES_Playing, world().mSound1->getState());
  // Back over the dug path: nothing removed, the loop pauses.
  move(1, b, a);
  EXPECT_EQ(SoundEffectInstance::SES_Paused, world().mSound1->getState());
  // Turns down column 10 into dirt that the first stroke left, so the paused loop has to start
  // again.
  move(1, a, spot(10, 50));
  EXPECT_EQ(SoundEffectInstance::SES_Playing, world().mSound1->getState());
  up(1, spot(10, 50));
  EXPECT_EQ(SoundEffectInstance::SES_Paused, world().mSound1->getState());
}

struct StrokeCase {
  const char* name;
  Vector2 from, to;  // in cells
};

TEST_F(WorldDiggingTest, FastStrokeBetweenTwoFramesLeavesNoGap) {
  const StrokeCase cases[] = {
      {"across", {4, 30}, {58, 30}}, {"diagonal", {5, 5}, {55, 52}}, {"upward", {40, 60}, {41, 3}}};
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.name);
    paint(0, 0, 63, 63, ZC::MT_DIRT);
    const Vector2 a = spot(int(c.from.x), int(c.from.y)), b = spot(int(c.to.x), int(c.to.y));
    down(1, a);
    // One move spans the whole stroke, so the cells between its ends go only if the path is
    // cleared as a capsule and not as a disc at each end.
    move(1, a, b);
    expectCapsule(a, b, ZC::TOUCH_RADIUS, ZC::MT_DIRT);
    up(1, b);
  }
}

TEST_F(WorldDiggingTest, FingersDigOnlyDirt) {
  const ZC::MaterialType materials[] = {ZC::MT_DIRT,  ZC::MT_WOOD, ZC::MT_ROCK,  ZC::MT_ICE,
                                        ZC::MT_ALGAE, ZC::MT_COAL, ZC::MT_PORTAL};
  for (ZC::MaterialType m : materials) {
    SCOPED_TRACE(int(m));
    // The block is wide enough for the stroke along row 30 to stay within it, and painting it
    // again covers the hole that the dirt case leaves.
    paint(20, 20, 40, 40, m);
    const Vector2 a = spot(25, 30), b = spot(35, 30);
    down(1, a);
    move(1, a, b);
    up(1, b);
    if (m == ZC::MT_DIRT) {
      EXPECT_EQ(ZC::MT_EMPTY, at(30, 30).material);
    } else {
      EXPECT_EQ(21 * 21, countIn(20, 20, 40, 40, m)) << "every cell is still there";
    }
  }
}

TEST_F(WorldDiggingTest, ClearingForgetsTheCellRecordsAndKeepsWoodFromFloating) {
  paint(10, 10, 20, 20, ZC::MT_ALGAE);
  // Entered by hand, so that clearing the ice has a record to forget.
  world().mFrozenParticleCells[Zelvo::GridCell(30, 30)] = 1;
  paint(30, 30, 30, 30, ZC::MT_ICE);
  const std::vector<ZC::MaterialType> all = {ZC::MT_ALGAE, ZC::MT_ICE, ZC::MT_WOOD};
  world()._clearMaterialInCapsule(centre(15, 15), centre(15, 15), 1.0f, all, false, false);
  world()._clearMaterialInCapsule(centre(30, 30), centre(30, 30), 0.5f, all, false, false);
  EXPECT_EQ(0u, world().mAlgaeDots.count(Zelvo::GridCell(15, 15)));
  EXPECT_EQ(1u, world().mAlgaeDots.count(Zelvo::GridCell(10, 10)));
  EXPECT_EQ(0u, world().mFrozenParticleCells.count(Zelvo::GridCell(30, 30)));
  // Wood beside a cleared wood cell that is open on its far side would float: it goes too.
  paint(40, 40, 41, 40, ZC::MT_WOOD);
  // Marks the right side of the second cell as open. Its left neighbour is the cell about to be
  // cleared, so nothing would hold it.
  at(41, 40).smoothingEdges = Zelvo::World::D_Right;
  const std::vector<ZC::MaterialType> cleared =
      world()._clearMaterialInCapsule(centre(40, 40), centre(40, 40), 0.5f, all, false, false);
  // Two wood cells go, yet the material is listed once.
  EXPECT_EQ(std::vector<ZC::MaterialType>{ZC::MT_WOOD}, cleared);
  EXPECT_EQ(ZC::MT_EMPTY, at(41, 40).material);
}

TEST_F(WorldDiggingTest, ReturnsEachClearedMaterialOnceInTheOrderFirstCleared) {
  // Columns are walked outer, so the left material comes first.
  paint(0, 0, 63, 63, ZC::MT_EMPTY);
  paint(10, 10, 11, 12, ZC::MT_ROCK);
  paint(12, 10, 13, 12, ZC::MT_DIRT);
  paint(14, 10, 15, 12, ZC::MT_ROCK);
  // Dirt is listed first on purpose: the expected result starts with rock, so its order cannot
  // have come from this list. The walk meets rock, dirt and rock again, and the second rock adds
  // nothing.
  const std::vector<ZC::MaterialType> list = {ZC::MT_DIRT, ZC::MT_ROCK};
  EXPECT_EQ((std::vector<ZC::MaterialType>{ZC::MT_ROCK, ZC::MT_DIRT}),
            world()._clearMaterialInCapsule(centre(10, 11), centre(15, 11), 1.0f, list, false, false));
}

TEST_F(WorldDiggingTest, EffectsThrowCrumbsAndChipsOnlyWhenAsked) {
  paint(0, 0, 63, 31, ZC::MT_ROCK);
  const std::vector<ZC::MaterialType> list = {ZC::MT_DIRT, ZC::MT_ROCK};
  const int before = effects();
  world()._clearMaterialInCapsule(centre(5, 16), centre(58, 48), 4.0f, list, false, false);
  EXPECT_EQ(before, effects());
  // The last flag asks for the effects. This stroke runs along the other diagonal, so it still
  // finds both materials away from the first stroke's path.
  world()._clearMaterialInCapsule(centre(5, 48), centre(58, 16), 4.0f, list, false, true);
  EXPECT_GT(effects(), before);
}

struct StrokeCountCase {
  const char* name;
  ZC::MaterialType ground;
  int fingers;
  int strokes;
};

TEST_F(WorldDiggingTest, LiftAfterDirtCountsOneStrokeWhateverTheFingers) {
  const StrokeCountCase cases[] = {{"one finger in dirt", ZC::MT_DIRT, 1, 1},
                                   {"two fingers in dirt at once", ZC::MT_DIRT, 2, 1},
                                   {"rock only", ZC::MT_ROCK, 1, 0},
                                   {"open ground", ZC::MT_EMPTY, 2, 0}};
  for (const StrokeCountCase& c : cases) {
    SCOPED_TRACE(c.name);
    paint(0, 0, 63, 63, c.ground);
    world().mDigStrokeCount = 0;
    // The handlers are called directly so that all fingers are down and moved before the single
    // preUpdate. Note that handleTouchMoved takes the new position before the old one, the reverse
    // of the move helper.
    for (int f = 0; f < c.fingers; ++f) world().handleTouchDown(f, spot(10 + 20 * f, 10));
    for (int f = 0; f < c.fingers; ++f)
      world().handleTouchMoved(f, spot(10 + 20 * f, 40), spot(10 + 20 * f, 10));
    world().preUpdate(rate());
    EXPECT_EQ(c.strokes > 0 ? 0 : -1, world().mDigFingerId) << "the first finger that removed dirt";
    // Fingers lift in reverse order, so the dig finger, number 0, goes last. With two fingers in
    // dirt the total must still be one.
    for (int f = c.fingers - 1; f >= 0; --f) up(f, spot(10 + 20 * f, 40));
    EXPECT_EQ(c.strokes, world().mDigStrokeCount);
    EXPECT_EQ(-1, world().mDigFingerId);
    EXPECT_FALSE(world().mDugDirtThisStroke);
  }
}

TEST_F(WorldDiggingTest, FingersNeverPutDownAreIgnoredButStillEndTheDigFinger) {
  world().handleTouchMoved(4, spot(40, 40), spot(10, 40));
  world().preUpdate(rate());
  EXPECT_EQ(64 * 64, count(ZC::MT_DIRT)) << "a move without a down digs nothing";
  // Sets up by hand a dig finger that has no touch owner, to show that the lift clears the finger
  // without counting a stroke.
  world().mDigFingerId = 4;
  world().mDugDirtThisStroke = true;
  up(4, spot(40, 40));
  EXPECT_EQ(-1, world().mDigFingerId);
  EXPECT_EQ(0, world().mDigStrokeCount) << "no owner, no lift";
  EXPECT_TRUE(world().mTouchOwners.empty());
}

struct OffLevelCase {
  const char* name;
  Vector2 from, to;
  bool digs;
  int dugX, dugY;  // a cell at the level's edge the stroke crosses
};

TEST_F(WorldDiggingTest, StrokesOffTheLevelDigOnlyWhatTheyCrossInside) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const Vector2 inside = centre(32, 32);
  // Still finite as a float, even when doubled, but its square would be 1e60, far beyond the float
  // limit of about 3.4e38.
  const Vector2 far(1e30f, 1e30f);
  // World y grows upwards while rows grow downwards, so a stroke coming from a much smaller y
  // enters through row 63.
  const OffLevelCase cases[] = {{"out through the right", inside, inside + Vector2(1e6f, 0), true, 63, 32},
                                {"in from far below", inside - Vector2(0, 1e7f), inside, true, 32, 63},
                                {"far away", far, far * 2.0f, false, 0, 0},
                                {"to infinity", far, Vector2(inf, inf), false, 0, 0},
                                {"not a number", Vector2(nan, nan), Vector2(nan, 0), false, 0, 0}};
  for (const OffLevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    paint(0, 0, 63, 63, ZC::MT_DIRT);
    down(1, c.from);
    move(1, c.from, c.to);
    up(1, c.to);
    if (c.digs) {
      EXPECT_EQ(ZC::MT_EMPTY, at(32, 32).material);
      EXPECT_EQ(ZC::MT_EMPTY, at(c.dugX, c.dugY).material);
      // Eight cells from either stroke that digs, so it shows that a huge length does not widen
      // the path.
      EXPECT_EQ(ZC::MT_DIRT, at(40, 40).material);
    } else {
      EXPECT_EQ(64 * 64, count(ZC::MT_DIRT));
    }
  }
}

struct RevealCase {
  const char* name;
  int emptyCells;  // of the 4 x 4 cells under the square, counted row by row
  bool sliver;     // a shape between the cell centres instead of the square
  int exposed;
};

// The expected results are 2 when all sampled cells are empty, 1 when some are and 0 when none is.
// A shape that covers no cell centre gives 2 even in solid dirt, as no cell is left to hide it.
TEST_F(WorldDiggingTest, RevealCountComesFromTheCellsUnderTheShape) {
  const RevealCase cases[] = {{"all empty", 16, false, 2},
                              {"one empty", 1, false, 1},
                              {"all dirt", 0, false, 0},
                              {"fifteen empty", 15, false, 1},
                              {"no centre inside", 0, true, 2}};
  for (const RevealCase& c : cases) {
    SCOPED_TRACE(c.name);
    paint(0, 0, 63, 63, ZC::MT_DIRT);
    // The square spans the cells 20..23 in both directions: its edges lie between centres.
    const Vector2 middle = (centre(20, 20) + centre(23, 23)) * 0.5f;
    Zelvo::InteractiveObject collectible(middle, 0, Vector2(1, 1), true, false);
    collectible.mType = Zelvo::IOT_Collectible;
    // The middle is a cell corner; the sliver around it holds no centre.
    const float h = c.sliver ? 0.1f : 2.0f * kCellSize;
    collectible.addShape({Vector2(-h, -h), Vector2(-h, h), Vector2(h, h), Vector2(h, -h)});
    collectible.updateShapes();
    // Fills the square row by row from its corner: i = 5 empties the cell (21, 21), and 15 cells
    // leave just (23, 23) as dirt.
    for (int i = 0; i < c.emptyCells; ++i)
      paint(20 + i % 4, 20 + i / 4, 20 + i % 4, 20 + i / 4, ZC::MT_EMPTY);
    EXPECT_EQ(c.exposed, world()._collectibleIsRevealedCheck(&collectible));
  }
}

}  // namespace
