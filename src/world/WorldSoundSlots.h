// The world's long-lived sound instances: empty until the sound manager delivers them. A vector
// has one slot per group in request order (spouts by fluid, fans, beams by kind), sized at
// construction. A base of Zelvo::World.
#pragma once

#include <vector>

#include "Containers/SharedPtr.h"
#include "Sound/SoundEffectInstance.h"

namespace Zelvo {

struct WorldSoundSlots {
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mSound1;
  std::vector<Orvane::SharedPtr<Orvane::SoundEffectInstance> > mSpoutSounds;
  std::vector<float> mSpoutSoundVolumes;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mSwitchSound;
  std::vector<Orvane::SharedPtr<Orvane::SoundEffectInstance> > mFanSounds;
  std::vector<float> mFanSoundStates;
  std::vector<int> mFanSoundFlags;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mSpoutVacuumSound;
  float mSpoutVacuumSoundTimer = 0;
  std::vector<Orvane::SharedPtr<Orvane::SoundEffectInstance> > mLaserSounds;
  std::vector<int> mLaserSoundFlags;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mSound640;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mSound710;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mSuccessSounds[3];
};

}  // namespace Zelvo
