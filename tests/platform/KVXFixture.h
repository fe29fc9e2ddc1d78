// The asset-catalog client's bench: a fresh collection folder per test, this thread as the main
// thread, the loopback server, and a recorder of the downloads' notifications in order.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KVXAssetDownloadItem.h"
#include "KVXAssetDownloader.h"
#include "KVXAssetManager.h"
#include "KVXNetworkReachability.h"
#include "LoopbackHttpServer.h"
#include "TemporaryFolder.h"
#include "foundation/MainThread.h"
#include "foundation/NotificationCenter.h"

namespace ZelvoTest {

// The item lives only as long as its download: what a test reads of it is copied when told.
struct RecordedNotification {
  std::string name;
  const KVXAssetDownloadItem* item;
  ZelvoPlatform::PlistValue userInfo;
  ZelvoPlatform::PlistValue itemUserInfo;
  std::string destination;
};

class KVXTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
    ASSERT_TRUE(mTemporary.made());
    mDir = mTemporary.path();
    ASSERT_TRUE(mServer.start());
    KVXNetworkReachability::setWebHost("127.0.0.1");
    mObserver = ZelvoPlatform::NotificationCenter::defaultCenter().addObserver(
        "", nullptr, [this](const ZelvoPlatform::Notification& note) {
          if (note.name.compare(0, 8, "Download") != 0) return;
          const auto* item = static_cast<const KVXAssetDownloadItem*>(note.object);
          mNotes.push_back({note.name, item, note.userInfo, item->userInfo(), item->destinationPath()});
        });
  }
  void TearDown() override {
    ZelvoPlatform::NotificationCenter::defaultCenter().removeObserver(mObserver);
    KVXNetworkReachability::setWebHost("");
  }
  std::vector<std::string> noteNames() const {
    std::vector<std::string> names;
    for (const RecordedNotification& note : mNotes) names.push_back(note.name);
    return names;
  }
  // The path of a URL of the loopback server, as it routes it.
  std::string pathOf(const std::string& url) const { return url.substr(mServer.url("").size()); }
  static bool waitFor(const std::function<bool()>& done, double seconds = 60) {
    return ZelvoPlatform::MainThread::runUntil(done, seconds);
  }
  // Points the manager at the loopback server's "/zept/api/".
  void useLoopback(KVXAssetManager& manager) { manager.setServerURLPreamble(mServer.url("/zept/api/")); }

  TemporaryFolder mTemporary{"kvx"};
  std::string mDir;
  LoopbackHttpServer mServer;
  std::vector<RecordedNotification> mNotes;
  ZelvoPlatform::NotificationCenter::ObserverId mObserver = 0;
};

// Counts how the catalog requests ended, keeping the last failure.
class ListRecorder : public KVXAssetManagerDelegateProtocol {
public:
  void assetManagerServerListDidFinishLoading() override { ++finished; }
  void assetManagerServerListDidFailWithError(const ZelvoPlatform::URLError& failure) override {
    ++failed;
    error = failure;
  }
  int finished = 0;
  int failed = 0;
  ZelvoPlatform::URLError error;
};

// The bench with a manager of the game's collection pointed at the loopback server, reachable,
// one download at a time.
class KVXLoopbackManagerTest : public KVXTest {
protected:
  void SetUp() override {
    KVXTest::SetUp();
    mManager.reset(new KVXAssetManager(mDir, "zelvo", "ge", "HQ", "1.0", "iphone", "0640x0960"));
    useLoopback(*mManager);
    mManager->setMaxConcurrentDownloads(1);
    mManager->setNetworkReachabilityMode(0);
  }
  void TearDown() override {
    mManager.reset();
    KVXTest::TearDown();
  }

  std::unique_ptr<KVXAssetManager> mManager;
};

}  // namespace ZelvoTest
