// One audio output of the kit: it makes channel groups, sounds from bytes in memory and streams
// from local files, plays them on channels and mixes them. The system owns its groups, sounds and
// channels; release() ends it, and what outlives it (a sound or channel someone still holds)
// answers ERR_INVALID_HANDLE from then on.
#pragma once

#include "Containers/SharedPtr.h"
#include "Sound/AudioKit.h"

namespace Orvane {

class AudioChannel;
class AudioChannelGroup;
class AudioSound;

class AudioSystem {
public:
  struct MemoryUsageDetails {
    unsigned other;
    unsigned system;
    unsigned plugins;
    unsigned codec;
    unsigned channel;
    unsigned channelGroup;
    unsigned file;
    unsigned sound;
    unsigned streamBuffer;
  };

  virtual ~AudioSystem() {}

  virtual AudioKit::Result getVersion(unsigned* version) = 0;
  virtual AudioKit::Result init(int maxChannels, unsigned flags) = 0;
  virtual AudioKit::Result getSoftwareFormat(int* sampleRate, int* format, int* outputChannels,
                                             int* maxInputChannels, int* resampleMethod, int* bits) = 0;
  // Only before init: the output is fixed once it runs.
  virtual AudioKit::Result setSoftwareFormat(int sampleRate, int format, int outputChannels,
                                             int maxInputChannels, int resampleMethod) = 0;
  virtual AudioKit::Result createChannelGroup(const char* name, AudioChannelGroup** group) = 0;
  // Decodes the bytes at once; the caller keeps and frees them.
  virtual AudioKit::Result createSound(const char* data, unsigned length, unsigned mode,
                                       AudioSound** sound) = 0;
  // Opens a local file (never a URL or a command) and reads it as it plays.
  virtual AudioKit::Result createStream(const char* path, unsigned mode, AudioSound** sound) = 0;
  virtual AudioKit::Result playSound(AudioSound* sound, bool paused, SharedPtr<AudioChannel>* channel) = 0;
  virtual AudioKit::Result update() = 0;
  virtual AudioKit::Result getMemoryInfo(unsigned memoryBits, unsigned eventBits, unsigned* total,
                                         MemoryUsageDetails* details) = 0;
  virtual AudioKit::Result close() = 0;
  // Closes when still open and deletes the system.
  virtual AudioKit::Result release() = 0;
};

}  // namespace Orvane
