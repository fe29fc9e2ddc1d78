// The level screen on the screen bench, with the shipped game database and the build's levels:
// how it places its camera, when its load finishes, how often it steps the world, how a loss and
// a win end, how a retry and the next level rebuild the world, and what fingers do to the level.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "DeferredFileHandler.h"
#include "game/GameMessages.h"
#include "GameScreenFixture.h"
#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "IO/DatabaseManager.h"
#include "IO/FileManager.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"

namespace ZelvoTest {

namespace {

// Counts the final load steps; made off the stack, so the test drives its frames itself.
class CountingGame : public Zelvo::Screen_Game_ZelvoStory {
public:
  int mFinalSteps = 0;

protected:
  void _finalLoadStep() override {
    ++mFinalSteps;
    Screen_Game_ZelvoStory::_finalLoadStep();
  }
};

// Holds back one file until the test lets it go; every other request goes down the chain at once.
class HoldOneFile : public DeferredFileHandler {
public:
  explicit HoldOneFile(const std::string& path) : DeferredFileHandler(true, "HOLD"), mPath(path) {}
  void fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                  const Orvane::PropertyList& userData) override {
    Orvane::FileManager::getInstancePtr()->_existFail(path, this, callback, userData);
  }
  void readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                const Orvane::PropertyList& userData) override {
    if (path == mPath) {
      DeferredFileHandler::readFile(path, callback, userData);
      return;
    }
    Orvane::FileManager::getInstancePtr()->_readFail(path, this, callback, userData);
  }

private:
  std::string mPath;
};

}  // namespace

// The camera: the push's height at the screen's aspect, widened to a wider world, parked at the
// bottom of a level too short to pan, and the slider only where a playable ordinary level pans.
TEST_F(GameScreenTest, CameraFollowsScreenLevelAndPushKeys) {
  // Not the pack's first level, whose opening focus moves the camera onto the portal.
  GameSettings::currentLevelIndex = 1;
  struct Case {
    const char* name;
    Orvane::Vector2 screen;
    float height;
    const char* level;
    const char* meta;
    bool watching;
    Orvane::Vector2 size;
    float allowance;
    bool bottomAligned;
    bool slider;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"2:3, height 100", {320, 480}, 100, kShort, "", false, {66.6667f, 100}, 0, true, false},
      {"9:16 widened", {320, 568}, 100, kShort, "", false, {64, 113.6f}, 17.6f, true, false},
      {"3 units taller", {320, 480}, 96, kShort, "", false, {64, 96}, 0, true, false},
      {"tall", {320, 480}, 96, kTall, "", false, {64, 96}, 0, false, true},
      {"tall bonus", {320, 480}, 96, kTall, kBonusMeta, false, {64, 96}, 0, false, false},
      {"tall, only watched", {320, 480}, 96, kTall, "", true, {64, 96}, 0, false, false},
      {"height not a number", {320, 480}, nan, kShort, "", false, {64, 96}, 0, true, false},
      {"negative height", {320, 480}, -5, kShort, "", false, {64, 96}, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Orvane::ScreenCoord::sScreenSize = c.screen;
    Orvane::PropertyList list = levelList(c.level);
    list.setValueForKey("CameraSize", Orvane::Property(Orvane::Vector2(10, c.height)));
    if (*c.meta) list.setValueForKey("MetaFile", Orvane::Property(std::string(c.meta)));
    if (c.watching) list.setValueForKey("JustWatching", Orvane::Property(1));
    Screen_Game* game = startLevel(list);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->finishedLoading());
    EXPECT_NEAR(game->mCamera->getSize().x, c.size.x, 0.01f);
    EXPECT_NEAR(game->mCamera->getSize().y, c.size.y, 0.01f);
    EXPECT_NEAR(game->mTopAllowance, c.allowance, 0.01f);
    const Orvane::AABB& bounds = game->mWorld->mWorldBounds;
    // The home the camera is placed at; the clip may already have pulled a camera wider than
    // the world in from there.
    if (c.bottomAligned) {
      EXPECT_NEAR(game->mCameraPosition.x, bounds.min.x + c.size.x / 2, 0.01f);
      EXPECT_NEAR(game->mCameraPosition.y, bounds.min.y + c.size.y / 2, 0.01f);
    }
    Orvane::Widget* slider = game->mWidgetMgr->getWidget(Screen_Game::W_CameraSlider);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->mVisible, c.slider);
    EXPECT_EQ(game->mSliderActive, c.slider);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// Level and layout load side by side; whichever answers last runs the final step, once, and a
// retry runs it once more when only the world comes again.
TEST_F(GameScreenTest, FinalStepRunsOnceWhicheverLoadEndsLast) {
  for (bool worldFirst : {true, false}) {
    SCOPED_TRACE(worldFirst ? "world first" : "layout first");
    const std::string held = worldFirst ? "/Zelvo/Data/SN_Game.xml" : "/Zelvo/Levels/test.xml";
    HoldOneFile late(held);
    Orvane::FileManager::getInstancePtr()->addFileHandler(5, &late);
    late.mFiles[held] = fileText(std::string(ZELVO_BUILD_CONTENT_DIR) + held);
    {
      CountingGame game;
      game.loadPropertyList(levelList(kShort));
      game.enter();
      game.update(1.0f / 60.0f, true);
      EXPECT_EQ(game.mFinalSteps, 0);
      EXPECT_EQ(game.mLevelLoaded, worldFirst);
      EXPECT_EQ(game.mWidgetsLoaded, !worldFirst);
      late.answerPending();
      Orvane::FileManager::getInstancePtr()->removeFileHandler(&late);
      runUntilReady(game);
      EXPECT_EQ(game.mFinalSteps, 1);
      EXPECT_TRUE(game.finishedLoading());
      game.replayLevel(false);
      for (int i = 0; i < 200 && (game.mRestartTransition != nullptr || !game.finishedLoading()); ++i)
        game.update(1.0f / 60.0f, true);
      EXPECT_EQ(game.mFinalSteps, 2);
      game.exit();
    }
  }
}

TEST_F(GameScreenTest, LayoutFollowsBonusStorylineAndChallenge) {
  struct Case {
    int storyline;
    bool bonus;
    bool challenge;
    bool fromChallenge;
    const char* file;
  };
  const Case cases[] = {
      {ZC::SL_ZELVO, false, false, false, "/Zelvo/Data/SN_Game.xml"},
      {ZC::SL_VROON, false, false, false, "/Zelvo/Data/SN_Game_vroon.xml"},
      {ZC::SL_ZELVO, false, true, false, "/Zelvo/Data/SN_Game_vroon.xml"},
      {ZC::SL_ZELVO, false, false, true, "/Zelvo/Data/SN_Game_vroon.xml"},
      {ZC::SL_VROON, true, false, false, "/Zelvo/Data/SN_Game_Bonus.xml"},
      {ZC::SL_ZELVO, true, false, true, "/Zelvo/Data/SN_Game_Bonus.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    GameSettings::currentStoryline = c.storyline;
    GameSettings::challenge2game = c.fromChallenge;
    EXPECT_EQ(Screen_Game::layoutForLevel(c.bonus, c.challenge), c.file);
  }
  GameSettings::challenge2game = true;
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  Screen_Game* game = startLevel(levelList(kShort));
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(GameSettings::challenge2game);
  EXPECT_NE(game->mWidgetMgr->getWidget(Screen_Game::W_FingerCatcher), nullptr);
}

// The world runs 1.5 simulated seconds per real second in steps of 1/60, the remainder carried.
TEST_F(GameScreenTest, WorldStepsAtTheFixedRate) {
  struct Case {
    const char* name;
    float dt;
    int frames;
    bool paused;
    int steps;
  };
  const Case cases[] = {
      {"one frame of 0.05", 0.05f, 1, false, 4},
      {"60 frames of 1/60", 1.0f / 60.0f, 60, false, 90},
      {"one long first frame", 1.0f / 15.0f, 1, false, 6},
      {"paused", 1.0f / 60.0f, 60, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingGame game;
    game.loadPropertyList(levelList(kShort));
    game.enter();
    runUntilReady(game);
    ASSERT_TRUE(game.finishedLoading());
    const float before = game.mWorld->mElapsedTime;
    game.mPhysicsAccumulator = 0;
    game.mIsPaused = c.paused;
    for (int i = 0; i < c.frames; ++i) game.update(c.dt, true);
    EXPECT_NEAR((game.mWorld->mElapsedTime - before) * 60.0f, float(c.steps), 1e-3f);
    if (c.dt == 0.05f) {
      EXPECT_NEAR(game.mPhysicsAccumulator, 0.075f - 4.0f / 60.0f, 1e-5f);
    }
    game.exit();
  }
}

// A loss is tried again once 3 s have passed and the fail animation has ended (a bonus level at
// once) and the shell hears that the level shows anew; a loss outranks a forced win.
TEST_F(GameScreenTest, LostLevelIsReplayedAfterItsWait) {
  struct Case {
    const char* meta;
    bool forceWin;
    float replayAfter;
  };
  // The character's fail animation of the shipped list lasts 4 s, longer than the 3 s wait; it is
  // seen to end two frames on, as the loss's frame starts it and its end falls past 4 s.
  const float failEnd = 4.0f + 2.0f / 60.0f;
  const Case cases[] = {{"", false, failEnd}, {"", true, failEnd}, {kBonusMeta, false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.meta ? "bonus" : c.forceWin ? "forced win too" : "ordinary");
    Orvane::PropertyList list = levelList(kShort);
    if (*c.meta) list.setValueForKey("MetaFile", Orvane::Property(std::string(c.meta)));
    Screen_Game* game = startLevel(list);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->mWorld->mGameState, nullptr);
    Messages shown(Zelvo::MSG_SCREEN_SHOWN);
    game->mForceWin = c.forceWin;
    game->mWorld->mGameState->mLost = true;
    float lost = 0;
    frame();
    EXPECT_FALSE(game->mIsWon);
    while (game->mRestartTransition == nullptr && lost < 5.0f) {
      EXPECT_TRUE(game->mIsLost);
      EXPECT_TRUE(shown.mLists.empty());
      frame();
      lost += 1.0f / 60.0f;
    }
    EXPECT_NEAR(lost, c.replayAfter, 1.5f / 60.0f);
    ASSERT_EQ(shown.mLists.size(), 1u);
    const Orvane::PropertyList& keys = shown.mLists[0];
    EXPECT_EQ(keys["ScreenName"].asInt(), int(Zelvo::ST_Game));
    EXPECT_EQ(keys["GameLost"].asInt(), 1);
    EXPECT_EQ(keys["LeveLInfo"].asInt(), 1);
    EXPECT_FALSE(game->mIsLost);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(GameScreenTest, DoubleWinSoundsOnce) {
  Screen_Game* game = startLevel(levelList(kShort));
  ASSERT_NE(game, nullptr);
  manager()->stopMusic();
  play(0.2f);
  game->mForceWin = true;
  frame();
  frame();
  EXPECT_TRUE(game->mIsWon);
  const float peak = peakHeard();
  EXPECT_GT(peak, kWinLevel * 0.8f);
  EXPECT_LT(peak, kWinLevel * 1.5f);
}

// A retry fades, rebuilds the world once behind the cover, keeps the push's meta file and says
// "retry"; asking again during the fade starts the fade again instead of leaking it.
TEST_F(GameScreenTest, ReplayRebuildsTheWorldBehindOneFade) {
  Orvane::PropertyList list = levelList(kTall);
  list.setValueForKey("MetaFile", Orvane::Property(std::string(kBonusMeta)));
  Screen_Game* game = startLevel(list);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->mWorld->mIsBonusLevel);
  Messages analytics(Zelvo::MSG_ANALYTICS_EVENT);
  // A rebuilt world may take the old one's address: the worlds seen carry a key no level has.
  const std::string seenKey = "SeenByTheTest";
  game->mWorld->mLevelProperties.setValueForKey(seenKey, Orvane::Property(1));
  game->replayLevel(true);
  frame();
  game->replayLevel(false);
  EXPECT_FALSE(game->finishedLoading());
  ASSERT_GE(analytics.mLists.size(), 2u);
  EXPECT_EQ(analytics.mLists[0]["action"].asString(), "retry");
  EXPECT_EQ(analytics.mLists[0]["level"].asInt(), 1);
  int rebuilds = 0;
  for (int i = 0; i < 200 && (game->mRestartTransition != nullptr || !game->finishedLoading()); ++i) {
    frame();
    if (game->mWorld != nullptr && !game->mWorld->mLevelProperties.keyExists(seenKey)) {
      ++rebuilds;
      game->mWorld->mLevelProperties.setValueForKey(seenKey, Orvane::Property(1));
    }
  }
  EXPECT_EQ(rebuilds, 1);
  EXPECT_TRUE(game->finishedLoading());
  EXPECT_TRUE(game->mWorld->mIsBonusLevel);
}

// The next level is the one the unlock walk takes, past a bonus level; with none the level stays.
TEST_F(GameScreenTest, NextLevelSkipsBonusAndStaysWhenNoneFollows) {
  // The pack's bonus level between its second and third.
  ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                                     "UPDATE LevelInfo SET ID = 3 WHERE Name = 'Z1-B1'"));
  GameSettings::currentLevelIndex = 1;
  GameSettings::currentLevelName = "Z1-2";
  Screen_Game* game = startLevel(levelList(kSecondLevel));
  ASSERT_NE(game, nullptr);
  game->nextLevel(false, false);
  for (int i = 0; i < 200 && (game->mRestartTransition != nullptr || !game->finishedLoading()); ++i) frame();
  EXPECT_EQ(game->mLevelPath, "/Zelvo/Levels/zelvo/1-3.png");
  EXPECT_EQ(GameSettings::currentLevelIndex, 3);
  EXPECT_EQ(GameSettings::currentLevelName, "Z1-3");
  EXPECT_TRUE(game->finishedLoading());

  GameSettings::currentLevelPackName = "LP_NONE";
  game->nextLevel(false, false);
  EXPECT_EQ(game->mLevelPath, "/Zelvo/Levels/zelvo/1-3.png");
  EXPECT_EQ(game->mRestartTransition, nullptr);
  EXPECT_TRUE(game->finishedLoading());
}

TEST_F(GameScreenTest, LevelMusicIsOneChoice) {
  struct Case {
    bool bonus;
    bool weekly;
    int storyline;
    int index;
    int group;
    int track;
  };
  const Case cases[] = {
      {true, true, ZC::SL_ZELVO, 0, 8, 0},    {false, true, ZC::SL_ZELVO, 3, 10, 0},
      {false, false, ZC::SL_VROON, 1, 6, 0},  {false, false, ZC::SL_ZELVO, 3, 2, 1},
      {false, false, ZC::SL_ZELVO, -1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    GameSettings::currentLevelIsLOTW = c.weekly;
    GameSettings::currentStoryline = c.storyline;
    GameSettings::currentLevelIndex = c.index;
    const int group = Screen_Game::levelMusicGroup(c.bonus);
    EXPECT_EQ(group, c.group);
    EXPECT_EQ(Screen_Game::levelMusicTrack(group), c.track);
  }
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  GameSettings::currentLevelIsLOTW = true;
  GameSettings::currentLevelIndex = 0;
  Screen_Game* game = startLevel(levelList(kShort));
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(manager()->getCurrentMusicGroup(), 10);
  push({kProbe});
  EXPECT_TRUE(manager()->isMusicPaused());
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
  frame();
  frame();
  EXPECT_EQ(manager()->getCurrentMusicGroup(), 10);
  EXPECT_FALSE(manager()->isMusicPaused());
}

// A level name "NULL" shows the level file's own name, from the level list or the level path.
TEST_F(GameScreenTest, NullTitleShowsTheFileName) {
  GameSettings::currentLevelName = "NULL";
  GameSettings::mLevelList = {"/Zelvo/Levels/zelvo/1-1.png"};
  for (int index : {0, 5}) {
    SCOPED_TRACE(index);
    GameSettings::currentLevelIndex = index;
    Screen_Game* game = startLevel(levelList(kShort));
    ASSERT_NE(game, nullptr);
    Orvane::Widget_Label* title = static_cast<Orvane::Widget_Label*>(game->mWidgetMgr->getWidget(110));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mText, index == 0 ? "1-1" : "test");
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
  GameSettings::mLevelList.clear();
}

// A screen on top freezes the level; popping it lets it run and hides the ads again.
TEST_F(GameScreenTest, CoveredLevelStandsStill) {
  Screen_Game* game = startLevel(levelList(kShort));
  ASSERT_NE(game, nullptr);
  push({kProbe});
  const float covered = game->mWorld->mElapsedTime;
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_TRUE(game->mIsPaused);
  EXPECT_EQ(game->mWorld->mElapsedTime, covered);
  MessageLog hidden(Zelvo::MSG_HIDE_ADS);
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
  frame();
  frame();
  EXPECT_EQ(hidden.mCount, 1);
  EXPECT_FALSE(game->mIsPaused);
  EXPECT_GT(game->mWorld->mElapsedTime, covered);
}

// Fingers reach the world through the catcher: a stroke digs, and so does a tap that goes down
// and up between two frames.
TEST_F(GameScreenTest, FingersDigThroughTheCatcher) {
  // Not the pack's first level, whose opening focus keeps fingers off the level for a while.
  GameSettings::currentLevelIndex = 1;
  for (bool tap : {false, true}) {
    SCOPED_TRACE(tap ? "tap" : "stroke");
    Screen_Game* game = startLevel(levelList(kShort));
    ASSERT_NE(game, nullptr);
    const Orvane::Vector2 dirt = visibleDirt(*game);
    ASSERT_EQ(game->mWorld->getMaterialForPosition(dirt), ZC::MT_DIRT);
    const Orvane::Vector2 at = onScreen(*game, dirt);
    const Orvane::Vector2 frac = at / Orvane::ScreenCoord::sScreenSize;
    if (tap) {
      Orvane::ScreenManager::touchDown(1, frac);
      Orvane::ScreenManager::touchUp(1, frac);
      frame();
      frame();
    } else {
      fingerDown(at + Orvane::Vector2(-6, 0));
      fingerMove(at, at + Orvane::Vector2(-6, 0));
      fingerMove(at + Orvane::Vector2(6, 0), at);
      fingerUp(at + Orvane::Vector2(6, 0));
      frame();
    }
    EXPECT_NE(game->mWorld->getMaterialForPosition(dirt), ZC::MT_DIRT);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// A stroke digs its whole length however its events fall into frames: the manager keeps one
// point per finger and frame, so the segment from the down point and the one to the lift point
// must be dug too. The checked points lie farther than a finger's radius from both ends.
TEST_F(GameScreenTest, FastStrokesDigTheirWholeLength) {
  GameSettings::currentLevelIndex = 1;
  // Which events share a frame: D down, M a move, U up, | the end of a frame.
  const char* const patterns[] = {"DMMU|", "D|MMU|", "DM|U|", "D|M|MU|", "DMM|M|U|"};
  for (const char* pattern : patterns) {
    SCOPED_TRACE(pattern);
    Screen_Game* game = startLevel(levelList(kShort));
    ASSERT_NE(game, nullptr);
    const float half = 10.0f;
    const Orvane::Vector2 top = visibleDirt(*game);
    auto solidRow = [&](float y) {
      for (float dx = -half; dx <= half; dx += 0.5f)
        if (game->mWorld->getMaterialForPosition(Orvane::Vector2(top.x + dx, y)) != ZC::MT_DIRT) return false;
      return true;
    };
    float y = top.y;
    while (y > top.y - 20 && !solidRow(y)) y -= 0.5f;
    ASSERT_TRUE(solidRow(y)) << "no row of dirt to stroke across";
    const Orvane::Vector2 from(top.x - half, y), to(top.x + half, y);
    // The moves share the way evenly; the last reaches the end.
    const int moves = int(std::count(pattern, pattern + std::strlen(pattern), 'M'));
    int move = 0;
    Orvane::Vector2 last = from;
    for (const char* c = pattern; *c != 0; ++c) {
      if (*c == 'D') Orvane::ScreenManager::touchDown(1, onScreen(*game, from) / Orvane::ScreenCoord::sScreenSize);
      if (*c == 'M') {
        const Orvane::Vector2 next = from + (to - from) * (float(++move) / float(moves));
        Orvane::ScreenManager::touchMoved(1, onScreen(*game, next) / Orvane::ScreenCoord::sScreenSize,
                                          onScreen(*game, last) / Orvane::ScreenCoord::sScreenSize);
        last = next;
      }
      if (*c == 'U') Orvane::ScreenManager::touchUp(1, onScreen(*game, last) / Orvane::ScreenCoord::sScreenSize);
      if (*c == '|') frame();
    }
    frame();
    for (float dx : {-half / 2, 0.0f, half / 2})
      EXPECT_NE(game->mWorld->getMaterialForPosition(Orvane::Vector2(top.x + dx, y)), ZC::MT_DIRT)
          << "dirt left at " << dx << " from the stroke's middle";
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// An image that gives no level: the world still answers, and the screen leaves by itself.
TEST_F(GameScreenTest, UnbuildableLevelPopsTheScreen) {
  mFiles->mFiles["/Test/broken.png"] = "not a picture";
  mFiles->mFiles["/Test/broken.xml"] = "<Objects/>";
  push({kProbe});
  push({Zelvo::ST_Game}, levelList("/Test/broken.png"));
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{kProbe});
}

}  // namespace ZelvoTest
