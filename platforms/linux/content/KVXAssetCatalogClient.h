// The content service's catalog client for a collection: a KVXAssetManager, owned.
#pragma once

#include <memory>

#include "KVXAssetManager.h"
#include "content/AssetCatalogClient.h"

namespace ZelvoPlatform {

// Adapts a KVXAssetManager to the AssetCatalogClient interface, so content managers can work
// without knowing which client they hold. Calls go straight to the owned manager and no state is
// kept beside it. The helpers inherited from the base class reach the same manager through these
// overrides.
class KVXAssetCatalogClient : public AssetCatalogClient {
public:
  KVXAssetCatalogClient(const Collection& collection, const KVXAssetManager::PlatformFacts& facts);

  // Makes one of these for every collection, each told the device's facts.
  static Factory factory(const KVXAssetManager::PlatformFacts& facts);

  void setNetworkReachabilityMode(int mode) override { mManager.setNetworkReachabilityMode(mode); }
  void setMaxConcurrentDownloads(int count) override { mManager.setMaxConcurrentDownloads(count); }
  bool restoreLocalAssetCatalogStateFromFileAtPath(const std::string& path) override {
    // The interface has no place for error details, so null is passed for them and the caller
    // learns the outcome from the bool alone.
    return mManager.restoreLocalAssetCatalogStateFromFileAtPath(path, nullptr);
  }
  bool saveLocalAssetCatalogStateToFileAtPath(const std::string& path) override {
    return mManager.saveLocalAssetCatalogStateToFileAtPath(path, nullptr);
  }
  bool downloadAssetCatalogFromServerBuildAssetCatalog(bool build,
                                                       KVXAssetManagerDelegateProtocol* delegate) override {
    // The delegate goes through unchanged and is not owned here: it must stay alive until the
    // answer or the failure arrives.
    return mManager.downloadAssetCatalogFromServerBuildAssetCatalog(build, delegate, nullptr);
  }
  const std::vector<Asset>& serverAssetCatalog() const override { return mManager.serverAssetCatalog(); }
  // Hands out the manager's own map, so entries added through the reference are in the catalog at
  // once, with no step to write them back.
  LocalCatalog& currentLocalAssetCatalog() override { return mManager.currentLocalAssetCatalog(); }
  std::string latestVersionForAssetNamed(const std::string& name) const override {
    return mManager.latestVersionForAssetNamed(name);
  }
  bool serverHasNewerVersionForAssetNamed(const std::string& name) const override {
    return mManager.serverHasNewerVersionForAssetNamed(name);
  }
  Asset version(const std::string& versionText, const std::string& name) const override {
    return mManager.version(versionText, name);
  }
  bool downloadAssetNamed(const std::string& name, const std::string& versionText, bool isArchive,
                          bool isDirectory, const PlistValue& userInfo) override {
    return mManager.downloadAssetNamed(name, versionText, isArchive, isDirectory, userInfo);
  }
  void suspendDownloadQueue() override { mManager.suspendDownloadQueue(); }
  void resumeDownloadQueue() override { mManager.resumeDownloadQueue(); }
  void stopAllDownloads() override { mManager.stopAllDownloads(); }
  std::string docsDirectory() const override { return mManager.docsDirectory(); }

  // The reference is to a member and must not be kept longer than this client.
  KVXAssetManager& manager() { return mManager; }

private:
  // Held by value: it is built with the client and destroyed with it.
  KVXAssetManager mManager;
};

}  // namespace ZelvoPlatform
