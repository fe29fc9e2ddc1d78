// One play of a sound on an OpenAL source. The system lends the source while the channel plays
// and takes it back when the sound ends or the channel stops; the channel object itself lives as
// long as a handle to it, so late calls are safe and answer ERR_INVALID_HANDLE.
#pragma once

#include <AL/al.h>

#include "Sound/AudioChannel.h"
#include "audio/OpenALSound.h"

namespace ZelvoPlatform {

class OpenALAudioSystem;
class OpenALChannelGroup;

class OpenALChannel : public Orvane::AudioChannel {
public:
  OpenALChannel(OpenALAudioSystem* system, OpenALSound* sound, ALuint source, OpenALChannelGroup* group);
  ~OpenALChannel() override;

  Orvane::AudioKit::Result setChannelGroup(Orvane::AudioChannelGroup* group) override;
  Orvane::AudioKit::Result getFrequency(float* frequency) override;
  Orvane::AudioKit::Result setFrequency(float frequency) override;
  Orvane::AudioKit::Result setVolume(float volume) override;
  Orvane::AudioKit::Result getVolume(float* volume) override;
  Orvane::AudioKit::Result setPaused(bool paused) override;
  Orvane::AudioKit::Result getPaused(bool* paused) override;
  Orvane::AudioKit::Result isPlaying(bool* playing) override;
  Orvane::AudioKit::Result getMode(unsigned* mode) override;
  Orvane::AudioKit::Result setMode(unsigned mode) override;
  Orvane::AudioKit::Result stop() override;

  // Queues the first stream buffers; false when the stream gives nothing.
  bool startStream();
  // Brings the source in line with the channel's and its group's pause, mute and volume.
  void apply();
  // Once a frame: refills a stream, restarts one that ran dry, notices a sound that ended.
  void poll();
  // Gives the source back; the channel no longer plays.
  void end();
  // The system closed or moved on: forget it, the sound and the group.
  void orphan();
  bool ended() const { return mSource == 0; }
  OpenALSound* sound() const { return mSound; }
  OpenALChannelGroup* group() const { return mGroup; }
  void setGroup(OpenALChannelGroup* group);

private:
  bool wantsToPlay() const;
  ALint sourceState() const;
  void refillStream();

  OpenALAudioSystem* mSystem;
  OpenALSound* mSound;
  ALuint mSource;
  OpenALChannelGroup* mGroup;
  bool mPaused = true;
  bool mStarted = false;
  bool mLoop = false;
  float mVolume = 1.0f;
  float mPitch = 1.0f;
  ALuint mStreamBuffers[OpenALSound::kStreamBuffers] = {};
};

}  // namespace ZelvoPlatform
