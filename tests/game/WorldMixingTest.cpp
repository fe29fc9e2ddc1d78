// Fluid mixing: the pairs a level registers, what each contact does to its two particles, with
// its sound and puff, the water-on-burning-oil count, and the records the callback skips.
#include <gtest/gtest.h>

#include <vector>

#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::Fluids;
using Zelvo::ParticleDescription;
using Zelvo::World;

namespace {

// Most tests here skip the fluid step and call the world's collision callback directly. contact
// adds two particles and describes them in a record, hear passes a list of records to the
// callback, and the test then looks at particle slots, live counts, effect particles and sound
// groups. Particles are added before hear, because a record only names their slots. The last test
// goes the other way and lets the fluid step find the contacts itself.
class WorldMixingTest : public ZelvoTest::WorldStepTest {
protected:
  // One contact between a new particle of each fluid, a unit apart; first has the lower fluid.
  Fluids::FluidCollisionRecord contact(int a, int b, const Vector2& at) {
    // The fluids may be given in either order: min and max put the lower number in first, so
    // expectations on first and second depend on the fluid numbers, not on the argument order.
    Fluids::FluidCollisionRecord r;
    r.first = add(std::min(a, b), at);
    r.second = add(std::max(a, b), at + Vector2(1.0f, 0.0f));
    r.midpoint = at + Vector2(0.5f, 0.0f);
    return r;
  }

  void hear(std::vector<Fluids::FluidCollisionRecord> records) {
    world()._fluidCollisionCallback_FluidAGradualtoFluidB(&records);
  }

  bool playedSinceLastLook(int group) {
    // Read before the group is freed, since freeing it wipes the trace that groupPlayed looks for
    // and lets the next call report only later plays.
    const bool played = groupPlayed(group);
    sounds()->freeGroup(group, true);
    return played;
  }
};

struct PairCase {
  const char* name;
  int a, b;
  // What the particles of a and b are afterwards.
  int aBecomes, bBecomes;
  int sound;
  int firstImage, images;
};

TEST_F(WorldMixingTest, EachPairTurnsItsParticlesWithItsSoundAndPuff) {
  const PairCase cases[] = {
      {"oil catches fire", ZC::FT_OIL, ZC::FT_BURNINGOIL, ZC::FT_BURNINGOIL, ZC::FT_BURNINGOIL, 610, 83, 3},
      {"toxic water turns oily", ZC::FT_TOXICWATER, ZC::FT_OIL, ZC::FT_OIL, ZC::FT_OIL, 610, 91, 3},
      {"water is poisoned", ZC::FT_WATER, ZC::FT_TOXICWATER, ZC::FT_TOXICWATER, ZC::FT_TOXICWATER, 660, 86,
       5},
  };
  const int kContacts = 20;
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Puffs are random, so a fixed seed before each case makes its std::rand draws repeatable from
    // run to run.
    std::srand(7);
    steppedFixture("blank64");
    std::vector<Fluids::FluidCollisionRecord> records;
    for (int i = 0; i < kContacts; ++i)
      records.push_back(contact(c.a, c.b, centre(10 + 2 * (i % 10), 20 + 10 * (i / 10))));
    // Only the freeing matters here: two cases share group 610, and the check after hear must see
    // a play from this case.
    playedSinceLastLook(c.sound);
    hear(records);
    for (int fluid = 0; fluid < ZC::NUM_FLUID_TYPES; ++fluid) {
      // Both particles of a contact count, so when oil catches fire the expected figures are 20 +
      // 20 = 40 for burning oil and 0 for the rest, oil included.
      const int expected = (c.aBecomes == fluid ? kContacts : 0) + (c.bBecomes == fluid ? kContacts : 0);
      EXPECT_EQ(live(fluid), expected) << fluid;
    }
    EXPECT_TRUE(playedSinceLastLook(c.sound));
    // Each puff is left to chance.
    EXPECT_GT(effects(), 0);
    EXPECT_LT(effects(), kContacts + 1);
    const Orvane::ParticleSet& set = *world().mEffectParticles;
    for (int i = 0; i <= set.mHighestLiveIndex; ++i) {
      const Orvane::Particle& p = set.mParticles[size_t(i)];
      if (!p.mAlive) continue;
      EXPECT_GE(p.mTextureIndex, c.firstImage);
      EXPECT_LT(p.mTextureIndex, c.firstImage + c.images);
      EXPECT_FLOAT_EQ(p.mAngle, 180.0f);
      // Rising from the contact point, growing, not falling.
      EXPECT_GT(p.mPosition.y, p.mPreviousPosition.y);
      EXPECT_FALSE(p.mUserFlag);
      EXPECT_GE(p.mEndSize.x, p.mSize.x);
    }
  }
}

class BlastCounter : public Orvane::Callback {
public:
  void invoke(void*) override { ++mBlasts; }
  int mBlasts = 0;
};

TEST_F(WorldMixingTest, ToxicWaterOnBurningOilExplodesAtTheContactEveryStepARecordArrives) {
  // The shared pointer takes ownership, so this raw pointer is for reading the count only and
  // stays valid while the world holds the callback.
  auto* counter = new BlastCounter();
  world().mExplosionCallback = Orvane::SharedPtr<Orvane::Callback>(counter);
  // The blast of radius 7.826087 wipes toxic water and oil out to 4 beyond it and throws the
  // fluid just outside with power 3185.
  const float reach = 7.826087f + 4.0f;
  for (int step = 1; step <= 2; ++step) {
    SCOPED_TRACE(step);
    const Fluids::FluidCollisionRecord r = contact(ZC::FT_TOXICWATER, ZC::FT_BURNINGOIL, centre(20, 20));
    const Vector2 at = r.midpoint;
    // reach is 11.826087, so 0.02 less or more puts a particle just inside or just outside the
    // limit. Inside it oil is wiped while water stays and gets no force; the water beyond it on
    // the left is pushed along negative x.
    const ParticleDescription oil = add(ZC::FT_OIL, at + Vector2(0.0f, reach - 0.02f));
    const ParticleDescription inside = add(ZC::FT_WATER, at + Vector2(reach - 0.02f, 0.0f));
    const ParticleDescription outside = add(ZC::FT_WATER, at - Vector2(reach + 0.02f, 0.0f));
    // Taken after the particles are added and before the blast; effects of the first round are
    // still live in the second, so only the difference can be compared.
    const int before = effects();
    hear({r});
    EXPECT_EQ(counter->mBlasts, step);
    EXPECT_FALSE(slot(r.first).mAlive);
    EXPECT_FALSE(slot(r.second).mAlive);
    EXPECT_FALSE(slot(oil).mAlive);
    EXPECT_EQ(slot(inside).mForce, Vector2(0, 0));
    EXPECT_NEAR(slot(outside).mForce.x, -3185.0f, 0.5f);
    EXPECT_TRUE(playedSinceLastLook(61));
    // One steam puff, which keeps its size and falls, beside the blast's five flashes.
    int steam = 0;
    const Orvane::ParticleSet& set = *world().mEffectParticles;
    for (const Orvane::Particle& p : set.mParticles) {
      if (!p.mAlive || p.mTextureIndex != 72) continue;
      ++steam;
      EXPECT_TRUE(p.mUserFlag);
      EXPECT_GT(p.mPosition.y, p.mPreviousPosition.y);
    }
    EXPECT_EQ(steam, step);
    EXPECT_EQ(effects(), before + 6);
    world().mFluids->removeParticle(inside);
    world().mFluids->removeParticle(outside);
  }
}

TEST_F(WorldMixingTest, ConvertedParticlesKeepTheirPlace) {
  const Fluids::FluidCollisionRecord r = contact(ZC::FT_OIL, ZC::FT_BURNINGOIL, centre(20, 20));
  // Copied before hear, because conversion moves the particle into another fluid's set and the old
  // slot no longer describes it. The search below therefore goes by exact position.
  const Vector2 was = slot(r.first).mPosition;
  hear({r});
  const Orvane::FluidParticleSet& burning = *world().mFluids->getParticlesForFluid(ZC::FT_BURNINGOIL);
  bool found = false;
  for (const Orvane::FluidParticle& p : burning.mParticles)
    found = found || (p.mAlive && p.mPosition.x == was.x && p.mPosition.y == was.y);
  EXPECT_TRUE(found);
}

TEST_F(WorldMixingTest, WaterAndOilOnlyPushEachOtherApartPerRecord) {
  for (int n : {1, 2, 5}) {
    SCOPED_TRACE(n);
    steppedFixture("blank64");
    const Fluids::FluidCollisionRecord r = contact(ZC::FT_WATER, ZC::FT_OIL, centre(20, 20));
    // The list holds the same record n times. Neither particle is converted, so each copy finds
    // both again and adds its push: five records give -250 on first and 350 on second.
    hear(std::vector<Fluids::FluidCollisionRecord>(size_t(n), r));
    EXPECT_FLOAT_EQ(slot(r.first).mForce.x, 0.0f);
    EXPECT_FLOAT_EQ(slot(r.first).mForce.y, -50.0f * float(n));
    EXPECT_FLOAT_EQ(slot(r.second).mForce.x, 0.0f);
    EXPECT_FLOAT_EQ(slot(r.second).mForce.y, 70.0f * float(n));
    EXPECT_EQ(live(ZC::FT_WATER), 1);
    EXPECT_EQ(live(ZC::FT_OIL), 1);
    EXPECT_EQ(effects(), 0);
  }
}

TEST_F(WorldMixingTest, EveryThirdWaterContactPutsOutOneBurningOilParticle) {
  // The count is the process's: contacts until one quenches leave it at a known state.
  playedSinceLastLook(670);
  // The counter is static and may hold a remainder from earlier contacts, so up to three contacts
  // are made until group 670 tells that one has quenched and the count is back at 0.
  for (int i = 0; i < 3; ++i) {
    hear({contact(ZC::FT_WATER, ZC::FT_BURNINGOIL, centre(40, 40 + 2 * i))});
    if (playedSinceLastLook(670)) break;
  }
  ASSERT_EQ(World::mWaterOnBurningOilContacts, 0);
  const int waterBefore = live(ZC::FT_WATER), burningBefore = live(ZC::FT_BURNINGOIL);
  std::vector<Fluids::FluidCollisionRecord> records;
  for (int i = 0; i < 3; ++i)
    records.push_back(contact(ZC::FT_WATER, ZC::FT_BURNINGOIL, centre(10 + 3 * i, 20)));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // One record per call shows that the count carries over between calls: the first two contacts
    // use up their water alone, the third its water and its oil.
    hear({records[size_t(i)]});
    EXPECT_FALSE(slot(records[size_t(i)].first).mAlive);
    EXPECT_EQ(slot(records[size_t(i)].second).mAlive != 0, i < 2);
    EXPECT_EQ(playedSinceLastLook(670), i == 2);
  }
  EXPECT_EQ(live(ZC::FT_WATER), waterBefore);
  EXPECT_EQ(live(ZC::FT_BURNINGOIL), burningBefore + 2);
  EXPECT_EQ(World::mWaterOnBurningOilContacts, 0);
}

TEST_F(WorldMixingTest, RecordsOfGoneParticlesAndEmptyListsChangeNothing) {
  Fluids::FluidCollisionRecord gone = contact(ZC::FT_OIL, ZC::FT_BURNINGOIL, centre(20, 20));
  world().mFluids->removeParticle(gone.second);
  Fluids::FluidCollisionRecord bad = contact(ZC::FT_WATER, ZC::FT_TOXICWATER, centre(30, 20));
  bad.second.index = 100000;
  Fluids::FluidCollisionRecord negative = bad;
  negative.first.index = -1;
  // 0 replaces the copied 100000, so that the negative index in first is the only one out of
  // range.
  negative.second.index = 0;
  hear({gone, bad, negative});
  hear({});
  world()._fluidCollisionCallback_FluidAGradualtoFluidB(nullptr);
  EXPECT_EQ(live(ZC::FT_OIL), 1);
  EXPECT_EQ(live(ZC::FT_BURNINGOIL), 0);
  EXPECT_EQ(live(ZC::FT_WATER), 1);
  EXPECT_EQ(live(ZC::FT_TOXICWATER), 1);
  EXPECT_EQ(effects(), 0);
}

TEST_F(WorldMixingTest, AParticleConvertedByOneRecordIsSkippedByTheNext) {
  Fluids::FluidCollisionRecord first = contact(ZC::FT_WATER, ZC::FT_TOXICWATER, centre(20, 20));
  Fluids::FluidCollisionRecord again = first;
  // again still names the water slot that first has emptied. It is skipped, leaving three toxic
  // particles: the converted one, its partner and the one added here.
  again.second = add(ZC::FT_TOXICWATER, centre(25, 20));
  hear({first, again});
  EXPECT_EQ(live(ZC::FT_WATER), 0);
  EXPECT_EQ(live(ZC::FT_TOXICWATER), 3);
}

TEST_F(WorldMixingTest, OnlyTheSixReactingPairsAreRegistered) {
  // These are the six unordered pairs that 1, 3, 4 and 5 can form. Their order matters too: the
  // last loop compares it with the order of registration.
  const int pairs[][2] = {{4, 5}, {3, 4}, {3, 5}, {3, 1}, {5, 1}, {1, 4}};
  const Fluids& fluids = *world().mFluids;
  for (int a = 0; a < ZC::NUM_FLUID_TYPES; ++a) {
    for (int b = 0; b < ZC::NUM_FLUID_TYPES; ++b) {
      bool reacting = false;
      for (const auto& p : pairs) reacting = reacting || (p[0] == a && p[1] == b) || (p[0] == b && p[1] == a);
      const Fluids::CollisionBehavior* behaviour = fluids.mBehaviorTable[a * ZC::NUM_FLUID_TYPES + b];
      EXPECT_EQ(behaviour != nullptr, reacting) << a << " " << b;
      if (behaviour) {
        EXPECT_TRUE(bool(behaviour->callback)) << a << " " << b;
      }
    }
  }
  // One callback for all, registered in the table's order.
  ASSERT_EQ(fluids.mBehaviors.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(fluids.mBehaviors[i], fluids.mBehaviorTable[pairs[i][0] * ZC::NUM_FLUID_TYPES + pairs[i][1]]);
    EXPECT_EQ(fluids.mBehaviors[i]->callback.get(), fluids.mBehaviors[0]->callback.get());
  }
}

TEST_F(WorldMixingTest, TouchingFluidsReactThroughTheFluidStepAndOthersDoNot) {
  struct StepCase {
    int a, b;
    bool reacts;
  };
  const StepCase cases[] = {{ZC::FT_WATER, ZC::FT_TOXICWATER, true},
                            {ZC::FT_STEAM, ZC::FT_WATER, false},
                            {ZC::FT_BLACKOOZE, ZC::FT_WATER, false},
                            {ZC::FT_BLACKOOZE, ZC::FT_BURNINGOIL, false}};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " and " << c.b);
    steppedFixture("blank64");
    add(c.a, centre(30, 30));
    add(c.b, centre(30, 30) + Vector2(0.3f, 0.0f));
    // No record is made by hand here; the step has to find the two particles, 0.3 apart, and call
    // the callback.
    world().mFluids->update(rate());
    // Black ooze is aged out by the step itself; the other fluid is what shows a reaction.
    EXPECT_EQ(live(c.b), c.reacts ? 2 : 1);
    if (!c.reacts) {
      EXPECT_EQ(effects(), 0);
    }
  }
}

}  // namespace
