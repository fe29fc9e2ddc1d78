// The grate: which fluids it stops, and how the particles stuck on it decide whether it blocks
// vacuum rays.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "fluids/Fluids.h"
#include "world/objects/Grate.h"
#include "ObjectStepFixture.h"
#include "fluids/ParticleDescription.h"

using Orvane::Vector2;
using Zelvo::Grate;
using ZelvoTest::box;
using ZelvoTest::props;

namespace {

// Puts single particles into a grate and checks where they end up and when the grate starts to
// block vacuum rays. The collision handler moves a stopped particle to the grate's edge and counts
// a hit in the open sample; stepping closes that sample and opens the next. shouldOccludeVacuums
// then compares the average of the latest samples with the occlude count. Tests that build several
// grates clear the world's list before deleting one, so that no pointer to it is left there.
class GrateTest : public ZelvoTest::FluidObjectTest {
protected:
  Grate& grate(const Orvane::PropertyList& list = Orvane::PropertyList()) {
    Grate& g = adopt(new Grate(Vector2(0, 0), 0, Vector2(1, 1)));
    g.addShape(box(-2, -0.25f, 2, 0.25f));
    g.setProperties(list);
    g.updateShapes();
    return g;
  }

  // One particle of fluid reported inside the grate; where it ends up.
  Vector2 report(Grate& g, int fluid, bool* removed = nullptr) {
    // The first point lies inside the box, 0.05 below its top edge at 0.25. A stopped particle
    // should therefore end at (0, 0.25), and one let through stays at (0, 0.2).
    const int index = mFluids->addParticle(fluid, 1.0f, Vector2(0, 0.2f), Vector2(0, 0.3f), 0.0f);
    const Zelvo::ParticleDescription d(fluid, index);
    // Starts true, so a false afterwards was written by the handler: the grate holds particles
    // back but does not use them up.
    bool remove = true;
    g.particleHasCollided(mFluids.get(), d, 0, remove);
    if (removed) *removed = remove;
    // Copied before the removal below, after which the slot no longer stands for this particle.
    const Vector2 at = mFluids->getParticlesForFluid(fluid)->mParticles[size_t(index)].mPosition;
    mFluids->removeParticle(d);
    return at;
  }

  // Hits in each sample period, one period after another.
  void sample(Grate& g, std::initializer_list<int> hits) {
    for (int n : hits) {
      // Black ooze is stopped whatever the properties say, so each report is one hit.
      for (int i = 0; i < n; ++i) report(g, ZC::FT_BLACKOOZE);
      const int filled = g.mSamplesFilled, index = g.mSampleIndex;
      // Sample periods differ in length, so this steps until one closes. The filled count stops
      // growing at five, after which the index shows the change. The limit of ten keeps a grate
      // that does not sample from hanging the test.
      for (int i = 0; i < 10 && filled == g.mSamplesFilled && index == g.mSampleIndex; ++i) step(1);
    }
  }
};

TEST_F(GrateTest, StopsItsFluidsAndLetsTheRestThrough) {
  struct Case {
    const char* fluids;
    // Black ooze is in the set from the start and the property adds to it. Case and double spaces
    // do not matter, and "mud", which names no fluid, becomes water.
    std::set<int> stopped;
  } cases[] = {{nullptr, {ZC::FT_BLACKOOZE}},
               {"Water OIL", {ZC::FT_BLACKOOZE, ZC::FT_WATER, ZC::FT_OIL}},
               {"steam  toxicwater burningoil",
                {ZC::FT_BLACKOOZE, ZC::FT_STEAM, ZC::FT_TOXICWATER, ZC::FT_BURNINGOIL}},
               {"mud", {ZC::FT_BLACKOOZE, ZC::FT_WATER}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fluids ? c.fluids : "default");
    Grate& g = grate(c.fluids ? props({{"CollideFluids", c.fluids}}) : Orvane::PropertyList());
    EXPECT_EQ(c.stopped, g.mCollideFluids);
    for (int fluid = 0; fluid < ZC::NUM_FLUID_TYPES; ++fluid) {
      SCOPED_TRACE(fluid);
      bool removed = true;
      const Vector2 at = report(g, fluid, &removed);
      EXPECT_FALSE(removed);
      EXPECT_EQ(c.stopped.count(fluid) ? Vector2(0, 0.25f) : Vector2(0, 0.2f), at);
    }
    // No step has run, so the hits are all still in the open sample, one for each stopped fluid.
    EXPECT_EQ(int(c.stopped.size()), g.mHitsThisSample);
    mWorld->mObjects.clear();
    delete &g;
  }
}

TEST_F(GrateTest, BlocksWhileTheLastFiveSamplesAverageTheOccludeCount) {
  struct Case {
    // The average must reach 4 over the samples filled so far, five at the most. {4, 4, 4, 4, 3}
    // gives 19/5 = 3.8 and fails, a lone 9 gives 9/1 and passes, and in the last row the two zeros
    // have dropped out, leaving 20/5 = 4.
    std::initializer_list<int> hits;
    bool blocks;
  } cases[] = {{{}, false},
               {{4, 4, 4, 4, 4}, true},
               {{4, 4, 4, 4, 3}, false},
               {{9}, true},
               {{0, 0, 19, 0, 0, 0, 0}, false},
               {{0, 0, 20, 0, 0, 0, 0}, true},
               {{0, 0, 4, 4, 4, 4, 4}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hits.size());
    Grate& g = grate();
    sample(g, c.hits);
    EXPECT_EQ(std::min<int>(5, int(c.hits.size())), g.mSamplesFilled);
    EXPECT_EQ(c.blocks, g.shouldOccludeVacuums());
    mWorld->mObjects.clear();
    delete &g;
  }
}

TEST_F(GrateTest, FirstSampleAfterATenthThenEveryThirtieth) {
  Grate& g = grate();
  // Five steps of a sixtieth fall short of a tenth of a second and the sixth reaches it. From then
  // on two steps make a thirtieth.
  step(5);
  EXPECT_EQ(0, g.mSamplesFilled);
  step(1);
  EXPECT_EQ(1, g.mSamplesFilled);
  step(2);
  EXPECT_EQ(2, g.mSamplesFilled);
  step(2);
  EXPECT_EQ(3, g.mSamplesFilled);
}

TEST_F(GrateTest, AGrateFullOfOozeStopsAVacuumRay) {
  Zelvo::InteractiveObject::mVacuumOcclusionStagger = 0;
  Zelvo::InteractiveObject& vacuum = add();
  vacuum.setProperties(props({{"VacuumOn", "1"}}));
  vacuum._buildVaccuum();
  Grate& g = adopt(new Grate(Vector2(4, 0), 0, Vector2(1, 1)));
  g.addShape(box(-0.25f, -10, 0.25f, 10));
  g.setProperties(props({{"CollideParticleOccludeCount", "2"}}));
  g.updateShapes();
  // A reference to the vacuum's own shape, so the later checks read it as each step leaves it.
  const std::vector<Vector2>& w = vacuum.mGlobalShapes[size_t(vacuum.mVacuumShapeIndex)];
  step(1);
  EXPECT_NEAR(8.0f, w[10].length(), 1e-3f) << "an empty grate lets the wind through";
  sample(g, {2, 2, 2, 2, 2});
  ASSERT_TRUE(g.shouldOccludeVacuums());
  // Cleared so that the next step looks at the occlusion again and does not wait out the
  // countdown.
  vacuum.mVacuumOcclusionCountdown = 0;
  step(1);
  // The grate's near face is at 4 - 0.25 = 3.75, and the blocked ray ends 2 units beyond it
  // instead of at the full 8.
  EXPECT_NEAR(3.75f + 2, w[10].length(), 0.05f);
}

TEST_F(GrateTest, GrateContentReadsItsCount) {
  Grate& g = adopt(new Grate(Vector2(0, 0), 0, Vector2(1, 1)));
  g.init("/Zelvo/Objects/grate.hs", props({{"CollideFluids", "oil"}}), Orvane::SharedPtr<Orvane::Callback>());
  // The load must be complete, or the checks below would read fields that the object file has not
  // set yet.
  ASSERT_EQ(0, g.mPendingLoads);
  EXPECT_EQ(Zelvo::IOT_Grate, g.mType);
  EXPECT_TRUE(g.mIsOn);
  EXPECT_FALSE(g.mInteractive);
  EXPECT_EQ(4.0f, g.mOccludeCount);
  EXPECT_EQ((std::set<int>{ZC::FT_BLACKOOZE, ZC::FT_OIL}), g.mCollideFluids);
  EXPECT_EQ(1u, g.mShapes.size());
}

}  // namespace
