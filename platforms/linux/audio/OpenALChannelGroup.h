// A channel group of an OpenAL system: its pause, mute and volume act on every channel in it.
// Owned by its system.
#pragma once

#include <string>

#include "Sound/AudioChannelGroup.h"

namespace ZelvoPlatform {

class OpenALAudioSystem;

class OpenALChannelGroup : public Orvane::AudioChannelGroup {
public:
  OpenALChannelGroup(OpenALAudioSystem* system, const std::string& name) : mSystem(system), mName(name) {}
  ~OpenALChannelGroup() override = default;

  Orvane::AudioKit::Result setPaused(bool paused) override;
  Orvane::AudioKit::Result getPaused(bool* paused) override;
  Orvane::AudioKit::Result setMute(bool mute) override;
  Orvane::AudioKit::Result getMute(bool* mute) override;
  Orvane::AudioKit::Result setVolume(float volume) override;
  Orvane::AudioKit::Result getVolume(float* volume) override;
  Orvane::AudioKit::Result stop() override;
  Orvane::AudioKit::Result release() override;

  bool paused() const { return mPaused; }
  // What the group multiplies its channels' volumes by.
  float gain() const { return mMuted ? 0.0f : mVolume; }
  const std::string& name() const { return mName; }

private:
  OpenALAudioSystem* mSystem;
  std::string mName;
  bool mPaused = false;
  bool mMuted = false;
  float mVolume = 1.0f;
};

}  // namespace ZelvoPlatform
