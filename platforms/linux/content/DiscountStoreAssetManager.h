// The discount-store pack in ZEPT/"DiscountStore". It keeps the reachability status the shell
// gave with the last start of its downloads.
#pragma once

#include "content/PackAssetManager.h"

namespace ZelvoPlatform {

class DiscountStoreAssetManager : public PackAssetManager {
public:
  static const Settings kSettings;

  DiscountStoreAssetManager(const std::string& zeptPath, const AssetCatalogClient::Factory& factory)
      : PackAssetManager(kSettings, zeptPath, factory) {}
};

}  // namespace ZelvoPlatform
