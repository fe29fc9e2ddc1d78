/*
 * Releases the underlying sound, if there is one, when its SoundResource is destroyed.
 */
#include "Sound/SoundResource.h"

#include "Sound/AudioSound.h"

namespace Orvane {

SoundResource::~SoundResource() {
  if (mSound != nullptr) mSound->release();
}

}  // namespace Orvane
