// What the content library's transport tests share: the test thread as the main thread, the
// foundation's folders in a fresh temporary folder, a loopback server, and a response cache of
// real capacities in the URL cache slot for the tests that need one (the slot's occupant comes
// back afterwards).
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "EasyCache.h"
#include "LoopbackHttpServer.h"
#include "ScopedFoundationFolders.h"
#include "TemporaryFolder.h"
#include "foundation/FileSystem.h"
#include "foundation/MainThread.h"
#include "foundation/URLLoading.h"

namespace ZelvoTest {

class TransportFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
    ASSERT_TRUE(mTemporary.made());
    mFolder = mTemporary.path();
    ScopedFoundationFolders::placeIn(mFolder);
    ASSERT_TRUE(mServer.start());
    // The cache the copier and downloader install on first use is the slot's usual occupant.
    EasyCache::initCache();
    mSavedCache = ZelvoPlatform::URLCache::sharedURLCache();
  }

  void TearDown() override { ZelvoPlatform::URLCache::setSharedURLCache(mSavedCache); }

  // A cache of 1 MiB in memory and on disk, in its own folder, in the URL cache slot.
  std::shared_ptr<EasyCache> installCache() {
    const std::string folder = mFolder + "/cache/";
    mkdir(folder.c_str(), 0700);
    std::shared_ptr<EasyCache> cache = std::make_shared<EasyCache>(1 << 20, 1 << 20, folder);
    ZelvoPlatform::URLCache::setSharedURLCache(cache);
    return cache;
  }

  // An existing file, as the asset downloader makes it before a copy.
  std::string makeFile(const std::string& name, const std::string& contents = std::string()) {
    const std::string path = mFolder + "/" + name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static size_t filesIn(const std::string& folder) {
    size_t count = 0;
    if (DIR* listing = opendir(folder.c_str())) {
      while (const dirent* item = readdir(listing)) count += item->d_name[0] != '.';
      closedir(listing);
    }
    return count;
  }

  static std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  }
  static std::vector<uint8_t> bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
  }

  // The head of the server's request for a path, or empty.
  std::string headFor(const std::string& path) {
    for (const std::string& head : mServer.requestHeads())
      if (head.find("GET " + path + " ") == 0) return head;
    return std::string();
  }

  static bool waitFor(const std::function<bool()>& done, double seconds = 60) {
    return ZelvoPlatform::MainThread::runUntil(done, seconds);
  }

  TemporaryFolder mTemporary{"zelvo-transport"};
  std::string mFolder;
  ScopedFoundationFolders mSavedFolders;
  LoopbackHttpServer mServer;
  std::shared_ptr<ZelvoPlatform::URLCache> mSavedCache;
};

}  // namespace ZelvoTest
