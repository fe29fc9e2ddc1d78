// The one design of the level-of-the-week and discount-store content managers: a collection whose
// every listed asset is kept installed, each pack an archive unpacked below the manager's home
// folder. The shell's download glue installs a finished pack and then records it here. Owns its
// catalog client; none when the home folder could not be made, and then every operation is a
// no-op.
#pragma once

#include <memory>
#include <string>

#include "KVXAssetManager.h"
#include "content/AssetCatalogClient.h"

namespace ZelvoPlatform {

class PackAssetManager : public KVXAssetManagerDelegateProtocol {
public:
  // What tells the two collections apart.
  struct Settings {
    const char* homeFolder;   // below the content-download folder
    const char* appName;      // the collection
    const char* catalogFile;  // the local catalog, in the content-download folder
    const char* kindKey;      // marks the collection's downloads in their user info
  };

  PackAssetManager(const Settings& settings, const std::string& zeptPath,
                   const AssetCatalogClient::Factory& factory);
  ~PackAssetManager() override;
  PackAssetManager(const PackAssetManager&) = delete;
  PackAssetManager& operator=(const PackAssetManager&) = delete;

  void setReachabilityStatus(int status) { mReachabilityStatus = status; }
  int reachabilityStatus() const { return mReachabilityStatus; }
  void requestZEPTCatalog();
  void assetManagerServerListDidFinishLoading() override;
  void downloadSucceededForAsset(const std::string& name);
  void saveZEPTAssetCatalogToDisk(const std::string& zeptPath);
  void suspendDownloadQueue();
  void resumeDownloadQueue();
  void stopAllDownloads();

  AssetCatalogClient* assetManager() const { return mAssetManager.get(); }
  bool buildLocalAssetCatalog() const { return mBuildLocalAssetCatalog; }
  void setBuildLocalAssetCatalog(bool build) { mBuildLocalAssetCatalog = build; }
  // These collections do not count their bytes.
  int64_t numBytesForDownload() const { return 0; }
  const Settings& settings() const { return mSettings; }

private:
  Settings mSettings;
  std::unique_ptr<AssetCatalogClient> mAssetManager;
  int mReachabilityStatus = 0;
  bool mBuildLocalAssetCatalog = true;
};

}  // namespace ZelvoPlatform
