// Answers a hostile network may give, each served by the loopback server to the content library
// as the game uses it: a catalog, an asset download into the collection's folder, an in-memory
// download, and the demo and voice-over managers. Whatever the answer, it ends in one reported
// failure, within the bounds of what an answer may cost, leaves nothing behind in the folder, and
// the next good answer is taken as if nothing had happened.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EasyURLDownloader.h"
#include "settings/GameSettings.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "KVXFixture.h"
#include "ScopedRestore.h"
#include "TestZip.h"
#include "content/KVXAssetCatalogClient.h"
#include "content/LevelOfWeekAssetManager.h"
#include "content/RillmoorDemoAssetManager.h"
#include "content/VoiceAssetManager.h"
#include "services/FixedReachability.h"

namespace ZelvoTest {
namespace {

namespace fs = std::filesystem;
using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLError;
typedef LoopbackHttpServer::Response Response;

// `inflated` zero bytes, gzip-compressed: about a thousandth of that on the wire.
std::string gzipBomb(size_t inflated) {
  z_stream stream = z_stream();
  // Adding 16 to the window bits makes zlib write a gzip header and trailer, which the
  // Content-Encoding of the answer promises.
  deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  const std::vector<uint8_t> zeros(1 << 20, 0);
  std::string out;
  std::vector<uint8_t> chunk(1 << 16);
  // The bound is inclusive to give one extra turn that only finishes the stream. For 300 MiB,
  // turns 0 to 299 feed 1 MiB each, and the turn at done = 300 MiB feeds nothing and passes
  // Z_FINISH. A size that is no whole number of MiB is rounded down: 1.5 MiB gives 1 MiB of zeros.
  for (size_t done = 0; done <= inflated; done += zeros.size()) {
    const bool last = done + zeros.size() > inflated;
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = last ? 0 : uInt(zeros.size());
    int result = Z_OK;
    // A full output chunk means deflate may hold more, so it is called again before new input is
    // given. On the last turn it goes on until Z_STREAM_END, without which the gzip trailer would
    // be missing.
    do {
      stream.next_out = chunk.data();
      stream.avail_out = uInt(chunk.size());
      result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - stream.avail_out);
    } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
  }
  deflateEnd(&stream);
  return out;
}

// Compressed on the first call and kept for the life of the process, since two tests serve it and
// deflating 300 MiB at level 9 takes a while.
const std::string& bombOf300MiB() {
  static const std::string bomb = gzipBomb(300u << 20);
  return bomb;
}

// Only labels the body; the caller passes bytes that are already compressed.
Response gzipped(const std::string& body) {
  Response response;
  response.body = body;
  response.headers.push_back({"Content-Encoding", "gzip"});
  return response;
}

Response withStatus(int status, const std::string& body) {
  Response response;
  response.status = status;
  response.body = body;
  return response;
}

// One catalog entry as JSON. An empty fileName leaves the key out altogether, which is how the
// nameless entries of the last test are made. The texts go in unescaped, so they must hold no
// quotes or backslashes.
std::string entry(const std::string& name, size_t size, const std::string& fileName, size_t unpacked) {
  return "{\"asset\":\"" + name + "\",\"assetVersion\":\"1.0\"" +
         (fileName.empty() ? std::string() : ",\"fileName\":\"" + fileName + "\"") +
         ",\"fileSize\":" + std::to_string(size) + ",\"fileSizeUncompressed\":" + std::to_string(unpacked) +
         "}";
}

// Wraps the entries in the envelope used for every well-formed catalog here. An empty list gives
// an empty data array.
std::string catalogOf(const std::vector<std::string>& entries) {
  std::string data;
  for (const std::string& e : entries) data += (data.empty() ? "" : ",") + e;
  return "{\"result\":{\"data\":[" + data + "]},\"status\":\"ok\"}";
}

// Drives the manager of the base fixture against its loopback server. A test sets the answer for a
// path, starts the request and pumps until callbacks or notifications come; download() builds on
// askCatalog(), because a pack has to be listed before it is fetched.
class HostileServerTest : public KVXLoopbackManagerTest {
protected:
  // One catalog request answered with `response`; false when no callback came.
  bool askCatalog(const Response& response) {
    // The route is set before the request starts, so the request cannot meet an older answer.
    mServer.route(pathOf(mManager->catalogRequestURL()), response);
    // The recorder keeps its counts between calls, so the wait looks for one callback more than
    // before, of either kind, rather than for a fixed number.
    const int before = mList.finished + mList.failed;
    mManager->downloadAssetCatalogFromServerBuildAssetCatalog(true, &mList, nullptr);
    return waitFor([&] { return mList.finished + mList.failed > before; });
  }

  // The pack listed at `listedSize` bytes and downloaded with `response`; the notifications that
  // ended it, the most bytes its file held at any report, and the highest fraction reported.
  struct Download {
    std::vector<std::string> ends;
    URLError error;
    long long largestFile = 0;
    double largestFraction = 0;
  };
  // Lists the pack, then fetches it, watching notifications and the file on disk together. The
  // listed size and the served body are independent, so a test can make them disagree.
  Download download(const Response& response, size_t listedSize, size_t unpacked = 500) {
    Response listing;
    listing.body = catalogOf({entry("pack", listedSize, "pack.zip", unpacked)});
    // The listed size reaches the manager only through this catalog, so it must have been taken
    // before the download starts.
    EXPECT_TRUE(askCatalog(listing));
    mServer.route(pathOf(mManager->downloadRequestURL("pack", "1.0")), response);
    Download result;
    const std::string file = mDir + "/pack.zip";
    ZelvoPlatform::NotificationCenter& center = ZelvoPlatform::NotificationCenter::defaultCenter();
    // Registered before the download is asked for, so that an early end is not missed. The lambda
    // holds references to locals of this function, which is why the observer has to be removed
    // before the return.
    const auto observer = center.addObserver("", nullptr, [&](const ZelvoPlatform::Notification& note) {
      if (note.name == DownloadProgressUpdateNotification) {
        // The fraction travels as text in the notification and is turned back into a number; the
        // highest one is kept, so a single report above 1.0 shows even if later ones are lower.
        result.largestFraction =
            std::max(result.largestFraction, std::atof(note.userInfo.find(PercentKey)->asString().c_str()));
        struct stat info;
        // The file may not exist yet, or be gone already, at the time of a report; then the sample
        // is skipped and the largest size so far stands.
        if (::stat(file.c_str(), &info) == 0)
          result.largestFile = std::max<long long>(result.largestFile, info.st_size);
      } else if (note.name == DownloadSucceededNotification || note.name == DownloadFailedNotification ||
                 note.name == DownloadCancelledNotification) {
        // Every end is appended instead of overwriting the last, so a failure reported twice, or
        // followed by a success, makes the list differ from the single entry the tests expect.
        result.ends.push_back(note.name);
        result.error = KVXAssetDownloader::errorFromUserInfo(note.userInfo);
      }
    });
    EXPECT_TRUE(
        mManager->downloadAssetNamed("pack", "1.0", true, false, PlistValue(PlistValue::Dictionary())));
    // Waits for both the notification and an empty queue, since the one does not show that the
    // manager has finished with the download, and the folder is inspected right after.
    EXPECT_TRUE(waitFor([&] { return !result.ends.empty() && mManager->pendingDownloads() == 0; }));
    // A second report would come in the moment after the first.
    waitFor([] { return false; }, 0.2);
    center.removeObserver(observer);
    return result;
  }

  // Everything below the collection's folder, subfolders included, as relative paths. An
  // unreadable or absent folder gives an empty list, because the iterator reports through the
  // error code.
  std::vector<std::string> folderContents() const {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(mDir, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
      names.push_back(fs::relative(it->path(), mDir).string());
    // Directory iteration has no fixed order, and the callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Returns the bytes of an archive with these entries. It is written beside the folder, not in
  // it, and removed once read, so it does not turn up in folderContents().
  std::string zipOf(const ZipEntries& entries) {
    const std::string path = mDir + "-made.zip";
    EXPECT_TRUE(writeZip(path, entries, true));
    const std::string bytes = readBytes(path);
    std::remove(path.c_str());
    return bytes;
  }

  // Adds up over all catalog requests of a test, those made inside download() included, until it
  // is replaced.
  ListRecorder mList;
};

// A catalog that cannot be read whole is a failed catalog: the failure path runs once, and what
// the last good catalog brought stays.
TEST_F(HostileServerTest, ABrokenCatalogFailsAndKeepsThePreviousOne) {
  const std::string whole = catalogOf({entry("fresh", 100, "fresh.zip", 100)});
  Response truncated;  // no length: the close ends it, half-way
  truncated.body = whole.substr(0, whole.size() / 2);
  truncated.announceLength = false;
  Response shortLength;  // a Content-Length 20 bytes short of the body
  shortLength.body = whole;
  // The client stops at the announced length, so the JSON loses its last 20 bytes, the closing
  // brackets among them.
  shortLength.announcedLength = static_cast<long long>(whole.size()) - 20;
  Response html;
  html.body = "<html><body>Sign in to the network</body></html>";
  html.headers.push_back({"Content-Type", "text/html"});
  Response malformed;
  // Sent in full with a correct length, unlike the cut answers above, so only the parser can turn
  // it down.
  malformed.body = "{\"result\":{\"data\":[{\"asset\":\"fresh\",";
  std::vector<std::string> many;
  for (int i = 0; i < 300000; ++i) many.push_back(entry("p" + std::to_string(i), 100, "p.zip", 100));
  Response huge;
  huge.body = catalogOf(many);
  const struct {
    const char* name;
    Response response;
    int code;
    const char* reason;
  } rows[] = {
      {"status 500 with a catalog body", withStatus(500, whole), URLError::kBadServerResponse,
       "HTTP status 500"},
      {"half the body", truncated, KVXAssetManager::kErrorCatalogUnreadable, "not JSON"},
      {"Content-Length 20 bytes short", shortLength, KVXAssetManager::kErrorCatalogUnreadable, "not JSON"},
      {"an HTML page", html, KVXAssetManager::kErrorCatalogUnreadable, "not JSON"},
      {"malformed JSON", malformed, KVXAssetManager::kErrorCatalogUnreadable, "not JSON"},
      // 35 MB: refused at the byte cap, long before it is all read.
      {"300,000 entries", huge, URLError::kDataLengthExceedsMaximum, "too large"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The old manager is destroyed before its successor is built on the same folder; a lone
    // reset(new ...) would have both alive for a moment. Each row thus begins without a catalog
    // from the row before.
    mManager.reset();
    mManager.reset(new KVXAssetManager(mDir, "zelvo", "ge", "HQ", "1.0", "iphone", "0640x0960"));
    useLoopback(*mManager);
    mList = ListRecorder();
    Response good;
    good.body = catalogOf({entry("kept", 100, "kept.zip", 100)});
    ASSERT_TRUE(askCatalog(good));
    ASSERT_TRUE(askCatalog(row.response));
    // The counts cover both requests of this row: the good one finished, the hostile one failed.
    EXPECT_EQ(mList.finished, 1) << "only the good answer finished";
    EXPECT_EQ(mList.failed, 1);
    EXPECT_EQ(mList.error.code, row.code) << mList.error.description;
    EXPECT_NE(mList.error.description.find(row.reason), std::string::npos) << mList.error.description;
    // The flag follows the latest request and turns false, while the list beneath it still holds
    // the single entry of the good catalog. Code that reads only one of the two sees half the
    // state.
    EXPECT_FALSE(mManager->assetCatalogDownloaded());
    EXPECT_EQ(mManager->serverAssetCatalog().size(), 1u);
    EXPECT_EQ(mManager->serverAssetCatalog().front()->assetName, "kept");
    EXPECT_EQ(mManager->currentLocalAssetCatalog().size(), 1u);
    EXPECT_EQ(mManager->latestVersionForAssetNamed("fresh"), "");
    // The next run starts clean.
    Response next;
    // The very text that some rows cut short or sent with status 500 is accepted here, so those
    // failures came from the delivery and not from the content.
    next.body = whole;
    ASSERT_TRUE(askCatalog(next));
    EXPECT_EQ(mList.finished, 2);
    EXPECT_EQ(mManager->latestVersionForAssetNamed("fresh"), "1.0");
  }
}

// A download that goes wrong, however, ends in exactly one failure, removes its file, never writes
// far past what the catalog listed, never reports more than the whole; the next one goes through.
TEST_F(HostileServerTest, AFailedDownloadIsReportedOnceAndLeavesNothing) {
  // Holds 500 bytes, which matches the default unpacked size that download() lists.
  const std::string good = zipOf({{"inside.txt", std::string(500, 'i')}});
  const std::string& bomb = bombOf300MiB();
  Response truncatedArchive;  // the whole length announced, half of it sent
  truncatedArchive.body = good.substr(0, good.size() / 2);
  // With the full length announced, the client can tell that bytes are missing and the row expects
  // a lost connection. The same half without a length, below, counts as a complete transfer and is
  // found out only when it is unpacked.
  truncatedArchive.announcedLength = static_cast<long long>(good.size());
  Response reset;
  reset.body = good;
  reset.resetAfter = 100;
  Response cutArchive;  // no length: a close half-way reads as the end
  cutArchive.body = good.substr(0, good.size() / 2);
  cutArchive.announceLength = false;
  Response escaping;
  // The first entry is harmless and comes first, so it may already be on disk when the second is
  // refused. The empty-folder check then requires that it be taken away again.
  escaping.body = zipOf({{"fine.txt", "ok"}, {"../escaped.txt", "bad"}});
  // Listed sizes are chosen so that each row fails for its own reason. The bomb is listed at its
  // compressed size: what crosses the wire agrees with the catalog, and only the decoded bytes
  // break the limit.
  const struct {
    const char* name;
    Response response;
    size_t listed;
    int code;
  } rows[] = {
      {"status 404", withStatus(404, "<html>not here</html>"), good.size(), URLError::kBadServerResponse},
      {"status 500", withStatus(500, good), good.size(), URLError::kBadServerResponse},
      {"gzip bomb of 300 MiB", gzipped(bomb), bomb.size(), URLError::kDataLengthExceedsMaximum},
      {"far larger than listed",
       [&] {
         Response big;
         // 4 MiB against a listed size of one small archive.
         big.body = std::string(4u << 20, 'b');
         return big;
       }(),
       good.size(), URLError::kDataLengthExceedsMaximum},
      {"archive cut short", truncatedArchive, good.size(), URLError::kNetworkConnectionLost},
      {"archive closed half-way", cutArchive, good.size(), KVXAssetDownloader::kErrorUnpackFailed},
      {"reset mid-body", reset, good.size(), URLError::kNetworkConnectionLost},
      {"not an archive",
       [&] {
         Response garbage;
         // Exactly as long as listed, so the size check has nothing to object to and the unpacking
         // must fail.
         garbage.body = std::string(good.size(), '\x13');
         return garbage;
       }(),
       good.size(), KVXAssetDownloader::kErrorUnpackFailed},
      {"an entry leaving the folder", escaping, escaping.body.size(), KVXAssetDownloader::kErrorUnpackFailed},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Download result = download(row.response, row.listed);
    EXPECT_EQ(result.ends, std::vector<std::string>{DownloadFailedNotification});
    EXPECT_EQ(result.error.code, row.code) << result.error.description;
    // The bound is the manager's own allowance for this listed size, not the listed size itself,
    // so a small overshoot is accepted.
    EXPECT_LE(result.largestFile, static_cast<long long>(KVXAssetManager::allowedDownloadBytes(row.listed)));
    EXPECT_LE(result.largestFraction, 1.0);
    EXPECT_EQ(folderContents(), std::vector<std::string>{}) << "nothing is left in the folder";
    // This path is one level above the folder, where folderContents() does not look.
    EXPECT_FALSE(fs::exists(mDir + "/../escaped.txt"));
    // A leftover never reads as installed after a restart.
    mManager->saveLocalAssetCatalogStateToFileAtPath(mDir + "-catalog.plist", nullptr);
    // A second manager on the same folder plays the restarted game: it knows only what the saved
    // file and the disk tell it. The file lies beside the folder, so it does not count as a
    // leftover.
    KVXAssetManager restarted(mDir, "zelvo", "ge", "HQ", "1.0", "iphone", "0640x0960");
    restarted.restoreLocalAssetCatalogStateFromFileAtPath(mDir + "-catalog.plist", nullptr);
    // The pack must still be known, just not installed. The check is an assertion because the next
    // line dereferences the result.
    ASSERT_TRUE(restarted.assetNamed("pack"));
    EXPECT_FALSE(restarted.assetNamed("pack")->isInstalled);
    std::remove((mDir + "-catalog.plist").c_str());
    // The next run starts clean.
    Response whole;
    whole.body = good;
    // Same manager and same pack name as the failed attempt, so any state left from it would get
    // in the way here.
    const Download next = download(whole, good.size());
    EXPECT_EQ(next.ends, std::vector<std::string>{DownloadSucceededNotification});
    // Only the unpacked file remains; the archive pack.zip itself is gone after a success.
    EXPECT_EQ(folderContents(), std::vector<std::string>{"inside.txt"});
    // Without this the next row would find the file and fail its empty-folder check.
    std::remove((mDir + "/inside.txt").c_str());
  }
}

// An in-memory download: an error page is no body, and a bomb stops at the answer cap. The bomb
// runs in a process of its own, whose peak memory is read before and after.
TEST_F(HostileServerTest, AnInMemoryAnswerIsBoundedAfterDecoding) {
  // Counts callbacks rather than setting flags, so that a second report, or a success after a
  // failure, can be told from a single one.
  class Recorder : public EasyURLDownloaderNotifyProtocol {
  public:
    void downloadForURLCompleteWithObject(const std::string&, const PlistValue& object, int) override {
      ++completed;
      // Anything but a data object leaves the size at 0.
      size = object.type() == PlistValue::PV_Data ? object.asData().size() : 0;
    }
    void downloadForURLFailedWithError(const std::string&, const URLError* failure, int) override {
      ++failed;
      code = failure ? failure->code : 0;
    }
    void downloadForURLHasCompletedPercent(const std::string&, float fraction, int) override {
      largestFraction = std::max(largestFraction, fraction);
    }
    int completed = 0, failed = 0, code = 0;
    size_t size = 0;
    float largestFraction = 0;
  };
  // Starts a download and returns its recorder once the first callback has come and a further 0.2
  // seconds have passed, in which a second one would be counted.
  auto fetch = [this](const std::string& path) {
    auto recorder = std::make_shared<Recorder>();
    EasyURLDownloader::sharedDownloader()->startDownloading(mServer.url(path), recorder,
                                                            kEasyURLDownloadTypeData, true, -1);
    EXPECT_TRUE(waitFor([&] { return recorder->completed + recorder->failed > 0; }, 120));
    waitFor([] { return false; }, 0.2);
    return recorder;
  };
  mServer.route("/missing", withStatus(404, "<html>not here</html>"));
  const std::shared_ptr<Recorder> missing = fetch("/missing");
  EXPECT_EQ(missing->completed, 0);
  EXPECT_EQ(missing->failed, 1);
  EXPECT_EQ(missing->code, URLError::kBadServerResponse);

  // In this style the child process starts the test binary afresh and runs this test again from
  // its beginning, so it gets its own fixture, server and downloader. A plain fork would carry
  // over only the calling thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  mServer.route("/bomb", gzipped(bombOf300MiB()));
  // The bomb is built before the first reading, so making it does not count as growth. ru_maxrss
  // is a high-water mark that does not fall, in KiB on Linux, so the difference over 1024 is the
  // rise of the peak in MiB. The child exits with 0 only if every bound holds and with 3
  // otherwise. The printed line is also what the pattern matches, and it is flushed by hand
  // because _exit does not flush streams.
  EXPECT_EXIT(
      {
        rusage before;
        getrusage(RUSAGE_SELF, &before);
        const std::shared_ptr<Recorder> bombed = fetch("/bomb");
        rusage after;
        getrusage(RUSAGE_SELF, &after);
        const long grownMiB = (after.ru_maxrss - before.ru_maxrss) / 1024;
        std::fprintf(stderr, "completed=%d failed=%d code=%d size=%zu fraction=%.2f peak grew %ld MiB\n",
                     bombed->completed, bombed->failed, bombed->code, bombed->size,
                     double(bombed->largestFraction), grownMiB);
        const bool bounded = bombed->completed == 0 && bombed->failed == 1 &&
                             bombed->code == URLError::kDataLengthExceedsMaximum &&
                             bombed->largestFraction <= 1.0f && grownMiB < 512;
        std::fflush(stderr);
        _exit(bounded ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "failed=1 code=-1103");
}

// A catalog entry without a file name cannot be fetched: the manager that asked for it still hears
// its download end, as failed, so that its screen does not wait for good. (The main batch's is
// seen in the shell's loopback tests.)
TEST_F(HostileServerTest, ANamelessEntryEndsInAFailureThroughEachManager) {
  // The store path is a global setting; it gets its earlier value back when the test ends, even if
  // an assertion leaves early.
  ScopedRestore<std::string> storeBefore{Zelvo::GameSettings::UserStoreBasePath};
  Zelvo::GameSettings::UserStoreBasePath = mDir;
  const std::string zept = mDir + "/ZEPT";
  fs::create_directories(zept);
  // Plain pointers to managers owned by the clients that the factory hands out. They are valid
  // only while those clients live; the rows use back() straight after building their own manager.
  std::vector<KVXAssetManager*> clients;
  const ZelvoPlatform::AssetCatalogClient::Factory factory =
      [this, &clients](const ZelvoPlatform::AssetCatalogClient::Collection& collection) {
        auto client = std::make_unique<ZelvoPlatform::KVXAssetCatalogClient>(
            collection, KVXAssetManager::PlatformFacts());
        // The address is pointed at the loopback server before the client is handed over, so no
        // request can start with another one.
        client->manager().setServerURLPreamble(mServer.url("/zept/api/"));
        clients.push_back(&client->manager());
        return std::unique_ptr<ZelvoPlatform::AssetCatalogClient>(std::move(client));
      };
  // Passed to the voice manager by address, so it is declared before that manager and outlives it.
  ZelvoPlatform::FixedReachability wifi;
  wifi.mStatus = ZelvoPlatform::ReachabilityClient::ReachableViaWiFi;
  // Counts the failed downloads whose item carries this kind key with the value YES. A failure
  // posted without the key is not counted, since the manager waiting for its own kind would not
  // recognise it.
  const auto failuresOf = [this](const char* kindKey) {
    int count = 0;
    for (const RecordedNotification& note : mNotes) {
      const PlistValue* kind = note.itemUserInfo.find(kindKey);
      if (kind != nullptr && kind->asString() == "YES")
        count += note.name == DownloadFailedNotification ? 1 : 0;
    }
    return count;
  };
  struct Row {
    const char* name;
    const char* kindKey;
    std::function<void()> ask;
  };
  // Kept outside the rows because the answers arrive during the wait after ask() has returned; a
  // manager local to the lambda would be gone by then.
  std::unique_ptr<ZelvoPlatform::RillmoorDemoAssetManager> demo;
  std::unique_ptr<ZelvoPlatform::VoiceAssetManager> voice;
  std::unique_ptr<ZelvoPlatform::LevelOfWeekAssetManager> week;
  const Row rows[] = {
      {"demo", ZelvoPlatform::RillmoorDemoAssetManager::kKindKey,
       [&] {
         demo.reset(new ZelvoPlatform::RillmoorDemoAssetManager(zept, factory));
         Response listing;
         listing.body =
             catalogOf({entry(ZelvoPlatform::RillmoorDemoAssetManager::kAssetName, 5000, "", 5000)});
         // The path comes from the manager itself, so the route can be set only after
         // construction, and must be set before anything is requested.
         mServer.route(pathOf(clients.back()->catalogRequestURL()), listing);
         demo->setReachabilityStatus(2);
         demo->downloadAsset(ZelvoPlatform::RillmoorDemoAssetManager::kAssetName);
       }},
      {"voice-over", ZelvoPlatform::VoiceAssetManager::kKindKey,
       [&] {
         voice.reset(new ZelvoPlatform::VoiceAssetManager(zept, factory, &wifi));
         Response listing;
         listing.body = catalogOf({entry("VO_en", 5000, "", 9000)});
         mServer.route(pathOf(clients.back()->catalogRequestURL()), listing);
         voice->setCurrentAssetName("VO_en");
         // Only the catalog is asked for. The test does not start the download itself, so the
         // expected failure has to follow from the arrival of the listing.
         voice->requestZEPTAssetCatalog();
       }},
      {"level of the week", ZelvoPlatform::LevelOfWeekAssetManager::kSettings.kindKey,
       [&] {
         week.reset(new ZelvoPlatform::LevelOfWeekAssetManager(zept, factory));
         Response listing;
         listing.body = catalogOf({entry("Week12", 5000, "", 9000)});
         mServer.route(pathOf(clients.back()->catalogRequestURL()), listing);
         week->setReachabilityStatus(2);
         week->requestZEPTCatalog();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Drops what the previous row recorded, so the wait below cannot be satisfied by an old
    // failure.
    mNotes.clear();
    row.ask();
    EXPECT_TRUE(waitFor([&] { return failuresOf(row.kindKey) > 0; }, 20)) << "the screen would wait for good";
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(failuresOf(row.kindKey), 1);
  }
  // Destroyed here rather than at the end of the scope, so that none of them is alive when the
  // paths are removed below.
  demo.reset();
  voice.reset();
  week.reset();
  // The file manager is a singleton and outlasts the test, so each base path that begins with this
  // test's folder is taken out, or later lookups would still search it. erase() returns the
  // following element, which is why the iterator advances only for entries that stay.
  auto& paths = Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths;
  for (auto it = paths.begin(); it != paths.end();)
    it = it->second.compare(0, mDir.size(), mDir) == 0 ? paths.erase(it) : std::next(it);
}

}  // namespace
}  // namespace ZelvoTest
