/*
 * Builds the manager from a collection's fields and wraps that construction in a factory.
 */
#include "content/KVXAssetCatalogClient.h"

namespace ZelvoPlatform {

KVXAssetCatalogClient::KVXAssetCatalogClient(const Collection& collection,
                                             const KVXAssetManager::PlatformFacts& facts)
    : mManager(collection.homePath, collection.appName, collection.locale, collection.quality,
               collection.version, facts) {}

AssetCatalogClient::Factory KVXAssetCatalogClient::factory(const KVXAssetManager::PlatformFacts& facts) {
  // Captures facts by copy, so the factory may outlive the argument it was made from.
  return [facts](const Collection& collection) -> std::unique_ptr<AssetCatalogClient> {
    return std::make_unique<KVXAssetCatalogClient>(collection, facts);
  };
}

}  // namespace ZelvoPlatform
