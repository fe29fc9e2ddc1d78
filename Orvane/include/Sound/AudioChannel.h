// One play of a sound. Shared by the system (while it plays) and by whoever asked for it, so a
// handle stays safe to call after the sound ended: it then reports that it no longer plays, and
// its setters answer ERR_INVALID_HANDLE.
#pragma once

#include "Sound/AudioKit.h"

namespace Orvane {

class AudioChannelGroup;

class AudioChannel {
public:
  virtual ~AudioChannel() {}

  // Null puts the channel in the system's master group.
  virtual AudioKit::Result setChannelGroup(AudioChannelGroup* group) = 0;
  virtual AudioKit::Result getFrequency(float* frequency) = 0;
  virtual AudioKit::Result setFrequency(float frequency) = 0;
  virtual AudioKit::Result setVolume(float volume) = 0;
  virtual AudioKit::Result getVolume(float* volume) = 0;
  virtual AudioKit::Result setPaused(bool paused) = 0;
  // The channel's own flag; its group's pause is not counted.
  virtual AudioKit::Result getPaused(bool* paused) = 0;
  // True from the play until the sound ends or the channel stops, paused or not.
  virtual AudioKit::Result isPlaying(bool* playing) = 0;
  virtual AudioKit::Result getMode(unsigned* mode) = 0;
  virtual AudioKit::Result setMode(unsigned mode) = 0;
  virtual AudioKit::Result stop() = 0;
};

}  // namespace Orvane
