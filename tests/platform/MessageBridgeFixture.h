// The message bridge as the game meets it: the real broadcast manager, the view controller with
// its forwarder registered first, recording platform services writing into one call log, and a
// recording screen registered after the shell. The cloud operations are logged, not performed;
// a small game database holds the cloud-sync setting.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "screens/BurstlyMessageReceiver.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/MessageReceiver.h"
#include "game/SharedConstants.h"
#include "TemporaryFolder.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "services/BundleInfo.h"
#include "services/CallLog.h"
#include "services/FixedDevice.h"
#include "services/FixedReachability.h"
#include "services/RecordingAnalytics.h"
#include "services/RecordingGameCenter.h"
#include "services/RecordingLinkOpener.h"
#include "services/RecordingPushClient.h"
#include "shell/ZelvoGameViewController.h"
#include "ScopedRestore.h"

namespace ZelvoTest {

using ZelvoPlatform::CallLog;

// Writes every message it sees as "screen <id> key=value ...".
class RecordingReceiver : public Orvane::MessageReceiver {
public:
  explicit RecordingReceiver(CallLog& log) : MessageReceiver(Zelvo::MSG_CATEGORY_GAME), mLog(log) {}
  bool messageRx(const Orvane::Message& message) override {
    std::string line = "screen " + std::to_string(message.mId);
    for (const auto& entry : message.mProperties) line += " " + entry.first + "=" + entry.second.asString();
    mLog.push_back(line);
    return false;
  }

private:
  CallLog& mLog;
};

class LoggingViewController : public ZelvoPlatform::ZelvoGameViewController {
public:
  LoggingViewController(const Services& services, CallLog& log)
      : ZelvoGameViewController(services), mLog(log) {}
  void registeriCloudNotifications() override { mLog.push_back("registeriCloudNotifications"); }
  void initLocalPlayerData() override {
    mLog.push_back(std::string("initLocalPlayerData gameHasLoaded=") + (gameHasLoaded ? "1" : "0"));
  }
  void getRemotePlayerData() override { mLog.push_back("getRemotePlayerData"); }
  void clearCloudData() override { mLog.push_back("clearCloudData"); }
  void updateLocalPlayerDataAndSendToCloud() override {
    mLog.push_back("updateLocalPlayerDataAndSendToCloud");
  }
  void unregisteriCloudNotifications() override { mLog.push_back("unregisteriCloudNotifications"); }

private:
  CallLog& mLog;
};

class MessageBridgeTest : public ::testing::Test {
protected:
  // Set by SetUp; the next test finds the level as it was.
  ZelvoTest::ScopedRestore<int> mSeverityBefore{Orvane::Logger::mMinimalSeverityToLog};
  MessageBridgeTest() : mLinks(mLog), mPush(mLog), mGameCenter(mLog), mAnalytics(mLog) {}

  void SetUp() override {
    // Start-up makes the ad placements' receiver before any screen, for the rest of the process:
    // so it is here in every test, whichever ran before, and screen announcements stop there.
    Zelvo::BurstlyMessageReceiver::getInstance();
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    mBundle.setObjectForKey("1.2.3", "CFBundleVersion");
    mBundle.setObjectForKey("412", "CFBuildNumber");
    mBundle.setObjectForKey("2026-12-01", "CFBuildDate");
    mBundle.setObjectForKey("commit abc1234, preset asan", "CFBuildInfo");
    openDatabase();
    makeBridge(true);
  }

  void TearDown() override {
    mScreen.reset();
    mViewController.reset();
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    std::filesystem::remove(mDatabasePath);
  }

  // withServices false: Game Center, analytics and reachability are missing, as on the desktop today.
  void makeBridge(bool withServices) {
    mScreen.reset();
    mViewController.reset();
    ZelvoPlatform::ZelvoGameViewController::Services services;
    services.linkOpener = &mLinks;
    services.pushClient = &mPush;
    services.device = &mDevice;
    services.bundleInfo = &mBundle;
    services.links = mLinkTable;
    if (withServices) {
      services.gameCenterManager = &mGameCenter;
      services.analytics = &mAnalytics;
      services.reachability = &mReachability;
    }
    addServices(services);
    mViewController = std::make_unique<LoggingViewController>(services, mLog);
    mViewController->createMessageForwarder();
    mScreen = std::make_unique<RecordingReceiver>(mLog);
  }

  // For suites that give the bridge more services.
  virtual void addServices(ZelvoPlatform::ZelvoGameViewController::Services& /*services*/) {}

  void openDatabase() {
    ASSERT_TRUE(mDatabaseFolder.made());
    mDatabasePath = mDatabaseFolder / "game.db";
    std::ofstream(mDatabasePath).flush();  // the manager opens existing files only
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(mDatabasePath, ZC::GAME_DB_ID));
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                                       "CREATE TABLE Settings (Name TEXT, Value INTEGER)"));
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                                       "INSERT INTO Settings VALUES ('CloudSync', 0)"));
  }

  void send(int id, const Orvane::PropertyList& list = Orvane::PropertyList()) {
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, list));
  }

  CallLog mLog;
  ZelvoPlatform::RecordingLinkOpener mLinks;
  ZelvoPlatform::RecordingPushClient mPush;
  ZelvoPlatform::FixedDevice mDevice;
  ZelvoPlatform::BundleInfo mBundle;
  ZelvoPlatform::NamedLinks mLinkTable;
  ZelvoPlatform::RecordingGameCenter mGameCenter;
  ZelvoPlatform::RecordingAnalytics mAnalytics;
  ZelvoPlatform::FixedReachability mReachability;
  std::unique_ptr<LoggingViewController> mViewController;
  std::unique_ptr<RecordingReceiver> mScreen;
  TemporaryFolder mDatabaseFolder{"bridge"};
  std::string mDatabasePath;
};

// A property list from key/value texts.
inline Orvane::PropertyList props(std::initializer_list<std::pair<const char*, const char*>> entries) {
  Orvane::PropertyList list;
  for (const auto& entry : entries) list.setValueForKey(entry.first, Orvane::Property(entry.second));
  return list;
}

}  // namespace ZelvoTest
