// The shipped game database against the shared name tables, and the game settings' first state.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "GLTestSupport.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "screens/menus/Screen_Hub.h"
#include "game/SharedConstants.h"
#include "game/ZC.h"

namespace {

namespace fs = std::filesystem;
using Orvane::DatabaseIterator;
using Orvane::DatabaseManager;
using Zelvo::GameSettings;

const std::string kShippedDatabase = std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Data/zelvo.db";

struct Table {
  const char* name;
  std::vector<std::string> columns;
};

template <size_t N>
std::vector<std::string> names(const char* const (&table)[N]) {
  return std::vector<std::string>(std::begin(table), std::end(table));
}

std::vector<Table> gameTables() {
  std::vector<std::string> playerData = names(ZC::PlayerDataColumns);
  playerData.erase(playerData.begin());  // the table's own name
  return {{"LevelInfo", names(ZC::LevelInfoColumns)},
          {"LevelPackInfo", names(ZC::LevelPackInfoColumns)},
          {"CoinsInfo", names(ZC::CoinsInfoColumns)},
          {"Settings", names(ZC::SettingsColumns)},
          {"PlayerData", playerData},
          {"CollectibleInfo", names(ZC::CollectibleInfoColumns)},
          {"EvilObjectInfo", names(ZC::EvilObjectInfoColumns)},
          {"VroonChallengeInfo", names(ZC::VroonChallengeInfoColumns)},
          {"PowerUpInfo", names(ZC::PowerUpInfoColumns)},
          {"LOWInfo", names(ZC::LOWInfoColumns)},
          {"HubInfo", names(ZC::HubInfoColumns)},
          {"Achievements", names(ZC::AchievementsColumns)},
          {"VoiceInfo", names(ZC::VoiceInfoColumns)},
          {"IntroStoryInfo", names(ZC::IntroStoryInfoColumns)},
          {"TimebasedEventInfo", names(ZC::TimebasedEventInfoColumns)}};
}

std::string joined(const std::vector<std::string>& columns) {
  std::string list;
  for (const std::string& c : columns) list += (list.empty() ? "" : ", ") + c;
  return list;
}

void keyWith(const char* passphrase) {
  sqlite3_key(DatabaseManager::getDatabase(ZC::GAME_DB_ID), passphrase,
              static_cast<int>(std::strlen(passphrase)));
}

class GameDatabaseTest : public ::testing::Test {
protected:
  void TearDown() override { DatabaseManager::closeDatabase(ZC::GAME_DB_ID); }
  void openShipped() {
    ASSERT_TRUE(DatabaseManager::openDatabase(kShippedDatabase, ZC::GAME_DB_ID));
    keyWith(ZELVO_BUNDLE_DB_PASSPHRASE);
  }
  // Every table answers a query of its full column list, and holds exactly those columns in that
  // order (Achievements' rowid is SQLite's own).
  void expectSchema() {
    for (const Table& table : gameTables()) {
      SCOPED_TRACE(table.name);
      DatabaseIterator rows(ZC::GAME_DB_ID, joined(table.columns), table.name);
      ASSERT_TRUE(rows.isValid());
      // No level of the week ships: the weekly download fills LOWInfo.
      if (std::string(table.name) != "LOWInfo") {
        EXPECT_TRUE(rows.next()) << "the data set fills every table";
      }
      std::vector<std::string> declared;
      DatabaseIterator info(ZC::GAME_DB_ID, std::string("PRAGMA table_info(") + table.name + ")");
      while (info.next()) declared.push_back(info.getStringAtIndex(1));
      std::vector<std::string> expected = table.columns;
      if (expected.front() == "rowid") expected.erase(expected.begin());
      ASSERT_GE(declared.size(), expected.size());
      EXPECT_EQ(std::vector<std::string>(declared.begin(), declared.begin() + expected.size()), expected);
      if (std::string(table.name) != "Achievements") {
        EXPECT_EQ(declared.size(), expected.size());
      }
    }
    EXPECT_EQ(DatabaseManager::numResults(ZC::GAME_DB_ID, "name", "sqlite_master", "type='table'"), 16);
  }
};

TEST_F(GameDatabaseTest, ShippedDatabaseMatchesTheNameTables) {
  openShipped();
  expectSchema();
  DatabaseIterator version(ZC::GAME_DB_ID, ZC::SettingsColumns[1], "Settings",
                           std::string(ZC::SettingsColumns[0]) + "='DatabaseVersion'");
  ASSERT_TRUE(version.next());
  EXPECT_GE(version.getIntAtIndex(0), 1);
  for (const char* event : ZC::PlayerDataEventNames)
    EXPECT_EQ(DatabaseManager::numResults(ZC::GAME_DB_ID, "ID", "PlayerData", "EventName=?", {event}), 1)
        << event;
  // The hint is the one Type 0 row; the power-up readers select Type 1.
  EXPECT_EQ(DatabaseManager::numResults(ZC::GAME_DB_ID, "ID", "PowerUpInfo", "Type=0 AND ID=1"), 1);
  EXPECT_EQ(DatabaseManager::numResults(ZC::GAME_DB_ID, "ID", "PowerUpInfo", "Type=1 AND ID IN (2, 3, 4)"), 3);
}

// A level reads its chapter's backdrop as "/Zelvo/Textures/" + BGTexture, and the bright one
// with "-bright" before the extension: both files are there for every chapter (names without
// their extension once drew the error texture behind every level).
TEST_F(GameDatabaseTest, EveryChapterBackdropNamesTexturesOfTheContent) {
  openShipped();
  const fs::path textures = fs::path(ZELVO_BUILD_CONTENT_DIR) / "Zelvo" / "Textures";
  DatabaseIterator packs(ZC::GAME_DB_ID, "PackName, BGTexture", "LevelPackInfo");
  int checked = 0;
  while (packs.next()) {
    const std::string pack = packs.getStringAtIndex(0), name = packs.getStringAtIndex(1);
    SCOPED_TRACE(pack + ": " + name);
    ASSERT_FALSE(name.empty());
    const fs::path file(name);
    ASSERT_TRUE(file.has_extension());
    EXPECT_TRUE(fs::is_regular_file(textures / file));
    EXPECT_TRUE(
        fs::is_regular_file(textures / (file.stem().string() + "-bright" + file.extension().string())));
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// A new player's hub card starts the hub's first pack at once: it must be an open chapter of the
// first storyline whose first level is open (a name the database lacked left the player in an
// empty level list).
TEST_F(GameDatabaseTest, TheHubsFirstPackIsTheFirstStorylinesOpenChapter) {
  openShipped();
  const std::string pack = Zelvo::Screen_Hub::kFirstPack;
  DatabaseIterator row(ZC::GAME_DB_ID, "ID, Storyline, Unlocked, IsLevelPack, Hidden", "LevelPackInfo",
                       "PackName = ?", "", {pack});
  ASSERT_TRUE(row.next()) << "no pack " << pack;
  EXPECT_EQ(row.getIntAtIndex(1), ZC::SL_ZELVO);
  EXPECT_EQ(row.getIntAtIndex(2), 1);
  EXPECT_EQ(row.getIntAtIndex(3), 1);
  EXPECT_EQ(row.getIntAtIndex(4), 0);
  // The lowest ID of the storyline's listed packs: the chapter select's first page.
  DatabaseIterator first(ZC::GAME_DB_ID, "PackName", "LevelPackInfo", "Storyline = ? AND ID >= 0 AND Hidden = 0",
                         "ID ASC", {static_cast<int>(ZC::SL_ZELVO)});
  ASSERT_TRUE(first.next());
  EXPECT_EQ(first.getStringAtIndex(0), pack);
  DatabaseIterator level(ZC::GAME_DB_ID, "Unlocked, IsBonus", "LevelInfo", "PackName = ?", "ID ASC", {pack});
  ASSERT_TRUE(level.next()) << pack << " holds no level";
  EXPECT_EQ(level.getIntAtIndex(0), 1);
  EXPECT_EQ(level.getIntAtIndex(1), 0);
}

// The achievements gallery draws each row's Image from the textures folder, and its "_Detail"
// twin when the row is opened.
TEST_F(GameDatabaseTest, EveryAchievementImageIsATextureOfTheContent) {
  openShipped();
  const fs::path textures = fs::path(ZELVO_BUILD_CONTENT_DIR) / "Zelvo" / "Textures";
  DatabaseIterator rows(ZC::GAME_DB_ID, "ID, Image", "Achievements");
  bool any = false;
  while (rows.next()) {
    const std::string id = rows.getStringAtIndex(0), image = rows.getStringAtIndex(1);
    SCOPED_TRACE(id + ": " + image);
    any = true;
    const fs::path file(image);
    ASSERT_TRUE(file.has_extension());
    EXPECT_TRUE(fs::is_regular_file(textures / file));
    EXPECT_TRUE(fs::is_regular_file(textures / (file.stem().string() + "_Detail" + file.extension().string())));
  }
  EXPECT_TRUE(any) << "the shipped database lists no achievement";
}

TEST_F(GameDatabaseTest, ShippedDatabaseIsEncrypted) {
  std::string wrong = ZELVO_BUNDLE_DB_PASSPHRASE;
  wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
  const char* keys[] = {nullptr, wrong.c_str()};
  for (const char* key : keys) {
    ASSERT_TRUE(DatabaseManager::openDatabase(kShippedDatabase, ZC::GAME_DB_ID));
    if (key) keyWith(key);
    EXPECT_FALSE(DatabaseIterator(ZC::GAME_DB_ID, "Value", "Settings", "").isValid());
    EXPECT_STREQ(sqlite3_errmsg(DatabaseManager::getDatabase(ZC::GAME_DB_ID)),
                 "file is encrypted or is not a database");
    DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  }
}

// The same SQL sources run through the engine's script runner into a new database: no value may
// hold the ';' the runner splits at.
TEST_F(GameDatabaseTest, SourcesRunAsScripts) {
  const std::string dir = ZelvoTest::testOutputDir() + "/GameDatabaseTest";
  fs::create_directories(dir);
  const std::string path = dir + "/scripted.db";
  fs::remove(path);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(DatabaseManager::openDatabase(path, ZC::GAME_DB_ID));

  Orvane::FileManager* fm = Orvane::FileManager::getInstancePtr();
  Orvane::FileManager::FH_StandardFileSystem content;
  content.addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
  fm->addFileHandler(Orvane::FileManager::DEFAULT_HANDLER_PRIORITY + 1, &content);
  struct Done {
    std::vector<int> errorCounts;
    void onFinished(void* data) {
      errorCounts.push_back(static_cast<Orvane::SQLFinishedCallbackParameters*>(data)->errorCount);
    }
  } done;
  for (const char* script : {"/Zelvo/Data/schema.sql", "/Zelvo/Data/data.sql"}) {
    DatabaseManager::runSQL(
        ZC::GAME_DB_ID, script,
        Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Done>(&done, &Done::onFinished)),
        Orvane::SharedPtr<Orvane::Callback>());
  }
  fm->removeFileHandler(&content);
  EXPECT_EQ(done.errorCounts, (std::vector<int>{0, 0}));
  expectSchema();
}

// The values a program starts with: checked in a process of its own, since every other case may
// move them.
static std::string startingState() {
  std::string state = std::to_string(GameSettings::currentStoryline) + " " +
                      std::to_string(GameSettings::currentLevelPackIndex) + " " +
                      std::to_string(GameSettings::currentLevelIndex) + " " +
                      std::to_string(GameSettings::currentLevelChallengeID) + " [" +
                      GameSettings::currentLevelPackName + "][" + GameSettings::currentLevelName + "][" +
                      GameSettings::currentLevelPackFacebookName + "] " +
                      std::to_string(GameSettings::mCurrentLOWStoryLine) + " " +
                      std::to_string(GameSettings::PhysicsUpdateRate == 0.016666668f) + " " +
                      std::to_string(GameSettings::mLanguageCount) + " {";
  for (int i = 0; i < 3; ++i) state += std::to_string(GameSettings::mLanguageList[i]) + (i < 2 ? "," : "}");
  state += " " + std::to_string(GameSettings::firstInstallTime) + " " +
           std::to_string(GameSettings::NUM_ZEPT_Notify);
  // The fluids' table holds no texture until a world draws them.
  int textures = 0;
  for (const ZC::FluidDescription& fluid : ZC::FluidDescriptions) textures += fluid.texture1 ? 1 : 0;
  return state + " textures " + std::to_string(textures);
}

TEST(GameSettingsStateDeathTest, BeforeAnyLevel) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::fprintf(stderr, "state: %s\n", startingState().c_str());
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "state: 1000 -1 0 -1 \\[\\]\\[\\]\\[\\] 1 1 3 \\{0,11,12\\} -1 3 textures 0");
}

TEST(SharedConstants, NameTables) {
  EXPECT_STREQ(ZC::ScreenTypeNames[513 - 500], "ST_Game");
  EXPECT_STREQ(ZC::ScreenTypeNames[518 - 500], "ST_MainMenu");
  EXPECT_STREQ(ZC::ScreenTypeNames[523 - 500], "ST_Victory");
  EXPECT_STREQ(ZC::ScreenTypeNames[546 - 500], "ST_Video");
  EXPECT_EQ(std::size(ZC::ScreenTypeNames), 47u);
  for (int reserved : {516, 530, 535, 537}) EXPECT_STREQ(ZC::ScreenTypeNames[reserved - 500], "") << reserved;
  for (int k = 0; k <= 8; ++k)
    EXPECT_EQ(ZC::VoiceLineTypes[k + 9], std::string("Vroon_") + ZC::VoiceLineTypes[k]) << k;
  EXPECT_EQ(std::size(ZC::VoiceLineTypes), 19u);
  EXPECT_EQ(std::size(ZC::LevelInfoColumns), 20u);
  EXPECT_STREQ(ZC::LevelInfoColumns[19], "ForceVO");
  EXPECT_EQ(GameSettings::columnList(ZC::LevelInfoColumns, {0, 4, 18}), "ID, Stars, IsBonus");
  EXPECT_EQ(GameSettings::columnList(ZC::VoiceInfoColumns, {1, 6}, ","), "Filename,NextLine");
}

}  // namespace
