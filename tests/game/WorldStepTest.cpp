// The fixed step's stages: object removal and who hears of it, burning wood and algae, the coal
// glow, the collectible burst, the trail shift of the frame, and a level with no objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::GridCell;
using Zelvo::World;
using ZelvoTest::RecordingObject;

namespace {

class WorldStepTest : public ZelvoTest::WorldStepTest {
protected:
  int liveSmoke() {
    int live = 0;
    for (const Orvane::Particle& p : world().mEffectParticles->mParticles)
      if (p.mAlive && p.mTextureIndex == 36) ++live;
    return live;
  }
  RecordingObject* object(const char* name) {
    auto* o = new RecordingObject(&mLog, name);
    world().mObjects.push_back(o);
    return o;
  }
};

TEST_F(WorldStepTest, TwoObjectsFlaggedInOneStepGoLastNotedFirst) {
  RecordingObject* a = object("a");
  RecordingObject* b = object("b");
  RecordingObject* c = object("c");
  Zelvo::InteractiveObject* child = new RecordingObject(&mLog, "child");
  a->addChild(child);
  b->addChild(a);
  a->mRemoveMe = c->mRemoveMe = true;
  world().update(rate());
  const std::vector<std::string> expected = {"a heard c", "b heard c", "deleted c", "b heard a", "deleted a"};
  EXPECT_EQ(mLog, expected);
  ASSERT_EQ(world().mObjects.size(), 1u);
  EXPECT_EQ(world().mObjects[0], b);
  EXPECT_EQ(b->getFirstChild(), nullptr);
  EXPECT_EQ(child->getParent(), nullptr);
  delete child;
}

TEST_F(WorldStepTest, RemovedObjectLeavesEveryView) {
  RecordingObject* a = object("a");
  RecordingObject* b = object("b");
  for (auto* view : {&world().mIcicles, &world().mLitBombs, &world().mActiveSwitches}) {
    view->push_back(a);
    view->push_back(b);
  }
  world().mSwitchAnims[a] = World::SwitchAnimInfo{0.0f, 0};
  world().mSwitchAnims[b] = World::SwitchAnimInfo{0.0f, 0};
  a->mRemoveMe = true;
  world().update(rate());
  for (auto* view : {&world().mIcicles, &world().mLitBombs, &world().mActiveSwitches}) {
    ASSERT_EQ(view->size(), 1u);
    EXPECT_EQ((*view)[0], b);
  }
  EXPECT_EQ(world().mSwitchAnims.count(a), 0u);
  EXPECT_EQ(world().mSwitchAnims.count(b), 1u);
}

// A lit bomb's fuse smokes on about one step in three, except in the villain's storyline (1001).
TEST_F(WorldStepTest, ALitBombSmokesOutsideTheVillainsStoryline) {
  ZelvoTest::ScopedRestore<int> storyline{Zelvo::GameSettings::currentStoryline};
  const struct {
    int storyline;
    bool smokes;
  } cases[] = {{1, true}, {1001, false}, {1002, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storyline);
    Zelvo::GameSettings::currentStoryline = c.storyline;
    RecordingObject* bomb = object("bomb");
    world().mLitBombs = {bomb};
    int smoke = 0;  // the most smoke particles alive after any of 60 steps
    for (int step = 0; step < 60; ++step) {
      world().update(rate());
      smoke = std::max(smoke, liveSmoke());
    }
    EXPECT_EQ(smoke > 0, c.smokes) << smoke;
    // The next case starts with no smoke left from this one.
    world().mLitBombs.clear();
    for (int step = 0; step < 600 && liveSmoke() > 0; ++step) world().update(rate());
    ASSERT_EQ(liveSmoke(), 0);
  }
}

TEST_F(WorldStepTest, LevelWithNoObjectsStillRunsItsClocksAndEffects) {
  world().mCollectedCollectibleState = 2;
  world().mCollectedCollectiblePos = Vector2(1, 2);
  world().update(rate());
  EXPECT_EQ(world().mCollectedCollectibleState, 1);
  EXPECT_EQ(effects(), 0);
  world().update(rate());
  EXPECT_EQ(world().mCollectedCollectibleState, -1);
  EXPECT_EQ(effects(), 10);
  EXPECT_FLOAT_EQ(world().mElapsedTime, 2 * rate());
  EXPECT_FLOAT_EQ(world().mPrefillTimer, 2 * rate());
  EXPECT_FLOAT_EQ(world().mExitSplashClock, 2 * rate());
}

TEST_F(WorldStepTest, ALevelThatHasNotCalledBackDoesNotStep) {
  // The image alone, without the load sequence: the level has not called back yet.
  Zelvo::World& w = loadFixture("blank64");
  ASSERT_FALSE(w.mLevelLoaded);
  const Zelvo::ParticleDescription drop = add(ZC::FT_WATER, centre(30, 30), Vector2(0, -0.1f));
  const Vector2 before = slot(drop).mPosition;
  w.preUpdate(1.0f / 60);
  w.update(rate());
  w.postUpdate(1.0f / 60);
  EXPECT_EQ(slot(drop).mPosition, before);
  EXPECT_EQ(w.mElapsedTime, 0.0f);
  // Once it has, the same world steps.
  w.loadLevel("/TestLevels/blank64.png", "/TestLevels/blank64.xml", Orvane::SharedPtr<Orvane::Callback>());
  ASSERT_TRUE(w.mLevelLoaded);
  w.update(rate());
  EXPECT_FLOAT_EQ(w.mElapsedTime, rate());
}

struct BurnCase {
  int woodValue;
  int steps;  // additions of d / 33 + 1 from 1 up to 64, then the clearing step
};

TEST_F(WorldStepTest, WoodBurnsOutAtThePaceOfItsWoodValue) {
  const BurnCase cases[] = {{0, 64}, {32, 64}, {33, 33}, {50, 33}, {66, 22}, {100, 17}};
  for (const BurnCase& c : cases) {
    SCOPED_TRACE(c.woodValue);
    paint(20, 20, 20, 20, ZC::MT_WOOD);
    at(20, 20).woodValue = c.woodValue;
    at(20, 20).burnAmount = 1;
    int steps = 0;
    while (at(20, 20).material == ZC::MT_WOOD && steps < 200) {
      world().mWoodMaskDirty = false;
      world().update(rate());
      ++steps;
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_TRUE(world().mWoodMaskDirty);
    EXPECT_TRUE(world().mCellsToClear.empty());
    EXPECT_EQ(world().mBurningCells.count(GridCell(20, 20)), 0u);
  }
}

TEST_F(WorldStepTest, BurningWoodLightsItsNeighboursAtItsThreshold) {
  paint(20, 20, 22, 20, ZC::MT_WOOD);
  for (int x = 20; x <= 22; ++x) at(x, 20).woodValue = 100;
  at(20, 20).burnAmount = 1;
  world().update(rate());
  EXPECT_EQ(at(20, 20).charred, 1);
  // Charring marks the next wood without lighting it.
  EXPECT_EQ(at(21, 20).charred, 1);
  EXPECT_EQ(at(21, 20).burnAmount, 0);
  int steps = 1;
  while (at(21, 20).burnAmount == 0 && steps < 100) {
    world().update(rate());
    ++steps;
  }
  // The threshold is (100 * 0.25 + 65) % of 64 = 57.6: the 16th step finds 61, within 57.6..61.6.
  EXPECT_EQ(steps, 16);
  EXPECT_EQ(at(20, 20).material, ZC::MT_WOOD);
  // The fire walks on: the last cell burns out too.
  for (int i = 0; i < 200 && at(22, 20).material == ZC::MT_WOOD; ++i) world().update(rate());
  EXPECT_EQ(count(ZC::MT_WOOD), 0);
}

// The pass follows the wood records as they are at each step: wood painted since the last step,
// alone or in place of wood cleared in the same moment, burns when lit; cleared wood is passed by.
TEST_F(WorldStepTest, WoodGainedOrLostBetweenStepsIsMetByTheNextStep) {
  const struct {
    const char* what;
    bool clearOld;
  } cases[] = {{"painted beside the old", false}, {"painted in place of the cleared", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    paint(40, 40, 40, 40, ZC::MT_WOOD);
    world().update(rate());
    paint(25, 25, 25, 25, ZC::MT_WOOD);
    if (c.clearOld) {
      world()._clearCell(GridCell(40, 40));
      ASSERT_EQ(world().mBurningCells.size(), 1u);
      at(40, 40).burnAmount = 5;
    }
    at(25, 25).burnAmount = 1;
    world().update(rate());
    EXPECT_EQ(at(25, 25).charred, 1);
    EXPECT_GT(at(25, 25).burnAmount, 1);
    // The cell left behind is not worked on, even when its record would say it burns.
    if (c.clearOld) {
      EXPECT_EQ(at(40, 40).burnAmount, 5);
    }
    world()._clearCell(GridCell(25, 25));
    world()._clearCell(GridCell(40, 40));
  }
}

TEST_F(WorldStepTest, BurntThroughAlgaeIsClearedAndLightsItsNeighbours) {
  paint(30, 30, 31, 30, ZC::MT_ALGAE);
  world().mAlgaeDots[GridCell(30, 30)].burnAmount = 0.45f;
  // Burning grows by 0.07 or more a step: it passes 0.5 and the cell goes in the same step.
  world().update(rate());
  EXPECT_EQ(at(30, 30).material, ZC::MT_EMPTY);
  EXPECT_GT(world().mAlgaeDots[GridCell(31, 30)].burnAmount, 0.0f);
}

TEST_F(WorldStepTest, CoalGlowRisesToJustBelowItsTopAndFallsBack) {
  world()._addCoalDot(GridCell(10, 10));
  World::CoalDot& dot = world().mCoalDots[GridCell(10, 10)];
  dot.glowTime = 0;
  dot.glowRising = true;
  float turnedAt = -1;
  for (int i = 0; i < 400; ++i) {
    const bool wasRising = dot.glowRising;
    world().update(rate());
    if (wasRising && !dot.glowRising && turnedAt < 0) turnedAt = dot.glowTime;
    ASSERT_LT(dot.glowTime, 2.5f);
    ASSERT_GE(dot.glowTime, 0.0f);
  }
  EXPECT_FLOAT_EQ(turnedAt, 2.49f);
  // At the top the colour is nearly the last glow colour; at 0 it is the first.
  dot.glowTime = 0;
  dot.glowRising = true;
  world().update(rate());
  EXPECT_EQ(dot.color.r, 255);
  EXPECT_EQ(dot.color.g, 218 + int(std::floor(rate() / 1.25f * float(167 - 218))));
}

TEST_F(WorldStepTest, FrameShiftsEveryTrailOnePlace) {
  const Zelvo::ParticleDescription d = add(ZC::FT_WATER, centre(32, 10));
  Orvane::FluidParticle& p = slot(d);
  for (int k = 0; k < 8; ++k) p.mTrail[k] = Vector2(float(k), 0);
  p.mPosition = Vector2(-1, -1);
  world().preUpdate(1.0f / 60);
  EXPECT_FLOAT_EQ(p.mTrail[0].x, -1.0f);
  for (int k = 1; k < 8; ++k) EXPECT_FLOAT_EQ(p.mTrail[k].x, float(k - 1));
}

TEST_F(WorldStepTest, FrameClearsTheBlockFlagsAndRebuildsWhatTheStepFlagged) {
  paint(10, 10, 12, 12, ZC::MT_DIRT);
  world().preUpdate(1.0f / 60);
  for (size_t i = 0; i < world().mVisBlockDirty->size(); ++i) EXPECT_EQ((*world().mVisBlockDirty)[i], 0);
  world()._flagCellForRedraw(GridCell(11, 11));
  world().postUpdate(1.0f / 60);
  EXPECT_FLOAT_EQ(world().mLastFrameTime, 1.0f / 60);
  // The rebuilt block has surface cells around the new dirt.
  EXPECT_EQ(at(10, 10).collisionStatus, World::CS_Surface);
}

TEST_F(WorldStepTest, AccelerometerTurnsTheFluidsGravity) {
  world().setAccelerometer(Vector2(0.5f, -0.5f));
  EXPECT_FLOAT_EQ(world().mFluids->mGravityDirection.x, 0.5f);
  EXPECT_FLOAT_EQ(world().mFluids->mGravityDirection.y, -0.5f);
}

}  // namespace

namespace {

class WorldStepEffectsTest : public ZelvoTest::WorldStepTest {};

// A device without effects refuses every add without naming a slot: nothing is written anywhere.
TEST_F(WorldStepEffectsTest, DeviceWithoutEffectsStepsTheSameStagesSafely) {
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 128;
  for (int i = 0; i < 20; ++i) world().mFrozenParticleCells[GridCell(i, 40)] = 1;
  paint(30, 30, 30, 30, ZC::MT_ALGAE);
  add(ZC::FT_WATER, centre(30, 30));
  world().mCollectedCollectibleState = 1;
  for (int i = 0; i < 60; ++i) {
    world().preUpdate(1.0f / 60);
    world().update(rate());
    world().postUpdate(1.0f / 60);
  }
  EXPECT_EQ(world().mAlgaeDots.size(), 2u);
  EXPECT_EQ(effects(), 0);
  EXPECT_EQ(world().mTopParticles->mLiveCount, 0);
}

TEST_F(WorldStepEffectsTest, TrailPointsOutsideTheGridAreLookedUpAtItsEdge) {
  paint(0, 0, 63, 63, ZC::MT_ROCK);
  for (size_t i = 0; i < world().mCells->size(); ++i) (*world().mCells)[i].closestEdgeCell = -1;
  at(20, 20).segmentEnd = at(20, 20).segmentStart;
  const Zelvo::ParticleDescription d = add(ZC::FT_WATER, centre(20, 20));
  Orvane::FluidParticle& p = slot(d);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  p.mTrail[0] = Vector2(1e9f, -1e9f);
  p.mTrail[1] = Vector2(nan, nan);
  p.mTrail[2] = Vector2(-1e9f, 1e9f);
  p.mTrail[3] = centre(19, 20);
  world()._resolveParticleCollisions();
  // Every cell is solid with no edge cell: sent back to the last trail point.
  EXPECT_NEAR(p.mPosition.x, centre(19, 20).x, 1e-4f);
}

TEST_F(WorldStepEffectsTest, SameSeedSameLevelSameState) {
  const auto run = [this](unsigned seed) {
    std::srand(seed);
    Zelvo::World& w = steppedFixture("pour");
    for (int frame = 0; frame < 200; ++frame) {
      w.preUpdate(1.0f / 30);
      w.update(rate());
      w.update(rate());
      w.update(rate());
      w.postUpdate(1.0f / 30);
    }
    std::vector<float> state;
    for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f)
      for (const auto& q : w.mFluids->getParticlesForFluid(f)->mParticles)
        if (q.mAlive) state.insert(state.end(), {float(f), q.mPosition.x, q.mPosition.y});
    for (size_t i = 0; i < w.mCells->size(); ++i) state.push_back((*w.mCells)[i].material);
    return state;
  };
  const std::vector<float> first = run(3);
  EXPECT_GT(first.size(), 48u * 48u);
  EXPECT_EQ(run(3), first);
}

}  // namespace

namespace {

class WorldFrameEffectsTest : public ZelvoTest::WorldStepTest {};

TEST_F(WorldFrameEffectsTest, IceSparklesComeEveryQuarterSecondByTheNumberOfFrozenCells) {
  struct Case {
    int cells;
    int frames;
    int fewest, most;
  };
  // 200 cells or more: always; up to 10 cells: with probability 0.05 (about 20 in 400 tries).
  const Case cases[] = {{200, 60, 4, 4}, {1, 6000, 5, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells);
    world().mFrozenParticleCells.clear();
    world().mSparkleTimer = 0;
    for (int i = 0; i < c.cells; ++i) world().mFrozenParticleCells[GridCell(i % 64, i / 64)] = 1;
    int emitted = 0;
    for (int f = 0; f < c.frames; ++f) {
      const int before = world().mTopParticles->mLiveCount;
      world().postUpdate(1.0f / 60);
      emitted += world().mTopParticles->mLiveCount - before;
      for (size_t i = 0; i < world().mTopParticles->mParticles.size(); ++i)
        world().mTopParticles->removeParticle(int(i));
    }
    EXPECT_GE(emitted, c.fewest);
    EXPECT_LE(emitted, c.most);
  }
}

TEST_F(WorldFrameEffectsTest, TopRibbonCurlsEverTighterAfterHalfItsLife) {
  int index = -1;
  ASSERT_TRUE(world().mTopRibbons->addParticle(1.0f, Vector2(0, 0), Vector2(-0.1f, 0), 0, Vector2(1, 1),
                                               Vector2(), Vector2(), 1.0f, 0, 0, index));
  Orvane::RibbonParticle<10>& r = world().mTopRibbons->mParticles[size_t(index)];
  r.mUserInt = 0;
  const float dt = 1.0f / 60;
  float previous = 0;
  bool crossed = false;
  for (int f = 0; f < 50; ++f) {
    const Vector2 newest = r.mTrail[0];
    world().postUpdate(dt);
    // The set moves the ribbon first; its trail then starts where it now is.
    EXPECT_FLOAT_EQ(r.mTrail[0].x, r.mPosition.x);
    EXPECT_FLOAT_EQ(r.mTrail[1].x, newest.x);
    if (r.mLifetime > 0.5f) {
      EXPECT_NEAR(r.mUserValue, 0.035f * std::sin(15.0f * r.mLifetime), 1e-6f);
      continue;
    }
    if (!crossed) {
      // The crossing frame draws a curl to the right, already tightened once.
      EXPECT_LE(r.mUserValue, -0.15f * 1.175f);
      crossed = true;
    } else {
      EXPECT_NEAR(r.mUserValue, previous * 1.175f, 1e-5f);
    }
    previous = r.mUserValue;
  }
  EXPECT_TRUE(crossed);
}

}  // namespace
