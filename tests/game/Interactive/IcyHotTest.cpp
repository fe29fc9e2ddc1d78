// The hot and cold emitter: spawn ranges, condensing steam, dripping it out at its rate, the glow,
// a full water set and the icicle kind.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "fluids/Fluids.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "world/objects/IcyHot.h"
#include "ObjectStepFixture.h"
#include "fluids/ParticleDescription.h"
#include "ReportRecorder.h"

using Orvane::Vector2;
using Zelvo::IcyHot;
using ZelvoTest::props;
using ZelvoTest::ReportRecorder;

namespace {

// Feeds steam to an emitter and counts the water that it gives back to the same fluid set.
// icicle() builds one from its object file with level properties on top and hooks a recorder to
// the condense callback. A condensed particle raises the pending count and waits in the emission
// queue until stepping makes it due and the water set has room. Other tests set the emitter's
// fields directly to check the spawn ranges, the glow and the icicle kind.
class IcyHotTest : public ZelvoTest::FluidObjectTest {
protected:
  IcyHot& icicle(const Orvane::PropertyList& level = Orvane::PropertyList()) {
    IcyHot& e = adopt(new IcyHot(Vector2(0, 0), 0, Vector2(1, 1), mFluids.get()));
    e.init("/Zelvo/Objects/icicle.hs", level, Orvane::SharedPtr<Orvane::Callback>());
    // mCondensed follows the latest icicle, so a test that builds several sees the records of the
    // last one only.
    mCondensed = ReportRecorder<IcyHot::CondenseData>::into(e.mCondenseCallback);
    return e;
  }

  int live(int fluid) { return mFluids->getParticlesForFluid(fluid)->mLiveCount; }

  ReportRecorder<IcyHot::CondenseData>* mCondensed = nullptr;
};

TEST_F(IcyHotTest, SpawnRangesAndTheirShareOfTheDraws) {
  struct Case {
    std::vector<float> probabilities;
    // Both ends belong to the range. The first runs from 0 to 100p - 1; each later one starts just
    // after the previous end and covers 100p more, so 0.3, 0.3, 0.4 give 0-29, 30-60 and 61-101.
    std::vector<std::pair<int, int> > ranges;
    std::vector<int> draws;
  } cases[] = {
      {{0.5f, 0.5f}, {{0, 49}, {50, 100}}, {50, 50}},
      {{0.3f, 0.3f, 0.4f}, {{0, 29}, {30, 60}, {61, 101}}, {30, 31, 39}},
      {{1.0f}, {{0, 99}}, {100}},
  };
  for (const Case& c : cases) {
    IcyHot& e = adopt(new IcyHot(Vector2(0, 0), 0, Vector2(1, 1), mFluids.get()));
    for (float p : c.probabilities) e.addOffsetToMouthWithProbability(Vector2(p, 0), p);
    EXPECT_EQ(c.ranges, e.mSpawnRanges);
    std::vector<int> draws(c.probabilities.size(), 0);
    // Each number from 0 to 99 is tried once, so the shares are exact: 61-101 is hit by 61 to 99
    // only, which makes 39.
    for (int r = 0; r < 100; ++r)
      ++draws[size_t(Zelvo::ObjectHelpers::findProbabilityRange(e.mSpawnRanges, r))];
    EXPECT_EQ(c.draws, draws);
  }
}

TEST_F(IcyHotTest, SteamCondensesAndOtherFluidsBounce) {
  IcyHot& e = icicle();
  EXPECT_FALSE(report(e, ZC::FT_WATER));
  EXPECT_FALSE(report(e, ZC::FT_OIL));
  EXPECT_TRUE(report(e, ZC::FT_STEAM));
  // One record after three reports: the water and the oil before it left none.
  ASSERT_EQ(1u, mCondensed->records.size());
  EXPECT_EQ(1, mCondensed->records[0].kind);
  EXPECT_EQ(1, e.mPendingCount);
}

TEST_F(IcyHotTest, ThreeCondensedParticlesDripAtOnePerSecond) {
  IcyHot& e = icicle(props({{"ParticlesPerSecond", "1"}}));
  for (int i = 0; i < 3; ++i) report(e, ZC::FT_STEAM);
  const int before = live(ZC::FT_WATER);
  std::vector<int> dripped;
  // 240 steps are four seconds, one more than three drops need, so a surplus drop would show up in
  // the size check.
  for (int s = 1; s <= 240; ++s) {
    step(1);
    if (live(ZC::FT_WATER) - before > int(dripped.size())) dripped.push_back(s);
  }
  ASSERT_EQ(3u, dripped.size());
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(60.0 * double(i + 1), dripped[i], 1.0) << i;
  EXPECT_EQ(0, e.mPendingCount);
}

TEST_F(IcyHotTest, AHugeRateEmitsNoMoreThanIsQueued) {
  // At this rate more than 16 million drops are due in each step, so the queue has to set the
  // limit.
  IcyHot& e = icicle(props({{"ParticlesPerSecond", "1000000000"}}));
  for (int i = 0; i < 4; ++i) report(e, ZC::FT_STEAM);
  const int before = live(ZC::FT_WATER);
  step(3);
  EXPECT_EQ(before + 4, live(ZC::FT_WATER));
  EXPECT_TRUE(e.mEmissionQueue.empty());
}

TEST_F(IcyHotTest, AFullWaterSetKeepsTheDropQueued) {
  // Comes before the icicle, which is given the fluids pointer when it is built.
  makeFluids(4);
  // 600 per second makes ten drops due in a step, so in the checks below the lack of room holds
  // them back and not the rate.
  IcyHot& e = icicle(props({{"ParticlesPerSecond", "600"}}));
  for (int i = 0; i < 3; ++i) report(e, ZC::FT_STEAM);
  std::vector<Zelvo::ParticleDescription> filler;
  while (true) {
    const int index = mFluids->addParticle(ZC::FT_WATER, 1.0f, Vector2(10, 10), 0.0f);
    if (index < 0) break;
    filler.push_back(Zelvo::ParticleDescription(ZC::FT_WATER, index));
  }
  step(2);
  // Neither the queue nor the pending count may shrink while the drops cannot be placed.
  EXPECT_EQ(3u, e.mEmissionQueue.size());
  EXPECT_EQ(3, e.mPendingCount);
  mFluids->removeParticle(filler.back());
  step(2);
  EXPECT_EQ(2u, e.mEmissionQueue.size()) << "one slot, one drop";
}

TEST_F(IcyHotTest, TheGlowBreathesBetween128And192) {
  IcyHot& e = icicle();
  struct Case {
    float phase;
    bool rising;
    int value;
  } cases[] = {{0.0f, false, 128}, {5.0f, true, 192}};
  for (const Case& c : cases) {
    e.mGlowPhase = c.phase;
    e.mGlowRising = c.rising;
    // A step of zero time works out the tint from the phase just set without moving the phase on.
    e.update(0);
    EXPECT_EQ(c.value, e.mSprites[0].sprite->getTint().r) << c.phase;
  }
}

TEST_F(IcyHotTest, WithoutGlowTheFirstSpriteStaysWhite) {
  IcyHot& e = icicle(props({{"ShowGlow", "0"}}));
  step(30);
  EXPECT_EQ(255, e.mSprites[0].sprite->getTint().r);
  EXPECT_EQ(255, e.mSprites[0].sprite->getTint().a);
}

TEST_F(IcyHotTest, OnlyAnEmitterNamedIcicleIsAnIcicle) {
  struct Case {
    // The level can change the kind through TemperatureType, but an ObjectType of "lamp" in the
    // level's list does not stop this object from being an icicle.
    Orvane::PropertyList level;
    bool icicle;
  } cases[] = {{Orvane::PropertyList(), true},
               {props({{"TemperatureType", "HOT"}}), false},
               {props({{"ObjectType", "lamp"}}), true}};
  for (const Case& c : cases) EXPECT_EQ(c.icicle, icicle(c.level).isColdIcicle());
  // Built without init, so no object file supplies an ObjectType.
  IcyHot& plain = adopt(new IcyHot(Vector2(0, 0), 0, Vector2(1, 1), mFluids.get()));
  plain.setProperties(Orvane::PropertyList());
  EXPECT_FALSE(plain.isColdIcicle()) << "no ObjectType at all";
}

}  // namespace
