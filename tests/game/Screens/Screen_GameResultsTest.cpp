// The end of a won level: what is written to the game database and how (one transaction, bound
// values), what the results screen is pushed with, the analytics it sends, and when the results
// are pushed at all.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/FaultVfs.h"
#include "game/GameMessages.h"
#include "GameResultsFixture.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "world/objects/Door.h"
#include "world/objects/Portal.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "Utilities/Logger.h"
#include "world/World.h"

namespace ZelvoTest {

namespace {

using Zelvo::GameSettings;
using Zelvo::Screen_Game;
using ZelvoTest::FaultVfs;

const char* const kLevel = "/Zelvo/Levels/zelvo/1-3.png";
const char* const kRow = "FROM LevelInfo WHERE Filename = '/Zelvo/Levels/zelvo/1-3'";

const char* const kKey = "results test key";

// What a win changes in a database file opened under kKey: the level's row, the level it unlocks,
// the collectible and the balance.
std::string winState(const std::string& path) {
  sqlite3* db = nullptr;
  std::string state;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_key(db, kKey, static_cast<int>(std::strlen(kKey))) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "SELECT (SELECT TimesFinished || ',' || Stars || ',' || BestScore || ',' || CollectibleFound FROM "
        "LevelInfo "
        "WHERE ID = 2) || ';' || (SELECT Unlocked FROM LevelInfo WHERE ID = 4) || ';' || (SELECT Unlocked "
        "FROM "
        "CollectibleInfo WHERE BaseName = 'col_boot') || ';' || (SELECT Coins FROM CoinsInfo WHERE ID = 0)";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
        sqlite3_column_text(stmt, 0) != nullptr)
      state = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
      state = std::string("unreadable: ") + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return state;
}

int intKey(const Orvane::PropertyList& list, const char* key) {
  const Orvane::Property* value = list.getValueForKey(key);
  EXPECT_NE(value, nullptr) << key;
  if (value == nullptr) return -9999;
  EXPECT_EQ(value->getType(), Orvane::Property::PT_Int) << key;
  return value->asInt();
}

}  // namespace

// A row of the level as the player's progress left it, then a win: coins for the stars above the
// old best, the scores and the stored best. The cases run in turn on the same row.
TEST_F(GameResultsTest, AWinAwardsTheNewStarsAndKeepsTheBest) {
  struct Case {
    const char* name;
    const char* storedStars;  // SQL; null keeps what the case before left
    const char* parTime;      // SQL; null keeps it
    int stars;
    float seconds;
    int coins;
    int prevStars;
    int firstTrignome;
    int scoreTime;
    int bonusTime;
    int highScore;
    const char* starsAfter;
    const char* bestAfter;
  };
  const Case cases[] = {
      {"first win, 2 stars", "0", "60", 2, 50.0f, 20, 0, 0, 200, 10, 1, "2", "1200"},
      {"again 2 stars", nullptr, nullptr, 2, 55.0f, 0, 2, 0, 100, 5, 0, "2", "1200"},
      {"2 then 3 stars", nullptr, nullptr, 3, 30.0f, 10, 2, 1, 600, 30, 1, "3", "2100"},
      {"3 again", nullptr, nullptr, 3, 30.0f, 0, 3, 0, 600, 30, 0, "3", "2100"},
      {"slower than par", nullptr, "30", 1, 42.9f, 0, 3, 0, 0, -12, 0, "3", "2100"},
      {"faster than par", nullptr, nullptr, 1, 12.5f, 0, 3, 0, 360, 17, 0, "3", "2100"},
      {"stars and par text", "'x'", "'abc'", 2, 4.0f, 20, 0, 0, 0, -4, 0, "2", "2100"},
      {"negative stars", "-4", "60", 1, 4.0f, 10, 0, 0, 1120, 56, 0, "1", "2100"},
  };
  Zelvo::Screen_Game_ZelvoStory game;
  ASSERT_NO_FATAL_FAILURE(makeReady(game, kLevel));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.storedStars) exec(std::string("UPDATE LevelInfo SET Stars = ") + c.storedStars + " WHERE ID = 4");
    if (c.parTime) exec(std::string("UPDATE LevelInfo SET ParTime = ") + c.parTime + " WHERE ID = 4");
    const int finished = std::stoi(text(std::string("SELECT TimesFinished ") + kRow));
    const int balance = GameSettings::getCoins();
    game.mStarsCollected = c.stars;
    game.mPlayTime = c.seconds;
    const std::vector<Orvane::PropertyList> pushes = pushResults(game);
    ASSERT_EQ(pushes.size(), 1u);
    const Orvane::PropertyList& results = pushes[0];
    EXPECT_EQ(intKey(results, "Coins"), c.coins);
    EXPECT_EQ(intKey(results, "PrevStars"), c.prevStars);
    EXPECT_EQ(intKey(results, "IsFirstTrignome"), c.firstTrignome);
    EXPECT_EQ(intKey(results, "ScoreTime"), c.scoreTime);
    EXPECT_EQ(intKey(results, "BonusTime"), c.bonusTime);
    EXPECT_EQ(intKey(results, "IsHighScore"), c.highScore);
    EXPECT_EQ(intKey(results, "Stars"), c.stars);
    EXPECT_EQ(intKey(results, "ScoreStars"), 500 * c.stars);
    EXPECT_EQ(intKey(results, "ScoreOverflow"), 0);
    EXPECT_EQ(GameSettings::getCoins() - balance, c.coins);
    EXPECT_EQ(text(std::string("SELECT Stars ") + kRow), c.starsAfter);
    EXPECT_EQ(text(std::string("SELECT BestScore ") + kRow), c.bestAfter);
    EXPECT_EQ(std::stoi(text(std::string("SELECT TimesFinished ") + kRow)), finished + 1);
    EXPECT_TRUE(game.didPushLevelResultsScreen());
    // The results screen has been popped: the next win is a new attempt.
    game.mResultsPushed = false;
  }
  game.exit();
}

// A level without a LevelInfo row (the editor's, a downloaded one) and a challenge level write
// nothing of LevelInfo and award nothing; the challenge counts its play and its win.
TEST_F(GameResultsTest, LevelsWithoutARowAndChallengesAwardNothing) {
  for (bool challenge : {false, true}) {
    SCOPED_TRACE(challenge ? "challenge" : "no row");
    GameSettings::currentLevelIsChallenge = challenge;
    GameSettings::currentLevelChallengeID = challenge ? 2 : 0;
    Zelvo::Screen_Game_ZelvoStory game;
    ASSERT_NO_FATAL_FAILURE(
        makeReady(game, challenge ? "/Zelvo/Levels/vroon/v1-2.png" : "/Zelvo/Levels/x/no.png"));
    const std::string levels = dump("LevelInfo");
    const std::string challenges = dump("VroonChallengeInfo");
    const std::string played = text("SELECT TimesPlayed FROM VroonChallengeInfo WHERE ID = 2");
    const int balance = GameSettings::getCoins();
    game.mTimesPlayedDelta = 2;
    game.mStarsCollected = 2;
    game.mPlayTime = 5.0f;
    const std::vector<Orvane::PropertyList> pushes = pushResults(game);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(intKey(pushes[0], "PrevStars"), 0);
    EXPECT_EQ(intKey(pushes[0], "Coins"), 0);
    EXPECT_EQ(intKey(pushes[0], "IsHighScore"), 0);
    EXPECT_EQ(GameSettings::getCoins(), balance);
    EXPECT_EQ(dump("LevelInfo"), levels);
    if (challenge) {
      EXPECT_EQ(
          text("SELECT TimesPlayed || ',' || TimesCompleted || ',' || Completed FROM VroonChallengeInfo "
               "WHERE ID = 2"),
          std::to_string(std::stoi(played) + 2) + ",1,1");
    } else {
      EXPECT_EQ(intKey(pushes[0], "ScoreTime"), 0);
      EXPECT_EQ(intKey(pushes[0], "BonusTime"), -5);
      EXPECT_EQ(dump("VroonChallengeInfo"), challenges);
    }
  }
}

// The keys that only some levels carry.
TEST_F(GameResultsTest, OptionalKeysFollowTheLevel) {
  struct Case {
    const char* name;
    int storyline;
    bool secret;
    bool bonus;
    const char* collectible;
    bool agent;
    bool packUnlock;
  };
  const Case cases[] = {
      {"ordinary", ZC::SL_ZELVO, false, false, "", false, false},
      {"second storyline", ZC::SL_VROON, false, false, "", true, false},
      {"secret", ZC::SL_ZELVO, true, false, "", false, true},
      {"bonus", ZC::SL_ZELVO, false, true, "", false, true},
      {"collectible", ZC::SL_ZELVO, false, false, "col_boot", false, false},
  };
  Zelvo::Screen_Game_ZelvoStory game;
  ASSERT_NO_FATAL_FAILURE(makeReady(game, kLevel));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings::currentStoryline = c.storyline;
    GameSettings::currentLevelIsSecret = c.secret;
    game.mWorld->mIsBonusLevel = c.bonus;
    game.mCollectibleFound = c.collectible;
    game.mResultsPushed = false;
    const std::vector<Orvane::PropertyList> pushes = pushResults(game);
    ASSERT_EQ(pushes.size(), 1u);
    const Orvane::PropertyList& results = pushes[0];
    EXPECT_EQ(results.keyExists("EvilAgentName"), c.agent);
    if (c.agent) {
      EXPECT_EQ(results["EvilAgentName"].asString(), "AGENT_GRIMBO");
    }
    EXPECT_EQ(results.keyExists("AttemptPackUnlock"), c.packUnlock);
    if (c.packUnlock) {
      EXPECT_EQ(intKey(results, "AttemptPackUnlock"), 0);
    }
    EXPECT_EQ(results.keyExists("CollectibleID"), *c.collectible != 0);
    if (*c.collectible) {
      EXPECT_EQ(results["CollectibleID"].asString(), c.collectible);
    }
    EXPECT_EQ(intKey(results, "IsBonus"), c.bonus ? 1 : 0);
    EXPECT_EQ(intKey(results, "IsSecret"), c.secret ? 1 : 0);
    EXPECT_EQ(intKey(results, "IsWeekly"), 0);
    EXPECT_EQ(intKey(results, "ZelvoHeadUp"), 0);
    EXPECT_EQ(results["LocationTag"].asString(), "sewer");
    EXPECT_EQ(results.size(), 14u + (c.agent ? 1 : 0) + (c.packUnlock ? 1 : 0) + (*c.collectible ? 1 : 0));
  }
  game.exit();
}

// A found collectible is unlocked in its storyline's table and remembered by the level's row; an
// unknown one is remembered by the row and unlocks nothing, and the win is written all the same.
TEST_F(GameResultsTest, FoundCollectiblesUnlockTheirRow) {
  struct Case {
    int storyline;
    const char* found;
    const char* unlocked;  // SQL for the row that must now be unlocked; null: none
    const char* remembered;
  };
  const Case cases[] = {
      {ZC::SL_ZELVO, "col_boot", "SELECT Unlocked FROM CollectibleInfo WHERE BaseName = 'col_boot'", ""},
      {ZC::SL_VROON, "evil_valve", "SELECT Unlocked FROM EvilObjectInfo WHERE Basename = 'evil_valve'",
       "evil_valve"},
      {ZC::SL_ZELVO, "col_unknown", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    GameSettings::lastCollectedObjName.clear();
    const std::string collectibles = dump("CollectibleInfo") + dump("EvilObjectInfo");
    Zelvo::Screen_Game_ZelvoStory game;
    ASSERT_NO_FATAL_FAILURE(makeReady(game, kLevel));
    GameSettings::currentStoryline = c.storyline;
    const std::string finished = text(std::string("SELECT TimesFinished ") + kRow);
    game.mCollectibleFound = c.found;
    ASSERT_EQ(pushResults(game).size(), 1u);
    if (c.unlocked)
      EXPECT_EQ(text(c.unlocked), "1");
    else
      EXPECT_EQ(dump("CollectibleInfo") + dump("EvilObjectInfo"), collectibles);
    EXPECT_EQ(text(std::string("SELECT CollectibleFound ") + kRow), c.found);
    EXPECT_EQ(GameSettings::lastCollectedObjName, c.remembered);
    EXPECT_EQ(std::stoi(text(std::string("SELECT TimesFinished ") + kRow)), std::stoi(finished) + 1);
    game.exit();
  }
}

// Quotes and statement breaks in a level path, a base name and a pack name are values, not SQL.
TEST_F(GameResultsTest, NamesWithQuotesAreFoundAndWrittenExactly) {
  const std::string pack = "LP_O'Hara'; DROP TABLE LevelInfo;--";
  const std::string file = "/Zelvo/Levels/o'hara; DROP TABLE LevelInfo;--/1-1";
  const std::string found = "col_'x'); DROP TABLE CollectibleInfo;--";
  const int shipped = std::stoi(text("SELECT count(*) FROM LevelInfo"));
  ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
      ZC::GAME_DB_ID,
      "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, "
      "ParTime, "
      "BestScore, CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, Available, IsBonus, "
      "ForceVO) "
      "VALUES (40, 'Q-1', ?, ?, 0, 1, 0, 0, 60, 0, '0', 0, 0, 0, 0, 1, 0, 0), "
      "(41, 'Q-2', '/Zelvo/Levels/q/2', ?, 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, 1, 0, 0)",
      Orvane::SQLBindings{file, pack, pack}));
  ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
      ZC::GAME_DB_ID,
      "INSERT INTO CollectibleInfo (ID, Unlocked, HasViewed, Type, BaseName) VALUES (9, 0, 0, 0, ?)",
      Orvane::SQLBindings{found}));
  GameSettings::currentLevelPackName = pack;
  GameSettings::currentLevelIndex = 0;
  GameSettings::currentLevelName = "Q-1";
  Zelvo::Screen_Game_ZelvoStory game;
  ASSERT_NO_FATAL_FAILURE(makeReady(game, file + ".png"));
  game.mStarsCollected = 3;
  game.mCollectibleFound = found;
  ASSERT_EQ(pushResults(game).size(), 1u);
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "Stars, TimesFinished, CollectibleFound", "LevelInfo",
                               "ID = 40");
  ASSERT_TRUE(row.next());
  EXPECT_EQ(row.getIntAtIndex(0), 3);
  EXPECT_EQ(row.getIntAtIndex(1), 1);
  EXPECT_EQ(row.getStringAtIndex(2), found);
  EXPECT_EQ(text("SELECT Unlocked FROM CollectibleInfo WHERE ID = 9"), "1");
  EXPECT_EQ(text("SELECT Unlocked FROM LevelInfo WHERE ID = 41"), "1");
  EXPECT_EQ(std::stoi(text("SELECT count(*) FROM LevelInfo")), shipped + 2);
  game.exit();
}

// From the editor no results screen comes: the title says the level is won and by how much.
TEST_F(GameResultsTest, AnEditorLevelShowsItsOverflowInTheTitle) {
  for (int overflow : {0, 3}) {
    SCOPED_TRACE(overflow);
    Zelvo::Screen_Game_ZelvoStory game;
    Orvane::PropertyList list;
    list.setValueForKey("Level", Orvane::Property(std::string("/Zelvo/Levels/test.png")));
    list.setValueForKey("CameFromEditor", Orvane::Property(1));
    game.loadPropertyList(list);
    game.enter();
    for (int i = 0; i < 400 && !game.finishedLoading(); ++i) game.update(kFrame, true);
    ASSERT_TRUE(game.finishedLoading());
    ASSERT_FALSE(game.mWorld->mPortals.empty());
    ASSERT_FALSE(game.mWorld->mPortals.front()->mDoors.empty());
    // The door has taken `overflow` more than it asked for.
    game.mWorld->mPortals.front()->mDoors[0]->mInputs.push_back({nullptr, 10 + overflow, 10});
    EXPECT_TRUE(pushResults(game).empty());
    const Orvane::Widget_Label* title =
        static_cast<Orvane::Widget_Label*>(game.mWidgetMgr->getWidget(Screen_Game::W_Title));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->mVisible);
    EXPECT_EQ(title->mText, "LEVEL WON! (" + std::to_string(20 + overflow) + "/20)");
    EXPECT_EQ(title->mTextColor, Orvane::Color::White);
    EXPECT_TRUE(game.mIsPaused);
    EXPECT_TRUE(game.didPushLevelResultsScreen());
    game.exit();
  }
}

// The four analytics events of a win with a collectible, in order, with their keys and types.
TEST_F(GameResultsTest, AWinSendsItsFourEvents) {
  using Orvane::Property;
  GameSettings::currentLevelPackIndex = 1;
  GameSettings::currentLevelIndex = 3;
  Zelvo::Screen_Game_ZelvoStory game;
  ASSERT_NO_FATAL_FAILURE(makeReady(game, kLevel));
  exec("UPDATE LevelInfo SET Stars = 1 WHERE ID = 4");
  GameSettings::setCoins(100);
  game.mStarsCollected = 3;
  game.mPlayTime = 12.5f;
  game.mCollectibleFound = "col_boot";
  MessageLog events(Zelvo::MSG_ANALYTICS_EVENT);
  ASSERT_EQ(pushResults(game).size(), 1u);
  struct Key {
    const char* name;
    int type;
    const char* value;
  };
  const std::vector<std::vector<Key> > expected = {
      {{"method", Property::PT_String, "game_action"},
       {"context", Property::PT_String, "2"},
       {"action", Property::PT_String, "collectible"},
       {"type", Property::PT_String, "col_boot"},
       {"level", Property::PT_Int, "4"}},
      {{"method", Property::PT_String, "game_action"},
       {"context", Property::PT_String, "2"},
       {"action", Property::PT_String, "success"},
       {"level", Property::PT_Int, "4"},
       {"message", Property::PT_Int, "3"}},
      {{"method", Property::PT_String, "in_app_currency_action"},
       {"currency", Property::PT_String, "coin"},
       {"amount", Property::PT_Float, "20"},
       {"type", Property::PT_String, "earn_coins"},
       {"subtype", Property::PT_String, "consumable"},
       {"context", Property::PT_String, "2"},
       {"balance", Property::PT_Int, "120"},
       {"level", Property::PT_Int, "4"}},
      {{"method", Property::PT_String, "step_timing"},
       {"context", Property::PT_Int, "2"},
       {"location", Property::PT_Int, "4"},
       {"elapsed_time", Property::PT_Float, "12.5"}},
  };
  ASSERT_EQ(events.mLists.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events.mLists[i].size(), expected[i].size());
    for (const Key& key : expected[i]) {
      SCOPED_TRACE(key.name);
      const Property* value = events.mLists[i].getValueForKey(key.name);
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->getType(), key.type);
      if (key.type == Property::PT_Float)
        EXPECT_FLOAT_EQ(value->asFloat(), std::stof(key.value));
      else
        EXPECT_EQ(value->asString(), key.value);
    }
  }
  game.exit();
}

// A failing statement undoes the whole result: counters, stars, coins, best score, collectible
// and the next level's unlock stay as they were, one error line says so, and counters and result
// wait for the next write, which keeps them once the database takes it.
TEST_F(GameResultsTest, AFailedWriteKeepsNothingAndTheCountersWait) {
  struct Case {
    const char* name;
    const char* breakIt;  // SQL; null closes the database
    const char* mendIt;
  };
  const Case cases[] = {
      {"best score refused",
       "CREATE TRIGGER refuse BEFORE UPDATE OF BestScore ON LevelInfo BEGIN SELECT RAISE(ABORT, 'no'); END",
       "DROP TRIGGER refuse"},
      {"unlock refused",
       "CREATE TRIGGER refuse BEFORE UPDATE OF Unlocked ON LevelInfo BEGIN SELECT RAISE(ABORT, 'no'); END",
       "DROP TRIGGER refuse"},
      {"database closed", nullptr, nullptr},
  };
  // From the level before, so that the win unlocks a level.
  GameSettings::currentLevelIndex = 1;
  GameSettings::currentLevelName = "Z1-2";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Zelvo::Screen_Game_ZelvoStory game;
    ASSERT_NO_FATAL_FAILURE(makeReady(game, kLevel));
    const std::string before = dump("LevelInfo") + dump("CollectibleInfo") + dump("CoinsInfo");
    if (c.breakIt)
      exec(c.breakIt);
    else
      Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    game.mTimesPlayedDelta = 1;
    game.mTimesRetriedDelta = 2;
    game.mStarsCollected = 2;
    game.mPlayTime = 20.0f;
    game.mCollectibleFound = "col_boot";
    testing::internal::CaptureStderr();
    const std::vector<Orvane::PropertyList> pushes = pushResults(game);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(intKey(pushes[0], "Coins"), 0);
    EXPECT_EQ(intKey(pushes[0], "IsHighScore"), 0);
    size_t lines = 0;
    for (size_t at = errors.find("not written"); at != std::string::npos;
         at = errors.find("not written", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u) << errors;
    EXPECT_EQ(game.mTimesFinishedDelta, 1);
    EXPECT_EQ(game.mTimesPlayedDelta, 1);
    EXPECT_EQ(game.mTimesRetriedDelta, 2);
    if (c.breakIt) {
      EXPECT_EQ(dump("LevelInfo") + dump("CollectibleInfo") + dump("CoinsInfo"), before);
      exec(c.mendIt);
    } else {
      ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(mDir + "/game.db", ZC::GAME_DB_ID));
      EXPECT_EQ(dump("LevelInfo") + dump("CollectibleInfo") + dump("CoinsInfo"), before);
    }
    // The next flush (the exit here) writes what waited, the result with it.
    game.exit();
    EXPECT_EQ(text(std::string("SELECT TimesFinished || ',' || TimesPlayed || ',' || TimesRetried || ',' || "
                               "PlayTime || ',' || Stars ") +
                   kRow),
              "1,1,2,20,2");
    EXPECT_EQ(game.mTimesFinishedDelta, 0);
    exec(
        "UPDATE LevelInfo SET TimesFinished = 0, TimesPlayed = 0, TimesRetried = 0, PlayTime = 0 WHERE ID = "
        "4");
  }
}

// A win the disk refuses stays pending: the player is told once, a write that fails again keeps
// it, and the first write that goes through stores it whole, for the level that was won even
// when another level is current by then.
TEST_F(GameResultsTest, AWinTheDiskRefusesIsWrittenByALaterWrite) {
  const char* const wonRow = "FROM LevelInfo WHERE Filename = '/Zelvo/Levels/zelvo/1-2'";
  const auto state = [&] {
    return text(std::string("SELECT TimesFinished || ',' || Stars || ',' || BestScore || ',' || "
                            "CollectibleFound ") +
                wonRow) +
           ";" + text("SELECT Unlocked FROM LevelInfo WHERE ID = 4") + ";" +
           text("SELECT Unlocked FROM CollectibleInfo WHERE BaseName = 'col_boot'");
  };
  const auto dialogues = [] {
    int n = 0;
    for (unsigned int name : stackNames()) n += name == Zelvo::ST_Dialogue ? 1 : 0;
    return n;
  };
  struct Case {
    const char* name;
    int failedRetries;  // writes after the win that fail too
  };
  const Case cases[] = {{"the exit writes it", 0}, {"after a second refusal", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings::currentLevelIndex = 1;
    GameSettings::currentLevelName = "Z1-2";
    exec("UPDATE LevelInfo SET TimesFinished = 1, Stars = 2, BestScore = 1200, CollectibleFound = 'col_duck' "
         "WHERE ID = 2");
    exec("UPDATE LevelInfo SET Unlocked = 0 WHERE ID = 4");
    exec("UPDATE CollectibleInfo SET Unlocked = 0 WHERE BaseName = 'col_boot'");
    const int balance = GameSettings::getCoins();
    Zelvo::Screen_Game_ZelvoStory game;
    ASSERT_NO_FATAL_FAILURE(makeReady(game, "/Zelvo/Levels/zelvo/1-2.png"));
    game.mStarsCollected = 3;
    game.mPlayTime = 10.0f;
    game.mCollectibleFound = "col_boot";
    const std::string before = state();
    ASSERT_EQ(before, "1,2,1200,col_duck;0;0");

    // The database is opened again over the file system that fails the next journal write.
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    auto vfs = std::make_unique<FaultVfs>();
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(mDir + "/game.db", ZC::GAME_DB_ID));
    vfs->failJournalWrite = vfs->journalWrites + 1;
    game._pushLevelResultsScreen();
    settle();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(dialogues(), 1) << "the player hears of it once";
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    // The player has moved on: another level is current when the write goes through.
    GameSettings::currentLevelIndex = 5;
    GameSettings::currentLevelName = "Z1-5";
    for (int i = 0; i < c.failedRetries; ++i) {
      vfs->failJournalWrite = vfs->journalWrites + 1;
      game._flushCounters();
      EXPECT_EQ(state(), before);
    }
    game.exit();
    settle();
    EXPECT_EQ(dialogues(), 0);
    EXPECT_EQ(state(), "2,3,2200,col_boot;1;1");
    EXPECT_EQ(GameSettings::getCoins() - balance, 10);
    EXPECT_EQ(GameSettings::currentLevelName, "Z1-5");
    // Written once: a later write adds nothing.
    game._flushCounters();
    EXPECT_EQ(state(), "2,3,2200,col_boot;1;1");
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    vfs.reset();
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(mDir + "/game.db", ZC::GAME_DB_ID));
  }
}

// A won level without a character pushes its results once, after the bonus level's wait; a
// retry's fade holds them back, and a screen back on top starts a new attempt.
TEST_F(GameResultsTest, AWinPushesItsResultsOncePerAttempt) {
  push({Zelvo::ST_Game}, [] {
    Orvane::PropertyList list;
    list.setValueForKey("Level", Orvane::Property(std::string("/Zelvo/Levels/test.png")));
    return list;
  }());
  Screen_Game* game = screen<Screen_Game>(Zelvo::ST_Game);
  ASSERT_NE(game, nullptr);
  for (int i = 0; i < 400 && !game->finishedLoading(); ++i) frame();
  ASSERT_TRUE(game->finishedLoading());
  game->mLevelPath = kLevel;
  const std::string finished = std::string("SELECT TimesFinished ") + kRow;
  ASSERT_EQ(text(finished), "0");
  // As in a level of another storyline: no character runs out to end the win.
  static_cast<Zelvo::Screen_Game_ZelvoStory*>(game)->mCharacter = nullptr;

  game->mForceWin = true;
  float waited = 0;
  while (!game->didPushLevelResultsScreen() && waited < 6.0f) {
    frame();
    waited += kFrame;
  }
  EXPECT_NEAR(waited, Screen_Game::WIN_DURATION, 2.5f * kFrame);
  for (int i = 0; i < 300; ++i) frame();
  EXPECT_EQ(mPushes.size(), 1u);
  EXPECT_EQ(text(finished), "1");
  EXPECT_TRUE(game->didPushLevelResultsScreen());

  // The results screen asks for a retry and leaves; a run-out ending in the fade is not a win.
  game->replayLevel(false);
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
  frame();
  EXPECT_FALSE(game->didPushLevelResultsScreen());
  ASSERT_NE(game->mRestartTransition, nullptr);
  game->_pushLevelResultsScreen();
  EXPECT_FALSE(game->didPushLevelResultsScreen());
  for (int i = 0; i < 400 && (game->mRestartTransition != nullptr || !game->finishedLoading()); ++i) frame();
  ASSERT_TRUE(game->finishedLoading());
  settle();
  EXPECT_EQ(mPushes.size(), 1u);
  EXPECT_EQ(text(finished), "1");
  EXPECT_EQ(game->mTimesFinishedDelta, 0);
}

// A game killed while it writes a win, before each write and sync SQLite makes and right after the
// push returns: opened again, the database holds the whole win or none of it, and the whole win
// once the push has returned.
// Named a death test so gtest runs it first in its process: no thread another case started can
// hold a lock across the fork.
class GameResultsKillDeathTest : public GameResultsTest {};

TEST_F(GameResultsKillDeathTest, AKilledWinIsWholeOrAbsent) {
  namespace fs = std::filesystem;
  GameSettings::currentLevelIndex = 1;
  GameSettings::currentLevelName = "Z1-2";
  exec("UPDATE LevelInfo SET Unlocked = 0 WHERE ID = 4");
  Zelvo::Screen_Game_ZelvoStory game;
  ASSERT_NO_FATAL_FAILURE(makeReady(game, "/Zelvo/Levels/zelvo/1-2.png"));
  game.mStarsCollected = 3;
  game.mPlayTime = 10.0f;
  game.mCollectibleFound = "col_boot";
  // The player's database is keyed: the pages written are the cipher's.
  Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  const std::string plain = mDir + "/game.db";
  const std::string pristine = mDir + "/pristine.db";
  const std::string live = mDir + "/keyed.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(plain.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    const std::string sql = "ATTACH DATABASE '" + pristine + "' AS keyed KEY '" + kKey +
                            "'; SELECT sqlcipher_export('keyed'); DETACH DATABASE keyed;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  const std::string before = winState(pristine);
  ASSERT_EQ(before.rfind("0,0,0,0;0;0;", 0), 0u) << before;

  // The database is opened by the child, under the counting file system.
  auto runChild = [&](int killAt) {
    fs::remove(live + "-journal");
    fs::copy_file(pristine, live, fs::copy_options::overwrite_existing);
    return FaultVfs::runInChild(killAt, [&](FaultVfs& vfs) {
      if (!Orvane::DatabaseManager::openDatabase(live, ZC::GAME_DB_ID)) _exit(2);
      sqlite3_key(Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID), kKey,
                  static_cast<int>(std::strlen(kKey)));
      game._pushLevelResultsScreen();
      vfs.event();
    });
  };
  const int events = runChild(0);
  ASSERT_GT(events, 2);
  const std::string after = winState(live);
  ASSERT_EQ(after.rfind("1,3,2200,col_boot;1;1;", 0), 0u) << after;
  for (int killAt = 1; killAt <= events; ++killAt) {
    SCOPED_TRACE("killed before event " + std::to_string(killAt) + " of " + std::to_string(events));
    ASSERT_EQ(runChild(killAt), 0);
    const std::string state = winState(live);
    if (killAt == events)
      EXPECT_EQ(state, after);
    else
      EXPECT_TRUE(state == before || state == after) << state;
  }
  ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(plain, ZC::GAME_DB_ID));
}

}  // namespace ZelvoTest
