/*
 * Checks what the plain particle set adds to the shared slot bookkeeping: the memory class gate,
 * ageing, spin, size and colour over a lifetime, and drawing. Size and colour depend on a
 * particle's age, which is its total lifetime less what remains, so many tests write mLifetime
 * directly instead of stepping the set. Drawing is checked without a screen: particles go into a
 * sprite batch, and the quads are read back from its queue. A test that needs another memory class
 * or an untouched set makes its own beside the fixture's.
 */
#include "Graphics/Particles/ParticleSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "ParticleTestSupport.h"
#include "Utilities/Logger.h"

namespace {

using Orvane::Color;
using Orvane::Particle;
using Orvane::ParticleSet;
using Orvane::PositionTextureColorVert;
using Orvane::SharedPtr;
using Orvane::SpriteBatch;
using Orvane::Texture;
using Orvane::Vector2;
using ZelvoTest::ScopedMemoryClass;

class ParticleSetTest : public ::testing::Test {
protected:
  // A particle at pos moving by pos - oldPos per step, with the given lifetime and spin.
  int addTimed(float lifetime, float omega = 0, const Vector2& pos = Vector2(),
               const Vector2& oldPos = Vector2()) {
    // Mass is 1 and size 10 by 10 throughout, so the expected sizes in the tests below are
    // fractions of 10.
    int index = -2;
    EXPECT_TRUE(
        set.addParticle(1, pos, oldPos, 0, Vector2(10, 10), Vector2(), Vector2(), lifetime, omega, 0, index));
    return index;
  }
  // Declared before the set, so the memory class is already 512 when the set is built and is put
  // back only after the set is gone.
  ScopedMemoryClass mMemory{512};
  ParticleSet set{8};
};

// A refusal for lack of memory differs from that of a full pool: the index keeps the caller's 42
// instead of becoming -1, and nothing is logged. At 512 and above the same call takes slot 0.
TEST_F(ParticleSetTest, LowMemoryDevicesGetNoParticlesAndNoLogLine) {
  struct Case {
    int memoryClass;
    bool added;
  };
  const Case cases[] = {{64, false}, {128, false}, {512, true}, {1024, true}};
  typedef std::function<bool(ParticleSet&, int&)> Add;
  const Vector2 p(1, 2), s(3, 3), z;
  // Each overload is tried, because a caller may enter through any of them and the gate has to
  // hold for all four.
  const Add overloads[] = {
      [&](ParticleSet& ps, int& i) { return ps.addParticle(1, p, 0, s, i); },
      [&](ParticleSet& ps, int& i) { return ps.addParticle(1, p, p, 0, s, z, z, 1, 0, 0, i); },
      [&](ParticleSet& ps, int& i) { return ps.addParticle(1, p, p, 0, s, z, z, 1, 0, 0, false, i); },
      [&](ParticleSet& ps, int& i) {
        return ps.addParticle(1, p, p, 0, s, z, z, 1, 0, 0, false, s, true, i);
      },
  };
  const int savedSeverity = Orvane::Logger::mMinimalSeverityToLog;
  // With the threshold at 0 even the lowest messages would reach stderr, so the empty capture
  // shows that nothing was logged, not that a line was filtered out.
  Orvane::Logger::mMinimalSeverityToLog = 0;
  for (const Case& c : cases) {
    // Overrides the fixture's 512 for one case and restores it at the end of the loop body.
    ScopedMemoryClass memory(c.memoryClass);
    for (const Add& add : overloads) {
      SCOPED_TRACE(c.memoryClass);
      ParticleSet fresh(4);
      int index = 42;
      testing::internal::CaptureStderr();
      EXPECT_EQ(add(fresh, index), c.added);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_EQ(index, c.added ? 0 : 42);
      EXPECT_EQ(fresh.mLiveCount, c.added ? 1 : 0);
      EXPECT_EQ(fresh.mHighestLiveIndex, c.added ? 0 : -1);
    }
  }
  Orvane::Logger::mMinimalSeverityToLog = savedSeverity;
}

// The memory gate belongs to ParticleSet alone. At 64, where that set refuses, the other two kinds
// still accept a particle.
TEST_F(ParticleSetTest, FluidsAndRibbonsExistAtEveryMemoryClass) {
  ScopedMemoryClass memory(64);
  int index = -2;
  Orvane::FluidParticleSet fluid(1);
  EXPECT_TRUE(fluid.addParticle(1, Vector2(), Vector2(1, 1), index));
  Orvane::RibbonParticleSet<10> ribbons(1);
  EXPECT_TRUE(
      ribbons.addParticle(1, Vector2(), Vector2(), 0, Vector2(1, 1), Vector2(), Vector2(), 1, 0, 0, index));
}

TEST_F(ParticleSetTest, AddsFillWhatTheyNameAndKeepTheRestOfTheSlot) {
  int index = -2;
  // The short form leaves the rest to defaults: the previous position equals the position, so the
  // particle is at rest, the lifetime is -1, the end size is the given size and the fade time is
  // 0.5.
  ASSERT_TRUE(set.addParticle(2, Vector2(1, 2), 30, Vector2(4, 5), index));
  // The reference stays good after the removal below, because the next add reuses the same slot in
  // place.
  Particle& p = set.mParticles[index];
  EXPECT_EQ(p.mPreviousPosition, Vector2(1, 2));
  EXPECT_EQ(p.mAngle, 30);
  EXPECT_EQ(p.mInverseMass, 0.5f);
  EXPECT_EQ(p.mLifetime, -1);
  EXPECT_EQ(p.mTotalLifetime, -1);
  EXPECT_EQ(p.mEndSize, Vector2(4, 5));
  EXPECT_EQ(p.mFadeTime, 0.5f);
  EXPECT_EQ(p.mUserFlag, 1);

  // What the emitter writes after adding survives removal and the next add.
  p.mDrawOffset = Vector2(1, 1);
  p.mStartSize = Vector2(2, 2);
  p.mFadeInTime = 0.25f;
  p.mApexStart = 0.5f;
  p.mStartEase = 1;
  set.removeParticle(index);
  // The long form passes its own end size, (9, 9) against a size of (4, 4), and a false that
  // arrives as a user flag of 0. Code that sets the fields written above must set them again for
  // each particle, or the slot's previous values show through.
  ASSERT_TRUE(set.addParticle(1, Vector2(7, 7), Vector2(6, 7), 0, Vector2(4, 4), Vector2(1, 0), Vector2(0, 3),
                              2.5f, 4, 3, false, Vector2(9, 9), true, index));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(p.mPreviousPosition, Vector2(6, 7));
  EXPECT_EQ(p.mVelocity, Vector2(1, 0));
  EXPECT_EQ(p.mForce, Vector2(0, 3));
  EXPECT_EQ(p.mLifetime, 2.5f);
  EXPECT_EQ(p.mTotalLifetime, 2.5f);
  EXPECT_EQ(p.mOmega, 4);
  EXPECT_EQ(p.mTextureIndex, 3);
  EXPECT_EQ(p.mUserFlag, 0);
  EXPECT_EQ(p.mEndSize, Vector2(9, 9));
  EXPECT_EQ(p.mDrawOffset, Vector2(1, 1));
  EXPECT_EQ(p.mStartSize, Vector2(2, 2));
  EXPECT_EQ(p.mFadeInTime, 0.25f);
  EXPECT_EQ(p.mApexStart, 0.5f);
  EXPECT_EQ(p.mStartEase, 1);
}

// The first step carries the motion of 1 on, damped to 0.9999, which gives 1.9999. The second
// brings the remaining life from 0.05 to 0, and the particle is removed before it is moved, so its
// last position stays readable in the dead slot.
TEST_F(ParticleSetTest, AParticleIsRemovedUnmovedByTheUpdateThatEndsItsLife) {
  const int i = addTimed(0.1f, 0, Vector2(1, 0), Vector2(0, 0));
  set.updateParticles(0.05f);
  ASSERT_TRUE(set.mParticles[i].mAlive);
  const Vector2 afterFirst = set.mParticles[i].mPosition;
  EXPECT_FLOAT_EQ(afterFirst.x, 1.9999f);
  set.updateParticles(0.05f);
  EXPECT_FALSE(set.mParticles[i].mAlive);
  EXPECT_EQ(set.mParticles[i].mPosition, afterFirst);
  EXPECT_EQ(set.mLiveCount, 0);
  EXPECT_EQ(set.mFreeList.front(), i);
}

// Both -1 and 0 mean no limit when passed to an add. A hundred steps of 0.1 add up to about ten
// seconds, and the -1 is not counted down either.
TEST_F(ParticleSetTest, ParticlesWithoutALimitNeverAge) {
  const int unlimited = addTimed(-1);
  const int zero = addTimed(0);
  for (int step = 0; step < 100; ++step) set.updateParticles(0.1f);
  EXPECT_TRUE(set.mParticles[unlimited].mAlive);
  EXPECT_TRUE(set.mParticles[zero].mAlive);
  EXPECT_EQ(set.mParticles[unlimited].mLifetime, -1);
}

// The angle grows from 10 by 2 per update to 14, the same for a step of 0.01 as for one of 1. With
// a factor of 0.5, omega becomes 1 and then 0.5, each applied before the turn, so the angle goes
// to 15 and then 15.5.
TEST_F(ParticleSetTest, OmegaTurnsPerUpdateWhateverTheTimeStep) {
  for (float dt : {0.01f, 1.0f}) {
    SCOPED_TRACE(dt);
    ParticleSet spinning(1);
    int index = -2;
    ASSERT_TRUE(spinning.addParticle(1, Vector2(), Vector2(), 10, Vector2(1, 1), Vector2(), Vector2(), -1, 2,
                                     0, index));
    spinning.updateParticles(dt);
    spinning.updateParticles(dt);
    EXPECT_FLOAT_EQ(spinning.mParticles[index].mAngle, 14);
    // The factor scales omega itself, step after step.
    spinning.mOmegaFactor = 0.5f;
    spinning.updateParticles(dt);
    spinning.updateParticles(dt);
    EXPECT_FLOAT_EQ(spinning.mParticles[index].mAngle, 15.5f);
  }
}

struct SizeCase {
  float age;
  bool startEase;
  bool endEase;
  float size;
};

// Growth runs from size 0 at birth to 10 at age 0.5, holds until 1.5, then moves to 4 at age 2.
// Halfway through either ramp the plain size is 5 or 7. Easing puts 0.7071 in place of the half,
// giving 7.071 on the way up and 4 + 6 * 0.7071 = 8.243 on the way down.
TEST_F(ParticleSetTest, SizeGrowsToTheApexHoldsAndMovesToTheEndSize) {
  const SizeCase cases[] = {
      {0.0f, false, false, 0.0f},       {0.25f, false, false, 5.0f},    {0.25f, true, false, 7.0710678f},
      {0.5f, false, false, 10.0f},      {1.0f, false, false, 10.0f},    {1.75f, false, false, 7.0f},
      {1.75f, false, true, 8.2426405f}, {1.999f, false, false, 4.012f},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.age);
    const int i = addTimed(2.0f);
    Particle& p = set.mParticles[i];
    p.mApexStart = 0.5f;
    p.mApexEnd = 1.5f;
    p.mStartSize = Vector2(0, 0);
    p.mEndSize = Vector2(4, 4);
    p.mStartEase = c.startEase;
    p.mEndEase = c.endEase;
    // Poses the particle at the wanted age without running updates, since age is the total
    // lifetime of 2 less the remainder.
    p.mLifetime = 2.0f - c.age;
    const Vector2 size = set.getParticleSize(i);
    EXPECT_NEAR(size.x, c.size, 1e-4f);
    EXPECT_NEAR(size.y, c.size, 1e-4f);
    // Frees the slot so the eight cases do not fill the set of eight. The next add gets the same
    // slot back, which is why each case sets all the apex and ease fields anew.
    set.removeParticle(i);
  }
}

// With no lifetime there is no age to place between start and end, so the given size comes back as
// it is. For a lifetime of 0 a plain age over length would be 0 over 0, which is NaN.
TEST_F(ParticleSetTest, AParticleWithoutLifeKeepsItsSizeAndAnInstantEndStaysFinite) {
  int index = -2;
  ASSERT_TRUE(set.addParticle(1, Vector2(), 0, Vector2(6, 6), index));
  EXPECT_EQ(set.getParticleSize(index), Vector2(6, 6));
  // Lifetime 0 (an emitter's immortal particle): age 0 at the end of a life of length 0.
  const int immortal = addTimed(0);
  EXPECT_EQ(set.getParticleSize(immortal), Vector2(10, 10));
}

struct ColorCase {
  float age;
  Color tint;
  Color expected;
};

// At age 0.25 the fade-in of 0.5 gives a factor of a half, and at age 2.5 the remaining 0.5 over
// the fade time of 1 gives the same. Channels are cut, not rounded: 255 becomes 127. At age 1 the
// factor is 2, so 100 becomes 200 and white stays at 255.
TEST_F(ParticleSetTest, ColourFadesInAfterBirthAndOutBeforeDeath) {
  const Color tint(200, 100, 50, 255);
  const ColorCase cases[] = {
      {0.25f, tint, Color(100, 50, 25, 127)},
      {2.5f, tint, Color(100, 50, 25, 127)},
      {1.0f, Color::White, Color::White},
      // Not limited to 1: a dim tint brightens while more than a fade time is left.
      {1.0f, Color(100, 100, 100, 100), Color(200, 200, 200, 200)},
      {0.0f, tint, Color(0, 0, 0, 0)},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.age);
    const int i = addTimed(3.0f);
    Particle& p = set.mParticles[i];
    p.mFadeInTime = 0.5f;
    p.mFadeTime = 1.0f;
    p.mLifetime = 3.0f - c.age;
    EXPECT_EQ(set._getParticleColor(&p, c.tint), c.expected);
    set.removeParticle(i);
  }
}

// At age 0 the result is transparent black even with a fade-in time of 0. From then on, fade times
// of 0 leave the tint as it is instead of dividing by them.
TEST_F(ParticleSetTest, ColourWithoutFadesIsTheTintOnceBornAndNothingAtBirth) {
  const int i = addTimed(3.0f);
  Particle& p = set.mParticles[i];
  p.mFadeInTime = 0.0f;
  p.mFadeTime = 0.0f;
  EXPECT_EQ(set._getParticleColor(&p, Color::Red), Color(0, 0, 0, 0));
  p.mLifetime = 2.0f;
  EXPECT_EQ(set._getParticleColor(&p, Color::Red), Color::Red);
  // A lifetime far beyond the fade time saturates rather than overflowing.
  p.mFadeTime = 1e-30f;
  EXPECT_EQ(set._getParticleColor(&p, Color(10, 0, 0, 10)), Color(255, 0, 0, 255));
}

// Centre, extent and colour of each quad queued on a layer (six vertices a quad).
struct QuadBox {
  Vector2 centre;
  Vector2 size;
  Color color;
};

// The box is aligned to the axes, so a quad turned by 90 degrees reports its width and height
// swapped. The colour is taken from the first vertex alone, and leftover vertices short of a full
// six are dropped.
std::vector<QuadBox> quads(const SpriteBatch& batch, int layer) {
  const std::vector<PositionTextureColorVert> verts = ZelvoTest::queuedVerts(batch, layer);
  const size_t perQuad = 6;
  std::vector<QuadBox> boxes;
  for (size_t q = 0; q + perQuad <= verts.size(); q += perQuad) {
    float minX = verts[q].x, maxX = minX, minY = verts[q].y, maxY = minY;
    for (size_t k = q; k < q + perQuad; ++k) {
      minX = std::min(minX, verts[k].x);
      maxX = std::max(maxX, verts[k].x);
      minY = std::min(minY, verts[k].y);
      maxY = std::max(maxY, verts[k].y);
    }
    boxes.push_back(
        {Vector2((minX + maxX) / 2, (minY + maxY) / 2), Vector2(maxX - minX, maxY - minY), verts[q].color});
  }
  return boxes;
}

std::vector<SharedPtr<Texture> > textures(int n) {
  std::vector<SharedPtr<Texture> > list;
  for (int i = 0; i < n; ++i) {
    SharedPtr<Texture> t(new Texture("t" + std::to_string(i), Orvane::TT_TEXTURE_2D));
    // Each texture gets its own name, so two entries in the list are not mistaken for one.
    t->mName = 20 + i;
    t->mMaxUV = Vector2(1, 1);
    list.push_back(t);
  }
  return list;
}

// The plain particle has no age, so it gets the given size and the untouched tint. The timed one
// is at age 0.5 of a growth and a fade-in that each last 1, so its size is 5 of 10 and its colour
// 100 of 200.
TEST_F(ParticleSetTest, DrawsUnlimitedParticlesPlainAndTimedOnesAtTheirAge) {
  int plain = -2;
  ASSERT_TRUE(set.addParticle(1, Vector2(10, 10), 90, Vector2(4, 4), plain));
  set.mParticles[plain].mDrawOffset = Vector2(2, 0);
  const int timed = addTimed(2.0f, 0, Vector2(30, 30), Vector2(30, 30));
  set.mParticles[timed].mStartSize = Vector2(0, 0);
  set.mParticles[timed].mApexStart = 1.0f;
  set.mParticles[timed].mApexEnd = 2.0f;
  set.mParticles[timed].mFadeInTime = 1.0f;
  set.mParticles[timed].mLifetime = 1.5f;  // age 0.5: half grown, half faded in
  // A texture index outside the list is skipped.
  const int stray = addTimed(-1, 0, Vector2(50, 50), Vector2(50, 50));
  set.mParticles[stray].mTextureIndex = 5;

  SpriteBatch batch;
  // The batch is started but not ended here, so the queued quads are still there to be read.
  batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
  set.drawParticles(batch, textures(2), Color(200, 200, 200, 200), 3);
  const std::vector<QuadBox> boxes = quads(batch, 3);
  // Three particles are live, but the one with texture index 5 has no entry in a list of two. The
  // boxes follow slot order, plain first.
  ASSERT_EQ(boxes.size(), 2u);
  // The offset turns with the particle: 90 degrees puts (2, 0) at (0, 2).
  EXPECT_NEAR(boxes[0].centre.x, 10, 1e-4f);
  EXPECT_NEAR(boxes[0].centre.y, 12, 1e-4f);
  EXPECT_NEAR(boxes[0].size.x, 4, 1e-4f);
  EXPECT_EQ(boxes[0].color, Color(200, 200, 200, 200));
  EXPECT_NEAR(boxes[1].centre.x, 30, 1e-4f);
  EXPECT_NEAR(boxes[1].size.x, 5, 1e-4f);
  EXPECT_EQ(boxes[1].color, Color(100, 100, 100, 100));
}

// Covers two kinds of empty set: one with four slots and none alive, where the highest index is
// -1, and a default one without slots, where there is nothing to index at all.
TEST_F(ParticleSetTest, AFreshSetDrawsAndUpdatesNothing) {
  ParticleSet empty(4);
  empty.updateParticles(0.1f);
  SpriteBatch batch;
  batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
  empty.drawParticles(batch, textures(1), Color::White, 0);
  EXPECT_TRUE(ZelvoTest::queuedVerts(batch, 0).empty());
  EXPECT_FALSE(empty.mParticles[0].mAlive);
  ParticleSet noSlots;
  noSlots.updateParticles(0.1f);
  EXPECT_EQ(noSlots.mCapacity, 0u);
}

}  // namespace
