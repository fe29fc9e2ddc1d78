/*
 * Runs sound playback over one OpenAL context: init opens the device and generates the sources,
 * createSound and createStream load sounds, and playSound pairs a sound with a source in a new
 * channel. Idle sources wait in mFreeSources, while started channels sit in mChannels in the order
 * they began. sweepChannels, run by update and playSound among others, polls the channels and
 * drops the ended ones. A format request must come before init, and making or playing sounds after
 * it. close undoes init and cuts the remaining channel and sound objects loose from the system.
 */
#include "audio/OpenALAudioSystem.h"

#include <AL/al.h>

#include <algorithm>
#include <memory>

#include "audio/OpenALAudioKit.h"
#include "audio/SoundFile.h"

namespace ZelvoPlatform {

using Orvane::AudioKit;

namespace {
const int kFormatPCM16 = 2;
const int kMaxInputChannels = 2;
const int kResampleLinear = 1;
}  // namespace

OpenALAudioSystem::OpenALAudioSystem(OpenALAudioKit& kit) : mKit(kit), mMasterGroup(this, "master") {}

OpenALAudioSystem::~OpenALAudioSystem() {
  close();
}

AudioKit::Result OpenALAudioSystem::getVersion(unsigned* version) {
  if (version == nullptr) return AudioKit::ERR_INVALID_PARAM;
  *version = OpenALAudioKit::kVersion;
  return AudioKit::OK;
}

ALCdevice* OpenALAudioSystem::openDevice(int sampleRate, std::vector<ALCint>& attributes) {
  // With no rate requested the attribute is left out and OpenAL chooses the rate. The closing 0 is
  // the terminator alcCreateContext looks for.
  if (sampleRate > 0) attributes.insert(attributes.end(), {ALC_FREQUENCY, sampleRate});
  attributes.push_back(0);
  return alcOpenDevice(nullptr);
}

AudioKit::Result OpenALAudioSystem::init(int maxChannels, unsigned) {
  if (mContext != nullptr) return AudioKit::ERR_INITIALIZED;
  if (maxChannels < 1) return AudioKit::ERR_INVALID_PARAM;
  std::vector<ALCint> attributes;
  mDevice = openDevice(mRequestedSampleRate, attributes);
  if (mDevice != nullptr) mContext = createContext(mDevice, attributes.data());
  if (mContext == nullptr) {
    if (mDevice != nullptr) alcCloseDevice(mDevice);
    mDevice = nullptr;
    return AudioKit::ERR_OUTPUT_INIT;
  }
  makeCurrent();
  // Clears any error left from before, which the loop below would otherwise take for a failed
  // alGenSources.
  alGetError();
  // As many sources as the device grants, up to one per channel.
  for (int i = 0; i < maxChannels; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // If 32 channels are asked for and the device grants 20, the 21st request ends the loop and
    // init succeeds with 20 sources; only having none at all is a failure.
    if (alGetError() != AL_NO_ERROR) break;
    mAllSources.push_back(source);
  }
  mFreeSources = mAllSources;
  if (mAllSources.empty()) {
    close();
    return AudioKit::ERR_OUTPUT_INIT;
  }
  return AudioKit::OK;
}

AudioKit::Result OpenALAudioSystem::getSoftwareFormat(int* sampleRate, int* format, int* outputChannels,
                                                      int* maxInputChannels, int* resampleMethod, int* bits) {
  ALCint rate = mRequestedSampleRate;
  // Before init the answer is the requested rate, or 0 when none was requested; afterwards it is
  // the device's actual rate, which may differ from the request.
  if (mDevice != nullptr) alcGetIntegerv(mDevice, ALC_FREQUENCY, 1, &rate);
  if (sampleRate != nullptr) *sampleRate = rate;
  if (format != nullptr) *format = kFormatPCM16;
  if (outputChannels != nullptr) *outputChannels = mOutputChannels;
  if (maxInputChannels != nullptr) *maxInputChannels = kMaxInputChannels;
  if (resampleMethod != nullptr) *resampleMethod = kResampleLinear;
  if (bits != nullptr) *bits = 16;
  return AudioKit::OK;
}

// Only the rate is kept; the other arguments are ignored. It is refused once a context exists,
// because init has already passed the rate to openDevice.
AudioKit::Result OpenALAudioSystem::setSoftwareFormat(int sampleRate, int, int, int, int) {
  if (mContext != nullptr) return AudioKit::ERR_INITIALIZED;
  if (sampleRate <= 0) return AudioKit::ERR_INVALID_PARAM;
  mRequestedSampleRate = sampleRate;
  return AudioKit::OK;
}

AudioKit::Result OpenALAudioSystem::createChannelGroup(const char* name, Orvane::AudioChannelGroup** group) {
  if (group == nullptr) return AudioKit::ERR_INVALID_PARAM;
  if (mContext == nullptr) return AudioKit::ERR_UNINITIALIZED;
  OpenALChannelGroup* made = new OpenALChannelGroup(this, name != nullptr ? name : "");
  mGroups.push_back(made);
  *group = made;
  return AudioKit::OK;
}

AudioKit::Result OpenALAudioSystem::createSound(const char* data, unsigned length, unsigned mode,
                                                Orvane::AudioSound** sound) {
  if (sound == nullptr || (mode & AudioKit::MODE_OPENMEMORY) == 0) return AudioKit::ERR_INVALID_PARAM;
  if (mContext == nullptr) return AudioKit::ERR_UNINITIALIZED;
  // This file object ends with the call, so createSample has to take what it needs from it now.
  // createStream instead moves its file into the sound.
  SoundFile file;
  AudioKit::Result result = file.openMemory(data, length);
  OpenALSound* made = nullptr;
  if (result == AudioKit::OK) result = OpenALSound::createSample(this, file, mode, &made);
  if (result != AudioKit::OK) return result;
  mSounds.push_back(made);
  *sound = made;
  return AudioKit::OK;
}

AudioKit::Result OpenALAudioSystem::createStream(const char* path, unsigned mode,
                                                 Orvane::AudioSound** sound) {
  if (sound == nullptr || path == nullptr) return AudioKit::ERR_INVALID_PARAM;
  if (mContext == nullptr) return AudioKit::ERR_UNINITIALIZED;
  std::unique_ptr<SoundFile> file(new SoundFile());
  AudioKit::Result result = file->openPath(path);
  OpenALSound* made = nullptr;
  if (result == AudioKit::OK) result = OpenALSound::createStream(this, std::move(file), mode, &made);
  if (result != AudioKit::OK) return result;
  mSounds.push_back(made);
  *sound = made;
  return AudioKit::OK;
}

AudioKit::Result OpenALAudioSystem::playSound(Orvane::AudioSound* sound, bool paused,
                                              Orvane::SharedPtr<Orvane::AudioChannel>* channel) {
  if (sound == nullptr || channel == nullptr) return AudioKit::ERR_INVALID_PARAM;
  if (mContext == nullptr) return AudioKit::ERR_UNINITIALIZED;
  OpenALSound* openalSound = static_cast<OpenALSound*>(sound);
  // The pointer is only compared, not followed, until it is found in mSounds, so a sound already
  // taken off the list, or one of another system, gives ERR_INVALID_HANDLE.
  if (std::find(mSounds.begin(), mSounds.end(), openalSound) == mSounds.end())
    return AudioKit::ERR_INVALID_HANDLE;
  makeCurrent();
  sweepChannels();
  // A stream has one read position, so it plays on one channel at a time.
  if (openalSound->isStream()) {
    for (Orvane::SharedPtr<OpenALChannel>& playing : mChannels)
      if (playing->sound() == openalSound) playing->end();
    sweepChannels();
    openalSound->rewindStream();
  }
  // Stealing may free nothing, for example when streams and loops hold all the sources, so the
  // list is checked again.
  if (mFreeSources.empty()) stealOldestChannel();
  if (mFreeSources.empty()) return AudioKit::ERR_CHANNEL_ALLOC;
  const ALuint source = mFreeSources.back();
  mFreeSources.pop_back();
  Orvane::SharedPtr<OpenALChannel> made(new OpenALChannel(this, openalSound, source, &mMasterGroup));
  if (openalSound->isStream() && !made->startStream()) {
    // The channel is not in mChannels yet, so no sweep would reach it; it has to be ended here.
    made->end();
    return AudioKit::ERR_FILE_BAD;
  }
  mChannels.push_back(made);
  made->setPaused(paused);
  *channel = Orvane::static_pointer_cast<Orvane::AudioChannel>(made);
  return AudioKit::OK;
}

// With every channel taken a new sound takes the one that has played longest: never a stream
// (the music) and never a loop, which would fall silent for good.
void OpenALAudioSystem::stealOldestChannel() {
  // New channels are appended and sweeps keep the order, so the first one that qualifies is the
  // oldest. The return right after the sweep is needed because the erase invalidates this loop's
  // iterators.
  for (Orvane::SharedPtr<OpenALChannel>& channel : mChannels) {
    unsigned mode = 0;
    if (channel->sound() == nullptr || channel->sound()->isStream()) continue;
    if (channel->getMode(&mode) != AudioKit::OK || (mode & AudioKit::MODE_LOOP_NORMAL) != 0) continue;
    channel->end();
    sweepChannels();
    return;
  }
}

void OpenALAudioSystem::sweepChannels() {
  for (Orvane::SharedPtr<OpenALChannel>& channel : mChannels) channel->poll();
  mChannels.erase(
      std::remove_if(mChannels.begin(), mChannels.end(),
                     [](const Orvane::SharedPtr<OpenALChannel>& channel) { return channel->ended(); }),
      mChannels.end());
}

int OpenALAudioSystem::activeChannelCount() {
  sweepChannels();
  return static_cast<int>(mChannels.size());
}

AudioKit::Result OpenALAudioSystem::update() {
  if (mContext == nullptr) return AudioKit::ERR_UNINITIALIZED;
  makeCurrent();
  sweepChannels();
  return AudioKit::OK;
}

AudioKit::Result OpenALAudioSystem::getMemoryInfo(unsigned, unsigned, unsigned* total,
                                                  MemoryUsageDetails* details) {
  MemoryUsageDetails figures = {};
  figures.system = sizeof(*this);
  figures.channel = static_cast<unsigned>(mChannels.size() * sizeof(OpenALChannel));
  figures.channelGroup = static_cast<unsigned>((mGroups.size() + 1) * sizeof(OpenALChannelGroup));
  const long held = mKit.currentMemory();
  long streams = 0;
  for (OpenALSound* sound : mSounds)
    if (sound->isStream())
      streams +=
          OpenALSound::kStreamFrames * static_cast<long>(sizeof(short)) * (OpenALSound::kStreamBuffers + 1);
  figures.streamBuffer = static_cast<unsigned>(streams);
  // The kit's figure covers sounds and streams together, so the stream buffers are taken off:
  // 1,000 bytes held with 400 in streams leaves 600 for sounds. The floor of 0 keeps a negative
  // difference from wrapping to a huge unsigned value.
  figures.sound = static_cast<unsigned>(held > streams ? held - streams : 0);
  if (details != nullptr) *details = figures;
  if (total != nullptr)
    *total = figures.system + figures.channel + figures.channelGroup + figures.sound + figures.streamBuffer;
  return AudioKit::OK;
}

void OpenALAudioSystem::makeCurrent() {
  // The current OpenAL context is shared by the whole process, so another system may have switched
  // it; the comparison avoids a needless switch.
  if (mContext != nullptr && alcGetCurrentContext() != mContext) alcMakeContextCurrent(mContext);
}

void OpenALAudioSystem::soundReleased(OpenALSound* sound) {
  for (Orvane::SharedPtr<OpenALChannel>& channel : mChannels)
    if (channel->sound() == sound) channel->end();
  mSounds.erase(std::remove(mSounds.begin(), mSounds.end(), sound), mSounds.end());
}

void OpenALAudioSystem::groupChanged(OpenALChannelGroup* group) {
  makeCurrent();
  for (Orvane::SharedPtr<OpenALChannel>& channel : mChannels)
    if (channel->group() == group) channel->apply();
}

void OpenALAudioSystem::stopGroup(OpenALChannelGroup* group) {
  for (Orvane::SharedPtr<OpenALChannel>& channel : mChannels)
    if (channel->group() == group) channel->end();
  sweepChannels();
}

void OpenALAudioSystem::releaseGroup(OpenALChannelGroup* group) {
  // Channels move to the master group first, or they would point at a deleted one. The group must
  // come from createChannelGroup, since it is deleted here.
  for (Orvane::SharedPtr<OpenALChannel>& channel : mChannels)
    if (channel->group() == group) channel->setGroup(&mMasterGroup);
  mGroups.erase(std::remove(mGroups.begin(), mGroups.end(), group), mGroups.end());
  delete group;
}

AudioKit::Result OpenALAudioSystem::close() {
  if (mContext == nullptr) return AudioKit::OK;
  makeCurrent();
  // Callers may still hold channels and sounds, so these are orphaned, not deleted. The groups
  // belong to the system and are deleted, so pointers to them end with close.
  for (Orvane::SharedPtr<OpenALChannel>& channel : mChannels) channel->orphan();
  mChannels.clear();
  for (OpenALSound* sound : mSounds) sound->orphan();
  mSounds.clear();
  for (OpenALChannelGroup* group : mGroups) delete group;
  mGroups.clear();
  alDeleteSources(static_cast<ALsizei>(mAllSources.size()), mAllSources.data());
  mAllSources.clear();
  mFreeSources.clear();
  // A context must not be current when it is destroyed, but deleting the sources needs it, so it
  // is let go between the two.
  alcMakeContextCurrent(nullptr);
  closeDevice(mDevice, mContext);
  mContext = nullptr;
  mDevice = nullptr;
  return AudioKit::OK;
}

ALCcontext* OpenALAudioSystem::createContext(ALCdevice* device, const ALCint* attributes) {
  return alcCreateContext(device, attributes);
}

void OpenALAudioSystem::closeDevice(ALCdevice* device, ALCcontext* context) {
  alcDestroyContext(context);
  alcCloseDevice(device);
}

AudioKit::Result OpenALAudioSystem::release() {
  // Closing before the delete lets a subclass's closeDevice run; called from the base destructor,
  // close would reach this class's version instead.
  close();
  delete this;
  return AudioKit::OK;
}

}  // namespace ZelvoPlatform
