// The main menu's database messages through the real forwarder and bridge: the count it is told,
// the steps it runs, the database the game then reads, and that every request reaches the screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameDatabaseFixture.h"
#include "GameMessages.h"
#include "IO/DatabaseManager.h"
#include "MessageBridgeFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "SharedConstants.h"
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
    mViewController = std::make_unique<ZelvoGameViewController>(ZelvoGameViewController::Services());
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

TEST_F(DatabaseBridgeTest, AResetGivesTheGameAFreshDatabase) {
  makeUser(3);
  loadMainMenu();
  send(Zelvo::MSG_RESET_DATABASE);
  EXPECT_EQ("screen 1035", mLog.back());
  ASSERT_NE(nullptr, DatabaseManager::getDatabase(ZC::GAME_DB_ID));
  EXPECT_EQ(0, DatabaseManager::getPlayerPlayedTime(ZC::GAME_DB_ID, "LevelInfo", "Stars", "ID=1"));
}

}  // namespace
