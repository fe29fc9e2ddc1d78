// The pool search against a walk over the whole set, written out here as the search is defined:
// from each pool member, every other live particle in slot order, joined when the motion segments
// come within the radius, unless they are more than two cells apart with terrain under their
// midpoint, and searched from at once (depth first). On seeded layouts with rock, dead slots, fast
// particles and mixed temperatures both must give the same pool, entered in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "Math/VectorTools.h"
#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::ParticleDescription;
using Zelvo::World;

namespace {

template <class Policy>
void fullWalk(World& w, const Orvane::FluidParticleSet& set, unsigned from, float r2,
              std::set<unsigned>& pool, std::vector<unsigned>& order) {
  pool.insert(from);
  order.push_back(from);
  const float near = 2.0f * w.mCellSize;
  const Orvane::FluidParticle& a = set.mParticles[from];
  const int last = std::min(set.mHighestLiveIndex, int(set.mParticles.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    const Orvane::FluidParticle& b = set.mParticles[size_t(i)];
    if (unsigned(i) == from || !b.mAlive) continue;
    const float d2 = Orvane::VectorTools::distanceBetweenLineSegmentsSquared(
        a.mPosition, a.mPreviousPosition, b.mPosition, b.mPreviousPosition);
    if (!(d2 < r2)) continue;
    if (d2 > near * near && w.getMaterialForPosition((a.mPosition + b.mPosition) * 0.5f) != ZC::MT_EMPTY)
      continue;
    if (Policy::accepts(b.mTemperature) && pool.count(unsigned(i)) == 0)
      fullWalk<Policy>(w, set, unsigned(i), r2, pool, order);
  }
}

struct Layout {
  int particles;
  float side;  // of the square they are scattered over, world units
  float scale;
  float fastShare;  // of particles moving several radii per step
};

class WorldPoolSearchTest : public ZelvoTest::WorldStepTest {
protected:
  // Scatters the layout's water over rock-speckled ground and removes a tenth of it again.
  void scatter(const Layout& layout, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int y = 5; y < 60; ++y)
      for (int x = 5; x < 60; ++x)
        if (unit(random) < 0.12f) paint(x, y, x, y, ZC::MT_ROCK);
    const Vector2 origin = centre(8, 50);
    for (int i = 0; i < layout.particles; ++i) {
      const Vector2 p = origin + Vector2(unit(random), unit(random)) * layout.side;
      const float speed = unit(random) < layout.fastShare ? 3.0f + 5.0f * unit(random) : 0.4f * unit(random);
      const float angle = 6.2831853f * unit(random);
      const ParticleDescription d = add(ZC::FT_WATER, p, Vector2(std::cos(angle), std::sin(angle)) * speed);
      slot(d).mTemperature = -8.0f + 16.0f * unit(random);
    }
    for (int i = 0; i < layout.particles / 10; ++i)
      world().mFluids->removeParticle(
          ParticleDescription(ZC::FT_WATER, int(unit(random) * float(layout.particles))));
  }

  template <class Policy>
  void expectSameAsFullWalk(const Layout& layout, unsigned seed) {
    Orvane::FluidParticleSet& set = *world().mFluids->getParticlesForFluid(ZC::FT_WATER);
    std::mt19937 random(seed * 7 + 1);
    for (int k = 0; k < 4; ++k) {
      unsigned start = unsigned(random() % set.mParticles.size());
      while (!set.mParticles[start].mAlive) start = (start + 1) % unsigned(set.mParticles.size());
      const float r = ZC::FluidDescriptions[ZC::FT_WATER].interactionRadius * layout.scale;
      std::set<unsigned> expected;
      std::vector<unsigned> expectedOrder;
      fullWalk<Policy>(world(), set, start, r * r, expected, expectedOrder);
      World::Pool pool;
      world()._addParticleAndNeighbors<Policy>(ParticleDescription(ZC::FT_WATER, int(start)), layout.scale,
                                               pool, set);
      EXPECT_EQ(std::set<unsigned>(pool.begin(), pool.end()), expected) << "from " << start;
      EXPECT_EQ(pool.size(), expected.size()) << "each slot once";
      EXPECT_TRUE(std::is_sorted(pool.begin(), pool.end()));
      EXPECT_EQ(world().mPoolSearchOrder, expectedOrder) << "from " << start;
    }
  }
};

TEST_F(WorldPoolSearchTest, SameMembersInTheSameOrderAsTheWalkOverTheWholeSet) {
  const Layout layouts[] = {
      {60, 20.0f, 1.5f, 0.0f},  {200, 30.0f, 1.5f, 0.05f}, {400, 40.0f, 2.0f, 0.02f},
      {400, 14.0f, 1.0f, 0.0f}, {150, 45.0f, 1.5f, 0.3f},
  };
  for (const Layout& layout : layouts) {
    for (unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(::testing::Message() << layout.particles << " over " << layout.side << ", seed " << seed);
      std::srand(7);
      steppedFixture("blank64");
      scatter(layout, seed);
      expectSameAsFullWalk<Zelvo::ConsiderPoolAny>(layout, seed);
      expectSameAsFullWalk<Zelvo::ConsiderPoolBoiling>(layout, seed);
      expectSameAsFullWalk<Zelvo::ConsiderPoolFreezing>(layout, seed);
    }
  }
}

TEST_F(WorldPoolSearchTest, ParticlesThatAreNowhereNeverJoin) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const ParticleDescription seed = add(ZC::FT_WATER, centre(20, 20));
  add(ZC::FT_WATER, centre(21, 20));
  slot(add(ZC::FT_WATER, centre(22, 20))).mPosition = Vector2(nan, 0.0f);
  slot(add(ZC::FT_WATER, centre(22, 21))).mPreviousPosition = Vector2(inf, 0.0f);
  // Far from everything, but it stretches the binning.
  add(ZC::FT_WATER, Vector2(1e30f, -1e30f));
  EXPECT_EQ(world().changePoolTemperature(seed, World::TC_Neutral, 1.5f, false), 2);
  slot(seed).mPosition = Vector2(nan, nan);
  EXPECT_EQ(world().changePoolTemperature(seed, World::TC_Neutral, 1.5f, false), 1);
}

TEST_F(WorldPoolSearchTest, AWholeFluidFormsOnePoolWithoutLimitOnItsLength) {
  // A single file of 400 particles, each within reach of its neighbours only.
  for (int i = 0; i < ZC::NUM_PARTICLES; ++i)
    add(ZC::FT_WATER, centre(2, 60) + Vector2(0.11f * float(i), 0.0f));
  EXPECT_EQ(
      world().changePoolTemperature(ParticleDescription(ZC::FT_WATER, 0), World::TC_Neutral, 0.1f, false),
      ZC::NUM_PARTICLES);
  for (size_t i = 0; i < world().mPoolSearchOrder.size(); ++i) ASSERT_EQ(world().mPoolSearchOrder[i], i);
}

}  // namespace
