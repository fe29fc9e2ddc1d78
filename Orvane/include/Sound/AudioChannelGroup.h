// A named set of channels that is paused, muted, given a volume or stopped as a whole. Owned by its
// system; release() moves its channels to the master group and deletes it.
#pragma once

#include "Sound/AudioKit.h"

namespace Orvane {

class AudioChannelGroup {
public:
  virtual AudioKit::Result setPaused(bool paused) = 0;
  virtual AudioKit::Result getPaused(bool* paused) = 0;
  virtual AudioKit::Result setMute(bool mute) = 0;
  virtual AudioKit::Result getMute(bool* mute) = 0;
  virtual AudioKit::Result setVolume(float volume) = 0;
  virtual AudioKit::Result getVolume(float* volume) = 0;
  virtual AudioKit::Result stop() = 0;
  virtual AudioKit::Result release() = 0;

protected:
  virtual ~AudioChannelGroup() {}
};

}  // namespace Orvane
