// Two devices on one account: each has its own game database and its own instance of the
// file-backed store over one file. Each device is played once and goes to the background, then
// the first one starts again; whichever plays first, both databases end with the best of both.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "player/CloudSync.h"
#include "GLTestSupport.h"
#include "game/GameMessages.h"
#include "IO/DatabaseManager.h"
#include "player/PlayerDataSerializer.h"
#include "game/SharedConstants.h"
#include "cloud/FileKeyValueStore.h"

using Zelvo::PlayerDataSerializer;

namespace {

const char* const kCommonSql = R"SQL(
INSERT INTO Settings (Name, Value) VALUES ('CloudSync', 1);
INSERT INTO PlayerData (ID, EventName, EventValue) VALUES (1, 'CloudSyncPrompted', 1);
INSERT INTO LevelPackInfo (ID, Storyline, PackName, Unlocked) VALUES (1, 1000, 'P1', 1), (2, 1000, 'P2', 0);
INSERT INTO LevelInfo (ID, Name, Filename, PackName) VALUES (1, 'L1', 'l1', 'P1'), (2, 'L2', 'l2', 'P1'),
  (3, 'L3', 'l3', 'P2');
INSERT INTO CollectibleInfo (ID, BaseName) VALUES (1, 'Duck'), (2, 'Boot');
INSERT INTO Achievements (ID, PercentComplete) VALUES ('ACH_A', 0), ('ACH_B', 0);
)SQL";

// Progress made in play, which only ever raises what is stored.
const char* const kFirstDeviceSql = R"SQL(
UPDATE LevelInfo SET Stars=MAX(Stars, 3), Unlocked=1, TimesFinished=MAX(TimesFinished, 4),
  BestScore=MAX(BestScore, 900) WHERE Name='L1';
UPDATE LevelInfo SET Stars=MAX(Stars, 1), Unlocked=1, TimesFinished=MAX(TimesFinished, 5) WHERE Name='L2';
UPDATE LevelPackInfo SET Unlocked=1 WHERE PackName='P2';
UPDATE CollectibleInfo SET Unlocked=1 WHERE BaseName='Duck';
UPDATE Achievements SET PercentComplete=MAX(PercentComplete, 100) WHERE ID='ACH_A';
)SQL";

// Only the second device has downloaded this level.
const char* const kSecondDeviceContentSql =
    "INSERT INTO LevelInfo (ID, Name, Filename, PackName) VALUES (4, 'DLC1', 'dlc1', 'P2')";

const char* const kSecondDeviceSql = R"SQL(
UPDATE LevelInfo SET Stars=MAX(Stars, 1), Unlocked=1, TimesFinished=MAX(TimesFinished, 1),
  BestScore=MAX(BestScore, 2000) WHERE Name='L1';
UPDATE LevelInfo SET Stars=MAX(Stars, 2), Unlocked=1, TimesFinished=MAX(TimesFinished, 2),
  CollectibleFound='Duck' WHERE Name='L2';
UPDATE LevelInfo SET Unlocked=1 WHERE Name='L3';
UPDATE LevelInfo SET Stars=MAX(Stars, 2), Unlocked=1 WHERE Name='DLC1';
UPDATE CollectibleInfo SET HasViewed=1 WHERE BaseName='Duck';
UPDATE CollectibleInfo SET Unlocked=1 WHERE BaseName='Boot';
UPDATE Achievements SET PercentComplete=MAX(PercentComplete, 20) WHERE ID='ACH_A';
UPDATE Achievements SET PercentComplete=MAX(PercentComplete, 50) WHERE ID='ACH_B';
)SQL";

class CloudSyncDevicesTest : public ::testing::TestWithParam<std::vector<int> > {
protected:
  void SetUp() override {
    const std::string dir = ZelvoTest::testOutputDir();
    mStorePath = dir + "/account.kv";
    mDatabases[0] = dir + "/first.db";
    mDatabases[1] = dir + "/second.db";
    ASSERT_TRUE(makeDatabase(mDatabases[0], ""));
    ASSERT_TRUE(makeDatabase(mDatabases[1], kSecondDeviceContentSql));
  }

  void TearDown() override {
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    PlayerDataSerializer::resetAll();
  }

  // One run of the game on a device: start-up, the main menu's announcement, the player's
  // progress on the device's first run, the background.
  void runDevice(int device) {
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    PlayerDataSerializer::resetAll();
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(mDatabases[device], ZC::GAME_DB_ID));
    ZelvoPlatform::FileKeyValueStore store(mStorePath);
    Zelvo::CloudSync sync(&store);
    sync.initiCloudAvailability();
    EXPECT_TRUE(sync.messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_SYNC_PLAYER_DATA)));
    if (!mPlayed[device]) play(device == 0 ? kFirstDeviceSql : kSecondDeviceSql);
    mPlayed[device] = true;
    sync.updateLocalPlayerDataAndSendToCloud();
    sync.unregisteriCloudNotifications();
    store.synchronize();
  }

  // The syncable progress the device's database holds, as freshly loaded records.
  std::string progressOf(int device) {
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    PlayerDataSerializer::resetAll();
    EXPECT_TRUE(Orvane::DatabaseManager::openDatabase(mDatabases[device], ZC::GAME_DB_ID));
    PlayerDataSerializer::initAndMergeLocalInfo();
    PlayerDataSerializer::mLevelInfo.erase("DLC1");  // only the second device has this level
    return PlayerDataSerializer::serializeLevelPackInfo() + "\n" +
           PlayerDataSerializer::serializeLevelInfo() + "\n" +
           PlayerDataSerializer::serializeAchievementInfo() + "\n" +
           PlayerDataSerializer::serializeCollectibleInfo();
  }

  std::string storedLevels() const {
    ZelvoPlatform::FileKeyValueStore store(mStorePath);
    std::string levels;
    store.stringForKey("LevelInfo", levels);
    return levels;
  }

  std::string mStorePath;
  std::string mDatabases[2];
  bool mPlayed[2] = {false, false};

private:
  static void play(const char* progressSql) {
    char* error = nullptr;
    sqlite3_exec(Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID), progressSql, nullptr, nullptr, &error);
    if (error != nullptr) ADD_FAILURE() << error;
    sqlite3_free(error);
  }

  static bool makeDatabase(const std::string& path, const char* contentSql) {
    std::ifstream in(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Data/schema.sql");
    std::stringstream schema;
    schema << in.rdbuf();
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    char* error = nullptr;
    const bool ok = sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, &error) == SQLITE_OK &&
                    sqlite3_exec(db, kCommonSql, nullptr, nullptr, &error) == SQLITE_OK &&
                    sqlite3_exec(db, contentSql, nullptr, nullptr, &error) == SQLITE_OK;
    if (error != nullptr) ADD_FAILURE() << error;
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
  }
};

TEST_P(CloudSyncDevicesTest, BothDevicesEndWithTheBestOfBoth) {
  for (int device : GetParam()) runDevice(device);

  const std::string expected =
      "P1:U;P2:U;\n"
      "L1:3,U,4,2000,0;L2:2,U,5,0,Duck;L3:0,U,0,0,0;\n"
      "ACH_A:255;ACH_B:127;\n"
      "Boot:Uv;Duck:UV;";
  EXPECT_EQ(expected, progressOf(0));
  EXPECT_EQ(expected, progressOf(1));
  // The first device never had the downloaded level, yet its uploads keep it for the second.
  EXPECT_NE(std::string::npos, storedLevels().find("DLC1:2,U,0,0,0;"));
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, CloudSyncDevicesTest,
                         ::testing::Values(std::vector<int>{0, 1, 0}, std::vector<int>{1, 0, 1}));

}  // namespace
