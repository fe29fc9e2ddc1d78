// The main menu's database messages through the real forwarder and bridge: the count it is told,
// the steps it runs, the database the game then reads, and that every request reaches the screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FaultVfs.h"
#include "GameDatabaseFixture.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseManager.h"
#include "IO/PlatformManager.h"
#include "MessageBridgeFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "services/RecordingAlertPresenter.h"
#include "shell/ZelvoGameViewController.h"

namespace {

using Orvane::DatabaseManager;
using ZelvoPlatform::ZelvoGameViewController;

class DatabaseBridgeTest : public ZelvoTest::GameDatabaseFixture {
protected:
  void SetUp() override {
    GameDatabaseFixture::SetUp();
    makeBundle(3);
    writeShippedScripts();
    makeBridge();
  }
  // A new bridge, as a new run of the game has.
  void makeBridge() {
    mScreen.reset();
    mViewController.reset();
    ZelvoGameViewController::Services services;
    services.alerts = &mAlerts;
    mViewController = std::make_unique<ZelvoGameViewController>(services);
    mViewController->setDatabaseFolders(mLibrary, mContent);
    mViewController->createMessageForwarder();
    mScreen = std::make_unique<ZelvoTest::RecordingReceiver>(mLog);
  }
  void TearDown() override {
    mScreen.reset();
    mViewController.reset();
    GameDatabaseFixture::TearDown();
  }
  void send(int id) {
    Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id));
  }
  // As the main menu loads: the count, that many steps, then the database for the game.
  void loadMainMenu() {
    send(Zelvo::MSG_QUERY_DB_UPDATE_STEPS);
    const int steps = stepsAnswered();
    for (int i = 0; i < steps; ++i) send(Zelvo::MSG_RUN_DB_UPDATE_STEP);
    send(Zelvo::MSG_VERIFY_DB_KEY);
  }
  int stepsAnswered() const {
    for (const std::string& line : mLog) {
      if (line.rfind("screen 1030 numSteps=", 0) == 0) return std::stoi(line.substr(21));
    }
    return -1;
  }

  ZelvoPlatform::CallLog mLog;
  ZelvoPlatform::RecordingAlertPresenter mAlerts{mLog};
  std::unique_ptr<ZelvoGameViewController> mViewController;
  std::unique_ptr<ZelvoTest::RecordingReceiver> mScreen;
};

TEST_F(DatabaseBridgeTest, TheMainMenuUpgradesAnOlderDatabaseAndTheGameReadsIt) {
  makeUser(1);
  loadMainMenu();
  const ZelvoPlatform::CallLog expected = {"screen 1030 numSteps=2", "screen 1029", "screen 1031",
                                           "screen 1031", "screen 1033"};
  EXPECT_EQ(expected, mLog);
  ASSERT_NE(nullptr, DatabaseManager::getDatabase(ZC::GAME_DB_ID));
  EXPECT_EQ(
      3, DatabaseManager::getPlayerPlayedTime(ZC::GAME_DB_ID, "Settings", "Value", "Name='DatabaseVersion'"));
  EXPECT_EQ(kProgressStars,
            DatabaseManager::getPlayerPlayedTime(ZC::GAME_DB_ID, "LevelInfo", "Stars", "ID=1"));
}

TEST_F(DatabaseBridgeTest, TheFirstRunIsOneStep) {
  loadMainMenu();
  EXPECT_EQ(1, stepsAnswered());
  EXPECT_EQ(
      3, DatabaseManager::getPlayerPlayedTime(ZC::GAME_DB_ID, "Settings", "Value", "Name='DatabaseVersion'"));
}

// The asker hears inside the request whether the reset happened; a failed one leaves the player's
// database open and whole.
TEST_F(DatabaseBridgeTest, AResetGivesTheGameAFreshDatabaseOrSaysItCouldNot) {
  const struct {
    const char* name;
    bool shippedMissing;
    const char* answer;
    int stars;
  } cases[] = {
      {"fresh copy", false, "screen 1039 success=1", 0},
      {"no shipped database", true, "screen 1039 success=0", kProgressStars},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    std::filesystem::remove(mUser);
    std::filesystem::remove(mBundle);
    makeBundle(3);
    makeUser(3);
    loadMainMenu();
    if (c.shippedMissing) std::filesystem::remove(mBundle);
    mLog.clear();
    send(Zelvo::MSG_RESET_DATABASE);
    const ZelvoPlatform::CallLog expected = {c.answer, "screen 1035"};
    EXPECT_EQ(expected, mLog);
    ASSERT_NE(nullptr, DatabaseManager::getDatabase(ZC::GAME_DB_ID));
    EXPECT_EQ(c.stars, DatabaseManager::getPlayerPlayedTime(ZC::GAME_DB_ID, "LevelInfo", "Stars", "ID=1"));
  }
}

// The player hears once in a run when the database the game opens takes no saves (read-only, or
// a disk that refuses the journal), and once when an unreadable one was replaced by the shipped
// one, which is kept aside; a database that takes saves brings no alert.
TEST_F(DatabaseBridgeTest, ThePlayerHearsOnceOfADatabaseThatTakesNoSavesOrWasStartedAnew) {
  enum Trouble { T_None, T_ReadOnly, T_DiskFull, T_Corrupt };
  const struct {
    const char* name;
    Trouble trouble;
    const char* text;  // of the alert; null: none
  } cases[] = {
      {"a database that takes saves", T_None, nullptr},
      {"read-only", T_ReadOnly, "PROGRESS_CANNOT_BE_SAVED"},
      {"the disk refuses the journal", T_DiskFull, "PROGRESS_CANNOT_BE_SAVED"},
      {"corrupt", T_Corrupt, "PROGRESS_STARTED_ANEW"},
  };
  namespace fs = std::filesystem;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    for (const auto& entry : fs::directory_iterator(mLibrary))
      if (entry.path().filename().string().rfind("zelvo.db", 0) == 0) fs::remove(entry.path());
    if (c.trouble == T_Corrupt)
      std::ofstream(mUser, std::ios::binary) << std::string(4096, 'x');
    else
      makeUser(3);
    makeBridge();
    mLog.clear();
    send(Zelvo::MSG_QUERY_DB_UPDATE_STEPS);
    for (int i = stepsAnswered(); i > 0; --i) send(Zelvo::MSG_RUN_DB_UPDATE_STEP);
    {
      ZelvoTest::FaultVfs vfs;
      vfs.openReadOnly = c.trouble == T_ReadOnly;
      if (c.trouble == T_DiskFull) vfs.failJournalWrite = vfs.journalWrites + 1;
      send(Zelvo::MSG_VERIFY_DB_KEY);
      send(Zelvo::MSG_VERIFY_DB_KEY);
      DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    }
    int alerts = 0;
    for (const std::string& line : mLog) {
      if (line.rfind("alert ", 0) != 0) continue;
      ++alerts;
      // Another test may have loaded the text tables: the key or its text, as the game has it.
      if (c.text) {
        EXPECT_NE(line.find(Orvane::TextManager::getString(c.text)), std::string::npos) << line;
      }
    }
    EXPECT_EQ(alerts, c.text ? 1 : 0);
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(mLibrary))
      keptAside = keptAside || entry.path().filename().string().find(".unreadable") != std::string::npos;
    EXPECT_EQ(keptAside, c.trouble == T_Corrupt);
  }
}

// Each run opens the player's database for the game, and what the frame-rate check stored there
// then sets the device's graphics quality; without a result the device's own tier stands.
TEST_F(DatabaseBridgeTest, OpeningTheDatabaseAppliesTheStoredGraphicsQuality) {
  const unsigned kMemoryClassBits = 64u | 128u | 256u | 512u | 1024u;
  Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
  const int savedClass = platform->mMemoryClass;
  const unsigned savedFlags = platform->mPlatformFlags;
  const int savedRate = Zelvo::GameSettings::TargetFramerate;
  const struct {
    const char* name;
    int graphics;
    int targetFramerate;
    int memoryClass;
    int rate;
  } cases[] = {
      {"stepped down to 2", 2, 0, 128, 0},
      {"passed where it started", 4, 1, 1024, 1},
      {"even level 1 failed", 0, 1, 64, 0},
      {"not measured yet", Zelvo::GameSettings::GRAPHICS_UNTESTED, 0, 1024, 1},
  };
  loadMainMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "DELETE FROM Settings WHERE Name IN ('Graphics', 'TargetFramerate')"));
    ASSERT_TRUE(DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "INSERT INTO Settings (Name, Value) VALUES ('Graphics', ?), ('TargetFramerate', ?)",
        Orvane::SQLBindings{std::to_string(c.graphics), std::to_string(c.targetFramerate)}));
    // The next run starts from the device's own tier.
    makeBridge();
    platform->mMemoryClass = 1024;
    platform->mPlatformFlags = (platform->mPlatformFlags & ~kMemoryClassBits) | 1024u;
    Zelvo::GameSettings::TargetFramerate = 1;
    loadMainMenu();
    EXPECT_EQ(c.memoryClass, platform->mMemoryClass);
    EXPECT_EQ(static_cast<unsigned>(c.memoryClass), platform->mPlatformFlags & kMemoryClassBits);
    EXPECT_EQ(c.rate, Zelvo::GameSettings::TargetFramerate);
  }
  platform->mMemoryClass = savedClass;
  platform->mPlatformFlags = savedFlags;
  Zelvo::GameSettings::TargetFramerate = savedRate;
}

}  // namespace
