// One playable use of a loaded sound: the sound manager makes one per request, and the requester
// holds it through SharedPtr. The instance owns its channel handle; the channel group belongs to
// the sound manager. A looping sound stops when its last instance goes; any other plays to its end.
#pragma once

#include <string>

#include "Containers/SharedPtr.h"
#include "Sound/AudioChannel.h"
#include "Sound/SoundResource.h"

namespace Orvane {

class AudioChannelGroup;

class SoundEffectInstance {
public:
  enum State { SES_Playing = 0, SES_Paused = 1, SES_Stopped = 2 };

  SoundEffectInstance(SharedPtr<SoundResource> resource, AudioChannelGroup* channelGroup, float baseVolume,
                      std::string subtitleKey);
  virtual ~SoundEffectInstance();

  // Starts or continues; a volume of exactly 0 stops.
  void play(float volume);
  void stop();
  void pause();
  void resume();
  void setVolume(float volume);
  void setPitch(float pitch);
  int getState();
  float getDuration();

  SharedPtr<SoundResource> mResource;
  SharedPtr<AudioChannel> mChannel;
  AudioChannelGroup* mChannelGroup;
  float mBaseFrequency;
  float mBaseVolume;
  std::string mSubtitleKey;
  bool mPaused;

private:
  SoundEffectInstance(const SoundEffectInstance&) = delete;
  SoundEffectInstance& operator=(const SoundEffectInstance&) = delete;

  void _createChannel();
};

}  // namespace Orvane
