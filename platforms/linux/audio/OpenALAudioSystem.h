// An audio system over one OpenAL Soft device: a context, a fixed pool of sources (one per
// channel), the channel groups, the sounds and the channels now playing. Main thread only; OpenAL
// mixes on its own thread (or, for the loopback device, when asked to render).
#pragma once

#include <AL/alc.h>

#include <string>
#include <vector>

#include "Sound/AudioSystem.h"
#include "audio/OpenALChannel.h"
#include "audio/OpenALChannelGroup.h"
#include "audio/OpenALSound.h"

namespace ZelvoPlatform {

class OpenALAudioKit;

class OpenALAudioSystem : public Orvane::AudioSystem {
public:
  explicit OpenALAudioSystem(OpenALAudioKit& kit);
  ~OpenALAudioSystem() override;

  Orvane::AudioKit::Result getVersion(unsigned* version) override;
  Orvane::AudioKit::Result init(int maxChannels, unsigned flags) override;
  Orvane::AudioKit::Result getSoftwareFormat(int* sampleRate, int* format, int* outputChannels,
                                             int* maxInputChannels, int* resampleMethod, int* bits) override;
  Orvane::AudioKit::Result setSoftwareFormat(int sampleRate, int format, int outputChannels,
                                             int maxInputChannels, int resampleMethod) override;
  Orvane::AudioKit::Result createChannelGroup(const char* name, Orvane::AudioChannelGroup** group) override;
  Orvane::AudioKit::Result createSound(const char* data, unsigned length, unsigned mode,
                                       Orvane::AudioSound** sound) override;
  Orvane::AudioKit::Result createStream(const char* path, unsigned mode, Orvane::AudioSound** sound) override;
  Orvane::AudioKit::Result playSound(Orvane::AudioSound* sound, bool paused,
                                     Orvane::SharedPtr<Orvane::AudioChannel>* channel) override;
  Orvane::AudioKit::Result update() override;
  Orvane::AudioKit::Result getMemoryInfo(unsigned memoryBits, unsigned eventBits, unsigned* total,
                                         MemoryUsageDetails* details) override;
  Orvane::AudioKit::Result close() override;
  Orvane::AudioKit::Result release() override;

  // For the sounds, channels and groups of this system.
  void makeCurrent();
  OpenALAudioKit& kit() { return mKit; }
  OpenALChannelGroup* masterGroup() { return &mMasterGroup; }
  void returnSource(ALuint source) { mFreeSources.push_back(source); }
  void soundReleased(OpenALSound* sound);
  void groupChanged(OpenALChannelGroup* group);
  void stopGroup(OpenALChannelGroup* group);
  void releaseGroup(OpenALChannelGroup* group);
  // Channels now playing or paused.
  int activeChannelCount();

protected:
  // The output device and the context attributes to open it with (zero-terminated); the real
  // device by default.
  virtual ALCdevice* openDevice(int sampleRate, std::vector<ALCint>& attributes);
  // The context over the opened device, and the end of both; a double may keep them for its next
  // system.
  virtual ALCcontext* createContext(ALCdevice* device, const ALCint* attributes);
  virtual void closeDevice(ALCdevice* device, ALCcontext* context);
  // Channels that ended drop out of the list.
  void stealOldestChannel();
  void sweepChannels();

  ALCdevice* mDevice = nullptr;
  int mOutputChannels = 2;

private:
  OpenALAudioKit& mKit;
  ALCcontext* mContext = nullptr;
  int mRequestedSampleRate = 0;
  std::vector<ALuint> mFreeSources;
  std::vector<ALuint> mAllSources;
  std::vector<Orvane::SharedPtr<OpenALChannel> > mChannels;
  std::vector<OpenALSound*> mSounds;
  std::vector<OpenALChannelGroup*> mGroups;
  OpenALChannelGroup mMasterGroup;
};

}  // namespace ZelvoPlatform
