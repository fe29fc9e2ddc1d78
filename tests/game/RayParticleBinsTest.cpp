// The binning rays find particles through: every particle a walk over all slots would find within
// reach of a segment is among the candidates, wherever it sits against the bins' edges, and the
// candidates come in the walk's order when asked; the same of the flat list that few particles
// are kept in instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "FluidsFixture.h"
#include "fluids/RayParticleBins.h"

using Orvane::Vector2;
using Zelvo::ParticleDescription;
using Zelvo::RayParticleBins;

namespace {

class RayParticleBinsTest : public ZelvoTest::FluidsTest {
protected:
  // The level is 40 by 20, in bins of 2 units.
  void SetUp() override {
    FluidsTest::SetUp();
    if (HasFatalFailure()) return;
    build(40.0f, 20.0f);
  }

  // The true distance from p to the segment a-b.
  static float distance(const Vector2& a, const Vector2& b, const Vector2& p) {
    const Vector2 d = b - a;
    const float dd = d.x * d.x + d.y * d.y;
    float t = dd > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / dd : 0.0f;
    t = std::min(1.0f, std::max(0.0f, t));
    const Vector2 off = p - (a + d * t);
    return std::sqrt(off.x * off.x + off.y * off.y);
  }

  // What a walk over every slot takes, which the bins must match: live, inside the widened box,
  // within reach.
  std::set<uint32_t> reachedByWalk(const Vector2& a, const Vector2& b, float r) {
    std::set<uint32_t> out;
    for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
      const Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(f);
      for (int i = 0; set && i <= std::min(set->mHighestLiveIndex, int(set->mParticles.size()) - 1); ++i) {
        const Orvane::FluidParticle& p = set->mParticles[size_t(i)];
        const Vector2& x = p.mPosition;
        if (!p.mAlive || x.x < std::min(a.x, b.x) - r || x.x > std::max(a.x, b.x) + r ||
            x.y < std::min(a.y, b.y) - r || x.y > std::max(a.y, b.y) + r || !(distance(a, b, x) <= r))
          continue;
        out.insert(RayParticleBins::key(f, i));
      }
    }
    return out;
  }

  // Particles on every bin corner, edge middle and bin centre of the level and a ring beyond its
  // sides, fluids taking turns; a few removed again, so the sets have dead slots.
  void fillLattice() {
    int n = 0;
    for (float y = -3.0f; y <= 23.0f; y += 1.0f) {
      for (float x = -3.0f; x <= 43.0f; x += 1.0f) {
        const ParticleDescription d = add(n % ZC::NUM_FLUID_TYPES, x, y);
        if (n % 7 == 3) mFluids->removeParticle(d);
        ++n;
      }
    }
  }

  RayParticleBins mBins;
};

TEST_F(RayParticleBinsTest, EveryParticleTheWalkReachesIsACandidateWhereverItLiesAgainstTheBins) {
  fillLattice();
  // Just inside a bin edge, just past one, and exactly the reach away from segments on edges.
  add(ZC::FT_WATER, 9.999f, 10.8f);
  add(ZC::FT_OIL, 10.001f, 9.2f);
  add(ZC::FT_STEAM, 20.0f + 0.8f * 0.70710678f, 10.0f + 0.8f * 0.70710678f);
  // Far outside the level, where only the bins at its edge hold them.
  add(ZC::FT_WATER, 10.0f, 30.0f);
  add(ZC::FT_TOXICWATER, -8.0f, 10.0f);
  add(ZC::FT_OIL, 50.0f, 5.0f);
  add(ZC::FT_BURNINGOIL, 20.0f, -9.0f);
  RayParticleBins binned(0), listed(std::numeric_limits<size_t>::max());
  binned.build(*mFluids, Vector2(0, 0), Vector2(40, 20));
  listed.build(*mFluids, Vector2(0, 0), Vector2(40, 20));
  ASSERT_FALSE(binned.flat());
  ASSERT_TRUE(listed.flat());
  ASSERT_EQ(binned.binSize(), 2.0f);
  ASSERT_GE(binned.binsX(), 20);
  ASSERT_GE(binned.binsY(), 10);
  const struct {
    const char* what;
    Vector2 a, b;
    float r;
  } cases[] = {
      {"along a row of bin edges", Vector2(4, 10), Vector2(36, 10), 0.8f},
      {"along a column of bin edges", Vector2(8, 2), Vector2(8, 18), 0.8f},
      {"diagonal through bin corners", Vector2(2, 2), Vector2(18, 18), 0.8f},
      {"diagonal between corners", Vector2(3.3f, 1.1f), Vector2(31.7f, 17.9f), 0.8f},
      {"shallow, crossing rows", Vector2(1, 5), Vector2(39, 7.5f), 0.8f},
      {"a point on a bin corner", Vector2(20, 10), Vector2(20, 10), 0.8f},
      {"a point inside a bin", Vector2(21.3f, 11.7f), Vector2(21.3f, 11.7f), 1.5f},
      {"reach zero on the lattice", Vector2(6, 4), Vector2(14, 4), 0.0f},
      {"wide reach", Vector2(10, 10), Vector2(30, 12), 3.0f},
      {"out past the right side", Vector2(30, 9), Vector2(60, 9), 0.8f},
      {"in from beyond the left and bottom", Vector2(-10, -5), Vector2(5, 4), 0.8f},
      {"along the top edge", Vector2(0, 20), Vector2(40, 20), 0.8f},
      {"wholly outside the level", Vector2(-2.5f, -2.5f), Vector2(-2.5f, 22.5f), 0.6f},
      {"longer than the level", Vector2(-100, 3), Vector2(100, 17), 0.8f},
      {"far above the level", Vector2(0, 30), Vector2(40, 30), 0.8f},
      {"far left of the level", Vector2(-8, 0), Vector2(-8, 20), 0.8f},
      {"far right, in from above", Vector2(50, 40), Vector2(50, 5.5f), 0.8f},
      {"far below, a point", Vector2(20, -9), Vector2(20, -9), 0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::set<uint32_t> walk = reachedByWalk(c.a, c.b, c.r);
    for (const bool prune : {true, false}) {
      for (const RayParticleBins* bins : {&binned, &listed}) {
        SCOPED_TRACE(prune ? "pruned" : "by box only");
        SCOPED_TRACE(bins->flat() ? "listed flat" : "binned");
        std::vector<uint32_t> candidates;
        bins->nearSegment(c.a, c.b, c.r, prune, true, candidates);
        EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
        EXPECT_EQ(std::adjacent_find(candidates.begin(), candidates.end()), candidates.end())
            << "a key twice";
        const std::set<uint32_t> found(candidates.begin(), candidates.end());
        for (const uint32_t key : walk)
          EXPECT_TRUE(found.count(key))
              << "missed fluid " << RayParticleBins::fluidOf(key) << " slot " << RayParticleBins::slotOf(key);
        for (const uint32_t key : candidates) {
          const Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(RayParticleBins::fluidOf(key));
          ASSERT_NE(set, nullptr);
          EXPECT_TRUE(set->mParticles[size_t(RayParticleBins::slotOf(key))].mAlive);
        }
        // The point: most of the level is never looked at.
        if (!walk.empty() && c.r < 2.0f && prune && !bins->flat()) {
          EXPECT_LT(candidates.size(), bins->binned() / 2);
        }
        // A segment said to miss every particle gets none.
        if (bins->missesAll(c.a, c.b, c.r)) {
          EXPECT_TRUE(candidates.empty());
          EXPECT_TRUE(bins->flat());
        }
        // Listed flat, only what lies in the segment's box comes out.
        if (bins->flat()) {
          const float lowX = std::min(c.a.x, c.b.x) - c.r, highX = std::max(c.a.x, c.b.x) + c.r;
          const float lowY = std::min(c.a.y, c.b.y) - c.r, highY = std::max(c.a.y, c.b.y) + c.r;
          for (const uint32_t key : candidates) {
            const Vector2 x = mFluids->getParticlesForFluid(RayParticleBins::fluidOf(key))
                                  ->mParticles[size_t(RayParticleBins::slotOf(key))]
                                  .mPosition;
            EXPECT_TRUE(x.x >= lowX && x.x <= highX && x.y >= lowY && x.y <= highY)
                << "handed out " << x.x << "," << x.y << " outside the box";
          }
        }
      }
    }
  }
}

// A build picks its form by the live count: flat up to the limit, binned past it, and each build
// forgets what the other form held.
TEST_F(RayParticleBinsTest, ABuildListsFewParticlesFlatAndBinsMany) {
  RayParticleBins bins(10);
  std::vector<ParticleDescription> crowd;
  for (int i = 0; i < 6; ++i)
    add(i % 2 ? ZC::FT_OIL : ZC::FT_WATER, 3.0f + 5.0f * float(i), 4.0f + 2.0f * float(i));
  const struct {
    Vector2 a, b;
    float r;
  } rays[] = {{Vector2(0, 0), Vector2(40, 20), 0.8f},
              {Vector2(0, 4), Vector2(40, 14), 1.5f},
              {Vector2(13, 8), Vector2(13, 8), 0.5f},
              {Vector2(-5, 10), Vector2(45, 10), 30.0f}};
  const auto check = [&](const char* when, bool flat) {
    SCOPED_TRACE(when);
    bins.build(*mFluids, Vector2(0, 0), Vector2(40, 20));
    EXPECT_EQ(bins.flat(), flat);
    for (const auto& ray : rays) {
      const std::set<uint32_t> walk = reachedByWalk(ray.a, ray.b, ray.r);
      std::vector<uint32_t> candidates;
      bins.nearSegment(ray.a, ray.b, ray.r, true, true, candidates);
      EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
      const std::set<uint32_t> found(candidates.begin(), candidates.end());
      for (const uint32_t key : walk)
        EXPECT_TRUE(found.count(key)) << "missed slot " << RayParticleBins::slotOf(key);
      for (const uint32_t key : candidates)
        EXPECT_TRUE(particle(ParticleDescription(RayParticleBins::fluidOf(key), RayParticleBins::slotOf(key)))
                        .mAlive);
    }
  };
  check("six", true);
  // Listed flat, a segment far above them all is known to miss before any is looked at.
  EXPECT_TRUE(bins.missesAll(Vector2(0, 30), Vector2(40, 30), 0.8f));
  EXPECT_FALSE(bins.missesAll(Vector2(0, 14), Vector2(40, 14), 0.8f));
  for (int i = 0; i < 30; ++i)
    crowd.push_back(add(ZC::FT_TOXICWATER, 1.0f + float(i), 1.0f + 0.6f * float(i)));
  check("thirty-six", false);
  EXPECT_FALSE(bins.missesAll(Vector2(0, 30), Vector2(40, 30), 0.8f)) << "binned, the bins decide";
  for (size_t i = 0; i < crowd.size(); i += 1) mFluids->removeParticle(crowd[i]);
  add(ZC::FT_STEAM, 20.0f, 10.0f);
  check("seven again", true);
}

// Rows of bins that hold nothing are stepped over; a rebuild with the particles in other rows
// finds them there and nothing where they were.
TEST_F(RayParticleBinsTest, SparseRowsAreFoundAgainAfterARebuildMovesThem) {
  std::vector<ParticleDescription> first;
  for (float x = 1.0f; x < 40.0f; x += 3.0f) first.push_back(add(ZC::FT_WATER, x, 3.0f));
  first.push_back(add(ZC::FT_OIL, 17.0f, 15.0f));
  const struct {
    Vector2 a, b;
    float r;
  } rays[] = {{Vector2(0, 0), Vector2(40, 20), 0.8f},
              {Vector2(-5, 10), Vector2(45, 10), 12.0f},
              {Vector2(17, -3), Vector2(17, 25), 1.0f},
              {Vector2(0, 3), Vector2(40, 3), 0.5f}};
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const auto& ray : rays) {
      const std::set<uint32_t> walk = reachedByWalk(ray.a, ray.b, ray.r);
      std::vector<uint32_t> candidates;
      mBins.nearSegment(ray.a, ray.b, ray.r, true, true, candidates);
      const std::set<uint32_t> found(candidates.begin(), candidates.end());
      for (const uint32_t key : walk)
        EXPECT_TRUE(found.count(key)) << "missed slot " << RayParticleBins::slotOf(key);
      for (const uint32_t key : candidates)
        EXPECT_TRUE(mFluids->getParticlesForFluid(RayParticleBins::fluidOf(key))
                        ->mParticles[size_t(RayParticleBins::slotOf(key))]
                        .mAlive);
    }
  };
  mBins.build(*mFluids, Vector2(0, 0), Vector2(40, 20));
  check("first rows");
  for (const ParticleDescription& d : first) mFluids->removeParticle(d);
  for (float x = 2.0f; x < 40.0f; x += 5.0f) add(ZC::FT_STEAM, x, 11.0f);
  add(ZC::FT_TOXICWATER, 33.0f, 19.5f);
  mBins.build(*mFluids, Vector2(0, 0), Vector2(40, 20));
  check("moved rows");
  std::vector<uint32_t> old;
  mBins.nearSegment(Vector2(0, 3), Vector2(40, 3), 0.5f, true, true, old);
  EXPECT_TRUE(old.empty()) << "the row the first particles were in is empty now";
}

TEST_F(RayParticleBinsTest, UnorderedCandidatesHoldTheSameParticles) {
  fillLattice();
  mBins.build(*mFluids, Vector2(0, 0), Vector2(40, 20));
  std::vector<uint32_t> ordered, unordered;
  mBins.nearSegment(Vector2(3, 17), Vector2(35, 2), 0.8f, true, true, ordered);
  mBins.nearSegment(Vector2(3, 17), Vector2(35, 2), 0.8f, true, false, unordered);
  std::sort(unordered.begin(), unordered.end());
  EXPECT_EQ(ordered, unordered);
  EXPECT_FALSE(ordered.empty());
}

TEST_F(RayParticleBinsTest, ASegmentThatIsNotANumberGetsEveryParticleInWalkOrder) {
  add(ZC::FT_OIL, 5, 5);
  add(ZC::FT_WATER, 30, 15);
  add(ZC::FT_WATER, 12, 3);
  mBins.build(*mFluids, Vector2(0, 0), Vector2(40, 20));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<uint32_t> all;
  RayParticleBins::everyLive(*mFluids, all);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  for (const Vector2& a : {Vector2(nan, 1), Vector2(1, std::numeric_limits<float>::infinity())}) {
    std::vector<uint32_t> out;
    mBins.nearSegment(a, Vector2(2, 2), 0.8f, true, true, out);
    EXPECT_EQ(out, all);
  }
  std::vector<uint32_t> out;
  mBins.nearSegment(Vector2(1, 1), Vector2(2, 2), nan, true, true, out);
  EXPECT_EQ(out, all);
  // Nor does a bound that is not a number count as missing them.
  EXPECT_FALSE(mBins.missesAll(Vector2(nan, 1), Vector2(2, 2), 0.8f));
  EXPECT_FALSE(mBins.missesAll(Vector2(100, 100), Vector2(200, 200), nan));
}

TEST_F(RayParticleBinsTest, ParticlesThatAreNowhereOrGoneAreHandedOutOnlyAsTheWalkWouldSeeThem) {
  const ParticleDescription gone = add(ZC::FT_WATER, 10, 10);
  add(ZC::FT_WATER, 10.5f, 10);
  const ParticleDescription lost = add(ZC::FT_OIL, 10, 10);
  particle(lost).mPosition = Vector2(std::numeric_limits<float>::quiet_NaN(), 10);
  mFluids->removeParticle(gone);
  mBins.build(*mFluids, Vector2(0, 0), Vector2(40, 20));
  EXPECT_EQ(mBins.binned(), 2u);
  std::vector<uint32_t> out;
  mBins.nearSegment(Vector2(9, 10), Vector2(12, 10), 0.8f, true, true, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(RayParticleBins::fluidOf(out[0]), ZC::FT_WATER);
  // A rebuild after the fluids changed forgets what was there before.
  mFluids->removeParticle(ParticleDescription(ZC::FT_WATER, RayParticleBins::slotOf(out[0])));
  mBins.build(*mFluids, Vector2(0, 0), Vector2(40, 20));
  out.clear();
  mBins.nearSegment(Vector2(9, 10), Vector2(12, 10), 0.8f, true, true, out);
  EXPECT_TRUE(out.empty());
}

TEST_F(RayParticleBinsTest, ALevelBoxThatBoundsNothingMakesOneBinThatStillFindsEverything) {
  add(ZC::FT_WATER, 5, 5);
  add(ZC::FT_OIL, 35, 15);
  const float inf = std::numeric_limits<float>::infinity();
  RayParticleBins bins(0);
  for (const auto& box :
       {std::make_pair(Vector2(0, 0), Vector2(-1, -1)), std::make_pair(Vector2(-inf, 0), Vector2(inf, 1))}) {
    bins.build(*mFluids, box.first, box.second);
    EXPECT_EQ(bins.binsX() * bins.binsY(), 1);
    std::vector<uint32_t> out;
    bins.nearSegment(Vector2(30, 15), Vector2(40, 15), 0.8f, true, true, out);
    EXPECT_EQ(out.size(), 2u);
  }
}

}  // namespace
