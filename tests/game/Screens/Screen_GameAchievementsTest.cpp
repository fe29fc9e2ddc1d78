// The achievements a finished level reports: its pack's two, the attempt's, the collectibles' and
// the persistence one, each once, only in the main storyline, and the world's own checks last.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameMessages.h"
#include "GameResultsFixture.h"
#include "IO/SQLValue.h"
#include "ScreenManagement/BroadcastManager.h"
#include "world/World.h"

namespace ZelvoTest {

namespace {

using Zelvo::GameSettings;

const char* const kPack = "LP_TWELVE";

class GameAchievementsTest : public GameResultsTest {
protected:
  void SetUp() override {
    GameResultsTest::SetUp();
    // A pack of twelve levels (IDs clear of the shipped ones), none finished, and the achievements
    // no shipped pack has.
    for (int i = 0; i < 12; ++i)
      ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
          ZC::GAME_DB_ID,
          "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, "
          "ParTime, BestScore, CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, Available, "
          "IsBonus, ForceVO) VALUES (?, ?, ?, ?, 0, 1, 0, 0, 60, 0, '0', 0, 0, 0, 0, 1, 0, 0)",
          Orvane::SQLBindings{900 + i, "T-" + std::to_string(i), "/Zelvo/Levels/twelve/" + std::to_string(i),
                              kPack}));
    for (const char* id : {"ACH_LP_TWELVE_CHINA", "ACH_TRIGNOME_LP_TWELVE_CHINA", "ACH__CHINA",
                           "ACH_TRIGNOME__CHINA", "ACH_EFFICIENT_CUT_CHINA"})
      ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
          ZC::GAME_DB_ID, "INSERT INTO Achievements (ID, PercentComplete) VALUES (?, 0)",
          Orvane::SQLBindings{id}));
    exec("UPDATE CollectibleInfo SET Unlocked = 0");
    loadAchievements();
    GameSettings::currentLevelPackName = kPack;
    GameSettings::currentLevelName = "T-0";
    mGame.reset(new Zelvo::Screen_Game_ZelvoStory());
    mGame->mLevelPath = "/Zelvo/Levels/twelve/0.png";
    // A level with a star goal met, so that only what a case sets up is reported.
    mGame->mStarsCollected = 1;
  }

  // The screen goes while its graphics context is still there.
  void TearDown() override {
    mGame.reset();
    GameResultsTest::TearDown();
  }

  void finishLevels(int finished, int stars) {
    exec("UPDATE LevelInfo SET TimesFinished = 0, Stars = 0 WHERE PackName = 'LP_TWELVE'");
    exec("UPDATE LevelInfo SET TimesFinished = 1, Stars = " + std::to_string(stars) +
         " WHERE PackName = 'LP_TWELVE' AND ID < " + std::to_string(900 + finished));
  }

  std::vector<std::string> check() {
    mAchievements.mIds.clear();
    mGame->_checkAllAchievements();
    return mAchievements.mIds;
  }

  std::unique_ptr<Zelvo::Screen_Game_ZelvoStory> mGame;
};

typedef std::vector<std::string> Ids;

}  // namespace

// Two levels left in a pack report the pack; every star of it, the stars. Once each.
TEST_F(GameAchievementsTest, PackAchievementsFollowFinishedLevelsAndStars) {
  struct Case {
    const char* name;
    const char* pack;
    int finished;
    int stars;
    Ids reported;
  };
  const Case cases[] = {
      {"10 of 12 finished", kPack, 10, 1, {"ACH_LP_TWELVE_CHINA"}},
      {"again", kPack, 10, 1, {}},
      {"11 of 12 finished", kPack, 11, 1, {}},
      {"all at 3 stars", kPack, 12, 3, {"ACH_TRIGNOME_LP_TWELVE_CHINA"}},
      {"a level of no pack", "", 12, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings::currentLevelPackName = c.pack;
    finishLevels(c.finished, c.stars);
    EXPECT_EQ(check(), c.reported);
  }
  loadAchievements();
  finishLevels(11, 3);
  exec("UPDATE LevelInfo SET Stars = 2 WHERE ID = 911");
  EXPECT_EQ(check(), Ids{});
}

// The attempt, the collectibles and the persistence: each case from all achievements at 0.
TEST_F(GameAchievementsTest, OneTimeAchievementsFollowTheAttempt) {
  struct Case {
    const char* name;
    int stars;
    int failures;
    int collectibles;
    int restarts;
    int timesPlayed;
    Ids reported;
  };
  const Case cases[] = {
      {"only water", 0, 0, 0, 0, 0, {"ACH_ONLYWATER_CHINA"}},
      {"a star goal failed", 0, 1, 0, 0, 0, {}},
      {"first collectible", 1, 0, 1, 0, 0, {"ACH_FIRST_FILE_CHINA"}},
      {"two collectibles", 1, 0, 2, 0, 0, {}},
      {"nine collectibles", 1, 0, 9, 0, 0, {}},
      {"ten collectibles", 1, 0, 10, 0, 0, {"ACH_TEN_FILES_CHINA"}},
      {"6 restarts, 6 plays", 1, 0, 0, 6, 6, {}},
      {"7 restarts", 1, 0, 0, 7, 0, {"ACH_PERSISTENCE_CHINA"}},
      {"7 plays", 1, 0, 0, 0, 7, {"ACH_PERSISTENCE_CHINA"}},
  };
  for (int i = 0; i < 10; ++i)
    exec("INSERT OR IGNORE INTO CollectibleInfo (ID, BaseName) VALUES (" + std::to_string(20 + i) +
         ", 'col_" + std::to_string(i) + "')");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadAchievements();
    exec("UPDATE CollectibleInfo SET Unlocked = 0");
    exec(
        "UPDATE CollectibleInfo SET Unlocked = 1 WHERE ID IN (SELECT ID FROM CollectibleInfo ORDER BY ID "
        "LIMIT " +
        std::to_string(c.collectibles) + ")");
    exec("UPDATE LevelInfo SET TimesPlayed = " + std::to_string(c.timesPlayed) + " WHERE ID = 900");
    mGame->mStarsCollected = c.stars;
    mGame->mGoalFailures = c.failures;
    mGame->mRestartCount = c.restarts;
    EXPECT_EQ(check(), c.reported);
    EXPECT_EQ(mGame->mRestartCount, 0);
  }
}

// Every level without a name of its own plays as "NULL": the plays counted are the level file's,
// not those of whichever row carries that name.
TEST_F(GameAchievementsTest, PersistenceCountsThePlaysOfTheLevelFile) {
  exec("UPDATE LevelInfo SET Name = 'NULL', TimesPlayed = 9 WHERE ID = 900");
  exec("UPDATE LevelInfo SET TimesPlayed = 1 WHERE ID = 901");
  GameSettings::currentLevelName = "NULL";
  for (const char* level : {"/Zelvo/Levels/twelve/1.png", "/Zelvo/Levels/elsewhere/none.png"}) {
    SCOPED_TRACE(level);
    mGame->mLevelPath = level;
    EXPECT_EQ(check(), Ids{});
  }
  mGame->mLevelPath = "/Zelvo/Levels/twelve/0.png";
  EXPECT_EQ(check(), Ids{"ACH_PERSISTENCE_CHINA"});
}

// The results screen asks with 1182: the second storyline checks nothing there, but a shared
// result reports its achievement in either; in the first the world's own checks come last.
TEST_F(GameAchievementsTest, OnlyTheMainStorylineChecksAndTheWorldComesLast) {
  ASSERT_NO_FATAL_FAILURE(makeReady(*mGame, "/Zelvo/Levels/twelve/0.png"));
  finishLevels(10, 1);
  mGame->mStarsCollected = 0;
  mGame->mGoalFailures = 0;
  auto send = [this](int id) {
    mAchievements.mIds.clear();
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, Orvane::PropertyList()));
    return mAchievements.mIds;
  };
  GameSettings::currentStoryline = ZC::SL_VROON;
  EXPECT_EQ(send(Zelvo::MSG_CHECK_ACHIEVEMENTS), Ids{});
  EXPECT_EQ(send(Zelvo::MSG_WEIBO_SENT), Ids{"ACH_SHARE_WEIBO_CHINA"});
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  EXPECT_EQ(send(Zelvo::MSG_CHECK_ACHIEVEMENTS),
            (Ids{"ACH_LP_TWELVE_CHINA", "ACH_ONLYWATER_CHINA", "ACH_EFFICIENT_CUT_CHINA"}));
  loadAchievements();
  EXPECT_EQ(send(Zelvo::MSG_SHARE_DONE), Ids{"ACH_SHARE_WEIBO_CHINA"});
  mGame->exit();
}

// Each pack of the main storyline ships its two achievements, and every achievement a finished
// level reports has its name and its three texts in each language of the text table.
TEST_F(GameAchievementsTest, ShippedPacksHaveTheirAchievementsAndTexts) {
  std::map<std::string, std::vector<std::string> > table;
  std::ifstream in(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Script/QS.txt");
  ASSERT_TRUE(in.good());
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (!fields.empty()) table[fields[0]] = std::vector<std::string>(fields.begin() + 1, fields.end());
  }
  std::vector<std::string> ids = {"ACH_ONLYWATER_CHINA", "ACH_TEN_FILES_CHINA", "ACH_FIRST_FILE_CHINA",
                                  "ACH_PERSISTENCE_CHINA", "ACH_SHARE_WEIBO_CHINA"};
  {
    Orvane::DatabaseIterator packs(ZC::GAME_DB_ID, "PackName", "LevelPackInfo", "Storyline = 1000");
    while (packs.next()) {
      ids.push_back("ACH_" + packs.getStringAtIndex(0) + "_CHINA");
      ids.push_back("ACH_TRIGNOME_" + packs.getStringAtIndex(0) + "_CHINA");
    }
  }
  ASSERT_GT(ids.size(), 5u);
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    EXPECT_EQ(
        text("SELECT PreEarnedDescription || EarnedDescription || FacebookDescription FROM Achievements "
             "WHERE ID = '" +
             id + "'"),
        id + "_PRE" + id + "_DONE" + id + "_FB");
    for (const std::string& key : {id, id + "_PRE", id + "_DONE", id + "_FB"}) {
      SCOPED_TRACE(key);
      ASSERT_EQ(table.count(key), 1u);
      ASSERT_GE(table[key].size(), 3u);
      for (size_t language = 0; language < 3; ++language) EXPECT_FALSE(table[key][language].empty());
    }
  }
}

}  // namespace ZelvoTest
