// What the analytics and backend library's tests share: a loopback server, the library's
// platform services (defaults in a map, a fixed reachability, settings pointing at the server),
// a scrambling table, a caches folder of the test's own, and waiting on the main thread.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "KVXServices.h"
#include "LoopbackHttpServer.h"
#include "Network/classes/KVXBackendResponse.h"
#include "Network/classes/utility/DataChangeHelper.h"
#include "ScopedFoundationFolders.h"
#include "TemporaryFolder.h"
#include "foundation/FileSystem.h"
#include "foundation/MainThread.h"
#include "foundation/PropertyListSerialization.h"
#include "services/FixedReachability.h"

namespace ZelvoTest {

// Keeps the defaults in a map that tests can fill and read directly through values. A missing key
// reads as an empty string. A flag is true when its text is exactly 1, so the text true would read
// as false.
class MapDefaults : public KVXUserDefaults {
public:
  std::string stringForKey(const std::string& key) const override {
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
  }
  void setString(const std::string& key, const std::string& value) override { values[key] = value; }
  bool boolForKey(const std::string& key) const override { return stringForKey(key) == "1"; }
  // Nothing is left to flush, as setString() writes straight to the map.
  void synchronize() override {}

  std::map<std::string, std::string> values;
};

// SetUp() follows the order of dependence: folder and server first, then the settings that need
// the server's address, then the services. The services receive the addresses of defaults and
// reachability, so TearDown() uninstalls them before these members are destroyed.
class KVXFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
    ASSERT_TRUE(mTemporary.made());
    mFolder = mTemporary.path();
    ScopedFoundationFolders::placeIn(mFolder);
    ASSERT_TRUE(server.start());
    settings.analyticsBaseURL = server.url("");
    settings.endpointUser = "0b6c1f7e-5d2a-4c3b-9e8f-7a6b5c4d3e2f";
    settings.endpointPassword = "00112233445566778899aabbccddeeff0011223344556677";
    settings.bundleVersion = "1.2.3";
    settings.bundleIdentifier = "test.zelvo";
    reachability.mStatus = ZelvoPlatform::ReachabilityClient::ReachableViaWiFi;
    installServices();
    std::vector<uint8_t> table;
    // A fixed formula gives the same table in each run. The cast keeps the low eight bits: an
    // index of 19 gives 254, and 20 would give 267, which wraps to 11.
    for (uint8_t i = 0; i < DataChangeHelper::kKeyTableSize; ++i)
      table.push_back(static_cast<uint8_t>(i * 13 + 7));
    ASSERT_TRUE(DataChangeHelper::setKeyTable(table, {1, 5, 11, 19}));
  }

  void TearDown() override {
    // Transfers still in flight report before the services go.
    waitFor([] { return KVXBackendResponse::responseCount() == 0; });
    // The condition is false throughout, so this spends the full 0.05 seconds running the main
    // thread, for work queued by the last responses.
    waitFor([] { return false; }, 0.05);
    KVXServices::uninstall();
  }

  void installServices() { KVXServices::install(&defaults, &reachability, settings); }

  static bool waitFor(std::function<bool()> done, double seconds = 60) {
    return ZelvoPlatform::MainThread::runUntil(std::move(done), seconds);
  }

  // A backend reply: {"status": {"code", "reason"}, "content"}.
  static LoopbackHttpServer::Response reply(
      int code, const std::string& reason,
      const ZelvoPlatform::PlistValue& content = ZelvoPlatform::PlistValue()) {
    ZelvoPlatform::PlistValue root;
    root["status"]["code"] = code;
    root["status"]["reason"] = reason;
    // Null content leaves the key out of the reply instead of sending an empty value.
    if (!content.isNull()) root["content"] = content;
    return replyOf(root);
  }

  // A failed encoding marks the test as failed but does not stop it; the caller still receives a
  // response.
  static LoopbackHttpServer::Response replyOf(const ZelvoPlatform::PlistValue& root) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ZelvoPlatform::writePropertyList(root, ZelvoPlatform::PF_Xml, bytes, error)) << error;
    LoopbackHttpServer::Response response;
    response.body.assign(bytes.begin(), bytes.end());
    return response;
  }

  std::string cachesFolder() const { return mFolder + "/Caches"; }

  LoopbackHttpServer server;
  MapDefaults defaults;
  ZelvoPlatform::FixedReachability reachability;
  KVXSettings settings;

private:
  TemporaryFolder mTemporary{"kvx"};
  std::string mFolder;
  // Constructed before SetUp() moves the folders, and destroyed before mTemporary because members
  // go in reverse order.
  ScopedFoundationFolders mSavedFolders;
};

}  // namespace ZelvoTest
