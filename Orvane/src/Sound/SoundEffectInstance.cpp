/*
 * Plays one sound resource on a channel that is fetched when needed and may be absent at any time.
 * play asks getState whether the sound is already running, gets a channel from _createChannel if
 * there is none, then unpauses it and sets its volume. mPaused is kept apart from the channel, so
 * a pause is remembered even without one.
 */
#include "Sound/SoundEffectInstance.h"


#include "Sound/AudioChannel.h"
#include "Sound/AudioSound.h"
#include "Sound/AudioSystem.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {
const char* const kTag = "Orvane-Sound";

}  // namespace

SoundEffectInstance::SoundEffectInstance(SharedPtr<SoundResource> resource, AudioChannelGroup* channelGroup,
                                         float baseVolume, std::string subtitleKey)
    : mResource(resource),
      mChannelGroup(channelGroup),
      mBaseFrequency(0),
      mBaseVolume(baseVolume),
      mSubtitleKey(subtitleKey),
      mPaused(false) {}

SoundEffectInstance::~SoundEffectInstance() {
  if (!mChannel) return;
  unsigned mode = 0;
  // Only a looping channel is stopped here, since a loop would not end by itself.
  if (mChannel->getMode(&mode) == AudioKit::OK && (mode & AudioKit::MODE_LOOP_NORMAL) != 0) {
    mChannel->setMode(AudioKit::MODE_LOOP_OFF);
    mChannel->stop();
  }
}

void SoundEffectInstance::_createChannel() {
  AudioSystem* system = nullptr;
  AudioKit::Result result = mResource->mSound->getSystemObject(&system);
  if (result != AudioKit::OK) {
    Logger::printf(kTag, Logger::ERROR, "cannot reach the audio system of a sound: %s\n",
                   AudioKit::errorString(result));
    return;
  }
  // The channel starts paused, so its group is set before anything is heard; play unpauses it.
  result = system->playSound(mResource->mSound, true, &mChannel);
  if (result == AudioKit::ERR_CHANNEL_ALLOC) {
    SoundManager::getInstancePtr()->reportNoFreeChannel();
    // Emptied on failure, because play tests mChannel to learn whether it got a channel.
    mChannel = SharedPtr<AudioChannel>();
    return;
  }
  if (result != AudioKit::OK) {
    Logger::printf(kTag, Logger::ERROR, "ERROR playing sound! [%s]\n", AudioKit::errorString(result));
    mChannel = SharedPtr<AudioChannel>();
    return;
  }
  mChannel->setChannelGroup(mChannelGroup);
  result = mChannel->getFrequency(&mBaseFrequency);
  if (result != AudioKit::OK)
    Logger::printf(kTag, Logger::ERROR, "ERROR getting frequency for channel! [%s]\n",
                   AudioKit::errorString(result));
}

void SoundEffectInstance::play(float volume) {
  if (!mResource || mResource->mSound == nullptr) return;
  mPaused = false;
  // Silence needs no channel, so volume 0 gives it up and reports no subtitle.
  if (volume == 0) {
    stop();
    return;
  }
  const int state = getState();
  // A sound that is already playing keeps its channel and its volume; only the subtitle is
  // reported again.
  if (state != SES_Playing) {
    // A channel whose sound ended cannot start again: this play needs a new one.
    if (state == SES_Stopped) mChannel = SharedPtr<AudioChannel>();
    if (!mChannel) _createChannel();
    if (mChannel) {
      mChannel->setPaused(false);
      mChannel->setVolume(volume * mBaseVolume);
    }
  }
  if (!mSubtitleKey.empty()) SoundManager::getInstancePtr()->subtitlePlayed(mSubtitleKey, getDuration());
}

void SoundEffectInstance::stop() {
  if (!mChannel) return;
  mChannel->stop();
  mChannel = SharedPtr<AudioChannel>();
}

void SoundEffectInstance::pause() {
  if (!mResource) return;
  mPaused = true;
  if (mChannel) mChannel->setPaused(true);
}

void SoundEffectInstance::resume() {
  if (!mResource) return;
  // Cleared before getState is called, which would otherwise answer paused from this flag alone. A
  // paused channel then goes on where it was, and in other cases play is called with full volume.
  mPaused = false;
  if (getState() == SES_Paused && mChannel) {
    mChannel->setPaused(false);
    return;
  }
  play(1.0f);
}

void SoundEffectInstance::setVolume(float volume) {
  if (mChannel) mChannel->setVolume(volume * mBaseVolume);
}

void SoundEffectInstance::setPitch(float pitch) {
  // Pitch is a factor on the frequency read when the channel was created: 1.5 on 44100 sets 66150.
  if (mChannel) mChannel->setFrequency(pitch * mBaseFrequency);
}

// The own flag decides first, then the channel. A query that fails counts as a no, so a channel
// that cannot answer is reported as stopped and play replaces it.
int SoundEffectInstance::getState() {
  if (mPaused) return SES_Paused;
  if (!mChannel) return SES_Stopped;
  bool flag = false;
  if (mChannel->getPaused(&flag) == AudioKit::OK && flag) return SES_Paused;
  flag = false;
  if (mChannel->isPlaying(&flag) == AudioKit::OK && flag) return SES_Playing;
  return SES_Stopped;
}

float SoundEffectInstance::getDuration() {
  if (!mResource || mResource->mSound == nullptr) return 0;
  unsigned length = 0;
  const AudioKit::Result result = mResource->mSound->getLength(&length, AudioKit::TIMEUNIT_MS);
  if (result != AudioKit::OK) {
    Logger::printf(kTag, Logger::ERROR, "ERROR getting sound length! [%s]\n", AudioKit::errorString(result));
    return 0;
  }
  // Milliseconds become seconds: 1500 gives 1.5.
  return length * 0.001f;
}

}  // namespace Orvane
