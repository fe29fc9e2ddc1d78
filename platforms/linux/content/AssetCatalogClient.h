// What the shell's content glue and the content managers ask of one collection's catalog client.
// KVXAssetCatalogClient puts the content service's KVXAssetManager behind it; tests give a
// recording one. Records are shared: a download's user info carries the very record that the
// local catalog holds, so a change made through one is seen through the other.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KVXAsset.h"
#include "KVXAssetManager.h"
#include "foundation/PlistValue.h"

namespace ZelvoPlatform {

class AssetCatalogClient {
public:
  typedef std::shared_ptr<KVXAsset> Asset;
  typedef std::map<std::string, Asset> LocalCatalog;

  // One collection of the content service, fetched into its home folder.
  struct Collection {
    std::string homePath;
    std::string appName;
    std::string locale = "ge";
    std::string quality = "HQ";
    std::string version = "1.0";
  };
  typedef std::function<std::unique_ptr<AssetCatalogClient>(const Collection&)> Factory;

  // User-info key of a download's record.
  static const char* const kAssetKey;

  virtual ~AssetCatalogClient() = default;

  virtual void setNetworkReachabilityMode(int mode) = 0;
  virtual void setMaxConcurrentDownloads(int count) = 0;
  virtual bool restoreLocalAssetCatalogStateFromFileAtPath(const std::string& path) = 0;
  virtual bool saveLocalAssetCatalogStateToFileAtPath(const std::string& path) = 0;
  // The delegate is borrowed until the answer or the failure; false when no request started.
  virtual bool downloadAssetCatalogFromServerBuildAssetCatalog(bool build,
                                                               KVXAssetManagerDelegateProtocol* delegate) = 0;
  virtual const std::vector<Asset>& serverAssetCatalog() const = 0;
  virtual LocalCatalog& currentLocalAssetCatalog() = 0;
  // Empty when the server listed no such asset.
  virtual std::string latestVersionForAssetNamed(const std::string& name) const = 0;
  virtual bool serverHasNewerVersionForAssetNamed(const std::string& name) const = 0;
  // The first server record of that name and version text, or null.
  virtual Asset version(const std::string& versionText, const std::string& name) const = 0;
  // False when nothing was queued (no local record with a file name): no notification follows.
  virtual bool downloadAssetNamed(const std::string& name, const std::string& versionText, bool isArchive,
                                  bool isDirectory, const ZelvoPlatform::PlistValue& userInfo) = 0;
  virtual void suspendDownloadQueue() = 0;
  virtual void resumeDownloadQueue() = 0;
  virtual void stopAllDownloads() = 0;
  virtual std::string docsDirectory() const = 0;

  // Every collection of the game: one download at a time, no reachability test of its own.
  static std::unique_ptr<AssetCatalogClient> open(const Factory& factory, const Collection& collection);

  // The local record of a name, or null.
  Asset assetNamed(const std::string& name);
  // The first record of the server's list with that name, or null.
  Asset firstServerAsset(const std::string& name) const;
  // Newer on the server, or known here and not installed.
  bool needsDownload(const std::string& name);
  // Puts every server record whose name the local catalog lacks into it; known ones stay.
  void addUnknownServerAssets();
  // Restores the local catalog from the file when there is one; true when it was restored.
  bool restoreIfPresent(const std::string& path);
  // {"kvxasset_name": the record, kindKey: "YES"}.
  static ZelvoPlatform::PlistValue downloadUserInfo(const Asset& asset, const std::string& kindKey);
  // Tells a download's observers, as its queue would, that a download asked for with this user
  // info failed without starting (no file to write, nothing listed, no catalog): posted from the
  // main thread's queue, after the caller has returned.
  static void reportDownloadFailed(const ZelvoPlatform::PlistValue& userInfo, const std::string& reason);
  // The record a download's user info carries, or null.
  static Asset assetOf(const ZelvoPlatform::PlistValue& userInfo);
};

}  // namespace ZelvoPlatform
