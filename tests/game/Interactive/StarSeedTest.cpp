// The star seed: judging particles by fluid, timing and temperature, sponges, the hatch, death
// and its reports, and the power-ups.
#include <gtest/gtest.h>

#include <memory>

#include "fluids/Fluids.h"
#include "world/objects/StarSeed.h"
#include "ObjectStepFixture.h"
#include "fluids/ParticleDescription.h"
#include "ReportRecorder.h"

using Orvane::Vector2;
using Zelvo::StarSeed;
using ZelvoTest::props;
using ZelvoTest::ReportRecorder;

namespace {

// Feeds particles to a star seed and checks what it takes, what kills it and what it tells its
// listeners. seed() loads one and puts two recorders on its callbacks, one for state changes and
// one for hatching and dying. report() then offers a particle and returns whether the seed took
// it. Between absorbs a seed leaves fluid alone, so most tests call waitPeriod() before they
// report. The recorder pointers belong to the seed made last, and deaths() reads from them, so
// seed() has to come first.
class StarSeedTest : public ZelvoTest::FluidObjectTest {
protected:
  StarSeed& seed(const Orvane::PropertyList& level = Orvane::PropertyList(),
                 const char* file = "/Zelvo/Objects/star.hs") {
    StarSeed& s = adopt(new StarSeed(Vector2(0, 0), 0, Vector2(1, 1), Zelvo::SS_Filling));
    s.init(file, level, Orvane::SharedPtr<Orvane::Callback>());
    // The recorders are put on after init(), so whatever the seed reports while loading is not
    // among the records.
    mStates = ReportRecorder<StarSeed::StarSeedCallbackData>::into(s.mStateCallback);
    mStars = ReportRecorder<StarSeed::StarChangeData>::into(s.mStarCallback);
    return s;
  }

  // Steps until a little more than one absorb period has passed.
  void waitPeriod() { step(10); }

  int deaths() const {
    int n = 0;
    // Hatching and dying arrive through the same callback, so the records are told apart by their
    // flag and their number alone does not give the deaths.
    for (const auto& r : mStars->records) n += r.died ? 1 : 0;
    return n;
  }

  ReportRecorder<StarSeed::StarSeedCallbackData>* mStates = nullptr;
  ReportRecorder<StarSeed::StarChangeData>* mStars = nullptr;
};

TEST_F(StarSeedTest, FiveWaterParticlesOnePerPeriodHatchItAndTheSixthFindsNoShape) {
  StarSeed& s = seed();
  ASSERT_FALSE(s.mShapes.empty());
  for (int i = 0; i < 5; ++i) {
    waitPeriod();
    EXPECT_TRUE(report(s, ZC::FT_WATER, Vector2(0, 0))) << i;
  }
  EXPECT_EQ(Zelvo::SS_Full, s.mState);
  // One state report per absorbed particle: the first four still say filling and the fifth says
  // full. The star callback fires once, for the hatch.
  ASSERT_EQ(5u, mStates->records.size());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Zelvo::SS_Filling, mStates->records[size_t(i)].state);
  EXPECT_EQ(Zelvo::SS_Full, mStates->records[4].state);
  ASSERT_EQ(1u, mStars->records.size());
  EXPECT_TRUE(mStars->records[0].hatched);
  // Hatching empties the shapes, which is how a sixth particle is kept out: contains() finds
  // nothing to hit.
  EXPECT_TRUE(s.mShapes.empty());
  EXPECT_TRUE(s.mGlobalShapes.empty());
  int shape = -1;
  EXPECT_FALSE(s.contains(Vector2(0, 0), shape));
  EXPECT_EQ("FULL", s.mSprites[size_t(s.mFillSpriteIndex)].sprite->getCurrentAnimation()->getName());
  step(16);
  EXPECT_TRUE(s.mFlaggedForRemoval);
}

TEST_F(StarSeedTest, AFasterStreamIsLeftAloneBetweenAbsorbs) {
  StarSeed& s = seed();
  waitPeriod();
  EXPECT_TRUE(report(s, ZC::FT_WATER, Vector2(0, 0)));
  // The eight steps stay inside the absorb period, while the ten of waitPeriod() go past it. A
  // change of the period has to keep it between the two, or these tests lose their meaning.
  for (int i = 0; i < 8; ++i) {
    step(1);
    EXPECT_FALSE(report(s, ZC::FT_WATER, Vector2(0, 0))) << i;
  }
  EXPECT_EQ(1, s.mAbsorbedCount);
}

TEST_F(StarSeedTest, JudgesFluidAndTemperature) {
  struct Case {
    const char* name;
    Orvane::PropertyList level;
    int fluid;
    float temperature;
    bool film;
    bool dies;
  } cases[] = {
      {"steam after the period", Orvane::PropertyList(), ZC::FT_STEAM, 0, false, true},
      {"steam reaching a sponge after the period", props({{"IsSponge", "1"}}), ZC::FT_STEAM, 0, false, true},
      {"hot water, normal", props({{"FluidTemperature", "normal"}}), ZC::FT_WATER, 5, false, true},
      {"hot water, any", props({{"FluidTemperature", "ANY"}}), ZC::FT_WATER, 5, false, false},
      {"cold water, hot", props({{"FluidTemperature", "hot"}}), ZC::FT_WATER, -5, false, true},
      {"cold water, cold", props({{"FluidTemperature", "cold"}}), ZC::FT_WATER, -5, false, false},
      {"toxic water", Orvane::PropertyList(), ZC::FT_TOXICWATER, 0, false, true},
      {"toxic water with the film", Orvane::PropertyList(), ZC::FT_TOXICWATER, 0, true, false},
      {"oil, allowed", props({{"AllowedFluid", "oil"}}), ZC::FT_OIL, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StarSeed& s = seed(c.level);
    // The film must be on before the particle arrives. With it, toxic water is absorbed like the
    // proper fluid and counts toward the hatch.
    if (c.film) s.usePowerup(StarSeed::PU_Film);
    waitPeriod();
    // A deadly particle is taken as well, so the return value is true in both outcomes. The
    // difference shows in the state and in the count, which stays 0 when the seed dies.
    EXPECT_TRUE(report(s, c.fluid, Vector2(0, 0), c.temperature));
    EXPECT_EQ(c.dies ? Zelvo::SS_Dead : Zelvo::SS_Filling, s.mState);
    EXPECT_EQ(c.dies ? 0 : 1, s.mAbsorbedCount);
    EXPECT_EQ(c.dies ? 1 : 0, deaths());
  }
}

TEST_F(StarSeedTest, ASpongeSoaksWithinThePeriodAndDigestsOneAtATime) {
  StarSeed& s = seed(props({{"IsSponge", "1"}, {"NumParticlesToHatch", "3"}}));
  waitPeriod();
  EXPECT_TRUE(report(s, ZC::FT_WATER, Vector2(0, 0)));
  EXPECT_FALSE(report(s, ZC::FT_STEAM, Vector2(0, 0))) << "the ignored fluid is left within the period";
  EXPECT_TRUE(report(s, ZC::FT_WATER, Vector2(0, 0)));
  EXPECT_TRUE(report(s, ZC::FT_WATER, Vector2(0, 0)));
  // One particle is absorbed and two are waiting, and 1 + 2 already equals the hatch count of 3,
  // so a fourth is refused. The steam in between neither harmed the seed nor took up a place.
  EXPECT_FALSE(report(s, ZC::FT_WATER, Vector2(0, 0))) << "pending and absorbed would pass the hatch count";
  EXPECT_EQ(2, s.mPendingParticles);
  // No more particles are reported here; the seed works off the two waiting ones by itself as it
  // steps. The limit of 40 steps ends the loop if it does not hatch.
  for (int i = 0; i < 40 && s.mState == Zelvo::SS_Filling; ++i) step(1);
  EXPECT_EQ(Zelvo::SS_Full, s.mState);
  EXPECT_EQ(0, s.mPendingParticles);
  EXPECT_EQ(0, deaths());
}

TEST_F(StarSeedTest, AnUncleanSpongeDies) {
  StarSeed& s = seed(props({{"IsSponge", "1"}}));
  waitPeriod();
  EXPECT_TRUE(report(s, ZC::FT_WATER, Vector2(0, 0)));
  // Within the period the sponge swallows the wrong fluid once and goes on living. Death comes
  // when the next period has passed, and the seed stops being a sponge with it.
  EXPECT_TRUE(report(s, ZC::FT_OIL, Vector2(0, 0)));
  EXPECT_FALSE(report(s, ZC::FT_OIL, Vector2(0, 0))) << "swallowed once";
  waitPeriod();
  EXPECT_EQ(Zelvo::SS_Dead, s.mState);
  EXPECT_FALSE(s.mIsSponge);
  EXPECT_EQ(1, deaths());
}

TEST_F(StarSeedTest, KillMeTwiceReportsOnceAndFlagsBoth) {
  StarSeed& s = seed();
  s.killMe();
  EXPECT_TRUE(s.mFlaggedForRemoval);
  // The flag is cleared by hand to show that the second call sets it again, while the reports stay
  // at one.
  s.mFlaggedForRemoval = false;
  s.killMe();
  EXPECT_TRUE(s.mFlaggedForRemoval);
  EXPECT_FALSE(s.isStarSeedAlive());
  ASSERT_EQ(1u, mStates->records.size());
  EXPECT_EQ(Zelvo::SS_Dead, mStates->records[0].state);
  EXPECT_EQ(1, deaths());
}

TEST_F(StarSeedTest, KeysAndTheirLimits) {
  struct Case {
    const char* name;
    Orvane::PropertyList level;
    int toHatch;
    float blastPower;
    int starType;
  } cases[] = {
      {"defaults", Orvane::PropertyList(), 5, 2000.0f, StarSeed::STT_Normal},
      {"hatch count below 1", props({{"NumParticlesToHatch", "-3"}}), 1, 2000.0f, StarSeed::STT_Normal},
      {"blast not finite", props({{"BlastPower", "nan"}, {"StarType", "Teleport"}}), 5, 2000.0f,
       StarSeed::STT_Teleport},
      {"blast given", props({{"BlastPower", "50"}, {"StarType", "mega"}}), 5, 50.0f, StarSeed::STT_Mega},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StarSeed& s = seed(c.level);
    EXPECT_EQ(c.toHatch, s.mParticlesToHatch);
    EXPECT_EQ(c.blastPower, s.mBlastPower);
    EXPECT_EQ(c.starType, s.mStarType);
  }
}

TEST_F(StarSeedTest, MegaSeedsStayDormantAndTakeNothing) {
  StarSeed& s = seed(props({{"StarType", "mega"}}));
  EXPECT_EQ(Zelvo::SS_Dormant, s.mState);
  // Waiting out the period first makes sure that the particle is refused because the seed is
  // dormant and not because it came too early. The seed was constructed as filling, so it is the
  // star type that puts it to sleep.
  waitPeriod();
  EXPECT_FALSE(report(s, ZC::FT_WATER, Vector2(0, 0)));
  EXPECT_FALSE(s.mVisible);
}

TEST_F(StarSeedTest, PowerupsSetTheirFlagsOnly) {
  struct Case {
    int powerup;
    bool film, prefill;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {-1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.powerup);
    // The flags stay set once a power-up is used, so each case needs a fresh seed. The numbers 2
    // and -1 must leave both flags alone.
    StarSeed& s = seed();
    s.usePowerup(c.powerup);
    EXPECT_EQ(c.film, s.mFilmPowerup);
    EXPECT_EQ(c.prefill, s.mPrefillPowerup);
  }
}

TEST_F(StarSeedTest, SludgeSeedsUseTheirOwnFillAndEye) {
  StarSeed& s = seed(Orvane::PropertyList(), "/Zelvo/Objects/star_sludge.hs");
  EXPECT_EQ(4, s.mFillSpriteIndex);
  EXPECT_EQ(5, s.mEyeSpriteIndex);
  EXPECT_EQ(StarSeed::GT_Sludge, s.mGnomeType);
  EXPECT_EQ(ZC::FT_BLACKOOZE, s.mAllowedFluid);
}

TEST_F(StarSeedTest, ADefinitionWithoutGnomeTypeFailsItsLoad) {
  struct Loaded : Orvane::Callback {
    // Starts at 0, which is neither of the expected results, so a callback that was not called
    // shows up as a failure.
    int result = 0;
    void invoke(void* data) override {
      result = static_cast<Zelvo::InteractiveObject::LoadedCallbackData*>(data)->result;
    }
  };
  auto* loaded = new Loaded();
  StarSeed& s = adopt(new StarSeed(Vector2(0, 0), 0, Vector2(1, 1), Zelvo::SS_Filling));
  // init() is called directly because seed() passes an empty loaded callback. The result is 1 for
  // a seed that loaded and 5 for one refused because its definition lacks the key.
  s.init("/Zelvo/Objects/star.hs", props({{"GnomeType", ""}}), Orvane::SharedPtr<Orvane::Callback>(loaded));
  EXPECT_EQ(1, loaded->result) << "an empty text still names the water gnome";
  auto* refused = new Loaded();
  StarSeed& bare = adopt(new StarSeed(Vector2(0, 0), 0, Vector2(1, 1), Zelvo::SS_Filling));
  bare.init("/Zelvo/Objects/block.hs", Orvane::PropertyList(), Orvane::SharedPtr<Orvane::Callback>(refused));
  EXPECT_EQ(5, refused->result);
}

}  // namespace
