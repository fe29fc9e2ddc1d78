/*
 * Makes ad placements that write their calls to a shared log. The client numbers banners and
 * interstitials separately, logs the creation, then returns null for a refused name or a
 * RecordingPlacement writing to the same log. Each override of the placement runs the AdPlacement
 * version first and then adds its line. The log is held by reference, so it has to outlive the
 * client and its placements.
 */
#include "services/RecordingAdClient.h"

namespace ZelvoPlatform {

namespace {

class RecordingPlacement : public AdPlacement {
public:
  RecordingPlacement(CallLog& log, const std::string& name) : mLog(log), mName(name) {}

  void setHidden(bool hidden) override {
    AdPlacement::setHidden(hidden);
    mLog.push_back(mName + " hidden " + (hidden ? "1" : "0"));
  }
  void setPaused(bool paused) override {
    AdPlacement::setPaused(paused);
    mLog.push_back(mName + " paused " + (paused ? "1" : "0"));
  }
  void setTargetingText(const std::string& text) override {
    AdPlacement::setTargetingText(text);
    mLog.push_back(mName + " targeting " + text);
  }
  void showAd() override {
    AdPlacement::showAd();
    mLog.push_back(mName + " showAd");
  }
  void cacheAd() override {
    AdPlacement::cacheAd();
    mLog.push_back(mName + " cacheAd");
  }
  void setCenter(float x, float y) override {
    AdPlacement::setCenter(x, y);
    // std::to_string prints six decimals, so a float pair 1.5 and 2 logs as "1.500000,2.000000".
    mLog.push_back(mName + " center " + std::to_string(x) + "," + std::to_string(y));
  }

private:
  CallLog& mLog;
  std::string mName;
};

}  // namespace

std::unique_ptr<AdPlacement> RecordingAdClient::createBanner(const std::string& /*zone*/,
                                                             const AdPlacement::Frame& frame, int anchor) {
  const std::string name = "banner" + std::to_string(++mBanners);
  mLog.push_back("createBanner " + name + " " + std::to_string(frame.x) + "," + std::to_string(frame.y) +
                 " " + std::to_string(frame.width) + "x" + std::to_string(frame.height) + " anchor " +
                 std::to_string(anchor));
  // Checked after counting and logging, so a refused banner1 is still on record and the next
  // banner is banner2.
  if (mRefused.count(name) != 0) return nullptr;
  auto banner = std::make_unique<RecordingPlacement>(mLog, name);
  banner->frame = frame;
  banner->anchor = anchor;
  return banner;
}

std::unique_ptr<AdPlacement> RecordingAdClient::createInterstitial(const std::string& /*zone*/) {
  const std::string name = "interstitial" + std::to_string(++mInterstitials);
  mLog.push_back("createInterstitial " + name);
  if (mRefused.count(name) != 0) return nullptr;
  return std::make_unique<RecordingPlacement>(mLog, name);
}

}  // namespace ZelvoPlatform
