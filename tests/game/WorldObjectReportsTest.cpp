// What the world does with its objects' reports, through the receivers it installs on the
// objects of a loaded level: spout spray and sounds, vacuum loop bookkeeping and ribbons, star
// seed effects and the death statistic, switches, bombs, collectibles and emitter drops.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>

#include "world/GameState.h"
#include "IO/DatabaseManager.h"
#include "world/objects/BloatleVacuum.h"
#include "world/objects/Bomb.h"
#include "world/objects/Collectible.h"
#include "world/objects/Fan.h"
#include "world/objects/IcyHot.h"
#include "world/objects/Spout.h"
#include "world/objects/StarSeed.h"
#include "world/objects/Switch.h"
#include "game/SharedConstants.h"
#include "Utilities/AchievementManager.h"
#include "WorldObjectsFixture.h"

namespace ZelvoTest {

namespace {

using Orvane::SoundEffectInstance;

// Most tests load a small level, fetch an object with find, fill in one of its report structures
// and invoke the callback the world has installed on it; what the world made of the report is then
// read from its fields, effect particles and sound groups. Others run world steps so that the
// objects report by themselves. Objects belong to the level just loaded, so a test that goes
// through a table of cases loads a level and looks its object up again for each one. A second
// fixture further down adds a game database for the statistic of killed seeds.
class WorldObjectReportsTest : public WorldObjectsTest {};

TEST_F(WorldObjectReportsTest, EveryObjectGetsTheVacuumReceiversAndItsKindsOwn) {
  level(object("spout", "10,10", spoutProps("/Zelvo/Objects/open_spout.hs")) +
        object("out", "20,10",
               prop("Type", "portalspout") + prop("Filename", "/Zelvo/Objects/portal_spout.hs")) +
        object("fan", "30,10", fanProps()) +
        object("block", "40,10", prop("Filename", "/Zelvo/Objects/block.hs")) +
        object("bloatle", "50,10",
               prop("Type", "bloatlevacuum") + prop("Filename", "/Zelvo/Objects/bloatlevacuum.hs")));
  for (Zelvo::InteractiveObject* o : world().mObjects) {
    SCOPED_TRACE(o->getName());
    EXPECT_TRUE(o->mVacuumStateCallback);
    EXPECT_TRUE(o->mVacuumActiveCallback);
  }
  // The casts are unchecked: each one relies on the definition file or the Type property above
  // giving the named object that class.
  EXPECT_TRUE(static_cast<Zelvo::Spout*>(find("spout"))->mActivityCallback);
  // A portal spout pours what a door releases and reports nothing.
  EXPECT_FALSE(static_cast<Zelvo::Spout*>(find("out"))->mActivityCallback);
  EXPECT_TRUE(static_cast<Zelvo::Fan*>(find("fan"))->mSwitchCallback);
  EXPECT_TRUE(static_cast<Zelvo::Fan*>(find("fan"))->mWindCallback);
  EXPECT_TRUE(static_cast<Zelvo::BloatleVacuum*>(find("bloatle"))->mTriggerCallback);
}

struct SpoutCase {
  const char* name;
  // Put into mPendingLoads; at 1 the world must let the report pass without sound, spray or an
  // active spout.
  int pending;
  // Slots run from 0 to 5, so -1 and 9 have no loop of their own but still spray.
  int fluid;
  bool mute;
  bool vacuum;
  bool sound;
  int sprays;
  bool vacuumTimer;
};

TEST_F(WorldObjectReportsTest, SpoutReportsSprayAndKeyTheLoopsByFluid) {
  const SpoutCase cases[] = {
      {"water", 0, ZC::FT_WATER, false, true, true, 1, true},
      {"while loading", 1, ZC::FT_WATER, false, true, false, 0, false},
      {"muted", 0, ZC::FT_WATER, true, true, false, 1, false},
      {"steam keeps the vacuum quiet", 0, ZC::FT_STEAM, false, true, true, 1, false},
      {"relay drain passing on", 0, -1, false, false, false, 1, false},
      {"fluid past the slots", 0, 9, false, false, false, 1, false},
  };
  for (const SpoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Zelvo::World& w = level(object("spout", "20,20", spoutProps("/Zelvo/Objects/open_spout.hs")));
    auto* spout = static_cast<Zelvo::Spout*>(find("spout"));
    ASSERT_TRUE(spout->mActivityCallback);
    w.mPendingLoads = c.pending;
    Zelvo::Spout::SpoutCallbackData data = {spout,   1,       Orvane::Vector2(3, 4), c.fluid, 0.0f, c.mute,
                                            nullptr, c.vacuum};
    spout->mActivityCallback->invoke(&data);
    EXPECT_EQ(c.sprays, effects());
    const bool slot = c.fluid >= 0 && c.fluid < 6;
    for (int t = 0; t < 6; ++t) {
      // 0.3 is expected in the slot of the reported fluid alone. For water that sounds, its group
      // 80 + fluid has played and the other five slots stay at 0.
      EXPECT_EQ(c.sound && t == c.fluid ? 0.3f : 0.0f, w.mSpoutSoundVolumes[size_t(t)]) << t;
      EXPECT_EQ(c.sound && t == c.fluid, groupPlayed(80 + t)) << t;
    }
    EXPECT_EQ(6u, w.mSpoutSoundVolumes.size());
    EXPECT_EQ(c.vacuumTimer ? 0.25f : 0.0f, w.mSpoutVacuumSoundTimer);
    // The level's rules hear of every spout that reports once the level has loaded.
    EXPECT_EQ(c.pending == 0 ? 1u : 0u, w.mGameState->mActiveSpouts.count("spout"));
    if (slot && c.sound) {
      // A loop still running is kept running, not started again.
      sounds()->mSoundGroups.erase(unsigned(80 + c.fluid));
      // The group's record has just been erased, so groupPlayed would turn true again if this
      // second report started the loop anew.
      spout->mActivityCallback->invoke(&data);
      EXPECT_FALSE(groupPlayed(80 + c.fluid));
    }
  }
}

TEST_F(WorldObjectReportsTest, PouringSpoutStartsItsLoopInTheStep) {
  Zelvo::World& w = level(object("spout", "32,10", spoutProps("/Zelvo/Objects/open_spout.hs")));
  // Nothing is invoked by hand: within 30 steps the spout has to pour water, report it and so get
  // its loop in slot 1, group 81, playing.
  for (int i = 0; i < 30; ++i) w.update(rate());
  EXPECT_GT(live(ZC::FT_WATER), 0);
  EXPECT_TRUE(groupPlayed(81));
  EXPECT_EQ(SoundEffectInstance::SES_Playing, w.mSpoutSounds[1]->getState());
  EXPECT_GT(effects(), 0);
}

TEST_F(WorldObjectReportsTest, VacuumLoopKeepsItsStateUntilItsLastUserGoesOff) {
  Zelvo::World& w = level(object("a", "20,20", fanProps()) + object("b", "40,20", fanProps()));
  auto* a = static_cast<Zelvo::Fan*>(find("a"));
  auto* b = static_cast<Zelvo::Fan*>(find("b"));
  w.update(rate());
  ASSERT_TRUE(a->mOn && b->mOn);
  // The flag counts the fans in use, and the state is a countdown that both share: two fans on
  // still take only one rate() off it per step.
  EXPECT_EQ(2, w.mFanSoundFlags[0]);
  EXPECT_EQ(ZC::FAN_ACTIVATE_LENGTH - rate(), w.mFanSoundStates[0]);
  a->mVacuumOn = false;
  w.update(rate());
  EXPECT_EQ(1, w.mFanSoundFlags[0]);
  // Losing one of two users must not restart the countdown: it has now gone down by two steps.
  EXPECT_EQ(ZC::FAN_ACTIVATE_LENGTH - 2 * rate(), w.mFanSoundStates[0]);
  EXPECT_EQ(SoundEffectInstance::SES_Playing, w.mFanSounds[0]->getState());
  b->mVacuumOn = false;
  w.update(rate());
  EXPECT_EQ(0, w.mFanSoundFlags[0]);
  // With the last user gone the state starts afresh from 0, and the same update has already added
  // one step.
  EXPECT_EQ(rate(), w.mFanSoundStates[0]);
}

TEST_F(WorldObjectReportsTest, VacuumReportsWithoutTheirLoopsOnlyCount) {
  // Only group 10 is listed, so the vacuum loops are not to be had. It is set before level so that
  // the world loaded there gets it.
  mSoundList = "<SoundList><Group id=\"10\"><Sound filename=\"/Zelvo/Audio/click.wav\"/></Group></SoundList>";
  Zelvo::World& w = level(object("a", "20,20", fanProps()));
  Zelvo::InteractiveObject* fan = find("a");
  ASSERT_TRUE(fan->mVacuumStateCallback);
  const int before = w.mFanSoundFlags[0];
  // There are two slots, 0 and 1. Kind 2 is the first past the end, -1 and 99 are out of range as
  // well, and of the four only kind 0 may raise the count in slot 0.
  for (int kind : {0, 2, -1, 99}) {
    Zelvo::InteractiveObject::ActiveStateCallbackData on = {fan, kind, true};
    fan->mVacuumStateCallback->invoke(&on);
  }
  EXPECT_EQ(2u, w.mFanSoundFlags.size());
  EXPECT_EQ(before + 1, w.mFanSoundFlags[0]);
  EXPECT_EQ(-1.0f, w.mFanSoundStates[0]);
  for (int i = 0; i < 3; ++i) w.update(rate());
  EXPECT_TRUE(w.mFanSounds[0].isNull());
}

TEST_F(WorldObjectReportsTest, VacuumRibbonsFlowIntoADrainAndOutOfAFan) {
  Zelvo::World& w = level(object("v", "32,32", fanProps()));
  Zelvo::InteractiveObject* fan = find("v");
  w.mLastFrameTime = rate();
  ASSERT_GE(fan->mVacuumShapeIndex, 0);
  for (int kind : {1, 0}) {
    SCOPED_TRACE(kind);
    // Kind 1 and kind 0 have separate sets, so the counts do not mix.
    Orvane::RibbonParticleSet<10>* set = kind == 1 ? w.mRibbons : w.mTopRibbons;
    for (int i = 0; i < 400; ++i) {
      Zelvo::InteractiveObject::VacuumActiveCallbackData data = {fan, kind};
      fan->mVacuumActiveCallback->invoke(&data);
    }
    // One call in ten makes a ribbon.
    EXPECT_GT(set->mLiveCount, 15);
    // 400 calls at one in ten give about 40; the wide limits of 15 and 80 keep chance from failing
    // the test.
    EXPECT_LT(set->mLiveCount, 80);
    for (const auto& p : set->mParticles) {
      if (!p.mAlive) continue;
      // Ribbons of kind 1 start with part of their life used up: with a total of 2 they have 1.25
      // left, while those of kind 0 have the full 2.
      EXPECT_NEAR(kind == 1 ? 0.625f * p.mTotalLifetime : p.mTotalLifetime, p.mLifetime, 1e-5f);
      // The fade time lies between 0.5 and 0.6 of the total, so 1.0 to 1.2 for a total of 2; the
      // 1e-5 allows for rounding.
      EXPECT_GE(p.mFadeTime, 0.5f * p.mTotalLifetime - 1e-5f);
      EXPECT_LE(p.mFadeTime, 0.6f * p.mTotalLifetime + 1e-5f);
      if (kind == 0) {
        EXPECT_TRUE(p.mUserInt == 0 || p.mUserInt == 2);
      }
    }
  }
  // No vacuum polygon, no ribbon.
  fan->mVacuumShapeIndex = -1;
  const int before = w.mRibbons->mLiveCount;
  // At one in ten, 100 calls would give about ten ribbons, so an unchanged count is hardly an
  // accident.
  for (int i = 0; i < 100; ++i) {
    Zelvo::InteractiveObject::VacuumActiveCallbackData data = {fan, 1};
    fan->mVacuumActiveCallback->invoke(&data);
  }
  EXPECT_EQ(before, w.mRibbons->mLiveCount);
}

struct SeedCase {
  const char* file;
  int state;
  int particles;
  int texture;
  int group;
};

TEST_F(WorldObjectReportsTest, SeedChangesShowAndSoundByStateAndKind) {
  const SeedCase cases[] = {
      {"/Zelvo/Objects/star.hs", Zelvo::SS_Full, 7, 76, 10},
      {"/Zelvo/Objects/star_steam.hs", Zelvo::SS_Full, 7, 76, 11},
      {"/Zelvo/Objects/star.hs", Zelvo::SS_Dead, 1, 47, 12},
      {"/Zelvo/Objects/star_sludge.hs", Zelvo::SS_Dead, 1, 48, 12},
      {"/Zelvo/Objects/star.hs", Zelvo::SS_Teleport, 1, 76, 13},
  };
  mSoundList = soundsLoadedOnDemand();
  ASSERT_NE(std::string::npos, mSoundList.find("<Group id=\"10\">"));
  for (const SeedCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.state));
    Zelvo::World& w = level(object("s", "32,32", starProps(c.file)));
    auto* seed = static_cast<Zelvo::StarSeed*>(find("s"));
    ASSERT_TRUE(seed->mStateCallback);
    Zelvo::StarSeed::StarSeedCallbackData data = {seed,
                                                  c.state,
                                                  seed->getWorldPosition(),
                                                  true,
                                                  0,
                                                  0,
                                                  false,
                                                  seed->getWorldPosition(),
                                                  seed->mAllowedFluid,
                                                  seed->mGnomeType};
    seed->mStateCallback->invoke(&data);
    EXPECT_EQ(c.particles, effects());
    for (const auto& p : w.mEffectParticles->mParticles)
      if (p.mAlive && p.mTextureIndex != 77) {
        EXPECT_EQ(c.texture, p.mTextureIndex);
      }
    for (int group : {10, 11, 12, 13}) EXPECT_EQ(group == c.group, groupPlayed(group)) << group;
    // Every particle stays at the seed except the hatch sparks, which fly outward.
    w.update(rate());
    for (const auto& p : w.mEffectParticles->mParticles) {
      if (!p.mAlive) continue;
      // One step after the report, a spark has to be more than 0.1 from the seed; 1e-4 leaves room
      // for rounding in the rest.
      const float moved = (p.mPosition - seed->getWorldPosition()).length();
      if (p.mTextureIndex == 77) {
        EXPECT_GT(moved, 0.1f);
      } else {
        EXPECT_LT(moved, 1e-4f);
      }
    }
  }
}

TEST_F(WorldObjectReportsTest, SwitchSoundPlaysWhileAnySwitchIsOn) {
  Zelvo::World& w = level(object("a", "20,20", switchProps("/Zelvo/Objects/switch_momentary.hs")) +
                          object("b", "40,20", switchProps("/Zelvo/Objects/switch_flip.hs")));
  auto* a = static_cast<Zelvo::Switch*>(find("a"));
  auto* b = static_cast<Zelvo::Switch*>(find("b"));
  ASSERT_FALSE(w.mSwitchSound.isNull());
  const auto report = [](Zelvo::Switch* sw, int event) {
    Zelvo::Switch::SwitchCallbackData data = {sw, event};
    sw->mSwitchCallback->invoke(&data);
  };
  report(a, Zelvo::Switch::SE_On);
  report(b, Zelvo::Switch::SE_On);
  // A repeated report of a switch that is on must not enter it twice; the list keeps the order in
  // which the switches came on.
  report(a, Zelvo::Switch::SE_On);
  EXPECT_EQ((std::vector<Zelvo::InteractiveObject*>{a, b}), w.mActiveSwitches);
  EXPECT_EQ(1u, w.mSwitchAnims.count(b));
  EXPECT_EQ(0u, w.mSwitchAnims.count(a));
  report(a, Zelvo::Switch::SE_Off);
  EXPECT_EQ(SoundEffectInstance::SES_Playing, w.mSwitchSound->getState());
  // A switch that is not on changes nothing.
  report(a, Zelvo::Switch::SE_Off);
  EXPECT_EQ(SoundEffectInstance::SES_Playing, w.mSwitchSound->getState());
  report(b, Zelvo::Switch::SE_Off);
  EXPECT_TRUE(w.mActiveSwitches.empty());
  // The sound is paused, not dropped, and the next switch to come on sets it playing again.
  EXPECT_EQ(SoundEffectInstance::SES_Paused, w.mSwitchSound->getState());
  report(b, Zelvo::Switch::SE_On);
  EXPECT_EQ(SoundEffectInstance::SES_Playing, w.mSwitchSound->getState());
}

TEST_F(WorldObjectReportsTest, SwitchThatStartsOnIsNotChangedByThePlayer) {
  Zelvo::World& w =
      level(object("flip", "20,20", switchProps("/Zelvo/Objects/switch_flip.hs") + prop("StartOn", "1")) +
            object("other", "40,20", switchProps("/Zelvo/Objects/switch_flip.hs")));
  auto* flip = static_cast<Zelvo::Switch*>(find("flip"));
  ASSERT_TRUE(flip->mOn);
  // The switch counts as active from loading on, yet is missing from the changed ones, even after
  // steps have run.
  EXPECT_EQ((std::vector<Zelvo::InteractiveObject*>{flip}), w.mActiveSwitches);
  EXPECT_TRUE(w.mGameState->mChangedSwitches.empty());
  for (int i = 0; i < 5; ++i) w.update(rate());
  EXPECT_TRUE(w.mGameState->mChangedSwitches.empty());
  auto* other = static_cast<Zelvo::Switch*>(find("other"));
  Zelvo::Switch::SwitchCallbackData data = {other, Zelvo::Switch::SE_On};
  other->mSwitchCallback->invoke(&data);
  EXPECT_EQ(std::set<std::string>{"other"}, w.mGameState->mChangedSwitches);
}

TEST_F(WorldObjectReportsTest, LitBombSmokesAndItsBlastClearsTheTerrain) {
  Zelvo::World& w =
      level(object("bomb", "32,32", prop("Type", "bomb") + prop("Filename", "/Zelvo/Objects/bomb.hs")));
  auto* bomb = static_cast<Zelvo::Bomb*>(find("bomb"));
  paint(20, 20, 44, 44, ZC::MT_DIRT);
  const int dirt = count(ZC::MT_DIRT);
  Zelvo::Bomb::BombCallbackData lit = {bomb, Zelvo::Bomb::BS_Lit, bomb->getWorldPosition(), 5.0f, 100.0f};
  bomb->mStateCallback->invoke(&lit);
  EXPECT_EQ((std::vector<Zelvo::InteractiveObject*>{bomb}), w.mLitBombs);
  EXPECT_EQ(dirt, count(ZC::MT_DIRT));
  // The same report with another state, so any difference in the terrain comes from the state.
  Zelvo::Bomb::BombCallbackData blast = lit;
  blast.state = Zelvo::Bomb::BS_Blast;
  bomb->mStateCallback->invoke(&blast);
  EXPECT_LT(count(ZC::MT_DIRT), dirt);
  EXPECT_GT(count(ZC::MT_DIRT), 0);
}

// The shipped levels place a collectible by its definition alone: the first chapter's three
// definitions name the collectible row they unlock, so that finding them opens the chapter's
// bonus level; a level may still name another.
TEST_F(WorldObjectReportsTest, AShippedCollectibleNamesItsRow) {
  const struct {
    const char* file;
    const char* levelId;  // empty: the level names none
    const char* id;
  } cases[] = {
      {"/Zelvo/Objects/col_duck.hs", "", "col_duck"},
      {"/Zelvo/Objects/col_boot.hs", "", "col_boot"},
      {"/Zelvo/Objects/col_clock.hs", "", "col_clock"},
      {"/Zelvo/Objects/col_duck.hs", "duck", "duck"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.levelId);
    std::string properties = prop("Type", "collectible") + prop("Filename", c.file);
    // A CollectibleID in the level goes before the one in the definition: col_duck.hs gives
    // col_duck by itself, but duck when the level says so.
    if (*c.levelId) properties += prop("CollectibleID", c.levelId);
    level(object("item", "32,32", properties));
    const auto* item = static_cast<const Zelvo::Collectible*>(find("item"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(c.id, item->mCollectibleID);
  }
}

TEST_F(WorldObjectReportsTest, CollectedItemStartsTheBurstAndTellsTheScreen) {
  Zelvo::World& w =
      level(object("item", "32,32",
                   prop("Type", "collectible") + prop("Filename", "/Zelvo/Objects/col_duck.hs") +
                       prop("CollectibleID", "duck")));
  auto* item = static_cast<Zelvo::Collectible*>(find("item"));
  ASSERT_TRUE(item->mCollectedCallback);
  std::vector<Zelvo::World::CollectibleCallbackData> told;
  // Plays the part of the screen: it copies each report, so the test can read it after the call
  // has ended.
  struct Screen : Orvane::Callback {
    explicit Screen(std::vector<Zelvo::World::CollectibleCallbackData>* out) : out(out) {}
    void invoke(void* data) override {
      out->push_back(*static_cast<Zelvo::World::CollectibleCallbackData*>(data));
    }
    std::vector<Zelvo::World::CollectibleCallbackData>* out;
  };
  Zelvo::Collectible::CollectedCallbackData data = {item};
  // Without the screen's callback the burst still starts.
  item->mCollectedCallback->invoke(&data);
  EXPECT_EQ(2, w.mCollectedCollectibleState);
  w.mCollectibleCallback = Orvane::SharedPtr<Orvane::Callback>(new Screen(&told));
  item->mCollectedCallback->invoke(&data);
  // Only the second collection is told, as the first came before the callback was set.
  ASSERT_EQ(1u, told.size());
  EXPECT_EQ(item->mCollectibleID, told[0].id);
  EXPECT_EQ(item->getWorldPosition(), told[0].position);
  EXPECT_EQ(item->getSpriteWorldSize(), told[0].size);
  EXPECT_EQ(item->mColor, told[0].color);
  EXPECT_EQ(item->getWorldPosition(), w.mCollectedCollectiblePos);
  for (int i = 0; i < 3; ++i) w.update(rate());
  // Three steps take the state from 2 to -1, and by then the burst has made ten particles.
  EXPECT_EQ(-1, w.mCollectedCollectibleState);
  EXPECT_EQ(10, effects());
}

TEST_F(WorldObjectReportsTest, CondensedSteamDripsADropThatIsDrawable) {
  Zelvo::World& w =
      level(object("ice", "32,32", prop("Type", "icyhot") + prop("Filename", "/Zelvo/Objects/icicle.hs")));
  auto* ice = static_cast<Zelvo::IcyHot*>(find("ice"));
  ASSERT_TRUE(ice->mCondenseCallback);
  // Three kinds are reported, but the count of 1 below shows that just one of them leaves a drop.
  for (int kind : {0, 2, 1}) {
    Zelvo::IcyHot::CondenseData data = {kind, Orvane::Vector2(10, 10)};
    ice->mCondenseCallback->invoke(&data);
  }
  ASSERT_EQ(1, w.mTopParticles->mLiveCount);
  const auto& drop = w.mTopParticles->mParticles[0];
  EXPECT_GE(drop.mTextureIndex, 107);
  EXPECT_LE(drop.mTextureIndex, 109);
  EXPECT_LT(size_t(drop.mTextureIndex), w.mEffectTextures.size());
  EXPECT_NEAR(10.0f, drop.mPosition.x, 0.5f);
  // The previous position is higher, so the drop sets out downward.
  EXPECT_GT(drop.mPreviousPosition.y, drop.mPosition.y);
  EXPECT_GE(drop.mFadeTime, 0.975f);
  EXPECT_LE(drop.mFadeTime, 1.125f);
}

// The player's statistic in a game database of the test's own; the achievement's row starts at 0.
class WorldSeedDeathTest : public WorldObjectsTest {
protected:
  void SetUp() override {
    WorldObjectsTest::SetUp();
    // A failed ASSERT in the base only returns from the base's SetUp, so this one has to check and
    // stop itself.
    if (HasFatalFailure()) return;
    const std::string path = testOutputDir() + "/game.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
    // TimesFailed starts at 19, one short of the limit, as a decoy: a seed's death must leave it
    // alone. The tables are created without IF NOT EXISTS, so the file must not hold them yet.
    const char* sql =
        "CREATE TABLE PlayerData (ID INTEGER PRIMARY KEY, EventName TEXT NOT NULL UNIQUE, EventValue "
        "INTEGER NOT NULL DEFAULT 0, EventStringValue TEXT NOT NULL DEFAULT '');"
        "CREATE TABLE Achievements (ID TEXT NOT NULL UNIQUE, LevelFile TEXT, HasViewed INTEGER NOT NULL "
        "DEFAULT 0,"
        " PercentComplete REAL NOT NULL DEFAULT 0, Hidden INTEGER NOT NULL DEFAULT 0, PreEarnedDescription "
        "TEXT,"
        " EarnedDescription TEXT, FacebookDescription TEXT, Image TEXT, Points INTEGER NOT NULL DEFAULT 0,"
        " SortingGroup INTEGER NOT NULL DEFAULT 0);"
        "INSERT INTO PlayerData (ID, EventName, EventValue) VALUES (1, 'TimesFailed', 19),"
        " (2, 'RubberDuckiesKilled', 0);"
        "INSERT INTO Achievements (ID) VALUES ('ACH_KILLBELL_CHINA');";
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
    // This connection is closed before DatabaseManager opens the same file, so nothing here holds
    // on to it.
    sqlite3_close(db);
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(path, ZC::GAME_DB_ID));
  }
  void TearDown() override {
    // The database is closed before the base clears up, the reverse of the order in SetUp.
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    WorldObjectsTest::TearDown();
  }
  static int value(const char* event) {
    // EventName is unique, so the sum covers one row and is simply its value.
    return Orvane::DatabaseManager::sumColAsInt(ZC::GAME_DB_ID, "EventValue", "PlayerData",
                                                std::string("EventName='") + event + "'");
  }
};

struct DeathCase {
  int before;
  bool reported;
};

TEST_F(WorldSeedDeathTest, TheTwentiethKilledSeedEarnsTheAchievementOnce) {
  // The report comes on the change from 19 to 20 and on no other: 18 goes to 19 and 20 to 21
  // without it, and -1 stays -1.
  const DeathCase cases[] = {{18, false}, {19, true}, {20, false}, {-1, false}};
  for (const DeathCase& c : cases) {
    SCOPED_TRACE(c.before);
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "UPDATE PlayerData SET EventValue=" + std::to_string(c.before) +
                            " WHERE EventName='RubberDuckiesKilled'"));
    ASSERT_TRUE(
        Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, "UPDATE Achievements SET PercentComplete=0"));
    Orvane::AchievementManager* achievements = Orvane::AchievementManager::getInstancePtr();
    // Loaded after the reset in the database, so the 100 reached by one case is not still in
    // memory for the next.
    achievements->loadAchievements(ZC::GAME_DB_ID, "Achievements");
    level(object("s", "32,32", starProps("/Zelvo/Objects/star.hs")));
    // The report is not built by hand: the seed's own killMe has to set off the callback.
    static_cast<Zelvo::StarSeed*>(find("s"))->killMe();
    // -1 marks a statistic that is not counted.
    EXPECT_EQ(c.before == -1 ? -1 : c.before + 1, value("RubberDuckiesKilled"));
    EXPECT_EQ(19, value("TimesFailed"));
    // Checked first, because operator[] below would quietly add an entry for a missing key.
    ASSERT_EQ(1u, achievements->mAchievementMap.count("ACH_KILLBELL_CHINA"));
    EXPECT_EQ(c.reported ? 100.0f : 0.0f,
              achievements->mAchievementMap["ACH_KILLBELL_CHINA"]->percentComplete);
  }
}

}  // namespace

}  // namespace ZelvoTest
