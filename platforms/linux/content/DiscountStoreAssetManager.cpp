/*
 * Supplies the discount store's folder, collection, catalog file and marker to the shared pack
 * manager.
 */
#include "content/DiscountStoreAssetManager.h"

namespace ZelvoPlatform {

const PackAssetManager::Settings DiscountStoreAssetManager::kSettings = {
    "DiscountStore", "discountstore", "DiscountStoreLocalZeptCatalog.plist", "isDiscountStoreAsset"};

}  // namespace ZelvoPlatform
