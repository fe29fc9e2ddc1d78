/*
 * Fetches one named file of the demo collection and gives it a fixed final name. downloadAsset
 * remembers the name and requests the list; the list's answer or failure consumes that name and
 * either queues the file or reports a failure. The byte count links the steps: it is set when a
 * download is about to be queued and returns to 0 on failure or in finishDownload, and
 * stopAllDownloads uses it to decide whether a file on disk is a partial one.
 */
#include "content/RillmoorDemoAssetManager.h"

#include <filesystem>

#include "Utilities/Logger.h"
#include "content/ContentPaths.h"

namespace ZelvoPlatform {

namespace fs = std::filesystem;

const char* const RillmoorDemoAssetManager::kKindKey = "isRillmoorDemoAsset";
const char* const RillmoorDemoAssetManager::kAssetName = "Rillmoor-Demo-Content";
const char* const RillmoorDemoAssetManager::kFinishedFile = "RillmoorDemoContent-Final.zip";

namespace {

const char* const kTag = "ZDL";

// Formats with a single %s are fine here: printf ignores surplus arguments, so b may be left out.
void log(const char* format, const std::string& a, const std::string& b = std::string()) {
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, format, a.c_str(), b.c_str());
}

}  // namespace

RillmoorDemoAssetManager::RillmoorDemoAssetManager(const std::string& zeptPath,
                                                   const AssetCatalogClient::Factory& factory) {
  log("[RillmoorDemoAssetManager] content folder %s\n", zeptPath);
  AssetCatalogClient::Collection collection;
  collection.homePath = zeptPath;
  collection.appName = "zdl-rillmoor-demo";
  mAssetManager = AssetCatalogClient::open(factory, collection);
}

RillmoorDemoAssetManager::~RillmoorDemoAssetManager() = default;

void RillmoorDemoAssetManager::downloadAsset(const std::string& name) {
  // Stored before the reachability test, so the name is remembered even when no request is made.
  mCurrentAssetName = name;
  if (mReachabilityStatus == 0) {
    Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "Not reachable\n");
    return;
  }
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "REACHABLE\n");
  // The flag is true on each request because no local catalog is restored from disk here;
  // downloadedFilePath needs the local record that results.
  if (!mAssetManager || !mAssetManager->downloadAssetCatalogFromServerBuildAssetCatalog(true, this))
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Error getting asset catalog: %s\n",
                           mAssetManager ? "the request did not start" : "no catalog client");
}

void RillmoorDemoAssetManager::assetManagerServerListDidFinishLoading() {
  if (!mAssetManager) return;
  // An empty name means that nothing is waiting for this answer, so a repeated answer does not
  // queue the file twice.
  if (mCurrentAssetName.empty()) return;
  const AssetCatalogClient::Asset asset = mAssetManager->firstServerAsset(mCurrentAssetName);
  // Copied before the member is cleared, because the failure message below still needs it.
  const std::string name = mCurrentAssetName;
  mCurrentAssetName.clear();
  if (!asset) {
    // The server has no record to attach, so a fresh one carrying just the name lets observers
    // tell which download failed.
    AssetCatalogClient::Asset unlisted = std::make_shared<KVXAsset>();
    unlisted->assetName = name;
    reportFailed(unlisted, "the demo collection does not list " + name);
    return;
  }
  // Set before queuing, so the size can already be read when the download starts; reportFailed
  // puts it back to 0 if nothing was queued.
  mNumBytesForDownload = asset->fileSizeCompressed;
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "Kicking off download for Rillmoor Demo asset: %s %lld\n",
                         asset->assetName.c_str(), static_cast<long long>(mNumBytesForDownload));
  // Asked for as neither archive nor directory, so the file is kept as delivered. The version text
  // goes in whole, unlike the pack managers' shortened one.
  if (!mAssetManager->downloadAssetNamed(asset->assetName,
                                         mAssetManager->latestVersionForAssetNamed(asset->assetName), false,
                                         false, AssetCatalogClient::downloadUserInfo(asset, kKindKey)))
    reportFailed(asset, "the demo asset " + asset->assetName + " has no file to download into");
}

void RillmoorDemoAssetManager::assetManagerServerListDidFailWithError(const URLError& error) {
  if (mCurrentAssetName.empty()) return;
  // No list arrived, so there is no server record; this one carries the name to the observers.
  AssetCatalogClient::Asset asked = std::make_shared<KVXAsset>();
  asked->assetName = mCurrentAssetName;
  mCurrentAssetName.clear();
  reportFailed(asked, "no demo catalog: " + error.description);
}

void RillmoorDemoAssetManager::reportFailed(const AssetCatalogClient::Asset& asset, const std::string& reason) {
  // Without this, a later stopAllDownloads would take the file on disk for a partial download and
  // delete it.
  mNumBytesForDownload = 0;
  AssetCatalogClient::reportDownloadFailed(AssetCatalogClient::downloadUserInfo(asset, kKindKey), reason);
}

std::string RillmoorDemoAssetManager::downloadedFilePath() {
  // Looks up the fixed kAssetName, not the name last passed to downloadAsset, which is cleared by
  // the time a file exists.
  const AssetCatalogClient::Asset asset = mAssetManager ? mAssetManager->assetNamed(kAssetName) : nullptr;
  if (!asset) return std::string();
  // The file name comes from the service; fileInside returns an empty path if it leads out of the
  // documents folder, and callers treat that as no file.
  return ContentPaths::fileInside(mAssetManager->docsDirectory(), asset->assetFileName);
}

void RillmoorDemoAssetManager::stopAllDownloads() {
  if (!mAssetManager) return;
  // Downloads are stopped before the file is deleted, so that the queue is not still writing to
  // it.
  mAssetManager->stopAllDownloads();
  // A count of 0 means no download is under way, so whatever file is there is left alone.
  if (mNumBytesForDownload <= 0) return;
  const std::string path = downloadedFilePath();
  std::error_code error;
  if (path.empty() || !fs::exists(path, error)) return;
  if (fs::remove(path, error))
    log("Deleted corrupted file %s: %s\n", path, "no error");
  else
    log("Error deleting corrupted file %s: %s\n", path, error.message());
}

void RillmoorDemoAssetManager::finishDownload() {
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "FINISH DOWNLOAD\n");
  // From here on stopAllDownloads no longer deletes the downloaded file.
  mNumBytesForDownload = 0;
}

// An older finished file stays: the move fails then, and the new download is dropped.
void RillmoorDemoAssetManager::renameDownloadedFile() {
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "[RillmoorDemoAssetManager] renameDownloadedFile.\n");
  const std::string path = downloadedFilePath();
  std::error_code error;
  if (path.empty() || !fs::exists(path, error)) {
    const AssetCatalogClient::Asset asset = mAssetManager ? mAssetManager->assetNamed(kAssetName) : nullptr;
    log("[RillmoorDemoAssetManager] File:%s does not exist at Path:%s\n", asset ? asset->assetFileName : "",
        mAssetManager ? mAssetManager->docsDirectory() : "");
    return;
  }
  const fs::path finished = fs::path(path).parent_path() / kFinishedFile;
  if (!fs::exists(finished, error)) fs::rename(path, finished, error);
  // After a successful move nothing is left at path and this does nothing; when a finished file
  // was already there, it drops the new download.
  fs::remove(path, error);
  log("[RillmoorDemoAssetManager] File:%s has been removed.\n", path);
  log("[RillmoorDemoAssetManager] New File:%s\n", finished.string());
}

bool RillmoorDemoAssetManager::checkIfDownloadedFileIsComplete() const {
  const std::string folder = mAssetManager ? mAssetManager->docsDirectory() : std::string();
  const fs::path finished = fs::path(folder) / kFinishedFile;
  std::error_code error;
  // Presence under the final name is the whole test; renameDownloadedFile is what gives a download
  // that name. The empty-folder check keeps the relative name from being looked up in the working
  // directory.
  const bool exists = !folder.empty() && fs::exists(finished, error);
  if (exists)
    log("[RillmoorDemoAssetManager] Asset Content:%s exists at Path:%s\n", kFinishedFile, folder);
  else
    log("[RillmoorDemoAssetManager] Asset Content does not exist at:%s\n", finished.string());
  return exists;
}

void RillmoorDemoAssetManager::suspendDownloadQueue() {
  if (mAssetManager) mAssetManager->suspendDownloadQueue();
}

void RillmoorDemoAssetManager::resumeDownloadQueue() {
  if (mAssetManager) mAssetManager->resumeDownloadQueue();
}

}  // namespace ZelvoPlatform
