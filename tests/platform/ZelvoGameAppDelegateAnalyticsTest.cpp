// The application delegate's analytics: the client it starts at launch, the log-level reply and
// the device-token submission.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameMessages.h"
#include "KVXAnalytics.h"
#include "KVXAnalyticsFixture.h"
#include "KVXPersistentAnalyticsConnection.h"
#include "Network/classes/KVXBackendResponse.h"
#include "services/BundleInfo.h"
#include "services/FixedDevice.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameAppDelegate.h"

using ZelvoPlatform::PlistValue;

namespace ZelvoTest {
namespace {

// Runs a real launch of the delegate against the fixture's local server. The delegate is given the
// defaults, device and bundle by reference or pointer, and those members are declared after it, so
// they would be destroyed first; TearDown therefore resets the delegate explicitly while they
// still exist.
class ZelvoGameAppDelegateAnalyticsTest : public KVXFixture {
protected:
  void SetUp() override {
    KVXFixture::SetUp();
    // The route has to exist before didFinishLaunching, which already sends the start event.
    server.route("/tressa/bi/v1", reply(1, "ok"));
    ASSERT_TRUE(mTemporary.made());
    mUserDefaults = std::make_unique<ZelvoPlatform::UserDefaults>(mTemporary / "defaults.txt");
    ZelvoPlatform::ZelvoGameViewController::Services services;
    services.device = &mDevice;
    auto controller = std::make_unique<ZelvoPlatform::ZelvoGameViewController>(services);
    delegate = std::make_unique<ZelvoPlatform::ZelvoGameAppDelegate>(*mUserDefaults, std::move(controller));
    ZelvoPlatform::ZelvoGameAppDelegate::LaunchServices launch;
    launch.settings.analyticsAppKey = "app-key";
    launch.settings.analyticsAppSecret = "app-secret";
    launch.settings.analyticsBaseUrl = server.url("");
    launch.settings.logLevelBaseUrl = server.url("");
    launch.settings.notificationBaseUrl = server.url("");
    launch.settings.scrambleTable = "00112233445566778899aabbccddeeff00112233";
    launch.settings.scrambleSkipped = "0,4,9,17";
    launch.startsAnalytics = true;
    // Set before the launch, since the start event carries the identifier in scrambled form. The
    // launch test searches for its first group, "6F9619FF", to show that the plain text does not
    // appear.
    mDevice.mIdentifier = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    launch.device = &mDevice;
    mBundle.setObjectForKey("4.5.6", ZelvoPlatform::BundleInfo::kBundleVersion);
    launch.bundleInfo = &mBundle;
    launch.reachability = &reachability;
    delegate->setLaunchServices(launch);
    delegate->didFinishLaunching();
    // Fetched only after the launch, which sets up the shared client. The pointer is borrowed; the
    // fixture never deletes it.
    analytics = KVXAnalytics::sharedAnalyticsManager();
    ASSERT_NE(analytics, nullptr);
  }
  void TearDown() override {
    // Lets outstanding responses finish before the delegate goes away, so that none arrives during
    // the teardown.
    waitFor([] { return KVXBackendResponse::responseCount() == 0; });
    delegate.reset();
    KVXFixture::TearDown();
  }

  // Looks only at calls still waiting in the outbound queue, so a test that expects to find one
  // has to keep the server from accepting it. Each queued call must have a "method" entry, as the
  // result of find is used directly.
  bool queuedEvent(const std::string& method) const {
    for (const auto& call : analytics->connection()->outboundQueue())
      if (call->_params().find("method")->asString() == method) return true;
    return false;
  }

  std::unique_ptr<ZelvoPlatform::ZelvoGameAppDelegate> delegate;
  KVXAnalytics* analytics = nullptr;

private:
  TemporaryFolder mTemporary{"kvx-defaults"};
  std::unique_ptr<ZelvoPlatform::UserDefaults> mUserDefaults;
  ZelvoPlatform::FixedDevice mDevice;
  ZelvoPlatform::BundleInfo mBundle;
};

TEST_F(ZelvoGameAppDelegateAnalyticsTest, LaunchStartsTheSharedClientAndItsStartEvent) {
  // The bodies are read only once no response is outstanding; otherwise the start event might not
  // have reached the server yet.
  ASSERT_TRUE(waitFor([] { return KVXBackendResponse::responseCount() == 0; }));
  const std::vector<std::string> bodies = server.requestBodies();
  ASSERT_FALSE(bodies.empty());
  // In a multipart form a blank line parts the field's header from its value. The closing line
  // break pins the end of the value, so a longer name that begins with "app_start" would not
  // match.
  EXPECT_NE(bodies[0].find("name=\"method\"\r\n\r\napp_start\r\n"), std::string::npos);
  EXPECT_NE(bodies[0].find("name=\"app_version\"\r\n\r\n4.5.6\r\n"), std::string::npos);
  // Only the field's name is checked here, because its value is scrambled.
  EXPECT_NE(bodies[0].find("name=\"ios_vendor_id\""), std::string::npos);
  // Scrambled, never in the clear.
  EXPECT_EQ(bodies[0].find("6F9619FF"), std::string::npos);
}

TEST_F(ZelvoGameAppDelegateAnalyticsTest, LogLevelReplySwitchesTheClient) {
  PlistValue none, core, full, noLevel;
  none["log_level"] = "NONE";
  core["log_level"] = "CORE";
  full["log_level"] = "FULL";
  noLevel["other"] = "x";
  LoopbackHttpServer::Response failing;
  failing.status = 500;
  // The flags are the state expected after the reply, starting from network off and tracking
  // restricted. "CORE" only turns the network on, giving true and true, and a refused or failing
  // request ends the same way. "NONE" only lifts the restriction, while a good reply without a
  // level leaves both as they were. Any other level, such as "FULL", changes both and queues the
  // two events.
  const struct {
    const char* name;
    LoopbackHttpServer::Response response;
    bool canUseNetwork;
    bool restricted;
    bool nullEvents;
  } kCases[] = {
      {"NONE", reply(1, "ok", none), false, false, false},
      {"CORE", reply(1, "ok", core), true, true, false},
      {"no log_level", reply(1, "ok", noLevel), false, true, false},
      {"no content", reply(1, "ok"), false, true, false},
      {"not ok", reply(0, "no"), true, true, false},
      {"failing", failing, true, true, false},
      // Last: its two events stay queued.
      {"other", reply(1, "ok", full), true, false, true},
  };
  for (const auto& c : kCases) {
    // With code 0 the client keeps its events queued, which is what lets queuedEvent find them
    // after the wait.
    server.route("/tressa/bi/v1", reply(0, "later"));
    // Both switches go back to the starting state in each round, so that a result cannot be left
    // over from the case before.
    analytics->setCanUseNetwork(0);
    analytics->setRestrictedTracking(true);
    server.route("/misc/analytics/get_log_level", c.response);
    delegate->initAnalyticsLoggingLevel();
    ASSERT_TRUE(waitFor([] { return KVXBackendResponse::responseCount() == 0; }));
    EXPECT_EQ(analytics->canUseNetwork(), c.canUseNetwork) << c.name;
    EXPECT_EQ(analytics->restrictedTracking(), c.restricted) << c.name;
    EXPECT_EQ(queuedEvent("player_info"), c.nullEvents) << c.name;
    EXPECT_EQ(queuedEvent("user_info"), c.nullEvents) << c.name;
  }
}

TEST_F(ZelvoGameAppDelegateAnalyticsTest, DeviceTokenSubmissionMarksPushRegistrationOnSuccessOnly) {
  const struct {
    int code;
    bool registered;
  } kCases[] = {{0, false}, {1, true}};
  // The refused reply comes first and the flag is cleared in each round, so the true in the second
  // round can only come from its own submission.
  for (const auto& c : kCases) {
    delegate->viewController->hasRegisteredForPush = false;
    server.route("/misc/notifications/save_notification", reply(c.code, "reason"));
    delegate->submitDeviceTokenInformation("a1b2c3");
    ASSERT_TRUE(waitFor([] { return KVXBackendResponse::responseCount() == 0; }));
    EXPECT_EQ(delegate->viewController->hasRegisteredForPush, c.registered) << c.code;
    // The launch's own requests may reach the server after this one.
    std::string body;
    // There is no break, so the last match wins. In the second round the list can still hold the
    // first round's submission, and the later one is the one to check.
    for (const std::string& sent : server.requestBodies())
      if (sent.find("save_notification") != std::string::npos) body = sent;
    EXPECT_NE(body.find("name=\"device_token\"\r\n\r\na1b2c3\r\n"), std::string::npos);
    EXPECT_NE(body.find("name=\"method\"\r\n\r\nsave_notification\r\n"), std::string::npos);
    EXPECT_NE(body.find("name=\"locale.language\""), std::string::npos);
  }
}

// Message 1013 reaches the shared client with every entry as text and, for an in-app currency
// action on a system above 6.0, the vendor identifier as the player.
TEST_F(ZelvoGameAppDelegateAnalyticsTest, AnalyticsMessageReachesTheSharedClient) {
  // Code 0 keeps the event in the outbound queue, where the test reads it; an accepted event would
  // be gone.
  server.route("/tressa/bi/v1", reply(0, "later"));
  Orvane::PropertyList event;
  event.setValueForKey("method", Orvane::Property("game_action"));
  event.setValueForKey("action", Orvane::Property("in_app_currency_action"));
  // Goes in as the number 3 and has to come out as the quoted text "3" in the data below.
  event.setValueForKey("level", Orvane::Property(3));
  EXPECT_TRUE(delegate->viewController->messageRx(
      Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_ANALYTICS_EVENT, event)));
  // The new event is the last in the queue. This is a reference into that call, so the checks on
  // it come before the next message is sent.
  const PlistValue& params = analytics->connection()->outboundQueue().back()->_params();
  EXPECT_EQ(params.find("method")->asString(), "game_action");
  EXPECT_EQ(params.find("tag")->asString(), "game_action");
  // The entries are expected in alphabetical order, not in the order they were set, with player_id
  // added by the delegate's side. The comparison is exact, down to the two spaces before the
  // closing brace.
  EXPECT_EQ(params.find("data")->asString(),
            "{ \"action\" : \"in_app_currency_action\", \"level\" : \"3\", \"method\" : \"game_action\", "
            "\"player_id\" : \"6F9619FF-8B86-D011-B42D-00C04FC964FF\"  }");

  // Without "method" nothing is sent.
  const size_t queued = analytics->connection()->outboundQueue().size();
  Orvane::PropertyList nameless;
  nameless.setValueForKey("level", Orvane::Property(4));
  delegate->viewController->messageRx(
      Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_ANALYTICS_EVENT, nameless));
  // An unchanged size is proof enough here because the server still answers 0, so an event that
  // was queued would have stayed and raised the count.
  EXPECT_EQ(analytics->connection()->outboundQueue().size(), queued);
}

}  // namespace
}  // namespace ZelvoTest
