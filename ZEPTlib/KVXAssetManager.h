// The client of one collection of the maker's content service: asks for the collection's
// catalog ("listassets", a JSON answer), keeps the newest version of every listed asset, keeps
// the local catalog of KVXAsset records with its file, and queues asset downloads
// ("downloadasset") on its own operation queue. Main thread only; the downloads run on the
// queue's threads and report through the downloader's notifications (KVXAssetDownloader.h).
// The shell and each content manager own one; the list delegate is not owned.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KVXAsset.h"
#include "foundation/OperationQueue.h"
#include "foundation/PlistValue.h"
#include "foundation/URLLoading.h"

class KVXAssetDownloader;

// Both calls optional; on the main thread.
class KVXAssetManagerDelegateProtocol {
public:
  virtual ~KVXAssetManagerDelegateProtocol() = default;
  virtual void assetManagerServerListDidFinishLoading() {}
  virtual void assetManagerServerListDidFailWithError(const ZelvoPlatform::URLError& /*error*/) {}
};

class KVXAssetManager {
public:
  typedef std::map<std::string, std::shared_ptr<KVXAsset>> AssetCatalog;

  enum InterfaceIdiom { IdiomUnknown = -1, IdiomPhone = 0, IdiomPad = 1 };
  // What the platform tells of the device: the system version ("6.1.3"), the interface idiom
  // and the main screen in points with its scale (0 by 0 without a screen).
  struct PlatformFacts {
    std::string systemVersion;
    int idiom = IdiomUnknown;
    float screenWidthPoints = 0.0f;
    float screenHeightPoints = 0.0f;
    float screenScale = 1.0f;
  };

  // Errors of the local catalog file, in the library's general domain "KVXErrorDomain".
  static const char* const kErrorDomain;
  static constexpr int kErrorSaveFailed = 701;
  static constexpr int kErrorRestoreFailed = 702;
  static constexpr uint32_t kDefaultMinFileSpace = 10485760;
  // The entries one catalog request asks for, and so the most an answer may list; and the most
  // its body may weigh.
  static constexpr int kCatalogPageSize = 300;
  static constexpr size_t kCatalogMaxBytes = size_t(kCatalogPageSize) * 4096;
  // Errors of a catalog answer that cannot be read whole.
  static constexpr int kErrorCatalogUnreadable = 703;
  // The most any one download may write.
  static constexpr uint64_t kMaxDownloadBytes = 64ull * 1024 * 1024;
  // What a download of an asset listed at `listedSize` bytes may write (0: size unknown).
  static uint64_t allowedDownloadBytes(uint64_t listedSize);

  // The production and staging base URLs, from the content service's hosts (settings of the
  // build, empty unless given: then every catalog request fails at once).
  static std::string productionURLPreamble();
  static std::string stagingURLPreamble();

  // Device model and screen size from the platform's facts (none given: no screen, no idiom).
  KVXAssetManager(const std::string& homePath, const std::string& appName, const std::string& locale,
                  const std::string& quality, const std::string& version);
  KVXAssetManager(const std::string& homePath, const std::string& appName, const std::string& locale,
                  const std::string& quality, const std::string& version, const PlatformFacts& facts);
  // Device model and size text from the caller; screenWidth and screenHeight stay 0.
  KVXAssetManager(const std::string& homePath, const std::string& appName, const std::string& locale,
                  const std::string& quality, const std::string& version, const std::string& device,
                  const std::string& sizeString);
  // Cancels every download and waits for the queue to finish them.
  ~KVXAssetManager();
  KVXAssetManager(const KVXAssetManager&) = delete;
  KVXAssetManager& operator=(const KVXAssetManager&) = delete;

  // Catalog requests and downloads.
  void useStagingServer(bool staging);
  // True when the connection could be made; the answer or the failure reaches the delegate. An
  // answer that cannot be read whole (an error status, a short body, not the catalog's JSON, more
  // than a page of entries) is a failure, and the catalogs stay as they were. `error` is not written.
  bool downloadAssetCatalogFromServerBuildAssetCatalog(bool buildAssetCatalog,
                                                       KVXAssetManagerDelegateProtocol* delegate,
                                                       ZelvoPlatform::URLError* error);
  // The newest version text seen, empty when the name was never listed.
  std::string latestVersionForAssetNamed(const std::string& name) const;
  bool serverHasNewerVersionForAssetNamed(const std::string& name) const;
  // version:ofAssetNamed: the first listed record of that name and version text, or null.
  std::shared_ptr<KVXAsset> version(const std::string& versionText, const std::string& name) const;
  // False when nothing was queued: then no download notification follows. A queued download may
  // write no more than allowedDownloadBytes of the largest size listed for the name.
  bool downloadAssetNamed(const std::string& name, const std::string& versionText, bool isArchive,
                          bool isDirectory, const ZelvoPlatform::PlistValue& userInfo);
  bool downloadAssetNamed(const std::string& name, const ZelvoPlatform::PlistValue& userInfo);
  void suspendDownloadQueue();
  void resumeDownloadQueue();
  int pendingDownloads() const;
  void stopAllDownloads();
  void setMaxConcurrentDownloads(int count);
  // The texts of the two requests, as sent.
  std::string catalogRequestURL() const;
  std::string downloadRequestURL(const std::string& name, const std::string& versionText) const;

  // The local catalog (names are asset names unless a file name is said).
  void addAssetNamed(const std::string& name, const std::string& fileName, int32_t deploymentType,
                     bool isArchive, bool isDirectory);
  void removeCatalogAssetNamed(const std::string& name, bool removeFile);
  void removeDownloadedAssetFileNamed(const std::string& fileName);
  std::shared_ptr<KVXAsset> assetNamed(const std::string& name) const;
  void markAssetNamed(const std::string& name, bool isDownloaded);
  bool isAssetListedInCatalogNamed(const std::string& name) const;
  bool isAssetFileDownloadedNamed(const std::string& fileName) const;
  bool assetFileIsNonZero(const std::string& fileName) const;
  // isAssetFileNamed:correctSizeForAssetNamed:; sets the record's isVerified when true.
  bool isAssetFileNamed(const std::string& fileName, const std::string& correctSizeForAssetNamed);
  bool isAssetValidNamed(const std::string& name);
  bool isSufficientFileSpaceForAssetNamed(const std::string& name) const;
  bool saveLocalAssetCatalogStateToFileAtPath(const std::string& path, ZelvoPlatform::URLError* error);
  bool restoreLocalAssetCatalogStateFromFileAtPath(const std::string& path, ZelvoPlatform::URLError* error);
  void importAssetsFromArray(const ZelvoPlatform::PlistValue::Array& records);
  // Imports "asset_defaults.plist" of the application's resource folder.
  bool loadAssetCatalogDefaultPlist(const std::string& resourceFolder);

  // Accessors.
  const std::string& docsDirectory() const { return mDocsDirectory; }
  const std::string& appName() const { return mAppName; }
  const std::string& locale() const { return mLocale; }
  void setLocale(const std::string& locale) { mLocale = locale; }
  const std::string& quality() const { return mQuality; }
  void setQuality(const std::string& quality) { mQuality = quality; }
  const std::string& appVersion() const { return mAppVersion; }
  const std::string& deviceString() const { return mDeviceString; }
  const std::string& sizeString() const { return mSizeString; }
  AssetCatalog& currentLocalAssetCatalog() { return mCurrentLocalAssetCatalog; }
  const AssetCatalog& currentLocalAssetCatalog() const { return mCurrentLocalAssetCatalog; }
  const std::vector<std::shared_ptr<KVXAsset>>& serverAssetCatalog() const { return mServerAssetCatalog; }
  const std::map<std::string, std::string>& serverAssetVersionCatalog() const {
    return mServerAssetVersionCatalog;
  }
  int maxParallelDownloads() const { return mMaxParallelDownloads; }
  int networkReachabilityMode() const { return mNetworkReachabilityMode; }
  void setNetworkReachabilityMode(int mode) { mNetworkReachabilityMode = mode; }
  uint32_t minFileSpace() const { return mMinFileSpace; }
  void setMinFileSpace(uint32_t bytes) { mMinFileSpace = bytes; }
  bool assetCatalogDownloaded() const { return mAssetCatalogDownloaded; }
  float screenWidth() const { return mScreenWidth; }
  float screenHeight() const { return mScreenHeight; }
  KVXAssetManagerDelegateProtocol* listDelegate() const { return mListDelegate; }
  // The owner of a delegate that goes away first clears it here.
  void setListDelegate(KVXAssetManagerDelegateProtocol* delegate) { mListDelegate = delegate; }
  bool buildAssetCatalogAfterParsing() const { return mBuildAssetCatalogAfterParsing; }
  const std::string& serverURLPreamble() const { return mServerURLPreamble; }
  // For tools and tests that talk to a service of their own; ends with "/".
  void setServerURLPreamble(const std::string& preamble) { mServerURLPreamble = preamble; }

private:
  class CatalogReceiver;
  friend class CatalogReceiver;

  void _init(const std::string& homePath, const std::string& appName, const std::string& locale,
             const std::string& quality, const std::string& version);
  void _readPlatformFacts(const PlatformFacts& facts);
  void _catalogResponse();
  void _catalogData(const uint8_t* bytes, size_t length);
  void _catalogFinished();
  void _catalogFailed(const ZelvoPlatform::URLError& error);
  // False, with the reason, when the answer is not a whole catalog: then nothing changed.
  bool processAssetListServerData(ZelvoPlatform::URLError& error);
  void addServerAssetToAssetList(const ZelvoPlatform::PlistValue& dict);
  std::string _pathInDocs(const std::string& fileName) const;
  // Whether the record's file shows a finished download: never for an archive (a finished one
  // was unpacked and removed), else a file of exactly the listed size.
  bool _fileShowsInstalled(const KVXAsset& asset) const;

  std::string mDocsDirectory;
  std::string mAppName;
  std::string mLocale;
  std::string mQuality;
  std::string mAppVersion;
  std::string mDeviceString;
  std::string mSizeString;
  AssetCatalog mCurrentLocalAssetCatalog;
  std::vector<std::shared_ptr<KVXAsset>> mServerAssetCatalog;
  std::shared_ptr<KVXAssetDownloader> mDownloader;
  int mMaxParallelDownloads = 2;
  int mNetworkReachabilityMode = 1;
  uint32_t mMinFileSpace = kDefaultMinFileSpace;
  bool mAssetCatalogDownloaded = false;
  float mScreenWidth = 0.0f;
  float mScreenHeight = 0.0f;
  std::unique_ptr<ZelvoPlatform::OperationQueue> mDownloadQueue;
  std::vector<uint8_t> mServerData;
  KVXAssetManagerDelegateProtocol* mListDelegate = nullptr;
  std::map<std::string, std::string> mServerAssetVersionCatalog;
  bool mBuildAssetCatalogAfterParsing = false;
  std::string mServerURLPreamble;
  std::shared_ptr<CatalogReceiver> mCatalogReceiver;
  std::shared_ptr<ZelvoPlatform::URLConnection> mCatalogConnection;
};
