// Plays one item at a time on the game's clock: tick() moves it by the frame's time, so a headless
// run plays the same frames every time. Its sound goes through the engine's audio system (the
// installed audio kit) outside the game's channel groups, so the game's pauses and music volume
// leave it alone. A seek is exact and completes on the next tick; replacing the item drops it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Containers/SharedPtr.h"
#include "movie/MediaTime.h"
#include "movie/MoviePlayerItem.h"

namespace Orvane {
class AudioChannel;
class AudioSound;
}  // namespace Orvane

namespace ZelvoPlatform {

class MoviePlayer {
public:
  static const int32_t kTimescale = 600;
  static const int kSoundRate = 22050;

  explicit MoviePlayer(std::shared_ptr<MoviePlayerItem> item);
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  MoviePlayerItem* currentItem() const { return mItem.get(); }
  void replaceCurrentItem(std::shared_ptr<MoviePlayerItem> item);
  void play();
  void pause();
  float rate() const { return mRate; }
  MediaTime currentTime() const;
  void seekToTime(const MediaTime& time, std::function<void(bool finished)> completion);

  void tick(float seconds);
  // The frame that shows now, frameWidth() x frameHeight() RGBA pixels, top row first; null
  // before the item is ready.
  const uint8_t* frame() const;
  int frameWidth() const;
  int frameHeight() const;

private:
  void startSound();
  void stopSound();

  std::shared_ptr<MoviePlayerItem> mItem;
  double mTime = 0;
  float mRate = 0;
  bool mSeekPending = false;
  double mSeekTime = 0;
  std::function<void(bool)> mSeekCompletion;
  Orvane::AudioSound* mSound = nullptr;
  Orvane::SharedPtr<Orvane::AudioChannel> mChannel;
  std::vector<char> mSoundBytes;
};

}  // namespace ZelvoPlatform
