// The level's rules: requirement tokens and what they win or fail, star-seed levels, the dry
// portal and its grace, killed generators, the element counts, the one-cut achievement and the
// world's reports to the state.
#include "world/GameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "world/objects/Door.h"
#include "world/objects/Generator.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "world/objects/StarSeed.h"
#include "world/objects/Switch.h"
#include "LevelMetaText.h"
#include "WorldTouchFixture.h"

namespace ZelvoTest {

namespace {

using Zelvo::GameState;

// What happens during a requirement case, one letter per report: d a seed saved, b a bomb
// explosion, m a mixing explosion, t a finger lifted, p balloon b1 popped by an explosion.
void replay(GameState& state, const std::string& events) {
  // No seed, saved, not failed. A duck requirement counts the report alone and needs no seed
  // behind it.
  Zelvo::StarSeed::StarChangeData saved = {nullptr, true, false};
  Zelvo::InteractiveObject bomb(Orvane::Vector2(), 0, Orvane::Vector2(1, 1), true, false);
  for (char e : events) {
    if (e == 'd') state._starChangeCallback(&saved);
    // The source object makes this a bomb explosion; the same report with null counts as a mixing
    // one.
    if (e == 'b') state._notifyExplosion(Orvane::Vector2(), &bomb);
    if (e == 'm') state._notifyExplosion(Orvane::Vector2(), nullptr);
    if (e == 't') state._notifyTouch();
    // Pops are kept by balloon name with their reason. Reason 6 breaks nopop but satisfies
    // nofingerpop, which reason 0 breaks.
    if (e == 'p') state.mBalloonReasons["b1"] = 6;
  }
}

// portalWon is written into the state before it is asked; won and over are the answers expected.
// Both can be false while the level is still undecided, but they are never both true.
struct RequirementCase {
  const char* text;
  const char* events;
  bool portalWon;
  bool won;
  bool over;
};

// A count that is still short loses only once the portal is done: ducks:2 with one saved is lost
// then, while a third saved seed loses at once, portal or not. A touch limit of 3 allows three
// touches and fails on the fourth. ignoremixing leaves mixing explosions out, so "mmb" counts as
// one. waitforwin:0 lets a level win without its portal: two touches win there but stay undecided
// in the last case.
const RequirementCase kRequirementCases[] = {
    {"ducks:2", "dd", true, true, false},
    {"ducks:2", "d", true, false, true},
    {"ducks:2", "ddd", false, false, true},
    {"explosions:1 onlybombs", "m", false, false, true},
    {"explosions:1 onlybombs", "b", true, true, false},
    // The later of the two flags holds.
    {"explosions:1 onlybombs onlymixing", "m", true, true, false},
    {"explosions:1 onlybombs onlymixing", "b", true, false, true},
    {"explosions:2", "bm", true, false, false},
    {"explosions:1 ignoremixing", "mmb", true, true, false},
    {"nopop:b1", "", true, true, false},
    {"nopop:b1", "p", true, false, true},
    {"touches:3", "ttt", true, true, false},
    {"touches:3", "tttt", true, false, true},
    {"touches:3 waitforwin:0", "tt", false, true, false},
    {"touches:3", "tt", false, false, false},
};

}  // namespace

TEST(GameStateRequirementsTest, TokensDecideWinAndLoss) {
  for (const RequirementCase& c : kRequirementCases) {
    // No fluids are needed, since these rules work on reported events alone.
    GameState state(nullptr);
    std::string text = c.text;
    state.setAdditionalRequirements(text);
    EXPECT_TRUE(state._hasRequirements()) << c.text;
    replay(state, c.events);
    // Stands for the finished portal, so each case can set it without loading a level.
    state.mWon = c.portalWon;
    EXPECT_EQ(state.isGameWon(), c.won) << c.text << " / " << c.events;
    EXPECT_EQ(state.isGameOver(), c.over) << c.text << " / " << c.events;
    EXPECT_EQ(state.mLoseReason, c.over ? GameState::LR_Requirement : GameState::LR_None) << c.text;
  }
}

// Flags only change how other requirements are judged. With none of those present, the portal
// alone decides.
TEST(GameStateRequirementsTest, FlagsAloneAreNoRequirements) {
  GameState state(nullptr);
  std::string text = "onlybombs ignoremixing ignorebombs waitforwin:1 winwait:2";
  state.setAdditionalRequirements(text);
  EXPECT_FALSE(state._hasRequirements());
  EXPECT_FALSE(state.isGameWon());
  // Wins at once although winwait asks for 2 seconds: the wait is served while the state is
  // updated, before mWon is set, and is not looked at when asking for the win.
  state.mWon = true;
  EXPECT_TRUE(state.isGameWon());
  EXPECT_FLOAT_EQ(state.mWinWait, 2.0f);
}

TEST(GameStateRequirementsTest, BadTextDoesNoHarm) {
  // -1 stands for no goal and no limit, as opposed to a real 0.
  struct Case {
    std::string text;
    int duckGoal;
    int touchLimit;
    size_t forbiddenSpouts;
  };
  // The comma after the last name leaves an empty entry, which must not be counted as an eleventh
  // thousandth and first name.
  std::string names = "nospout:";
  for (int i = 0; i < 10000; ++i) names += "s" + std::to_string(i) + ",";
  // A known word with a missing or unreadable number gives 0, and so does a number too large to
  // hold. 0x10 is read as hexadecimal 16. Words are matched with their case, so DUCKS is ignored,
  // and of ducks:2:9 only the 2 counts. A second nospout replaces the list of the first, which
  // leaves one name and not three.
  const Case cases[] = {
      {"ducks", 0, -1, 0},
      {"ducks: touches:x", 0, 0, 0},
      {"ducks:99999999999999999999 touches:0x10", 0, 16, 0},
      {"DUCKS:3 unknown:4 :5 ::: ducks:2:9", 2, -1, 0},
      {"nospout: nospout:,,", -1, -1, 0},
      {"nospout:a,,b nospout:c", -1, -1, 1},
      {names, -1, -1, 10000},
      {std::string(100000, ' ') + "touches:7", -1, 7, 0},
  };
  for (const Case& c : cases) {
    GameState state(nullptr);
    std::string text = c.text;
    state.setAdditionalRequirements(text);
    // Only the first 40 characters go into the message, as two of the texts are very long.
    EXPECT_EQ(state.mDuckGoal, c.duckGoal) << c.text.substr(0, 40);
    EXPECT_EQ(state.mTouchLimit, c.touchLimit) << c.text.substr(0, 40);
    EXPECT_EQ(state.mForbiddenSpouts.size(), c.forbiddenSpouts) << c.text.substr(0, 40);
    // Nothing has happened yet, so even a touch limit of 0 is not passed.
    EXPECT_FALSE(state.isGameOver());
  }
}

TEST(GameStateRequirementsTest, ForbiddenNamesFailWhenTheyAct) {
  GameState state(nullptr);
  std::string text = "nospout:s1 noswitch:w1 noray:r1 nofingerpop:f1";
  state.setAdditionalRequirements(text);
  // The balloon was popped, but not by a finger, so the rule is met and the win stands.
  state.mBalloonReasons["f1"] = 6;
  state.mWon = true;
  EXPECT_TRUE(state.isGameWon());
  Zelvo::Switch other(Orvane::Vector2(), 0, Orvane::Vector2(1, 1));
  // A switch that is not on the list may change freely.
  other.setName("w2");
  Zelvo::Switch::SwitchCallbackData change = {&other, 0};
  state._switchChangeCallback(&change);
  Zelvo::InteractiveObject ray(Orvane::Vector2(), 0, Orvane::Vector2(1, 1), false, false);
  ray.setName("r1");
  Zelvo::InteractiveObject::ActiveStateCallbackData rayOn = {&ray, 0, true};
  state._temperatureRayChangeCallback(&rayOn);
  EXPECT_FALSE(state.isGameOver());
  // The report holds a pointer to the switch and the name is read when it comes in, so the same
  // object now counts as the forbidden one.
  other.setName("w1");
  state._switchChangeCallback(&change);
  EXPECT_TRUE(state.isGameOver());
  // A broken rule beats a finished portal: mWon is still true here.
  EXPECT_FALSE(state.isGameWon());
}

TEST(GameStateRequirementsTest, AFingerPopFailsNoFingerPop) {
  GameState state(nullptr);
  std::string text = "nofingerpop:f1";
  state.setAdditionalRequirements(text);
  state.mWon = true;
  // nofingerpop wants the balloon popped by something other than a finger, so with no pop on
  // record a finished portal does not win yet.
  EXPECT_FALSE(state.isGameWon());
  // Reason 0 is the finger.
  state.mBalloonReasons["f1"] = 0;
  EXPECT_TRUE(state.isGameOver());
}

TEST(GameStateRequirementsTest, ResetKeepsNamesTouchesAndIce) {
  GameState state(nullptr);
  Zelvo::Spout spout(Orvane::Vector2(), 0, Orvane::Vector2(1, 1), nullptr);
  spout.setName("s1");
  state._notifySpoutActivity(&spout);
  // One touch and one explosion of each kind, so there is something to clear and something to
  // keep.
  replay(state, "tbm");
  state._notifyMadeIce();
  // Each member gets a value other than the one reset gives it, so an untouched member would show.
  state.mWon = state.mLost = true;
  state.mLoseReason = 3;
  state.mGraceTimer = -1;
  state.mGraceOver = false;
  state.reset();
  EXPECT_FALSE(state.mWon || state.mLost);
  EXPECT_EQ(state.mLoseReason, 0);
  // Timer at 0 and grace marked as over is the resting state, with no grace running.
  EXPECT_EQ(state.mGraceTimer, 0.0f);
  EXPECT_TRUE(state.mGraceOver);
  EXPECT_EQ(state.mBombExplosions + state.mMixingExplosions, 0);
  // reset is no full clearing: touches, ice and the names of active spouts stay, and whoever wants
  // those gone as well has to do more than call it.
  EXPECT_EQ(state.mTouchCount, 1);
  EXPECT_TRUE(state.mMadeIce);
  EXPECT_EQ(state.mActiveSpouts.count("s1"), 1u);
}

// A loaded level in the stepped 64 x 64 fixture: its meta file written by the test.
class GameStateWorldTest : public WorldTouchTest {
protected:
  void SetUp() override {
    WorldTouchTest::SetUp();
    // The base set-up may have failed fatally and returned early; going on would work with a
    // half-made world.
    if (HasFatalFailure()) return;
    Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
  }
  // These settings are static. Loading a level can switch the storyline and the one-cut test picks
  // a level index, so all three go back to their defaults.
  void TearDown() override {
    Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
    Zelvo::GameSettings::currentLevelPackIndex = 0;
    Zelvo::GameSettings::currentLevelIndex = 0;
    WorldTouchTest::TearDown();
  }

  // A one-door portal whose generator takes the fluids, and the goal drain naming the preset.
  static std::string portalLevel(const std::string& fluids, const std::string& preset = "Zelvo") {
    // The fluids end up as the goal fluids of the state, and the preset on the goal drain picks
    // the storyline. With one door, firstDoor gives the only one.
    return metaObject("portal", "32,40",
                      metaProperty("Type", "portal") + metaProperty("Filename", "/Zelvo/Objects/portal.hs") +
                          metaProperty("NumberDoors", "1")) +
           metaObject(
               "gen", "20,30",
               metaProperty("Type", "generator") + metaProperty("Filename", "/Zelvo/Objects/generator.hs") +
                   metaProperty("ConnectedDoor0", "PORTAL_DOOR_0") + metaProperty("AllowedFluids", fluids)) +
           metaObject("goal", "32,60",
                      metaProperty("Type", "spout") +
                          metaProperty("Filename", "/Zelvo/Objects/basic_drain.hs") +
                          metaProperty("SpoutType", "drain") + metaProperty("Goal", "1") +
                          metaProperty("GoalPreset", preset));
  }
  static std::string seeds(int n) {
    // The seeds stand in a row at x = 10, 18, 26 and so on; five of them end at 42, still inside
    // the 64 wide level.
    std::string body;
    for (int i = 0; i < n; ++i)
      body += metaObject("seed" + std::to_string(i), std::to_string(10 + 8 * i) + ",10",
                         metaProperty("Type", "star") + metaProperty("Filename", "/Zelvo/Objects/star.hs"));
    return body;
  }

  Zelvo::World& load(const std::string& body, const std::string& levelProperties = "") {
    // The same path is written anew each time, so a second call in one test is a reload in the
    // same world with other contents.
    mFiles->mFiles["/TestLevels/blank64.xml"] = "<?xml version=\"1.0\"?><Objects><Properties>" +
                                                levelProperties + "</Properties>" + body + "</Objects>";
    world().loadLevel("/TestLevels/blank64.png", "/TestLevels/blank64.xml",
                      Orvane::SharedPtr<Orvane::Callback>());
    // Not an ASSERT, since those can only be used in functions that return nothing.
    EXPECT_TRUE(world().mLevelLoaded);
    return world();
  }

  // Looked up on each call and not kept, so it also fits the world after a reload.
  GameState& state() { return *world().mGameState; }
  void stepState(int n) {
    // Only the rules advance. Particles and objects stand still, so fluid placed by a test stays
    // where it is and as it is.
    for (int i = 0; i < n; ++i) state().update(rate());
  }
  Zelvo::Generator& generator() {
    for (Zelvo::InteractiveObject* o : world().mObjects)
      if (o->mType == Zelvo::IOT_Generator) return *static_cast<Zelvo::Generator*>(o);
    ADD_FAILURE() << "no generator";
    return *static_cast<Zelvo::Generator*>(world().mObjects.at(0));
  }
  Zelvo::Door& firstDoor() { return *world().mPortals.at(0)->mDoors.at(0); }
  // As seed n of the level reports it, through the callback the world gave it.
  void hatch(int n, bool saved) {
    auto* seed = static_cast<Zelvo::StarSeed*>(world().mStarSeeds.at(size_t(n)));
    // Exactly one of the two flags is set: a seed is either saved or failed.
    Zelvo::StarSeed::StarChangeData change = {seed, saved, !saved};
    ASSERT_TRUE(seed->mStarCallback);
    // Going through the seed's own callback also checks that the world has connected it to the
    // state.
    seed->mStarCallback->invoke(&change);
  }
};

TEST_F(GameStateWorldTest, ADryPortalIsLostOnceTheGraceHasRunOut) {
  load(portalLevel("water"));
  ASSERT_EQ(state().mGoals.size(), 1u);
  ASSERT_EQ(state().mGoalFluids, std::set<ZC::FluidType>{ZC::FT_WATER});
  int lostAt = -1;
  // Steps the whole world and notes the first step at which the level is lost; the bound ends the
  // loop should that never happen.
  for (int step = 1; step <= 60 && lostAt < 0; ++step) {
    world().update(rate());
    if (state().isGameOver()) lostAt = step;
  }
  // The half second of winwait further down takes 30 to 32 steps, about 60 a second, so 36 to 38
  // steps put the grace at a little over 0.6 s. The range leaves room for rounding.
  EXPECT_GE(lostAt, 36);
  EXPECT_LE(lostAt, 38);
  EXPECT_EQ(state().mLoseReason, GameState::LR_NoFluidLeft);
}

TEST_F(GameStateWorldTest, ADryPortalThatIsFullIsNotLost) {
  load(portalLevel("water"));
  // A full door needs no more fluid, so the dry level must not be lost, although 120 steps are
  // over three times the grace.
  firstDoor().mWaterFull = true;
  stepState(120);
  EXPECT_FALSE(state().isGameOver());
  EXPECT_EQ(state().mLoseReason, GameState::LR_None);
}

TEST_F(GameStateWorldTest, TheGraceIsGivenOnce) {
  load(portalLevel("water"));
  // A single dry step starts the grace.
  stepState(1);
  EXPECT_FALSE(state().mGraceOver);
  const Zelvo::ParticleDescription water = add(ZC::FT_WATER, centre(32, 20));
  // Forty steps outlast the grace with water present: it runs out all the same, but costs nothing
  // because the level is no longer dry.
  stepState(40);
  EXPECT_TRUE(state().mGraceOver);
  EXPECT_FALSE(state().isGameOver());
  world().mFluids->removeParticle(water);
  // Dry a second time, the level is lost on the very next step, without a new grace.
  stepState(1);
  EXPECT_TRUE(state().isGameOver());
  EXPECT_EQ(state().mLoseReason, GameState::LR_NoFluidLeft);
}

TEST_F(GameStateWorldTest, BlackOozeCountsOnlyAtNeutralTemperature) {
  const float temperatures[] = {0.0f, ZC::TEMP_THRESHOLD, -ZC::TEMP_THRESHOLD};
  for (float t : temperatures) {
    load(portalLevel("blackooze"));
    const Zelvo::ParticleDescription ooze = add(ZC::FT_BLACKOOZE, centre(32, 20));
    // Set directly on the particle. stepState does not run the fluids, so the temperature holds
    // for all 60 steps.
    slot(ooze).mTemperature = t;
    stepState(60);
    // At either threshold the ooze no longer counts as the portal's fluid; the level is dry and is
    // lost after the grace.
    EXPECT_EQ(state().isGameOver(), t != 0.0f) << t;
  }
}

TEST_F(GameStateWorldTest, AKilledGeneratorLosesByItsKill) {
  struct Case {
    float kill;
    int reason;
  };
  const Case cases[] = {{1, GameState::LR_GeneratorHot},
                        {-1, GameState::LR_GeneratorCold},
                        {0, GameState::LR_GeneratorNeutral}};
  for (const Case& c : cases) {
    for (bool full : {false, true}) {
      load(portalLevel("water"));
      // Water is at hand, so running dry cannot be the reason for the loss.
      add(ZC::FT_WATER, centre(32, 20));
      generator().mKilled = true;
      generator().mKillValue = c.kill;
      firstDoor().mWaterFull = full;
      stepState(1);
      // The reason is noted even when the full door keeps the level from being lost, so a reason
      // alone does not mean that the game is over.
      EXPECT_EQ(state().mLoseReason, c.reason) << c.kill;
      EXPECT_EQ(state().isGameOver(), !full) << c.kill << " full " << full;
    }
  }
}

TEST_F(GameStateWorldTest, TheGoalSpoutsPresetPicksTheStoryline) {
  load(portalLevel("water", "Vroon"));
  EXPECT_EQ(state().mPreset, GameState::SP_Vroon);
  EXPECT_EQ(Zelvo::GameSettings::currentStoryline, ZC::SL_VROON);
  // The second level has to replace the preset and the storyline of the first, both of which
  // outlive a load.
  load(portalLevel("water", "Zelvo"));
  EXPECT_EQ(state().mPreset, GameState::SP_Zelvo);
  EXPECT_EQ(Zelvo::GameSettings::currentStoryline, ZC::SL_ZELVO);
}

TEST_F(GameStateWorldTest, BonusSeedLevelsAreDecidedByTheirSeeds) {
  struct Case {
    int saved, failed;
    bool won, lost, allSaved;
  };
  // Nothing is decided while a seed is open, as the last case shows with 2 saved and 1 to go. With
  // all three reported, 2 saved and 1 failed still win, none saved loses, and only 3 of 3 count as
  // all saved.
  const Case cases[] = {{2, 1, true, false, false},
                        {0, 3, false, true, false},
                        {3, 0, true, false, true},
                        {2, 0, false, false, false}};
  for (const Case& c : cases) {
    load(seeds(3), metaProperty("BonusLevel", "1"));
    ASSERT_EQ(state().mPreset, GameState::SP_StarSeeds);
    ASSERT_EQ(state().mStarGoals.size(), 3u);
    // Runs on through both loops, so the saved and the failed reports go to different seeds.
    int seed = 0;
    for (int i = 0; i < c.saved; ++i) hatch(seed++, true);
    for (int i = 0; i < c.failed; ++i) hatch(seed++, false);
    stepState(1);
    EXPECT_EQ(state().isGameWon(), c.won) << c.saved << "/" << c.failed;
    EXPECT_EQ(state().isGameOver(), c.lost) << c.saved << "/" << c.failed;
    EXPECT_EQ(state().mAllStarsSaved, c.allSaved) << c.saved << "/" << c.failed;
  }
}

TEST_F(GameStateWorldTest, ALevelWithoutPortalOrBonusHasNoGoals) {
  load(portalLevel("water") + seeds(3), metaProperty("BonusLevel", "1"));
  load(seeds(3), metaProperty("BonusLevel", "1"));
  ASSERT_EQ(state().mStarGoals.size(), 3u);
  // The earlier levels' portal and seeds are gone with their goals.
  load(seeds(3));
  EXPECT_TRUE(state().mGoals.empty());
  EXPECT_TRUE(state().mStarGoals.empty());
  // In a bonus level three failed seeds would lose; here they change nothing.
  hatch(0, false);
  hatch(1, false);
  hatch(2, false);
  world().update(rate());
  EXPECT_FALSE(state().isGameOver());
  EXPECT_FALSE(state().isGameWon());
}

TEST_F(GameStateWorldTest, StarGoalCountsStopAtThree) {
  load(portalLevel("water") + seeds(5));
  // All five seeds are kept as goals; only the counts handed out stop at three.
  ASSERT_EQ(state().mStarGoals.size(), 5u);
  // -1 asks for seeds of any type.
  EXPECT_EQ(state().getNumSecondaryGoalsOfType(-1), 3);
  EXPECT_EQ(state().getNumSecondaryGoalsOfType(Zelvo::StarSeed::STT_Normal), 3);
  EXPECT_EQ(state().getNumSecondaryGoalsOfType(Zelvo::StarSeed::STT_Mega), 0);
  // Four saved seeds still count as three.
  for (int i = 0; i < 4; ++i) hatch(i, true);
  EXPECT_EQ(state().getNumSecondaryGoalSuccesses(-1), 3);
  EXPECT_EQ(state().getNumSecondaryGoalFailures(-1), 0);
}

TEST_F(GameStateWorldTest, ASeedLeavingKeepsItsResult) {
  load(portalLevel("water") + seeds(3));
  hatch(0, true);
  Zelvo::StarSeed* seed = static_cast<Zelvo::StarSeed*>(world().mStarSeeds.at(0));
  // The next update of the world takes the flagged seed out of the level.
  seed->mFlaggedForRemoval = true;
  world().update(rate());
  // The goal has to forget its pointer, because the seed is gone, but keeps the saved result for
  // the count.
  EXPECT_EQ(state().mStarGoals.at(0).seed, nullptr);
  EXPECT_EQ(state().getNumSecondaryGoalSuccesses(-1), 1);
}

TEST_F(GameStateWorldTest, ElementCountsOfTemperatureSpouts) {
  struct Case {
    int spoutType;
    int setting;
    bool infinite;
    int fluid;
    int cooling, heating;
  };
  // Setting 2 cools, 1 heats and 0 does neither. An endless open spout of black ooze counts as
  // 999, and one that is not endless counts as 1 with its single queued particle. A touch spout
  // counts as 1 even for water and even when endless, while an open spout pouring water counts for
  // nothing.
  const Case cases[] = {
      {Zelvo::Spout::SPT_OpenSpout, 2, true, ZC::FT_BLACKOOZE, 999, 0},
      {Zelvo::Spout::SPT_OpenSpout, 2, false, ZC::FT_BLACKOOZE, 1, 0},
      {Zelvo::Spout::SPT_TouchSpout, 2, true, ZC::FT_WATER, 1, 0},
      {Zelvo::Spout::SPT_OpenSpout, 2, true, ZC::FT_WATER, 0, 0},
      {Zelvo::Spout::SPT_OpenSpout, 1, true, ZC::FT_BLACKOOZE, 0, 999},
      {Zelvo::Spout::SPT_OpenSpout, 0, true, ZC::FT_BLACKOOZE, 0, 0},
  };
  for (const Case& c : cases) {
    // Starts from an empty level, so the spouts of earlier cases do not add to the counts.
    load("");
    auto* spout = new Zelvo::Spout(centre(10, 10), 0, Orvane::Vector2(1, 1), world().mFluids);
    world().mObjects.push_back(spout);
    spout->mSpoutType = c.spoutType;
    spout->mFluidTemperature = c.setting;
    spout->mInfinite = c.infinite;
    spout->mParticleQueue.push_back(Zelvo::Spout::QueuedParticle{c.fluid, 0});
    EXPECT_EQ(world().coolingElementCount(), c.cooling) << c.spoutType << " " << c.setting << " " << c.fluid;
    EXPECT_EQ(world().heatingElementCount(), c.heating) << c.spoutType << " " << c.setting << " " << c.fluid;
  }
}

TEST_F(GameStateWorldTest, OnlyLiveOozeWarmsOrCools) {
  load("");
  const Zelvo::ParticleDescription hot = add(ZC::FT_BLACKOOZE, centre(20, 20));
  const Zelvo::ParticleDescription cold = add(ZC::FT_BLACKOOZE, centre(24, 20));
  // Ooze left at its own temperature counts on neither side.
  add(ZC::FT_BLACKOOZE, centre(28, 20));
  // Exactly at the threshold is already enough, in both directions.
  slot(hot).mTemperature = ZC::TEMP_THRESHOLD;
  slot(cold).mTemperature = -ZC::TEMP_THRESHOLD;
  EXPECT_EQ(world().heatingElementCount(), 1);
  EXPECT_EQ(world().coolingElementCount(), 1);
  // A removed particle must drop out of the count, cold as it was.
  world().mFluids->removeParticle(cold);
  EXPECT_EQ(world().coolingElementCount(), 0);
}

TEST_F(GameStateWorldTest, WhatTheLevelCanStillProduce) {
  load("");
  auto* spout = new Zelvo::Spout(centre(10, 10), 0, Orvane::Vector2(1, 1), world().mFluids);
  world().mObjects.push_back(spout);
  spout->mParticleQueue.push_back(Zelvo::Spout::QueuedParticle{ZC::FT_OIL, 0});
  EXPECT_TRUE(world().canProduce(ZC::FT_OIL));
  // -1 asks for any fluid at all.
  EXPECT_TRUE(world().hasSpoutFluidType(-1));
  EXPECT_FALSE(world().canProduce(ZC::FT_WATER));
  // A blocked mouth rules the spout out, although the oil is still queued in it.
  spout->mMouthBlocked = true;
  EXPECT_FALSE(world().canProduce(ZC::FT_OIL));
  EXPECT_FALSE(world().hasSpoutFluidType(-1));
  // A converter's fluid needs something in the level to convert.
  world().mProducibleFluids[ZC::FT_STEAM] = true;
  EXPECT_FALSE(world().canProduce(ZC::FT_STEAM));
  add(ZC::FT_WATER, centre(20, 20));
  EXPECT_TRUE(world().canProduce(ZC::FT_STEAM));
  // Endless toxic water counts while a spout still pours it.
  world().mEndlessSpoutFluids[ZC::FT_TOXICWATER] = true;
  // The note that toxic water is endless is not enough without a spout that pours it.
  world().mSpoutToxicWater = false;
  EXPECT_FALSE(world().hasSpoutFluidType(ZC::FT_TOXICWATER));
  world().mSpoutToxicWater = true;
  EXPECT_TRUE(world().hasSpoutFluidType(ZC::FT_TOXICWATER));
  EXPECT_FALSE(world().canProduce(6));
  // Unlike in hasSpoutFluidType, -1 does not mean any fluid here; the answer is simply no.
  EXPECT_FALSE(world().canProduce(-1));
}

TEST_F(GameStateWorldTest, OneCutNeedsExactlyOneDirtStroke) {
  struct Case {
    int dirtStrokes;
    int emptyStrokes;
    int level;
    bool reported;
  };
  // One stroke through dirt is reported and two are not. Strokes through empty space neither spoil
  // it nor count for it, and the second level of the pack does not qualify.
  const Case cases[] = {
      {1, 0, 0, true}, {2, 0, 0, false}, {1, 2, 0, true}, {0, 1, 0, false}, {1, 0, 1, false}};
  for (const Case& c : cases) {
    load("");
    // Both last for the level; the cases share one world.
    world().mDigStrokeCount = 0;
    world().mOneCutReported = false;
    Zelvo::GameSettings::currentLevelPackIndex = 0;
    Zelvo::GameSettings::currentLevelIndex = c.level;
    paint(10, 10, 50, 30, ZC::MT_DIRT);
    // Drawn at y = 50, clear of the painted dirt.
    for (int i = 0; i < c.emptyStrokes; ++i) stroke(1, centre(10, 50), centre(50, 50));
    // The strokes lie at y = 12 and 18, both inside the dirt and 6 apart, so the second finds dirt
    // of its own to cut.
    for (int i = 0; i < c.dirtStrokes; ++i) stroke(1, centre(10, 12 + 6 * i), centre(50, 12 + 6 * i));
    world().checkOneTimeAchievements();
    EXPECT_EQ(world().mOneCutReported, c.reported)
        << c.dirtStrokes << " " << c.emptyStrokes << " " << c.level;
  }
}

TEST_F(GameStateWorldTest, TheWorldReportsTouchesExplosionsAndIce) {
  load("");
  stroke(1, centre(10, 50), centre(20, 50));
  EXPECT_EQ(state().mTouchCount, 1);
  Zelvo::InteractiveObject bomb(centre(40, 40), 0, Orvane::Vector2(1, 1), true, false);
  // The bomb is handed on as the source, which is how the state tells this explosion from the
  // mixing one that follows.
  world()._goExplosion(centre(40, 40), 3, 10, &bomb, false, false);
  world()._goMixExplosion(centre(20, 20));
  EXPECT_EQ(state().mBombExplosions, 1);
  EXPECT_EQ(state().mMixingExplosions, 1);
  EXPECT_FALSE(state().mMadeIce);
  // Cooling a water particle far enough makes ice, and the state must hear of it from the world.
  world().changePoolTemperature(add(ZC::FT_WATER, centre(30, 10)), Zelvo::World::TC_Cool, 1.0f, false);
  EXPECT_TRUE(state().mMadeIce);
}

TEST_F(GameStateWorldTest, AReloadStartsTheRulesAgainWithTheNewFluids) {
  std::string requirements = "touches:2 steamgnomes";
  // Set on the world before loading, since the state receives its requirements with the level.
  world().setLevelRequirements(requirements);
  load(portalLevel("water"));
  EXPECT_EQ(state().mTouchLimit, 2);
  // No fluid was added, so 60 steps are more than enough to lose by the dry portal.
  stepState(60);
  ASSERT_TRUE(state().isGameOver());
  load(portalLevel("water"));
  // The state has to follow the world to its current fluids, or it would look for the portal's
  // water in the wrong place.
  EXPECT_EQ(state().mFluids, world().mFluids);
  EXPECT_FALSE(state().isGameOver());
  EXPECT_EQ(state().mLoseReason, GameState::LR_None);
  add(ZC::FT_WATER, centre(32, 20));
  // As many steps as lost the level before; the water added to the new fluids now prevents that.
  stepState(60);
  EXPECT_FALSE(state().isGameOver());
}

TEST_F(GameStateWorldTest, WinWaitHoldsTheWin) {
  std::string requirements = "ducks:1 winwait:0.5";
  world().setLevelRequirements(requirements);
  load(portalLevel("water"));
  // Keeps the dry portal from losing the level while the win is waiting.
  add(ZC::FT_WATER, centre(32, 20));
  // One saved seed meets ducks:1 exactly, so only the wait is left.
  replay(state(), "d");
  world().mPortals.at(0)->mIsOn = true;
  int steps = 0;
  // The bound of 100 ends the loop if the win never comes.
  while (!state().isGameWon() && steps < 100) {
    stepState(1);
    ++steps;
  }
  // Half a second at about 60 steps a second is 30, with a little room for rounding and for the
  // step that first sees the portal on.
  EXPECT_GE(steps, 30);
  EXPECT_LE(steps, 32);
  EXPECT_FALSE(state().isGameOver());
}

TEST_F(GameStateWorldTest, APortalFinishedWinsTheLevel) {
  load(portalLevel("water"));
  add(ZC::FT_WATER, centre(32, 20));
  stepState(1);
  EXPECT_FALSE(state().isGameWon());
  // Switches the finished portal on by hand; the state notices it in its next update.
  world().mPortals.at(0)->mIsOn = true;
  stepState(1);
  EXPECT_TRUE(state().isGameWon());
  // The overflow is the portal's own number, passed on unchanged.
  EXPECT_EQ(state().getGoalOverflow(), world().mPortals.at(0)->getOverflow());
}

}  // namespace ZelvoTest
