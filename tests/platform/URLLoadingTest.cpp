/*
 * Runs the URL loading code against a loopback HTTP server inside the test process and checks what
 * a delegate is told. Most tests route a prepared answer, build a request for its path and hand
 * both request and a fresh recording delegate to the fixture's load helper, which loads
 * synchronously and checks that the returned error and the delegate's callbacks agree. The
 * connection test loads in the background instead and has to run the main thread for callbacks to
 * arrive. The closing tests cover a load cut off by process exit, the shared cache slot and the
 * activity indicator, whose state outlives a single test and is therefore put back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include "LoopbackHttpServer.h"
#include "foundation/MainThread.h"
#include "foundation/URLLoading.h"

namespace {

using namespace ZelvoPlatform;
using ZelvoTest::LoopbackHttpServer;

// Records what a load told it; stops the load once `stopAfterBytes` have come.
class RecordingDelegate : public URLConnectionDelegate {
public:
  void didReceiveResponse(const URLResponse& r) override {
    response = r;
    ++responses;
  }
  void didReceiveData(const uint8_t* data, size_t size) override {
    // Pieces are joined in the order they come, so tests compare the whole body and need not know
    // how it was split.
    body.append(reinterpret_cast<const char*>(data), size);
    ++pieces;
  }
  void didFinishLoading() override { ++finished; }
  void didFailWithError(const URLError& e) override {
    error = e;
    ++failures;
  }
  // A limit of 0 means none. With a limit of 100, a body of 99 bytes goes on and one of 100 stops;
  // the piece that reaches the limit has already been kept whole, so the body can end up longer
  // than the limit.
  bool shouldContinue() override { return !stop && (stopAfterBytes == 0 || body.size() < stopAfterBytes); }

  URLResponse response;
  URLError error;
  std::string body;
  // Counts and not flags, so a callback that came twice would show.
  int responses = 0, pieces = 0, finished = 0, failures = 0;
  size_t stopAfterBytes = 0;
  // Atomic because the stalled-load test sets it from a second thread while the load is asking
  // shouldContinue.
  std::atomic<bool> stop{false};
};

// `text` as a gzip stream.
std::string gzipped(const std::string& text) {
  z_stream stream = z_stream();
  // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
  // wrapper.
  deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  // deflateBound gives the largest size the output can take, so the single deflate call with
  // Z_FINISH below has room to write the whole stream.
  std::string out(deflateBound(&stream, uLong(text.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = uInt(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = uInt(out.size());
  deflate(&stream, Z_FINISH);
  // Cuts the buffer from its upper bound down to the bytes written; the leftover zeros would
  // otherwise follow the gzip trailer.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

class URLLoadingTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test goes on without its
    // server. Each test has a fixture object of its own, and with it a server with no routes or
    // requests from the test before.
    ASSERT_TRUE(server.start());
    MainThread::markCurrentThreadAsMain();
    MainThread::resetForTests();
  }
  void TearDown() override { MainThread::resetForTests(); }

  // Loads synchronously; the error's code, 0 on success.
  int load(const URLRequest& request, RecordingDelegate& delegate, size_t maxBytes = 64u * 1024 * 1024) {
    // The outcome is reported twice, through the returned error and through the delegate, and both
    // must match: one finish and no failure, or one failure and no finish. The counts are compared
    // with 0 and 1, so each call needs a new delegate. The checks are EXPECTs because gtest's
    // ASSERTs cannot be used in a function that returns a value.
    URLError error;
    bool ok = sendSynchronousRequest(request, delegate, error, maxBytes);
    EXPECT_EQ(ok, error.code == 0);
    EXPECT_EQ(delegate.failures, ok ? 0 : 1);
    EXPECT_EQ(delegate.finished, ok ? 1 : 0);
    if (!ok) {
      EXPECT_EQ(error.domain, "NSURLErrorDomain");
      EXPECT_EQ(delegate.error.code, error.code);
    }
    return error.code;
  }

  URLRequest request(const std::string& path) {
    URLRequest r;
    r.url = server.url(path);
    return r;
  }

  LoopbackHttpServer server;
};

TEST_F(URLLoadingTest, DeliversStatusHeadersAndBody) {
  LoopbackHttpServer::Response hello;
  // Chosen to need work on arrival: the type must be split from its charset, the charset comes out
  // in lower case, X-Level is looked up as x-level, and the file name has folders to lose.
  hello.headers = {{"Content-Type", "text/plain; charset=UTF-8"},
                   {"X-Level", "12"},
                   {"Content-Disposition", "attachment; filename=\"../../pack.zip\""}};
  hello.body = std::string(3000, 'z');
  server.route("/files/hello.txt", hello);
  RecordingDelegate delegate;
  ASSERT_EQ(load(request("/files/hello.txt"), delegate), 0);
  EXPECT_EQ(delegate.responses, 1);
  EXPECT_EQ(delegate.response.statusCode, 200);
  EXPECT_EQ(delegate.response.headerField("x-level"), "12");
  EXPECT_EQ(delegate.response.mimeType, "text/plain");
  EXPECT_EQ(delegate.response.textEncodingName, "utf-8");
  EXPECT_EQ(delegate.response.expectedContentLength, 3000);
  // A server's file name never carries a path.
  EXPECT_EQ(delegate.response.suggestedFilename, "pack.zip");
  EXPECT_EQ(delegate.response.url, server.url("/files/hello.txt"));
  EXPECT_EQ(delegate.body, hello.body);
}

// An answer that is not 2xx fails the load with its status in the reason, and its body, whatever
// it holds, never reaches the delegate; a 304 is an answer only to a conditional request.
TEST_F(URLLoadingTest, ErrorStatusesFailAndTheirBodiesAreNeverHandedOver) {
  const struct {
    const char* name;
    int status;
    const char* body;
    const char* condition;  // a conditional header field, or null
    int code;
  } cases[] = {
      {"not found", 404, "<html>nothing</html>", nullptr, URLError::kBadServerResponse},
      {"server error with a JSON body", 500, "{\"result\":{\"data\":[]}}", nullptr, URLError::kBadServerResponse},
      {"error without a body", 503, "", nullptr, URLError::kBadServerResponse},
      {"not modified, unasked", 304, "", nullptr, URLError::kBadServerResponse},
      {"not modified, asked", 304, "", "If-None-Match", 0},
      {"no content", 204, "", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer::Response answer;
    answer.status = c.status;
    answer.body = c.body;
    // Every row routes the same path again, so the answer served is the one from its own row.
    server.route("/status", answer);
    URLRequest asked = request("/status");
    // The value comes first and the field name second.
    if (c.condition) asked.setValueForHTTPHeaderField("\"v1\"", c.condition);
    RecordingDelegate delegate;
    EXPECT_EQ(load(asked, delegate), c.code);
    // The status reaches the delegate even when the load then fails, so a caller can still tell a
    // 404 from a 503.
    EXPECT_EQ(delegate.response.statusCode, c.status);
    EXPECT_EQ(delegate.body, "");
    if (c.code != 0) {
      EXPECT_NE(delegate.error.description.find("HTTP status " + std::to_string(c.status)), std::string::npos)
          << delegate.error.description;
    }
  }
}

TEST_F(URLLoadingTest, FollowsFiveRedirectsAndNoMore) {
  LoopbackHttpServer::Response final;
  final.body = "arrived";
  server.route("/final", final);
  // Builds a chain in which each hop leads to the next and hop 6 leads to the final page. Starting
  // at hop 2 takes five redirects (2, 3, 4, 5, 6) and starting at hop 1 takes six, one too many.
  for (int i = 1; i <= 6; ++i) {
    LoopbackHttpServer::Response hop;
    hop.status = 302;
    hop.headers = {{"Location", i == 6 ? server.url("/final") : server.url("/hop" + std::to_string(i + 1))}};
    server.route("/hop" + std::to_string(i), hop);
  }
  RecordingDelegate five;
  ASSERT_EQ(load(request("/hop2"), five), 0);
  EXPECT_EQ(five.body, "arrived");
  EXPECT_EQ(five.response.statusCode, 200);
  // The response carries the address that answered in the end, not the one asked for.
  EXPECT_EQ(five.response.url, server.url("/final"));

  RecordingDelegate six;
  EXPECT_EQ(load(request("/hop1"), six), URLError::kTooManyRedirects);
  EXPECT_TRUE(six.body.empty());
}

TEST_F(URLLoadingTest, OnlyHttpAndHttpsWithAHostAreLoaded) {
  // The first address here is a good one; it is the redirect's target that must be refused, so the
  // scheme has to be checked again on the way and not just at the start.
  LoopbackHttpServer::Response toFile;
  toFile.status = 301;
  toFile.headers = {{"Location", "file:///etc/passwd"}};
  server.route("/to-file", toFile);
  const struct {
    const char* name;
    std::string url;
  } cases[] = {
      {"file", "file:///etc/passwd"},
      {"ftp", "ftp://127.0.0.1/x"},
      {"no scheme", "127.0.0.1/x"},
      {"empty", ""},
      {"empty host", "http:///path"},
      {"empty host with a port", "https://:8080/path"},
      {"empty host after a user", "http://user@/path"},
      {"redirect to a file", server.url("/to-file")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    URLRequest r;
    r.url = c.url;
    RecordingDelegate delegate;
    EXPECT_EQ(load(r, delegate), URLError::kUnsupportedURL);
    EXPECT_TRUE(delegate.body.empty());
  }
}

TEST_F(URLLoadingTest, HeaderFieldsAreReplacedAndLineBreaksRefused) {
  URLRequest r = request("/x");
  // Field names match whatever their case, so the second call replaces the first one's value and
  // one field remains. Setting an empty value removes the field.
  r.setValueForHTTPHeaderField("a", "X-Token");
  r.setValueForHTTPHeaderField("b", "x-token");
  ASSERT_EQ(r.headers.size(), 1u);
  EXPECT_EQ(r.valueForHTTPHeaderField("X-TOKEN"), "b");
  r.setValueForHTTPHeaderField("", "X-Token");
  EXPECT_TRUE(r.headers.empty());

  // Sent as it stands, the line break would end this field and make the rest a header field of its
  // own. The server having seen no request shows that the load was refused before anything was
  // sent.
  r.setValueForHTTPHeaderField("v\r\nInjected: yes", "X-Token");
  RecordingDelegate delegate;
  EXPECT_NE(load(r, delegate), 0);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(URLLoadingTest, BodiesPastTheLimitFail) {
  // With a length announced, the excess can be known before the body comes; without one it shows
  // only as the bytes are counted. Both ways must end in the same error.
  for (bool announce : {true, false}) {
    SCOPED_TRACE(announce ? "with a length" : "without a length");
    LoopbackHttpServer::Response big;
    big.body = std::string(5000, 'b');
    big.announceLength = announce;
    server.route("/big", big);
    RecordingDelegate delegate;
    EXPECT_EQ(load(request("/big"), delegate, 4096), URLError::kDataLengthExceedsMaximum);
    // Some of the body may already have been handed over when the load fails, but never more than
    // the limit.
    EXPECT_LE(delegate.body.size(), 4096u);
    RecordingDelegate roomy;
    // The limit itself is allowed: 5000 bytes pass under a limit of 5000.
    EXPECT_EQ(load(request("/big"), roomy, 5000), 0);
    EXPECT_EQ(roomy.body.size(), 5000u);
  }
}

// An answer in an encoding the request asked for reaches the delegate decoded, and the limit
// holds for what it decodes to, not for what crossed the wire.
TEST_F(URLLoadingTest, AskedForEncodingsAreDecodedAndLimitedAfterDecoding) {
  const std::string json = "{\"referral\":[" + std::string(3000, ' ') + "]}";
  // The second row is 1 MiB of one repeated character, which packs to far less than the 64 KiB
  // limit, so only counting the decoded bytes can catch it. The third claims gzip but holds plain
  // text, which must fail and not be passed on as it is.
  const struct {
    const char* name;
    std::string body;
    size_t limit;
    int code;
  } cases[] = {
      {"gzip", gzipped(json), 64u * 1024, 0},
      {"decodes past the limit", gzipped(std::string(1u << 20, '0')), 64u * 1024,
       URLError::kDataLengthExceedsMaximum},
      {"not gzip at all", "this is not a gzip stream", 64u * 1024, URLError::kCannotDecodeContentData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer::Response answer;
    answer.headers = {{"Content-Encoding", "gzip"}};
    answer.body = c.body;
    server.route("/packed", answer);
    URLRequest asked = request("/packed");
    asked.setValueForHTTPHeaderField("deflate, gzip", "Accept-Encoding");
    RecordingDelegate delegate;
    EXPECT_EQ(load(asked, delegate, c.limit), c.code);
    EXPECT_LE(delegate.body.size(), c.limit);
    if (c.code == 0) {
      EXPECT_EQ(delegate.body, json);
      // The field has to go once the body is decoded, or a reader of the response would try to
      // unpack it again.
      EXPECT_EQ(delegate.response.headerField("Content-Encoding"), "") << "the body handed on is not encoded";
    }
    const std::string head = server.requestHeads().back();
    // The search goes on just past the first match, so a second Accept-Encoding field, added
    // beside the caller's own, would be found.
    const size_t field = head.find("Accept-Encoding: deflate, gzip");
    EXPECT_NE(field, std::string::npos) << head;
    EXPECT_EQ(head.find("Accept-Encoding", field + 1), std::string::npos) << "sent twice: " << head;
  }
}

TEST_F(URLLoadingTest, StalledLoadsTimeOutOrAreCancelled) {
  LoopbackHttpServer::Response stalled;
  stalled.stall = true;
  stalled.body = "announced, never sent";
  server.route("/stall", stalled);
  URLRequest r = request("/stall");
  r.timeoutInterval = 0.3;
  RecordingDelegate timing;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(load(r, timing), URLError::kTimedOut);
  // Far from the 60 s a load waits by default, however loaded the machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

  // Back to a long timeout, so that within the 30 s allowed below only the stop flag can end this
  // load.
  r.timeoutInterval = 60;
  RecordingDelegate cancelled;
  // The load blocks the test's thread, so the flag has to be raised from another one. That thread
  // holds the delegate by reference and must be joined before the delegate goes; the checks in
  // between are EXPECTs, which do not leave the test early.
  std::thread stopper([&]() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cancelled.stop = true;
  });
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(load(r, cancelled), URLError::kCancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  stopper.join();
}

TEST_F(URLLoadingTest, NothingListeningCannotConnect) {
  std::string url;
  {
    // Started only to get an address, then destroyed at the end of the block, which leaves a port
    // that was just in use with nobody listening.
    LoopbackHttpServer gone;
    ASSERT_TRUE(gone.start());
    url = gone.url("/x");
  }
  URLRequest r;
  r.url = url;
  RecordingDelegate delegate;
  EXPECT_EQ(load(r, delegate), URLError::kCannotConnectToHost);
}

TEST_F(URLLoadingTest, ConnectionsReportOnTheMainThreadAndGoQuietWhenCancelled) {
  LoopbackHttpServer::Response slow;
  // Large enough, with a pause between pieces, that the load is still under way when the first
  // piece has arrived and the cancel is made.
  slow.body = std::string(20 * 1024, 's');
  slow.pieceDelayMs = 10;
  server.route("/slow", slow);
  server.route("/quick", LoopbackHttpServer::Response{200, {}, "quick", true, 0, false});

  auto quick = std::make_shared<RecordingDelegate>();
  URLConnection::start(request("/quick"), quick);
  // Callbacks come on the main thread, which is this one, so they arrive only while it is being
  // run; simply sleeping here would wait in vain.
  EXPECT_TRUE(MainThread::runUntil([&]() { return quick->finished == 1; }, 60));
  EXPECT_EQ(quick->body, "quick");
  EXPECT_EQ(quick->response.statusCode, 200);

  auto delegate = std::make_shared<RecordingDelegate>();
  std::shared_ptr<URLConnection> connection = URLConnection::start(request("/slow"), delegate);
  ASSERT_TRUE(MainThread::runUntil([&]() { return delegate->pieces > 0; }, 60));
  connection->cancel();
  // No callback can slip in between the cancel and this line, because both happen on the thread
  // the callbacks need.
  const int piecesAtCancel = delegate->pieces;
  // The condition never holds, so this runs the main thread for the full 0.3 s and gives a
  // callback that was already queued its chance to show up. None may, neither data nor an ending.
  MainThread::runUntil([]() { return false; }, 0.3);
  EXPECT_EQ(delegate->pieces, piecesAtCancel);
  EXPECT_EQ(delegate->finished, 0);
  EXPECT_EQ(delegate->failures, 0);
  // Shows that the cancel cut the load short and did not merely follow its end.
  EXPECT_LT(delegate->body.size(), slow.body.size());
}

// A load still running when the process ends is cancelled and waited for before the statics it
// uses are gone (a detached thread would read freed memory under the sanitizers).
TEST(URLConnectionDeathTest, ALoadStillRunningAtExitEndsCleanly) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The threadsafe style runs the test program afresh for the child, so it does not inherit
  // threads from a fork. Inside it, 3 marks a server that did not start, which cannot be taken for
  // the expected 0. The pause lets the load get under way, and exit then runs the destructors of
  // statics but not of locals, so the stalling server is still there while the load is being
  // ended.
  EXPECT_EXIT(
      {
        MainThread::markCurrentThreadAsMain();
        LoopbackHttpServer stalling;
        if (!stalling.start()) std::_Exit(3);
        LoopbackHttpServer::Response stalled;
        stalled.stall = true;
        stalled.body = "never sent";
        stalling.route("/stall", stalled);
        URLRequest request;
        request.url = stalling.url("/stall");
        URLConnection::start(request, std::make_shared<URLConnectionDelegate>());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(URLCache, TheDefaultSlotKeepsNothing) {
  URLRequest r;
  r.url = "http://example.invalid/a";
  auto cached = std::make_shared<CachedURLResponse>();
  cached->data = {1, 2, 3};
  // Storing is accepted without complaint, yet the lookup that follows finds nothing. The request
  // is only a key here and is never loaded.
  URLCache::sharedURLCache()->storeCachedResponse(cached, r);
  EXPECT_EQ(URLCache::sharedURLCache()->cachedResponseForRequest(r), nullptr);

  // Keeps the last response stored and returns it for any request, enough to show that calls
  // through the slot reach the cache placed there.
  class OneEntryCache : public URLCache {
  public:
    std::shared_ptr<CachedURLResponse> cachedResponseForRequest(const URLRequest&) override { return kept; }
    void storeCachedResponse(std::shared_ptr<CachedURLResponse> response, const URLRequest&) override {
      kept = response;
    }
    std::shared_ptr<CachedURLResponse> kept;
  };
  URLCache::setSharedURLCache(std::make_shared<OneEntryCache>());
  URLCache::sharedURLCache()->storeCachedResponse(cached, r);
  EXPECT_EQ(URLCache::sharedURLCache()->cachedResponseForRequest(r), cached);
  // Null does not leave the slot empty: the next line still gets a cache to call, one that keeps
  // nothing, like the default. It also takes this test's cache out of the way of later tests.
  URLCache::setSharedURLCache(nullptr);
  EXPECT_EQ(URLCache::sharedURLCache()->cachedResponseForRequest(r), nullptr);

  // One false undoes one true, and the indicator is left off for whatever runs next.
  NetworkActivityIndicator::setVisible(true);
  EXPECT_TRUE(NetworkActivityIndicator::isVisible());
  NetworkActivityIndicator::setVisible(false);
  EXPECT_FALSE(NetworkActivityIndicator::isVisible());
}

}  // namespace
