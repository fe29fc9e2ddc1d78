// The storyline character on the level screen, with the shipped game database and content: the
// opening focus, where the portal's spouts, fire wall and touch button go, what a tap does, how
// the gun follows the portal's fluid, how a loss is reported, counted and replayed, and how a win
// opens the doors and runs the character out.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "game/GameMessages.h"
#include "GameScreenFixture.h"
#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "world/objects/Door.h"
#include "world/objects/FireWall.h"
#include "world/objects/Generator.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"

namespace ZelvoTest {

namespace {

using Zelvo::GameSettings;
using Zelvo::GameState;
using Zelvo::Screen_Game_ZelvoStory;

const char* const kGunImage = "/Zelvo/Levels/zelvo/extras-4.png";
const char* const kGunMeta = "/Test/gun.xml";
const char* const kDuckMeta = "/Test/gun_duck.xml";
const char* const kVillainMeta = "/Test/gun_villain.xml";
const char* const kList = "/Zelvo/Animations/KIV_InGame.xml";
constexpr float kScreenGameZelvoStoryFrame = 1.0f / 60.0f;

std::string object(const std::string& name, const char* cell, const std::string& properties) {
  return "<Object name=\"" + name + "\"><GridLocation value=\"" + cell + "\"/><Properties>" + properties +
         "</Properties></Object>";
}

std::string property(const char* name, const char* value) {
  return std::string("<Property name=\"") + name + "\" value=\"" + value + "\"/>";
}

// One portal whose door a generator would feed, its release spout and a fire wall. No relay feeds
// the generator: only a test queues fluid in the door.
std::string gunLevel(bool withCollectible, bool villains = false) {
  std::string xml = "<Objects>";
  // A goal of the villain's kind makes the level the second storyline's, which has no character.
  if (villains)
    xml += object("goal", "80,112",
                  property("Type", "spout") + property("Filename", "/Zelvo/Objects/basic_drain.hs") +
                      property("SpoutType", "drain") + property("Goal", "1") + property("GoalPreset", "Vroon"));
  xml += object("portal", "45,80",
                property("Type", "portal") + property("Filename", "/Zelvo/Objects/portal.hs"));
  // Water, so that the level is not lost for want of it.
  xml += object("source", "15,8",
                property("Type", "spout") + property("Filename", "/Zelvo/Objects/open_spout.hs") +
                    property("FluidType", "water") + property("NumberParticles", "300"));
  xml += object("generator", "45,42",
                property("Type", "generator") + property("Filename", "/Zelvo/Objects/generator.hs") +
                    property("ConnectedDoor0", "PORTAL_DOOR_0"));
  xml += object("release", "45,100",
                property("Type", "portalspout") + property("Filename", "/Zelvo/Objects/portal_spout.hs"));
  xml += object("wall", "20,30",
                property("Type", "firewall") + property("Filename", "/Zelvo/Objects/fire_wall.hs"));
  if (withCollectible)
    xml += object("duck", "70,50",
                  property("Type", "collectible") + property("Filename", "/Zelvo/Objects/col_duck.hs"));
  return xml + "</Objects>";
}

// The shipped list with one animation entry's text replaced.
std::string listWith(const std::string& from, const std::string& to) {
  std::string list = fileText(std::string(ZELVO_BUILD_CONTENT_DIR) + kList);
  const size_t at = list.find(from);
  if (at != std::string::npos) list.replace(at, from.size(), to);
  return list;
}

}  // namespace

// Every list of a message log whose "action" is the one given.
std::vector<Orvane::PropertyList> withAction(const Messages& log, const std::string& action) {
  std::vector<Orvane::PropertyList> found;
  for (const Orvane::PropertyList& list : log.mLists)
    if (list.keyExists("action") && list["action"].asString() == action) found.push_back(list);
  return found;
}

class StoryScreenTest : public GameScreenTest {
protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    // Not the pack's first level, unless a test asks for its opening focus.
    GameSettings::currentLevelIndex = 1;
    GameSettings::currentLevelName = "Z1-2";
    // Played before: a first play of this level opens the power-up's tip over it.
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, "UPDATE LevelInfo SET TimesPlayed = 1"));
    // Each test loads the character from the list it serves.
    Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(0);
    mFiles->mFiles[kGunMeta] = gunLevel(false);
    mFiles->mFiles[kDuckMeta] = gunLevel(true);
    mFiles->mFiles[kVillainMeta] = gunLevel(false, true);
    Orvane::AchievementManager::getInstancePtr()->loadAchievements(ZC::GAME_DB_ID, "Achievements");
  }

  void TearDown() override {
    GameScreenTest::TearDown();
    Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(0);
  }

  Screen_Game_ZelvoStory* start(const char* level, const char* meta = "") {
    Orvane::PropertyList list;
    list.setValueForKey("Level", Orvane::Property(std::string(level)));
    if (*meta) list.setValueForKey("MetaFile", Orvane::Property(std::string(meta)));
    push({Zelvo::ST_Game}, list);
    auto* game = screen<Screen_Game_ZelvoStory>(Zelvo::ST_Game);
    for (int i = 0; i < 200 && game != nullptr && !game->finishedLoading(); ++i) frame();
    return game;
  }

  void leave() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }

  static void run(float seconds) {
    for (float t = 0; t < seconds; t += kScreenGameZelvoStoryFrame) frame(kScreenGameZelvoStoryFrame);
  }

  // Frames until the screen starts its retry fade; the seconds that took (or the cap).
  static float secondsUntilReplay(const Screen_Game_ZelvoStory& game, float cap) {
    float t = 0;
    while (game.mRestartTransition == nullptr && t < cap) {
      frame(kScreenGameZelvoStoryFrame);
      t += kScreenGameZelvoStoryFrame;
    }
    return t;
  }

  static void lose(Screen_Game_ZelvoStory& game, int reason) {
    game.mWorld->mGameState->mLost = true;
    game.mWorld->mGameState->mLoseReason = reason;
    frame(kScreenGameZelvoStoryFrame);
  }

  static Zelvo::Generator* firstGenerator(const Screen_Game_ZelvoStory& game) {
    for (Zelvo::InteractiveObject* object : game.mWorld->mObjects)
      if (object->mType == Zelvo::IOT_Generator) return static_cast<Zelvo::Generator*>(object);
    return nullptr;
  }

  static int timesFailed() {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "EventValue", "PlayerData", "EventName = ?", "",
                                 Orvane::SQLBindings{std::string("TimesFailed")});
    return row.next() ? row.getIntAtIndex(0) : -1;
  }

  static float achieved(const char* id) {
    const auto& map = Orvane::AchievementManager::getInstancePtr()->mAchievementMap;
    const auto found = map.find(id);
    return found == map.end() ? -1.0f : found->second->percentComplete;
  }

  static bool heroIn(const Screen_Game_ZelvoStory& game, const char* group) {
    return game.mCharacter != nullptr && game.mCharacter->isCurrentAnimationMemberOfGroup(group);
  }
};

// The first level of a pack, entered anew, shows the portal first: held 1.5 s (3.0 s in a level
// more than 5 units taller than the view) with the title held back 2.25 s more; a later level, a
// bonus level and a retry do not.
TEST_F(StoryScreenTest, OpeningFocusOnlyOnAFreshFirstLevel) {
  struct Case {
    const char* name;
    const char* level;
    int index;
    bool bonus;
    float delay;
  };
  const Case cases[] = {
      {"first level", kFirstLevel, 0, false, 3.75f},
      {"tall first level", kTall, 0, false, 5.25f},
      {"second level", kFirstLevel, 1, false, 0.0f},
      {"bonus", kFirstLevel, 0, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings::currentLevelIndex = c.index;
    GameSettings::currentLevelIsBonus = c.bonus;
    Screen_Game_ZelvoStory* game = start(c.level);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->mCharacter, nullptr);
    // The frame that finished the loading has already counted the delay down once.
    EXPECT_NEAR(game->mFocusDelay, c.delay > 0 ? c.delay - kScreenGameZelvoStoryFrame : 0.0f, 1e-4f);
    const Orvane::Vector2 home = game->mCameraSize;
    if (c.delay > 0) {
      const float hold = c.delay - 2.25f;
      run(0.1f);
      EXPECT_NEAR(game->mCamera->getSize().x, home.x * ZC::MUDLO_FOCUS_ZOOM_FACTOR, 0.01f);
      run(hold - 0.2f);
      EXPECT_NEAR(game->mCamera->getSize().x, home.x * ZC::MUDLO_FOCUS_ZOOM_FACTOR, 0.01f);
      run(2.5f + 0.3f);
      if (c.level == kFirstLevel) {
        EXPECT_NEAR(game->mCamera->getSize().x, home.x, 0.01f);
      }
    } else {
      EXPECT_FALSE(game->mCameraController->isAnimating());
    }
    game->replayLevel(false);
    for (int i = 0; i < 200 && (game->mRestartTransition != nullptr || !game->finishedLoading()); ++i)
      frame();
    EXPECT_EQ(game->mFocusDelay, 0.0f);
    EXPECT_FALSE(game->mCameraController->isAnimating());
    leave();
  }
}

// The release spout sits at the character's gun and the fire wall above the portal; the touch
// button covers 20 x 20 cells around the character on the screen; the collectible marker shows
// only in a level with a collectible, with that collectible's picture ready.
TEST_F(StoryScreenTest, PortalPartsButtonAndMarkerArePlaced) {
  for (const char* meta : {kGunMeta, kDuckMeta}) {
    SCOPED_TRACE(meta);
    Screen_Game_ZelvoStory* game = start(kGunImage, meta);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->mCharacter, nullptr);
    ASSERT_NE(game->mCharacter->getSkeleton(), nullptr);
    ASSERT_NE(game->mFireWall, nullptr);
    const Orvane::Vector2 hero = game->mCharacter->getSkeleton()->getWorldPosition();
    const Orvane::Vector2 portal = game->mWorld->getPortalPosition();
    EXPECT_NEAR(game->mFireWall->getWorldPosition().x, portal.x, 1e-3f);
    EXPECT_NEAR(game->mFireWall->getWorldPosition().y, portal.y + 1.5f, 1e-3f);
    int spouts = 0;
    for (Zelvo::InteractiveObject* object : game->mWorld->mObjects) {
      const bool spout = object->mType == Zelvo::IOT_Spout || object->mType == Zelvo::IOT_PortalSpout;
      if (!spout || static_cast<Zelvo::Spout*>(object)->mSpoutType != Zelvo::Spout::SPT_PortalSpout) continue;
      ++spouts;
      EXPECT_NEAR(object->getWorldPosition().x, hero.x + 2.0f, 1e-3f);
      EXPECT_NEAR(object->getWorldPosition().y, hero.y + 2.5f, 1e-3f);
    }
    EXPECT_EQ(spouts, 1);

    frame();
    Orvane::Widget* button = game->mWidgetMgr->getWidget(240);
    ASSERT_NE(button, nullptr);
    const Orvane::Vector2 centre = game->mCamera->getPosition();
    const Orvane::Vector2 size = game->mCamera->getSize();
    const Orvane::Vector2 screenSize = Orvane::ScreenCoord::sScreenSize;
    const Orvane::Vector2 now = game->mCharacter->getSkeleton()->getWorldPosition();
    EXPECT_NEAR(button->getLocalPosition().x, (now.x - (centre.x - size.x / 2)) / size.x * screenSize.x,
                0.05f);
    EXPECT_NEAR(button->getLocalPosition().y, ((centre.y + size.y / 2) - now.y) / size.y * screenSize.y,
                0.05f);
    const float cells = 20 * game->mWorld->mCellSize;
    EXPECT_NEAR(button->mBaseSize.x, cells / size.x * screenSize.x, 0.01f);
    EXPECT_NEAR(button->mBaseSize.y, cells / size.y * screenSize.y, 0.01f);

    const bool duck = std::string(meta) == kDuckMeta;
    auto* frameLabel = static_cast<Orvane::Widget_Label*>(game->mWidgetMgr->getWidget(105));
    auto* icon = static_cast<Orvane::Widget_Label*>(game->mWidgetMgr->getWidget(106));
    auto* picture = static_cast<Orvane::Widget_Label*>(game->mWidgetMgr->getWidget(300));
    ASSERT_NE(frameLabel, nullptr);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(frameLabel->mVisible, duck);
    EXPECT_FALSE(icon->mVisible);
    if (duck) {
      EXPECT_EQ(frameLabel->mBGColor.a, 255);
      EXPECT_EQ(icon->mBGTexture.get(), picture->mBGTexture.get());
    }
    leave();
  }
}

// A tap makes the character wave and earns the achievement, except while the title or the
// opening focus holds, while the gun is out, while a wave runs and once the level has ended.
TEST_F(StoryScreenTest, TapOnTheCharacter) {
  struct Case {
    const char* name;
    void (*arrange)(Screen_Game_ZelvoStory&);
    bool waves;
  };
  const Case cases[] = {
      {"playing", [](Screen_Game_ZelvoStory&) {}, true},
      {"title showing", [](Screen_Game_ZelvoStory& g) { g.mTitleTime = 1; }, false},
      {"focus delay", [](Screen_Game_ZelvoStory& g) { g.mFocusDelay = 1; }, false},
      {"gun out",
       [](Screen_Game_ZelvoStory& g) {
         g.mCharacter->playAnimationFromGroup("GunOut", Orvane::APM_PlayOnce, -1, false);
       },
       false},
      {"wave running", [](Screen_Game_ZelvoStory& g) { g.mTapPlaying = true; }, false},
      {"won", [](Screen_Game_ZelvoStory& g) { g.mIsWon = true; }, false},
      {"lost", [](Screen_Game_ZelvoStory& g) { g.mIsLost = true; }, false},
  };
  Screen_Game_ZelvoStory* game = start(kFirstLevel);
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->mCharacter, nullptr);
  const Orvane::Widget::WidgetActionRet pressed = {true, 0, 0, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Orvane::AchievementManager::getInstancePtr()->resetAchievementProgress();
    game->mCharacter->playAnimationFromGroup("Idle", Orvane::APM_PlayOnce, -1, false);
    game->mTitleTime = 0;
    game->mFocusDelay = 0;
    game->mTapPlaying = false;
    game->mIsWon = false;
    game->mIsLost = false;
    c.arrange(*game);
    game->handleEvent(240, pressed, game->mWidgetMgr->getWidget(240));
    EXPECT_EQ(heroIn(*game, "IdleTap"), c.waves);
    EXPECT_EQ(achieved("ACH_ACTION_CHINA"), c.waves ? 100.0f : 0.0f);
    EXPECT_EQ(game->mTapPlaying, c.waves || std::string(c.name) == "wave running");
  }
  // The wave's end lets the next tap through.
  game->mIsLost = false;
  game->mTapPlaying = false;
  game->handleEvent(240, pressed, game->mWidgetMgr->getWidget(240));
  ASSERT_TRUE(game->mTapPlaying);
  game->mTitleTime = 0;
  run(1.2f);
  EXPECT_FALSE(game->mTapPlaying);
}

TEST_F(StoryScreenTest, PauseIsReported) {
  Screen_Game_ZelvoStory* game = start(kFirstLevel);
  ASSERT_NE(game, nullptr);
  Messages analytics(Zelvo::MSG_ANALYTICS_EVENT);
  game->handleEvent(200, {true, 0, 0, 0, 0}, game->mWidgetMgr->getWidget(200));
  const std::vector<Orvane::PropertyList> pauses = withAction(analytics, "pause");
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_EQ(pauses[0]["method"].asString(), "game_action");
  EXPECT_EQ(pauses[0]["level"].asInt(), 2);
  EXPECT_EQ(pauses[0]["context"].asString(), "1");
}

// What the shell hears of a loss: the reason in words, by the first generator for a level that
// ran dry.
TEST_F(StoryScreenTest, LossIsReportedWithItsReason) {
  struct Case {
    const char* meta;
    int reason;
    std::set<ZC::FluidType> fluids;
    const char* text;
  };
  const Case cases[] = {
      {kGunMeta, GameState::LR_NoFluidLeft, {ZC::FT_WATER}, "out_of_water"},
      {kGunMeta, GameState::LR_NoFluidLeft, {ZC::FT_STEAM}, "out_of_steam"},
      {"", GameState::LR_NoFluidLeft, {}, "unknown_failure"},
      {kGunMeta, GameState::LR_GeneratorKilled, {ZC::FT_WATER}, "unknown_failure"},
      {kGunMeta, GameState::LR_GeneratorHot, {ZC::FT_WATER}, "hot_ooze"},
      {kGunMeta, GameState::LR_GeneratorCold, {ZC::FT_WATER}, "cold_ooze"},
      {kGunMeta, GameState::LR_GeneratorNeutral, {ZC::FT_WATER}, "black_ooze"},
      {kGunMeta, GameState::LR_Requirement, {ZC::FT_WATER}, "unknown_failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(c.reason);
    Screen_Game_ZelvoStory* game = start(*c.meta ? kGunImage : kShort, c.meta);
    ASSERT_NE(game, nullptr);
    Zelvo::Generator* generator = firstGenerator(*game);
    ASSERT_EQ(generator != nullptr, *c.meta != 0);
    if (generator) generator->mAcceptedFluids = c.fluids;
    Messages analytics(Zelvo::MSG_ANALYTICS_EVENT);
    lose(*game, c.reason);
    const std::vector<Orvane::PropertyList> fails = withAction(analytics, "fail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0]["message"].asString(), c.text);
    EXPECT_EQ(fails[0]["method"].asString(), "game_action");
    EXPECT_EQ(fails[0]["level"].asInt(), 2);
    EXPECT_EQ(fails[0]["context"].asString(), "1");
    leave();
  }
}

// A lost level is tried again once 3 s have passed and the character's fail sequence has ended,
// whichever is later; a fail animation the actor cannot play holds nothing up.
TEST_F(StoryScreenTest, LossReplaysAfterTheFailSequence) {
  struct Case {
    const char* name;
    std::string list;
    int reason;
    const char* failGroup;
    float replayAfter;
  };
  const Case cases[] = {
      {"4 s fail", "", GameState::LR_NoFluidLeft, "Fail", 4.0f},
      {"1 s fail", listWith("armatureName=\"fail\"", "armatureName=\"tap\""), GameState::LR_NoFluidLeft,
       "Fail", 3.0f},
      {"fail outside the scene",
       listWith("<Groups><Group name=\"Fail\"/></Groups>",
                "<Scenes><Scene name=\"FirstLevel\"/></Scenes><Groups><Group name=\"Fail\"/></Groups>"),
       GameState::LR_NoFluidLeft, nullptr, 3.0f},
      {"no fail group", listWith("<Group name=\"Fail\"/>", ""), GameState::LR_NoFluidLeft, nullptr, 3.0f},
      {"hot generator", "", GameState::LR_GeneratorHot, "GunOut", 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(0);
    if (c.list.empty())
      mFiles->mFiles.erase(kList);
    else
      mFiles->mFiles[kList] = c.list;
    Screen_Game_ZelvoStory* game = start(kGunImage, kGunMeta);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->mCharacter, nullptr);
    lose(*game, c.reason);
    ASSERT_TRUE(game->mIsLost);
    if (c.failGroup) {
      EXPECT_TRUE(heroIn(*game, c.failGroup));
      EXPECT_FALSE(game->mFailAnimationDone);
    } else {
      EXPECT_TRUE(game->mFailAnimationDone);
    }
    EXPECT_NEAR(secondsUntilReplay(*game, 6.0f) + kScreenGameZelvoStoryFrame, c.replayAfter,
                3 * kScreenGameZelvoStoryFrame);
    leave();
  }
  mFiles->mFiles.erase(kList);
}

// A generator failure draws the gun first, then plays that failure's animation and flashes the
// first portal door red fifteen times.
TEST_F(StoryScreenTest, GeneratorFailureFollowsTheGun) {
  struct Case {
    int reason;
    const char* group;
  };
  const Case cases[] = {{GameState::LR_GeneratorKilled, "GnomeKilled"},
                        {GameState::LR_GeneratorHot, "Fail_FireOil"},
                        {GameState::LR_GeneratorCold, "Fail_Oil"},
                        {GameState::LR_GeneratorNeutral, "Fail_Toxic"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    Screen_Game_ZelvoStory* game = start(kGunImage, kGunMeta);
    ASSERT_NE(game, nullptr);
    Zelvo::Portal* portal = game->mWorld->mPortals.front();
    ASSERT_FALSE(portal->mDoors.empty());
    Zelvo::Door* door = portal->mDoors.front();
    door->mIncrements.push_back(3);
    lose(*game, c.reason);
    EXPECT_TRUE(heroIn(*game, "GunOut"));
    EXPECT_EQ(portal->getIncrement(), 0);
    run(1.1f);
    EXPECT_TRUE(heroIn(*game, c.group));
    EXPECT_TRUE(game->mFailAnimationDone);
    EXPECT_EQ(door->mFlashTotal, ZC::NUM_FLASHES_ON_FAIL);
    EXPECT_EQ(door->mFlashColorA.r, 255);
    EXPECT_EQ(door->mFlashColorA.g, 32);
    EXPECT_EQ(door->mFlashColorB.r, 128);
    EXPECT_EQ(door->mFlashColorB.g, 0);
    leave();
  }
}

// Every loss counts once, with or without a character, and the eightieth reports the
// achievement; a database without the counter's row loses nothing else.
TEST_F(StoryScreenTest, EachLossCountsOnce) {
  struct Case {
    const char* name;
    const char* meta;
    int before;
    float achievement;
  };
  const Case cases[] = {
      {"character, 79th", kGunMeta, 78, 0.0f},
      {"character, 80th", kGunMeta, 79, 100.0f},
      {"bonus, 80th", kBonusMeta, 79, 100.0f},
      {"no row", kGunMeta, -1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Orvane::AchievementManager::getInstancePtr()->resetAchievementProgress();
    const std::string set =
        c.before < 0 ? "EventName = 'Renamed'" : "EventValue = " + std::to_string(c.before);
    ASSERT_TRUE(
        Orvane::DatabaseManager::updateEntry(ZC::GAME_DB_ID, "PlayerData", set, "EventName = 'TimesFailed'"));
    Screen_Game_ZelvoStory* game = start(kGunImage, c.meta);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->mCharacter != nullptr, c.meta == kGunMeta);
    lose(*game, GameState::LR_NoFluidLeft);
    EXPECT_EQ(timesFailed(), c.before < 0 ? -1 : c.before + 1);
    secondsUntilReplay(*game, 6.0f);
    ASSERT_NE(game->mRestartTransition, nullptr);
    EXPECT_EQ(timesFailed(), c.before < 0 ? -1 : c.before + 1);
    EXPECT_EQ(achieved("ACH_FAIL80_CHINA"), c.achievement);
    leave();
  }
}

// The win: at 0.7 s the character cheers, the cheer's marker opens every door of the portal,
// then it runs out; meanwhile the music fades to silence over the first second. A cheer the
// actor cannot play opens the doors and runs out at once.
TEST_F(StoryScreenTest, WinCheersOpensDoorsAndRunsOut) {
  for (bool cheer : {true, false}) {
    SCOPED_TRACE(cheer ? "cheer" : "no cheer");
    Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(0);
    if (cheer)
      mFiles->mFiles.erase(kList);
    else
      mFiles->mFiles[kList] = listWith("<Groups><Group name=\"Win\"/></Groups>", "<Groups/>");
    Screen_Game_ZelvoStory* game = start(kGunImage, kGunMeta);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->mCharacter, nullptr);
    Zelvo::Portal* portal = game->mWorld->mPortals.front();
    // The title's music fade-in is over.
    game->mTitleTime = 0;
    game->mForceWin = true;
    frame(kScreenGameZelvoStoryFrame);
    ASSERT_TRUE(game->mIsWon);
    run(0.5f - kScreenGameZelvoStoryFrame);
    EXPECT_NEAR(manager()->getMusicVolume(), 0.5f * (1 - game->mEndStateTime), 0.01f);
    EXPECT_FALSE(heroIn(*game, "Win"));
    run(0.25f);
    EXPECT_TRUE(game->mWinAnimationStarted);
    EXPECT_EQ(heroIn(*game, "Win"), cheer);
    if (cheer) {
      EXPECT_FALSE(portal->mDoors.front()->mOpened);
      run(0.65f);
      EXPECT_TRUE(heroIn(*game, "Win"));
    }
    for (const Zelvo::Door* door : portal->mDoors) EXPECT_TRUE(door->mOpened);
    if (!cheer) run(0.3f);
    EXPECT_EQ(manager()->getMusicVolume(), 0.0f);
    if (cheer) run(0.7f);
    EXPECT_TRUE(heroIn(*game, "RunOut"));
    EXPECT_EQ(game->mRunOutAnimation, "run_out");
    leave();
  }
  mFiles->mFiles.erase(kList);
}

// The gun follows the portal's fluid: drawn when fluid is queued, firing it through the release
// spout, waiting while nothing comes, put back after 5 s of waiting.
TEST_F(StoryScreenTest, GunFiresThePortalsFluid) {
  Screen_Game_ZelvoStory* game = start(kGunImage, kGunMeta);
  ASSERT_NE(game, nullptr);
  Zelvo::Portal* portal = game->mWorld->mPortals.front();
  Zelvo::Door* door = portal->mDoors.front();
  ASSERT_NE(door->mReleaseSpout, nullptr);
  // Only the test queues fluid in the door.
  door->mInputs.clear();
  run(1.2f);
  door->mIncrements.push_back(4);
  frame(kScreenGameZelvoStoryFrame);
  EXPECT_TRUE(heroIn(*game, "GunOut"));
  EXPECT_EQ(portal->getIncrement(), 4);
  run(1.05f);
  EXPECT_TRUE(heroIn(*game, "GunFire"));
  EXPECT_EQ(portal->getIncrement(), 0);
  // The release spout empties: the gun waits for more.
  door->mReleaseSpout->mParticleQueue.clear();
  for (float t = 0; t < 10 && !game->mGunWaiting; t += kScreenGameZelvoStoryFrame)
    frame(kScreenGameZelvoStoryFrame);
  ASSERT_TRUE(game->mGunWaiting);
  EXPECT_TRUE(heroIn(*game, "GunFire"));
  run(4.8f);
  EXPECT_TRUE(game->mGunWaiting);
  run(0.3f);
  EXPECT_FALSE(game->mGunWaiting);
  EXPECT_TRUE(heroIn(*game, "GunBack"));
}

// Without the character nobody fires the doors' fluid: a full door lets it out at once, finishes
// when its spout is idle, and the level is won; a door that is not full keeps what it has.
TEST_F(StoryScreenTest, WithoutTheCharacterAFullDoorLetsItsFluidOut) {
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "full" : "not full");
    GameSettings::currentStoryline = ZC::SL_VROON;
    Screen_Game_ZelvoStory* game = start(kGunImage, kVillainMeta);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->mCharacter, nullptr);
    ASSERT_EQ(GameSettings::currentStoryline, ZC::SL_VROON);
    game->mTitleTime = 0;
    Zelvo::Portal* portal = game->mWorld->mPortals.front();
    Zelvo::Door* door = portal->mDoors.front();
    ASSERT_NE(door->mReleaseSpout, nullptr);
    door->mInputs.clear();
    run(1.2f);
    door->mWaterFull = full;
    door->mIncrements.push_back(4);
    frame(kScreenGameZelvoStoryFrame);
    EXPECT_EQ(portal->getIncrement(), full ? 0 : 4);
    for (float t = 0; t < 10 && !game->mIsWon; t += kScreenGameZelvoStoryFrame) frame(kScreenGameZelvoStoryFrame);
    EXPECT_EQ(door->mIsOn, full);
    EXPECT_EQ(game->mIsWon, full);
    leave();
  }
  GameSettings::currentStoryline = ZC::SL_ZELVO;
}

// A star seed's death or an explosion startles the character, but not while its gun is out.
TEST_F(StoryScreenTest, CharacterStartles) {
  struct Case {
    const char* name;
    bool seed;
    bool gunOut;
    bool startled;
  };
  const Case cases[] = {{"seed", true, false, true},
                        {"seed, gun out", true, true, false},
                        {"explosion", false, false, true},
                        {"explosion, gun out", false, true, true}};
  Screen_Game_ZelvoStory* game = start(kFirstLevel);
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->mCharacter, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->mCharacter->playAnimationFromGroup(c.gunOut ? "GunOut" : "Idle", Orvane::APM_PlayOnce, -1, false);
    Zelvo::Screen_Game::mStarseedDead = c.seed;
    GameSettings::didExplode = !c.seed;
    frame(kScreenGameZelvoStoryFrame);
    EXPECT_EQ(heroIn(*game, "GnomeKilled"), c.startled);
  }
}

}  // namespace ZelvoTest
