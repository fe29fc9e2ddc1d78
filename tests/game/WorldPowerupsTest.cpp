// The power-ups in a loaded level: film and prefill on every seed, the magnet's fans on the
// living seeds, following them, and going one per step once their seeds are gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "world/objects/Fan.h"
#include "world/objects/StarSeed.h"
#include "WorldObjectsFixture.h"

namespace ZelvoTest {

namespace {

class WorldPowerupsTest : public WorldObjectsTest {
protected:
  Zelvo::World& seeds() {
    return level(object("a", "16,32", starProps("/Zelvo/Objects/star.hs")) +
                 object("b", "32,32", starProps("/Zelvo/Objects/star_steam.hs")) +
                 object("c", "48,32", starProps("/Zelvo/Objects/star.hs")));
  }
  // The cast is unchecked, so the name must belong to a seed that is still in the level.
  Zelvo::StarSeed* seed(const char* name) { return static_cast<Zelvo::StarSeed*>(find(name)); }

  // Every magnet fan is in the level once, and no record names anything else.
  void expectRecordsPointIntoTheLevel() {
    const std::vector<Zelvo::InteractiveObject*>& objects = world().mObjects;
    std::set<Zelvo::InteractiveObject*> seen;
    for (const auto& record : world().mPowerups) {
      if (record.seed) {
        // The search compares addresses without reading through them, so a stale pointer fails the
        // check instead of being dereferenced.
        EXPECT_NE(objects.end(), std::find(objects.begin(), objects.end(), record.seed));
      }
      if (!record.fan) continue;
      EXPECT_NE(objects.end(), std::find(objects.begin(), objects.end(), record.fan));
      // insert() reports false for a fan already in the set, which catches two records sharing one
      // fan.
      EXPECT_TRUE(seen.insert(record.fan).second);
    }
    for (Zelvo::InteractiveObject* o : objects)
      if (o->mType == Zelvo::IOT_Fan) {
        // This is the opposite direction: a fan in the level that no record names would never be
        // taken away. It presumes that the level has no fans of its own.
        EXPECT_EQ(1u, seen.count(o));
      }
  }
};

TEST_F(WorldPowerupsTest, FilmAndPrefillReachEverySeed) {
  seeds();
  world().setAcitveFillWater(true);
  world().powerup(Zelvo::StarSeed::PU_Prefill);
  world().powerup(Zelvo::StarSeed::PU_Film);
  EXPECT_TRUE(world().mFillWaterPowerup);
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_TRUE(seed(name)->mPrefillPowerup) << name;
    EXPECT_TRUE(seed(name)->mFilmPowerup) << name;
  }
}

TEST_F(WorldPowerupsTest, MagnetFansRideTheLivingSeedsOnly) {
  seeds();
  // No step runs after this, so the dead seed is still in the level and still gets a record, but
  // an inactive one without a fan.
  seed("b")->killMe();
  world().activateMegnet();
  EXPECT_EQ(2, fans());
  for (const auto& record : world().mPowerups) {
    EXPECT_EQ(record.seed != seed("b"), record.active);
    EXPECT_EQ(record.seed != seed("b"), record.fan != nullptr);
    if (!record.fan) continue;
    auto* fan = static_cast<Zelvo::Fan*>(record.fan);
    EXPECT_TRUE(fan->mPowerupFan);
    EXPECT_EQ(&world(), fan->mWorld);
    EXPECT_EQ(70.0f, fan->mVacuumForce);
    EXPECT_EQ("/Zelvo/Objects/vacuum_drain.hs", fan->mFileName);
  }
  expectRecordsPointIntoTheLevel();
  // A seed that moves takes its fan along in the next step.
  seed("a")->setLocalPosition(seed("a")->getLocalPosition() + Orvane::Vector2(2, 1));
  world().update(rate());
  for (const auto& record : world().mPowerups)
    if (record.active) {
      EXPECT_EQ(record.seed->getWorldPosition(), record.fan->getWorldPosition());
    }
}

TEST_F(WorldPowerupsTest, FansOfRemovedSeedsGoOnePerStep) {
  seeds();
  world().activateMegnet();
  ASSERT_EQ(3, fans());
  seed("a")->killMe();
  seed("c")->killMe();
  world().update(rate());
  // The seeds are gone from the level and from the records; one of their fans went with them.
  EXPECT_EQ(3u, world().mObjects.size());
  // Three seeds and three fans make six objects; less two seeds and one fan, three remain: seed b,
  // its fan and one fan whose seed is gone. That last one goes in the next step.
  EXPECT_EQ(2, fans());
  expectRecordsPointIntoTheLevel();
  world().update(rate());
  EXPECT_EQ(1, fans());
  expectRecordsPointIntoTheLevel();
  world().update(rate());
  // A further step must not touch the fan of the living seed b.
  EXPECT_EQ(1, fans());
  EXPECT_EQ(1u, world().mPowerups.size());
}

TEST_F(WorldPowerupsTest, ASecondMagnetDoublesNoFanAndLeavesNoneBehind) {
  seeds();
  world().activateMegnet();
  seed("c")->killMe();
  world().update(rate());
  ASSERT_EQ(2, fans());
  world().activateMegnet();
  // Seeds a and b already have fans, so two more activations must leave the count at two. The
  // steps that follow would show a surplus fan being removed late.
  world().activateMegnet();
  EXPECT_EQ(2, fans());
  expectRecordsPointIntoTheLevel();
  for (int i = 0; i < 3; ++i) world().update(rate());
  EXPECT_EQ(2, fans());
  seed("a")->killMe();
  seed("b")->killMe();
  // Fans leave one per step, so two of them need two steps; the third is to spare.
  for (int i = 0; i < 3; ++i) world().update(rate());
  EXPECT_EQ(0, fans());
  // Every fan switched itself off again on the way out, so the loop fades.
  EXPECT_EQ(0, world().mFanSoundFlags[0]);
}

TEST_F(WorldPowerupsTest, MagnetFanWhoseDefinitionFailsNeverJoins) {
  // Replaced before the magnet asks for it. The root element is not the one a definition has, so
  // loading the fan fails.
  mFiles->mFiles["/Zelvo/Objects/vacuum_drain.hs"] = "<NotAnObject/>";
  seeds();
  world().activateMegnet();
  EXPECT_EQ(0, fans());
  EXPECT_EQ(0, world().mPendingLoads);
  // The records exist even so, with a null fan, and the full steps below must cope with that.
  for (const auto& record : world().mPowerups) EXPECT_EQ(nullptr, record.fan);
  for (int i = 0; i < 3; ++i) {
    world().preUpdate(rate());
    world().update(rate());
    world().postUpdate(rate());
  }
  EXPECT_EQ(3u, world().mObjects.size());
}

TEST_F(WorldPowerupsTest, SeedHatchingUnderTheMagnetTakesItsFanAway) {
  level(object("s", "32,32", starProps("/Zelvo/Objects/star.hs")));
  Zelvo::StarSeed* s = seed("s");
  s->mParticlesToHatch = 3;
  world().activateMegnet();
  ASSERT_EQ(1, fans());
  // Twelve particles in three rows of four beside the seed, more than the three it needs. For i =
  // 5 the offset is 5 % 4 - 1.5 = -0.5 across and 1 * 0.5 + 1 = 1.5 along y.
  for (int i = 0; i < 12; ++i)
    add(ZC::FT_WATER,
        s->getWorldPosition() + Orvane::Vector2(float(i % 4) - 1.5f, float(i / 4) * 0.5f + 1.0f));
  bool hatched = false;
  for (int i = 0; i < 600 && fans() > 0; ++i) {
    world().update(rate());
    // The order of the tests matters: s is read only after it is found to be still the first
    // object, because the seed leaves the level during this loop and the pointer may then be
    // stale.
    hatched =
        hatched || (!world().mObjects.empty() && s == world().mObjects[0] && s->mState == Zelvo::SS_Full);
  }
  EXPECT_TRUE(hatched);
  EXPECT_EQ(0, fans());
  EXPECT_TRUE(world().mObjects.empty());
  EXPECT_TRUE(world().mPowerups.empty());
}

}  // namespace

}  // namespace ZelvoTest
