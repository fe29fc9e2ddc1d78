// The spout's pouring side: its supply, the queue, the emission rate, the blocked mouth, touch
// spouts, the sprinkler, making room at the mouth, a full fluid set, the valve, the report to the
// world and the keys that cannot be used.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Graphics/Particles/FluidParticleSet.h"
#include "world/objects/FluidConverter.h"
#include "world/objects/Spout.h"
#include "ObjectStepFixture.h"
#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::Spout;
using ZelvoTest::props;

namespace {

// Runs a Spout by hand: the tests set it up through property lists, call its own update() at 60
// steps a second and look at what came out. spout() builds one and enters it in the test world,
// pour() steps it and counts the particles gained, and clear() empties a fluid so that the next
// count starts from nothing. The world itself is not stepped here, so a particle stays where the
// spout or the test put it. The state that carries over between steps is the spout's queue, its
// emission accumulator and its list of recent particles. A touch spout has to be opened with
// handleTouchDown() before it accepts or pours anything.
const float kSpoutDt = 1.0f / 60.0f;

class ActivityRecorder : public Orvane::Callback {
public:
  // The report is copied by value, so the tests can read it after the spout's call has returned.
  // The cast holds only for callbacks that are handed SpoutCallbackData.
  void invoke(void* data) override { mReports.push_back(*static_cast<Spout::SpoutCallbackData*>(data)); }
  std::vector<Spout::SpoutCallbackData> mReports;
};

class SpoutTest : public ZelvoTest::WorldStepTest {
protected:
  // At a cell centre, so that the cells around the mouth are plain to see.
  Spout& spout(const Orvane::PropertyList& list) { return spout(list, centre(32, 32)); }
  // The world pointer is set before setProperties(), so the properties are read by a spout that
  // already belongs to a world. The raw pointer goes into the world's object list, and a test that
  // deletes its spout must take it off that list first.
  Spout& spout(const Orvane::PropertyList& list, Vector2 at) {
    auto* s = new Spout(at, 0, Vector2(1, 1), world().mFluids);
    s->setName("spout");
    s->mWorld = &world();
    world().mObjects.push_back(s);
    s->setProperties(list);
    return *s;
  }

  // Runs the spout's own step n times; the particles it made in that time.
  int pour(Spout& s, int n, int fluid = ZC::FT_WATER) {
    // The result is a difference of live counts, so particles of the fluid that were there before
    // do not matter. Particles of another fluid are not seen: a spout with a converter must be
    // counted by the converted fluid.
    const int before = live(fluid);
    for (int i = 0; i < n; ++i) s.update(kSpoutDt);
    return live(fluid) - before;
  }

  // Frees every particle of the fluid; how many there were.
  int clear(int fluid) {
    Orvane::FluidParticleSet* set = world().mFluids->getParticlesForFluid(fluid);
    int n = 0;
    // The upper bound is read again on each pass, so it may fall while particles are being
    // removed. Dead slots below it are skipped, which keeps the count right and avoids removing a
    // particle twice.
    for (int i = 0; i <= set->mHighestLiveIndex; ++i) {
      if (!set->mParticles[size_t(i)].mAlive) continue;
      world().mFluids->removeParticle(Zelvo::ParticleDescription(fluid, i));
      ++n;
    }
    return n;
  }

  // Index 0 is the particle made last and index 1 the one before it. The reference is to the live
  // slot, so writing to it moves the real particle. Call it only after the spout has poured.
  Orvane::FluidParticle& newest(Spout& s) { return slot(s.mRecentParticles.get(0)); }

  // The spout's callback pointer takes the recorder over, so the returned raw pointer is for use
  // while the spout still holds that callback. Install it before pouring, or the first reports are
  // lost.
  ActivityRecorder* record(Spout& s) {
    auto* recorder = new ActivityRecorder();
    s.mActivityCallback = Orvane::SharedPtr<Orvane::Callback>(recorder);
    return recorder;
  }

  // Paints or clears the nine cells around a point.
  void cover(Vector2 p, ZC::MaterialType m) {
    // The point picks a cell and the block reaches one cell further on each side, so a block
    // centred one cell away from the mouth still covers the mouth's own cell. Passing MT_EMPTY
    // undoes an earlier block.
    const Zelvo::GridCell c = world().mGrid->getCellForPos(p);
    paint(c.x - 1, c.y - 1, c.x + 1, c.y + 1, m);
  }
};

// An endless supply is one queue entry with mInfinite set, while a finite count is one entry for
// each particle, so "five" queues 5 and "zero" queues none. The setting column is 1 for hot, 2 for
// cold, 3 for any and 0 otherwise. Oil and burning oil override the temperature in the list: oil
// asked to be hot still ends up cold at minus the threshold.
TEST_F(SpoutTest, SupplyFromFluidTypeAndNumberParticles) {
  struct Case {
    const char* name;
    Orvane::PropertyList list;
    int fluid, setting;
    bool infinite;
    size_t queued;
    float temperature;
  } cases[] = {
      {"no fluid", props({{"FluidTemperature", "hot"}}), -1, 1, false, 0, 0},
      {"oil made cold", props({{"FluidType", "oil"}, {"FluidTemperature", "hot"}}), ZC::FT_OIL, 2, true, 1,
       -ZC::TEMP_THRESHOLD},
      {"burning oil made hot", props({{"FluidType", "BurningOil"}, {"FluidTemperature", "cold"}}),
       ZC::FT_BURNINGOIL, 1, true, 1, ZC::TEMP_THRESHOLD},
      {"cold water", props({{"FluidType", "water"}, {"FluidTemperature", "COLD"}}), ZC::FT_WATER, 2, true, 1,
       -ZC::TEMP_THRESHOLD},
      {"any is neutral", props({{"FluidType", "toxicwater"}, {"FluidTemperature", "any"}}), ZC::FT_TOXICWATER,
       3, true, 1, 0},
      {"unknown temperature kept", props({{"FluidType", "steam"}, {"FluidTemperature", "warm"}}),
       ZC::FT_STEAM, 0, true, 1, 0},
      {"unknown fluid is water", props({{"FluidType", "mud"}}), ZC::FT_WATER, 0, true, 1, 0},
      {"minus one", props({{"FluidType", "water"}, {"NumberParticles", "-1"}}), ZC::FT_WATER, 0, true, 1, 0},
      {"five", props({{"FluidType", "water"}, {"NumberParticles", "5"}}), ZC::FT_WATER, 0, false, 5, 0},
      {"zero", props({{"FluidType", "water"}, {"NumberParticles", "0"}}), ZC::FT_WATER, 0, false, 0, 0},
      {"touch spout is closed",
       props({{"SpoutType", "touchspout"}, {"FluidType", "water"}, {"NumberParticles", "5"}}), ZC::FT_WATER,
       0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spout& s = spout(c.list);
    EXPECT_EQ(c.fluid, s.mFluidType);
    EXPECT_EQ(c.setting, s.mFluidTemperature);
    EXPECT_EQ(c.infinite, s.mInfinite);
    // The size is checked apart from the entries because the loop below checks nothing when the
    // queue is empty, as it must be for a missing fluid, a zero count and a closed touch spout.
    ASSERT_EQ(c.queued, s.mParticleQueue.size());
    for (const Spout::QueuedParticle& entry : s.mParticleQueue) {
      EXPECT_EQ(c.fluid, entry.fluid);
      EXPECT_EQ(c.temperature, entry.temperature);
    }
  }
}

// A missing NumberParticles means endless, but a given 0 means none. Setting the properties a
// second time on the same spout shows that the endless entry and its flag are taken back, not
// merely left unset.
TEST_F(SpoutTest, ZeroParticlesEndsAnInfiniteSupply) {
  Spout& s = spout(props({{"FluidType", "water"}}));
  ASSERT_TRUE(s.mInfinite);
  s.setProperties(props({{"FluidType", "water"}, {"NumberParticles", "0"}}));
  EXPECT_FALSE(s.mInfinite);
  EXPECT_TRUE(s.mParticleQueue.empty());
}

TEST_F(SpoutTest, InfiniteSpoutKeepsItsOneEntry) {
  Spout& s = spout(props({{"FluidType", "water"}, {"ParticlesPerSecond", "60"}}));
  // At 60 particles a second and 60 steps a second one particle leaves per step, so 50 steps give
  // 50. The single entry is used again each time and not taken off the queue.
  EXPECT_EQ(50, pour(s, 50));
  EXPECT_EQ(1u, s.mParticleQueue.size());
  EXPECT_TRUE(s.mInfinite);
  // A finite count replaces the endless entry.
  ASSERT_TRUE(s.addParticles(ZC::FT_OIL, 2, 0));
  EXPECT_FALSE(s.mInfinite);
  EXPECT_EQ(2u, s.mParticleQueue.size());
  // Five steps could pour five particles, but two were queued, so two come out and the queue runs
  // dry. Counting oil leaves out the water that was poured before and is still alive.
  EXPECT_EQ(2, pour(s, 5, ZC::FT_OIL));
  EXPECT_TRUE(s.mParticleQueue.empty());
}

TEST_F(SpoutTest, EmissionFollowsParticlesPerSecond) {
  Spout& s = spout(props({{"FluidType", "water"}, {"ParticlesPerSecond", "150"}}));
  std::vector<int> perStep;
  int total = 0;
  // Clearing after each step makes n the output of that step alone, and it keeps 1500 particles
  // from piling up in the fluid set.
  for (int i = 0; i < 600; ++i) {
    s.update(kSpoutDt);
    const int n = clear(ZC::FT_WATER);
    if (i < 6) perStep.push_back(n);
    total += n;
  }
  // 150 a second over 60 steps is 2.5 per step. The first step emits 2 and keeps 0.5, the second
  // reaches 3.0 and emits 3, and so on in turn. Over 600 steps this makes exactly 1500, so no
  // fraction gets lost.
  EXPECT_EQ((std::vector<int>{2, 3, 2, 3, 2, 3}), perStep);
  EXPECT_EQ(1500, total);

  // One particle a second means one about every 60 steps, so 310 steps hold five. The distance
  // between them may be off by one step because the accumulated sixtieths are rounded floats.
  Spout& slow = spout(props({{"FluidType", "water"}, {"ParticlesPerSecond", "1"}}));
  std::vector<int> at;
  for (int i = 1; i <= 310; ++i) {
    slow.update(kSpoutDt);
    if (clear(ZC::FT_WATER) > 0) at.push_back(i);
  }
  ASSERT_EQ(5u, at.size());
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(60, at[i] - at[i - 1], 1);
}

TEST_F(SpoutTest, BuriedMouthStopsAndResumesWithItsFraction) {
  Spout& s =
      spout(props({{"FluidType", "water"}, {"ParticlesPerSecond", "30"}, {"OffsetToMouth", "0 -1.6"}}));
  const Vector2 mouth = s.getWorldMouthPosition(0);
  // At 30 a second a step is worth half a particle, so the first step emits nothing and leaves 0.5
  // in the accumulator. The endless-fluid flag of the world is still off at this point; it is
  // expected once a particle has poured.
  EXPECT_EQ(0, pour(s, 1));
  EXPECT_FALSE(world().mEndlessSpoutFluids[ZC::FT_WATER]);
  cover(mouth + Vector2(0.8f, -0.8f), ZC::MT_DIRT);
  // Twenty steps would be worth ten particles, yet the accumulator stays at 0.5 while the mouth is
  // blocked. Without that, clearing the mouth would release a burst.
  EXPECT_EQ(0, pour(s, 20));
  EXPECT_TRUE(s.mMouthBlocked);
  EXPECT_FLOAT_EQ(0.5f, s.mEmissionAccumulator);
  cover(mouth + Vector2(0.8f, -0.8f), ZC::MT_EMPTY);
  // The kept 0.5 and this step's 0.5 make one whole particle, so the spout pours on the very first
  // free step. Had the fraction been dropped, this step would give nothing.
  EXPECT_EQ(1, pour(s, 1));
  EXPECT_FALSE(s.mMouthBlocked);
  EXPECT_TRUE(world().mEndlessSpoutFluids[ZC::FT_WATER]);
  // Two cells away the mouth is free.
  cover(mouth + Vector2(2.4f, 0), ZC::MT_ROCK);
  EXPECT_EQ(1, pour(s, 2));
}

TEST_F(SpoutTest, TouchSpoutPoursOnlyWhileHeld) {
  Spout& s = spout(props({{"SpoutType", "TouchSpout"}, {"ParticlesPerSecond", "60"}}));
  EXPECT_TRUE(s.mInteractive);
  EXPECT_FALSE(s.mIsOn);
  // A closed touch spout refuses particles outright and does not store them for later, so the
  // queue is still empty when it is opened.
  EXPECT_FALSE(s.addParticles(ZC::FT_WATER, 3, 0));
  EXPECT_TRUE(s.mParticleQueue.empty());
  s.handleTouchDown(s.getWorldPosition());
  EXPECT_TRUE(groupPlayed(90));
  ASSERT_TRUE(s.addParticles(ZC::FT_WATER, 3, 0));
  EXPECT_EQ(1, pour(s, 1));
  s.handleTouchUp(s.getWorldPosition());
  EXPECT_TRUE(groupPlayed(91));
  // Letting go stops the pouring but does not empty the queue: three were added, one left during
  // the single open step, and two remain through ten closed steps.
  EXPECT_EQ(0, pour(s, 10));
  EXPECT_EQ(2u, s.mParticleQueue.size());
  EXPECT_TRUE(s.handleLostTouch());
}

TEST_F(SpoutTest, SprinklerCyclesItsSidewaysOffsets) {
  struct Case {
    const char* steps;
    const char* legacy;
    std::vector<float> offsets;
  } cases[] = {
      {"5", "0", {-1, -0.5f, 0, 0.5f, 1, -1}},
      {"5", "1", {-1, -0.6f, -0.2f, 0.2f, 0.6f, -1}},
      {"1", "0", {0, 0, 0}},
      {"0", "1", {0, 0}},
      {"-3", "0", {0, 0}},
      {"1", "1", {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.steps) + (c.legacy[0] == '1' ? " legacy" : ""));
    Spout& s = spout(props({{"FluidType", "water"},
                            {"ParticlesPerSecond", "60"},
                            {"SprinklerWidth", "2"},
                            {"SprinklerSteps", c.steps},
                            {"LegacySprinkler", c.legacy}}));
    for (float expected : c.offsets) {
      // One particle per step moves the cycle on by one offset per pass. A fresh spout for each
      // case makes the cycle begin at its first offset.
      ASSERT_EQ(1, pour(s, 1));
      // Expulsion along +x: the sideways direction is +y.
      EXPECT_NEAR(expected, newest(s).mPosition.y - s.getWorldMouthPosition(0).y, 1e-5f);
      clear(ZC::FT_WATER);
    }
  }
}

TEST_F(SpoutTest, NewParticleLeavesAtItsSpeedAlongTheExpulsionAngle) {
  Spout& s = spout(props({{"FluidType", "water"},
                          {"ParticlesPerSecond", "60"},
                          {"ExpulsionAngle", "-90"},
                          {"ParticleSpeed", "3"},
                          {"OffsetToMouth", "1 2"}}),
                   Vector2(4, 5));
  s.setLocalScale(Vector2(2, 0.5f));
  // The local scale was changed directly, so the world scale has to be marked for recomputing
  // before the mouth position is asked for.
  s.setWorldScaleDirty(true);
  // The offset (1, 2) is scaled by (2, 0.5) to (2, 1) and added to the spout at (4, 5), which
  // gives (6, 6). The argument of getWorldMouthPosition() goes further out along that scaled
  // offset, so 3 adds three units in the direction (2, 1), whose length is the square root of 5.
  EXPECT_EQ(Vector2(6, 6), s.getWorldMouthPosition(0));
  EXPECT_EQ(Vector2(6, 6) + Vector2(2, 1) * (3 / std::sqrt(5.0f)), s.getWorldMouthPosition(3));
  ASSERT_EQ(1, pour(s, 1));
  const Orvane::FluidParticle& p = newest(s);
  EXPECT_EQ(Vector2(6, 6), p.mPosition);
  EXPECT_NEAR(0, (p.mPosition - p.mPreviousPosition).x, 1e-5f);
  // Velocity is held as the difference between position and previous position, so speed 3 shows up
  // as 3/60 = 0.05 per step. The angle is in degrees, and the spout's scale does not change the
  // speed.
  EXPECT_NEAR(-3 * kSpoutDt, (p.mPosition - p.mPreviousPosition).y, 1e-5f);
}

TEST_F(SpoutTest, MakeRoomPushesRecentParticlesAwayKeepingTheirVelocity) {
  struct Case {
    Vector2 offset;
    Vector2 expected;
  } cases[] = {
      {Vector2(0.9f, 1.2f), Vector2(0.9f, 1.2f) * (3.001f / 1.5f)},
      {Vector2(0, -2.6f), Vector2(0, -2.6f)},
      // On the spawn point: pushed along the expulsion direction, three passes at most.
      {Vector2(0, 0), Vector2(0.007f, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset.x + c.offset.y);
    Spout& s = spout(props({{"FluidType", "water"}, {"ParticlesPerSecond", "60"}}));
    ASSERT_EQ(1, pour(s, 1));
    Orvane::FluidParticle& first = newest(s);
    const Vector2 p = s.getWorldMouthPosition(0);
    const Vector2 velocity(0.01f, 0.02f);
    first.mPosition = p + c.offset;
    // Both positions are set so that the particle has a known velocity. The push must shift both
    // by the same amount; moving the current one alone would turn the push into extra speed.
    first.mPreviousPosition = first.mPosition - velocity;
    ASSERT_EQ(1, pour(s, 1));
    // The second pour put a new particle at index 0, so the one that was pushed is now at index 1.
    const Orvane::FluidParticle& moved = slot(s.mRecentParticles.get(1));
    EXPECT_NEAR(p.x + c.expected.x, moved.mPosition.x, 1e-4f);
    EXPECT_NEAR(p.y + c.expected.y, moved.mPosition.y, 1e-4f);
    EXPECT_NEAR(velocity.x, (moved.mPosition - moved.mPreviousPosition).x, 1e-5f);
    EXPECT_NEAR(velocity.y, (moved.mPosition - moved.mPreviousPosition).y, 1e-5f);
    clear(ZC::FT_WATER);
  }
}

TEST_F(SpoutTest, FullFluidSetKeepsTheQueueFront) {
  Spout& s = spout(props({{"FluidType", "oil"}, {"NumberParticles", "3"}, {"ParticlesPerSecond", "120"}}));
  std::vector<Zelvo::ParticleDescription> filler;
  // The filler uses up the whole oil set and lies far from the mouth, so what stops the spout is
  // the lack of a free slot and not crowding at the mouth.
  for (int i = 0; i < ZC::NUM_PARTICLES; ++i) filler.push_back(add(ZC::FT_OIL, Vector2(-20, float(i % 20))));
  EXPECT_EQ(0, pour(s, 3, ZC::FT_OIL));
  EXPECT_EQ(3u, s.mParticleQueue.size());
  world().mFluids->removeParticle(filler[0]);
  // At 120 a second this step is worth at least two particles, but a single slot is free, so one
  // leaves and the queue drops from 3 to 2. An entry may leave the queue only when its particle
  // was really made.
  EXPECT_EQ(1, pour(s, 1, ZC::FT_OIL));
  EXPECT_EQ(2u, s.mParticleQueue.size());
}

TEST_F(SpoutTest, ReportsEachParticleToTheWorld) {
  Spout& s = spout(props({{"FluidType", "water"},
                          {"FluidTemperature", "hot"},
                          {"ParticlesPerSecond", "60"},
                          {"OffsetToMouth", "0 -1"},
                          {"OffsetVariation", "0.5"},
                          {"Mute", "1"}}),
                   Vector2(3, 4));
  // The converter lives on this test's stack while the spout stays in the world after the test
  // body ends. That is why the pointer is set back to null at the end.
  Zelvo::FluidConverter converter(Vector2(0, 0), 0, Vector2(1, 1));
  converter.setProperties(props({{"FluidType", "toxicwater"}}));
  s.mConverter = &converter;
  ActivityRecorder* recorder = record(s);
  ASSERT_EQ(1, pour(s, 1, ZC::FT_TOXICWATER));
  ASSERT_EQ(1u, recorder->mReports.size());
  const Spout::SpoutCallbackData& r = recorder->mReports[0];
  EXPECT_EQ(&s, r.spout);
  EXPECT_EQ(1, r.event);
  // The spout at (3, 4) with offset (0, -1) has its mouth at (3, 3). The report gives exactly that
  // point even though OffsetVariation is 0.5, so the random shift is not part of it. The fluid is
  // the converted one, while the hot temperature passes through unchanged.
  EXPECT_EQ(Vector2(3, 3), r.position);
  EXPECT_EQ(ZC::FT_TOXICWATER, r.fluid);
  EXPECT_EQ(ZC::TEMP_THRESHOLD, r.temperature);
  EXPECT_TRUE(r.mute);
  EXPECT_EQ(&converter, r.converter);
  EXPECT_FALSE(r.hasVacuum);
  EXPECT_EQ(ZC::TEMP_THRESHOLD, newest(s).mTemperature);
  s.mConverter = nullptr;
}

TEST_F(SpoutTest, SpoutFluidFlagsFollowTheFluidAndItsSetting) {
  struct Case {
    const char* fluid;
    const char* temperature;
    bool ooze, toxic, burning, oil;
  } cases[] = {
      {"blackooze", "normal", true, false, false, false}, {"blackooze", "cold", false, false, false, false},
      {"toxicwater", "hot", false, true, false, false},   {"burningoil", "normal", false, false, true, false},
      {"oil", "normal", false, false, false, true},       {"water", "normal", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fluid);
    world().mSpoutBlackOoze = world().mSpoutToxicWater = world().mSpoutBurningOil = world().mSpoutOil = false;
    Spout& s = spout(props({{"FluidType", c.fluid}, {"FluidTemperature", c.temperature}}));
    // The rock keeps the spout from pouring, which shows that update() sets these flags from the
    // fluid and its setting and not from particles made. Black ooze counts at the normal setting
    // but not when cold.
    cover(s.getWorldMouthPosition(0), ZC::MT_ROCK);
    s.update(kSpoutDt);
    EXPECT_EQ(c.ooze, world().mSpoutBlackOoze);
    EXPECT_EQ(c.toxic, world().mSpoutToxicWater);
    EXPECT_EQ(c.burning, world().mSpoutBurningOil);
    EXPECT_EQ(c.oil, world().mSpoutOil);
    cover(s.getWorldMouthPosition(0), ZC::MT_EMPTY);
    // spout() put this object at the end of the list, so pop_back() removes the right one. It has
    // to go before the delete, or the world would be left with a dangling pointer.
    world().mObjects.pop_back();
    delete &s;
  }
}

TEST_F(SpoutTest, QueueStopsAtItsThreshold) {
  // The severity must let warnings through and the capture must start before the properties are
  // set, as the message is written while they are read. Cutting 25 to 10 is logged as one line and
  // not once for each dropped particle.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  testing::internal::CaptureStderr();
  Spout& s =
      spout(props({{"FluidType", "water"}, {"NumberParticles", "25"}, {"ParticleQueueThreshold", "10"}}));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(1u, countLines(log, "cut to 10"));
  EXPECT_EQ(10u, s.mParticleQueue.size());
  EXPECT_FALSE(s.addParticles(ZC::FT_WATER, 1, 0));
  Spout& huge = spout(props({{"ParticleQueueThreshold", "2000000000"}}));
  // The threshold has a ceiling of its own, so two billion becomes one million.
  EXPECT_EQ(1000000, huge.mParticleQueueThreshold);
}

TEST_F(SpoutTest, NonFiniteNumbersAreIgnored) {
  const char* const keys[] = {"ExpulsionAngle", "ExpulsionAngleVariation", "ParticleSpeed",
                              "SprinklerWidth", "OffsetVariation",         "OffsetToMouth"};
  for (const char* key : keys) {
    // The form with two numbers suits OffsetToMouth, which takes a pair. Whichever key is bad, the
    // values of the whole group are checked, so a bad number may not spill into a neighbouring
    // field either; the speed's default is 1 and the others are 0.
    for (const char* bad : {"nan", "inf", "-inf 1"}) {
      SCOPED_TRACE(std::string(key) + " " + bad);
      testing::internal::CaptureStderr();
      Spout& s = spout(props({{key, bad}}));
      EXPECT_EQ(1u, countLines(testing::internal::GetCapturedStderr(), key));
      EXPECT_EQ(0, s.mExpulsionAngle);
      EXPECT_EQ(0, s.mExpulsionAngleVariation);
      EXPECT_EQ(1, s.mParticleSpeed);
      EXPECT_EQ(0, s.mSprinklerWidth);
      EXPECT_EQ(0, s.mOffsetVariation);
      EXPECT_EQ(Vector2(0, 0), s.mMouthOffset);
    }
  }
}

TEST_F(SpoutTest, ValveTurnsOpenWhileOnAndBackWhileOff) {
  Spout& s = spout(props({{"SpoutType", "touchspout"}}));
  auto* valve = new Orvane::Sprite("IO_Sprite", Vector2(0, 0), 0, Vector2(1, 1), 0);
  // The sprite has to be there before ValveIndex is read, since the index is checked against the
  // sprites the spout has. With one sprite, index 1 is refused with a warning and stored as -1,
  // while 0 is accepted.
  s.addSprite(valve, Vector2(0, 0), 0, Vector2(1, 1), true, Zelvo::InteractiveObject::DL_Mid);
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  testing::internal::CaptureStderr();
  s.setProperties(props({{"ValveIndex", "1"}}));
  EXPECT_EQ(1u, countLines(testing::internal::GetCapturedStderr(), "ValveIndex 1 names no sprite"));
  EXPECT_EQ(-1, s.mValveIndex);
  s.setProperties(props({{"ValveIndex", "0"}}));
  ASSERT_EQ(0, s.mValveIndex);
  s.handleTouchDown(Vector2(0, 0));
  const float open = 0.75f * 3.14159265f;
  struct Step {
    int steps;
    float angle;
  } steps[] = {{10, open / 3}, {20, open}, {30, open}};
  // The step counts add up and are not absolute. The full turn of 135 degrees takes 30 steps: 10
  // steps reach a third, 20 more reach the end, and another 30 stay there.
  for (const Step& step : steps) {
    for (int i = 0; i < step.steps; ++i) s.update(kSpoutDt);
    EXPECT_NEAR(step.angle, valve->getLocalAngle(), 1e-4f);
  }
  s.handleTouchUp(Vector2(0, 0));
  for (int i = 0; i < 15; ++i) s.update(kSpoutDt);
  EXPECT_NEAR(open / 2, valve->getLocalAngle(), 1e-4f);
  for (int i = 0; i < 30; ++i) s.update(kSpoutDt);
  // Closing runs at the same pace, so 15 steps come halfway back. The further 30 are twice what is
  // needed, and the angle must stop at exactly 0 without swinging past it.
  EXPECT_EQ(0, valve->getLocalAngle());
}

}  // namespace
