/*
 * Advances a movie by the time passed to each tick, preparing the item on the first one, and plays
 * its sound as an in-memory WAV on an audio channel. Play and pause change the rate and the
 * channel, while a seek is only noted and carried out by the next tick. The picture follows mTime,
 * which also picks the sample where new sound starts.
 */
#include "movie/MoviePlayer.h"

#include <algorithm>
#include <cstring>

#include "Sound/AudioChannel.h"
#include "Sound/AudioSound.h"
#include "Sound/AudioSystem.h"
#include "Sound/SoundManager.h"

namespace ZelvoPlatform {

namespace {

// Lowest byte first, as WAV needs on any machine: 22050 is 0x5622 and is written as 22 56 00 00.
void put32(std::vector<char>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A 16-bit mono WAV of the samples, for the kit to decode like any sound file.
std::vector<char> wavBytes(const float* samples, size_t count, int rate) {
  std::vector<char> out(44 + count * 2);
  std::memcpy(out.data(), "RIFF\0\0\0\0WAVEfmt ", 16);
  put32(out, 4, static_cast<uint32_t>(out.size() - 8));
  put32(out, 16, 16);
  // Two 16-bit fields in one write: the low half is the format, the high half the channel count,
  // giving bytes 01 00 01 00.
  put32(out, 20, 1 | (1u << 16));  // PCM, one channel
  put32(out, 24, static_cast<uint32_t>(rate));
  put32(out, 28, static_cast<uint32_t>(rate * 2));
  put32(out, 32, 2 | (16u << 16));  // block of 2 bytes, 16 bits
  std::memcpy(out.data() + 36, "data", 4);
  put32(out, 40, static_cast<uint32_t>(count * 2));
  for (size_t i = 0; i < count; ++i) {
    // Without the clamp a sample of 1.5 would become 49150, which does not fit in 16 bits.
    const float clamped = std::max(-1.0f, std::min(1.0f, samples[i]));
    const int16_t value = static_cast<int16_t>(clamped * 32767.0f);
    out[44 + 2 * i] = static_cast<char>(value & 0xff);
    out[45 + 2 * i] = static_cast<char>((value >> 8) & 0xff);
  }
  return out;
}

}  // namespace

MoviePlayer::MoviePlayer(std::shared_ptr<MoviePlayerItem> item) : mItem(std::move(item)) {}

MoviePlayer::~MoviePlayer() {
  stopSound();
}

void MoviePlayer::replaceCurrentItem(std::shared_ptr<MoviePlayerItem> item) {
  stopSound();
  // The waiting caller hears false while the old item is still in place.
  if (mSeekPending && mSeekCompletion) mSeekCompletion(false);
  mSeekPending = false;
  mSeekCompletion = nullptr;
  mItem = std::move(item);
  mTime = 0;
}

void MoviePlayer::play() {
  mRate = 1;
  if (mChannel)
    mChannel->setPaused(false);
  else
    startSound();
}

void MoviePlayer::pause() {
  mRate = 0;
  if (mChannel) mChannel->setPaused(true);
}

MediaTime MoviePlayer::currentTime() const {
  return MediaTime::fromSeconds(mTime, kTimescale);
}

void MoviePlayer::seekToTime(const MediaTime& time, std::function<void(bool)> completion) {
  if (mSeekPending && mSeekCompletion) mSeekCompletion(false);
  // Drops the channel as well, so the next play() builds the sound anew from the position sought.
  stopSound();
  mSeekPending = true;
  mSeekTime = std::max(0.0, time.seconds());
  mSeekCompletion = std::move(completion);
}

void MoviePlayer::tick(float seconds) {
  if (!mItem) return;
  if (mItem->status() == MoviePlayerItem::StatusUnknown) mItem->prepare(kSoundRate);
  if (mItem->status() != MoviePlayerItem::StatusReadyToPlay) return;
  if (mSeekPending) {
    mSeekPending = false;
    mItem->decoder().seek(mSeekTime);
    mTime = mSeekTime;
    // Taken out of the member before the call, so a completion that asks for another seek does not
    // have its new callback cleared.
    std::function<void(bool)> completion = std::move(mSeekCompletion);
    mSeekCompletion = nullptr;
    if (completion) completion(true);
    return;
  }
  if (mRate <= 0) return;
  mTime += seconds;
  // Running out of pictures is not yet the end: if the video stops at 9.8 seconds of a 10 second
  // movie, time runs on to 10 with the last picture showing.
  if (!mItem->decoder().advanceTo(mTime) && mTime >= mItem->decoder().duration()) {
    mRate = 0;
    stopSound();
    mItem->reachedEnd();
  }
}

const uint8_t* MoviePlayer::frame() const {
  return mItem ? mItem->decoder().rgba() : nullptr;
}

int MoviePlayer::frameWidth() const {
  return mItem ? mItem->decoder().width() : 0;
}

int MoviePlayer::frameHeight() const {
  return mItem ? mItem->decoder().height() : 0;
}

// A muted item has no sound to start: its mix is silence.
void MoviePlayer::startSound() {
  if (!mItem || mItem->audioMuted() || mItem->status() != MoviePlayerItem::StatusReadyToPlay) return;
  const std::vector<float>& sound = mItem->sound();
  // At 22050 samples a second, a position of 2 seconds starts at sample 44100.
  const size_t from = static_cast<size_t>(mTime * mItem->soundRate());
  Orvane::AudioSystem* system = Orvane::SoundManager::getInstancePtr()->mSystem;
  // Also covers a movie without audio, whose sample list is empty.
  if (system == nullptr || from >= sound.size()) return;
  mSoundBytes = wavBytes(sound.data() + from, sound.size() - from, mItem->soundRate());
  const unsigned mode =
      Orvane::AudioKit::MODE_OPENMEMORY | Orvane::AudioKit::MODE_LOOP_OFF | Orvane::AudioKit::MODE_SOFTWARE;
  if (system->createSound(mSoundBytes.data(), static_cast<unsigned>(mSoundBytes.size()), mode, &mSound) !=
      Orvane::AudioKit::OK) {
    mSound = nullptr;
    return;
  }
  if (system->playSound(mSound, false, &mChannel) != Orvane::AudioKit::OK) stopSound();
}

void MoviePlayer::stopSound() {
  // The channel is stopped and let go before the sound it plays is released.
  if (mChannel) mChannel->stop();
  mChannel = Orvane::SharedPtr<Orvane::AudioChannel>();
  if (mSound != nullptr) mSound->release();
  mSound = nullptr;
}

}  // namespace ZelvoPlatform
