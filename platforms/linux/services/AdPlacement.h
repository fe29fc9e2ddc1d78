// One ad placement (a banner or a full-screen interstitial) as the shell drives it: it keeps what
// it is told (hidden, paused, the request's targeting text, the banner's centre). Shown ads are
// the ad network's business; a placement here fetches and draws nothing.
#pragma once

#include <string>

namespace ZelvoPlatform {

class AdPlacement {
public:
  struct Frame {
    float x = 0, y = 0, width = 0, height = 0;
  };

  virtual ~AdPlacement() = default;

  virtual void setHidden(bool hidden) { mHidden = hidden; }
  virtual void setPaused(bool paused) { mPaused = paused; }
  virtual void setTargetingText(const std::string& text) { mTargetingText = text; }
  virtual void showAd() { ++mShowRequests; }
  virtual void cacheAd() { ++mCacheRequests; }
  virtual void setCenter(float x, float y);

  bool hidden() const { return mHidden; }
  bool paused() const { return mPaused; }
  const std::string& targetingText() const { return mTargetingText; }
  int showRequests() const { return mShowRequests; }
  int cacheRequests() const { return mCacheRequests; }
  // A banner's frame in points; an interstitial's stays empty.
  Frame frame;
  int anchor = 0;

private:
  bool mHidden = false;
  bool mPaused = false;
  std::string mTargetingText;
  int mShowRequests = 0;
  int mCacheRequests = 0;
};

}  // namespace ZelvoPlatform
