// A game database made by the test (the shipped schema plus a small set of packs and levels),
// opened under ZC::GAME_DB_ID, with the game-settings statics reset, a recording screen loader
// and an instant fade, so navigation can be checked by what lands on the screen stack.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "GLTestSupport.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/SharedConstants.h"
#include "Utilities/PropertyList.h"

namespace ZelvoTest {

// Packs of the zelvo storyline: LP_ONE holds a bonus level between its second and third level;
// LP_TWO holds a never-offered level (Type 2), an unavailable one (Type 1) and one left out of
// the star count. LP_GALLERY is no level pack; LP_SECRET has a negative ID; the Brellow
// storyline has no level pack at all.
const char* const kFixtureSql = R"SQL(
INSERT INTO LevelPackInfo (ID, Storyline, PackName, SubtitleText, IsLevelPack, FB_AlbumName) VALUES
  (1, 1000, 'LP_ONE', 'CH_ONE', 1, 'Album One'),
  (2, 1000, 'LP_TWO', 'CH_TWO', 1, 'Album Two'),
  (3, 1000, 'LP_GALLERY', 'CH_GALLERY', 0, ''),
  (-1, 1000, 'LP_SECRET', 'CH_SECRET', 1, ''),
  (10, 1001, 'LP_VROON', 'CH_VROON', 1, 'Vroon'),
  (20, 0, 'LP_BRELLOW', 'CH_BRELLOW', 0, '');
INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, IgnoreInStarCount, Type, Available, IsBonus) VALUES
  (1, 'L1', 'one_1', 'LP_ONE', 3, 1, 0, 0, 1, 0),
  (2, 'L2', 'one_2', 'LP_ONE', 2, 1, 0, 0, 1, 0),
  (3, 'B1', 'one_bonus', 'LP_ONE', 1, 1, 0, 0, 1, 1),
  (4, 'L3', 'one_3', 'LP_ONE', 0, 0, 0, 0, 1, 0),
  (5, 'L4', 'one_4', 'LP_ONE', 0, 0, 0, 0, 1, 0),
  (6, 'T1', 'two_1', 'LP_TWO', 1, 1, 0, 0, 1, 0),
  (7, 'T2', 'two_2', 'LP_TWO', 0, 0, 0, 2, 1, 0),
  (8, 'T3', 'two_3', 'LP_TWO', 0, 0, 0, 1, 0, 0),
  (9, 'T4', 'two_4', 'LP_TWO', 3, 0, 1, 0, 1, 0),
  (10, 'S1', 'secret_1', 'LP_SECRET', 0, 1, 0, 0, 1, 0),
  (11, 'V1', 'vroon_1', 'LP_VROON', 2, 1, 0, 0, 1, 0),
  (12, 'G1', 'gallery_1', 'LP_GALLERY', 3, 1, 0, 0, 1, 0),
  (13, 'BR1', 'brellow_1', 'LP_BRELLOW', 3, 1, 0, 0, 1, 0);
INSERT INTO CoinsInfo (ID, Coins) VALUES (0, '');
INSERT INTO Settings (Name, Value) VALUES ('CloudSync', 0), ('DatabaseVersion', 1);
INSERT INTO PlayerData (ID, EventName, EventValue, EventStringValue) VALUES
  (1, 'CloudSyncPrompted', 0, ''), (2, 'PreferredLanguage', 0, 'ENGLISH_NTSC');
INSERT INTO CollectibleInfo (ID, Type, IconTexture, BaseName, LevelFile) VALUES
  (4, 1, 'duck_icon', 'Duck', 'one_2');
INSERT INTO VroonChallengeInfo (ID, Available, LevelName, LevelRequirements, Desc) VALUES
  (7, 1, 'vroon_1', 'nofail time 30', 'CHALLENGE_7'),
  (8, 0, 'two_1', 'losefluid water', 'CHALLENGE_8');
)SQL";

// A screen that only remembers what it was given; the stack owns it. Screens are told apart by
// the order they were made in: a new one may take the address of one freed before it.
class RecordingScreen : public Orvane::GameScreen {
public:
  explicit RecordingScreen(unsigned int name) : GameScreen(name), mSerial(++sMade) {}
  void enter() override {}
  void exit() override {}
  void beingStacked() override {}
  void update(float, bool) override {}
  void draw(int) override {}
  void loadPropertyList(const Orvane::PropertyList& list) override { mProperties = list; }
  void touchDown(int, Orvane::Vector2) override {}
  void touchMoved(int, Orvane::Vector2, Orvane::Vector2) override {}
  void touchUp(int, Orvane::Vector2) override {}
  Orvane::PropertyList mProperties;
  const unsigned int mSerial;
  inline static unsigned int sMade = 0;
};

class GameDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    installNavigationDoubles();
    sAnswering = true;
    mDir = testOutputDir();
    mContent = mDir + "/content";
    Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(mContent, 0);
    const std::string path = mDir + "/game.db";
    ASSERT_TRUE(makeDatabase(path));
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(path, ZC::GAME_DB_ID));
    resetGameSettings();
  }

  void TearDown() override {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    auto& paths = Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths;
    for (auto it = paths.begin(); it != paths.end();)
      it = it->second == mContent ? paths.erase(it) : std::next(it);
    sAnswering = false;
    // What a test made current (a challenge, a film pending) must not reach the next test.
    resetGameSettings();
  }

  // Lets queued changes and the engine's running fades finish.
  static void settle() {
    for (int i = 0; i < 200 && Orvane::ScreenManager::isTransitioning(); ++i)
      Orvane::ScreenManager::update(1.0f / 60.0f);
    for (int i = 0; i < 2; ++i) Orvane::ScreenManager::update(1.0f / 60.0f);
  }

  static std::vector<unsigned int> stackNames() {
    std::vector<unsigned int> names;
    for (int i = 0; i < Orvane::ScreenManager::getScreenCount(); ++i)
      names.push_back(Orvane::ScreenManager::getScreenAt(i)->mName);
    return names;
  }

  static const Orvane::PropertyList& topProperties() {
    return static_cast<RecordingScreen*>(Orvane::ScreenManager::peekTop())->mProperties;
  }

  // Pushes screens directly, as if the player had got there.
  static void startWith(std::initializer_list<unsigned int> names) {
    for (unsigned int name : names) Orvane::ScreenManager::pushScreen(name);
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }

  void addContentFile(const std::string& name) {
    const std::filesystem::path full = mContent + name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << "film";
  }

  static void exec(const std::string& sql) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql)) << sql;
  }

  static int intValue(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3* db = Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return -999;
    const int value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -999;
    sqlite3_finalize(statement);
    return value;
  }

  static std::string textValue(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3* db = Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return "<error>";
    std::string value = "<no row>";
    if (sqlite3_step(statement) == SQLITE_ROW)
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
  }

  std::string mDir;
  std::string mContent;

private:
  static bool makeDatabase(const std::string& path) {
    std::ifstream in(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Data/schema.sql");
    std::stringstream schema;
    schema << in.rdbuf();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      return false;
    char* error = nullptr;
    bool ok = !schema.str().empty() &&
              sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, &error) == SQLITE_OK &&
              sqlite3_exec(db, kFixtureSql, nullptr, nullptr, &error) == SQLITE_OK;
    if (error != nullptr) {
      ADD_FAILURE() << error;
      sqlite3_free(error);
    }
    sqlite3_close(db);
    return ok;
  }

  // The stack keeps its loaders to the end of the process: this one answers only while a test
  // of this fixture runs, and leaves the screens of other fixtures' tests to their loaders.
  static void loadScreen(void* data) {
    if (!sAnswering) return;
    auto* record = static_cast<Orvane::ScreenLoaderParameters*>(data);
    record->screen = new RecordingScreen(record->screenName);
  }
  static inline bool sAnswering = false;

  static void installNavigationDoubles() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Orvane::ScreenManager::addScreenLoader(
        Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&GameDataTest::loadScreen)), 50);
  }

  static void resetGameSettings() {
    using Zelvo::GameSettings;
    GameSettings::currentStoryline = 1000;
    GameSettings::currentLevelPackIndex = -1;
    GameSettings::currentLevelPackName = "";
    GameSettings::currentLevelPackFacebookName = "";
    GameSettings::currentLevelIndex = 0;
    GameSettings::currentLevelName = "";
    GameSettings::currentLevelIsBonus = false;
    GameSettings::currentLevelIsSecret = false;
    GameSettings::currentLevelIsChallenge = false;
    GameSettings::currentLevelChallengeID = -1;
    GameSettings::currentLevelIsLOTW = false;
    GameSettings::mAtPreoff = false;
    GameSettings::mAtIntroStroy = false;
    GameSettings::mLevelAfterPreoff = "";
    GameSettings::changeStoryline = false;
  }
};

}  // namespace ZelvoTest
