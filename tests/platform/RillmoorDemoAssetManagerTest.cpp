// The demo content manager: one named file of the demo collection, kept under its finished name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RecordingAssetCatalogClient.h"
#include "TemporaryFolder.h"
#include "Utilities/Logger.h"
#include "content/RillmoorDemoAssetManager.h"
#include "foundation/MainThread.h"
#include "ScopedRestore.h"

namespace {

namespace fs = std::filesystem;
using ZelvoPlatform::CallLog;
using ZelvoPlatform::RillmoorDemoAssetManager;
using ZelvoTest::RecordingAssetCatalogClient;

// The factory files each client under its collection's app name, so this must equal the name the
// manager gives its collection: SetUp looks the client up by it, and every expected log line
// begins with it.
const char* const kCollection = "zdl-rillmoor-demo";

// Runs a real manager over a fresh folder and the client it made through the recording factory.
// The factory gives the client away and keeps a plain pointer, so mClient is only borrowed: it
// must not be used between a TearDown and the next SetUp.
class RillmoorDemoAssetManagerTest : public ::testing::Test {
protected:
  // Set by SetUp; the next test finds the level as it was.
  ZelvoTest::ScopedRestore<int> mSeverityBefore{Orvane::Logger::mMinimalSeverityToLog};
  void SetUp() override {
    // Errors have to stay on, because the last case looks for one in the captured stderr.
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    ASSERT_TRUE(mTemporary.made());
    // Made afresh by each SetUp: some cases start over within a test.
    mZept = mTemporary / "zept";
    fs::remove_all(mZept);
    fs::create_directories(mZept);
    mManager = std::make_unique<RillmoorDemoAssetManager>(mZept, mCollections.factory());
    // Looked up after the manager is built, since the client is made through the factory it was
    // given; null if no client was made under that name.
    mClient = mCollections[kCollection];
  }
  // A failure the manager reports is posted on the main queue: it is delivered here, not in the
  // test that runs next.
  void TearDown() override {
    // Drained before the reset, so whatever was posted runs while the manager still exists.
    ZelvoPlatform::MainThread::drain();
    mManager.reset();
  }
  // A file that cannot be opened reads as an empty string, so the cases compare against text that
  // is not empty.
  static std::string contents(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The order of these members matters: mCollections and the clients hold a reference to mLog, and
  // destruction runs backwards, so the manager goes before the log and the folder.
  CallLog mLog;
  ZelvoTest::RecordingCollections mCollections{mLog};
  ZelvoTest::TemporaryFolder mTemporary{"demo"};
  std::string mZept;
  std::unique_ptr<RillmoorDemoAssetManager> mManager;
  RecordingAssetCatalogClient* mClient = nullptr;
};

TEST_F(RillmoorDemoAssetManagerTest, TheAskedAssetIsFetchedWholeFromAFreshList) {
  ASSERT_NE(mClient, nullptr);
  EXPECT_EQ(mClient->mCollection.homePath, mZept);
  // Both fields start at -1 in the recording client, so 0 and 1 show that the manager set them
  // before any download.
  EXPECT_EQ(mClient->mReachabilityMode, 0);
  EXPECT_EQ(mClient->mWidth, 1);
  mManager->setReachabilityStatus(1);
  mManager->downloadAsset("Rillmoor-Demo-Content");
  EXPECT_EQ(mManager->currentAssetName(), "Rillmoor-Demo-Content");
  mClient->list("Other", "1.0", 5);
  mClient->list("Rillmoor-Demo-Content", "2.5", 4096, "demo.zip");
  // A second record of the same name tells two sources apart: the size comes from the first match,
  // 4096 rather than 1, while the version asked for is the newest one listed, 9.0 rather than 2.5.
  mClient->list("Rillmoor-Demo-Content", "9.0", 1, "second.zip");
  mClient->answer();
  EXPECT_EQ(mManager->numBytesForDownload(), 4096);
  // The name is held only while the list is awaited; the answer uses it up.
  EXPECT_EQ(mManager->currentAssetName(), "");
  // archive=0 although the file is a zip: it is to be kept as it is, not unpacked.
  EXPECT_EQ(mLog, (CallLog{std::string(kCollection) + " request build=1",
                           std::string(kCollection) + " download Rillmoor-Demo-Content 9.0 archive=0 dir=0 "
                                                      "isRillmoorDemoAsset record=Rillmoor-Demo-Content"}));
  mManager->finishDownload();
  EXPECT_EQ(mManager->numBytesForDownload(), 0);
}

TEST_F(RillmoorDemoAssetManagerTest, UnreachableOrUnlistedAsksForNothing) {
  // No reachability status has been set yet, so no request goes out.
  mManager->downloadAsset("Rillmoor-Demo-Content");
  EXPECT_TRUE(mLog.empty());
  EXPECT_EQ(mManager->currentAssetName(), "Rillmoor-Demo-Content") << "kept";
  mManager->setReachabilityStatus(2);
  mManager->downloadAsset("Missing");
  mClient->list("Rillmoor-Demo-Content", "1.0", 10);
  // "Missing" has replaced the kept name, and the list holds only another asset, so the answer
  // clears the name and queues no download.
  mClient->answer();
  EXPECT_EQ(mLog, (CallLog{std::string(kCollection) + " request build=1"}));
  EXPECT_EQ(mManager->currentAssetName(), "");
  EXPECT_EQ(mManager->numBytesForDownload(), 0);
}

TEST_F(RillmoorDemoAssetManagerTest, StoppingRemovesAPartialFileOnlyWhileDownloading) {
  struct Case {
    const char* name;
    bool started;
    bool record;
    bool removed;
    // 3000000000 is above 2147483647, the largest signed 32-bit value; a count that wrapped to a
    // negative number could pass for no download and leave the file behind.
    uint32_t size = 10;
  };
  const Case cases[] = {{"before any download", false, true, false},
                        {"while downloading", true, true, true},
                        {"while downloading a file past 2 GiB", true, true, true, 3000000000u},
                        {"no local record", true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case over with a new manager, client and folder; mLog is not emptied by this,
    // hence the clear before the stop.
    TearDown();
    SetUp();
    std::ofstream(fs::path(mZept) / "demo.zip") << "part";
    // The record is shared with the client's local catalog, so the name set here is the one the
    // manager finds.
    if (c.record) mClient->know("Rillmoor-Demo-Content", "1.0", false)->assetFileName = "demo.zip";
    if (c.started) {
      mManager->setReachabilityStatus(2);
      mManager->downloadAsset("Rillmoor-Demo-Content");
      mClient->list("Rillmoor-Demo-Content", "1.0", c.size, "demo.zip");
      mClient->answer();
      EXPECT_EQ(mManager->numBytesForDownload(), c.size);
    }
    mLog.clear();
    mManager->stopAllDownloads();
    // The client is told to stop in every case, even when no download was started.
    EXPECT_EQ(mLog, (CallLog{std::string(kCollection) + " stop"}));
    EXPECT_EQ(fs::exists(fs::path(mZept) / "demo.zip"), !c.removed);
  }
}

TEST_F(RillmoorDemoAssetManagerTest, TheDownloadBecomesTheFinishedFileUnlessOneIsThere) {
  struct Case {
    const char* name;
    bool finishedBefore;
    const char* finishedAfter;
  };
  const Case cases[] = {{"first download", false, "new"}, {"a finished file already", true, "old"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    EXPECT_FALSE(mManager->checkIfDownloadedFileIsComplete());
    mClient->know("Rillmoor-Demo-Content", "1.0", false)->assetFileName = "demo.zip";
    std::ofstream(fs::path(mZept) / "demo.zip") << "new";
    if (c.finishedBefore) std::ofstream(fs::path(mZept) / "RillmoorDemoContent-Final.zip") << "old";
    mManager->renameDownloadedFile();
    // The download is gone either way: renamed when no finished file exists, discarded when one
    // does, which then keeps its "old" text.
    EXPECT_FALSE(fs::exists(fs::path(mZept) / "demo.zip"));
    EXPECT_EQ(contents(fs::path(mZept) / "RillmoorDemoContent-Final.zip"), c.finishedAfter);
    EXPECT_TRUE(mManager->checkIfDownloadedFileIsComplete());
  }
}

TEST_F(RillmoorDemoAssetManagerTest, AnyFinishedFileCountsAndNoRecordRenamesNothing) {
  mManager->renameDownloadedFile();
  EXPECT_FALSE(mManager->checkIfDownloadedFileIsComplete());
  // Opening the stream already creates the file, with nothing in it.
  std::ofstream(fs::path(mZept) / "RillmoorDemoContent-Final.zip").flush();
  EXPECT_TRUE(mManager->checkIfDownloadedFileIsComplete()) << "an empty file too";
}

TEST_F(RillmoorDemoAssetManagerTest, AFileNameLeavingTheFolderIsNeverTouched) {
  // Beside zept but still inside the temporary folder, where "../demo-outside.zip" leads from
  // zept.
  const fs::path outside = fs::path(mZept).parent_path() / "demo-outside.zip";
  std::ofstream(outside) << "keep";
  mClient->know("Rillmoor-Demo-Content", "1.0", false)->assetFileName = "../demo-outside.zip";
  mManager->setReachabilityStatus(2);
  // A download has to be under way, or stopping would not try to remove a file at all.
  mManager->downloadAsset("Rillmoor-Demo-Content");
  mClient->list("Rillmoor-Demo-Content", "1.0", 10);
  mClient->answer();
  ::testing::internal::CaptureStderr();
  mManager->stopAllDownloads();
  mManager->renameDownloadedFile();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("leaves"), std::string::npos) << errors;
  EXPECT_EQ(contents(outside), "keep");
  EXPECT_FALSE(fs::exists(fs::path(mZept) / "RillmoorDemoContent-Final.zip"));
  fs::remove(outside);
}

}  // namespace
