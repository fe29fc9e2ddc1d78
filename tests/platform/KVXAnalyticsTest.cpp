/*
 * Checks the analytics client by reading the newest request in its outbound queue, so most tests
 * need no answer from a server. The fixture makes the shared client before a test and destroys it
 * after; a logged event or a posted lifecycle notification puts a request in the queue before the
 * call returns, and the test reads its fields back as text. Tests without the fixture compare text
 * helpers and the device model check with tables of exact results. The device-token test is the
 * one that waits for transfers, because it reads the bodies that reached the loopback server.
 */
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
#include "Network/classes/utility/KVXUIDevice.h"
#include "foundation/NotificationCenter.h"

using ZelvoPlatform::PlistValue;

namespace ZelvoTest {
namespace {

class KVXAnalyticsTest : public KVXFixture {
protected:
  // The base goes first and the route is in place before the client is made, so the client has an
  // address that answers from its first request on. A failed ASSERT in SetUp keeps the test body
  // from running with a null client.
  void SetUp() override {
    KVXFixture::SetUp();
    server.route("/tressa/bi/v1", reply(0, "later"));
    analytics = KVXAnalytics::initWithAppKey("app-key", "app-secret");
    ASSERT_NE(analytics, nullptr);
  }
  // Without destroyShared() the next test's init call would be handed this test's client, with its
  // queue and settings. It comes before the base's TearDown because the client is still working
  // against what the fixture set up.
  void TearDown() override {
    KVXAnalytics::destroyShared();
    KVXFixture::TearDown();
  }

  const std::vector<std::shared_ptr<KVXBackendResponse>>& queued() const {
    return analytics->connection()->outboundQueue();
  }
  // The vector must not be empty: back() on an empty one is undefined, so an event has to be
  // queued first. The reference is good only while that request stays alive.
  const PlistValue& last() const { return queued().back()->_params(); }
  std::string field(const char* key) const {
    const PlistValue* value = last().find(key);
    return value == nullptr ? std::string("<none>") : value->asString();
  }

  KVXAnalytics* analytics = nullptr;
};

// The text is compared character by character, so the blanks around each colon and the two before
// a closing bracket are part of the format. A null value gives no text at all, while an empty
// dictionary still gives its brackets.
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
  // The call turns the fresh value into an empty dictionary. Without it this case would be the
  // same null value as the last one and give "" instead of "{  }".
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

// The offset is in seconds and filled with zeros to at least five characters, the sign included:
// 3600 becomes 03600, -60 becomes -0060, -3600 already has five, and -18000 keeps its six.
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
    // Checked right after each call, since last() sees just the newest request.
    analytics->logAnalyticsEvent(c.event, level);
    EXPECT_EQ(field("method"), c.event);
    EXPECT_EQ(field("tag"), c.tag) << c.event;
    EXPECT_EQ(field("data"), "{ \"level\" : 3  }");
  }
  // After the loop last() is the page_view request, so the core fields are shown to be there for
  // an event without a tag too.
  const char* const kCore[] = {"session_hash", "timestamp", "UTCTime", "onlineflag",
                               "bundle_id",    "api_key",   "api_sig"};
  for (const char* key : kCore) EXPECT_NE(last().find(key), nullptr) << key;
  EXPECT_EQ(field("onlineflag"), "2");
  EXPECT_EQ(field("session_hash"), analytics->backend()->sessionID());
  EXPECT_EQ(queued().back()->request().valueForHTTPHeaderField("Authorization"),
            "FD " + settings.endpointUser + ":" + settings.endpointPassword);
  // The signature is made over the other fields, so it is taken out of a copy before computing it
  // again; left in, it would be part of its own input. The copy leaves the queued request as it
  // was.
  PlistValue unsigned_ = last();
  unsigned_.dictionary().erase("api_sig");
  EXPECT_EQ(field("api_sig"), analytics->backend()->_analyticsSignatureFromArguments(unsigned_, "POST"));
}

TEST_F(KVXAnalyticsTest, FieldsMergeOverTheRequestAndNamelessEventsHaveAScope) {
  PlistValue fields;
  fields["method"] = "renamed";
  fields["extra"] = "yes";
  // The third argument is laid over the finished request and wins even over a core field such as
  // "method". A null context still sends "data", as empty text.
  analytics->logAnalyticsEvent("original", PlistValue(), fields);
  EXPECT_EQ(field("method"), "renamed");
  EXPECT_EQ(field("extra"), "yes");
  EXPECT_EQ(field("data"), "");
  analytics->logAnalyticsEvent("", PlistValue());
  EXPECT_EQ(field("method"), "nil_scope");
  // With no context argument the field is left out altogether, unlike the null context above.
  analytics->logAnalyticsEvent("bare");
  EXPECT_EQ(field("data"), "<none>");
}

TEST_F(KVXAnalyticsTest, RestrictedTrackingSendsOnlyTheLifecycle) {
  // The flag drops a logged event before it is queued, but the client's own lifecycle events still
  // pass.
  analytics->setRestrictedTracking(true);
  analytics->logAnalyticsEvent("game_action", PlistValue());
  EXPECT_TRUE(queued().empty());
  ZelvoPlatform::NotificationCenter::defaultCenter().postNotification(
      KVXAnalytics::kDidEnterBackgroundNotification, nullptr);
  ASSERT_EQ(queued().size(), 1u);
  EXPECT_EQ(field("method"), "app_background");
  // Looked for without waiting, so the queue has to be on disk before postNotification returns.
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
  // The four earlier events may still be queued, so the size is compared instead of expecting an
  // empty queue.
  const size_t before = queued().size();
  ZelvoPlatform::NotificationCenter::defaultCenter().postNotification(
      KVXAnalytics::kDidFinishLaunchingNotification, nullptr);
  EXPECT_EQ(queued().size(), before);
}

TEST_F(KVXAnalyticsTest, NetworkPermissionGatesPostingOfNewEvents) {
  EXPECT_TRUE(analytics->canUseNetwork());
  EXPECT_TRUE(analytics->connection()->canPost());
  // Only 1 allows; 2 and -1 refuse just as 0 does. The closing 1 shows that a refusal can be taken
  // back.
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
  // The arguments of a second init are ignored: the URL checked below is still the first one, not
  // elsewhere.test.
  EXPECT_EQ(KVXAnalytics::initWithURL("http://elsewhere.test", "k", "s"), analytics);
  EXPECT_EQ(KVXAnalytics::sharedAnalyticsManager(), analytics);
  EXPECT_EQ(analytics->backend()->URL(), server.url("/tressa/bi/v1"));
  // From here the fixture's pointer no longer names the shared client, so nothing reads it until
  // the last line assigns a new one.
  KVXAnalytics::destroyShared();
  EXPECT_EQ(KVXAnalytics::sharedAnalyticsManager(), nullptr);
  analytics = KVXAnalytics::initWithAppKey("app-key", "app-secret");
}

// The bridge's events (message 1013) reach the client as fields of text.
TEST_F(KVXAnalyticsTest, BridgeContextBecomesTheEventsContextText) {
  // The call goes through the base class, as the bridge's does, which picks the overload taking
  // name and value pairs. The pairs come out sorted by key, so "action" leads although "method"
  // was given first.
  ZelvoPlatform::AnalyticsClient& client = *analytics;
  client.logAnalyticsEvent("in_app",
                           {{"method", "in_app"}, {"action", "in_app_currency_action"}, {"player_id", "P"}});
  EXPECT_EQ(field("method"), "in_app");
  EXPECT_EQ(field("data"),
            "{ \"action\" : \"in_app_currency_action\", \"method\" : \"in_app\", \"player_id\" : \"P\"  }");
}

// Counts the questions, so a test can tell that the client asks anew each time instead of keeping
// an earlier answer.
class NetworkAdviser : public KVXAnalyticsDelegate {
public:
  bool analyticsCanUseNetwork() override {
    ++asked;
    return allow;
  }
  bool allow = false;
  int asked = 0;
};

// While a delegate is set it answers for the network; the stored permission returns without it.
TEST_F(KVXAnalyticsTest, ADelegateDecidesWhetherTheNetworkMayBeUsed) {
  // The client gets a plain pointer, and the adviser is gone before TearDown runs, so the delegate
  // has to be cleared within the test body.
  NetworkAdviser adviser;
  EXPECT_EQ(analytics->delegate(), nullptr);
  analytics->setDelegate(&adviser);
  EXPECT_FALSE(analytics->canUseNetwork());
  adviser.allow = true;
  EXPECT_TRUE(analytics->canUseNetwork());
  // Two calls of canUseNetwork() need two questions; more are allowed, since other work of the
  // client may ask as well.
  EXPECT_GE(adviser.asked, 2);
  // The queue follows a change only when it differs from the delegate's answer.
  adviser.allow = false;
  // The delegate now says no and 1 says yes, so the two differ and the queue opens. The stored 1
  // is also what canUseNetwork() answers once the delegate is gone.
  analytics->setCanUseNetwork(1);
  EXPECT_TRUE(analytics->connection()->canPost());
  analytics->setDelegate(nullptr);
  EXPECT_TRUE(analytics->canUseNetwork());
}

TEST(KVXUIDeviceTest, OnlyTheFirstPhonesAndPlayersAreFirstGeneration) {
  // The whole identifier has to match: a trailing blank is enough to make "iPhone1,1 " an unknown
  // model.
  const struct {
    const char* machine;
    bool first;
  } kCases[] = {{"iPhone1,1", true}, {"iPhone1,2", true},   {"iPod1,1", true}, {"iPhone2,1", false},
                {"iPod2,1", false},  {"iPhone1,1 ", false}, {"", false},       {"x86_64", false}};
  for (const auto& c : kCases)
    EXPECT_EQ(KVXUIDevice::isFirstGenerationModel(c.machine), c.first) << c.machine;
  // Decided once, from this machine's own identifier.
  KVXUIDevice& device = KVXUIDevice::currentDevice();
  EXPECT_EQ(device.isFirstGeneration(), KVXUIDevice::isFirstGenerationModel(device.machineIdentifier()));
  EXPECT_EQ(device.isFirstGeneration(), device.isFirstGeneration());
}

TEST(KVXDeviceTokenTest, TokenBytesAreUpperCaseHexTwoDigitsEach) {
  EXPECT_EQ(KVXAnalytics::deviceTokenText({}), "");
  EXPECT_EQ(KVXAnalytics::deviceTokenText({0x00, 0x0a, 0xff, 0x5c}), "000AFF5C");
}

// The first token makes the token connection to the notification service; the token goes as
// text with the locale's language, and the next one reuses the connection.
TEST_F(KVXAnalyticsTest, DeviceTokensAreFiledWithTheNotificationService) {
  // The base address is set before the services are installed and the first token is sent, since
  // the token connection takes its URL from it, as checked below.
  settings.notificationBaseURL = server.url("");
  installServices();
  server.route("/misc/notifications/save_notification", reply(1, "saved"));
  KVXUIDevice::Facts facts = KVXUIDevice::currentDevice().facts();
  // The device object is shared by the whole process, so its facts are kept here and put back once
  // both tokens have arrived.
  const KVXUIDevice::Facts saved = facts;
  facts.localeLanguage = "de";
  KVXUIDevice::currentDevice().setFacts(facts);
  EXPECT_EQ(analytics->tokenConnection(), nullptr);
  analytics->sendDeviceToken({0xde, 0xad, 0x01}, "push-key", "push-secret");
  ASSERT_NE(analytics->tokenConnection(), nullptr);
  const std::shared_ptr<KVXBackendConnection> first = analytics->tokenConnection();
  EXPECT_EQ(first->URL(), server.url("/misc/notifications/save_notification"));
  EXPECT_EQ(first->appKey(), "push-key");
  // The other key and secret have no effect, because the connection made for the first token is
  // used again.
  analytics->sendDeviceToken({0x02}, "other", "other");
  EXPECT_EQ(analytics->tokenConnection(), first);
  // The same server may also receive analytics requests, so only bodies that mention a device
  // token are counted.
  const auto tokenBodies = [this] {
    std::vector<std::string> found;
    for (const std::string& body : server.requestBodies())
      if (body.find("device_token") != std::string::npos) found.push_back(body);
    return found;
  };
  ASSERT_TRUE(waitFor([&] { return tokenBodies().size() >= 2; }));
  KVXUIDevice::currentDevice().setFacts(saved);
  // The two transfers run side by side: either may arrive first.
  int withFirst = 0, withSecond = 0;
  for (const std::string& body : tokenBodies()) {
    SCOPED_TRACE(body);
    EXPECT_NE(body.find("save_notification"), std::string::npos);
    EXPECT_NE(body.find("locale_language"), std::string::npos);
    EXPECT_NE(body.find("de"), std::string::npos);
    withFirst += body.find("DEAD01") != std::string::npos ? 1 : 0;
    // "02" is short enough to turn up in the first body by chance, in a time for example, so the
    // second token counts only where DEAD01 is absent.
    withSecond += body.find("DEAD01") == std::string::npos && body.find("02") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(withFirst, 1);
  EXPECT_EQ(withSecond, 1);
}

}  // namespace
}  // namespace ZelvoTest
