#include "KVXAnalytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "KVXAnalyticsFixture.h"
#include "KVXJSON.h"
#include "KVXPersistentAnalyticsConnection.h"
#include "Network/classes/KVXBackendConnection.h"
#include "Network/classes/KVXBackendResponse.h"
#include "foundation/NotificationCenter.h"

using ZelvoPlatform::PlistValue;

namespace ZelvoTest {
namespace {

class KVXAnalyticsTest : public KVXFixture {
protected:
  void SetUp() override {
    KVXFixture::SetUp();
    server.route("/tressa/bi/v1", reply(0, "later"));
    analytics = KVXAnalytics::initWithAppKey("app-key", "app-secret");
    ASSERT_NE(analytics, nullptr);
  }
  void TearDown() override {
    KVXAnalytics::destroyShared();
    KVXFixture::TearDown();
  }

  const std::vector<std::shared_ptr<KVXBackendResponse>>& queued() const {
    return analytics->connection()->outboundQueue();
  }
  const PlistValue& last() const { return queued().back()->_params(); }
  std::string field(const char* key) const {
    const PlistValue* value = last().find(key);
    return value == nullptr ? std::string("<none>") : value->asString();
  }

  KVXAnalytics* analytics = nullptr;
};

TEST(KVXJSONTest, ContextText) {
  PlistValue one;
  one["level"] = "3";
  PlistValue two;
  two["a"] = "x";
  two["b"] = 5;
  PlistValue quoted;
  quoted["say"] = "a \"b\"";
  PlistValue nested;
  nested["list"].array().push_back(1);
  nested["list"].array().push_back("two");
  nested["none"] = PlistValue();
  PlistValue empty;
  empty.dictionary();
  const struct {
    PlistValue value;
    std::string text;
  } kCases[] = {
      {one, "{ \"level\" : \"3\"  }"},
      {two, "{ \"a\" : \"x\", \"b\" : 5  }"},
      {quoted, "{ \"say\" : \"a \"b\"\"  }"},
      {nested, "{ \"list\" : [ 1, \"two\"  ], \"none\" : null  }"},
      {empty, "{  }"},
      {PlistValue(), ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(KVXJSON::JSONStringFromDictionary(c.value), c.text);
}

TEST(KVXTimeTextTest, OffsetIsFilledToFiveCharacters) {
  const struct {
    long offset;
    const char* zone;
    std::string text;
  } kCases[] = {
      {0, "UTC", "2013-05-07 21:03:22 00000 (UTC)"},
      {3600, "CET", "2013-05-07 21:03:22 03600 (CET)"},
      {-3600, "X", "2013-05-07 21:03:22 -3600 (X)"},
      {-60, "X", "2013-05-07 21:03:22 -0060 (X)"},
      {-18000, "EST", "2013-05-07 21:03:22 -18000 (EST)"},
      {-25200, "PDT", "2013-05-07 21:03:22 -25200 (PDT)"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(KVXBackendConnection::localTimeText(2013, 5, 7, 21, 3, 22, c.offset, c.zone), c.text);
}

TEST_F(KVXAnalyticsTest, EventRequestsCarryTheCoreFieldsTagAndContext) {
  PlistValue level;
  level["level"] = 3;
  const struct {
    const char* event;
    std::string tag;
  } kCases[] = {
      {"game_action", "game_action"},
      {"payment_action", "money"},
      {"app_foreground", "clicked_link"},
      {"page_view", "<none>"},
  };
  for (const auto& c : kCases) {
    analytics->logAnalyticsEvent(c.event, level);
    EXPECT_EQ(field("method"), c.event);
    EXPECT_EQ(field("tag"), c.tag) << c.event;
    EXPECT_EQ(field("data"), "{ \"level\" : 3  }");
  }
  const char* const kCore[] = {"session_hash", "timestamp", "UTCTime", "onlineflag",
                               "bundle_id",    "api_key",   "api_sig"};
  for (const char* key : kCore) EXPECT_NE(last().find(key), nullptr) << key;
  EXPECT_EQ(field("onlineflag"), "2");
  EXPECT_EQ(field("session_hash"), analytics->backend()->sessionID());
  EXPECT_EQ(queued().back()->request().valueForHTTPHeaderField("Authorization"),
            "FD " + settings.endpointUser + ":" + settings.endpointPassword);
  PlistValue unsigned_ = last();
  unsigned_.dictionary().erase("api_sig");
  EXPECT_EQ(field("api_sig"), analytics->backend()->_analyticsSignatureFromArguments(unsigned_, "POST"));
}

TEST_F(KVXAnalyticsTest, FieldsMergeOverTheRequestAndNamelessEventsHaveAScope) {
  PlistValue fields;
  fields["method"] = "renamed";
  fields["extra"] = "yes";
  analytics->logAnalyticsEvent("original", PlistValue(), fields);
  EXPECT_EQ(field("method"), "renamed");
  EXPECT_EQ(field("extra"), "yes");
  EXPECT_EQ(field("data"), "");
  analytics->logAnalyticsEvent("", PlistValue());
  EXPECT_EQ(field("method"), "nil_scope");
  analytics->logAnalyticsEvent("bare");
  EXPECT_EQ(field("data"), "<none>");
}

TEST_F(KVXAnalyticsTest, RestrictedTrackingSendsOnlyTheLifecycle) {
  analytics->setRestrictedTracking(true);
  analytics->logAnalyticsEvent("game_action", PlistValue());
  EXPECT_TRUE(queued().empty());
  ZelvoPlatform::NotificationCenter::defaultCenter().postNotification(
      KVXAnalytics::kDidEnterBackgroundNotification, nullptr);
  ASSERT_EQ(queued().size(), 1u);
  EXPECT_EQ(field("method"), "app_background");
  EXPECT_TRUE(std::filesystem::exists(cachesFolder() + "/analyticsQueue.plist"));
}

TEST_F(KVXAnalyticsTest, LifecycleNotificationsBecomeTheStandardEvents) {
  const struct {
    const char* notification;
    const char* method;
  } kCases[] = {
      {KVXAnalytics::kDidFinishLaunchingNotification, "app_start"},
      {KVXAnalytics::kDidEnterBackgroundNotification, "app_background"},
      {KVXAnalytics::kWillEnterForegroundNotification, "app_foreground"},
      {KVXAnalytics::kWillTerminateNotification, "app_end"},
  };
  for (const auto& c : kCases) {
    ZelvoPlatform::NotificationCenter::defaultCenter().postNotification(c.notification, nullptr);
    EXPECT_EQ(field("method"), c.method) << c.notification;
  }
  analytics->setUseNotificationsForStandardEvents(false);
  const size_t before = queued().size();
  ZelvoPlatform::NotificationCenter::defaultCenter().postNotification(
      KVXAnalytics::kDidFinishLaunchingNotification, nullptr);
  EXPECT_EQ(queued().size(), before);
}

TEST_F(KVXAnalyticsTest, NetworkPermissionGatesPostingOfNewEvents) {
  EXPECT_TRUE(analytics->canUseNetwork());
  EXPECT_TRUE(analytics->connection()->canPost());
  const struct {
    int value;
    bool allowed;
  } kCases[] = {{0, false}, {1, true}, {2, false}, {-1, false}, {1, true}};
  for (const auto& c : kCases) {
    analytics->setCanUseNetwork(c.value);
    EXPECT_EQ(analytics->canUseNetwork(), c.allowed) << c.value;
    EXPECT_EQ(analytics->connection()->canPost(), c.allowed) << c.value;
  }
}

TEST_F(KVXAnalyticsTest, SecondInitialisationAnswersTheFirstClient) {
  EXPECT_EQ(KVXAnalytics::initWithURL("http://elsewhere.test", "k", "s"), analytics);
  EXPECT_EQ(KVXAnalytics::sharedAnalyticsManager(), analytics);
  EXPECT_EQ(analytics->backend()->URL(), server.url("/tressa/bi/v1"));
  KVXAnalytics::destroyShared();
  EXPECT_EQ(KVXAnalytics::sharedAnalyticsManager(), nullptr);
  analytics = KVXAnalytics::initWithAppKey("app-key", "app-secret");
}

// The bridge's events (message 1013) reach the client as fields of text.
TEST_F(KVXAnalyticsTest, BridgeContextBecomesTheEventsContextText) {
  ZelvoPlatform::AnalyticsClient& client = *analytics;
  client.logAnalyticsEvent("in_app",
                           {{"method", "in_app"}, {"action", "in_app_currency_action"}, {"player_id", "P"}});
  EXPECT_EQ(field("method"), "in_app");
  EXPECT_EQ(field("data"),
            "{ \"action\" : \"in_app_currency_action\", \"method\" : \"in_app\", \"player_id\" : \"P\"  }");
}

}  // namespace
}  // namespace ZelvoTest
