/*
 * Builds the shared helpers of a catalog client on its virtual calls, so they work alike over
 * whichever client the factory returns. A download's user info takes its record in under kAssetKey
 * and assetOf reads it back out, which ties a later notification to the catalog entry it concerns.
 */
#include "content/AssetCatalogClient.h"

#include <filesystem>
#include <memory>

#include "KVXAssetDownloadItem.h"
#include "KVXAssetDownloader.h"
#include "Utilities/Logger.h"
#include "foundation/MainThread.h"

namespace ZelvoPlatform {

const char* const AssetCatalogClient::kAssetKey = "kvxasset_name";

std::unique_ptr<AssetCatalogClient> AssetCatalogClient::open(const Factory& factory,
                                                             const Collection& collection) {
  // An empty std::function would throw when called, so it gives null just as a factory that
  // returns null does; callers must test the result.
  if (!factory) return nullptr;
  std::unique_ptr<AssetCatalogClient> client = factory(collection);
  if (!client) return nullptr;
  client->setNetworkReachabilityMode(0);
  client->setMaxConcurrentDownloads(1);
  return client;
}

AssetCatalogClient::Asset AssetCatalogClient::assetNamed(const std::string& name) {
  const LocalCatalog& catalog = currentLocalAssetCatalog();
  // A plain find, because operator[] would add a null record for an unknown name.
  const auto found = catalog.find(name);
  return found != catalog.end() ? found->second : nullptr;
}

AssetCatalogClient::Asset AssetCatalogClient::firstServerAsset(const std::string& name) const {
  for (const Asset& asset : serverAssetCatalog())
    if (asset && asset->assetName == name) return asset;
  return nullptr;
}

bool AssetCatalogClient::needsDownload(const std::string& name) {
  if (serverHasNewerVersionForAssetNamed(name)) return true;
  const Asset local = assetNamed(name);
  // A name missing from the local catalog gives false here, so new server assets must be added to
  // the catalog before this test can select them.
  return local && !local->isInstalled;
}

void AssetCatalogClient::addUnknownServerAssets() {
  LocalCatalog& catalog = currentLocalAssetCatalog();
  // Copies the pointer, not the record, so marking the local entry installed also marks the server
  // list's entry.
  for (const Asset& asset : serverAssetCatalog())
    if (asset && catalog.find(asset->assetName) == catalog.end()) catalog[asset->assetName] = asset;
}

bool AssetCatalogClient::restoreIfPresent(const std::string& path) {
  std::error_code error;
  // The error_code overload does not throw; a path that cannot be examined counts as absent and
  // nothing is restored.
  return std::filesystem::exists(path, error) && restoreLocalAssetCatalogStateFromFileAtPath(path);
}

PlistValue AssetCatalogClient::downloadUserInfo(const Asset& asset, const std::string& kindKey) {
  PlistValue info;
  info[kAssetKey] = KVXAsset::plistObject(asset);
  info[kindKey] = PlistValue("YES");
  return info;
}

void AssetCatalogClient::reportDownloadFailed(const PlistValue& userInfo, const std::string& reason) {
  Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "download not started: %s\n", reason.c_str());
  URLError error;
  error.domain = KVXAssetManager::kErrorDomain;
  error.code = KVXAssetDownloader::kErrorDestinationNotCreated;
  error.description = reason;
  auto item = std::make_shared<KVXAssetDownloadItem>("", "", false, false, userInfo);
  // The lambda runs after this method has returned, so it holds item and error by value.
  MainThread::perform([item, error]() {
    KVXAssetDownloader::postForItem(DownloadFailedNotification, item, KVXAssetDownloader::userInfoForError(error));
  });
}

AssetCatalogClient::Asset AssetCatalogClient::assetOf(const PlistValue& userInfo) {
  const PlistValue* record = userInfo.find(kAssetKey);
  return record != nullptr ? KVXAsset::fromPlistObject(*record) : nullptr;
}

}  // namespace ZelvoPlatform
