/*
 * Keeps a whole collection installed by comparing the server's list with the local catalog. The
 * reachability status starts at 0, so a status must be set before requestZEPTCatalog does
 * anything; the answer then comes back to this object as delegate and queues the downloads. After
 * a pack is unpacked, its record is marked installed, and the catalog must be saved after that for
 * the mark to outlast the process.
 */
#include "content/PackAssetManager.h"

#include <filesystem>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace fs = std::filesystem;

namespace {

// The service's versions are decimal texts; a download asks for the whole number before the point.
std::string wholeVersion(const std::string& version) {
  // "12.0" gives "12"; without a point, find returns npos and the whole text is kept.
  return version.substr(0, version.find('.'));
}

}  // namespace

PackAssetManager::PackAssetManager(const Settings& settings, const std::string& zeptPath,
                                   const AssetCatalogClient::Factory& factory)
    : mSettings(settings) {
  const fs::path home = fs::path(zeptPath) / settings.homeFolder;
  std::error_code error;
  // create_directory makes just the last level, so zeptPath itself must exist. On failure the
  // client stays null, which the other methods test for.
  if (!fs::exists(home, error) && !fs::create_directory(home, error)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "cannot make %s: %s; no %s downloads\n",
                           home.c_str(), error.message().c_str(), settings.appName);
    return;
  }
  AssetCatalogClient::Collection collection;
  collection.homePath = home.string();
  collection.appName = settings.appName;
  mAssetManager = AssetCatalogClient::open(factory, collection);
  // With a restored catalog, later requests no longer ask for a local one to be built from the
  // server's list.
  if (mAssetManager && mAssetManager->restoreIfPresent((fs::path(zeptPath) / settings.catalogFile).string()))
    mBuildLocalAssetCatalog = false;
}

PackAssetManager::~PackAssetManager() = default;

void PackAssetManager::requestZEPTCatalog() {
  if (!mAssetManager || mReachabilityStatus == 0) return;
  mAssetManager->downloadAssetCatalogFromServerBuildAssetCatalog(mBuildLocalAssetCatalog, this);
}

// A local entry the server no longer lists has no version to ask for: it is left alone.
void PackAssetManager::assetManagerServerListDidFinishLoading() {
  if (!mAssetManager) return;
  mAssetManager->addUnknownServerAssets();
  // A copy of the map, so the loop stays valid if queuing a download changes the catalog. The
  // records are still the shared ones.
  const AssetCatalogClient::LocalCatalog snapshot = mAssetManager->currentLocalAssetCatalog();
  for (const auto& entry : snapshot) {
    // Tested on each round, so a status that drops to 0 meanwhile stops further packs from being
    // queued.
    if (mReachabilityStatus == 0) return;
    if (!mAssetManager->needsDownload(entry.first)) continue;
    const std::string version = mAssetManager->latestVersionForAssetNamed(entry.first);
    if (version.empty()) continue;
    const PlistValue userInfo = AssetCatalogClient::downloadUserInfo(entry.second, mSettings.kindKey);
    if (!mAssetManager->downloadAssetNamed(entry.first, wholeVersion(version), true, false, userInfo))
      AssetCatalogClient::reportDownloadFailed(userInfo, "the pack " + entry.first + " has no file to download into");
  }
}

void PackAssetManager::downloadSucceededForAsset(const std::string& name) {
  if (!mAssetManager) return;
  const AssetCatalogClient::Asset asset = mAssetManager->assetNamed(name);
  if (asset) asset->isInstalled = true;
}

void PackAssetManager::saveZEPTAssetCatalogToDisk(const std::string& zeptPath) {
  if (mAssetManager)
    mAssetManager->saveLocalAssetCatalogStateToFileAtPath(
        (fs::path(zeptPath) / mSettings.catalogFile).string());
}

void PackAssetManager::suspendDownloadQueue() {
  if (mAssetManager) mAssetManager->suspendDownloadQueue();
}

void PackAssetManager::resumeDownloadQueue() {
  if (mAssetManager) mAssetManager->resumeDownloadQueue();
}

void PackAssetManager::stopAllDownloads() {
  if (mAssetManager) mAssetManager->stopAllDownloads();
}

}  // namespace ZelvoPlatform
