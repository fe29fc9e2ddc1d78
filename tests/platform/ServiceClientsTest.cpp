// What the application delegate hands the outside service clients, push notifications and the
// per-installation identifier.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "MessageBridgeFixture.h"
#include "TemporaryFolder.h"
#include "services/RecordingServiceClients.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameAppDelegate.h"

namespace ZelvoTest {

namespace {

// Each value differs from the others, so a swapped or missing argument shows up in the expected
// log lines.
ZelvoPlatform::ServiceSettings testSettings() {
  ZelvoPlatform::ServiceSettings settings;
  settings.attributionAppId = "attr-id";
  settings.campaignAppKey = "campaign-key";
  settings.crashAppId = "crash-id";
  settings.pushDevelopmentKey = "dk";
  settings.pushDevelopmentSecret = "ds";
  settings.pushProductionKey = "pk";
  settings.pushProductionSecret = "ps";
  settings.displayName = "Zelvo";
  settings.audienceCustomerId = "42";
  settings.audienceSecret = "audience-secret";
  return settings;
}

// Adds recording clients and a defaults file to the bridge fixture. The clients, the bridge and
// the screen share one mLog, so a test can check the order of calls across them.
class ServiceClientsTest : public MessageBridgeTest {
protected:
  ServiceClientsTest() : mClients(mLog) {}

  void SetUp() override {
    MessageBridgeTest::SetUp();
    ASSERT_TRUE(mTemporary.made());
    mDefaultsPath = mTemporary / "defaults.txt";
    mDefaults = std::make_unique<ZelvoPlatform::UserDefaults>(mDefaultsPath);
  }
  void TearDown() override {
    // The delegate was given a reference to the defaults and pointers to the clients, so it goes
    // first, before the file and the base fixture's objects.
    mDelegate.reset();
    std::filesystem::remove(mDefaultsPath);
    MessageBridgeTest::TearDown();
  }

  // A delegate around a bridge of its own, with the recording clients.
  void makeDelegate() {
    ZelvoPlatform::ZelvoGameViewController::Services services;
    services.pushClient = &mPush;
    auto controller = std::make_unique<LoggingViewController>(services, mLog);
    // The base fixture's screen and bridge go before the new bridge is set up, so that a sent
    // message is handled once. From here on mViewController is null, and tests reach the
    // controller through mDelegate.
    mScreen.reset();
    mViewController.reset();
    controller->createMessageForwarder();
    mScreen = std::make_unique<RecordingReceiver>(mLog);  // after the bridge, as in the game
    mDelegate = std::make_unique<ZelvoPlatform::ZelvoGameAppDelegate>(*mDefaults, std::move(controller));
    ZelvoPlatform::ZelvoGameAppDelegate::LaunchServices launch;
    launch.clients = &mClients;
    launch.push = &mPush;
    launch.settings = testSettings();
    mDelegate->setLaunchServices(launch);
  }

  // Declared before mDelegate, and so destroyed after it: the delegate keeps using the clients and
  // the defaults through borrowed pointers and references.
  ZelvoPlatform::RecordingServiceClients mClients;
  ZelvoTest::TemporaryFolder mTemporary{"services"};
  std::string mDefaultsPath;
  std::unique_ptr<ZelvoPlatform::UserDefaults> mDefaults;
  std::unique_ptr<ZelvoPlatform::ZelvoGameAppDelegate> mDelegate;
};

TEST_F(ServiceClientsTest, LaunchStartsTheClientsInOrderWithTheirSettings) {
  makeDelegate();
  // Drops whatever building the delegate logged, leaving only the launch.
  mLog.clear();
  ASSERT_TRUE(mDelegate->didFinishLaunching());
  // Compares the whole log, so an extra call or a changed order fails as well. Both push key pairs
  // are handed over, development first.
  EXPECT_EQ(mLog, (CallLog{"startAttributionTracker attr-id YEN 0 0",
                           "activateCampaignAnalytics campaign-key", "enableCrashReporter crash-id 10",
                           "takeOff dk ds pk ps 1", "resetBadge", "enablePush"}));
  EXPECT_TRUE(mDelegate->initialBootup);
}

TEST_F(ServiceClientsTest, AFailedRegistrationLetsTheNextRequestAskAgain) {
  makeDelegate();
  mPush.mFails = false;
  // Set by hand to stand for an earlier successful registration.
  mDelegate->viewController->hasRegisteredForPush = true;
  mLog.clear();
  send(Zelvo::MSG_REGISTER_PUSH);
  EXPECT_EQ(mLog, (CallLog{"screen 1028"}));  // already registered: not asked again
  mDelegate->didFailToRegisterForRemoteNotifications("no network");
  EXPECT_FALSE(mDelegate->viewController->hasRegisteredForPush);
  mLog.clear();
  send(Zelvo::MSG_REGISTER_PUSH);
  // With the flag cleared by the failure, the same message reaches the push client again, ahead of
  // the screen's line.
  EXPECT_EQ(mLog, (CallLog{"registerForRemoteNotificationTypes 7", "screen 1028"}));
  // The flag follows the reported result both ways: false clears it, true sets it.
  mDelegate->submitPushCompleted(false);
  EXPECT_FALSE(mDelegate->viewController->hasRegisteredForPush);
  mDelegate->submitPushCompleted(true);
  EXPECT_TRUE(mDelegate->viewController->hasRegisteredForPush);
}

TEST_F(ServiceClientsTest, TokensAndNotificationsGoToThePushClient) {
  makeDelegate();
  mLog.clear();
  mDelegate->didRegisterForRemoteNotificationsWithDeviceToken("0a1b");
  EXPECT_EQ(mLog, (CallLog{"registerDeviceToken 0a1b"}));
  // The state is passed on unchanged, and the badge is reset whichever state it is.
  for (int state : {0, 1, 2}) {
    SCOPED_TRACE(state);
    mLog.clear();
    mDelegate->didReceiveRemoteNotification({{"alert", "hi"}}, state);
    EXPECT_EQ(mLog,
              (CallLog{"handleNotification state " + std::to_string(state) + " alert=hi", "resetBadge"}));
  }
}

TEST_F(ServiceClientsTest, AudienceMeasurementRunsOnItsOwnThreadEachActivation) {
  makeDelegate();
  mLog.clear();
  for (int i = 0; i < 2; ++i) {
    mDelegate->initAudienceMeasurement();
    // The measurement writes to mLog from another thread, so each run is waited for before the
    // next starts and before the log is read. Without that, the lines could mix or be missing.
    mDelegate->waitForAudienceMeasurement();
  }
  // The pair appears twice: a second activation starts the measurement again rather than being
  // skipped.
  EXPECT_EQ(mLog, (CallLog{"setAudienceAppName Zelvo", "notifyAudienceStart 42 audience-secret",
                           "setAudienceAppName Zelvo", "notifyAudienceStart 42 audience-secret"}));
}

TEST_F(ServiceClientsTest, TheInstallationIdentifierSurvivesRestarts) {
  const std::string first = ZelvoPlatform::ZelvoGameAppDelegate::getGlobalUUID(*mDefaults);
  // A UUID in text is 32 hex digits and 4 hyphens, 36 characters. Index 14 follows 8 digits, a
  // hyphen, 4 digits and a hyphen, which is where the version digit stands.
  ASSERT_EQ(first.size(), 36u);
  EXPECT_EQ(first[14], '4');  // a random UUID
  EXPECT_EQ(ZelvoPlatform::ZelvoGameAppDelegate::getGlobalUUID(*mDefaults), first);
  // A second object reads the same file while mDefaults is still open, so the identifier must have
  // been written out when it was first made, not at shutdown.
  ZelvoPlatform::UserDefaults restarted(mDefaultsPath);
  EXPECT_EQ(ZelvoPlatform::ZelvoGameAppDelegate::getGlobalUUID(restarted), first);
  // Without the file no identifier is remembered, as after a new installation, so a different one
  // is made.
  std::filesystem::remove(mDefaultsPath);
  ZelvoPlatform::UserDefaults reinstalled(mDefaultsPath);
  EXPECT_NE(ZelvoPlatform::ZelvoGameAppDelegate::getGlobalUUID(reinstalled), first);
}

}  // namespace

}  // namespace ZelvoTest
