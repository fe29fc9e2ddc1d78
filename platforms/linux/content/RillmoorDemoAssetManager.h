// The sister game's demo content: one named file of the demo collection, kept unpacked as
// ZEPT/"RillmoorDemoContent-Final.zip". Each request asks for the collection's list anew; no
// local catalog file is kept. Owns its catalog client.
#pragma once

#include <memory>
#include <string>

#include "KVXAssetManager.h"
#include "content/AssetCatalogClient.h"
#include "services/ReachabilityListener.h"

namespace ZelvoPlatform {

class RillmoorDemoAssetManager : public KVXAssetManagerDelegateProtocol, public ReachabilityListener {
public:
  static const char* const kKindKey;
  static const char* const kAssetName;
  static const char* const kFinishedFile;

  RillmoorDemoAssetManager(const std::string& zeptPath, const AssetCatalogClient::Factory& factory);
  ~RillmoorDemoAssetManager() override;
  RillmoorDemoAssetManager(const RillmoorDemoAssetManager&) = delete;
  RillmoorDemoAssetManager& operator=(const RillmoorDemoAssetManager&) = delete;

  void setReachabilityStatus(int status) override { mReachabilityStatus = status; }
  void downloadAsset(const std::string& name);
  // Either way the download asked for ends in one notification: it is queued, or it failed.
  void assetManagerServerListDidFinishLoading() override;
  void assetManagerServerListDidFailWithError(const URLError& error) override;
  void stopAllDownloads();
  void finishDownload();
  void renameDownloadedFile();
  bool checkIfDownloadedFileIsComplete() const;
  void suspendDownloadQueue();
  void resumeDownloadQueue();

  AssetCatalogClient* assetManager() const { return mAssetManager.get(); }
  int64_t numBytesForDownload() const { return mNumBytesForDownload; }
  const std::string& currentAssetName() const { return mCurrentAssetName; }

private:
  // The documents folder's path of the demo record's file; empty when there is none to take.
  std::string downloadedFilePath();
  void reportFailed(const AssetCatalogClient::Asset& asset, const std::string& reason);

  std::unique_ptr<AssetCatalogClient> mAssetManager;
  std::string mCurrentAssetName;
  int mReachabilityStatus = 0;
  int64_t mNumBytesForDownload = 0;
};

}  // namespace ZelvoPlatform
