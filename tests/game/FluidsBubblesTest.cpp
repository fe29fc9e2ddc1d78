// The fluids' per-frame decoration: trails, the ambient bubble spawner and its frame counter,
// bubbles popping outside their fluid and drifting with it, the rise push of a fluid without a
// rise range, and the bubbles of fast head-on contacts in the density pass. Bubbles need a
// device of memory class above 128.
#include <gtest/gtest.h>

#include <string>

#include <cmath>
#include <cstdlib>

#include "FluidsFixture.h"
#include "IO/PlatformManager.h"

using Orvane::Vector2;
using Zelvo::Fluids;
using Zelvo::ParticleDescription;

namespace {

class FluidsBubblesTest : public ZelvoTest::FluidsTest {
protected:
  void SetUp() override {
    FluidsTest::SetUp();
    if (HasFatalFailure()) return;
    mSavedMemoryClass = Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
  }
  void TearDown() override {
    mFluids.reset();
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = mSavedMemoryClass;
    FluidsTest::TearDown();
  }

  // Fluids whose cells are 2.5 wide; cell (1, 1) has its centre at (3.75, 16.25).
  Fluids& buildBox() { return build(20.0f, 20.0f); }

  int liveBubbles() const { return mFluids->mBubbles->mLiveCount; }

  // A bubble with the texture, at position, with life seconds left, not drifting.
  Orvane::Particle& addBubble(int texture, const Vector2& position, float life) {
    int index = -1;
    EXPECT_TRUE(mFluids->mBubbles->addParticle(1, position, position, 0, Vector2(1, -1), Vector2(), Vector2(),
                                               life, 0, texture, false, index));
    return mFluids->mBubbles->mParticles[size_t(index)];
  }

  int mSavedMemoryClass = 0;
};

TEST_F(FluidsBubblesTest, TrailsKeepTheLastPositionsNewestFirst) {
  buildBox();
  const ParticleDescription d = add(ZC::FT_WATER, 5, 5);
  for (int frame = 1; frame <= 3; ++frame) {
    particle(d).mPosition = Vector2(5.0f + frame, 5);
    mFluids->updatePerFrame(kDt);
  }
  EXPECT_EQ(particle(d).mTrail[0], Vector2(8, 5));
  EXPECT_EQ(particle(d).mTrail[1], Vector2(7, 5));
  EXPECT_EQ(particle(d).mTrail[2], Vector2(6, 5));
  EXPECT_EQ(particle(d).mTrail[3], Vector2(5, 5));
  EXPECT_EQ(particle(d).mTrail[7], Vector2(5, 5));
}

TEST_F(FluidsBubblesTest, OnlyACellWithThreeOfItsDominantFluidSpawns) {
  struct Case {
    int water, toxic;
    bool spawns;
  };
  // 2 + 2: toxic water wins the tie but has only two.
  const Case cases[] = {{2, 2, false}, {3, 0, true}, {2, 0, false}};
  for (const Case& c : cases) {
    buildBox();
    for (int i = 0; i < c.water; ++i) add(ZC::FT_WATER, 3.6f + 0.1f * float(i), 16.2f);
    for (int i = 0; i < c.toxic; ++i) add(ZC::FT_TOXICWATER, 3.6f + 0.1f * float(i), 16.4f);
    mFluids->_updateFluidGrid();
    std::srand(7);
    int pass = 0;
    for (; pass < 500 && liveBubbles() == 0; ++pass) mFluids->_spawnAmbientBubbles(kDt);
    ASSERT_EQ(liveBubbles() > 0, c.spawns) << c.water << " water, " << c.toxic << " toxic";
    if (!c.spawns) continue;
    const Orvane::Particle& b = mFluids->mBubbles->mParticles[0];
    EXPECT_EQ(mFluids->mBubbleTextureFluid.at(b.mTextureIndex), ZC::FT_WATER);
    EXPECT_EQ(b.mOmega, 0.0f);
    EXPECT_GE(b.mSize.x, 0.6f);
    EXPECT_LE(b.mSize.x, 2.0f);
    EXPECT_EQ(b.mSize.y, -b.mSize.x);
    // At rest: no motion, at the cell centre or half a cell off on both axes.
    EXPECT_EQ(b.mPosition, b.mPreviousPosition);
    const Vector2 off = b.mPosition - Vector2(3.75f, 16.25f);
    EXPECT_FLOAT_EQ(off.x, off.y);
    EXPECT_LE(std::abs(off.x), 1.25f);
    EXPECT_GE(b.mLifetime, 2.0f);
    EXPECT_LE(b.mLifetime, 5.0f);
    EXPECT_EQ(b.mFadeTime, 0.5f);
    EXPECT_EQ(b.mFadeInTime, 0.5f);
    EXPECT_TRUE(b.mUserFlag);
  }
}

TEST_F(FluidsBubblesTest, OneAmbientPassRunsInTwelveFramesOnTheFirst) {
  Fluids& fluids = buildBox();
  // A fluid that always bubbles: every pass adds one bubble in the crowded cell.
  fluids.mFluids[ZC::FT_TOXICWATER].description.effectProbability = 2.0f;
  for (int i = 0; i < 3; ++i) add(ZC::FT_TOXICWATER, 3.6f + 0.1f * float(i), 16.2f);
  // Two in the cell beyond the corner a bubble may be put at, so that no bubble pops.
  for (int i = 0; i < 2; ++i) add(ZC::FT_TOXICWATER, 6.2f + 0.1f * float(i), 13.7f);
  fluids._updateFluidGrid();
  std::srand(3);
  const int expected[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
  for (int frame = 0; frame < 13; ++frame) {
    fluids.updatePerFrame(kDt);
    EXPECT_EQ(liveBubbles(), expected[frame]) << "after frame " << frame;
  }
  EXPECT_EQ(fluids.mSpawnFrameCounter, 1);
}

TEST_F(FluidsBubblesTest, ABubbleOutsideItsFluidPopsWithinATenthOfASecond) {
  struct Case {
    int fluidInCell;  // -1: no particle there
    bool pops;
  };
  const Case cases[] = {{ZC::FT_WATER, false}, {ZC::FT_OIL, true}, {-1, true}};
  for (const Case& c : cases) {
    buildBox();
    if (c.fluidInCell >= 0) add(c.fluidInCell, 3.7f, 16.2f);
    mFluids->_updateFluidGrid();
    // Texture 0 is a water bubble.
    Orvane::Particle& bubble = addBubble(0, Vector2(3.75f, 16.25f), 3.0f);
    mFluids->_driftBubbles();
    if (c.pops) {
      EXPECT_EQ(bubble.mLifetime, 0.1f) << c.fluidInCell;
      EXPECT_EQ(bubble.mFadeTime, 0.1f) << c.fluidInCell;
    } else {
      EXPECT_EQ(bubble.mLifetime, 3.0f);
    }
    // A bubble that already has less left keeps it.
    Orvane::Particle& short_ = addBubble(0, Vector2(3.75f, 16.25f), 0.05f);
    mFluids->_driftBubbles();
    EXPECT_EQ(short_.mLifetime, 0.05f);
  }
}

TEST_F(FluidsBubblesTest, ADriftingBubbleRisesSwaysAndFollowsItsCell) {
  struct Case {
    int fluid;
    float riseMin, riseMax;  // 1 + rand() % rise range; black ooze's range 0 gives exactly 1
  };
  const Case cases[] = {{ZC::FT_WATER, 1.0f, 8.0f}, {ZC::FT_BLACKOOZE, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    buildBox();
    const ParticleDescription d = add(c.fluid, 3.7f, 16.2f);
    particle(d).mVelocity = Vector2(2, 4);
    mFluids->_updateFluidGrid();
    Orvane::Particle& bubble = addBubble(0, Vector2(3.75f, 16.25f), 1.0f);
    bubble.mUserFlag = true;
    mFluids->_driftBubbles();
    const ZC::FluidDescription& f = mFluids->mFluids[size_t(c.fluid)].description;
    // Half the cell's velocity, the rise and the sway of the cell's first fluid.
    const float rise = bubble.mForce.y - 2.0f;
    EXPECT_GE(rise, c.riseMin) << c.fluid;
    EXPECT_LE(rise, c.riseMax) << c.fluid;
    EXPECT_EQ(rise, std::floor(rise)) << c.fluid;
    EXPECT_FLOAT_EQ(bubble.mForce.x, 1.0f + std::sin(2.0f * bubble.mLifetime) * f.effectSway) << c.fluid;
  }
}

TEST_F(FluidsBubblesTest, PicksOutsideTheTextureListMakeNoBubble) {
  Fluids& fluids = buildBox();
  struct Case {
    int fluid, first, last;
    bool inside;
  };
  const Case cases[] = {{ZC::FT_WATER, 0, 2, true},
                        {ZC::FT_WATER, 3, 4, false},
                        {ZC::FT_BLACKOOZE, 2, 4, false},
                        {ZC::FT_OIL, 4, 2, false},
                        {ZC::FT_OIL, -3, -1, false}};
  for (const Case& c : cases) {
    for (int draw = 0; draw < 20; ++draw) {
      const int texture = fluids._pickBubbleTexture(c.fluid, c.first, c.last);
      if (!c.inside) {
        EXPECT_EQ(texture, -1) << c.fluid << " " << c.first << ".." << c.last;
        continue;
      }
      ASSERT_GE(texture, 0);
      EXPECT_EQ(fluids.mBubbleTextureFluid.at(texture), c.fluid);
    }
  }
}

TEST_F(FluidsBubblesTest, FastHeadOnContactsBubbleWithTheirDrawsInOrder) {
  struct Case {
    int fluid;
    Vector2 va, vb;
    bool bubbles;
  };
  const Case cases[] = {
      {ZC::FT_WATER, Vector2(8, 0), Vector2(-1, 0), true},      // head-on, one fast
      {ZC::FT_TOXICWATER, Vector2(0, 2), Vector2(7, 0), true},  // crossing
      {ZC::FT_WATER, Vector2(8, 0), Vector2(1, 0), false},      // the same way
      {ZC::FT_WATER, Vector2(5, 0), Vector2(-5, 0), false},     // both slower than 6
      {ZC::FT_OIL, Vector2(8, 0), Vector2(-8, 0), false},       // oil never bubbles on contact
  };
  for (const Case& c : cases) {
    Fluids& fluids = buildBox();
    // Every qualifying contact bubbles.
    fluids.mFluids[size_t(c.fluid)].description.splashProbability = 1.0f;
    const ParticleDescription a = add(c.fluid, 5.0f, 5.0f);
    const ParticleDescription b = add(c.fluid, 6.0f, 5.0f);
    particle(a).mVelocity = c.va;
    particle(b).mVelocity = c.vb;
    particle(b).mPreviousPosition = Vector2(5.5f, 5.2f);
    std::srand(1234);
    findPairs();
    ASSERT_EQ(fluids.mPairCount, 1u);
    ASSERT_EQ(liveBubbles(), c.bubbles ? 1 : 0) << c.fluid << " " << c.va.x << "," << c.vb.x;
    if (!c.bubbles) continue;
    // The draws: chance, texture, size, life.
    std::srand(1234);
    std::rand();
    const int texture = fluids.mBubbleTextureLists[c.fluid][size_t(std::rand() % 3)];
    const float size = 1.0f + float(std::rand() % 10001) * 1e-4f;
    const float life = 0.4f + float(std::rand() % 10001) * 1.1e-4f;
    const Orvane::Particle& bubble = fluids.mBubbles->mParticles[0];
    EXPECT_EQ(bubble.mTextureIndex, texture);
    EXPECT_FLOAT_EQ(bubble.mSize.x, size);
    EXPECT_FLOAT_EQ(bubble.mSize.y, -size);
    EXPECT_FLOAT_EQ(bubble.mLifetime, life);
    EXPECT_EQ(bubble.mEndSize, Vector2());
    EXPECT_EQ(bubble.mOmega, 0.0f);
    // It starts where the faster particle is, with its motion.
    const Orvane::FluidParticle& faster =
        c.va.lengthSquared() > c.vb.lengthSquared() ? particle(a) : particle(b);
    EXPECT_EQ(bubble.mPosition, faster.mPosition);
    EXPECT_EQ(bubble.mPreviousPosition, faster.mPreviousPosition);
  }
}

// A mixed pair bubbles by the contact-bubble flag of its first fluid (the lower), whichever of the
// two the search starts from, in the search by cells and in the one in fluid and slot order.
TEST_F(FluidsBubblesTest, AMixedPairBubblesByItsFirstFluidInBothSearches) {
  struct Case {
    int left, right;
    bool bubbles;
  };
  const Case cases[] = {{ZC::FT_OIL, ZC::FT_WATER, true},
                        {ZC::FT_WATER, ZC::FT_OIL, true},
                        {ZC::FT_OIL, ZC::FT_BURNINGOIL, false},
                        {ZC::FT_BURNINGOIL, ZC::FT_OIL, false}};
  for (const Case& c : cases) {
    for (bool inSlotOrder : {false, true}) {
      SCOPED_TRACE(std::to_string(c.left) + " left of " + std::to_string(c.right) +
                   (inSlotOrder ? ", in slot order" : ", by cells"));
      Fluids& fluids = buildBox();
      for (Zelvo::Fluid& f : fluids.mFluids) f.description.splashProbability = 1.0f;
      // In neighbouring columns of cells, so that the search by cells starts from the left one.
      const ParticleDescription a = add(c.left, 4.9f, 5.0f);
      const ParticleDescription b = add(c.right, 5.9f, 5.0f);
      particle(a).mVelocity = Vector2(8, 0);
      particle(b).mVelocity = Vector2(-8, 0);
      fluids.mSearchInKeyOrder = inSlotOrder;
      std::srand(1234);
      findPairs();
      ASSERT_EQ(fluids.mPairCount, 1u);
      EXPECT_EQ(liveBubbles(), c.bubbles ? 1 : 0);
    }
  }
}

TEST_F(FluidsBubblesTest, ALowMemoryDeviceMakesNoBubbles) {
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 128;
  Fluids& fluids = buildBox();
  fluids.mFluids[ZC::FT_WATER].description.splashProbability = 1.0f;
  fluids.mFluids[ZC::FT_WATER].description.effectProbability = 2.0f;
  const ParticleDescription a = add(ZC::FT_WATER, 5.0f, 5.0f);
  add(ZC::FT_WATER, 5.5f, 5.0f);
  add(ZC::FT_WATER, 6.0f, 5.0f);
  particle(a).mVelocity = Vector2(9, 0);
  findPairs();
  fluids.updatePerFrame(kDt);
  EXPECT_EQ(liveBubbles(), 0);
}

}  // namespace
