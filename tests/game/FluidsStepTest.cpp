// The fluid step: pairs and densities, pressure, viscosity, the pair cap, ageing, the eased size,
// velocity scalings, the constraint pass and a box of water settling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FluidBox.h"
#include "fluids/Fluids.h"
#include "FluidsFixture.h"

using Orvane::Vector2;
using Zelvo::Fluids;
using Zelvo::ParticleDescription;
using ZelvoTest::FluidsTest;

namespace {

TEST_F(FluidsTest, TwoWaterParticlesOneApartPushEachOtherAway) {
  Fluids& fluids = build();
  const ParticleDescription a = add(ZC::FT_WATER, 10.0f, 5.0f);
  const ParticleDescription b = add(ZC::FT_WATER, 11.0f, 5.0f);
  findPairs();
  ASSERT_EQ(fluids.mPairCount, 1u);
  const Fluids::NeighborPair& pair = fluids.mPairs[0];
  EXPECT_EQ(pair.first, a);
  EXPECT_EQ(pair.second, b);
  EXPECT_FLOAT_EQ(pair.distance, 1.0f);
  EXPECT_FLOAT_EQ(pair.q, 0.6f);
  EXPECT_EQ(pair.direction, Vector2(1.0f, 0.0f));
  EXPECT_EQ(pair.stiffness, 3.0f);
  EXPECT_EQ(pair.nearStiffness, 1000.0f);
  EXPECT_EQ(pair.restDensity, 16.0f);
  for (const ParticleDescription& d : {a, b}) {
    EXPECT_FLOAT_EQ(particle(d).mDensity, 0.36f);
    EXPECT_FLOAT_EQ(particle(d).mNearDensity, 0.216f);
    EXPECT_FLOAT_EQ(particle(d).mForce.y, -10.0f);
  }
  fluids._calculate_pressure();
  fluids._calculate_forces(kDt);  // at rest: no viscosity
  EXPECT_FLOAT_EQ(particle(a).mForce.x, -49.608f);
  EXPECT_FLOAT_EQ(particle(b).mForce.x, 49.608f);
  EXPECT_FLOAT_EQ(particle(a).mForce.y, -10.0f);

  fluids.applyParticleConstraints();
  EXPECT_FLOAT_EQ(particle(a).mPosition.x, 10.0f - 0.0375f);
  EXPECT_FLOAT_EQ(particle(b).mPosition.x, 11.0f + 0.0375f);
  EXPECT_EQ(particle(a).mPreviousPosition, Vector2(10.0f, 5.0f));
}

TEST_F(FluidsTest, TheConstraintSharesTheCorrectionByMass) {
  Fluids& fluids = build();
  const int heavy = fluids.addParticle(ZC::FT_WATER, 3.0f, Vector2(10.0f, 5.0f), 0.0f);
  const int light = fluids.addParticle(ZC::FT_WATER, 1.0f, Vector2(10.0f, 6.0f), 0.0f);
  findPairs();
  fluids.applyParticleConstraints();
  // w = 1 / 4: the heavy particle moves a quarter of l = 0.075.
  EXPECT_FLOAT_EQ(particle(ParticleDescription(ZC::FT_WATER, heavy)).mPosition.y, 5.0f - 0.075f * 0.25f);
  EXPECT_FLOAT_EQ(particle(ParticleDescription(ZC::FT_WATER, light)).mPosition.y, 6.0f + 0.075f * 0.75f);
}

TEST_F(FluidsTest, ViscosityDragsParticlesMovingTheSameWayTowardTheirMean) {
  struct Case {
    Vector2 va, vb;
    float forceA;
  };
  // (0.5 / dt) * q * viscosity * mass * (mean - va) = 30 * 0.6 * 0.2 * 1 * 1 = 3.6.
  const Case cases[] = {
      {Vector2(1.0f, 0.0f), Vector2(3.0f, 0.0f), 3.6f},
      {Vector2(1.0f, 0.0f), Vector2(-3.0f, 0.0f), 0.0f},
      {Vector2(1.0f, 0.0f), Vector2(0.0f, 3.0f), 0.0f},
  };
  for (const Case& c : cases) {
    Fluids& fluids = build();
    const ParticleDescription a = add(ZC::FT_WATER, 10.0f, 5.0f);
    const ParticleDescription b = add(ZC::FT_WATER, 11.0f, 5.0f);
    findPairs();
    particle(a).mForce = Vector2();
    particle(b).mForce = Vector2();
    particle(a).mVelocity = c.va;
    particle(b).mVelocity = c.vb;
    fluids._calculate_forces(kDt);
    EXPECT_NEAR(particle(a).mForce.x, c.forceA, 1e-4f);
    EXPECT_NEAR(particle(b).mForce.x, -c.forceA, 1e-4f);
  }
}

TEST_F(FluidsTest, SteamMeetsNoWaterAndOnlyColdBlackOoze) {
  struct Case {
    int other;
    float temperature;
    unsigned pairs;
  };
  const Case cases[] = {
      {ZC::FT_WATER, 0.0f, 0u},      {ZC::FT_BLACKOOZE, 0.0f, 0u}, {ZC::FT_BLACKOOZE, 3.0f, 0u},
      {ZC::FT_BLACKOOZE, -4.0f, 1u}, {ZC::FT_OIL, 0.0f, 1u},       {ZC::FT_STEAM, 0.0f, 1u},
  };
  // In the column to the left (the cells are 2.5 wide), either of the two searches.
  for (const bool steamFirst : {true, false}) {
    for (const Case& c : cases) {
      Fluids& fluids = build();
      const ParticleDescription steam = add(ZC::FT_STEAM, steamFirst ? 9.5f : 10.5f, 5.0f);
      add(c.other, steamFirst ? 10.5f : 9.5f, 5.0f, c.temperature);
      findPairs();
      EXPECT_EQ(fluids.mPairCount, c.pairs)
          << c.other << " at " << c.temperature << ", steam first " << steamFirst;
      fluids._calculate_pressure();
      EXPECT_EQ(particle(steam).mForce.x == 0.0f, c.pairs == 0u) << c.other << ", steam first " << steamFirst;
    }
  }
}

TEST_F(FluidsTest, BlackOozeFeelsNoGravityAndSearchesForNoOne) {
  Fluids& fluids = build();
  const ParticleDescription ooze = add(ZC::FT_BLACKOOZE, 10.0f, 5.0f);
  add(ZC::FT_BLACKOOZE, 10.5f, 5.0f);
  particle(ooze).mForce = Vector2(3.0f, 4.0f);
  findPairs();
  EXPECT_EQ(fluids.mPairCount, 0u);
  EXPECT_EQ(particle(ooze).mForce, Vector2());
  // A lower fluid still finds it.
  add(ZC::FT_WATER, 11.0f, 5.0f);
  findPairs();
  EXPECT_EQ(fluids.mPairCount, 2u);
}

// The search by cells looks at each pair of neighbouring cells from one side only; the search in
// fluid and slot order looks at every cell around each particle. On a scatter of all six fluids,
// with a dense clump whose cells hold many particles and particles on the grid's borders, both
// must keep the same pairs (the first by fluid and slot, the fluid rules), the same densities and
// forces, and the same particles reporting one contact each.
TEST_F(FluidsTest, TheSearchByCellsKeepsThePairsOfTheSearchInSlotOrder) {
  Fluids& fluids = build();
  unsigned seed = 12345u;
  auto unit = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  std::vector<ParticleDescription> all;
  for (int i = 0; i < 320; ++i) {
    const bool clump = i < 60;
    const float x = clump ? 20.0f + 3.0f * unit() : 40.0f * unit();
    const float y = clump ? 10.0f + 3.0f * unit() : 20.0f * unit();
    const int fluid = int(unit() * float(ZC::NUM_FLUID_TYPES)) % ZC::NUM_FLUID_TYPES;
    const float temperature = fluid == ZC::FT_BLACKOOZE ? (unit() < 0.5f ? -4.0f : 0.0f) : 0.0f;
    all.push_back(add(fluid, x, y, temperature));
    particle(all.back()).mVelocity = Vector2(unit() - 0.5f, unit() - 0.5f) * 8.0f;
  }
  for (float y : {0.1f, 19.9f}) all.push_back(add(ZC::FT_WATER, 39.9f, y));
  auto* waterOil = new Fluids::CollisionBehavior();
  auto* steamSteam = new Fluids::CollisionBehavior();
  fluids.addCollisionBehavior(ZC::FT_WATER, ZC::FT_OIL, waterOil);
  fluids.addCollisionBehavior(ZC::FT_STEAM, ZC::FT_STEAM, steamSteam);

  struct Found {
    std::map<std::pair<int, int>, float> pairs;
    std::vector<float> densities, nearDensities;
    std::vector<Vector2> forces;
    std::set<int> reporting;
  };
  auto keyOf = [](const ParticleDescription& d) { return d.fluid * ZC::NUM_PARTICLES + d.index; };
  auto search = [&](bool inSlotOrder) {
    fluids.mSearchInKeyOrder = inSlotOrder;
    for (const ParticleDescription& d : all) particle(d).mForce = Vector2();
    waterOil->contacts.clear();
    steamSteam->contacts.clear();
    findPairs();
    Found found;
    for (size_t i = 0; i < fluids.mPairCount; ++i) {
      const Fluids::NeighborPair pair = fluids.mPairs[i];
      EXPECT_LT(keyOf(pair.first), keyOf(pair.second));
      EXPECT_EQ(pair.restDensity, fluids.mFluids[size_t(pair.first.fluid)].description.restDensity);
      const Vector2 d = particle(pair.second).mPosition - particle(pair.first).mPosition;
      EXPECT_NEAR(pair.direction.dot(d), d.length(), 0.1f);
      EXPECT_TRUE(found.pairs.emplace(std::make_pair(keyOf(pair.first), keyOf(pair.second)), pair.q).second)
          << "a pair found twice";
    }
    for (const auto* behaviour : {waterOil, steamSteam})
      for (const Fluids::FluidCollisionRecord& c : behaviour->contacts)
        EXPECT_TRUE(found.reporting.insert(keyOf(c.first)).second) << "two contacts of one particle";
    fluids._calculate_pressure();
    fluids._calculate_forces(kDt);
    for (const ParticleDescription& d : all) {
      found.densities.push_back(particle(d).mDensity);
      found.nearDensities.push_back(particle(d).mNearDensity);
      found.forces.push_back(particle(d).mForce);
    }
    return found;
  };
  const Found bySlot = search(true);
  const Found byCells = search(false);
  ASSERT_FALSE(fluids.mSearchInKeyOrder) << "the pairs filled the array";
  ASSERT_GT(bySlot.pairs.size(), size_t(1000));
  EXPECT_EQ(byCells.pairs.size(), bySlot.pairs.size());
  for (const auto& pair : bySlot.pairs) {
    const auto found = byCells.pairs.find(pair.first);
    ASSERT_TRUE(found != byCells.pairs.end()) << pair.first.first << "-" << pair.first.second;
    EXPECT_EQ(found->second, pair.second);
  }
  EXPECT_GT(bySlot.reporting.size(), size_t(0));
  EXPECT_EQ(byCells.reporting, bySlot.reporting);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_NEAR(byCells.densities[i], bySlot.densities[i], 1e-4f * (1.0f + bySlot.densities[i])) << i;
    EXPECT_NEAR(byCells.nearDensities[i], bySlot.nearDensities[i], 1e-4f * (1.0f + bySlot.nearDensities[i]));
    for (float Vector2::*axis : {&Vector2::x, &Vector2::y})
      EXPECT_NEAR(byCells.forces[i].*axis, bySlot.forces[i].*axis,
                  1e-3f * (1.0f + std::fabs(bySlot.forces[i].*axis)))
          << i;
  }
}

// A search by cells passes over the runs of cells that hold only fluids its searcher never pairs
// with. A searcher in the middle of a block whose cells all hold such fluids meets one partner,
// moved step by step through each of the block's cells (and changed in fluid on the way), so the
// cells' fluids change under the search: at every place both searches keep the same pairs.
TEST_F(FluidsTest, TheSearchByCellsPassesOverOnlyCellsOfFluidsNeverMet) {
  struct Case {
    int searcher, partner, filler, changedTo;
    float partnerTemperature;
  };
  const Case cases[] = {
      {ZC::FT_BLACKOOZE, ZC::FT_WATER, ZC::FT_TOXICWATER, ZC::FT_STEAM, 0.0f},
      {ZC::FT_BLACKOOZE, ZC::FT_STEAM, ZC::FT_BURNINGOIL, ZC::FT_WATER, 0.0f},
      {ZC::FT_TOXICWATER, ZC::FT_OIL, ZC::FT_BLACKOOZE, ZC::FT_BURNINGOIL, 0.0f},
      {ZC::FT_STEAM, ZC::FT_BLACKOOZE, ZC::FT_WATER, ZC::FT_OIL, -4.0f},
      {ZC::FT_WATER, ZC::FT_TOXICWATER, ZC::FT_STEAM, ZC::FT_BLACKOOZE, 0.0f},
  };
  auto keyOf = [](const ParticleDescription& d) { return d.fluid * ZC::NUM_PARTICLES + d.index; };
  using Pairs = std::set<std::pair<int, int>>;
  auto pairsOf = [&keyOf](const Fluids& fluids) {
    Pairs pairs;
    for (size_t i = 0; i < fluids.mPairCount; ++i)
      pairs.emplace(keyOf(fluids.mPairs[i].first), keyOf(fluids.mPairs[i].second));
    return pairs;
  };
  // Every partner meets its searcher (a cold one, for steam and black ooze), before and after
  // its change. Cells are 2.5 wide: the searcher sits in the middle of cell (6, 3), the fillers in each cell
  // of the 3 x 3 block around it, and the partner's places reach into every one of them.
  const float centreX = 16.25f, centreY = 8.75f;
  const float steps[] = {-1.6f, 0.0f, 1.6f};
  for (const Case& c : cases) {
    Fluids& fluids = build();
    const int searcher = keyOf(add(c.searcher, centreX, centreY, -4.0f));
    for (int cx = -1; cx <= 1; ++cx)
      for (int cy = -1; cy <= 1; ++cy)
        add(c.filler, centreX + 2.5f * float(cx) + 0.4f, centreY + 2.5f * float(cy) + 0.4f, c.partnerTemperature);
    ParticleDescription partner = add(c.partner, 1.0f, 1.0f, c.partnerTemperature);
    int meetings = 0;
    for (int place = 0; place < 18; ++place) {
      if (place == 9) {
        partner = ParticleDescription(c.changedTo, fluids.changeParticleToFluidType(c.changedTo, partner));
        ASSERT_GE(partner.index, 0);
        particle(partner).mTemperature = c.partnerTemperature;
      }
      particle(partner).mPosition = Vector2(centreX + steps[place % 3], centreY + steps[place / 3 % 3]);
      fluids.mSearchInKeyOrder = false;
      findPairs();
      ASSERT_FALSE(fluids.mSearchInKeyOrder);
      const Pairs byCells = pairsOf(fluids);
      fluids.mSearchInKeyOrder = true;
      findPairs();
      const Pairs bySlot = pairsOf(fluids);
      EXPECT_EQ(byCells, bySlot) << c.searcher << " meeting " << c.partner << " among " << c.filler << ", place "
                                 << place;
      const int other = keyOf(partner);
      meetings += int(bySlot.count(std::make_pair(std::min(searcher, other), std::max(searcher, other))));
    }
    EXPECT_EQ(meetings, 18) << c.searcher << " meeting " << c.partner;
  }
}

// Clusters whose pairs add up to 4801: 98 particles (4753 pairs), 10 (45) and 3 (3), in fluids
// whose pair array is cut to 4800: a scene that fills its array.
class FluidsPairCapTest : public FluidsTest {
protected:
  static constexpr unsigned kShortArray = 4800;
  Fluids& build() {
    Fluids& fluids = FluidsTest::build();
    fluids.setMaxPairs(kShortArray);
    return fluids;
  }
  void addCluster(float x, int count) {
    for (int i = 0; i < count; ++i) add(ZC::FT_WATER, x + 0.1f * float(i % 10), 5.0f + 0.1f * float(i / 10));
  }
};

TEST_F(FluidsPairCapTest, PairsStopAtTheCapButLaterParticlesStillFall) {
  Fluids& fluids = build();
  long contacts = 0;
  auto* behaviour = new Fluids::CollisionBehavior();
  fluids.addCollisionBehavior(ZC::FT_WATER, ZC::FT_WATER, behaviour);
  addCluster(5.0f, 98);
  addCluster(20.0f, 10);
  addCluster(35.0f, 3);
  const ParticleDescription later = ParticleDescription(ZC::FT_WATER, 110);
  const ParticleDescription toxic = add(ZC::FT_TOXICWATER, 35.0f, 15.0f);
  const ParticleDescription ooze = add(ZC::FT_BLACKOOZE, 30.0f, 15.0f);
  particle(ooze).mForce = Vector2(1.0f, 1.0f);
  findPairs();
  EXPECT_EQ(fluids.mPairCount, kShortArray);
  EXPECT_FLOAT_EQ(particle(later).mForce.y, -10.0f);
  EXPECT_FLOAT_EQ(particle(toxic).mForce.y, -10.0f);
  EXPECT_EQ(particle(ooze).mForce, Vector2());
  // One contact per searching particle up to the cap: 97 + 9 + 1; slot 109 met the cap first.
  contacts = long(behaviour->contacts.size());
  EXPECT_EQ(contacts, 107);
  EXPECT_EQ(behaviour->contacts.back().first, ParticleDescription(ZC::FT_WATER, 108));
  const Fluids::NeighborPair& last = fluids.mPairs[kShortArray - 1];
  EXPECT_EQ(last.first, ParticleDescription(ZC::FT_WATER, 108));
  EXPECT_EQ(last.second, ParticleDescription(ZC::FT_WATER, 110));
}

TEST_F(FluidsPairCapTest, OnePairUnderTheCapIsAllRecorded) {
  Fluids& fluids = build();
  addCluster(5.0f, 98);
  addCluster(20.0f, 10);
  addCluster(35.0f, 2);
  findPairs();
  EXPECT_EQ(fluids.mPairCount, 4799u);
}

// Once the pair array is full, the particles whose search did not run have no pressure to hold
// them apart, so the step moves them on as they were moving. The array may fill in the middle of
// a search or exactly at its end; either way a later particle at rest stays where it was, with no
// gravity to pile it up as if no cap had cut the search.
TEST_F(FluidsPairCapTest, ParticlesAfterAFullArrayMoveOnAsTheyWere) {
  struct Case {
    const char* name;
    int lastCluster;
  };
  // 98, 10 and 2 particles give 4799 pairs; the last cluster's first particle adds 1 (exactly
  // full at the end of its search) or 2 (full in the middle of it).
  for (const Case& c : {Case{"full at the end of a search", 2}, Case{"full in a search", 3}}) {
    Fluids& fluids = build();
    addCluster(5.0f, 98);
    addCluster(20.0f, 10);
    addCluster(35.0f, 2);
    for (int i = 0; i < c.lastCluster; ++i) add(ZC::FT_WATER, 30.0f + 0.1f * float(i), 15.0f);
    const ParticleDescription later = add(ZC::FT_WATER, 10.0f, 15.0f);
    const Vector2 before = particle(later).mPosition;
    fluids.update(kDt);
    EXPECT_EQ(fluids.mPairCount, kShortArray) << c.name;
    EXPECT_EQ(particle(later).mPosition, before) << c.name;
  }
}

TEST_F(FluidsTest, BlackOozeAddedBetweenStepsIsGoneUnmovedAfterOne) {
  Fluids& fluids = build();
  const int index =
      fluids.addParticle(ZC::FT_BLACKOOZE, 1.0f, Vector2(10.0f, 5.0f), Vector2(9.0f, 5.0f), 0.0f);
  const ParticleDescription ooze(ZC::FT_BLACKOOZE, index);
  add(ZC::FT_WATER, 10.5f, 5.0f);
  fluids.update(kDt);
  EXPECT_FALSE(particle(ooze).mAlive);
  EXPECT_EQ(particle(ooze).mPosition, Vector2(10.0f, 5.0f));
  EXPECT_EQ(fluids.getParticlesForFluid(ZC::FT_BLACKOOZE)->mLiveCount, 0);
  for (size_t c = 0; c < fluids.mCellLists->size(); ++c)
    for (const ParticleDescription& d : fluids.mCellLists->list(int(c))) EXPECT_NE(d.fluid, ZC::FT_BLACKOOZE);
}

TEST_F(FluidsTest, BlackOozeMadeByAChangeAgesOutAtThe61stPass) {
  Fluids& fluids = build();
  const ParticleDescription water = add(ZC::FT_WATER, 10.0f, 5.0f);
  const int index = fluids.changeParticleToFluidType(ZC::FT_BLACKOOZE, water);
  ASSERT_GE(index, 0);
  const ParticleDescription ooze(ZC::FT_BLACKOOZE, index);
  EXPECT_EQ(particle(ooze).mLifetime, -1.0f);
  for (int pass = 1; pass <= 60; ++pass) {
    fluids.update(kDt);
    ASSERT_TRUE(particle(ooze).mAlive) << "pass " << pass;
  }
  fluids.update(kDt);
  EXPECT_FALSE(particle(ooze).mAlive);
}

TEST_F(FluidsTest, TheDrawSizeEasesTowardWatersRange) {
  struct Case {
    float low, high, density, target;
  };
  const float mid = 0.2f + 3.8f * 0.5f;
  // The Part's half sine between water's sizes.
  auto eased = [](float t) { return 0.2f + 3.8f * (0.5f + 0.5f * std::sin(t * 3.14159265f - 1.5707963f)); };
  const Case cases[] = {
      {0.0f, 1.0f, 0.0f, 0.2f},
      {0.0f, 1.0f, 0.5f, mid},
      {0.0f, 1.0f, 0.02f, eased(0.02f)},
      {0.0f, 1.0f, 0.25f, eased(0.25f)},
      {0.0f, 1.0f, 0.9f, eased(0.9f)},
      {0.0f, 1.0f, 0.999f, eased(0.999f)},
      {2.0f, 6.0f, 3.0f, eased(0.25f)},
      {0.0f, 1.0f, 7.0f, 4.0f},
      {0.0f, 1.0f, -1.0f, 0.2f},
      // An empty or reversed range switches at its top instead of dividing 0 by 0.
      {1.0f, 1.0f, 1.0f, 4.0f},
      {1.0f, 1.0f, 0.99f, 0.2f},
      {2.0f, 1.0f, 1.5f, 4.0f},
      {2.0f, 1.0f, 0.5f, 0.2f},
  };
  for (const Case& c : cases) {
    Fluids& fluids = build();
    fluids.mSizeDensityLow = c.low;
    fluids.mSizeDensityHigh = c.high;
    // Oil starts at its own size but eases toward water's range like every fluid.
    const ParticleDescription oil = add(ZC::FT_OIL, 10.0f, 5.0f);
    particle(oil).mSize = Vector2(1.0f, 1.0f);
    particle(oil).mDensity = c.density;
    fluids._integrateParticles(kDt);
    const float expected = 1.0f + (c.target - 1.0f) * 0.2f;
    EXPECT_NEAR(particle(oil).mSize.x, expected, 1e-5f) << c.low << ".." << c.high << " at " << c.density;
    EXPECT_NEAR(particle(oil).mSize.y, expected, 1e-5f);
  }
}

TEST_F(FluidsTest, AVelocityScalingHalvesTheMotionOnceAndIsDropped) {
  Fluids& fluids = build();
  fluids.mGravity = Vector2();
  const int index = fluids.addParticle(ZC::FT_WATER, 1.0f, Vector2(10.0f, 5.0f), Vector2(9.9f, 5.0f), 0.0f);
  const ParticleDescription d(ZC::FT_WATER, index);
  fluids.mVelocityScales.push_back(Fluids::VelocityScale{d, 0.5f, 1});
  fluids.update(kDt);
  const float moved = 0.1f * (1.0f - 1e-4f);
  EXPECT_NEAR(particle(d).mPosition.x - particle(d).mPreviousPosition.x, moved * 0.5f, 1e-5f);
  EXPECT_TRUE(fluids.mVelocityScales.empty());
  fluids.update(kDt);
  EXPECT_NEAR(particle(d).mPosition.x - particle(d).mPreviousPosition.x, moved * 0.5f * (1.0f - 1e-4f),
              1e-5f);
}

TEST_F(FluidsTest, AVelocityScalingOfNoSlotIsDropped) {
  Fluids& fluids = build();
  fluids.mVelocityScales.push_back(Fluids::VelocityScale{ParticleDescription(7, 0), 0.5f, 3});
  fluids.mVelocityScales.push_back(Fluids::VelocityScale{ParticleDescription(1, ZC::NUM_PARTICLES), 0.5f, 3});
  fluids.mVelocityScales.push_back(Fluids::VelocityScale{ParticleDescription(1, 0), 0.5f, 3});
  fluids.update(kDt);
  ASSERT_EQ(fluids.mVelocityScales.size(), size_t(1));
  EXPECT_EQ(fluids.mVelocityScales[0].steps, 2);
}

TEST_F(FluidsTest, AStepOfNoTimeDoesNothing) {
  for (float dt : {0.0f, -kDt, std::numeric_limits<float>::quiet_NaN()}) {
    Fluids& fluids = build();
    const int index = fluids.addParticle(ZC::FT_WATER, 1.0f, Vector2(10.0f, 5.0f), Vector2(9.9f, 5.0f), 0.0f);
    const ParticleDescription d(ZC::FT_WATER, index);
    add(ZC::FT_WATER, 11.0f, 5.0f);
    fluids.update(dt);
    EXPECT_EQ(particle(d).mPosition, Vector2(10.0f, 5.0f)) << dt;
    EXPECT_EQ(particle(d).mForce, Vector2()) << dt;
    EXPECT_EQ(particle(d).mCellIndex, -1) << dt;
    EXPECT_EQ(fluids.mPairCount, 0u) << dt;
  }
}

TEST_F(FluidsTest, ParticlesAtNaNOrFarOutsidePairWithNothing) {
  Fluids& fluids = build();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  add(ZC::FT_WATER, nan, nan);
  add(ZC::FT_WATER, 0.5f, nan);
  add(ZC::FT_WATER, -inf, 1e30f);
  const ParticleDescription a = add(ZC::FT_WATER, 0.5f, 19.5f);
  const ParticleDescription b = add(ZC::FT_WATER, 1.5f, 19.5f);
  fluids.update(kDt);
  ASSERT_EQ(fluids.mPairCount, 1u);
  EXPECT_EQ(fluids.mPairs[0].first, a);
  EXPECT_EQ(fluids.mPairs[0].second, b);
  EXPECT_TRUE(std::isfinite(particle(a).mPosition.x));
  fluids.applyParticleConstraints();
  EXPECT_TRUE(std::isfinite(particle(b).mPosition.x));
}

// Forty oil particles within a tenth of a unit, half moving right, half right and up: summed
// over so many pairs the pulls toward the pair averages would carry a velocity past every other.
TEST_F(FluidsTest, ViscosityInAPileNeverOvershootsTheVelocitiesAround) {
  Fluids& fluids = build();
  std::vector<ParticleDescription> pile;
  for (int i = 0; i < 40; ++i) {
    pile.push_back(add(ZC::FT_OIL, 10.0f + 0.0025f * float(i), 5.0f));
    particle(pile.back()).mVelocity = Vector2(1.0f, float(i % 2));
  }
  findPairs();
  for (const ParticleDescription& d : pile) particle(d).mForce = Vector2();
  fluids._calculate_forces(kDt);
  for (const ParticleDescription& d : pile) {
    const Orvane::FluidParticle& p = particle(d);
    const Vector2 v = p.mVelocity + p.mForce * (p.mInverseMass * kDt);
    EXPECT_GE(v.y, 0.0f) << d.index;
    EXPECT_LE(v.y, 1.0f) << d.index;
    EXPECT_NEAR(v.x, 1.0f, 1e-4f) << d.index;
  }
}

// The limit on a crowded particle's pulls touches only particles whose pull weights pass 1: a
// pair elsewhere in the same step keeps the plain formula's force, and within the pile every pull
// is scaled by the same factor, so it still drags toward the pair averages.
TEST_F(FluidsTest, ThePileLimitLeavesOrdinaryPairsToThePlainFormula) {
  Fluids& fluids = build();
  const ParticleDescription a = add(ZC::FT_WATER, 10.0f, 5.0f);
  const ParticleDescription b = add(ZC::FT_WATER, 11.0f, 5.0f);
  std::vector<ParticleDescription> pile;
  for (int i = 0; i < 40; ++i) {
    pile.push_back(add(ZC::FT_OIL, 30.0f + 0.0025f * float(i), 5.0f));
    particle(pile.back()).mVelocity = Vector2(1.0f, float(i % 2));
  }
  findPairs();
  for (const ParticleDescription& d : pile) particle(d).mForce = Vector2();
  particle(a).mForce = Vector2();
  particle(b).mForce = Vector2();
  particle(a).mVelocity = Vector2(1.0f, 0.0f);
  particle(b).mVelocity = Vector2(3.0f, 0.0f);
  fluids._calculate_forces(kDt);
  // (0.5 / dt) * q * viscosity * mass * (mean - va) = 30 * 0.6 * 0.2 * 1 * 1 = 3.6, as alone.
  EXPECT_NEAR(particle(a).mForce.x, 3.6f, 1e-4f);
  EXPECT_NEAR(particle(b).mForce.x, -3.6f, 1e-4f);
  for (const ParticleDescription& d : pile) {
    const Orvane::FluidParticle& p = particle(d);
    // The slow half is pulled up toward the fast, the fast down, neither past the other.
    if (p.mVelocity.y == 0.0f)
      EXPECT_GT(p.mForce.y, 0.0f) << d.index;
    else
      EXPECT_LT(p.mForce.y, 0.0f) << d.index;
    EXPECT_TRUE(std::isfinite(p.mForce.y)) << d.index;
  }
}

// Crowded into a box little wider than the interaction radius, water's velocities stay finite
// from step to step: the pile does not build them up, and every particle stays alive.
TEST_F(FluidsTest, CrowdedBoxesStayFinite) {
  struct Case {
    float side;
    int count;
  };
  for (const Case& c : {Case{3.0f, 100}, Case{5.0f, 200}}) {
    ZelvoTools::FluidBox box(c.side, c.side);
    box.addDam(ZC::FT_WATER, c.count);
    int steps = 0;
    for (; steps < 300 && box.allFinite(); ++steps) box.step(kDt);
    EXPECT_TRUE(box.allFinite()) << c.side << " after " << steps << " steps";
    EXPECT_EQ(box.liveCount(), c.count) << c.side;
  }
}

// With the pair array full, the particles whose search never ran fall into no pile that nothing
// holds apart: no step carries a particle as much as a unit past a wall, whatever the cap.
TEST_F(FluidsTest, NoStepCarriesAParticleAUnitPastAWallAtAnyPairCap) {
  struct Case {
    const char* preset;
    unsigned maxPairs;
  };
  for (const Case& c : {Case{"400", 300}, Case{"1200", 4800}, Case{"2400", 4800}}) {
    ZelvoTools::FluidBox box(64.0f, 96.0f, c.maxPairs);
    box.fill(*ZelvoTools::FluidBox::findPreset(c.preset));
    float farthest = 0.0f;
    int capped = 0;
    for (int s = 0; s < 600; ++s) {
      box.step(kDt);
      farthest = std::max(farthest, box.lastExcursion());
      capped += box.lastStepAtCap() ? 1 : 0;
    }
    EXPECT_GT(capped, 0) << c.preset << ": the cap never cut the search";
    EXPECT_LT(farthest, 1.0f) << c.preset << " at " << c.maxPairs << " pairs";
    EXPECT_TRUE(box.allFinite()) << c.preset;
  }
}

TEST_F(FluidsTest, FourHundredWaterParticlesSettleInABox) {
  ZelvoTools::FluidBox box(64.0f, 96.0f);
  box.fill(*ZelvoTools::FluidBox::findPreset("400"));
  const Orvane::FluidParticleSet& water = *box.fluids().getParticlesForFluid(ZC::FT_WATER);
  auto meanSpeed = [&water]() {
    float sum = 0.0f;
    for (const Orvane::FluidParticle& p : water.mParticles) sum += p.mVelocity.length();
    return sum / float(water.mParticles.size());
  };
  float farthest = 0.0f, earlySpeed = 0.0f;
  for (int s = 1; s <= 600; ++s) {
    box.step(kDt);
    farthest = std::max(farthest, box.lastExcursion());
    if (s == 100) earlySpeed = meanSpeed();
  }
  EXPECT_EQ(box.liveCount(), 400);
  EXPECT_TRUE(box.allFinite());
  // No step carries a particle more than half a unit past a wall.
  EXPECT_LT(farthest, 0.5f);
  // The dam has collapsed into a pool across the floor that is calming down.
  float highest = 0.0f, widest = 0.0f;
  for (const Orvane::FluidParticle& p : water.mParticles) {
    highest = std::max(highest, p.mPosition.y);
    widest = std::max(widest, p.mPosition.x);
  }
  EXPECT_LT(highest, 16.0f);
  EXPECT_GT(widest, 60.0f);
  EXPECT_LT(meanSpeed(), 0.4f * earlySpeed);
}

// The pair search takes four entries at a time and the force pass works from what it stored; both
// checked against the step's formulas worked out one pair at a time: a searcher ringed by
// neighbours that fall in every lane and in a short last group, of its own fluid and of others,
// moving with it or against it, through the search by cells and the one in fluid and slot order.
class FluidsLanesTest : public FluidsTest {
protected:
  struct Placed {
    ParticleDescription d;
    int key;
  };

  static int keyOf(const ParticleDescription& d) { return d.fluid * ZC::NUM_PARTICLES + d.index; }

  // Whether the pair (first, second) is kept, first's fluid not larger: the step's own rules.
  bool meets(const ParticleDescription& first, const ParticleDescription& second) {
    if (first.fluid == ZC::FT_BLACKOOZE) return false;
    if (first.fluid != ZC::FT_STEAM) return true;
    if (second.fluid == ZC::FT_WATER) return false;
    return second.fluid != ZC::FT_BLACKOOZE || particle(second).mTemperature < 0.0f;
  }
};

struct Neighbour {
  int fluid;
  float dx, dy;
  Vector2 velocity;
  float temperature;
};

struct LaneCase {
  const char* name;
  int fluid;
  Vector2 velocity;
  std::vector<Neighbour> around;
  // Where the searcher stands.
  Vector2 at = Vector2(10.1f, 5.1f);
};

TEST_F(FluidsLanesTest, PairsAndForcesOfTheLanesMatchThePairByPairFormulas) {
  const float dt = 1.0f / 60.0f;
  const LaneCase cases[] = {
      {"water ringed by water",
       ZC::FT_WATER,
       Vector2(1, 0),
       {{ZC::FT_WATER, 1.0f, 0.0f, Vector2(2, 0), 0},
        {ZC::FT_WATER, -1.2f, 0.3f, Vector2(1, 1), 0},
        {ZC::FT_WATER, 0.2f, 1.9f, Vector2(-1, 0), 0},
        {ZC::FT_WATER, 0.0f, -2.4f, Vector2(0.5f, 0), 0},
        {ZC::FT_WATER, 1.7f, 1.7f, Vector2(3, -1), 0},
        {ZC::FT_WATER, -2.3f, -0.8f, Vector2(0, 0), 0},
        {ZC::FT_WATER, 2.6f, 0.0f, Vector2(1, 0), 0},  // outside the radius
        {ZC::FT_WATER, 0.01f, 0.0f, Vector2(1, 0), 0}}},
      {"mixed fluids, one short group",
       ZC::FT_TOXICWATER,
       Vector2(-2, 1),
       {{ZC::FT_WATER, 0.9f, 0.1f, Vector2(-1, 1), 0},
        {ZC::FT_OIL, -0.7f, 0.6f, Vector2(2, 0), 0},
        {ZC::FT_BURNINGOIL, 0.3f, -1.1f, Vector2(-3, 2), 0},
        {ZC::FT_BLACKOOZE, 1.5f, -1.5f, Vector2(0, 0), 0},
        {ZC::FT_TOXICWATER, -1.8f, -1.0f, Vector2(-2, 1), 0}}},
      {"steam beside water, warm and cold ooze",
       ZC::FT_STEAM,
       Vector2(0, 1),
       {{ZC::FT_WATER, 0.8f, 0.0f, Vector2(0, 1), 0},
        {ZC::FT_BLACKOOZE, -0.8f, 0.4f, Vector2(0, 0), 0},
        {ZC::FT_BLACKOOZE, 0.4f, -0.9f, Vector2(0, 0), -4},
        {ZC::FT_STEAM, -0.5f, -1.5f, Vector2(0, 2), 0},
        {ZC::FT_STEAM, 1.9f, 1.2f, Vector2(1, 1), 0}}},
      // Exactly the radius apart is not a pair; closer than 1e-8 the direction is the difference.
      {"neighbours at the rim",
       ZC::FT_WATER,
       Vector2(1, 1),
       {{ZC::FT_WATER, 2.5f, 0.0f, Vector2(1, 0), 0},
        {ZC::FT_WATER, 0.0f, 2.5f, Vector2(0, 1), 0},
        {ZC::FT_WATER, 1.5f, 2.0f, Vector2(1, 1), 0},
        {ZC::FT_WATER, 2.0f, 1.0f, Vector2(-1, 0), 0},
        {ZC::FT_OIL, 0.5f, 0.5f, Vector2(0, 1), 0}},
       Vector2(0.5f, 0.5f)},
      {"neighbours on top of the searcher",
       ZC::FT_WATER,
       Vector2(0, -1),
       {{ZC::FT_WATER, 5e-9f, 0.0f, Vector2(0, -1), 0},
        {ZC::FT_WATER, 0.0f, 0.0f, Vector2(1, 0), 0},
        {ZC::FT_TOXICWATER, 0.0f, -4e-9f, Vector2(0, 1), 0},
        {ZC::FT_WATER, 1.0f, 1.0f, Vector2(0, -2), 0}},
       Vector2(0.001f, 0.001f)},
  };
  for (const LaneCase& c : cases) {
    for (bool inSlotOrder : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (inSlotOrder ? ", in slot order" : ", by cells"));
      Fluids& fluids = build();
      std::vector<ParticleDescription> all;
      // The default place is near a cell corner, so that the neighbours spread over four cells and
      // two columns.
      all.push_back(add(c.fluid, c.at.x, c.at.y));
      particle(all[0]).mVelocity = c.velocity;
      for (const Neighbour& n : c.around) {
        all.push_back(add(n.fluid, c.at.x + n.dx, c.at.y + n.dy, n.temperature));
        particle(all.back()).mVelocity = n.velocity;
      }
      fluids.mSearchInKeyOrder = inSlotOrder;
      findPairs();

      // Every pair one at a time, the lower key first.
      struct Expected {
        float q;
        Vector2 direction;
      };
      std::map<std::pair<int, int>, Expected> expected;
      std::map<int, float> density, nearDensity, pulls;
      std::map<int, Vector2> pressure, drag;
      std::vector<std::pair<ParticleDescription, ParticleDescription>> pairs;
      for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = 0; j < all.size(); ++j) {
          const ParticleDescription& a = all[i];
          const ParticleDescription& b = all[j];
          if (keyOf(a) >= keyOf(b) || !meets(a, b)) continue;
          const Vector2 d = particle(b).mPosition - particle(a).mPosition;
          const float s = d.x * d.x + d.y * d.y;
          if (!(s < fluids.mFluids[size_t(a.fluid)].description.interactionRadiusSqr)) continue;
          const float r = Fluids::approximateSqrt(s);
          const float q = 1.0f - r / fluids.mInteractionRadius;
          expected[{keyOf(a), keyOf(b)}] = Expected{q, r > 1e-8f ? d * (1.0f / r) : d};
          pairs.emplace_back(a, b);
          for (int k : {keyOf(a), keyOf(b)}) {
            density[k] += q * q;
            nearDensity[k] += q * q * q;
          }
          if (particle(a).mVelocity.dot(particle(b).mVelocity) > 0.0f) {
            pulls[keyOf(a)] += q;
            pulls[keyOf(b)] += q;
          }
        }
      }
      ASSERT_FALSE(pairs.empty());
      ASSERT_EQ(fluids.mPairCount, unsigned(pairs.size()));
      for (size_t i = 0; i < fluids.mPairCount; ++i) {
        const Fluids::NeighborPair pair = fluids.mPairs[i];
        const auto found = expected.find({keyOf(pair.first), keyOf(pair.second)});
        ASSERT_TRUE(found != expected.end()) << keyOf(pair.first) << "-" << keyOf(pair.second);
        EXPECT_NEAR(pair.q, found->second.q, 1e-6f);
        EXPECT_NEAR(pair.direction.x, found->second.direction.x, 1e-5f);
        EXPECT_NEAR(pair.direction.y, found->second.direction.y, 1e-5f);
      }
      for (const ParticleDescription& d : all) {
        EXPECT_NEAR(particle(d).mDensity, density[keyOf(d)], 1e-5f) << keyOf(d);
        EXPECT_NEAR(particle(d).mNearDensity, nearDensity[keyOf(d)], 1e-5f) << keyOf(d);
      }

      // Pressure and viscosity of each pair, with the first's fluid's constants for pressure and
      // each particle's own viscosity, its pulls scaled to 1 in all once they weigh more.
      for (const auto& ab : pairs) {
        const ParticleDescription& a = ab.first;
        const ParticleDescription& b = ab.second;
        const Expected& e = expected[{keyOf(a), keyOf(b)}];
        const ZC::FluidDescription& fa = fluids.mFluids[size_t(a.fluid)].description;
        const float p = fa.stiffness * (density[keyOf(a)] + density[keyOf(b)] - 2.0f * fa.restDensity);
        const float n = fa.nearStiffness * (nearDensity[keyOf(a)] + nearDensity[keyOf(b)]);
        const float push = (e.q * p + e.q * e.q * n) * 0.5f;
        pressure[keyOf(a)] -= e.direction * push;
        pressure[keyOf(b)] += e.direction * push;
        const Vector2 va = particle(a).mVelocity, vb = particle(b).mVelocity;
        if (!(va.dot(vb) > 0.0f)) continue;
        const Vector2 average = (va + vb) * 0.5f;
        for (const ParticleDescription& x : {a, b}) {
          const float viscosity = ZC::FluidDescriptions[x.fluid].viscosity;
          const float scale = std::max(0.25f * viscosity * pulls[keyOf(x)], 1.0f);
          drag[keyOf(x)] +=
              (average - particle(x).mVelocity) * ((0.5f / dt) * e.q * viscosity * particle(x).mMass / scale);
        }
      }
      for (const ParticleDescription& d : all) particle(d).mForce = Vector2();
      fluids._calculate_pressure();
      for (const ParticleDescription& d : all) {
        const Vector2 want = pressure[keyOf(d)];
        EXPECT_NEAR(particle(d).mForce.x, want.x, 1e-3f * (1.0f + std::fabs(want.x)))
            << "pressure " << keyOf(d);
        EXPECT_NEAR(particle(d).mForce.y, want.y, 1e-3f * (1.0f + std::fabs(want.y)))
            << "pressure " << keyOf(d);
        particle(d).mForce = Vector2();
      }
      fluids._calculate_forces(dt);
      for (const ParticleDescription& d : all) {
        const Vector2 want = drag[keyOf(d)];
        EXPECT_NEAR(particle(d).mForce.x, want.x, 1e-3f * (1.0f + std::fabs(want.x)))
            << "viscosity " << keyOf(d);
        EXPECT_NEAR(particle(d).mForce.y, want.y, 1e-3f * (1.0f + std::fabs(want.y)))
            << "viscosity " << keyOf(d);
      }
    }
  }
}

}  // namespace
