// Heat and cold on pools: what each change does to each fluid, six conversions a call, the
// selective search by temperature, terrain between particles, the decoration's images, ice
// regions melting, and the particle pass's pool calls.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::GridCell;
using Zelvo::ParticleDescription;
using Zelvo::World;

namespace {

// None of these tests steps the world: particles stay where they were placed, and effects stay
// countable, until the pool function or the collision pass under test is called directly.
class WorldTemperatureTest : public ZelvoTest::WorldStepTest {
protected:
  // A new blank world for the next case of a table.
  void fresh() {
    // Seeds as SetUp does, so each case of a table draws the same random numbers whatever ran
    // before it. A ParticleDescription is only a fluid and a slot index, so one made before this
    // call must not be used after it.
    std::srand(7);
    steppedFixture("blank64");
  }

  // n particles of the fluid in rows of five, a unit apart (well inside one pool), at temperature t.
  std::vector<ParticleDescription> block(int fluid, int n, float t = 0.0f) {
    // The descriptions come back in the order of adding, which the tests use as slot order.
    // Particle 7, for example, lies 2 across and 1 up from the first.
    std::vector<ParticleDescription> out;
    for (int i = 0; i < n; ++i) {
      out.push_back(add(fluid, centre(20, 20) + Vector2(float(i % 5), float(i / 5))));
      slot(out.back()).mTemperature = t;
    }
    return out;
  }

  // Reads the slot without a range check, so it is only for descriptions that add() returned; a
  // removed particle is fine, an invented index is not.
  bool alive(const ParticleDescription& d) { return slot(d).mAlive != 0; }

  // Whether the group was asked for since the last look; forgets it, so the next call counts anew.
  bool playedSinceLastLook(int group) {
    // A sound counts as played when its resource is loaded, and it would stay loaded. Freeing the
    // group resets that, so tests also call this just before the action and drop the answer, to
    // start from silence.
    const bool played = groupPlayed(group);
    sounds()->freeGroup(group, true);
    return played;
  }

  // Every effect particle shows one of the images first..last and does not fall.
  void expectEffectImages(int first, int last) {
    // Slots up to the highest live one may be dead and are skipped. With no live effect at all
    // this passes, so most callers also check that effects() is above 0.
    const Orvane::ParticleSet& set = *world().mEffectParticles;
    for (int i = 0; i <= set.mHighestLiveIndex; ++i) {
      const Orvane::Particle& p = set.mParticles[size_t(i)];
      if (!p.mAlive) continue;
      EXPECT_GE(p.mTextureIndex, first);
      EXPECT_LE(p.mTextureIndex, last);
      EXPECT_EQ(p.mUserFlag, 0);
    }
  }
};

// The pool shrinks 25, 19, 13, 7, 1, 0: six go at a time while at least six are left, then one.
// Each call returns the size it found, before converting.
TEST_F(WorldTemperatureTest, CoolingSteamCondensesSixPerCallAndSoundsWhileTheRestIsLarge) {
  const std::vector<ParticleDescription> steam = block(ZC::FT_STEAM, 25);
  playedSinceLastLook(53);
  int left = 25;
  while (left > 0) {
    SCOPED_TRACE(left);
    // Lowest slots are converted first, so index 25 - left is the first particle still alive: 0,
    // 6, 12, 18, then 24.
    EXPECT_EQ(world().changePoolTemperature(steam[size_t(25 - left)], World::TC_Cool, 1.5f, false), left);
    const int converted = left < 6 ? 1 : 6;
    left -= converted;
    EXPECT_EQ(live(ZC::FT_STEAM), left);
    EXPECT_EQ(live(ZC::FT_WATER), 25 - left);
    // left is already reduced here, so left + converted is the size the call found. 25, 19 and 13
    // sound; 7 and 1 are silent.
    EXPECT_EQ(playedSinceLastLook(53), left + converted >= 10);
  }
  expectEffectImages(54, 58);
  EXPECT_GT(effects(), 0);
}

// The target is the fluid that converted particles turn into.
struct ConvertCase {
  const char* name;
  int fluid;
  World::TempChange change;
  int target;
};

// The sizes lie on both sides of the limit of six: a pool of 5 gives up one particle, 6 gives up
// all, 7 keeps one and 12 keeps six.
TEST_F(WorldTemperatureTest, SmallPoolsConvertOnlyTheirLowestSlotAndLargeOnesSix) {
  const ConvertCase cases[] = {
      {"heated water boils", ZC::FT_WATER, World::TC_Heat, ZC::FT_STEAM},
      {"cooled water turns to oil", ZC::FT_WATER, World::TC_Cool, ZC::FT_OIL},
      {"cooled steam condenses", ZC::FT_STEAM, World::TC_Cool, ZC::FT_WATER},
  };
  for (const ConvertCase& c : cases) {
    for (int n : {1, 3, 5, 6, 7, 12}) {
      SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(n));
      fresh();
      // Starting at 2 rather than 0 makes the last check meaningful: the new particles must start
      // at 0, not take over the old temperature.
      const std::vector<ParticleDescription> pool = block(c.fluid, n, 2.0f);
      // Touched at its last particle: the lowest slots go first all the same.
      EXPECT_EQ(world().changePoolTemperature(pool.back(), c.change, 1.5f, false), n);
      const int converted = n < 6 ? 1 : 6;
      for (int i = 0; i < n; ++i) EXPECT_EQ(alive(pool[size_t(i)]), i >= converted) << i;
      EXPECT_EQ(live(c.target), converted);
      const Orvane::FluidParticleSet& made = *world().mFluids->getParticlesForFluid(c.target);
      for (int i = 0; i <= made.mHighestLiveIndex; ++i) {
        if (made.mParticles[size_t(i)].mAlive) {
          EXPECT_FLOAT_EQ(made.mParticles[size_t(i)].mTemperature, 0.0f);
        }
      }
    }
  }
}

// Two ways of heating the same oil. The plain change returns the whole pool of 10 but lights one
// particle; the burning contact then finds 9 and lights six, leaving 3 oil and 1 + 6 = 7 burning.
TEST_F(WorldTemperatureTest, HeatLightsOnlyTheTouchedOilButTheBurningContactSixOfItsPool) {
  const std::vector<ParticleDescription> oil = block(ZC::FT_OIL, 10);
  // Copied before the call, because the particle is gone from its slot afterwards and the burning
  // one must appear at the same place.
  const Vector2 touched = slot(oil[3]).mPosition;
  EXPECT_EQ(world().changePoolTemperature(oil[3], World::TC_Heat, 1.5f, false), 10);
  EXPECT_EQ(live(ZC::FT_OIL), 9);
  EXPECT_EQ(live(ZC::FT_BURNINGOIL), 1);
  EXPECT_FALSE(alive(oil[3]));
  // No oil burned before, so the first burning particle is in slot 0.
  const Orvane::FluidParticle& lit = world().mFluids->getParticlesForFluid(ZC::FT_BURNINGOIL)->mParticles[0];
  EXPECT_FLOAT_EQ(lit.mPosition.x, touched.x);
  EXPECT_FLOAT_EQ(lit.mPosition.y, touched.y);
  EXPECT_EQ(effects(), 0);

  // No effects existed up to here, so the images checked below come from this call alone.
  EXPECT_EQ(world().changePoolWithTemperatureAndCollision(oil[9], World::TC_Heat, 1.5f, false), 9);
  EXPECT_EQ(live(ZC::FT_OIL), 3);
  EXPECT_EQ(live(ZC::FT_BURNINGOIL), 7);
  expectEffectImages(63, 64);
  EXPECT_GT(effects(), 0);
}

// Cold through this call still returns the pool of 8 but converts nothing. Heat boils six of the 8
// and, unlike changePoolTemperature on water, adds no puff of steam.
TEST_F(WorldTemperatureTest, BurningContactBoilsWaterAndLeavesOtherFluidsAndColdAlone) {
  const std::vector<ParticleDescription> water = block(ZC::FT_WATER, 8);
  EXPECT_EQ(world().changePoolWithTemperatureAndCollision(water[0], World::TC_Cool, 1.5f, false), 8);
  EXPECT_EQ(live(ZC::FT_WATER), 8);
  EXPECT_EQ(world().changePoolWithTemperatureAndCollision(water[0], World::TC_Heat, 1.5f, false), 8);
  EXPECT_EQ(live(ZC::FT_WATER), 2);
  EXPECT_EQ(live(ZC::FT_STEAM), 6);
  EXPECT_EQ(effects(), 0);
  // All three are put on one spot and left there, yet each call finds a pool of 1: particles of
  // another fluid do not join.
  for (int fluid : {ZC::FT_BLACKOOZE, ZC::FT_TOXICWATER, ZC::FT_BURNINGOIL}) {
    const ParticleDescription d = add(fluid, centre(50, 50));
    EXPECT_EQ(world().changePoolWithTemperatureAndCollision(d, World::TC_Heat, 1.5f, false), 1);
    EXPECT_TRUE(alive(d)) << fluid;
  }
}

// others is the temperature of the five untouched particles; pool is the expected count, 1 for the
// touched one alone or 6 when the others join.
struct SelectiveCase {
  float others;
  World::TempChange change;
  int pool;
};

// The limits are inclusive: heat takes others at 4 or above, cold and neutral take them at -4 or
// below. Ooze is used because it changes temperature without converting, so all six can still be
// read afterwards.
TEST_F(WorldTemperatureTest, SelectiveSearchTakesOnlyParticlesPastTheThreshold) {
  const SelectiveCase cases[] = {
      {-3.9f, World::TC_Cool, 1},    {-4.0f, World::TC_Cool, 6},   {-9.0f, World::TC_Cool, 6},
      {3.9f, World::TC_Heat, 1},     {4.0f, World::TC_Heat, 6},    {-4.0f, World::TC_Heat, 1},
      {-4.0f, World::TC_Neutral, 6}, {0.0f, World::TC_Neutral, 1},
  };
  for (const SelectiveCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.others << " change " << c.change);
    fresh();
    const std::vector<ParticleDescription> ooze = block(ZC::FT_BLACKOOZE, 6, c.others);
    // At 1 the touched particle is past neither limit, which shows that the start of the search
    // belongs to the pool whatever its own temperature.
    slot(ooze[0]).mTemperature = 1.0f;
    EXPECT_EQ(world().changePoolTemperature(ooze[0], c.change, 1.5f, true), c.pool);
    // With the others at -4, cooling brings all six to 0; at -3.9 only the touched one goes to 0
    // and the other five keep -3.9.
    const float joined = c.change == World::TC_Heat ? ZC::TEMP_THRESHOLD : 0.0f;
    EXPECT_FLOAT_EQ(slot(ooze[0]).mTemperature, joined);
    for (size_t i = 1; i < ooze.size(); ++i)
      EXPECT_FLOAT_EQ(slot(ooze[i]).mTemperature, c.pool > 1 ? joined : c.others) << i;
  }
}

// The distance is in cells of 0.8 units, so 2.1 cells are 1.68 units.
struct TerrainCase {
  float cellsApart;
  bool rockBetween;
  int pool;
};

// At both 1.9 and 2.1 cells the second particle lies in cell 22 with the rock of cell 21 between,
// so only the distance decides whether the rock is looked at. A neutral change leaves water as it
// is, so the returned count is the whole result.
TEST_F(WorldTemperatureTest, TerrainPartsParticlesOnlyBeyondTwoCells) {
  const TerrainCase cases[] = {{1.9f, true, 2}, {2.1f, true, 1}, {2.1f, false, 2}, {4.5f, false, 2}};
  for (const TerrainCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cellsApart << (c.rockBetween ? " over rock" : " in the open"));
    fresh();
    const ParticleDescription a = add(ZC::FT_WATER, centre(20, 20));
    add(ZC::FT_WATER, centre(20, 20) + Vector2(c.cellsApart * 0.8f, 0.0f));
    if (c.rockBetween) paint(21, 20, 21, 20, ZC::MT_ROCK);
    EXPECT_EQ(world().changePoolTemperature(a, World::TC_Neutral, 1.5f, false), c.pool);
  }
}

// Seven particles, one more than a conversion batch. All seven ooze particles must drop to 0, as
// the limit of six does not apply to temperatures.
TEST_F(WorldTemperatureTest, NeutralCoolsOnlyBlackOozeAndShowsNothing) {
  for (int fluid = 0; fluid < ZC::NUM_FLUID_TYPES; ++fluid) {
    SCOPED_TRACE(fluid);
    fresh();
    const std::vector<ParticleDescription> pool = block(fluid, 7, ZC::TEMP_THRESHOLD);
    EXPECT_EQ(world().changePoolTemperature(pool[0], World::TC_Neutral, 1.5f, false), 7);
    EXPECT_EQ(live(fluid), 7);
    for (const ParticleDescription& d : pool)
      EXPECT_FLOAT_EQ(slot(d).mTemperature, fluid == ZC::FT_BLACKOOZE ? 0.0f : ZC::TEMP_THRESHOLD);
    EXPECT_EQ(effects(), 0);
  }
}

// after is the temperature expected of every particle in the pool; the two images are the
// inclusive range its decoration may show.
struct TemperatureCase {
  int fluid;
  World::TempChange change;
  float after;
  int firstImage, lastImage;
};

// All 20 particles change in one call and stay the same fluid. They start at -2, which is none of
// the expected results, so a particle left out would be noticed.
TEST_F(WorldTemperatureTest, HeatAndColdSetOozeAndOilTemperaturesWithTheirDecoration) {
  const TemperatureCase cases[] = {
      {ZC::FT_BLACKOOZE, World::TC_Heat, ZC::TEMP_THRESHOLD, 63, 64},
      {ZC::FT_BLACKOOZE, World::TC_Cool, 0.0f, 61, 62},
      {ZC::FT_OIL, World::TC_Cool, 0.0f, 61, 62},
  };
  for (const TemperatureCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fluid << " change " << c.change);
    fresh();
    const std::vector<ParticleDescription> pool = block(c.fluid, 20, -2.0f);
    EXPECT_EQ(world().changePoolTemperature(pool[0], c.change, 1.5f, false), 20);
    EXPECT_EQ(live(c.fluid), 20);
    for (const ParticleDescription& d : pool) EXPECT_FLOAT_EQ(slot(d).mTemperature, c.after);
    expectEffectImages(c.firstImage, c.lastImage);
    EXPECT_GT(effects(), 0);
  }
}

// Both sizes convert six particles; only the size found, 9 or 10, decides about the sound.
TEST_F(WorldTemperatureTest, CoolingWaterMakesOilWithFrostAndTheFreezeSoundForLargePools) {
  for (int n : {9, 10}) {
    SCOPED_TRACE(n);
    fresh();
    const std::vector<ParticleDescription> water = block(ZC::FT_WATER, n);
    playedSinceLastLook(52);
    EXPECT_EQ(world().changePoolTemperature(water[0], World::TC_Cool, 1.5f, false), n);
    EXPECT_EQ(live(ZC::FT_OIL), 6);
    EXPECT_EQ(playedSinceLastLook(52), n >= 10);
    expectEffectImages(54, 58);
  }
}

// The pool of three converts its lowest slot, but the puff belongs to the touched particle, the
// second one. Touching the first would not tell the two apart.
TEST_F(WorldTemperatureTest, HeatedWaterPuffsSteamOverTheTouchedParticle) {
  const std::vector<ParticleDescription> water = block(ZC::FT_WATER, 3);
  const Vector2 at = slot(water[1]).mPosition;
  world().changePoolTemperature(water[1], World::TC_Heat, 1.5f, false);
  ASSERT_EQ(effects(), 1);
  const Orvane::Particle& puff = world().mEffectParticles->mParticles[0];
  EXPECT_FLOAT_EQ(puff.mPosition.x, at.x);
  EXPECT_FLOAT_EQ(puff.mPosition.y, at.y);
  // The gap to the previous position is the puff's drift, at most 0.1 on each axis either way; the
  // 1e-5 allows for float rounding.
  EXPECT_LE(std::fabs(puff.mPreviousPosition.x - at.x), 0.1f + 1e-5f);
  EXPECT_LE(std::fabs(puff.mPreviousPosition.y - at.y), 0.1f + 1e-5f);
  EXPECT_GE(puff.mTextureIndex, 72);
  EXPECT_LE(puff.mTextureIndex, 75);
  EXPECT_EQ(puff.mUserFlag, 0);
}

// A removed particle, a negative index, an index far past the slots and fluid 9 must all give 0
// from both calls. The loop does not use slot() or alive(), which would index with these values
// unchecked.
TEST_F(WorldTemperatureTest, DeadOrMissingParticlesHaveNoPool) {
  const ParticleDescription d = add(ZC::FT_WATER, centre(20, 20));
  world().mFluids->removeParticle(d);
  const ParticleDescription cases[] = {d, ParticleDescription(ZC::FT_WATER, -1),
                                       ParticleDescription(ZC::FT_WATER, 100000), ParticleDescription(9, 0)};
  for (const ParticleDescription& c : cases) {
    EXPECT_EQ(world().changePoolTemperature(c, World::TC_Heat, 1.5f, false), 0);
    EXPECT_EQ(world().changePoolWithTemperatureAndCollision(c, World::TC_Heat, 1.5f, false), 0);
  }
  EXPECT_EQ(live(ZC::FT_STEAM), 0);
  EXPECT_EQ(effects(), 0);
}

// cells is the size of the touched region; loud tells whether its melting sounds, which starts at
// 8 cells.
struct IceCase {
  int cells;
  bool loud;
};

// The second region lies two rows down, with an empty row between, so its 3 cells and its one
// frozen entry must outlast every case.
TEST_F(WorldTemperatureTest, HeatMeltsIceRegionsIntoTheirFrozenWater) {
  const IceCase cases[] = {{7, false}, {8, true}, {1, false}};
  for (const IceCase& c : cases) {
    SCOPED_TRACE(c.cells);
    fresh();
    playedSinceLastLook(51);
    paint(10, 10, 10 + c.cells - 1, 10, ZC::MT_ICE);
    paint(10, 12, 12, 12, ZC::MT_ICE);  // a region of its own, not touched
    // Frozen water in every other cell; one entry already emptied.
    int frozen = 0;
    // Both 7 and 8 cells give entries at x = 10, 12, 14 and 16. The one at 10 is then set to 0, so
    // 3 drops are expected; a single cell leaves none. The emptied entry must be erased along with
    // the others.
    for (int x = 10; x < 10 + c.cells; x += 2, ++frozen) world().mFrozenParticleCells[GridCell(x, 10)] = 1;
    world().mFrozenParticleCells[GridCell(10, 10)] = 0;
    --frozen;
    world().mFrozenParticleCells[GridCell(11, 12)] = 1;
    EXPECT_EQ(world().changeMaterialPoolTemperature(GridCell(10, 10), World::TC_Heat), c.cells);
    EXPECT_EQ(live(ZC::FT_WATER), frozen);
    EXPECT_EQ(count(ZC::MT_ICE), 3);
    EXPECT_EQ(world().mFrozenParticleCells.size(), 1u);
    EXPECT_EQ(playedSinceLastLook(51), c.loud);
  }
}

// The ice is 5 by 2, so cold and neutral return 10 and change nothing. The frozen entry in it
// would show up as live water if either of them melted the ice.
TEST_F(WorldTemperatureTest, OnlyHeatOnIceChangesAMaterialPool) {
  paint(10, 10, 14, 11, ZC::MT_ICE);
  paint(30, 30, 32, 30, ZC::MT_DIRT);
  world().mFrozenParticleCells[GridCell(11, 11)] = 1;
  EXPECT_EQ(world().changeMaterialPoolTemperature(GridCell(12, 10), World::TC_Cool), 10);
  EXPECT_EQ(world().changeMaterialPoolTemperature(GridCell(12, 10), World::TC_Neutral), 10);
  EXPECT_EQ(world().changeMaterialPoolTemperature(GridCell(31, 30), World::TC_Heat), 3);
  // A cell off the grid has no pool and must return 0.
  EXPECT_EQ(world().changeMaterialPoolTemperature(GridCell(-1, 3), World::TC_Heat), 0);
  EXPECT_EQ(count(ZC::MT_ICE), 10);
  EXPECT_EQ(count(ZC::MT_DIRT), 3);
  EXPECT_EQ(live(ZC::FT_WATER), 0);
}

// The two regions must melt independently: the call on the first may erase only its own frozen
// entries and leave those of the second for the next round.
TEST_F(WorldTemperatureTest, TheShippedIceImageMeltsRegionByRegion) {
  Zelvo::World& w = steppedFixture("ice");
  ASSERT_NE(w.mFluids, nullptr);
  const int water = w.mFluids->getParticlesForFluid(ZC::FT_WATER)->mLiveCount;
  const IceCase cases[] = {{7, false}, {8, true}};
  const GridCell corner[] = {GridCell(20, 4), GridCell(6, 4)};
  for (int i = 0; i < 2; ++i) {
    playedSinceLastLook(51);
    const size_t entries = w.mFrozenParticleCells.size();
    int inRegion = 0;
    // Entries are told apart by column: under 5 from the corner means columns 16 to 24 for the
    // first region and 2 to 10 for the second, which do not overlap.
    for (const auto& e : w.mFrozenParticleCells) inRegion += std::abs(e.first.x - corner[i].x) < 5 ? 1 : 0;
    EXPECT_EQ(w.changeMaterialPoolTemperature(corner[i], World::TC_Heat), cases[i].cells);
    EXPECT_EQ(w.mFrozenParticleCells.size(), entries - size_t(inRegion));
    EXPECT_EQ(playedSinceLastLook(51), cases[i].loud);
  }
  EXPECT_EQ(count(ZC::MT_ICE), 0);
  EXPECT_EQ(w.mFrozenParticleCells.size(), 0u);
  // Compared with the count taken before melting, as the map may hold water of its own; the two
  // regions together release 4 drops.
  EXPECT_EQ(w.mFluids->getParticlesForFluid(ZC::FT_WATER)->mLiveCount, water + 4);
}

// One region of 90 * 120 = 10800 cells, touched in the middle, with frozen water in a third of
// them: 3600 entries. All of them must be gone afterwards, including those whose water found no
// free slot.
TEST_F(WorldTemperatureTest, IceOverTheWholeGridMeltsAtOnce) {
  Zelvo::World& w = build();
  feedPixels(w, 90, 120, 90, std::vector<Orvane::Color>(90 * 120, ZC::LevelEditorPalette[ZC::MT_ICE]));
  ASSERT_NE(w.mCells, nullptr);
  ASSERT_EQ(w.mFrozenParticleCells.size(), size_t(90 * 120 / 3));
  EXPECT_EQ(w.changeMaterialPoolTemperature(GridCell(45, 60), World::TC_Heat), 90 * 120);
  EXPECT_TRUE(w.mFrozenParticleCells.empty());
  for (size_t i = 0; i < w.mCells->size(); ++i) ASSERT_EQ((*w.mCells)[i].material, ZC::MT_EMPTY) << i;
  // More water was frozen in than a fluid holds: the rest is lost.
  EXPECT_EQ(w.mFluids->getParticlesForFluid(ZC::FT_WATER)->mLiveCount, ZC::NUM_PARTICLES);
}

TEST_F(WorldTemperatureTest, FluidExplosionHeatLightsOilOnlyJustOutsideItsRadius) {
  struct RingCase {
    float distance;
    bool lit;
  };
  const RingCase cases[] = {{6.99f, false}, {7.0f, true}, {7.14f, true}, {7.15f, false}, {20.0f, false}};
  const Vector2 c = centre(32, 32);
  std::vector<ParticleDescription> oil;
  for (size_t i = 0; i < 5; ++i) {
    // Each alone in its pool, on its own side of the centre.
    const float angle = float(i) * 1.2566371f;
    // The angle is a fifth of a turn, so neighbours near the ring are over 8 units apart and
    // lighting one cannot reach another through its pool.
    oil.push_back(add(ZC::FT_OIL, c + Vector2(std::cos(angle), std::sin(angle)) * cases[i].distance));
  }
  // Its distance of 7.05 is inside the ring, but it is removed before the call. Were its dead slot
  // lit, the burning count would be 3 instead of 2.
  const ParticleDescription gone = add(ZC::FT_OIL, c + Vector2(0.0f, -7.05f));
  world().mFluids->removeParticle(gone);
  world()._heatOilInRing(c, 7.0f);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(alive(oil[i]), !cases[i].lit) << cases[i].distance;
  EXPECT_EQ(live(ZC::FT_BURNINGOIL), 2);
  EXPECT_EQ(live(ZC::FT_OIL), 3);
}

// The counterpart of the wood test below: burning algae lights the oil that touches it, and no
// more of the pool.
TEST_F(WorldTemperatureTest, OilOnBurningAlgaeLightsOnlyItself) {
  paint(30, 30, 30, 30, ZC::MT_ALGAE);
  world().mAlgaeDots[GridCell(30, 30)].burnAmount = 0.2f;
  const ParticleDescription touching = add(ZC::FT_OIL, centre(30, 30));
  const std::vector<ParticleDescription> hot = {add(ZC::FT_OIL, centre(30, 28)),
                                                add(ZC::FT_OIL, centre(28, 28))};
  // Hot enough for a selective heat search to take them, so their survival shows that the algae
  // did not spread the fire through the hot pool.
  for (const ParticleDescription& d : hot) slot(d).mTemperature = ZC::TEMP_THRESHOLD;
  world()._resolveParticleCollisions();
  EXPECT_FALSE(alive(touching));
  EXPECT_EQ(live(ZC::FT_BURNINGOIL), 1);
  for (const ParticleDescription& d : hot) EXPECT_TRUE(alive(d));
}

// The touching oil and seven hot ones make a pool of 8. One pass lights six, leaving 2 hot and the
// cold one: 3 oil.
TEST_F(WorldTemperatureTest, OilOnBurningWoodSetsItsHotPoolAlightSixAtATime) {
  paint(30, 30, 30, 30, ZC::MT_WOOD);
  // A surface cell: the pass pushes the touching oil out through its top before it burns.
  World::MaterialInfo& wood = at(30, 30);
  // paint() sets burnAmount to 0 and makes no surface segment, so these fields must be filled in
  // after it. The segment runs along the cell's top edge, 0.4 above the centre and 0.8 long.
  wood.burnAmount = 1;
  wood.collisionStatus = World::CS_Surface;
  wood.segmentStart = centre(30, 30) + Vector2(-0.4f, 0.4f);
  wood.segmentEnd = centre(30, 30) + Vector2(0.4f, 0.4f);
  add(ZC::FT_OIL, centre(30, 30));
  // Hot oil around the wood, in the open; cold oil beside it stays out of the selective pool.
  for (int i = 0; i < 7; ++i) slot(add(ZC::FT_OIL, centre(27 + i, 28))).mTemperature = ZC::TEMP_THRESHOLD;
  // Near enough to be part of an ordinary pool, but at temperature 0, so it has to come through
  // the pass unlit.
  const ParticleDescription cold = add(ZC::FT_OIL, centre(29, 32));
  world()._resolveParticleCollisions();
  EXPECT_EQ(live(ZC::FT_BURNINGOIL), 6);
  EXPECT_EQ(live(ZC::FT_OIL), 3);
  EXPECT_TRUE(alive(cold));
}

}  // namespace
