// The demo download end to end through the bridge: the content service's real catalog client for
// the demo collection, asked on the loopback server for its list and the file, the downloads'
// notifications back on this (the main) thread, and the finished file the hub asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "GameSettings.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "KVXNetworkReachability.h"
#include "LoopbackHttpServer.h"
#include "MessageBridgeFixture.h"
#include "ScopedRestore.h"
#include "TemporaryFolder.h"
#include "content/KVXAssetCatalogClient.h"
#include "foundation/MainThread.h"

namespace {

namespace fs = std::filesystem;

class ContentLoopbackTest : public ZelvoTest::MessageBridgeTest {
protected:
  void addServices(ZelvoPlatform::ZelvoGameViewController::Services& services) override {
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

}  // namespace
