// The bench for the end of a level: the shipped game database, a level screen made ready off the
// stack, a loader that records the lists the results screen (523) is pushed with, and every
// achievement the game reports, in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenFixture.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/MessageReceiver.h"
#include "ScreenManagement/Message_AchievementUnlocked.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "game/SharedConstants.h"
#include "Utilities/AchievementManager.h"

namespace ZelvoTest {

// Stands in for the results screen (or another): keeps what it was pushed with.
class ResultsScreen : public ProbeScreen {
public:
  ResultsScreen(std::vector<std::string>& log, std::vector<Orvane::PropertyList>& pushes,
                unsigned int name = Zelvo::ST_Victory)
      : ProbeScreen(name, log), mPushes(pushes) {}
  void loadPropertyList(const Orvane::PropertyList& list) override { mPushes.push_back(list); }

private:
  std::vector<Orvane::PropertyList>& mPushes;
};

// The achievement ids reported, in order.
class AchievementLog : public Orvane::MessageReceiver {
public:
  AchievementLog() : MessageReceiver(16) {}
  bool messageRx(const Orvane::Message& message) override {
    const Orvane::Property* id =
        message.mProperties.getValueForKey(Orvane::Message_AchievementUnlocked::kPropAchievementIdentifier);
    if (message.mId == 0 && id != nullptr) mIds.push_back(id->asString());
    return false;
  }
  std::vector<std::string> mIds;
};

class GameResultsTest : public ScreenTest {
protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(loadShippedDatabase());
    selectLevel(2, "Z1-3", "LP_ONE");
    using Zelvo::GameSettings;
    GameSettings::currentLevelIsSecret = false;
    GameSettings::currentAgentName = "AGENT_GRIMBO";
    GameSettings::lastCollectedObjName.clear();
    loadAchievements();
  }

  void TearDown() override {
    Zelvo::GameSettings::currentLevelPackName.clear();
    Zelvo::GameSettings::currentLevelIsChallenge = false;
    ScreenTest::TearDown();
  }

  // Every achievement back to 0, as the game loads them at start.
  static void loadAchievements() {
    exec("UPDATE Achievements SET PercentComplete = 0");
    Orvane::AchievementManager::getInstancePtr()->loadAchievements(ZC::GAME_DB_ID, "Achievements");
  }

  // Loads the world of `world` into a screen off the stack and runs it until it is ready; the
  // database row the screen writes is that of `level`.
  static void makeReady(Zelvo::Screen_Game& game, const std::string& level,
                        const std::string& world = "/Zelvo/Levels/test.png") {
    Orvane::PropertyList list;
    list.setValueForKey("Level", Orvane::Property(world));
    game.loadPropertyList(list);
    game.enter();
    for (int i = 0; i < 400 && !game.finishedLoading(); ++i) game.update(kFrame, true);
    ASSERT_TRUE(game.finishedLoading());
    // The loads have flushed their plays already; the attempt starts here.
    game.mLevelPath = level;
    game.mTimesPlayedDelta = 0;
  }

  // Ends the attempt as won and returns what the results screen was pushed with, then pops it.
  std::vector<Orvane::PropertyList> pushResults(Zelvo::Screen_Game& game) {
    mPushes.clear();
    game._pushLevelResultsScreen();
    settle();
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    return mPushes;
  }

  static void exec(const std::string& sql) {
    EXPECT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql)) << sql;
  }

  // The first column of the first row as text ("NULL" for a null, "none" without a row).
  static std::string text(const std::string& sql) {
    Orvane::DatabaseIterator it(ZC::GAME_DB_ID, sql);
    if (!it.next()) return "none";
    return it.isNullAtIndex(0) ? "NULL" : it.getStringAtIndex(0);
  }

  // Every value of every row of a table, to see that nothing in it changed.
  static std::string dump(const std::string& table) {
    std::string columns;
    {
      Orvane::DatabaseIterator info(ZC::GAME_DB_ID, "PRAGMA table_info(" + table + ")");
      while (info.next())
        columns += (columns.empty() ? "quote(" : "||','||quote(") + info.getStringAtIndex(1) + ")";
    }
    Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, "SELECT " + columns + " FROM " + table + " ORDER BY rowid");
    std::string all;
    while (rows.next()) all += rows.getStringAtIndex(0) + "\n";
    return all;
  }

  std::vector<Orvane::PropertyList> mPushes;
  AchievementLog mAchievements;

  // The results screen is this bench's recorder.
  Orvane::GameScreen* standIn(unsigned int name) override {
    return name == Zelvo::ST_Victory ? new ResultsScreen(mLog, mPushes) : nullptr;
  }
};

}  // namespace ZelvoTest
