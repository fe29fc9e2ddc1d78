/*
 * Hands out plain AdPlacement objects that the caller owns; a banner takes over the given frame
 * and anchor, and the zone is ignored for both kinds. Both creators go through sayAbsent, whose
 * flag limits the log line to one per client.
 */
#include "services/LocalAdClient.h"

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

void LocalAdClient::sayAbsent() {
  if (mSaidAbsent) return;
  mSaidAbsent = true;
  Orvane::Logger::printf("ADS", Orvane::Logger::INFO,
                         "no ad network on this platform: placements show nothing\n");
}

std::unique_ptr<AdPlacement> LocalAdClient::createBanner(const std::string& /*zone*/,
                                                         const AdPlacement::Frame& frame, int anchor) {
  sayAbsent();
  auto banner = std::make_unique<AdPlacement>();
  banner->frame = frame;
  banner->anchor = anchor;
  return banner;
}

std::unique_ptr<AdPlacement> LocalAdClient::createInterstitial(const std::string& /*zone*/) {
  sayAbsent();
  return std::make_unique<AdPlacement>();
}

}  // namespace ZelvoPlatform
