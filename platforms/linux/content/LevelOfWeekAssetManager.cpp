/*
 * Supplies the level-of-the-week folder, collection, catalog file and marker.
 */
#include "content/LevelOfWeekAssetManager.h"

namespace ZelvoPlatform {

const PackAssetManager::Settings LevelOfWeekAssetManager::kSettings = {
    "LevelOfWeek", "brellow_lotw", "LOTWZeptCatalog.plist", "isLOTWAsset"};

}  // namespace ZelvoPlatform
