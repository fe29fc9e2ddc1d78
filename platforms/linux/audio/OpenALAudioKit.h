// Our audio kit for Linux: systems that mix through OpenAL Soft and decode with libsndfile. The
// shell owns one for the whole run and installs it in the sound manager. It keeps the kit-wide
// memory figures; there is no other audio on a desktop to give way to.
#pragma once

#include "Sound/AudioKit.h"

namespace ZelvoPlatform {

class OpenALAudioKit : public Orvane::AudioKit {
public:
  // The interface revision the engine asks for.
  static const unsigned kVersion = 0x00043600;

  ~OpenALAudioKit() override = default;

  Result createSystem(Orvane::AudioSystem** system) override;
  Result getMemoryStats(int* current, int* maximum, bool blocking) override;
  Result otherAudioIsPlaying(bool* playing) override;

  // Sounds and streams report what they hold.
  void addMemory(long bytes);
  long currentMemory() const { return mCurrentMemory; }

private:
  long mCurrentMemory = 0;
  long mMaximumMemory = 0;
};

}  // namespace ZelvoPlatform
