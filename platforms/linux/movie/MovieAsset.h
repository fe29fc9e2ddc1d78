// A movie file and what is known of it. Its values ("tracks", "playable") are read on a worker
// thread; the completion runs on the main thread, on the run-loop turn after the worker ends
// (the asset is a turn source of the main run loop). A cancelled load never completes.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/TurnSource.h"

namespace ZelvoPlatform {

class MovieAsset : public TurnSource {
public:
  enum ValueStatus { StatusUnknown = 0, StatusLoading = 1, StatusLoaded = 2, StatusFailed = 3 };

  explicit MovieAsset(const std::string& path) : mPath(path) {}
  ~MovieAsset() override;
  MovieAsset(const MovieAsset&) = delete;
  MovieAsset& operator=(const MovieAsset&) = delete;

  void loadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
  void cancelLoading();
  int statusOfValue(const std::string& key) const;
  bool playable() const { return mPlayable; }
  const std::string& path() const { return mPath; }
  // Why the file is not playable.
  const std::string& error() const { return mError; }
  const std::vector<int>& audioTrackIds() const { return mAudioTracks; }

  void runTurn() override;

private:
  void probe();

  std::string mPath;
  std::vector<std::string> mKeys;
  std::function<void()> mCompletion;
  std::thread mWorker;
  std::atomic<bool> mProbed{false};
  bool mLoading = false;
  bool mLoaded = false;
  // Written by the worker before mProbed, read on the main thread after it.
  bool mPlayable = false;
  bool mHasTracks = false;
  std::string mError;
  std::vector<int> mAudioTracks;
};

}  // namespace ZelvoPlatform
