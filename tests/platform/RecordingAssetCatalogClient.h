// A catalog client that talks to no service: the test sets the server's list, its newest versions
// and which names are newer there; requests, downloads and queue calls are logged as
// "<collection> <call> ...". One RecordingCollections makes them and finds them by collection.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/AssetCatalogClient.h"
#include "services/CallLog.h"

namespace ZelvoTest {

class RecordingAssetCatalogClient : public ZelvoPlatform::AssetCatalogClient {
public:
  RecordingAssetCatalogClient(const Collection& collection, ZelvoPlatform::CallLog& log)
      : mCollection(collection), mLog(log) {}

  void setNetworkReachabilityMode(int mode) override { mReachabilityMode = mode; }
  void setMaxConcurrentDownloads(int count) override { mWidth = count; }
  bool restoreLocalAssetCatalogStateFromFileAtPath(const std::string& path) override {
    note("restore " + path);
    return mRestores;
  }
  bool saveLocalAssetCatalogStateToFileAtPath(const std::string& path) override {
    note("save " + path);
    return true;
  }
  bool downloadAssetCatalogFromServerBuildAssetCatalog(bool build,
                                                       KVXAssetManagerDelegateProtocol* delegate) override {
    note(std::string("request build=") + (build ? "1" : "0"));
    mDelegate = delegate;
    return mRequestStarts;
  }
  const std::vector<Asset>& serverAssetCatalog() const override { return mServer; }
  LocalCatalog& currentLocalAssetCatalog() override { return mLocal; }
  std::string latestVersionForAssetNamed(const std::string& name) const override {
    const auto found = mLatest.find(name);
    return found != mLatest.end() ? found->second : std::string();
  }
  bool serverHasNewerVersionForAssetNamed(const std::string& name) const override {
    return mNewer.count(name) != 0;
  }
  Asset version(const std::string& versionText, const std::string& name) const override {
    for (const Asset& asset : mServer)
      if (asset->assetName == name && asset->assetVersion == versionText) return asset;
    return nullptr;
  }
  // "download NAME VERSION archive=A dir=D KINDKEY..." with every "YES" key of the user info.
  // Queues nothing, and says so, for a name in mRefused.
  bool downloadAssetNamed(const std::string& name, const std::string& versionText, bool isArchive,
                          bool isDirectory, const ZelvoPlatform::PlistValue& userInfo) override {
    std::string kinds;
    for (const auto& entry : userInfo.asDictionary())
      if (entry.second.asString() == "YES") kinds += " " + entry.first;
    const Asset record = assetOf(userInfo);
    note("download " + name + " " + versionText + " archive=" + (isArchive ? "1" : "0") +
         " dir=" + (isDirectory ? "1" : "0") + kinds + (record ? " record=" + record->assetName : ""));
    mDownloads.push_back(userInfo);
    return mRefused.count(name) == 0;
  }
  void suspendDownloadQueue() override { note("suspend"); }
  void resumeDownloadQueue() override { note("resume"); }
  void stopAllDownloads() override { note("stop"); }
  std::string docsDirectory() const override { return mCollection.homePath; }

  // A server record, appended to the list with its newest version.
  Asset list(const std::string& name, const std::string& version, uint32_t compressed,
             const std::string& file = "", uint32_t uncompressed = 0) {
    Asset asset = std::make_shared<KVXAsset>();
    asset->assetName = name;
    asset->assetVersion = version;
    asset->assetFileName = file.empty() ? name + ".zip" : file;
    asset->fileSizeCompressed = compressed;
    asset->fileSizeUncompressed = uncompressed;
    mServer.push_back(asset);
    mLatest[name] = version;
    return asset;
  }
  // A local record.
  Asset know(const std::string& name, const std::string& version, bool installed) {
    Asset asset = std::make_shared<KVXAsset>();
    asset->assetName = name;
    asset->assetVersion = version;
    asset->assetFileName = name + ".zip";
    asset->isInstalled = installed;
    mLocal[name] = asset;
    return asset;
  }
  // The answer arrives.
  void answer() {
    if (mDelegate != nullptr) mDelegate->assetManagerServerListDidFinishLoading();
  }

  Collection mCollection;
  int mReachabilityMode = -1;
  int mWidth = -1;
  bool mRestores = false;
  bool mRequestStarts = true;
  KVXAssetManagerDelegateProtocol* mDelegate = nullptr;
  std::vector<Asset> mServer;
  LocalCatalog mLocal;
  std::map<std::string, std::string> mLatest;
  std::set<std::string> mNewer;
  std::vector<ZelvoPlatform::PlistValue> mDownloads;
  std::set<std::string> mRefused;

private:
  void note(const std::string& line) { mLog.push_back(mCollection.appName + " " + line); }

  ZelvoPlatform::CallLog& mLog;
};

// The factory of the clients of one test; each collection's newest client by its name.
class RecordingCollections {
public:
  explicit RecordingCollections(ZelvoPlatform::CallLog& log) : mLog(log) {}

  ZelvoPlatform::AssetCatalogClient::Factory factory() {
    return [this](const ZelvoPlatform::AssetCatalogClient::Collection& collection) {
      auto client = std::make_unique<RecordingAssetCatalogClient>(collection, mLog);
      client->mRestores = mRestores;
      mClients[collection.appName] = client.get();
      return std::unique_ptr<ZelvoPlatform::AssetCatalogClient>(std::move(client));
    };
  }
  // Null before the collection's client was made.
  RecordingAssetCatalogClient* operator[](const std::string& appName) const {
    const auto found = mClients.find(appName);
    return found != mClients.end() ? found->second : nullptr;
  }

  // Whether the clients made from now on restore their catalog file.
  bool mRestores = false;

private:
  ZelvoPlatform::CallLog& mLog;
  std::map<std::string, RecordingAssetCatalogClient*> mClients;
};

}  // namespace ZelvoTest
