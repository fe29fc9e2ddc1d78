// The villain's evil-object row: the first level's radio, the last collected object, or a draw
// among the unlocked rows that does not repeat the current agent. Names reach SQL bound.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "GLTestSupport.h"
#include "GameSettings.h"
#include "IO/DatabaseManager.h"
#include "SharedConstants.h"
#include "WorldFixture.h"

namespace ZelvoTest {

class WorldEvilObjectTest : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    mPath = testOutputDir() + "/evil.db";
    std::remove(mPath.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(mPath.c_str(), &db), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(mPath, ZC::GAME_DB_ID));
    exec(
        "CREATE TABLE EvilObjectInfo (ID INTEGER PRIMARY KEY, Basename TEXT NOT NULL UNIQUE, ObjectName "
        "TEXT, "
        "GroupName TEXT, Unlocked INTEGER NOT NULL DEFAULT 0, HasViewed INTEGER NOT NULL DEFAULT 0, "
        "Transformed INTEGER NOT NULL DEFAULT 0)");
    Zelvo::GameSettings::currentLevelIndex = 3;
    Zelvo::GameSettings::currentLevelPackIndex = 1;
    Zelvo::GameSettings::currentAgentIndex = -1;
    Zelvo::GameSettings::lastCollectedObjName.clear();
  }
  void TearDown() override {
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    std::remove(mPath.c_str());
    WorldTest::TearDown();
  }
  static void exec(const std::string& sql) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql)) << sql;
  }
  std::string mPath;
};

TEST_F(WorldEvilObjectTest, RowsByLevelCollectedNameOrDraw) {
  exec(
      "INSERT INTO EvilObjectInfo (ID, Basename, ObjectName, Unlocked) VALUES (4, 'RADIO', 'evil_radio', 0), "
      "(7, 'TEDDY_BEAR', 'evil_teddy', 0), (9, 'O''BRIEN', 'evil_quote', 0), (12, 'LAMP', 'evil_lamp', 1)");
  struct Case {
    const char* what;
    int level, pack;
    const char* collected;
    int agentIndex;
    bool chosen;
    const char* object;
    const char* agent;
    int id;
  };
  const Case cases[] = {
      {"first level", 0, 0, "TEDDY_BEAR", 12, true, "evil_radio", "radio", 4},
      {"collected name in capitals", 2, 0, "TEDDY_BEAR", -1, true, "evil_teddy", "teddy_bear", 7},
      {"a quote in the name", 2, 0, "O'BRIEN", -1, true, "evil_quote", "o'brien", 9},
      {"one unlocked row that is the current agent", 2, 0, "", 12, true, "evil_lamp", "lamp", 12},
      {"a collected name with no row", 2, 0, "x' OR '1'='1", -1, false, "", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Zelvo::GameSettings::currentLevelIndex = c.level;
    Zelvo::GameSettings::currentLevelPackIndex = c.pack;
    Zelvo::GameSettings::lastCollectedObjName = c.collected;
    Zelvo::GameSettings::currentAgentIndex = c.agentIndex;
    std::string object, agent;
    EXPECT_EQ(build()._chooseEvilObjectRow(object, agent), c.chosen);
    EXPECT_EQ(object, c.object);
    EXPECT_EQ(agent, c.agent);
    if (c.chosen) {
      EXPECT_EQ(Zelvo::GameSettings::currentAgentIndex, c.id);
    }
    if (c.level != 0) {
      EXPECT_TRUE(Zelvo::GameSettings::lastCollectedObjName.empty());
    }
  }
}

TEST_F(WorldEvilObjectTest, TheDrawNeverRepeatsTheCurrentAgentsRow) {
  exec(
      "INSERT INTO EvilObjectInfo (ID, Basename, ObjectName, Unlocked) VALUES (5, 'A', 'evil_a', 1), "
      "(8, 'B', 'evil_b', 1)");
  for (int i = 0; i < 20; ++i) {
    const int before = Zelvo::GameSettings::currentAgentIndex;
    std::string object, agent;
    ASSERT_TRUE(build()._chooseEvilObjectRow(object, agent));
    EXPECT_NE(Zelvo::GameSettings::currentAgentIndex, before);
    EXPECT_EQ(object, Zelvo::GameSettings::currentAgentIndex == 5 ? "evil_a" : "evil_b");
  }
}

TEST_F(WorldEvilObjectTest, NoQualifyingRowChoosesNothing) {
  exec("INSERT INTO EvilObjectInfo (ID, Basename, ObjectName, Unlocked) VALUES (5, 'A', 'evil_a', 0)");
  Zelvo::GameSettings::currentAgentIndex = 3;
  std::string object, agent;
  EXPECT_FALSE(build()._chooseEvilObjectRow(object, agent));
  EXPECT_EQ(Zelvo::GameSettings::currentAgentIndex, 3);
}

}  // namespace ZelvoTest
