// The test double of the audio kit: the same OpenAL systems, but over OpenAL Soft's loopback
// device, which mixes only when asked and hands the samples back. Tests render a stretch of time
// and look at what sounded: whether, where it starts and stops, and how loud. Needs no sound card.
#pragma once

#include <vector>

#include "audio/OpenALAudioKit.h"
#include "audio/OpenALAudioSystem.h"

namespace ZelvoPlatform {

class LoopbackAudioSystem;

class LoopbackAudioKit : public OpenALAudioKit {
public:
  // Mono float output at sampleRate, mixed only by render().
  explicit LoopbackAudioKit(int sampleRate = 22050) : mSampleRate(sampleRate) {}

  Result createSystem(Orvane::AudioSystem** system) override;

  // Mixes the next frames of the system made last and returns them; empty when there is none.
  std::vector<float> render(int frames);
  // Renders seconds of output in frame-sized steps with an update between them, as the game does.
  std::vector<float> play(float seconds, float frameSeconds = 1.0f / 60.0f);
  int sampleRate() const { return mSampleRate; }
  LoopbackAudioSystem* system() const { return mSystem; }
  void systemReleased(LoopbackAudioSystem* system);
  int systemsCreated() const { return mSystemsCreated; }

private:
  int mSampleRate;
  int mSystemsCreated = 0;
  LoopbackAudioSystem* mSystem = nullptr;
};

class LoopbackAudioSystem : public OpenALAudioSystem {
public:
  LoopbackAudioSystem(LoopbackAudioKit& kit, int sampleRate);
  ~LoopbackAudioSystem() override;

  // False when the system is not running.
  bool render(float* out, int frames);

protected:
  ALCdevice* openDevice(int sampleRate, std::vector<ALCint>& attributes) override;
  ALCcontext* createContext(ALCdevice* device, const ALCint* attributes) override;
  void closeDevice(ALCdevice* device, ALCcontext* context) override;

private:
  LoopbackAudioKit& mLoopbackKit;
  int mSampleRate;
  // Taken from the idle ones of its rate, if any.
  ALCcontext* mKeptContext = nullptr;
};

}  // namespace ZelvoPlatform
