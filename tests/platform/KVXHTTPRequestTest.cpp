/*
 * Drives single HTTP requests and the download helper that watches over them. Progress is tested
 * by feeding a request its response and data by hand; the other transfers go through the loopback
 * server, or to a closed port, and are awaited by running the main thread. A finished transfer
 * reports twice, to the delegate and to one of the two actions given to setTarget, and the tests
 * check that both agree. The download helper is one shared object, so a test that raises its count
 * has to bring it back to zero for the next.
 */
#include "Network/classes/KVXHTTPRequest.h"

#include <gtest/gtest.h>

#include <vector>

#include "KVXAnalyticsFixture.h"
#include "Network/classes/KVXBackendConnection.h"
#include "Network/classes/KVXDownloadHelper.h"
#include "Network/classes/KVXHTTPPostRequest.h"
#include "foundation/NotificationCenter.h"

namespace ZelvoTest {
namespace {

// Keeps the percentages in the order they came, so that a repeated or missing report shows up in a
// comparison. Requests get it as a plain pointer, so it has to outlive the callbacks.
class ProgressLog : public KVXHTTPRequestDelegate {
public:
  void httpRequestChangedCompleteProgress(KVXHTTPRequest&, unsigned percent) override {
    reports.push_back(percent);
  }
  void httpRequestDidFinishLoading(KVXHTTPRequest&) override { ++finished; }
  void httpRequestDidFailWithError(KVXHTTPRequest&, const ZelvoPlatform::URLError&) override { ++failed; }

  std::vector<unsigned> reports;
  int finished = 0;
  int failed = 0;
};

class KVXHTTPRequestTest : public KVXFixture {};

// The response itself reports 0, then each piece reports the share received so far, rounded down:
// with 3 bytes expected, the second piece gives 2 * 100 / 3 = 66. With an unknown length of -1 no
// share can be worked out, so the pieces add no reports.
TEST_F(KVXHTTPRequestTest, ProgressFollowsTheExpectedLength) {
  const struct {
    long long expected;
    std::vector<size_t> pieces;
    std::vector<unsigned> reports;
  } kCases[] = {
      {-1, {10, 20}, {0}},    // no length: one report of 0
      {200, {150}, {0, 75}},  // 150 of 200
      {200, {50, 50, 100}, {0, 25, 50, 100}},
      {3, {1, 1, 1}, {0, 33, 66, 100}},
  };
  for (const auto& c : kCases) {
    // The address is not contacted, as startRequest is not called; the connection callbacks are
    // invoked directly below.
    auto request = KVXHTTPRequest::dataWithURL("http://127.0.0.1/none");
    ProgressLog log;
    request->setDelegate(&log);
    ZelvoPlatform::URLResponse response;
    response.statusCode = 200;
    response.expectedContentLength = c.expected;
    request->connectionDidReceiveResponse(response);
    for (size_t piece : c.pieces) {
      const std::vector<uint8_t> bytes(piece, 'x');
      request->connectionDidReceiveData(bytes.data(), bytes.size());
    }
    EXPECT_EQ(log.reports, c.reports) << c.expected;
    EXPECT_EQ(request->determinateLength(), c.expected > 0);
  }
}

// Comparing addresses proves that both accesses return the same object, so a change made to it
// lasts until the request is sent.
TEST_F(KVXHTTPRequestTest, RequestFromAURLIsBuiltOnceWithTheDefaults) {
  auto request = KVXHTTPRequest::dataWithURL("http://127.0.0.1/x");
  EXPECT_EQ(request->request().url, "http://127.0.0.1/x");
  EXPECT_EQ(request->request().timeoutInterval, 60.0);
  EXPECT_EQ(&request->request(), &request->request());
}

// The post form makes its request from the URL at every access, with the same defaults, and
// carries a transfer to its end like any request. What was done to a request handed out before
// (here a header written into it) is gone from the next one, and so from what is sent; the plain
// form keeps its one request, header and all.
TEST_F(KVXHTTPRequestTest, APostRequestIsRemadeAtEveryAccessAndTransfers) {
  server.route("/post", reply(1, "posted"));
  const struct {
    const char* name;
    bool post;
    bool headerSent;
  } cases[] = {{"post form", true, false}, {"plain form", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cast gives both branches of the conditional one type, the base pointer, so the steps
    // below run the same way for either form.
    std::shared_ptr<KVXHTTPRequest> request = c.post
                                                  ? std::shared_ptr<KVXHTTPRequest>(KVXHTTPPostRequest::dataWithURL(server.url("/post")))
                                                  : KVXHTTPRequest::dataWithURL(server.url("/post"));
    // request() hands out a const reference; the cast allows writing into the very object the
    // request holds, which is how the two forms can be told apart.
    ZelvoPlatform::URLRequest& first = const_cast<ZelvoPlatform::URLRequest&>(request->request());
    EXPECT_EQ(first.url, server.url("/post"));
    EXPECT_EQ(first.timeoutInterval, 60.0);
    first.setValueForHTTPHeaderField("stale", "X-Left-Over");
    // Taken as a copy, so that later accesses, which remake the post form's request, cannot change
    // what is checked here.
    const ZelvoPlatform::URLRequest again = request->request();
    EXPECT_EQ(again.url, server.url("/post"));
    EXPECT_EQ(again.timeoutInterval, 60.0);
    EXPECT_EQ(again.valueForHTTPHeaderField("X-Left-Over").empty(), !c.headerSent);
    // The server serves both cases and its list keeps growing, so the new request is counted from
    // here: exactly one more head must appear.
    const size_t heads = server.requestHeads().size();
    int done = 0, errors = 0;
    request->setTarget([&done](KVXHTTPRequest&) { ++done; }, [&errors](KVXHTTPRequest&) { ++errors; });
    request->startRequest();
    ASSERT_TRUE(waitFor([&] { return done + errors > 0; }));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(request->lastResponseCode(), 200);
    EXPECT_FALSE(request->data().empty());
    const std::vector<std::string> sent = server.requestHeads();
    ASSERT_EQ(sent.size(), heads + 1);
    EXPECT_EQ(sent.back().find("X-Left-Over") != std::string::npos, c.headerSent) << sent.back();
  }
}

// A 404 fails the transfer: its status is kept, its body is not, and it ends in the error action
// announced once, as a failed connection does.
TEST_F(KVXHTTPRequestTest, EveryTransferEndsInOneActionAndFailuresAreAnnounced) {
  LoopbackHttpServer::Response missing;
  missing.status = 404;
  missing.body = "nothing here";
  server.route("/missing", missing);
  server.route("/fine", reply(1, "fine"));
  int failures = 0;
  const auto observer = ZelvoPlatform::NotificationCenter::defaultCenter().addObserver(
      kKVXBackendConnectionFailureNotification, nullptr,
      [&failures](const ZelvoPlatform::Notification&) { ++failures; });
  const struct {
    std::string url;
    long code;
    int failures;
    bool done;
  } kCases[] = {
      {server.url("/missing"), 404, 1, false},
      {server.url("/fine"), 200, 0, true},
      {"http://127.0.0.1:1/closed", 0, 1, false},
  };
  for (const auto& c : kCases) {
    // One observer serves all rows, so the count starts again for each.
    failures = 0;
    auto request = KVXHTTPRequest::dataWithURL(c.url);
    ProgressLog log;
    request->setDelegate(&log);
    int done = 0, errors = 0;
    request->setTarget([&done](KVXHTTPRequest&) { ++done; }, [&errors](KVXHTTPRequest&) { ++errors; });
    request->startRequest();
    ASSERT_TRUE(waitFor([&] { return done + errors > 0; }));
    // Keeps the main thread running a little longer, so that a second action or a late
    // announcement would be caught by the counts below.
    waitFor([] { return false; }, 0.05);
    EXPECT_EQ(done, c.done ? 1 : 0) << c.url;
    EXPECT_EQ(errors, c.done ? 0 : 1) << c.url;
    EXPECT_EQ(log.finished, done);
    EXPECT_EQ(log.failed, errors);
    EXPECT_EQ(request->lastResponseCode(), c.code);
    EXPECT_EQ(failures, c.failures) << c.url;
    EXPECT_EQ(request->data().empty(), !c.done);
  }
  // The block refers to the local counter, so it must not stay registered after the test returns.
  ZelvoPlatform::NotificationCenter::defaultCenter().removeObserver(observer);
}

// Both actions end the wait, so a failed transfer is shown by the response code instead of by a
// timeout.
TEST_F(KVXHTTPRequestTest, CredentialsGoWithTheTransfer) {
  server.route("/auth", reply(1, "fine"));
  auto request = KVXHTTPRequest::dataWithURL(server.url("/auth"));
  bool done = false;
  request->setTarget([&done](KVXHTTPRequest&) { done = true; }, [&done](KVXHTTPRequest&) { done = true; });
  request->startRequest("user", "secret");
  EXPECT_EQ(request->authUsername(), "user");
  EXPECT_EQ(request->authPassword(), "secret");
  ASSERT_TRUE(waitFor([&done] { return done; }));
  EXPECT_EQ(request->lastResponseCode(), 200);
}

// Counting goes on whatever the settings are, but the helper leaves Idle only in the row with the
// switch at "1" and the device on WiFi. The other two rows each lack one of these conditions.
TEST_F(KVXHTTPRequestTest, DownloadHelperCountsButStaysIdleUnlessSwitchedOnAndOnWiFi) {
  KVXDownloadHelper& helper = KVXDownloadHelper::sharedDownloadHelper();
  const struct {
    const char* switchValue;
    int status;
    int armedState;
  } kCases[] = {
      {"", ZelvoPlatform::ReachabilityClient::ReachableViaWiFi, KVXDownloadHelper::HS_Idle},
      {"1", ZelvoPlatform::ReachabilityClient::ReachableViaCarrier, KVXDownloadHelper::HS_Idle},
      {"1", ZelvoPlatform::ReachabilityClient::ReachableViaWiFi, KVXDownloadHelper::HS_CheckArmed},
  };
  for (const auto& c : kCases) {
    defaults.values[KVXDownloadHelper::kKVXDownloadHelperKey] = c.switchValue;
    reachability.mStatus = c.status;
    helper.incrementDownloadCount();
    helper.incrementDownloadCount();
    // Gives the main thread a moment to carry out any change of state before it is read.
    waitFor([] { return false; }, 0.05);
    EXPECT_EQ(helper.downloadCount(), 2);
    EXPECT_EQ(helper.helperState(), c.armedState) << c.switchValue << c.status;
    // The last transfer ends well within 5 s: the check stops before any traffic.
    helper.decrementDownloadCount();
    helper.decrementDownloadCount();
    // One decrement more than there were increments: the count must stop at 0, not wrap or go
    // below it.
    helper.decrementDownloadCount();
    waitFor([] { return false; }, 0.05);
    EXPECT_EQ(helper.downloadCount(), 0);
    EXPECT_EQ(helper.helperState(), KVXDownloadHelper::HS_Idle);
  }
}

// Follows one full round: a transfer begins, the armed check passes, probes go out, and the end of
// the transfer stops them.
TEST_F(KVXHTTPRequestTest, DownloadHelperProbesTheTrafficHostWhileTransfersLast) {
  settings.trafficHost = server.url("");
  installServices();
  defaults.values[KVXDownloadHelper::kKVXDownloadHelperKey] = "1";
  KVXDownloadHelper& helper = KVXDownloadHelper::sharedDownloadHelper();
  helper.incrementDownloadCount();
  // The wait is longer than the 5 s for which the check stays armed; a shorter one would give up
  // before any traffic starts.
  ASSERT_TRUE(waitFor([&] { return helper.helperState() == KVXDownloadHelper::HS_TrafficRunning; }, 8.0));
  ASSERT_TRUE(waitFor([&] { return server.requests().size() >= 2; }, 3.0));
  // rfind with position 0 looks for the prefix at the very start and nowhere else, so 0 means that
  // the path begins with it.
  for (const std::string& path : server.requests()) EXPECT_EQ(path.rfind("/network/", 0), 0u) << path;
  helper.decrementDownloadCount();
  ASSERT_TRUE(waitFor([&] { return helper.helperState() == KVXDownloadHelper::HS_Idle; }));
  // Counted after the return to Idle, so the short run that follows shows whether a leftover probe
  // still goes out.
  const size_t probes = server.requests().size();
  waitFor([] { return false; }, 0.7);
  EXPECT_EQ(server.requests().size(), probes);
}

}  // namespace
}  // namespace ZelvoTest
