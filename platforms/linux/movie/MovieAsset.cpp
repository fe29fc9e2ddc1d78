/*
 * Runs one load per asset: the caller's thread starts a worker, the worker probes the file and
 * raises an atomic flag, and a later run-loop turn joins it and calls the completion. Until that
 * turn the status stays at loading, even when the probe has ended.
 */
#include "movie/MovieAsset.h"

#include <algorithm>

#include "movie/MovieDecoder.h"

namespace ZelvoPlatform {

MovieAsset::~MovieAsset() {
  if (mWorker.joinable()) mWorker.join();
}

void MovieAsset::loadValuesAsynchronously(const std::vector<std::string>& keys,
                                          std::function<void()> completion) {
  if (mLoading || mLoaded) return;
  mKeys = keys;
  mCompletion = std::move(completion);
  mLoading = true;
  mWorker = std::thread([this] { probe(); });
}

void MovieAsset::probe() {
  MovieDecoder decoder;
  mPlayable = decoder.open(mPath);
  mHasTracks = mPlayable;
  mError = decoder.error();
  mAudioTracks = decoder.audioTrackIds();
  mProbed.store(true, std::memory_order_release);
}

void MovieAsset::cancelLoading() {
  // Only the callback is dropped: the worker runs on, and a later turn still marks the values
  // loaded.
  mCompletion = nullptr;
}

int MovieAsset::statusOfValue(const std::string& key) const {
  if (std::find(mKeys.begin(), mKeys.end(), key) == mKeys.end()) return StatusUnknown;
  if (!mLoaded) return mLoading ? StatusLoading : StatusUnknown;
  // A file that cannot be read has no tracks to report; "playable" is known either way.
  if (key == "tracks" && !mHasTracks) return StatusFailed;
  return StatusLoaded;
}

void MovieAsset::runTurn() {
  if (!mLoading || !mProbed.load(std::memory_order_acquire)) return;
  mWorker.join();
  mLoading = false;
  mLoaded = true;
  // Moved out first, so a completion that calls cancelLoading() does not destroy itself while
  // running.
  std::function<void()> completion = std::move(mCompletion);
  mCompletion = nullptr;
  if (completion) completion();
}

}  // namespace ZelvoPlatform
