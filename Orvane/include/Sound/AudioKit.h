// The audio kit the sound manager plays through: a maker of audio systems, with the kit-wide
// memory figures, the device's other-audio check and the texts of its result codes. The platform
// installs one (SoundManager::setAudioKit) before the manager starts; the kit outlives every system
// it made. Nothing but the sound manager and its instances calls a kit.
#pragma once

namespace Orvane {

class AudioSystem;

class AudioKit {
public:
  enum Result {
    OK = 0,
    ERR_INVALID_PARAM = 1,
    ERR_INVALID_HANDLE = 2,
    ERR_INITIALIZED = 3,
    ERR_UNINITIALIZED = 4,
    ERR_OUTPUT_INIT = 5,
    ERR_CHANNEL_ALLOC = 6,
    ERR_FILE_NOTFOUND = 7,
    ERR_FILE_BAD = 8,
    ERR_FORMAT = 9,
    ERR_MEMORY = 10,
    ERR_UNSUPPORTED = 11,
    RESULT_COUNT = 12
  };

  // Mode bits of sounds, streams and channels.
  enum Mode : unsigned {
    MODE_LOOP_OFF = 0x1,
    MODE_LOOP_NORMAL = 0x2,
    MODE_SOFTWARE = 0x40,
    MODE_CREATECOMPRESSEDSAMPLE = 0x200,
    MODE_OPENMEMORY = 0x800,
    MODE_LOWMEM = 0x08000000
  };

  enum TimeUnit : unsigned { TIMEUNIT_MS = 1 };

  virtual ~AudioKit() {}

  virtual Result createSystem(AudioSystem** system) = 0;
  // Bytes the kit holds now and at most so far.
  virtual Result getMemoryStats(int* current, int* maximum, bool blocking) = 0;
  // Whether audio of another program plays (the player's own music).
  virtual Result otherAudioIsPlaying(bool* playing) = 0;

  // "Unknown error." for codes the kit does not have.
  static const char* errorString(int result);
};

}  // namespace Orvane
