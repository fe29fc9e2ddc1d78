// The two rules every world loop sound follows: kept running (a stopped instance is played at
// volume 1, a paused one resumed) or kept paused (a playing one is paused). Instances the sound
// manager has not delivered yet are skipped by both.
#pragma once

#include "Containers/SharedPtr.h"
#include "Sound/SoundEffectInstance.h"

namespace Zelvo {

struct LoopSound {
  typedef Orvane::SharedPtr<Orvane::SoundEffectInstance> Instance;

  static void keepRunning(const Instance& sound) {
    if (!sound) return;
    const int state = sound->getState();
    if (state == Orvane::SoundEffectInstance::SES_Stopped)
      sound->play(1.0f);
    else if (state == Orvane::SoundEffectInstance::SES_Paused)
      sound->resume();
  }

  static void keepPaused(const Instance& sound) {
    if (sound && sound->getState() == Orvane::SoundEffectInstance::SES_Playing) sound->pause();
  }
};

}  // namespace Zelvo
