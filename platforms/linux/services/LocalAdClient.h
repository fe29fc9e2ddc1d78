// The desktop has no ad network: placements are made and keep their state, but no ad is ever
// fetched or drawn. Says so once, at the first placement.
#pragma once

#include "services/AdClient.h"

namespace ZelvoPlatform {

class LocalAdClient : public AdClient {
public:
  std::unique_ptr<AdPlacement> createBanner(const std::string& zone, const AdPlacement::Frame& frame,
                                            int anchor) override;
  std::unique_ptr<AdPlacement> createInterstitial(const std::string& zone) override;

private:
  void sayAbsent();
  bool mSaidAbsent = false;
};

}  // namespace ZelvoPlatform
