// One asset download from the loopback server to the collection's folder: the notifications in
// order with the caller's user info, unpacking (into the folder or a folder of its own), archives
// that must not be unpacked, no network, and cancelling.
#include "KVXAssetDownloader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KVXAssetDownloadOperation.h"
#include "KVXFixture.h"
#include "TestZip.h"

namespace ZelvoTest {
namespace {

using ZelvoPlatform::PlistValue;

// True for a file and for a folder alike; a path that stat cannot reach counts as absent.
bool exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// A test calls download() to list, serve and queue one asset, then finish() to wait for its end,
// and reads the notifications collected in mNotes. The base class supplies the manager, the server
// and the folder mDir.
class KVXAssetDownloaderTest : public KVXLoopbackManagerTest {
protected:
  // Serves `body` as the download of asset `name` version 1.0 and queues it.
  void download(const std::string& name, const std::string& fileName, const std::string& body, bool archive,
                bool folder, LoopbackHttpServer::Response response = LoopbackHttpServer::Response()) {
    // The record comes first because an asset without one is not downloaded, and the route is set
    // before queueing because the transfer may start at once. The route needs the same name and
    // version as the request, since both are part of its URL.
    mManager->addAssetNamed(name, fileName, AssetTypeRequired, archive, folder);
    response.body = body;
    mServer.route(pathOf(mManager->downloadRequestURL(name, "1.0")), response);
    mAsset = mManager->assetNamed(name);
    PlistValue info{PlistValue::Dictionary()};
    // The asset itself travels in the user info, so a test can check that the very same object
    // comes back with the notifications.
    info["kvxasset_name"] = KVXAsset::plistObject(mAsset);
    info["isRillmoorDemoAsset"] = PlistValue("YES");
    mManager->downloadAssetNamed(name, "1.0", archive, folder, info);
  }
  // Looks at every note collected so far, so a test that downloads more than once must clear
  // mNotes in between; otherwise an earlier end would satisfy finish() at once.
  bool ended() const {
    for (const RecordedNotification& note : mNotes)
      if (note.name == DownloadSucceededNotification || note.name == DownloadFailedNotification ||
          note.name == DownloadCancelledNotification)
        return true;
    return false;
  }
  // Until the download ended and its queue emptied, then a little longer for a stray second end.
  void finish() {
    ASSERT_TRUE(waitFor([this] { return ended() && mManager->pendingDownloads() == 0; }));
    // The condition is never true, so this waits the full 0.2 seconds, and a second end would then
    // show up in milestones().
    waitFor([] { return false; }, 0.2);
  }
  // The names without the progress updates.
  std::vector<std::string> milestones() const {
    // How many progress updates come depends on how the body arrives in pieces, so they are left
    // out to let tests compare the exact list.
    std::vector<std::string> names;
    for (const std::string& name : noteNames())
      if (name != DownloadProgressUpdateNotification) names.push_back(name);
    return names;
  }
  // The archive is built in mDir, read into memory and deleted, so the folder holds no trace of it
  // when the download is checked. With `stored` the entries are not compressed and their bytes can
  // be found in the result.
  std::string zipOf(const ZipEntries& entries, bool stored = false) {
    const std::string path = mDir + "/made.zip";
    EXPECT_TRUE(writeZip(path, entries, stored));
    const std::string bytes = readBytes(path);
    std::remove(path.c_str());
    return bytes;
  }

  std::shared_ptr<KVXAsset> mAsset;
};

TEST_F(KVXAssetDownloaderTest, AFileArrivesWithItsNotificationsInOrder) {
  const std::string body(5000, 'd');
  download("movie", "movie.bin", body, false, false);
  finish();
  EXPECT_EQ(readBytes(mDir + "/movie.bin"), body);
  EXPECT_EQ(milestones(),
            (std::vector<std::string>{DownloadStartedNotification, DownloadSucceededNotification}));
  ASSERT_FALSE(mNotes.empty());
  // Every notification is about the one item, which carries the caller's user info.
  for (const RecordedNotification& note : mNotes) EXPECT_EQ(note.item, mNotes.front().item);
  const RecordedNotification& first = mNotes.front();
  // Compares pointers: the user info leads back to the same asset object, not to a copy with equal
  // fields.
  EXPECT_EQ(KVXAsset::fromPlistObject(*first.itemUserInfo.find("kvxasset_name")), mAsset);
  EXPECT_EQ(first.itemUserInfo.find("isRillmoorDemoAsset")->asString(), "YES");
  EXPECT_EQ(first.destination, mDir + "/movie.bin");
  // Progress as "%f" text, rising to the whole.
  std::vector<std::string> percents;
  for (const RecordedNotification& note : mNotes)
    if (note.name == DownloadProgressUpdateNotification)
      percents.push_back(note.userInfo.find(PercentKey)->asString());
  ASSERT_FALSE(percents.empty());
  // The value is a fraction of one, not a percentage, so a finished download reads 1.000000 and
  // not 100.
  EXPECT_EQ(percents.back(), "1.000000");
  EXPECT_EQ(percents.back().find('.'), 1u);
}

TEST_F(KVXAssetDownloaderTest, AnArchiveUnpacksBesideItOrIntoItsOwnFolder) {
  // One file in a folder, one at the top, and a folder entry without content, which has to appear
  // as a folder even though no file needs it.
  const ZipEntries entries = {{"Content/a.txt", "alpha"}, {"b.txt", "beta"}, {"Content/Sub/", ""}};
  const struct {
    const char* name;
    bool folder;
    std::string target;
  } cases[] = {{"into the collection's folder", false, ""}, {"into a folder named after it", true, "/pack"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mNotes.clear();
    download("pack", "pack.zip", zipOf(entries), true, c.folder);
    finish();
    EXPECT_EQ(milestones(),
              (std::vector<std::string>{DownloadStartedNotification, DownloadSucceededNotification}));
    // The second case looks under /pack, so files the first case left in mDir cannot make it pass.
    const std::string target = mDir + c.target;
    EXPECT_EQ(readBytes(target + "/Content/a.txt"), "alpha");
    EXPECT_EQ(readBytes(target + "/b.txt"), "beta");
    EXPECT_TRUE(exists(target + "/Content/Sub"));
    EXPECT_FALSE(exists(mDir + "/pack.zip")) << "the archive is removed once unpacked";
  }
}

TEST_F(KVXAssetDownloaderTest, AnArchiveThatCannotBeUnpackedFailsTheDownload) {
  // Built so that the climbing entry lands beside the folder: with mDir at /tmp/x the entry is
  // "../x-escaped.txt", which is /tmp/x-escaped.txt, the path in `outside`.
  const std::string outsideName = mDir.substr(mDir.rfind('/') + 1) + "-escaped.txt";
  const std::string outside = mDir + "-escaped.txt";
  // The climbing entry comes after a good one, so fine.txt would show up if entries were written
  // before all names had been checked. The damaged archive begins with a real zip signature, so
  // the first bytes alone do not reveal it. The last two hold a proper zip under a file name that
  // does not end in .zip, and are refused as well.
  const struct {
    const char* name;
    std::string fileName;
    std::string body;
    std::string kept;
  } cases[] = {
      {"entry leaving the folder", "pack.zip", zipOf({{"fine.txt", "ok"}, {"../" + outsideName, "bad"}}),
       "pack.zip"},
      {"an absolute entry beside a climbing one", "abs.zip", zipOf({{"/" + outsideName, "x"}, {"../x", "y"}}),
       "abs.zip"},
      {"damaged archive", "broken.zip", "PK\x03\x04 this is no archive", "broken.zip"},
      {"not a zip by name", "pack.rar", zipOf({{"a.txt", "a"}}), "pack.rar"},
      {"no extension and no archive beside it", "bare", zipOf({{"a.txt", "a"}}), "bare"},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mNotes.clear();
    // A name of its own for each case keeps the records and the routes apart, since the name is
    // part of the request's path.
    download("case" + std::to_string(index++), c.fileName, c.body, true, false);
    finish();
    EXPECT_EQ(milestones(),
              (std::vector<std::string>{DownloadStartedNotification, DownloadFailedNotification}));
    EXPECT_EQ(KVXAssetDownloader::errorFromUserInfo(mNotes.back().userInfo).code,
              KVXAssetDownloader::kErrorUnpackFailed);
    EXPECT_FALSE(exists(outside));
    EXPECT_FALSE(exists(mDir + "/fine.txt")) << "nothing of a refused archive is written";
    EXPECT_FALSE(exists(mDir + "/" + c.kept)) << "a refused archive is not kept to pass for content";
  }
}

TEST_F(KVXAssetDownloaderTest, AnArchiveFailingPartWayLeavesNothingBehind) {
  // Stored, so that the second entry's bytes can be spoiled: its checksum fails after the first
  // entry was unpacked whole.
  std::string archive = zipOf({{"first.txt", "first entry"}, {"Sub/second.txt", "SECOND-ENTRY"}}, true);
  // The search meets the content and not the entry's name, which is in lower case. Changing S to X
  // keeps the length, so the sizes in the archive still agree and the CRC-32 is what fails.
  const size_t second = archive.find("SECOND-ENTRY");
  ASSERT_NE(second, std::string::npos);
  archive[second] = 'X';
  const struct {
    const char* name;
    bool folder;
    std::string target;
  } cases[] = {{"into the collection's folder", false, ""}, {"into a folder named after it", true, "/pack"}};
  const std::filesystem::path dir(mDir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mNotes.clear();
    download(std::string("pack") + (c.folder ? "F" : ""), "pack.zip", archive, true, c.folder);
    finish();
    EXPECT_EQ(milestones(),
              (std::vector<std::string>{DownloadStartedNotification, DownloadFailedNotification}));
    EXPECT_FALSE(exists(mDir + c.target + "/first.txt")) << "no entry reaches the content folder";
    EXPECT_FALSE(exists(mDir + c.target + "/Sub"));
    // The parent is searched as well as the collection's folder, so a staging folder is found
    // whether it was made inside the folder or beside it.
    for (const std::filesystem::path& folder : {dir, dir.parent_path()})
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".unpacking-"), std::string::npos)
            << "staging left: " << entry.path();
  }
}

TEST_F(KVXAssetDownloaderTest, WithoutNetworkNothingIsCopied) {
  ASSERT_TRUE(writeBytes(mDir + "/pack.zip", "old"));
  // With no web host the network counts as unreachable, and the download ends before anything else
  // happens: no start is announced, the old file stays and the server sees no request.
  KVXNetworkReachability::setWebHost("");
  download("pack", "pack.zip", "new", false, false);
  finish();
  EXPECT_EQ(noteNames(), std::vector<std::string>{DownloadFailedNotification});
  const ZelvoPlatform::URLError error = KVXAssetDownloader::errorFromUserInfo(mNotes.back().userInfo);
  EXPECT_EQ(error.code, 400);
  EXPECT_EQ(error.description, "Network not reachable");
  EXPECT_EQ(readBytes(mDir + "/pack.zip"), "old");
  EXPECT_TRUE(mServer.requests().empty());
}

TEST_F(KVXAssetDownloaderTest, ACopyThatFailsIsReportedOnce) {
  mManager->addAssetNamed("pack", "pack.zip", AssetTypeRequired, false, false);
  // Nobody listens on port 1, so the connection is refused. The full list of names is compared,
  // which shows that no start is announced for a transfer that never got an answer.
  mManager->setServerURLPreamble("http://127.0.0.1:1/zept/api/");
  mManager->downloadAssetNamed("pack", "1.0", false, false, PlistValue(PlistValue::Dictionary()));
  finish();
  EXPECT_EQ(noteNames(), std::vector<std::string>{DownloadFailedNotification});
  EXPECT_EQ(KVXAssetDownloader::errorFromUserInfo(mNotes.back().userInfo).domain, "NSURLErrorDomain");
}

TEST_F(KVXAssetDownloaderTest, StoppingCancelsOnlyItsOwnCollection) {
  KVXAssetManager other(mDir, "other", "ge", "HQ", "1.0", "iphone", "0640x0960");
  // Has to come before the route below, because the request's path is taken from the URL the
  // manager builds.
  useLoopback(other);
  other.setMaxConcurrentDownloads(1);
  other.addAssetNamed("film", "film.bin", AssetTypeRequired, false, false);
  // 20000 bytes sent in delayed pieces keep this transfer busy while the other one is stopped;
  // sent at once, it could be finished before the stop and would prove nothing.
  LoopbackHttpServer::Response slow;
  slow.body = std::string(20000, 'f');
  slow.pieceDelayMs = 20;
  mServer.route(pathOf(other.downloadRequestURL("film", "1.0")), slow);

  // A length announced, then nothing: the copy waits until it is cancelled.
  LoopbackHttpServer::Response stall;
  stall.stall = true;
  download("pack", "pack.zip", "never sent", false, false, stall);
  other.downloadAssetNamed("film", "1.0", false, false, PlistValue(PlistValue::Dictionary()));
  // Both copies under way at the server.
  ASSERT_TRUE(waitFor([this] { return mServer.requests().size() == 2; }));
  // Called only once both requests are at the server, so it cancels a running transfer and not one
  // still waiting in the queue.
  mManager->stopAllDownloads();
  ASSERT_TRUE(waitFor([&] { return mManager->pendingDownloads() == 0 && other.pendingDownloads() == 0; }));
  int cancelled = 0, succeeded = 0;
  // The notes come on the main thread after the queues have emptied.
  waitFor([&] {
    // The counts start again at zero on each poll because the whole list is read each time. The
    // sum only ends the wait; the two checks below decide which download ended how.
    cancelled = succeeded = 0;
    for (const RecordedNotification& note : mNotes) {
      cancelled += note.name == DownloadCancelledNotification ? 1 : 0;
      succeeded += note.name == DownloadSucceededNotification ? 1 : 0;
    }
    return cancelled + succeeded >= 2;
  });
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(readBytes(mDir + "/film.bin"), slow.body);
}

TEST_F(KVXAssetDownloaderTest, ASuspendedQueueHoldsItsDownloads) {
  // Suspended before the download is queued, so it cannot slip through. It still counts as
  // pending, which means finish() could not return before the queue is resumed.
  mManager->suspendDownloadQueue();
  download("pack", "pack.bin", "body", false, false);
  waitFor([] { return false; }, 0.3);
  EXPECT_TRUE(mNotes.empty());
  EXPECT_EQ(mManager->pendingDownloads(), 1);
  mManager->resumeDownloadQueue();
  finish();
  EXPECT_EQ(milestones(),
            (std::vector<std::string>{DownloadStartedNotification, DownloadSucceededNotification}));
}

TEST_F(KVXAssetDownloaderTest, AnAssetWithoutARecordIsNotDownloaded) {
  // Both overloads give up before queueing, so the count can be read at once without waiting.
  mManager->downloadAssetNamed("nobody", "1.0", false, false, PlistValue(PlistValue::Dictionary()));
  mManager->downloadAssetNamed("nobody", PlistValue(PlistValue::Dictionary()));
  EXPECT_EQ(mManager->pendingDownloads(), 0);
  EXPECT_TRUE(exists(mDir));
}

TEST_F(KVXAssetDownloaderTest, TheDescriptionsNameTheirFields) {
  PlistValue info{PlistValue::Dictionary()};
  info["isLOTWAsset"] = PlistValue("YES");
  KVXAssetDownloadItem item("http://h/x", "file:///tmp/x.zip", true, false, info);
  const std::string text = item.description();
  EXPECT_NE(text.find("sourceURL: http://h/x"), std::string::npos);
  EXPECT_NE(text.find("isArchive: YES"), std::string::npos);
  EXPECT_NE(text.find("isDirectory: NO"), std::string::npos);
  EXPECT_NE(text.find("isLOTWAsset"), std::string::npos);
  KVXAsset asset;
  // 7 is no known deployment type: the description shows the number in its place, so a bad record
  // can still be printed.
  asset.deploymentType = 7;
  asset.fileSizeCompressed = 12;
  EXPECT_NE(asset.description().find("deploymentType: Invalid KVXAssetDeploymentType: 7"), std::string::npos);
  EXPECT_NE(asset.description().find("fileSizeCompressed: 12"), std::string::npos);
  asset.deploymentType = AssetTypePremium;
  EXPECT_NE(asset.description().find("deploymentType: AssetTypePremium"), std::string::npos);
}

}  // namespace
}  // namespace ZelvoTest
