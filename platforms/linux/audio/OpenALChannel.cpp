/*
 * Plays one sound on a borrowed OpenAL source. A nonzero mSource marks the channel as live; end()
 * hands the source back and zeroes it, and from then on most calls answer ERR_INVALID_HANDLE.
 * Volume, pause and group changes are stored and then pushed out by apply(), which polls first and
 * then sets gain and play state. poll() refills a stream and ends the channel once its source has
 * run out. A stream needs startStream() before the first apply() that plays, or the source finds
 * nothing queued and the next poll ends it.
 */
#include "audio/OpenALChannel.h"

#include <cmath>

#include "audio/OpenALAudioSystem.h"
#include "audio/OpenALChannelGroup.h"
#include "audio/OpenALSound.h"

namespace ZelvoPlatform {

using Orvane::AudioKit;

namespace {
// OpenAL Soft takes pitches up to this.
const float kMaxPitch = 255.0f;
}  // namespace

OpenALChannel::OpenALChannel(OpenALAudioSystem* system, OpenALSound* sound, ALuint source,
                             OpenALChannelGroup* group)
    : mSystem(system), mSound(sound), mSource(source), mGroup(group) {
  // Copied once: a later setMode() on the sound does not reach a channel already made.
  mLoop = (sound->mode() & AudioKit::MODE_LOOP_NORMAL) != 0;
  // Every channel plays as if at the listener: no distance, no panning.
  alSourcei(mSource, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(mSource, AL_POSITION, 0, 0, 0);
  alSourcef(mSource, AL_ROLLOFF_FACTOR, 0);
  alSourcef(mSource, AL_PITCH, 1.0f);
  // A stream gets no buffer or looping here. It loops by rewinding its file in readStream(), as
  // AL_LOOPING would only go round the queued buffers.
  if (!sound->isStream()) {
    alSourcei(mSource, AL_BUFFER, static_cast<ALint>(sound->buffer()));
    alSourcei(mSource, AL_LOOPING, mLoop ? AL_TRUE : AL_FALSE);
  }
}

OpenALChannel::~OpenALChannel() {
  end();
}

bool OpenALChannel::startStream() {
  alGenBuffers(OpenALSound::kStreamBuffers, mStreamBuffers);
  int queued = 0;
  // Stops at the first empty read, so a short file fills fewer buffers: 20000 frames without
  // looping give 8192, 8192 and 3616, then 0, and three are queued. end() deletes the unqueued one
  // too.
  for (ALuint buffer : mStreamBuffers) {
    if (mSound->readStream(buffer, mLoop) == 0) break;
    alSourceQueueBuffers(mSource, 1, &buffer);
    ++queued;
  }
  return queued > 0;
}

AudioKit::Result OpenALChannel::setChannelGroup(Orvane::AudioChannelGroup* group) {
  if (ended()) return AudioKit::ERR_INVALID_HANDLE;
  setGroup(group != nullptr ? static_cast<OpenALChannelGroup*>(group) : mSystem->masterGroup());
  return AudioKit::OK;
}

void OpenALChannel::setGroup(OpenALChannelGroup* group) {
  mGroup = group;
  apply();
}

AudioKit::Result OpenALChannel::getFrequency(float* frequency) {
  if (frequency == nullptr) return AudioKit::ERR_INVALID_PARAM;
  if (ended()) return AudioKit::ERR_INVALID_HANDLE;
  *frequency = mSound->sampleRate() * mPitch;
  return AudioKit::OK;
}

AudioKit::Result OpenALChannel::setFrequency(float frequency) {
  if (ended()) return AudioKit::ERR_INVALID_HANDLE;
  if (!std::isfinite(frequency) || frequency <= 0) return AudioKit::ERR_INVALID_PARAM;
  // A 44100 Hz sound set to 22050 gets pitch 0.5. Past the cap getFrequency() reports what is
  // really played, not what was asked.
  mPitch = std::fmin(frequency / mSound->sampleRate(), kMaxPitch);
  mSystem->makeCurrent();
  alSourcef(mSource, AL_PITCH, mPitch);
  return AudioKit::OK;
}

AudioKit::Result OpenALChannel::setVolume(float volume) {
  if (ended()) return AudioKit::ERR_INVALID_HANDLE;
  if (!std::isfinite(volume)) return AudioKit::ERR_INVALID_PARAM;
  mVolume = volume < 0 ? 0 : volume;
  apply();
  return AudioKit::OK;
}

AudioKit::Result OpenALChannel::getVolume(float* volume) {
  if (volume == nullptr) return AudioKit::ERR_INVALID_PARAM;
  *volume = mVolume;
  return ended() ? AudioKit::ERR_INVALID_HANDLE : AudioKit::OK;
}

AudioKit::Result OpenALChannel::setPaused(bool paused) {
  if (ended()) return AudioKit::ERR_INVALID_HANDLE;
  mPaused = paused;
  apply();
  return AudioKit::OK;
}

AudioKit::Result OpenALChannel::getPaused(bool* paused) {
  if (paused == nullptr) return AudioKit::ERR_INVALID_PARAM;
  *paused = !ended() && mPaused;
  return ended() ? AudioKit::ERR_INVALID_HANDLE : AudioKit::OK;
}

AudioKit::Result OpenALChannel::isPlaying(bool* playing) {
  if (playing == nullptr) return AudioKit::ERR_INVALID_PARAM;
  // Polls first, so a sound that has just finished is noticed now. A paused channel still counts
  // as playing.
  poll();
  *playing = !ended();
  return AudioKit::OK;
}

AudioKit::Result OpenALChannel::getMode(unsigned* mode) {
  if (mode == nullptr) return AudioKit::ERR_INVALID_PARAM;
  if (ended()) return AudioKit::ERR_INVALID_HANDLE;
  *mode = AudioKit::MODE_SOFTWARE | (mLoop ? AudioKit::MODE_LOOP_NORMAL : AudioKit::MODE_LOOP_OFF);
  return AudioKit::OK;
}

AudioKit::Result OpenALChannel::setMode(unsigned mode) {
  if (ended()) return AudioKit::ERR_INVALID_HANDLE;
  // Looping wins when both bits are set; with neither, the loop state stays as it is.
  if ((mode & AudioKit::MODE_LOOP_NORMAL) != 0)
    mLoop = true;
  else if ((mode & AudioKit::MODE_LOOP_OFF) != 0)
    mLoop = false;
  mSystem->makeCurrent();
  // For a stream the new mLoop counts from the next readStream(); buffers already queued play on
  // unchanged.
  if (!mSound->isStream()) alSourcei(mSource, AL_LOOPING, mLoop ? AL_TRUE : AL_FALSE);
  return AudioKit::OK;
}

AudioKit::Result OpenALChannel::stop() {
  if (ended()) return AudioKit::ERR_INVALID_HANDLE;
  end();
  return AudioKit::OK;
}

bool OpenALChannel::wantsToPlay() const {
  return !mPaused && !mGroup->paused();
}

ALint OpenALChannel::sourceState() const {
  ALint state = AL_STOPPED;
  alGetSourcei(mSource, AL_SOURCE_STATE, &state);
  return state;
}

void OpenALChannel::apply() {
  // May end the channel, hence the check after it. It also makes the context current for the calls
  // below.
  poll();
  if (ended()) return;
  alSourcef(mSource, AL_GAIN, mVolume * mGroup->gain());
  const ALint state = sourceState();
  if (wantsToPlay() && state != AL_PLAYING) {
    alSourcePlay(mSource);
    mStarted = true;
  } else if (!wantsToPlay() && state == AL_PLAYING) {
    alSourcePause(mSource);
  }
}

void OpenALChannel::refillStream() {
  ALint processed = 0;
  alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(mSource, 1, &buffer);
    // A buffer that got no frames stays out of the queue, so at the end of the file the queue
    // shrinks to nothing, which poll() takes as the end.
    if (mSound->readStream(buffer, mLoop) > 0) alSourceQueueBuffers(mSource, 1, &buffer);
  }
}

void OpenALChannel::poll() {
  if (ended()) return;
  mSystem->makeCurrent();
  if (mSound->isStream()) refillStream();
  // Without mStarted, a source that has not been played yet could be mistaken for one that reached
  // its end.
  if (!mStarted || sourceState() != AL_STOPPED) return;
  ALint queued = 0;
  if (mSound->isStream()) alGetSourcei(mSource, AL_BUFFERS_QUEUED, &queued);
  // A stream that ran dry between frames goes on; a sound that reached its end is over.
  if (queued > 0 && wantsToPlay())
    alSourcePlay(mSource);
  else
    end();
}

void OpenALChannel::end() {
  if (ended()) return;
  mSystem->makeCurrent();
  // OpenAL refuses to delete a buffer that is still attached to a source, so stop and detach come
  // before the delete.
  alSourceStop(mSource);
  alSourcei(mSource, AL_BUFFER, 0);
  if (mStreamBuffers[0] != 0) alDeleteBuffers(OpenALSound::kStreamBuffers, mStreamBuffers);
  for (ALuint& buffer : mStreamBuffers) buffer = 0;
  mSystem->returnSource(mSource);
  mSource = 0;
}

void OpenALChannel::orphan() {
  // Has to run before the pointers are cleared, since it returns the source through mSystem.
  end();
  mSystem = nullptr;
  mSound = nullptr;
  mGroup = nullptr;
}

}  // namespace ZelvoPlatform
