/*
 * Runs the referral store's connection manager against a loopback server and checks what its
 * delegate hears. Each test routes an answer at the exact path and query the manager will ask for,
 * starts the fetch, and pumps the main thread, where the reports arrive. They cover successful and
 * refused answers, a timeout, input for which no request may go out, and a manager destroyed
 * before its answer is delivered.
 */
#include <gtest/gtest.h>

#include <string>

#include "KVRReferralStoreConnectionManager.h"
#include "KVRReferralStoreUtility.h"
#include "LoopbackHttpServer.h"
#include "foundation/MainThread.h"

namespace ZelvoTest {
namespace {

// Turns each callback into one line of text, so comparing the list checks kind, content and number
// of reports at once.
class ConfigReceiver : public KVRReferralStoreConnectionDelegate {
public:
  void storeConnectionDidSucceedWithData(KVRReferralStoreConnectionManager&,
                                         const std::vector<uint8_t>& data) override {
    reports.push_back("success " + std::string(data.begin(), data.end()));
  }
  void storeConnectionDidFailWithError(KVRReferralStoreConnectionManager&,
                                       const ZelvoPlatform::URLError& error) override {
    reports.push_back("failure " + std::to_string(error.code));
  }
  std::vector<std::string> reports;
};

class KVRReferralStoreConnectionManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tests pump this thread with runUntil(), so it has to be marked as the main one first.
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
    ASSERT_TRUE(mServer.start());
    mSettings.credentialUser = "0A1B2C3D-0000-4000-8000-00000000000F";
    mSettings.credentialPassword = std::string(47, '0') + "F";
    mDevice.preferredLanguages = {"en"};
    mDevice.countryCode = "GB";
    mDevice.hasScreen = true;
    mDevice.screenWidth = 320;
    mDevice.screenHeight = 480;
  }

  // The path and query the server sees for the configuration URL.
  std::string requestPath(const std::string& userId) const {
    // Uses the utility's own URL builder with the app, device and bundle that fetch() passes. If
    // these drift apart, the request misses its route. The server's base address is then cut off,
    // leaving path and query.
    const std::string url = KVRReferralStoreUtility::generateUrlForGcsUrl(mServer.url("/config"), userId,
                                                                          "app.id", mDevice, "zelvo.bundle");
    return url.substr(mServer.url("").size());
  }

  // Returns as soon as the receiver holds a report, so an uncleared receiver would end the wait at
  // once. With no report in 60 seconds the list comes back empty.
  std::vector<std::string> fetch(const std::string& url, KVRReferralStoreConnectionDelegate* delegate) {
    KVRReferralStoreConnectionManager manager(mSettings, mDevice, "zelvo.bundle");
    manager.userAgent = "TestAgent/1";
    manager.fetchConfigDetailForUrl(url, "player 7", "app.id", delegate);
    ZelvoPlatform::MainThread::runUntil([this]() { return !mReceiver.reports.empty(); }, 60);
    // Copied out because the manager is local and ends with this call.
    mLastRequest = manager.lastRequest();
    return mReceiver.reports;
  }

  LoopbackHttpServer mServer;
  KVRReferralStoreSettings mSettings;
  KVRReferralStoreDeviceInfo::Facts mDevice;
  ConfigReceiver mReceiver;
  ZelvoPlatform::URLRequest mLastRequest;
};

// Only a 2xx answer's body is the configuration; an error page, even one that parses, fails.
TEST_F(KVRReferralStoreConnectionManagerTest, OnlyASuccessfulAnswerCarriesTheConfiguration) {
  // The 500 row has a body that would parse, so only its status can make it fail. Code -1011
  // stands for a bad server response.
  const struct {
    int status;
    const char* body;
    const char* report;
  } cases[] = {{200, "{\"apps\":[1,2]}", "success {\"apps\":[1,2]}"},
               {500, "{\"apps\":[3]}", "failure -1011"},
               {404, "error page", "failure -1011"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    mReceiver.reports.clear();
    LoopbackHttpServer::Response response;
    response.status = c.status;
    response.body = c.body;
    mServer.route(requestPath("player 7"), response);
    EXPECT_EQ(fetch(mServer.url("/config"), &mReceiver), std::vector<std::string>{c.report});
  }
  EXPECT_EQ(mLastRequest.method, "GET");
  // This one-second limit is what ends the stalled request in the next test, long before the 60
  // seconds of fetch() are up.
  EXPECT_EQ(mLastRequest.timeoutInterval, 1.0);
  EXPECT_EQ(mLastRequest.cachePolicy, 1);
  EXPECT_EQ(mLastRequest.valueForHTTPHeaderField("Accept"), "application/json");
  EXPECT_EQ(mLastRequest.valueForHTTPHeaderField("User-Agent"), "TestAgent/1");
  EXPECT_EQ(mLastRequest.valueForHTTPHeaderField("Accept-Encoding"), "deflate, gzip");
  EXPECT_EQ(mLastRequest.valueForHTTPHeaderField("Authorization"),
            "FD " + mSettings.credentialUser + ":" + mSettings.credentialPassword);
}

TEST_F(KVRReferralStoreConnectionManagerTest, ATimeoutIsAFailure) {
  LoopbackHttpServer::Response response;
  response.stall = true;
  response.announceLength = false;
  mServer.route(requestPath("player 7"), response);
  const std::vector<std::string> reports = fetch(mServer.url("/config"), &mReceiver);
  ASSERT_EQ(reports.size(), 1u);
  // -1001 is the URL error for a timed-out request.
  EXPECT_EQ(reports[0], "failure -1001");
}

TEST_F(KVRReferralStoreConnectionManagerTest, NothingIsSentWithoutADelegateAURLOrTheCredential) {
  struct Case {
    const char* name;
    bool delegate;
    std::string url;
    std::string user;
  };
  // Each row spoils one thing and keeps the rest valid. The good credential is copied into the
  // rows here, before the loop starts overwriting the setting.
  const Case cases[] = {
      {"no delegate", false, mServer.url("/config"), mSettings.credentialUser},
      {"no URL", true, "", mSettings.credentialUser},
      {"too long", true, mServer.url("/config?") + std::string(4096, 'x'), mSettings.credentialUser},
      {"lower-case credential", true, mServer.url("/config"), "0a1b2c3d-0000-4000-8000-00000000000f"},
      {"no credential", true, mServer.url("/config"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mSettings.credentialUser = c.user;
    KVRReferralStoreConnectionManager manager(mSettings, mDevice, "zelvo.bundle");
    manager.fetchConfigDetailForUrl(c.url, "", "", c.delegate ? &mReceiver : nullptr);
    // The condition stays false, so the main thread is pumped for the full time and a stray
    // request or report has its chance to show.
    ZelvoPlatform::MainThread::runUntil([]() { return false; }, 0.2);
    EXPECT_TRUE(mServer.requests().empty());
    EXPECT_TRUE(mReceiver.reports.empty());
  }
}

TEST_F(KVRReferralStoreConnectionManagerTest, AManagerThatGoesReportsNothing) {
  LoopbackHttpServer::Response response;
  response.body = "late";
  mServer.route(requestPath("player 7"), response);
  {
    KVRReferralStoreConnectionManager manager(mSettings, mDevice, "zelvo.bundle");
    manager.fetchConfigDetailForUrl(mServer.url("/config"), "player 7", "app.id", &mReceiver);
  }
  // Long enough for the loopback answer to come in after its manager has gone.
  ZelvoPlatform::MainThread::runUntil([]() { return false; }, 0.3);
  EXPECT_TRUE(mReceiver.reports.empty());
}

}  // namespace
}  // namespace ZelvoTest
