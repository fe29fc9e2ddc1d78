// The ad client of tests and tools: its placements keep their state as the desktop's do and log
// each call as "<name> <call> ..."; a placement it is told to refuse is not made.
#pragma once

#include <set>
#include <string>

#include "services/AdClient.h"
#include "services/CallLog.h"

namespace ZelvoPlatform {

class RecordingAdClient : public AdClient {
public:
  explicit RecordingAdClient(CallLog& log) : mLog(log) {}

  // Placements are named by creation: "banner1", "banner2", "interstitial1" ...
  std::unique_ptr<AdPlacement> createBanner(const std::string& zone, const AdPlacement::Frame& frame,
                                            int anchor) override;
  std::unique_ptr<AdPlacement> createInterstitial(const std::string& zone) override;

  std::set<std::string> mRefused;  // placement names not to make

private:
  CallLog& mLog;
  int mBanners = 0;
  int mInterstitials = 0;
};

}  // namespace ZelvoPlatform
