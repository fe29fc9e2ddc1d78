/*
 * Keeps one collection in touch with its content service: it composes the request URLs, fetches
 * the catalog and queues the asset downloads. A catalog request starts a connection whose events
 * pass through CatalogReceiver into the private catalog methods, which gather the body in
 * mServerData and hand it to the parser once it has ended; connection and parse failures meet in
 * _catalogFailed. A download starts from a local record, takes its byte limit from that record and
 * the server's listing, and goes to mDownloadQueue as an operation. _init has to run first in a
 * constructor, since it makes the queue and the receiver that the other methods use without a
 * check.
 */
#include "KVXAssetManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EasyURLCopy.h"
#include "EasyURLParts.h"
#include "KVXAssetDownloadItem.h"
#include "KVXAssetDownloadOperation.h"
#include "KVXAssetDownloader.h"
#include "Utilities/Logger.h"
#include "foundation/MainThread.h"

// ZELVO_SERVICE_CONTENT_HOST and ZELVO_SERVICE_CONTENT_STAGING_HOST come from the build.

using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLError;

const char* const KVXAssetManager::kErrorDomain = "KVXErrorDomain";

namespace {
const char* const kTag = "ZEPT";
const char* const kApiPath = "/zept/api/";
const int kCatalogTimeoutSeconds = 60;

// "6.1.3" gives 6, 1 and 3; missing or unreadable parts are 0.
void splitVersion(const std::string& text, int parts[3]) {
  const char* at = text.c_str();
  for (int i = 0; i < 3; ++i) {
    // atoi stops at the first character that is not a digit, so the rest of the text after the dot
    // does no harm: "6.1.3" reads as 6 here, then "1.3" as 1.
    parts[i] = std::atoi(at);
    const char* dot = std::strchr(at, '.');
    if (dot == nullptr) {
      // The caller's array starts uninitialised, so the parts without text must be written too:
      // "7" leaves through here with 7, 0, 0.
      for (int j = i + 1; j < 3; ++j) parts[j] = 0;
      return;
    }
    at = dot + 1;
  }
}
}  // namespace

// The catalog connection's events, handed to the manager on the main thread; the manager
// detaches it when it goes, so a late event reaches nobody.
class KVXAssetManager::CatalogReceiver : public ZelvoPlatform::URLConnectionDelegate {
public:
  explicit CatalogReceiver(KVXAssetManager* manager) : mManager(manager) {}
  // Needs no lock, because the events that read the pointer arrive on the main thread, where the
  // manager is also used and destroyed.
  void detach() { mManager = nullptr; }
  void didReceiveResponse(const ZelvoPlatform::URLResponse&) override {
    if (mManager != nullptr) mManager->_catalogResponse();
  }
  void didReceiveData(const uint8_t* data, size_t length) override {
    if (mManager != nullptr) mManager->_catalogData(data, length);
  }
  void didFinishLoading() override {
    if (mManager != nullptr) mManager->_catalogFinished();
  }
  void didFailWithError(const URLError& error) override {
    if (mManager != nullptr) mManager->_catalogFailed(error);
  }

private:
  // Not owned; null once detached, which turns each event into a no-op.
  KVXAssetManager* mManager;
};

std::string KVXAssetManager::productionURLPreamble() {
  return std::string("https://") + ZELVO_SERVICE_CONTENT_HOST + kApiPath;
}

std::string KVXAssetManager::stagingURLPreamble() {
  return std::string("http://") + ZELVO_SERVICE_CONTENT_STAGING_HOST + ":8080" + kApiPath;
}

// With default facts the version text is empty and reads as 0.0.0, so the idiom is not looked at,
// the device string stays empty and the size text becomes "0000x0000".
KVXAssetManager::KVXAssetManager(const std::string& homePath, const std::string& appName,
                                 const std::string& locale, const std::string& quality,
                                 const std::string& version)
    : KVXAssetManager(homePath, appName, locale, quality, version, PlatformFacts()) {}

KVXAssetManager::KVXAssetManager(const std::string& homePath, const std::string& appName,
                                 const std::string& locale, const std::string& quality,
                                 const std::string& version, const PlatformFacts& facts) {
  _init(homePath, appName, locale, quality, version);
  _readPlatformFacts(facts);
}

KVXAssetManager::KVXAssetManager(const std::string& homePath, const std::string& appName,
                                 const std::string& locale, const std::string& quality,
                                 const std::string& version, const std::string& device,
                                 const std::string& sizeString) {
  // _readPlatformFacts is left out on this path, as it would overwrite the size text given by the
  // caller.
  _init(homePath, appName, locale, quality, version);
  mDeviceString = device;
  mSizeString = sizeString;
}

void KVXAssetManager::_init(const std::string& homePath, const std::string& appName,
                            const std::string& locale, const std::string& quality,
                            const std::string& version) {
  mDocsDirectory = homePath;
  mAppName = appName;
  mLocale = locale;
  mQuality = quality;
  mAppVersion = version;
  mServerURLPreamble = productionURLPreamble();
  // The shared copier is made on the main thread before any download operation asks for it.
  EasyURLCopy::sharedCopier();
  // Must come before setMaxConcurrentDownloads below, which dereferences the queue.
  mDownloadQueue.reset(new ZelvoPlatform::OperationQueue("KVXAssetManager " + appName));
  Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "downloadQ: max concurrent ops was = %i\n",
                         mDownloadQueue->maxConcurrentOperationCount());
  setMaxConcurrentDownloads(2);
  Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "downloadQ: max concurrent ops is now = %i\n",
                         mDownloadQueue->maxConcurrentOperationCount());
  // One receiver serves every catalog request of this manager; being shared, it can outlive the
  // manager, which is why it has to be detached in the destructor.
  mCatalogReceiver = std::make_shared<CatalogReceiver>(this);
}

void KVXAssetManager::_readPlatformFacts(const PlatformFacts& facts) {
  int version[3];
  splitVersion(facts.systemVersion, version);
  Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "  Major: %i\n", version[0]);
  Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "  Minor: %i\n", version[1]);
  Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "  Patch: %i\n", version[2]);
  Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "  Screen Size: %ix%i points\n",
                         int(facts.screenWidthPoints), int(facts.screenHeightPoints));
  // True from system version 3.2 on: 3.2 and 4.0 pass, 3.1.3 does not. When the test fails or the
  // idiom is neither phone nor pad, mDeviceString stays empty and the requests carry an empty
  // deviceModel.
  if (version[0] > 3 || (version[0] == 3 && version[1] > 1)) {
    if (facts.idiom == IdiomPhone) {
      mDeviceString = "iphone";
      Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, " UI Idiom: iPhone\n");
    } else if (facts.idiom == IdiomPad) {
      mDeviceString = "ipad";
      Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, " UI Idiom: iPad\n");
    } else {
      Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, " UI Idiom: Unknown, Error\n");
    }
  } else {
    Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, " UI Idiom: Unknown, not iOS 3.2+\n");
  }
  float scale = 1.0f;
  // The scale counts only from major version 4; below that points and pixels are taken as equal,
  // whatever the facts say.
  if (version[0] > 3) {
    scale = facts.screenScale;
    Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "  Screen Scale: x%f\n", scale);
  } else {
    Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "  Screen Scale: x1.0, not iOS 4.0+\n");
  }
  mScreenWidth = facts.screenWidthPoints * scale;
  mScreenHeight = facts.screenHeightPoints * scale;
  Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "  Screen Resolution: %ix%i pixels\n",
                         int(mScreenWidth), int(mScreenHeight));
  char size[32];
  // Width comes first, each side in pixels, cut to a whole number and padded to four digits: 320
  // by 480 points at scale 2 gives "0640x0960".
  std::snprintf(size, sizeof(size), "%04ix%04i", int(mScreenWidth), int(mScreenHeight));
  mSizeString = size;
}

KVXAssetManager::~KVXAssetManager() {
  // Detaching comes first so that no catalog event can reach a manager that is half gone. The
  // downloads are cancelled before the wait to shorten it; the wait itself blocks the calling
  // thread.
  mCatalogReceiver->detach();
  if (mCatalogConnection) mCatalogConnection->cancel();
  mDownloadQueue->cancelAllOperations();
  mDownloadQueue->waitUntilAllOperationsAreFinished();
}

void KVXAssetManager::useStagingServer(bool staging) {
  // Affects only URLs composed from now on: a download already queued carries its finished source
  // URL.
  mServerURLPreamble = staging ? stagingURLPreamble() : productionURLPreamble();
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "useStagingServer - server set to: %s\n",
                         mServerURLPreamble.c_str());
}

std::string KVXAssetManager::catalogRequestURL() const {
  // Composed anew on each call, so a changed locale or server shows in the next request.
  return mServerURLPreamble + "/listassets/" + mAppName + "?deviceModel=" + mDeviceString +
         "&language=" + mLocale + "&pageSize=" + std::to_string(kCatalogPageSize) + "&screenSize=" + mSizeString;
}

std::string KVXAssetManager::downloadRequestURL(const std::string& name,
                                                const std::string& versionText) const {
  return mServerURLPreamble + "/downloadasset/" + mAppName + "/" + name + "?language=" + mLocale +
         "&deviceModel=" + mDeviceString + "&assetQuality=" + mQuality + "&assetVersion=" + versionText +
         "&screenSize=" + mSizeString;
}

// A false result has two forms. Without a host the failure is still sent to the delegate; when no
// connection could be started, this method reports nothing beyond the return value.
bool KVXAssetManager::downloadAssetCatalogFromServerBuildAssetCatalog(
    bool buildAssetCatalog, KVXAssetManagerDelegateProtocol* delegate, URLError* /*error*/) {
  // Stored before anything can fail, so that a failure of this request reaches its own delegate
  // and not that of an earlier one.
  mListDelegate = delegate;
  mBuildAssetCatalogAfterParsing = buildAssetCatalog;
  if (EasyURLParts::hostOfURL(mServerURLPreamble).empty()) {
    // The build names no content service: the request fails without going out, as a dead
    // connection would, so callers take their failure path.
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Unable to get assetlist: no content service host\n");
    URLError failure;
    failure.domain = "NSURLErrorDomain";
    failure.code = -1002;
    failure.description = "No content service host";
    // The closure holds the receiver and not the manager: if the manager is destroyed before the
    // closure runs, it finds a detached receiver and does nothing.
    std::shared_ptr<CatalogReceiver> receiver = mCatalogReceiver;
    ZelvoPlatform::MainThread::perform([receiver, failure]() { receiver->didFailWithError(failure); });
    return false;
  }
  ZelvoPlatform::URLRequest request;
  request.url = catalogRequestURL();
  request.timeoutInterval = kCatalogTimeoutSeconds;
  // Requests share one receiver and one buffer, so the earlier connection is cancelled to keep two
  // answers from mixing.
  if (mCatalogConnection) mCatalogConnection->cancel();
  // The last argument limits the body to 300 entries of 4096 bytes, 1228800 bytes in all.
  mCatalogConnection = ZelvoPlatform::URLConnection::start(request, mCatalogReceiver, kCatalogMaxBytes);
  if (!mCatalogConnection) return false;
  mServerData.clear();
  return true;
}

void KVXAssetManager::_catalogResponse() {
  // Should a further response arrive on the same connection, the bytes so far are dropped and the
  // body starts again.
  mServerData.clear();
}

void KVXAssetManager::_catalogData(const uint8_t* bytes, size_t length) {
  // Appends, because the body may arrive in several pieces; it is not parsed before the connection
  // has finished.
  mServerData.insert(mServerData.end(), bytes, bytes + length);
}

void KVXAssetManager::_catalogFinished() {
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "Received assetlist server data\n");
  URLError error;
  // An answer that arrived but cannot be read takes the same path as a broken connection, so the
  // delegate has one failure call to handle.
  if (!processAssetListServerData(error)) _catalogFailed(error);
}

void KVXAssetManager::_catalogFailed(const URLError& error) {
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Unable to get assetlist. Error=%s (%i)\n",
                         error.description.c_str(), error.code);
  // Cleared before the delegate is told, so a delegate that asks assetCatalogDownloaded during the
  // call already gets false.
  mAssetCatalogDownloaded = false;
  if (mListDelegate != nullptr) mListDelegate->assetManagerServerListDidFailWithError(error);
}

std::string KVXAssetManager::latestVersionForAssetNamed(const std::string& name) const {
  // Uses find because operator[] would add an empty entry for an unknown name, and is not
  // available on a const map.
  auto found = mServerAssetVersionCatalog.find(name);
  return found != mServerAssetVersionCatalog.end() ? found->second : std::string();
}

// Both sides are compared as numbers, with a missing record or an unlisted name counting as 0. No
// local record against a listed "1.2" gives true; equal versions, or a name never listed, give
// false.
bool KVXAssetManager::serverHasNewerVersionForAssetNamed(const std::string& name) const {
  std::shared_ptr<KVXAsset> local = assetNamed(name);
  const float localVersion = local ? std::strtof(local->assetVersion.c_str(), nullptr) : 0.0f;
  return localVersion < std::strtof(latestVersionForAssetNamed(name).c_str(), nullptr);
}

std::shared_ptr<KVXAsset> KVXAssetManager::version(const std::string& versionText,
                                                   const std::string& name) const {
  for (const std::shared_ptr<KVXAsset>& asset : mServerAssetCatalog)
    if (asset->assetName == name && asset->assetVersion == versionText) return asset;
  return nullptr;
}

bool KVXAssetManager::downloadAssetNamed(const std::string& name, const std::string& versionText,
                                         bool isArchive, bool isDirectory, const PlistValue& userInfo) {
  std::shared_ptr<KVXAsset> local = assetNamed(name);
  // Without a record (or its file name) the destination would be the collection's folder itself.
  if (!local || local->assetFileName.empty()) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR,
                           "AssetMgr: downloadingAsset:%s has no local record with a file name\n",
                           name.c_str());
    return false;
  }
  // These flags are written to the shared catalog record itself, so they outlast this download and
  // are what the shorter overload passes on next time.
  local->isArchive = isArchive;
  local->isCompoundAsset = isDirectory;
  const std::string source = downloadRequestURL(name, versionText);
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "AssetMgr: downloadingAsset:%s version:%s\n",
                         name.c_str(), versionText.c_str());
  // The file is named by the record's assetFileName, which may differ from the asset name used in
  // the request URL.
  const std::string destination = "file://" + _pathInDocs(local->assetFileName);
  auto item = std::make_shared<KVXAssetDownloadItem>(source, destination, isArchive, isDirectory, userInfo);
  // The size listed for the name: the largest of the records, for the version asked for may be
  // newer than the local record.
  uint64_t listedSize = local->fileSizeCompressed;
  for (const std::shared_ptr<KVXAsset>& listed : mServerAssetCatalog)
    if (listed->assetName == name) listedSize = std::max<uint64_t>(listedSize, listed->fileSizeCompressed);
  // Set before the item is handed to the operation. With 1000000 bytes in the local record and
  // 1200000 in the listing, the larger counts and the limit is 1200000 + 75000 + 65536 = 1340536
  // bytes.
  item->setMaxBytes(allowedDownloadBytes(listedSize));
  mDownloadQueue->addOperation(std::make_shared<KVXAssetDownloadOperation>(item, mNetworkReachabilityMode));
  return true;
}

bool KVXAssetManager::downloadAssetNamed(const std::string& name, const PlistValue& userInfo) {
  std::shared_ptr<KVXAsset> local = assetNamed(name);
  if (!local) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "AssetMgr: downloadingAsset:%s not in the catalog\n",
                           name.c_str());
    return false;
  }
  // Asks for the version in the local record, not the newest one listed; to fetch an update, call
  // the other overload with the text from latestVersionForAssetNamed.
  return downloadAssetNamed(name, local->assetVersion, local->isArchive, local->isCompoundAsset, userInfo);
}

// The fixed 65536 bytes give small files room that a sixteenth would not: 100 listed bytes allow
// 100 + 6 + 65536 = 65642. An unknown size gets the full 64 MiB, and a listing of that size gets
// no margin, because the maximum cuts it off.
uint64_t KVXAssetManager::allowedDownloadBytes(uint64_t listedSize) {
  if (listedSize == 0) return kMaxDownloadBytes;
  // A little over the listed size, for a server whose listing lags its file.
  return std::min(kMaxDownloadBytes, listedSize + listedSize / 16 + 65536);
}

void KVXAssetManager::suspendDownloadQueue() {
  if (!mDownloadQueue->isSuspended()) mDownloadQueue->setSuspended(true);
}

void KVXAssetManager::resumeDownloadQueue() {
  if (mDownloadQueue->isSuspended()) mDownloadQueue->setSuspended(false);
}

int KVXAssetManager::pendingDownloads() const {
  return int(mDownloadQueue->operationCount());
}

void KVXAssetManager::stopAllDownloads() {
  // Only requests the cancelling and does not wait for it, unlike the destructor, so
  // pendingDownloads may still count operations afterwards.
  mDownloadQueue->cancelAllOperations();
}

void KVXAssetManager::setMaxConcurrentDownloads(int count) {
  // The count is kept as given, so maxParallelDownloads returns what was asked for and not what
  // the queue reports.
  mMaxParallelDownloads = count;
  mDownloadQueue->setMaxConcurrentOperationCount(count);
}
