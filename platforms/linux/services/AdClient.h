// The ad-mediation client as the shell's ad glue uses it: it makes the banners and interstitials
// of the game's zones. LocalAdClient is the desktop's; RecordingAdClient stands in for it in tests
// and tools. The identifiers are settings of the build.
#pragma once

#include <memory>
#include <string>

#include "services/AdPlacement.h"

namespace ZelvoPlatform {

class AdClient {
public:
  virtual ~AdClient() = default;

  // Null when the placement cannot be made.
  virtual std::unique_ptr<AdPlacement> createBanner(const std::string& zone, const AdPlacement::Frame& frame,
                                                    int anchor) = 0;
  virtual std::unique_ptr<AdPlacement> createInterstitial(const std::string& zone) = 0;
};

}  // namespace ZelvoPlatform
