// One loaded sound of the audio kit. Held through SharedPtr by the catalogue entry and by every
// instance made from it, so the sound stays in memory while any of them remains.
#pragma once

namespace Orvane {

class AudioSound;

class SoundResource {
public:
  explicit SoundResource(AudioSound* sound) : mSound(sound) {}
  ~SoundResource();

  AudioSound* mSound;

private:
  SoundResource(const SoundResource&) = delete;
  SoundResource& operator=(const SoundResource&) = delete;
};

}  // namespace Orvane
