/*
 * Keeps pause, mute and volume for a set of channels without calling OpenAL itself. Each change is
 * stored first and then announced through groupChanged(), because channels read the values back
 * through paused() and gain() when they apply themselves. Stopping and releasing are handed to the
 * system.
 */
#include "audio/OpenALChannelGroup.h"

#include <cmath>

#include "audio/OpenALAudioSystem.h"

namespace ZelvoPlatform {

using Orvane::AudioKit;

AudioKit::Result OpenALChannelGroup::setPaused(bool paused) {
  mPaused = paused;
  mSystem->groupChanged(this);
  return AudioKit::OK;
}

AudioKit::Result OpenALChannelGroup::getPaused(bool* paused) {
  if (paused == nullptr) return AudioKit::ERR_INVALID_PARAM;
  *paused = mPaused;
  return AudioKit::OK;
}

AudioKit::Result OpenALChannelGroup::setMute(bool mute) {
  mMuted = mute;
  mSystem->groupChanged(this);
  return AudioKit::OK;
}

AudioKit::Result OpenALChannelGroup::getMute(bool* mute) {
  if (mute == nullptr) return AudioKit::ERR_INVALID_PARAM;
  *mute = mMuted;
  return AudioKit::OK;
}

AudioKit::Result OpenALChannelGroup::setVolume(float volume) {
  // A channel clamps a negative volume to 0; a group refuses it and keeps the old one.
  if (!std::isfinite(volume) || volume < 0) return AudioKit::ERR_INVALID_PARAM;
  mVolume = volume;
  mSystem->groupChanged(this);
  return AudioKit::OK;
}

AudioKit::Result OpenALChannelGroup::getVolume(float* volume) {
  if (volume == nullptr) return AudioKit::ERR_INVALID_PARAM;
  *volume = mVolume;
  return AudioKit::OK;
}

AudioKit::Result OpenALChannelGroup::stop() {
  mSystem->stopGroup(this);
  return AudioKit::OK;
}

AudioKit::Result OpenALChannelGroup::release() {
  mSystem->releaseGroup(this);
  return AudioKit::OK;
}

}  // namespace ZelvoPlatform
