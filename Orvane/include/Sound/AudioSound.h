// A sound of an audio system: decoded samples, or a stream read from its file while it plays.
// release() stops the channels that play it and deletes it.
#pragma once

#include "Sound/AudioKit.h"

namespace Orvane {

class AudioSystem;

class AudioSound {
public:
  virtual AudioKit::Result getSystemObject(AudioSystem** system) = 0;
  virtual AudioKit::Result getLength(unsigned* length, unsigned timeUnit) = 0;
  virtual AudioKit::Result setMode(unsigned mode) = 0;
  virtual AudioKit::Result getMode(unsigned* mode) = 0;
  virtual AudioKit::Result release() = 0;

protected:
  virtual ~AudioSound() {}
};

}  // namespace Orvane
