// The demo download end to end through the bridge: the content service's real catalog client for
// the demo collection, asked on the loopback server for its list and the file, the downloads'
// notifications back on this (the main) thread, and the finished file the hub asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "KVXNetworkReachability.h"
#include "LoopbackHttpServer.h"
#include "MessageBridgeFixture.h"
#include "ScopedRestore.h"
#include "TemporaryFolder.h"
#include "TestZip.h"
#include "content/KVXAssetCatalogClient.h"
#include "foundation/MainThread.h"
#include "services/RecordingAlertPresenter.h"

namespace {

namespace fs = std::filesystem;

class ContentLoopbackTest : public ZelvoTest::MessageBridgeTest {
protected:
  ContentLoopbackTest() : mAlerts(mLog) {}

  void addServices(ZelvoPlatform::ZelvoGameViewController::Services& services) override {
    services.alerts = &mAlerts;
    services.catalogClients = [this](const ZelvoPlatform::AssetCatalogClient::Collection& collection) {
      auto client = std::make_unique<ZelvoPlatform::KVXAssetCatalogClient>(collection,
                                                                           KVXAssetManager::PlatformFacts());
      client->manager().setServerURLPreamble(mServer.url("/zept/api/"));
      mManagers[collection.appName] = &client->manager();
      return std::unique_ptr<ZelvoPlatform::AssetCatalogClient>(std::move(client));
    };
  }

  void SetUp() override {
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
    ASSERT_TRUE(mServer.start());
    KVXNetworkReachability::setWebHost("127.0.0.1");
    ASSERT_TRUE(mTemporary.made());
    mLibrary = mTemporary.path();
    Zelvo::GameSettings::UserStoreBasePath = mLibrary;
    MessageBridgeTest::SetUp();
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "CREATE TABLE PlayerData (EventName TEXT, EventValue INTEGER)"));
    mReachability.mStatus = 2;
    send(Zelvo::MSG_INIT_CONTENT_DOWNLOADS);
    mLog.clear();
  }

  void TearDown() override {
    MessageBridgeTest::TearDown();
    KVXNetworkReachability::setWebHost("");
    auto& paths = Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths;
    for (auto it = paths.begin(); it != paths.end();)
      it = it->second.compare(0, mLibrary.size(), mLibrary) == 0 ? paths.erase(it) : std::next(it);
  }

  bool logged(const std::string& line) const {
    return std::find(mLog.begin(), mLog.end(), line) != mLog.end();
  }

  void route(const std::string& url, const ZelvoTest::LoopbackHttpServer::Response& response) {
    mServer.route(url.substr(mServer.url("").size()), response);
  }

  ZelvoPlatform::RecordingAlertPresenter mAlerts;
  ZelvoTest::LoopbackHttpServer mServer;
  std::map<std::string, KVXAssetManager*> mManagers;
  ZelvoTest::ScopedRestore<std::string> mStoreBefore{Zelvo::GameSettings::UserStoreBasePath};
  ZelvoTest::TemporaryFolder mTemporary{"loopback"};
  std::string mLibrary;
};

TEST_F(ContentLoopbackTest, TheDemoIsListedFetchedAndKeptUnderItsFinishedName) {
  KVXAssetManager* demo = mManagers["zdl-rillmoor-demo"];
  ASSERT_NE(demo, nullptr);
  const std::string body(5000, 'd');
  ZelvoTest::LoopbackHttpServer::Response list;
  list.body = R"({"result": {"data": [{"asset": "Other", "assetVersion": "1.0", "fileName": "other.zip",
      "fileSize": 10, "fileSizeUncompressed": 10}, {"asset": "Rillmoor-Demo-Content", "assetVersion": "2.0",
      "fileName": "RillmoorDemo.zip", "fileSize": 5000, "fileSizeUncompressed": 5000}]}})";
  const std::string base = mServer.url("");
  mServer.route(demo->catalogRequestURL().substr(base.size()), list);
  ZelvoTest::LoopbackHttpServer::Response file;
  file.body = body;
  file.pieceDelayMs = 5;
  mServer.route(demo->downloadRequestURL("Rillmoor-Demo-Content", "2.0").substr(base.size()), file);

  send(Zelvo::MSG_DOWNLOAD_DEMO_ASSET, ZelvoTest::props({{"AssetName", "Rillmoor-Demo-Content"}}));
  const std::string finished = mLibrary + "/ZEPT/RillmoorDemoContent-Final.zip";
  ASSERT_TRUE(ZelvoPlatform::MainThread::runUntil(
      [this, &finished] { return fs::exists(finished) || logged("screen 1060"); }, 20));
  EXPECT_FALSE(logged("screen 1060"));
  send(Zelvo::MSG_QUERY_DEMO_DOWNLOADED);
  EXPECT_EQ(mLog.back(), "screen 1056 exists=1");
  std::ifstream in(mLibrary + "/ZEPT/RillmoorDemoContent-Final.zip");
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), body);
  EXPECT_FALSE(fs::exists(mLibrary + "/ZEPT/RillmoorDemo.zip"));
  // The screen saw the fraction rise to the end.
  double last = 0;
  for (const std::string& line : mLog) {
    const std::string prefix = "screen 1058 downloadProgress=";
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    const double fraction = std::stod(line.substr(prefix.size()));
    EXPECT_GE(fraction, last);
    last = fraction;
  }
  EXPECT_EQ(last, 1.0);
}

// The main collection's batch: the catalog asked for on the loopback server, the offer taken,
// every listed pack fetched or failed, and the banner told of the end.
class MainBatchLoopbackTest : public ContentLoopbackTest {
protected:
  void SetUp() override {
    ContentLoopbackTest::SetUp();
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID,
        "INSERT INTO PlayerData VALUES ('DateOfNextZEPTCheck', 0), ('ZEPTDownloadWasInterrupted', 0)"));
    auto& texts = Orvane::TextManager::mDictionary[Orvane::TextManager::mCurrentLanguage];
    texts["DOWNLOAD_DISCLAIMER_MB"] = "Get %.1f MB?";
    mMain = mManagers["seekmykiv-cmas"];
    ASSERT_NE(mMain, nullptr);
    mViewController->reachabilityStatus = 2;
  }

  void TearDown() override {
    Orvane::TextManager::mDictionary.clear();
    ContentLoopbackTest::TearDown();
  }

  // The server lists these records (JSON objects) and the shell takes in the answer.
  void listMain(const std::string& records) {
    ZelvoTest::LoopbackHttpServer::Response list;
    list.body = R"({"result": {"data": [)" + records + "]}}";
    route(mMain->catalogRequestURL(), list);
    mViewController->requestZEPTAssetCatalog();
    ASSERT_TRUE(ZelvoPlatform::MainThread::runUntil([this] { return mViewController->successfullyQueriedZept; }, 20));
  }
  static std::string record(const std::string& name, const std::string& file, unsigned long long size) {
    return R"({"asset": ")" + name + R"(", "assetVersion": "1.0", )" +
           (file.empty() ? std::string() : R"("fileName": ")" + file + R"(", )") +
           R"("fileSize": )" + std::to_string(size) + R"(, "fileSizeUncompressed": )" + std::to_string(size) + "}";
  }
  // A pack of one stored entry, so that its size on the wire is what the catalog says.
  std::string pack(size_t bytes) {
    const std::string path = mLibrary + "/pack-source.zip";
    EXPECT_TRUE(ZelvoTest::writeZip(path, {{"Zelvo/Data/hd.bin", std::string(bytes, 'h')}}, true));
    return ZelvoTest::readBytes(path);
  }
  // The banner's end message, or "" when none came in time.
  std::string awaitEnd(double seconds = 20) {
    const auto end = [this] {
      return std::find_if(mLog.begin(), mLog.end(),
                          [](const std::string& line) { return line.compare(0, 11, "screen 1054") == 0; });
    };
    ZelvoPlatform::MainThread::runUntil([&] { return end() != mLog.end(); }, seconds);
    return end() != mLog.end() ? *end() : std::string();
  }

  KVXAssetManager* mMain = nullptr;
};

// A listed record without a file name cannot be fetched: it is not counted, and the batch of the
// others ends and saves as a whole one does.
TEST_F(MainBatchLoopbackTest, ARecordWithoutAFileNameNeitherStallsNorSpoilsTheBatch) {
  const std::string body = pack(1200000);
  ZelvoTest::LoopbackHttpServer::Response file;
  file.body = body;
  route(mMain->downloadRequestURL("Pack", "1.0"), file);
  listMain(record("NoName", "", 2000000) + ", " + record("Pack", "pack.zip", body.size()));
  ASSERT_TRUE(mViewController->hasAssetsToDownload);
  EXPECT_EQ(mViewController->numBytesForDownload, static_cast<int64_t>(body.size()));
  mViewController->alertViewWillDismissWithButtonIndex(0);
  EXPECT_EQ(awaitEnd(), "screen 1054 success=1");
  EXPECT_FALSE(mViewController->hasAssetsToDownload) << "the batch completed";
  EXPECT_TRUE(fs::exists(mLibrary + "/ZEPT/localZeptCatalog.plist"));
}

// Only records without a file name: nothing worth offering.
TEST_F(MainBatchLoopbackTest, OnlyRecordsWithoutAFileNameOfferNothing) {
  listMain(record("NoName", "", 2000000) + ", " + record("Other", "", 3000000));
  EXPECT_FALSE(mViewController->hasAssetsToDownload);
}

// A catalog answer that cannot be read whole is a failed check: the daily check is not put off a
// day, nothing is offered, the catalog of the last good answer stays, and a good answer then goes
// through as usual.
TEST_F(MainBatchLoopbackTest, ABrokenCatalogIsAFailedCheckThatDoesNotWaitADay) {
  class Forwarder : public KVXAssetManagerDelegateProtocol {
  public:
    explicit Forwarder(KVXAssetManagerDelegateProtocol& to) : mTo(to) {}
    void assetManagerServerListDidFinishLoading() override {
      ++ended;
      mTo.assetManagerServerListDidFinishLoading();
    }
    void assetManagerServerListDidFailWithError(const ZelvoPlatform::URLError& error) override {
      ++ended;
      mTo.assetManagerServerListDidFailWithError(error);
    }
    int ended = 0;

  private:
    KVXAssetManagerDelegateProtocol& mTo;
  };
  const auto nextCheck = [] {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "EventValue", "PlayerData", "EventName='DateOfNextZEPTCheck'");
    return row.next() ? row.getLongAtIndex(0) : -1;
  };
  const std::string whole = R"({"result": {"data": [)" + record("Pack", "pack.zip", 2000000) + "]}}";
  ZelvoTest::LoopbackHttpServer::Response failed;
  failed.status = 500;
  failed.body = whole;
  ZelvoTest::LoopbackHttpServer::Response html;
  html.body = "<html>Sign in first</html>";
  ZelvoTest::LoopbackHttpServer::Response half;
  half.body = whole.substr(0, whole.size() / 2);
  half.announceLength = false;
  const struct {
    const char* name;
    ZelvoTest::LoopbackHttpServer::Response answer;
  } rows[] = {{"status 500 with a catalog", failed}, {"an HTML page", html}, {"half the body", half}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    route(mMain->catalogRequestURL(), row.answer);
    mViewController->requestZEPTAssetCatalog();
    Forwarder forwarder(*mViewController);
    mMain->setListDelegate(&forwarder);
    ASSERT_TRUE(ZelvoPlatform::MainThread::runUntil([&] { return forwarder.ended > 0; }, 20));
    mMain->setListDelegate(nullptr);
    EXPECT_FALSE(mViewController->successfullyQueriedZept);
    EXPECT_EQ(nextCheck(), 0) << "the check stays due";
    EXPECT_FALSE(mViewController->hasAssetsToDownload);
    EXPECT_TRUE(mMain->serverAssetCatalog().empty());
  }
  listMain(record("Pack", "pack.zip", 2000000));
  EXPECT_GT(nextCheck(), 0);
  EXPECT_TRUE(mViewController->hasAssetsToDownload);
}

// A listing whose sizes add up past 4 GiB is not believed: nothing is offered.
TEST_F(MainBatchLoopbackTest, ABatchPastFourGibibytesIsNotOffered) {
  listMain(record("Big0", "big0.zip", 4294967295ull) + ", " + record("Big1", "big1.zip", 2000000));
  EXPECT_FALSE(mViewController->hasAssetsToDownload);
  mLog.clear();
  send(Zelvo::MSG_OFFER_CONTENT_DOWNLOAD);
  EXPECT_TRUE(mLog.empty()) << mLog.front();
}

// Sizes the catalog may list (unsigned 32-bit) and their sums are offered as they are; the
// downloads then fail on the server and the batch still ends, as failed.
struct ListedSizes {
  const char* name;
  std::vector<unsigned long long> sizes;
  const char* offer;
};

class LargeBatchLoopbackTest : public MainBatchLoopbackTest,
                               public ::testing::WithParamInterface<ListedSizes> {};

TEST_P(LargeBatchLoopbackTest, SizesPastTwoGibibytesAreOfferedAsListed) {
  const ListedSizes& c = GetParam();
  std::string records;
  unsigned long long total = 0;
  for (size_t i = 0; i < c.sizes.size(); ++i) {
    const std::string name = "Big" + std::to_string(i);
    records += (i == 0 ? "" : ", ") + record(name, name + ".zip", c.sizes[i]);
    ZelvoTest::LoopbackHttpServer::Response missing;
    missing.status = 404;
    route(mMain->downloadRequestURL(name, "1.0"), missing);
    total += c.sizes[i];
  }
  listMain(records);
  ASSERT_TRUE(mViewController->hasAssetsToDownload);
  EXPECT_EQ(mViewController->numBytesForDownload, static_cast<int64_t>(total));
  mLog.clear();
  send(Zelvo::MSG_OFFER_CONTENT_DOWNLOAD);
  ASSERT_FALSE(mLog.empty());
  EXPECT_NE(mLog.front().find(std::string(" | ") + c.offer + " | "), std::string::npos) << mLog.front();
  mViewController->alertViewWillDismissWithButtonIndex(0);
  EXPECT_EQ(awaitEnd(), "screen 1054 success=0");
  for (const std::string& line : mLog)
    if (line.compare(0, 11, "screen 1053") == 0) {
      EXPECT_EQ(line.find('-'), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LargeBatchLoopbackTest,
    ::testing::Values(ListedSizes{"OneRecordOf3GB", {3000000000ull}, "Get 2861.0 MB?"},
                      ListedSizes{"TheLargestRecord", {4294967295ull}, "Get 4096.0 MB?"},
                      ListedSizes{"TwoRecordsSummingPast2GiB", {1500000000ull, 1500000000ull}, "Get 2861.0 MB?"}),
    [](const ::testing::TestParamInfo<ListedSizes>& info) { return std::string(info.param.name); });

// With the server gone the download fails at once, while the banner still shows the offer: the
// batch ends as failed.
TEST_F(MainBatchLoopbackTest, AFailureWithNoServerEndsTheBatchAsFailed) {
  listMain(record("Pack", "pack.zip", 2000000));
  ASSERT_TRUE(mViewController->hasAssetsToDownload);
  mMain->setServerURLPreamble("http://127.0.0.1:1/zept/api/");
  mViewController->alertViewWillDismissWithButtonIndex(0);
  EXPECT_EQ(awaitEnd(), "screen 1054 success=0");
  EXPECT_FALSE(fs::exists(mLibrary + "/ZEPT/pack.zip"));
}

}  // namespace
