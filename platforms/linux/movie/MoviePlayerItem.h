// One playing of a movie asset: its decoder, its decoded sound and its audio mix (muted or not).
// The status is unknown until the player first prepares the item, then ready or failed; the
// status observer hears the current status at once and every change; the end observer hears the
// end once. The asset is shared with whoever made it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "movie/MovieAsset.h"
#include "movie/MovieDecoder.h"

namespace ZelvoPlatform {

class MoviePlayerItem {
public:
  enum Status { StatusUnknown = 0, StatusReadyToPlay = 1, StatusFailed = 2 };

  explicit MoviePlayerItem(std::shared_ptr<MovieAsset> asset) : mAsset(std::move(asset)) {}

  void setStatusObserver(std::function<void(int status)> observer);
  void setEndObserver(std::function<void()> observer) { mEndObserver = std::move(observer); }
  // The audio mix: every audio track at volume 0 from time zero.
  void setAudioMuted(bool muted) { mAudioMuted = muted; }
  bool audioMuted() const { return mAudioMuted; }

  int status() const { return mStatus; }
  const MovieAsset& asset() const { return *mAsset; }
  // Opens the decoder and decodes the sound at the rate; reports the new status.
  void prepare(int sampleRate);
  MovieDecoder& decoder() { return mDecoder; }
  const std::vector<float>& sound() const { return mSound; }
  int soundRate() const { return mSoundRate; }
  void reachedEnd();

private:
  void setStatus(int status);

  std::shared_ptr<MovieAsset> mAsset;
  MovieDecoder mDecoder;
  std::vector<float> mSound;
  int mSoundRate = 0;
  int mStatus = StatusUnknown;
  bool mAudioMuted = false;
  bool mEnded = false;
  std::function<void(int)> mStatusObserver;
  std::function<void()> mEndObserver;
};

}  // namespace ZelvoPlatform
