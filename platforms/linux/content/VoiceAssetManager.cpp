/*
 * Keeps the voice-over pack of one language on disk and fetches it over Wi-Fi only. A request
 * leads to the server's answer, which looks up mCurrentAssetName, records the pack or queues its
 * download, and first removes the previous language. When the pack is in place,
 * saveZEPTAssetCatalogToDisk marks it installed, clears the name and writes the catalog. An empty
 * name makes the answer, the size update and deleteZipFile do nothing.
 */
#include "content/VoiceAssetManager.h"

#include <filesystem>

#include "settings/GameSettings.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "foundation/ReachabilityClient.h"

namespace ZelvoPlatform {

namespace fs = std::filesystem;

const char* const VoiceAssetManager::kKindKey = "isVoiceOverAsset";

namespace {

const char* const kFolder = "Localized_VO";
const char* const kCatalogFile = "VOLocalZeptCatalog.plist";

// The delete operations find the pack from the user's folder, as the shell's other paths do.
fs::path packFolder() {
  return fs::path(Zelvo::GameSettings::UserStoreBasePath) / "ZEPT" / kFolder;
}

}  // namespace

VoiceAssetManager::VoiceAssetManager(const std::string& zeptPath, const AssetCatalogClient::Factory& factory,
                                     ReachabilityClient* reachability)
    : mReachability(reachability) {
  const fs::path home = fs::path(zeptPath) / kFolder;
  std::error_code error;
  // Makes the last folder level only, so zeptPath must exist. On failure the client stays null and
  // the content folder is not added to the file manager.
  if (!fs::exists(home, error) && !fs::create_directory(home, error)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "cannot make %s: %s; no voice-over downloads\n",
                           home.c_str(), error.message().c_str());
    return;
  }
  AssetCatalogClient::Collection collection;
  collection.homePath = home.string();
  collection.appName = "zidivodevod-od-e2";
  mAssetManager = AssetCatalogClient::open(factory, collection);
  // Lets the game's file lookups find the unpacked voice files; it is done even when no client
  // could be opened, so a pack already on disk stays usable.
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath((home / "Content").string(), 0);
  mLocalCatalogSavePath = (fs::path(zeptPath) / kCatalogFile).string();
  // A restored catalog keeps its installed marks, so later requests do not ask for it to be
  // rebuilt from the server's list.
  if (mAssetManager && mAssetManager->restoreIfPresent(mLocalCatalogSavePath))
    mBuildLocalAssetCatalog = false;
}

VoiceAssetManager::~VoiceAssetManager() = default;

bool VoiceAssetManager::onWiFi() const {
  // Without a reachability client this is false, so no voice-over is requested or downloaded.
  return mReachability != nullptr &&
         mReachability->internetConnectionStatus() == ReachabilityClient::ReachableViaWiFi;
}

void VoiceAssetManager::requestZEPTAssetCatalog() {
  if (!mAssetManager || !onWiFi()) return;
  // Cleared only once a request is really made; without a client or Wi-Fi the flag keeps its
  // value.
  mShouldRequestZEPTCatalog = false;
  mAssetManager->downloadAssetCatalogFromServerBuildAssetCatalog(mBuildLocalAssetCatalog, this);
}

// A pack is only recorded on the answer that first lists it; the next one fetches it.
void VoiceAssetManager::assetManagerServerListDidFinishLoading() {
  if (!mAssetManager || mCurrentAssetName.empty()) return;
  const AssetCatalogClient::Asset asset = mAssetManager->firstServerAsset(mCurrentAssetName);
  if (!asset) return;
  // Set before any of the early returns below, so the size is known even when this answer queues
  // nothing.
  mNumBytesForDownload = asset->fileSizeCompressed;
  AssetCatalogClient::LocalCatalog& catalog = mAssetManager->currentLocalAssetCatalog();
  const auto local = catalog.find(asset->assetName);
  if (local == catalog.end()) {
    catalog[asset->assetName] = asset;
    return;
  }
  // Wi-Fi may have gone since the request was made, so it is tested again before the old pack is
  // deleted.
  if (!mAssetManager->needsDownload(asset->assetName) || !onWiFi()) return;
  // Must come after needsDownload: it marks every record as not installed, so running it first
  // would make a current pack look due for download.
  deletePreviousLanguageVO();
  const PlistValue userInfo = AssetCatalogClient::downloadUserInfo(asset, kKindKey);
  if (!mAssetManager->downloadAssetNamed(asset->assetName,
                                         mAssetManager->latestVersionForAssetNamed(asset->assetName), true,
                                         false, userInfo))
    AssetCatalogClient::reportDownloadFailed(
        userInfo, "the voice-over asset " + asset->assetName + " has no file to download into");
}

void VoiceAssetManager::reAssignNumOfBytes() {
  if (!mAssetManager || mCurrentAssetName.empty()) return;
  const AssetCatalogClient::Asset asset = mAssetManager->firstServerAsset(mCurrentAssetName);
  // Updates the size alone and queues nothing; an unlisted name leaves the old value.
  if (asset) mNumBytesForDownload = asset->fileSizeCompressed;
}

void VoiceAssetManager::saveZEPTAssetCatalogToDisk(const std::string& zeptPath) {
  if (!mAssetManager) return;
  const AssetCatalogClient::Asset asset = mAssetManager->assetNamed(mCurrentAssetName);
  // Marked before the save, so the file on disk carries the installed state, and looked up before
  // the name is cleared.
  if (asset) asset->isInstalled = true;
  mCurrentAssetName.clear();
  mAssetManager->saveLocalAssetCatalogStateToFileAtPath((fs::path(zeptPath) / kCatalogFile).string());
}

void VoiceAssetManager::deletePreviousLanguageVO() {
  const fs::path content = packFolder() / "Content";
  std::error_code error;
  // With no content folder there is nothing to undo: the records and the saved catalog stay as
  // they are.
  if (!fs::exists(content, error)) return;
  fs::remove_all(content, error);
  if (!mAssetManager) return;
  // The folder is shared by all languages, so once it is gone no record may still count as
  // installed.
  for (const auto& entry : mAssetManager->currentLocalAssetCatalog())
    if (entry.second) entry.second->isInstalled = false;
  // Saved at once, so that a restart does not restore marks for files that have been deleted.
  mAssetManager->saveLocalAssetCatalogStateToFileAtPath(
      (fs::path(Zelvo::GameSettings::UserStoreBasePath) / "ZEPT" / kCatalogFile).string());
}

void VoiceAssetManager::deleteZipFile() {
  if (mCurrentAssetName.empty()) return;
  // The name is the service's: it must name a file of the pack folder, nothing above it.
  const fs::path archive = fs::path(mCurrentAssetName + ".zip");
  // "a/b" becomes "a/b.zip", which has the parent "a" and is refused; "voice" becomes "voice.zip"
  // and passes.
  if (archive.has_parent_path() || archive.filename() != archive) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "voice-over asset name %s is not a file name\n",
                           mCurrentAssetName.c_str());
  } else {
    std::error_code error;
    fs::remove(packFolder() / archive, error);
  }
  // Runs even when the archive name was refused, so the unpacked content goes either way.
  deletePreviousLanguageVO();
}

void VoiceAssetManager::suspendDownloadQueue() {
  if (mAssetManager) mAssetManager->suspendDownloadQueue();
}

void VoiceAssetManager::resumeDownloadQueue() {
  if (mAssetManager) mAssetManager->resumeDownloadQueue();
}

}  // namespace ZelvoPlatform
