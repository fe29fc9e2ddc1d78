// The level-of-the-week packs, one per storyline, in ZEPT/"LevelOfWeek". It follows every
// reachability report the shell handles.
#pragma once

#include "content/PackAssetManager.h"
#include "services/ReachabilityListener.h"

namespace ZelvoPlatform {

class LevelOfWeekAssetManager : public PackAssetManager, public ReachabilityListener {
public:
  static const Settings kSettings;

  LevelOfWeekAssetManager(const std::string& zeptPath, const AssetCatalogClient::Factory& factory)
      : PackAssetManager(kSettings, zeptPath, factory) {}

  void setReachabilityStatus(int status) override { PackAssetManager::setReachabilityStatus(status); }
};

}  // namespace ZelvoPlatform
