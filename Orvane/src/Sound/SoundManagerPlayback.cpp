// Asking for sounds, one-shots, volumes, pausing, the other-audio check, subtitles and the frame.
#include <cstdlib>

#include "IO/PlatformManager.h"
#include "Sound/AudioChannel.h"
#include "Sound/AudioChannelGroup.h"
#include "Sound/AudioSystem.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {
const char* const kSoundManagerPlaybackTag = "Orvane-Sound";
}  // namespace

// Decides which volume and pause setting governs a sound. Music is tested first, so a sound with
// both flags set goes to the music group.
AudioChannelGroup* SoundManager::_groupFor(const SoundInfo& info) const {
  if (info.isMusic) return mMusicChannelGroup;
  if (info.isVoice) return mVoiceGroup;
  return mSFXGroup;
}

// Every request gets an instance of its own built on the sound's resource, so two plays of one
// sound can differ in volume and pitch.
SharedPtr<SoundEffectInstance> SoundManager::_newInstance(const SoundInfo& info) const {
  return SharedPtr<SoundEffectInstance>(
      new SoundEffectInstance(info.resource, _groupFor(info), info.baseVolume, info.subtitleKey));
}

// Gives null for an unknown group or an index out of range. The pointer leads into the group's own
// list, so it holds only until that list changes.
const SoundManager::SoundInfo* SoundManager::_soundAt(int group, int index) const {
  std::map<unsigned int, SoundGroup>::const_iterator entry =
      mSoundGroups.find(static_cast<unsigned int>(group));
  if (entry == mSoundGroups.end() || index < 0 || static_cast<size_t>(index) >= entry->second.mSounds.size())
    return nullptr;
  return &entry->second.mSounds[static_cast<size_t>(index)];
}

// Answers -1 for an unknown or empty group, which also keeps the modulus below from dividing by
// zero. Callers hand the -1 on as their own result.
int SoundManager::_randomIndex(int group) const {
  std::map<unsigned int, SoundGroup>::const_iterator entry =
      mSoundGroups.find(static_cast<unsigned int>(group));
  if (entry == mSoundGroups.end() || entry->second.mSounds.empty()) return -1;
  return std::rand() % static_cast<int>(entry->second.mSounds.size());
}

// The returned index tells which sound was picked, not that it has loaded; the instance itself
// arrives through the callback.
int SoundManager::newSoundFromGroup(int group, SharedPtr<Callback> callback, const PropertyList& options) {
  const int index = _randomIndex(group);
  if (index >= 0) newSoundSpecific(group, index, callback, options);
  return index;
}

// A loaded sound is answered before this returns; one without a resource goes to _loadSound
// together with its callback and options. A request without a callback can therefore still start a
// load, but does nothing once the sound is loaded.
void SoundManager::newSoundSpecific(int group, int index, SharedPtr<Callback> callback,
                                    const PropertyList& options) {
  const SoundInfo* found = _soundAt(group, index);
  if (found == nullptr) return;
  const SoundInfo& sound = *found;
  if (!sound.resource) {
    _loadSound(group, index, callback, options);
    return;
  }
  if (!callback) return;
  // The record lives on the stack, so a callback that wants to keep the instance has to copy its
  // handle before returning.
  GroupSoundLoadedParameters answer = {group, index, _newInstance(sound), options};
  callback->invoke(&answer);
}

// Returns the picked index, or -1 when the group has nothing to play.
int SoundManager::playSoundFromGroup(int group, float volume, float pitch) {
  const int index = _randomIndex(group);
  if (index >= 0) _playOneShot(group, index, volume, pitch);
  return index;
}

void SoundManager::playSoundSpecific(int group, int index, float volume) {
  _playOneShot(group, index, volume, 1.0f);
}

// The world plays one-shots by the hundred a frame while fluids mix: a loaded sound starts here
// without the options list and callback a load needs; the first play loads as any other sound does.
void SoundManager::_playOneShot(int group, int index, float volume, float pitch) {
  const SoundInfo* sound = _soundAt(group, index);
  if (sound == nullptr) return;
  if (sound->resource) {
    // The handle is a temporary that goes at the end of this statement, which leaves the sound in
    // the same position as one started by _oneShotCallback.
    _startOneShot(_newInstance(*sound).get(), volume, pitch);
    return;
  }
  PropertyList options;
  // Volume and pitch travel through the load as options; the keys must match those that
  // _oneShotCallback reads.
  options["vol"] = Property(volume);
  options["pitch"] = Property(pitch);
  newSoundSpecific(group, index, SharedPtr<Callback>(new Callback(&SoundManager::_oneShotCallback)), options);
}

// The record's handle is the only one: a sound that does not loop plays on to its end, a looping
// one stops as the handle goes.
void SoundManager::_oneShotCallback(void* data) {
  // The cast relies on being invoked with the record that newSoundSpecific builds.
  GroupSoundLoadedParameters* params = static_cast<GroupSoundLoadedParameters*>(data);
  const Property* volume = params->options.getValueForKey("vol");
  const Property* pitch = params->options.getValueForKey("pitch");
  // An option that is absent counts as 1.0, meaning full volume or unchanged pitch.
  _startOneShot(params->instance.get(), volume != nullptr ? volume->asFloat() : 1.0f,
                pitch != nullptr ? pitch->asFloat() : 1.0f);
}

void SoundManager::_startOneShot(SoundEffectInstance* instance, float volume, float pitch) {
  if (instance == nullptr || !instance->mResource) return;
  instance->play(volume);
  // Pitch is a factor on the base frequency: 0.5 on a 44100 Hz sound sets 22050. It has to follow
  // play, because it is the channel that takes the frequency, and there may be none if the sound
  // did not start.
  if (pitch != 1.0f && instance->mChannel) instance->mChannel->setFrequency(pitch * instance->mBaseFrequency);
}

// Clamps to the range 0 to 1, so 1.7 is stored as 1.0 and -0.2 as 0. The value is stored even
// while the group is null.
void SoundManager::_storeVolume(float value, float& stored, AudioChannelGroup* group) {
  // NaN fails the comparison and gives 0 too.
  stored = value > 0 ? (value < 1.0f ? value : 1.0f) : 0.0f;
  if (group != nullptr) group->setVolume(stored);
}

void SoundManager::setSoundVolume(float volume) {
  _storeVolume(volume, mSoundVolume, mSFXGroup);
}

void SoundManager::setVoiceVolume(float volume) {
  _storeVolume(volume, mVoiceVolume, mVoiceGroup);
}

void SoundManager::setMusicVolume(float volume) {
  _storeVolume(volume, mMusicVolume, mMusicChannelGroup);
}

// Uses the same group flag as setMusicPaused, so unpausing everything also resumes music that was
// paused on its own there.
void SoundManager::setAllPaused(bool paused) {
  AudioChannelGroup* groups[] = {mSFXGroup, mVoiceGroup, mMusicChannelGroup};
  for (AudioChannelGroup* group : groups)
    if (group != nullptr) group->setPaused(paused);
}

void SoundManager::setMusicPaused(bool paused) {
  if (mMusicChannelGroup != nullptr) mMusicChannelGroup->setPaused(paused);
}

// A failed check counts as silence, so an error does not hold back the game's music. On the
// simulator the answer is false whatever the check found.
bool SoundManager::systemMusicIsPlaying() {
  bool playing = false;
  if (mAudioKit != nullptr) {
    const AudioKit::Result result = mAudioKit->otherAudioIsPlaying(&playing);
    if (result != AudioKit::OK) {
      Logger::printf(kSoundManagerPlaybackTag, Logger::ERROR, "ERROR checking for system music: [%s]\n",
                     AudioKit::errorString(result));
      playing = false;
    }
  }
  if (PlatformManager::getInstancePtr()->mIsSimulator) return false;
  return playing;
}

// The mute follows the other audio only as often as this is called. False can also mean that there
// is no music group to mute.
bool SoundManager::updateMusicMuteStatus() {
  if (mMusicChannelGroup == nullptr) return false;
  const bool muted = systemMusicIsPlaying();
  mMusicChannelGroup->setMute(muted);
  return muted;
}

void SoundManager::subtitlePlayed(const std::string& key, float duration) {
  if (!mSubtitleCallback) return;
  // The record is on the stack and lasts only for the call, so a receiver must copy what it keeps.
  SubtitlePlayedParameters params = {key, duration};
  mSubtitleCallback->invoke(&params);
}

void SoundManager::update(float) {
  if (mSystem != nullptr) mSystem->update();
}

}  // namespace Orvane
