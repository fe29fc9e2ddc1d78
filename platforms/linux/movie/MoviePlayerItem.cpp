/*
 * Moves an item once from unknown to ready or failed, and passes on its end.
 */
#include "movie/MoviePlayerItem.h"

namespace ZelvoPlatform {

void MoviePlayerItem::setStatusObserver(std::function<void(int)> observer) {
  mStatusObserver = std::move(observer);
  if (mStatusObserver) mStatusObserver(mStatus);
}

void MoviePlayerItem::setStatus(int status) {
  mStatus = status;
  if (mStatusObserver) mStatusObserver(status);
}

void MoviePlayerItem::prepare(int sampleRate) {
  if (mStatus != StatusUnknown) return;
  // Advancing to 0 decodes the first picture, so a ready item has one to show.
  if (!mDecoder.open(mAsset->path()) || !mDecoder.advanceTo(0)) {
    setStatus(StatusFailed);
    return;
  }
  // Missing sound is no failure: the item becomes ready with no samples.
  if (sampleRate > 0 && mDecoder.decodeAudio(sampleRate, mSound)) mSoundRate = sampleRate;
  setStatus(StatusReadyToPlay);
}

void MoviePlayerItem::reachedEnd() {
  if (mEnded) return;
  mEnded = true;
  if (mEndObserver) mEndObserver();
}

}  // namespace ZelvoPlatform
