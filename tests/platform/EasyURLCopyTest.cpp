// The URL copier against a loopback server: a copy into a file with progress and completion on
// the main thread, the start forms' tags, the request's headers, 304 revalidation and fresh
// answers through the response cache, no-cache, cache-only, cancellation for a delegate (running
// and waiting), three copies at a time, and the failure paths.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EasyReachability.h"
#include "EasyURLCopy.h"
#include "EasyURLParts.h"
#include "TransportFixture.h"
#include "foundation/MainThread.h"
#include "foundation/PlistValue.h"

namespace {

using ZelvoPlatform::CachedURLResponse;
using ZelvoPlatform::MainThread;
using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLError;
using ZelvoPlatform::URLResponse;
using ZelvoTest::LoopbackHttpServer;

// Exercises the URL copier end to end: each case sets up routes on a loopback server, starts a
// copy into a temporary file and waits until this delegate has heard the end. The delegate keeps
// the events in order along with the last response, data and error, which are then compared with
// the file and with the requests the server saw. The copier is shared by the whole process, so the
// fixture restores its limit and empties its queue around each case. Helper functions and first
// use of a shared queue are tested at the end without a server.
class RecordingCopyDelegate : public EasyURLCopyNotifyProtocol {
public:
  void downloadForURLStartedWithResponse(const std::string& src, const std::string& dst,
                                         const URLResponse& response, int tag) override {
    record("started", src, dst, tag);
    mResponse = response;
  }
  void downloadForURLHasCompletedPercent(const std::string& src, const std::string& dst, float fraction,
                                         int tag) override {
    record("progress", src, dst, tag);
    mFractions.push_back(fraction);
  }
  void downloadForURLCompleteWithObject(const std::string& src, const std::string& dst,
                                        const std::vector<uint8_t>& data, int tag) override {
    record("complete", src, dst, tag);
    mData = data;
    // Set after the data is stored, so a waiter that sees the flag also finds the result. A plain
    // bool is enough because callbacks are expected on the same thread that polls it.
    mEnded = true;
  }
  void downloadForURLFailedWithError(const std::string& src, const std::string& dst, const URLError& error,
                                     int tag) override {
    record("failed", src, dst, tag);
    mError = error;
    mEnded = true;
  }

  // The events without repeated progress lines.
  std::vector<std::string> steps() const {
    std::vector<std::string> steps;
    // Only neighbouring repeats are merged: started, progress, progress, complete becomes three
    // steps, while a progress arriving after complete would still show up as a fourth.
    for (const std::string& event : mEvents)
      if (steps.empty() || steps.back() != event) steps.push_back(event);
    return steps;
  }

  std::vector<std::string> mEvents;
  std::vector<float> mFractions;
  std::vector<int> mTags;
  std::vector<uint8_t> mData;
  URLResponse mResponse;
  URLError mError;
  std::string mSrc, mDst;
  bool mEnded = false;
  bool mOffMainThread = false;

private:
  void record(const char* event, const std::string& src, const std::string& dst, int tag) {
    mEvents.push_back(event);
    mTags.push_back(tag);
    mSrc = src;
    mDst = dst;
    // The flag is set and not cleared again, so a single callback on a wrong thread is still
    // visible when the copy has ended.
    if (!MainThread::isMainThread()) mOffMainThread = true;
  }
};

// The letters repeat every 26 bytes, so byte 26 is 'a' again. Content that changes with position
// lets a comparison catch pieces that are lost or swapped, which a body of one repeated character
// would hide.
std::string bodyOf(size_t length) {
  std::string body(length, '\0');
  for (size_t i = 0; i < length; ++i) body[i] = static_cast<char>('a' + i % 26);
  return body;
}

std::string gzipOf(const std::string& text) {
  z_stream stream = z_stream();
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // zlib wrapper, matching the Content-Encoding the server will announce.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // The bound is the worst case for this stream's settings, so one deflate call with Z_FINISH has
  // room for everything. It needs the initialised stream, and the string is cut to the bytes
  // really written afterwards.
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

class EasyURLCopyTest : public ZelvoTest::TransportFixture {
protected:
  void SetUp() override {
    TransportFixture::SetUp();
    mCopier = EasyURLCopy::sharedCopier();
    // One case lowers the limit to 1 on the shared copier, so every case starts by putting it back
    // to three.
    mCopier->setMaxConnections(3);
  }
  void TearDown() override {
    mCopier->cancelAllPendingDownloads();
    // Cancelling does not end a running copy at once. Waiting here keeps workers from still using
    // the server while the base fixture takes it down.
    waitFor([this] { return !mCopier->isOperating(); });
    TransportFixture::TearDown();
  }

  bool waitEnded(const RecordingCopyDelegate& delegate, double seconds = 60) {
    // The time is only an upper limit: the wait returns as soon as the end is heard, and returns
    // false if it is not, which callers assert on.
    return waitFor([&delegate] { return delegate.mEnded; }, seconds);
  }

  // The request the copier makes for a URL, for cache entries that match it.
  ZelvoPlatform::URLRequest copierRequest(const std::string& url) {
    EasyURLCopyOperation::Transfer transfer;
    transfer.url = url;
    transfer.userAgent = mCopier->userAgent();
    transfer.applicationName = mCopier->applicationName();
    // Built by the copier's own request function with its current agent and application name, so
    // that a cache key made from it equals the key the real copy will look up.
    return EasyURLCopyOperation::prepareRequest(transfer, EasyURLParts::hostOfURL(url));
  }

  // The age is in seconds and moves the stored time into the past. With the entries used here, 10
  // counts as fresh and is served without a request, while 1000 leads to a conditional request.
  void storeEntry(EasyCache& cache, const std::string& url, const std::string& body, double age) {
    std::shared_ptr<CachedURLResponse> entry = std::make_shared<CachedURLResponse>();
    entry->response.url = url;
    entry->response.statusCode = 200;
    entry->response.expectedContentLength = static_cast<long long>(body.size());
    // These two validators come back in the conditional request as If-None-Match and
    // If-Modified-Since, so the 304 case expects exactly these values.
    entry->response.headers = {{"Etag", "\"v1\""}, {"Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT"}};
    entry->data = bytes(body);
    const ZelvoPlatform::URLRequest request = copierRequest(url);
    entry->userInfo[kEasyCacheKey] = PlistValue(EasyCache::keyForRequest(request));
    entry->userInfo[kEasyCacheTimeKey] = PlistValue::date(static_cast<double>(time(nullptr)) - age);
    cache.storeCachedResponse(entry, request);
  }

  // "/stalled" announces a body it never sends; with quick, "/quick" answers at once.
  void routeStalled(bool quick) {
    LoopbackHttpServer::Response stalled;
    stalled.stall = true;
    stalled.body = std::string(100, 's');
    mServer.route("/stalled", stalled);
    // Without the second route a case has only the copy that hangs, which is all the timeout and
    // waiting cases need.
    if (!quick) return;
    LoopbackHttpServer::Response answer;
    answer.body = "quick";
    mServer.route("/quick", answer);
  }

  EasyURLCopy* mCopier = nullptr;
};

TEST_F(EasyURLCopyTest, CopiesIntoTheFileWithProgressAndCompletionOnTheMainThread) {
  const std::string body = bodyOf(5000);
  LoopbackHttpServer::Response response;
  response.body = body;
  // The pause between pieces spreads the body over time, so that progress is reported before the
  // last byte and the first fraction can be below 1.
  response.pieceDelayMs = 20;
  mServer.route("/pack.zip", response);
  // Old contents are put in the file so that the final comparison also shows they were replaced
  // and not appended to.
  const std::string file = makeFile("pack.zip", "old contents");
  std::shared_ptr<RecordingCopyDelegate> delegate = std::make_shared<RecordingCopyDelegate>();
  mCopier->startDownloading(mServer.url("/pack.zip"), "file://" + file, delegate);
  ASSERT_TRUE(waitEnded(*delegate));

  EXPECT_EQ(delegate->steps(), (std::vector<std::string>{"started", "progress", "complete"}));
  EXPECT_FALSE(delegate->mOffMainThread);
  EXPECT_EQ(delegate->mResponse.statusCode, 200);
  EXPECT_EQ(delegate->mResponse.expectedContentLength, 5000);
  ASSERT_FALSE(delegate->mFractions.empty());
  EXPECT_TRUE(std::is_sorted(delegate->mFractions.begin(), delegate->mFractions.end()));
  EXPECT_FLOAT_EQ(delegate->mFractions.back(), 1.0f);
  // A first fraction of 1 would mean progress was told only at the end.
  EXPECT_LT(delegate->mFractions.front(), 1.0f);
  EXPECT_EQ(text(delegate->mData), body);
  EXPECT_EQ(readFile(file), body);
  EXPECT_EQ(delegate->mSrc, mServer.url("/pack.zip"));
  EXPECT_EQ(delegate->mDst, "file://" + file);
  // The copy leaves the host of its URL, without the port, as the host of the shared reachability
  // object.
  EXPECT_EQ(EasyReachability::sharedReachability()->hostName(), "127.0.0.1");
}

TEST_F(EasyURLCopyTest, StartFormsReportTheirTags) {
  LoopbackHttpServer::Response response;
  response.body = "x";
  mServer.route("/t", response);
  const std::string url = mServer.url("/t");
  // A named map gives the argument its exact type, so the calls below pick the forms that take
  // headers.
  const std::map<std::string, std::string> none;
  struct Case {
    const char* form;
    std::function<void(EasyURLCopy*, const std::string&, std::shared_ptr<RecordingCopyDelegate>)> start;
    int tag;
  };
  // The forms are told apart by argument type: a fourth argument of true means no cache, whereas 7
  // is a tag. Forms without a tag report -1. A changed parameter type could silently send a call
  // to another form, and the tag check would show it.
  const Case cases[] = {
      {"plain",
       [&](EasyURLCopy* c, const std::string& f, std::shared_ptr<RecordingCopyDelegate> d) {
         c->startDownloading(url, f, d);
       },
       -1},
      {"noCache",
       [&](EasyURLCopy* c, const std::string& f, std::shared_ptr<RecordingCopyDelegate> d) {
         c->startDownloading(url, f, d, true);
       },
       -1},
      {"noCache highPriority",
       [&](EasyURLCopy* c, const std::string& f, std::shared_ptr<RecordingCopyDelegate> d) {
         c->startDownloading(url, f, d, true, true);
       },
       -1},
      {"tag",
       [&](EasyURLCopy* c, const std::string& f, std::shared_ptr<RecordingCopyDelegate> d) {
         c->startDownloading(url, f, d, 7);
       },
       7},
      {"noCache tag",
       [&](EasyURLCopy* c, const std::string& f, std::shared_ptr<RecordingCopyDelegate> d) {
         c->startDownloading(url, f, d, true, 8);
       },
       8},
      {"full",
       [&](EasyURLCopy* c, const std::string& f, std::shared_ptr<RecordingCopyDelegate> d) {
         c->startDownloading(url, f, d, none, false, true, 9);
       },
       9},
      {"headers tag",
       [&](EasyURLCopy* c, const std::string& f, std::shared_ptr<RecordingCopyDelegate> d) {
         c->startDownloading(url, f, d, none, 10);
       },
       10},
      {"headers noCache tag",
       [&](EasyURLCopy* c, const std::string& f, std::shared_ptr<RecordingCopyDelegate> d) {
         c->startDownloading(url, f, d, none, true, 11);
       },
       11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    std::shared_ptr<RecordingCopyDelegate> delegate = std::make_shared<RecordingCopyDelegate>();
    c.start(mCopier, "file://" + makeFile("t"), delegate);
    ASSERT_TRUE(waitEnded(*delegate));
    ASSERT_EQ(delegate->mEvents.back(), "complete");
    // The tag must be the same in every callback, from started to complete, not just in the last
    // one.
    for (int tag : delegate->mTags) EXPECT_EQ(tag, c.tag);
  }
}

TEST_F(EasyURLCopyTest, RequestHeadersFollowTheCacheBehaviour) {
  LoopbackHttpServer::Response response;
  response.body = "x";
  mServer.route("/cached", response);
  mServer.route("/uncached", response);
  mServer.route("/headers", response);
  struct Case {
    const char* path;
    bool noCache;
    std::map<std::string, std::string> extra;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The cached form asks for gzip and the no-cache form must not mention Accept-Encoding at all.
  // In the last case the caller's headers replace the defaults: looking for the absence of
  // "Mozilla" and "iPhone App" shows that the default values were not sent alongside the new ones.
  const Case cases[] = {
      {"/cached",
       false,
       {},
       {"Host: 127.0.0.1\r\n", "User-Agent: Mozilla/5.0 (iPhone; U; CPU like Mac OS X; en)\r\n",
        "X-Application: iPhone App\r\n", "Accept-Encoding: gzip"},
       {"If-None-Match", "If-Modified-Since"}},
      {"/uncached",
       true,
       {},
       {"X-Application: iPhone App\r\n"},
       {"Accept-Encoding", "If-None-Match", "If-Modified-Since"}},
      {"/headers",
       true,
       {{"User-Agent", "Tester/1"}, {"X-Application", "Netrun"}, {"X-Extra", "yes"}},
       {"User-Agent: Tester/1\r\n", "X-Application: Netrun\r\n", "X-Extra: yes\r\n"},
       {"iPhone App", "Mozilla"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::shared_ptr<RecordingCopyDelegate> delegate = std::make_shared<RecordingCopyDelegate>();
    mCopier->startDownloading(mServer.url(c.path), "file://" + makeFile("h"), delegate, c.extra, c.noCache,
                              -1);
    ASSERT_TRUE(waitEnded(*delegate));
    // The expected parts carry their line ending so that a value must match to its end. The extra
    // ending lets the last header of the block match in the same way.
    const std::string head = headFor(c.path) + "\r\n";
    for (const std::string& part : c.present)
      EXPECT_NE(head.find(part), std::string::npos) << part << "\n" << head;
    for (const std::string& part : c.absent)
      EXPECT_EQ(head.find(part), std::string::npos) << part << "\n" << head;
  }
}

TEST_F(EasyURLCopyTest, NotModifiedAnswerDeliversTheCachedBytesAndLeavesTheFileEmpty) {
  std::shared_ptr<EasyCache> cache = installCache();
  const std::string url = mServer.url("/voice.zip");
  // At 1000 seconds the entry is too old to be served directly but still has validators, so the
  // copier asks the server whether it changed.
  storeEntry(*cache, url, "cached body", 1000);
  LoopbackHttpServer::Response notModified;
  notModified.status = 304;
  mServer.route("/voice.zip", notModified);
  std::shared_ptr<RecordingCopyDelegate> delegate = std::make_shared<RecordingCopyDelegate>();
  const std::string file = makeFile("voice.zip");
  mCopier->startDownloading(url, "file://" + file, delegate);
  // The worker touches the entry after handing the completion over.
  ASSERT_TRUE(waitFor([&] { return delegate->mEnded && !mCopier->isOperating(); }));

  const std::string head = headFor("/voice.zip");
  EXPECT_NE(head.find("If-None-Match: \"v1\""), std::string::npos) << head;
  EXPECT_NE(head.find("If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT"), std::string::npos) << head;
  EXPECT_EQ(delegate->mResponse.statusCode, 304);
  EXPECT_EQ(delegate->mEvents.back(), "complete");
  EXPECT_EQ(text(delegate->mData), "cached body");
  // On a 304 the bytes reach the delegate only. A caller that reads the destination file after
  // completion would find it empty, unlike after a copy from a fresh entry.
  EXPECT_EQ(readFile(file), "");
  // The 304 made the kept entry fresh again.
  EXPECT_NE(cache->cachedResponseForRequest(copierRequest(url)), nullptr);
}

TEST_F(EasyURLCopyTest, FreshCacheEntryIsCopiedWithoutTheNetwork) {
  std::shared_ptr<EasyCache> cache = installCache();
  const std::string url = mServer.url("/fresh.zip");
  storeEntry(*cache, url, "from the cache", 10);
  struct Case {
    const char* form;
    bool onlyFromCache;
    int tag;
  };
  // Both forms take the same entry. The cache-only form reports tag 0 where the plain form reports
  // -1.
  for (const Case& c : {Case{"revalidating", false, -1}, Case{"cache only", true, 0}}) {
    SCOPED_TRACE(c.form);
    std::shared_ptr<RecordingCopyDelegate> delegate = std::make_shared<RecordingCopyDelegate>();
    const std::string file = makeFile("fresh.zip");
    if (c.onlyFromCache)
      mCopier->startDownloadingOnlyFromCache(url, "file://" + file, delegate);
    else
      mCopier->startDownloading(url, "file://" + file, delegate);
    ASSERT_TRUE(waitEnded(*delegate));
    EXPECT_EQ(delegate->steps(), (std::vector<std::string>{"started", "progress", "complete"}));
    EXPECT_EQ(text(delegate->mData), "from the cache");
    EXPECT_EQ(readFile(file), "from the cache");
    for (int tag : delegate->mTags) EXPECT_EQ(tag, c.tag);
  }
  // Checked after both forms have run, so neither of them may have asked the server.
  EXPECT_TRUE(mServer.requests().empty());
}

TEST_F(EasyURLCopyTest, NoCacheGoesToTheNetworkPastAFreshEntry) {
  std::shared_ptr<EasyCache> cache = installCache();
  const std::string url = mServer.url("/asset.zip");
  // The age of 10 seconds is the one served without the network in the previous case, so only the
  // no-cache argument can explain a request here.
  storeEntry(*cache, url, "stale copy", 10);
  LoopbackHttpServer::Response response;
  response.body = "network copy";
  mServer.route("/asset.zip", response);
  std::shared_ptr<RecordingCopyDelegate> delegate = std::make_shared<RecordingCopyDelegate>();
  const std::string file = makeFile("asset.zip");
  mCopier->startDownloading(url, "file://" + file, delegate, true, -1);
  ASSERT_TRUE(waitEnded(*delegate));
  EXPECT_EQ(text(delegate->mData), "network copy");
  EXPECT_EQ(mServer.requests(), std::vector<std::string>{"/asset.zip"});
}

TEST_F(EasyURLCopyTest, CacheOnlyCopyThatFindsNothingEndsSilently) {
  installCache();
  std::shared_ptr<RecordingCopyDelegate> delegate = std::make_shared<RecordingCopyDelegate>();
  mCopier->startDownloadingOnlyFromCache(mServer.url("/missing"), "file://" + makeFile("m"), delegate);
  // A silent end gives the delegate nothing to wait for, so the copier's own state is watched
  // instead.
  ASSERT_TRUE(waitFor([this] { return !mCopier->isOperating(); }));
  // Runs whatever may still be posted to the main thread, so that a late callback would be
  // recorded before the events are checked to be empty.
  MainThread::drain();
  EXPECT_TRUE(delegate->mEvents.empty());
  EXPECT_TRUE(mServer.requests().empty());
}

TEST_F(EasyURLCopyTest, CancellingADelegateStopsItsCopiesAndSparesOthers) {
  routeStalled(true);
  std::shared_ptr<RecordingCopyDelegate> cancelled = std::make_shared<RecordingCopyDelegate>();
  std::shared_ptr<RecordingCopyDelegate> spared = std::make_shared<RecordingCopyDelegate>();
  mCopier->startDownloading(mServer.url("/stalled"), "file://" + makeFile("s"), cancelled);
  // Once the request has reached the server the copy is surely running, so the cancellation meets
  // a transfer in progress and not a waiting one.
  ASSERT_TRUE(waitFor([this] { return !mServer.requests().empty(); }));
  EasyURLCopy::cancelDownloadsFor(cancelled.get());
  mCopier->startDownloading(mServer.url("/quick"), "file://" + makeFile("q"), spared);
  ASSERT_TRUE(waitEnded(*spared));
  EXPECT_EQ(spared->mEvents.back(), "complete");
  // The stalled copy notices within half a second and says nothing more.
  ASSERT_TRUE(waitFor([this] { return !mCopier->isOperating(); }, 3));
  MainThread::drain();
  // Not even a started event is expected, because the response is told only with the first body
  // byte and this body sends none.
  EXPECT_TRUE(cancelled->mEvents.empty());
}

// The process ends while copies run, one stalled in its transfer and one waiting on the main
// thread that nobody drains: the copier's workers are let go and joined, and the exit completes.
TEST_F(EasyURLCopyTest, TheProcessEndsCleanlyDuringCopies) {
  // This style starts the test program afresh for the child process instead of only forking it. A
  // plain fork would copy just the calling thread and leave the copier's and server's other
  // threads behind.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  routeStalled(true);
  // The child waits until both requests are at the server, so that both copies are under way when
  // it exits. The code 7 is expected to survive the shutdown; a crash in the workers' cleanup
  // would end the process with something else.
  EXPECT_EXIT(
      {
        std::shared_ptr<RecordingCopyDelegate> delegate = std::make_shared<RecordingCopyDelegate>();
        mCopier->startDownloading(mServer.url("/stalled"), "file://" + makeFile("s"), delegate);
        mCopier->startDownloading(mServer.url("/quick"), "file://" + makeFile("q"), delegate);
        // Not drained, so the quick copy's worker waits on the main thread.
        while (mServer.requests().size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::exit(7);
      },
      testing::ExitedWithCode(7), "");
}

TEST_F(EasyURLCopyTest, WaitingCopyHasEmptiedItsFileAndNeverRunsOnceCancelled) {
  // With a single place, the stalled copy keeps the second one waiting for as long as the case
  // needs.
  mCopier->setMaxConnections(1);
  routeStalled(false);
  std::shared_ptr<RecordingCopyDelegate> blocker = std::make_shared<RecordingCopyDelegate>();
  std::shared_ptr<RecordingCopyDelegate> waiting = std::make_shared<RecordingCopyDelegate>();
  mCopier->startDownloading(mServer.url("/stalled"), "file://" + makeFile("b"), blocker);
  // The blocker must hold the only place before the second copy is added.
  ASSERT_TRUE(waitFor([this] { return !mServer.requests().empty(); }));
  const std::string file = makeFile("waiting", "previous pack");
  mCopier->startDownloading(mServer.url("/never"), "file://" + file, waiting);
  // Read while the copy is still waiting: the file is emptied when the copy is started by the
  // caller, not when its turn comes. Cancelling it afterwards does not bring the previous pack
  // back.
  EXPECT_EQ(readFile(file), "");
  mCopier->cancelAllPendingDownloadsForDelegate(waiting.get());
  // The first call concerns only the waiting copy; this one also ends the blocker, so the queue
  // can run empty.
  mCopier->cancelAllPendingDownloads();
  ASSERT_TRUE(waitFor([this] { return !mCopier->isOperating(); }, 3));
  MainThread::drain();
  EXPECT_TRUE(waiting->mEvents.empty());
  // An empty event list alone could also mean a request whose callbacks were dropped, so the
  // server's list is checked as well.
  const std::vector<std::string> asked = mServer.requests();
  EXPECT_EQ(std::find(asked.begin(), asked.end(), "/never"), asked.end());
}

// The answers are held after their headers until three requests wait at the server, so that
// three copies surely run at once; none of the others may reach the server before one ends.
TEST_F(EasyURLCopyTest, AtMostThreeCopiesRunAtOnce) {
  LoopbackHttpServer::Response held;
  held.body = bodyOf(4096);
  held.held = true;
  std::vector<std::shared_ptr<RecordingCopyDelegate>> delegates;
  uint32_t mostQueued = 0;
  std::vector<std::string> announced;
  mCopier->setValueObserver([&](const std::string& key) {
    announced.push_back(key);
    // The count covers waiting copies as well as running ones, so with five started and three
    // running it is expected to peak at 5.
    mostQueued = std::max(mostQueued, mCopier->currentlyDownloading());
  });
  for (int i = 0; i < 5; ++i) {
    const std::string path = "/held" + std::to_string(i);
    mServer.route(path, held);
    delegates.push_back(std::make_shared<RecordingCopyDelegate>());
    mCopier->startDownloading(mServer.url(path), "file://" + makeFile("held" + std::to_string(i)),
                              delegates.back(), i);
  }
  // Three requests waiting at the server at once are three copies running at once.
  const bool threeHeld = waitFor([&] { return mServer.heldCount() == 3; }, 60);
  // The requests and ended flags are taken while the answers are still held. After the release the
  // remaining two copies move up, and the server would see five.
  const std::vector<std::string> asked = mServer.requests();
  const bool anyEnded =
      std::any_of(delegates.begin(), delegates.end(), [](const auto& d) { return d->mEnded; });
  // Comes before the assertions, so that a failing one does not leave the server holding answers
  // during teardown.
  mServer.release();
  ASSERT_TRUE(threeHeld) << mServer.heldCount() << " answers held";
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_FALSE(anyEnded);
  ASSERT_TRUE(waitFor(
      [&] {
        return std::all_of(delegates.begin(), delegates.end(), [](const auto& d) { return d->mEnded; });
      },
      60));
  // An operation leaves the queue after its completion is posted, so the count comes down after
  // the last delegate heard the end.
  EXPECT_TRUE(waitFor([&] { return !mCopier->isOperating(); }, 60));
  // The observer refers to locals of this case, so it is removed before they go.
  mCopier->setValueObserver(nullptr);
  EXPECT_EQ(mostQueued, 5u);
  EXPECT_EQ(mServer.requests().size(), 5u);
  EXPECT_EQ(mCopier->currentlyDownloading(), 0u);
  EXPECT_NE(std::find(announced.begin(), announced.end(), "isOperating"), announced.end());
  for (const auto& d : delegates) EXPECT_EQ(d->mData.size(), 4096u);
}

TEST_F(EasyURLCopyTest, FailurePaths) {
  LoopbackHttpServer::Response missing;
  missing.status = 404;
  missing.body = "<html>not here</html>";
  mServer.route("/missing", missing);
  LoopbackHttpServer::Response found;
  found.body = "content";
  mServer.route("/found", found);
  struct Case {
    const char* name;
    std::string url;
    std::string destination;
    std::string lastEvent;
    int errorCode;
    std::string delivered;
  };
  // Each row gives the last event, the error code with 0 for none, and the bytes delivered. The
  // refused scheme and the closed port fail without any HTTP answer, yet they are reported through
  // the same delegate call as the 404.
  const Case cases[] = {
      // An HTTP error status is a failure: its body is no content, and the file is emptied.
      {"404", mServer.url("/missing"), "file://" + makeFile("404", "older bytes"), "failed", -1011, ""},
      {"refused scheme", "ftp://127.0.0.1/pack.zip", "file://" + makeFile("ftp"), "failed", -1002, ""},
      {"nothing listening", "http://127.0.0.1:9/pack.zip", "file://" + makeFile("closed"), "failed", -1004,
       ""},
      // The transfer runs all the same; nothing is written and nothing delivered.
      {"unopenable destination", mServer.url("/found"), "file://" + mFolder + "/no-such-folder/pack.zip",
       "complete", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<RecordingCopyDelegate> delegate = std::make_shared<RecordingCopyDelegate>();
    // No-cache keeps the response cache from answering, so each row shows what the transfer itself
    // does.
    mCopier->startDownloading(c.url, c.destination, delegate, true, -1);
    ASSERT_TRUE(waitEnded(*delegate));
    EXPECT_EQ(delegate->mEvents.back(), c.lastEvent);
    EXPECT_EQ(delegate->mError.code, c.errorCode);
    if (c.errorCode) {
      EXPECT_EQ(delegate->mError.domain, "NSURLErrorDomain");
    }
    EXPECT_EQ(text(delegate->mData), c.delivered);
    const std::string path = EasyURLCopy::pathOfFileURL(c.destination);
    // Only failed rows have a destination that can be read. The completed row points into a folder
    // that does not exist, so there is no file to look at.
    if (c.errorCode) {
      EXPECT_EQ(readFile(path), "");
    }
  }
}

TEST_F(EasyURLCopyTest, CompressedBodiesAreInflatedIntoTheFile) {
  const std::string body = bodyOf(20000);
  struct Case {
    const char* name;
    std::string sent;
    std::string lastEvent;
    std::string inFile;
    int errorCode;
  };
  // The second body is announced as gzip but lacks the gzip header, so inflating fails. The copy
  // must then end as failed with nothing in the file, rather than pass the raw text through.
  const Case cases[] = {{"gzip", gzipOf(body), "complete", body, 0},
                        {"not gzip at all", "plain text said to be gzip", "failed", "", -1016}};
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a path of its own, /gz0 and /gz1, so neither the first route nor anything kept
    // for its URL can answer the second.
    const std::string path = "/gz" + std::to_string(index++);
    LoopbackHttpServer::Response response;
    response.headers = {{"Content-Encoding", "gzip"}};
    response.body = c.sent;
    mServer.route(path, response);
    std::shared_ptr<RecordingCopyDelegate> delegate = std::make_shared<RecordingCopyDelegate>();
    const std::string file = makeFile("gz");
    mCopier->startDownloading(mServer.url(path), "file://" + file, delegate);
    ASSERT_TRUE(waitEnded(*delegate));
    EXPECT_EQ(delegate->mEvents.back(), c.lastEvent);
    EXPECT_EQ(delegate->mError.code, c.errorCode);
    EXPECT_EQ(readFile(file), c.inFile);
  }
}

TEST_F(EasyURLCopyTest, StalledTransferTimesOutAfterTenSeconds) {
  routeStalled(false);
  std::shared_ptr<RecordingCopyDelegate> delegate = std::make_shared<RecordingCopyDelegate>();
  const auto start = std::chrono::steady_clock::now();
  mCopier->startDownloading(mServer.url("/stalled"), "file://" + makeFile("stall"), delegate, true, -1);
  // The wait has to be longer than the ten-second timeout being tested, or it would give up first.
  ASSERT_TRUE(waitEnded(*delegate, 20));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The loading layer tells the response with the first body byte, so a silent body gives none.
  EXPECT_EQ(delegate->mEvents, std::vector<std::string>{"failed"});
  EXPECT_EQ(delegate->mError.code, -1001);
  // One second of slack below the ten keeps small timing differences from failing the case, while
  // an early failure is still caught.
  EXPECT_GE(seconds, 9.0);
}

TEST(EasyURLCopyHelpersTest, HostsAndFilePathsOfURLs) {
  struct HostCase {
    const char* url;
    const char* host;
  };
  const HostCase hosts[] = {{"http://example.test/a/b", "example.test"},
                            {"https://user:pw@cdn.example.test:8443/x?y", "cdn.example.test"},
                            {"http://127.0.0.1:8080", "127.0.0.1"},
                            {"http://[::1]:80/x", "::1"},
                            {"not a url", ""}};
  for (const HostCase& c : hosts) EXPECT_EQ(EasyURLParts::hostOfURL(c.url), c.host) << c.url;
  struct PathCase {
    const char* url;
    const char* path;
  };
  // Escapes are decoded, so "%20" becomes a space, and a localhost part is dropped. A plain path
  // passes through unchanged, and a percent sign without two hex digits after it stays as it is.
  const PathCase paths[] = {{"file:///tmp/a%20b.zip", "/tmp/a b.zip"},
                            {"file://localhost/tmp/x", "/tmp/x"},
                            {"/tmp/plain", "/tmp/plain"},
                            {"file:///tmp/100%", "/tmp/100%"}};
  for (const PathCase& c : paths) EXPECT_EQ(EasyURLCopy::pathOfFileURL(c.url), c.path) << c.url;
}

TEST(EasyURLCopyHelpersTest, OperationDescription) {
  std::shared_ptr<EasyURLCopyNotifyDelegate> recipient =
      std::make_shared<EasyURLCopyNotifyDelegate>(nullptr, "http://h/x", "file:///nonexistent-folder/x");
  EasyURLCopyOperation::Transfer transfer;
  transfer.url = "http://h/x";
  transfer.cacheBehavior = EasyURLCopyOperation::NoCache;
  // The operation is built but not queued, so the description must show it as not running, not
  // cancelled and not finished. The 1 after cacheBehavior is the numeric value of NoCache.
  EasyURLCopyOperation operation(transfer, "file:///nonexistent-folder/x", recipient);
  EXPECT_EQ(operation.description(),
            "(EasyURLOperation:http://h/x -> file:///nonexistent-folder/x, cacheBehavior:1, running:NO, "
            "cancelled:NO, finished:NO)");
  // The folder does not exist, so the recipient could not open its file.
  EXPECT_FALSE(recipient->hasFile());
}

}  // namespace

namespace {

// A queue of its own kind, so that its first use is this test's whatever ran before.
class FirstUseQueue : public EasyURLQueue {
public:
  // Counts how often the making function runs. It is atomic because several threads may enter that
  // function at once if the sharing does not hold them back.
  static std::atomic<int> sMade;
  static FirstUseQueue* shared() {
    // The queue type is the template argument, which gives this class an instance separate from
    // the copier's queue. The lambda sits inside a member function, so it may call the private
    // constructor.
    return sharedQueue<FirstUseQueue>([] {
      ++sMade;
      // Long enough for every other thread to arrive while the first is still making it.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return new FirstUseQueue();
    });
  }

private:
  // No operation is added to this queue, so the function it must be given can simply return null.
  FirstUseQueue() : EasyURLQueue("FirstUseQueue", [](const ZelvoPlatform::Operation&) -> const void* {
                      return nullptr;
                    }) {}
};
std::atomic<int> FirstUseQueue::sMade{0};

// Worker threads may be the first to ask for a shared queue: all of them get the one queue.
TEST(EasyURLQueueSharedTest, ThreadsAskingFirstAtOnceGetOneQueue) {
  std::atomic<bool> go{false};
  // Sized before the threads start, so each thread writes only to its own slot and the vector does
  // not move meanwhile.
  std::vector<FirstUseQueue*> got(6, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&go, &got, i] {
      while (!go) std::this_thread::yield();
      got[i] = FirstUseQueue::shared();
    });
  // The threads spin until this is set, so their first calls overlap instead of following one
  // another as the threads are created.
  go = true;
  // Joining comes first because it makes the pointers the threads wrote visible here.
  for (std::thread& thread : threads) thread.join();
  // Equal pointers alone would not rule out a second queue that was made and then thrown away, so
  // the number made is checked too.
  EXPECT_EQ(FirstUseQueue::sMade, 1);
  for (FirstUseQueue* queue : got) EXPECT_EQ(queue, got.front());
  EXPECT_NE(got.front(), nullptr);
}

}  // namespace
