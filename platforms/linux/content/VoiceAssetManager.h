// The voice-over pack of one language, kept in ZEPT/"Localized_VO" and fetched over Wi-Fi only.
// Before a pack is fetched the previous language's unpacked pack goes, so at most one is
// present. Owns its catalog client (none when the folder could not be made: then every operation
// through it is a no-op); the reachability is borrowed.
#pragma once

#include <memory>
#include <string>

#include "KVXAssetManager.h"
#include "content/AssetCatalogClient.h"

namespace ZelvoPlatform {

class ReachabilityClient;

class VoiceAssetManager : public KVXAssetManagerDelegateProtocol {
public:
  static const char* const kKindKey;

  VoiceAssetManager(const std::string& zeptPath, const AssetCatalogClient::Factory& factory,
                    ReachabilityClient* reachability);
  ~VoiceAssetManager() override;
  VoiceAssetManager(const VoiceAssetManager&) = delete;
  VoiceAssetManager& operator=(const VoiceAssetManager&) = delete;

  void setReachabilityStatus(int status) { mReachabilityStatus = status; }
  // Empty: none.
  void setCurrentAssetName(const std::string& name) { mCurrentAssetName = name; }
  const std::string& currentAssetName() const { return mCurrentAssetName; }
  void requestZEPTAssetCatalog();
  void assetManagerServerListDidFinishLoading() override;
  void reAssignNumOfBytes();
  void saveZEPTAssetCatalogToDisk(const std::string& zeptPath);
  void deletePreviousLanguageVO();
  void deleteZipFile();
  void stopAllDownloads() { deleteZipFile(); }
  void finishDownload() { mNumBytesForDownload = 0; }
  void suspendDownloadQueue();
  void resumeDownloadQueue();

  AssetCatalogClient* assetManager() const { return mAssetManager.get(); }
  int64_t numBytesForDownload() const { return mNumBytesForDownload; }
  const std::string& localCatalogSavePath() const { return mLocalCatalogSavePath; }
  bool shouldRequestZEPTCatalog() const { return mShouldRequestZEPTCatalog; }
  void setShouldRequestZEPTCatalog(bool should) { mShouldRequestZEPTCatalog = should; }
  bool buildLocalAssetCatalog() const { return mBuildLocalAssetCatalog; }

private:
  bool onWiFi() const;

  std::unique_ptr<AssetCatalogClient> mAssetManager;
  std::string mCurrentAssetName;
  std::string mLocalCatalogSavePath;
  bool mShouldRequestZEPTCatalog = false;
  bool mBuildLocalAssetCatalog = true;
  int mReachabilityStatus = 0;
  int64_t mNumBytesForDownload = 0;
  ReachabilityClient* mReachability;
};

}  // namespace ZelvoPlatform
