// The level of the week: resolving a line's names, making its level current, and replacing the
// whole stack with the game screen behind the captioned loading fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "GameDataFixture.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/MessageReceiver.h"
#include "ScreenManagement/Transition.h"
#include "ScreenManagement/TransitionLoader.h"
#include "game/ScreenTypes.h"
#include "Text/TextManager.h"

using Zelvo::GameSettings;
using ZelvoTest::GameDataTest;

namespace {

// Keeps the property lists of analytics events and ignores all other messages, so a test can check
// both that a play reported itself once and that a refused play reported nothing.
class AnalyticsRecorder : public Orvane::MessageReceiver {
public:
  AnalyticsRecorder() : MessageReceiver(16) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId == Zelvo::MSG_ANALYTICS_EVENT) events.push_back(message.mProperties);
    return false;
  }
  std::vector<Orvane::PropertyList> events;
};

// The weekly rows: line 1 offers W1 of LP_WEEK, which a Grimbo pack holds first and a Brellow
// pack second; line 2 offers W2 of LP_WEEK2, held by no pack of its storyline.
// Our schema keeps level names unique (sync records key levels by name), but the weekly lookup
// must still pick the right row where a database holds one name in several packs.
const char* const kWeeklySql = R"SQL(
DROP INDEX IF EXISTS LevelInfoName;
INSERT INTO LevelPackInfo (ID, Storyline, PackName, IsLevelPack) VALUES
  (30, 1, 'LP_GRIMBO_OLD', 1), (31, 0, 'LP_BRELLOW_OLD', 1), (32, 1000, 'LP_WEEK', 0), (33, 1000, 'LP_WEEK2', 0);
INSERT INTO LevelInfo (ID, Name, Filename, PackName) VALUES
  (40, 'W1', 'grimbo_w1', 'LP_GRIMBO_OLD'), (41, 'W1', 'brellow_w1', 'LP_BRELLOW_OLD'),
  (42, 'W1', 'week_w1', 'LP_WEEK'), (43, 'W2', 'week_w2', 'LP_WEEK2');
INSERT INTO LOWInfo (ID, Storyline, PackName, LevelName, levelStoryline) VALUES
  (1, 1, 'LP_WEEK', 'W1', 0), (2, 2, 'LP_WEEK2', 'W2', 1);
)SQL";

// The names under test are static members of GameSettings and outlive a test, so SetUp() puts them
// into a known state. The fixture also hooks itself into the transition factories to get hold of
// the fade that goPlayLOTWLevel() starts.
class LevelOfTheWeekTest : public GameDataTest {
protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // Names left by an earlier test would hide a failed lookup, because updateLOTWParameters()
    // leaves them alone when it finds no row.
    for (std::string* name : {&GameSettings::mLOTWBrellowLevelName, &GameSettings::mLOTWBrellowFileName,
                              &GameSettings::mLOTWGrimboLevelName, &GameSettings::mLOTWGrimboFileName,
                              &GameSettings::mLOTWPackName})
      name->clear();
    GameSettings::mCurrentLOWStoryLine = 1;
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    // The caption of the fade is looked up under this key; the play test expects the translated
    // text, not the key.
    Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["LOADING"] = "Loading";
    auto& factories = Orvane::TransitionLoader::mTransitionFunctions;
    // Inserted at the front because TearDown() removes the first entry. The callback points at
    // this fixture, so it must not stay registered after the test.
    factories.insert(factories.begin(),
                     Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<LevelOfTheWeekTest>(
                         this, &LevelOfTheWeekTest::makeTransition)));
  }
  void TearDown() override {
    GameDataTest::TearDown();
    auto& factories = Orvane::TransitionLoader::mTransitionFunctions;
    // Removes the factory added in SetUp(). This holds only while nothing else is inserted in
    // front of it during a test.
    factories.erase(factories.begin());
    Orvane::TextManager::mDictionary.clear();
  }
  // Makes the engine's own transition and remembers it while it runs.
  void makeTransition(void* data) {
    // The default has to run first, since the transition is read back from the same record
    // afterwards.
    Orvane::TransitionLoader::transitionFromNameDefault(data);
    auto* record = static_cast<Orvane::TransitionLoaderParameters*>(data);
    mTransitionIds.push_back(record->transitionId);
    // Only borrowed: tests read its fields before settle() lets the transition finish.
    mTransition = record->transition;
  }
  // Runs all statements in one call. Returns void because ASSERT_EQ needs that, and a failed
  // assertion leaves only this function, not the calling test.
  static void weeklyRows() {
    char* error = nullptr;
    sqlite3_exec(Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID), kWeeklySql, nullptr, nullptr, &error);
    ASSERT_EQ(error, nullptr) << error;
  }

  std::vector<unsigned int> mTransitionIds;
  Orvane::Transition* mTransition = nullptr;
  AnalyticsRecorder mAnalytics;
};

TEST_F(LevelOfTheWeekTest, ResolvingALineStoresItsNames) {
  weeklyRows();
  GameSettings::updateLOTWParameters(ZC::LOW_BRELLOW);
  EXPECT_EQ(GameSettings::mLOTWBrellowLevelName, "W1");
  // Three rows are named W1, with the files grimbo_w1, brellow_w1 and week_w1. The pack name in
  // the LOWInfo row, LP_WEEK, singles out row 42.
  EXPECT_EQ(GameSettings::mLOTWBrellowFileName, "week_w1") << "the file of the weekly pack's row";
  EXPECT_EQ(GameSettings::mLOTWPackName, "LP_WEEK");
  GameSettings::updateLOTWParameters(ZC::LOW_GRIMBO);
  EXPECT_EQ(GameSettings::mLOTWGrimboLevelName, "W2");
  EXPECT_EQ(GameSettings::mLOTWGrimboFileName, "week_w2");
  EXPECT_EQ(GameSettings::mLOTWPackName, "LP_WEEK2") << "one pack name, the last line resolved";
  EXPECT_EQ(GameSettings::mLOTWBrellowFileName, "week_w1");

  // With the table empty the lookup fails, and the values resolved above must survive it.
  exec("DELETE FROM LOWInfo");
  GameSettings::updateLOTWParameters(ZC::LOW_BRELLOW);
  EXPECT_EQ(GameSettings::mLOTWBrellowLevelName, "W1") << "without a row the names stay";
  EXPECT_EQ(GameSettings::mLOTWBrellowFileName, "week_w1");
}

TEST_F(LevelOfTheWeekTest, PlayingLeavesOnlyTheGameScreenUnderTheCaptionedFade) {
  weeklyRows();
  // Two screens are on the stack beforehand, so finding ST_Game alone afterwards shows that the
  // whole stack was replaced.
  startWith({Zelvo::ST_MenuBackground, Zelvo::ST_Hub});
  GameSettings::updateLOTWParameters(ZC::LOW_BRELLOW);
  GameSettings::goPlayLOTWLevel(ZC::LOW_BRELLOW);

  ASSERT_EQ(mTransitionIds, std::vector<unsigned int>{1});
  ASSERT_NE(mTransition, nullptr);
  // Duration, pause and caption are checked before settle(), while the transition is still
  // running.
  EXPECT_FLOAT_EQ(mTransition->mDuration, 0.5f);
  EXPECT_FLOAT_EQ(mTransition->mPause, 0.1f);
  EXPECT_EQ(mTransition->mFontText, "Loading");
  EXPECT_EQ(mTransition->mFontColor, Orvane::Color(34, 124, 158, 255));
  settle();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_Game});
  EXPECT_EQ(topProperties().getValueForKey("Level")->asString(), "week_w1.png");
  EXPECT_EQ(topProperties().getValueForKey("CameraSize")->asVector2(), Orvane::Vector2(64, 96));
  EXPECT_EQ(topProperties().getValueForKey("CameraPos")->asVector2(), Orvane::Vector2(0, 0));

  EXPECT_EQ(GameSettings::mCurrentLOWStoryLine, 1);
  EXPECT_TRUE(GameSettings::currentLevelIsLOTW);
  EXPECT_EQ(GameSettings::currentStoryline, 1000);
  EXPECT_EQ(GameSettings::currentLevelIndex, -1);
  EXPECT_EQ(GameSettings::currentLevelName, "W1");
  EXPECT_EQ(GameSettings::currentLevelPackName, "LP_BRELLOW_OLD") << "the Brellow pack, not the first row's";
  EXPECT_EQ(GameSettings::currentLevelPackIndex, 31);
  ASSERT_EQ(mAnalytics.events.size(), 1u);
  EXPECT_EQ(mAnalytics.events[0].getValueForKey("method")->asString(), "LevelEvent");
  EXPECT_EQ(mAnalytics.events[0].getValueForKey("Level")->asString(), "W1");
}

TEST_F(LevelOfTheWeekTest, WithoutAStorylinePackTheWeeklyPackStands) {
  // W2 is found only in LP_WEEK2, whose storyline is 1000, while its weekly row asks for storyline
  // 1. No pack matches, so the weekly pack and its ID 33 are used.
  weeklyRows();
  GameSettings::updateLOTWParameters(ZC::LOW_GRIMBO);
  GameSettings::goPlayLOTWLevel(ZC::LOW_GRIMBO);
  settle();
  EXPECT_EQ(GameSettings::currentLevelPackName, "LP_WEEK2");
  EXPECT_EQ(GameSettings::currentLevelPackIndex, 33);

  // Line 1 played after resolving only line 2 takes line 2's pack name for line 1's level.
  GameSettings::mLOTWBrellowLevelName = "W1";
  GameSettings::mLOTWBrellowFileName = "week_w1";
  // Leaves row 42 as the only W1, so no pack of storyline 0 holds the level and the stored weekly
  // pack name is used as it stands.
  exec("DELETE FROM LevelInfo WHERE ID IN (40, 41)");
  GameSettings::goPlayLOTWLevel(ZC::LOW_BRELLOW);
  settle();
  EXPECT_EQ(GameSettings::currentLevelName, "W1");
  EXPECT_EQ(GameSettings::currentLevelPackName, "LP_WEEK2");
}

TEST_F(LevelOfTheWeekTest, AnUnknownLineOnlyChangesTheCurrentLine) {
  weeklyRows();
  startWith({Zelvo::ST_Hub});
  // 3 is neither of the two lines, so the cast gives a value that no branch for a known line
  // takes.
  GameSettings::updateLOTWParameters(static_cast<ZC::LOWStorylineType>(3));
  GameSettings::goPlayLOTWLevel(static_cast<ZC::LOWStorylineType>(3));
  EXPECT_EQ(GameSettings::mCurrentLOWStoryLine, 3);
  EXPECT_TRUE(GameSettings::mLOTWPackName.empty());
  EXPECT_FALSE(GameSettings::currentLevelIsLOTW);
  // Asked before settle(), because a transition started by mistake could be over after it.
  EXPECT_FALSE(Orvane::ScreenManager::isTransitioning());
  EXPECT_TRUE(mAnalytics.events.empty());
  settle();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_Hub});
}

TEST_F(LevelOfTheWeekTest, ALineWithoutARowStartsNothingAndSaysSo) {
  startWith({Zelvo::ST_Hub});
  // weeklyRows() is not called here, so the lookup finds nothing and the names stay empty as
  // SetUp() left them.
  GameSettings::updateLOTWParameters(ZC::LOW_BRELLOW);
  // Capturing starts after the lookup, so the error found in the log comes from goPlayLOTWLevel()
  // itself. Each capture must be ended by GetCapturedStderr().
  testing::internal::CaptureStderr();
  GameSettings::goPlayLOTWLevel(ZC::LOW_BRELLOW);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ERROR"), std::string::npos) << log;
  EXPECT_FALSE(Orvane::ScreenManager::isTransitioning());
  EXPECT_TRUE(mAnalytics.events.empty());
  EXPECT_FALSE(GameSettings::currentLevelIsLOTW);
  settle();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_Hub});
}

}  // namespace
