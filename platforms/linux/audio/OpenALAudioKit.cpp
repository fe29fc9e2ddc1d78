/*
 * Hands out audio systems tied to this kit, and keeps the running total and the peak of the memory
 * reported through addMemory.
 */
#include "audio/OpenALAudioKit.h"

#include <climits>

#include "audio/OpenALAudioSystem.h"

namespace ZelvoPlatform {

Orvane::AudioKit::Result OpenALAudioKit::createSystem(Orvane::AudioSystem** system) {
  if (system == nullptr) return ERR_INVALID_PARAM;
  *system = new OpenALAudioSystem(*this);
  return OK;
}

Orvane::AudioKit::Result OpenALAudioKit::getMemoryStats(int* current, int* maximum, bool) {
  // The counters are long but the interface wants int, so larger values are capped: 3,000,000,000
  // bytes reads as 2,147,483,647.
  if (current != nullptr) *current = static_cast<int>(mCurrentMemory < INT_MAX ? mCurrentMemory : INT_MAX);
  if (maximum != nullptr) *maximum = static_cast<int>(mMaximumMemory < INT_MAX ? mMaximumMemory : INT_MAX);
  return OK;
}

Orvane::AudioKit::Result OpenALAudioKit::otherAudioIsPlaying(bool* playing) {
  if (playing == nullptr) return ERR_INVALID_PARAM;
  *playing = false;
  return OK;
}

void OpenALAudioKit::addMemory(long bytes) {
  mCurrentMemory += bytes;
  if (mCurrentMemory > mMaximumMemory) mMaximumMemory = mCurrentMemory;
}

}  // namespace ZelvoPlatform
