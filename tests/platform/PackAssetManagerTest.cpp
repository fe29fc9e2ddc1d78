// The level-of-the-week and discount-store managers: what they keep of the server's list, what
// they download, and their folder and catalog file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RecordingAssetCatalogClient.h"
#include "TemporaryFolder.h"
#include "Utilities/Logger.h"
#include "content/DiscountStoreAssetManager.h"
#include "content/LevelOfWeekAssetManager.h"
#include "ScopedRestore.h"

namespace {

namespace fs = std::filesystem;
using ZelvoPlatform::CallLog;
using ZelvoPlatform::DiscountStoreAssetManager;
using ZelvoPlatform::LevelOfWeekAssetManager;
using ZelvoPlatform::PackAssetManager;
using ZelvoTest::RecordingAssetCatalogClient;

// SetUp runs before each test, so a test gets a fresh log, a fresh set of recording clients and
// its own temporary folder. The clients stand in for the server side: a test puts entries in their
// lists, calls the manager, then reads the log and the client's records.
class PackAssetManagerTest : public ::testing::Test {
protected:
  // Set by SetUp; the next test finds the level as it was.
  ZelvoTest::ScopedRestore<int> mSeverityBefore{Orvane::Logger::mMinimalSeverityToLog};
  void SetUp() override {
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    // A fatal failure here makes gtest skip the test body, so no test works on a folder that was
    // not made.
    ASSERT_TRUE(mTemporary.made());
    mZept = mTemporary.path();
  }

  // Must stay above mCollections, which takes it in its initializer; members are initialized in
  // the order they are declared.
  CallLog mLog;
  ZelvoTest::RecordingCollections mCollections{mLog};
  ZelvoTest::TemporaryFolder mTemporary{"pack"};
  std::string mZept;
};

// Walks one pack through its whole life for both managers: restore, request, list, download, save.
// The two cases differ just in the strings of the table, so a mix-up of folder, catalog file or
// kind key between the managers shows as a wrong log line.
TEST_F(PackAssetManagerTest, EachCollectionHasItsFolderCatalogAndKindKey) {
  struct Case {
    const char* appName;
    const char* folder;
    const char* catalogFile;
    const char* kindKey;
  };
  const Case cases[] = {
      {"brellow_lotw", "LevelOfWeek", "LOTWZeptCatalog.plist", "isLOTWAsset"},
      {"discountstore", "DiscountStore", "DiscountStoreLocalZeptCatalog.plist", "isDiscountStoreAsset"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appName);
    // The log is shared by both cases, and the comparison below is with its full contents.
    mLog.clear();
    // The catalog lies in the content folder itself, beside the collection's own folder and not in
    // it. It has to exist before the manager is made, so that there is something to restore.
    std::ofstream(fs::path(mZept) / c.catalogFile) << "saved";
    mCollections.mRestores = true;
    std::unique_ptr<PackAssetManager> manager;
    if (std::string(c.appName) == "brellow_lotw")
      manager = std::make_unique<LevelOfWeekAssetManager>(mZept, mCollections.factory());
    else
      manager = std::make_unique<DiscountStoreAssetManager>(mZept, mCollections.factory());
    RecordingAssetCatalogClient* client = mCollections[c.appName];
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(fs::is_directory(fs::path(mZept) / c.folder));
    EXPECT_EQ(client->mCollection.homePath, (fs::path(mZept) / c.folder).string());
    EXPECT_EQ(client->mCollection.locale + client->mCollection.quality + client->mCollection.version,
              "geHQ1.0");
    EXPECT_EQ(client->mReachabilityMode, 0);
    EXPECT_EQ(client->mWidth, 1);
    // False means there is nothing to build. The same answer shows up as build=0 in the request
    // line of the log below.
    EXPECT_FALSE(manager->buildLocalAssetCatalog()) << "the saved catalog was restored";
    // Without a status other than 0 the request on the next line would be dropped, as a later test
    // checks.
    manager->setReachabilityStatus(1);
    manager->requestZEPTCatalog();
    // The order matters: the entry must be in the server's list before answer() delivers that list
    // to the manager. The version 3.0 then appears as 3 in the download line.
    client->list("pack", "3.0", 10);
    client->answer();
    manager->downloadSucceededForAsset("pack");
    manager->saveZEPTAssetCatalogToDisk(mZept);
    // Comparing the whole log also catches a repeated call, an extra one or a changed order.
    EXPECT_EQ(
        mLog,
        (CallLog{std::string(c.appName) + " restore " + (fs::path(mZept) / c.catalogFile).string(),
                 std::string(c.appName) + " request build=0",
                 std::string(c.appName) + " download pack 3 archive=1 dir=0 " + c.kindKey + " record=pack",
                 std::string(c.appName) + " save " + (fs::path(mZept) / c.catalogFile).string()}));
    EXPECT_TRUE(client->mLocal.at("pack")->isInstalled);
    EXPECT_EQ(manager->numBytesForDownload(), 0);
  }
}

// Runs the decision on the server's list directly, without a request first. A pack is fetched when
// it is not installed or when the client calls the server's one newer, and in both cases only with
// a network. The version asked for is the part before the point: 3.25 gives 3, and 7 stays 7.
TEST_F(PackAssetManagerTest, TheServersListDecidesWhatIsFetched) {
  struct Case {
    const char* name;
    bool known;
    const char* localVersion;
    bool installed;
    const char* serverVersion;
    // Fed to the client through mNewer. The verdict on which version is newer is therefore the
    // client's, and the version strings alone do not trigger a download.
    bool newer;
    int status;
    const char* download;  // null: none
  };
  const Case cases[] = {
      {"new to the device", false, "", false, "1.5", false, 2, "pack 1"},
      {"known, not installed", true, "1.0", false, "1.0", false, 1, "pack 1"},
      {"installed and current", true, "2.0", true, "2.0", false, 2, nullptr},
      {"installed, newer there", true, "2.0", true, "3.25", true, 2, "pack 3"},
      {"a version without a point", true, "1", true, "7", true, 2, "pack 7"},
      {"no network", false, "", false, "1.0", false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    LevelOfWeekAssetManager manager(mZept, mCollections.factory());
    RecordingAssetCatalogClient* client = mCollections["brellow_lotw"];
    manager.setReachabilityStatus(c.status);
    // Keeps a handle on the device's own record, to compare with what the catalog holds
    // afterwards.
    ZelvoPlatform::AssetCatalogClient::Asset local;
    if (c.known) local = client->know("pack", c.localVersion, c.installed);
    client->list("pack", c.serverVersion, 100);
    if (c.newer) client->mNewer.insert("pack");
    // Drops what the setup may have logged, so that the search below sees just the effect of the
    // list.
    mLog.clear();
    manager.assetManagerServerListDidFinishLoading();
    // Stays empty when no download was logged, which is what the rows with a null download expect.
    // Otherwise the line is cut before " archive", leaving for example "brellow_lotw download pack
    // 3".
    std::string download;
    for (const std::string& line : mLog)
      if (line.find(" download ") != std::string::npos) download = line;
    if (c.download == nullptr)
      EXPECT_EQ(download, "");
    else
      EXPECT_EQ(download.substr(0, download.find(" archive")),
                std::string("brellow_lotw download ") + c.download);
    // A known entry keeps its own record; a new one is the server's.
    ASSERT_EQ(client->mLocal.count("pack"), 1u);
    if (c.known) {
      EXPECT_EQ(client->mLocal.at("pack"), local);
      // The handle being the same does not rule out an edit in place, so the version and the
      // installed flag are checked too. Finding a newer version, or starting its download, must
      // not mark the old record as changed.
      EXPECT_EQ(local->assetVersion, c.localVersion);
      EXPECT_EQ(local->isInstalled, c.installed);
    } else {
      EXPECT_EQ(client->mLocal.at("pack"), client->mServer[0]);
    }
  }
}

// The pack "gone" is known and not installed, a state that leads to a download when the server
// lists it. Here the list has just "kept", so one download line is the whole log.
TEST_F(PackAssetManagerTest, AnEntryTheServerNoLongerListsIsNotFetched) {
  LevelOfWeekAssetManager manager(mZept, mCollections.factory());
  RecordingAssetCatalogClient* client = mCollections["brellow_lotw"];
  manager.setReachabilityStatus(2);
  client->know("gone", "1.0", false);
  client->list("kept", "1.0", 5);
  mLog.clear();
  manager.assetManagerServerListDidFinishLoading();
  EXPECT_EQ(mLog, (CallLog{"brellow_lotw download kept 1 archive=1 dir=0 isLOTWAsset record=kept"}));
}

TEST_F(PackAssetManagerTest, WithoutNetworkNothingIsAskedAndWithoutAFolderNothingHappens) {
  {
    // The inner block ends this manager before the second one is made.
    DiscountStoreAssetManager manager(mZept, mCollections.factory());
    manager.requestZEPTCatalog();
    EXPECT_TRUE(mLog.empty()) << "status 0 blocks the request";
    EXPECT_TRUE(manager.buildLocalAssetCatalog()) << "no saved catalog";
  }
  // The content-download folder is a file: the home folder cannot be made.
  const std::string file = mZept + "/not-a-folder";
  std::ofstream(file) << "x";
  ::testing::internal::CaptureStderr();
  // Made between the two capture calls because the error is reported during construction. SetUp
  // leaves the log threshold at ERROR, so that message still gets through.
  DiscountStoreAssetManager manager(file, mCollections.factory());
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("ERROR"), std::string::npos) << errors;
  EXPECT_EQ(manager.assetManager(), nullptr);
  // With a network present, the missing client is the one reason left for the calls below to do
  // nothing. Each of them has to cope with assetManager() being null.
  manager.setReachabilityStatus(2);
  manager.requestZEPTCatalog();
  manager.assetManagerServerListDidFinishLoading();
  manager.downloadSucceededForAsset("pack");
  manager.saveZEPTAssetCatalogToDisk(file);
  manager.suspendDownloadQueue();
  manager.resumeDownloadQueue();
  manager.stopAllDownloads();
  EXPECT_TRUE(mLog.empty());
}

TEST_F(PackAssetManagerTest, TheQueueCallsReachTheClient) {
  LevelOfWeekAssetManager manager(mZept, mCollections.factory());
  // The status is set through the base class, as a sender of reachability changes would do, and
  // read back from the manager itself.
  ZelvoPlatform::ReachabilityListener& listener = manager;
  listener.setReachabilityStatus(2);
  EXPECT_EQ(manager.reachabilityStatus(), 2);
  manager.suspendDownloadQueue();
  manager.resumeDownloadQueue();
  manager.stopAllDownloads();
  EXPECT_EQ(mLog, (CallLog{"brellow_lotw suspend", "brellow_lotw resume", "brellow_lotw stop"}));
}

}  // namespace
