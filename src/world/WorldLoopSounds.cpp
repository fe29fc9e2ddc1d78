#include <algorithm>

#include "world/LoopSound.h"
#include "world/World.h"

namespace Zelvo {

namespace {

typedef LoopSound::Instance Instance;
// A loop that runs while its timer counts down.
void runWhileTimed(const Instance& sound, float& timer, float dt) {
  if (timer <= 0.0f) {
    LoopSound::keepPaused(sound);
    return;
  }
  timer -= dt;
  if (timer <= 0.0f)
    LoopSound::keepPaused(sound);
  else
    LoopSound::keepRunning(sound);
}

}  // namespace

void World::_updateLoopSounds(float dt) {
  for (size_t i = 0; i < mSpoutSounds.size() && i < mSpoutSoundVolumes.size(); ++i)
    runWhileTimed(mSpoutSounds[i], mSpoutSoundVolumes[i], dt);
  runWhileTimed(mSpoutVacuumSound, mSpoutVacuumSoundTimer, dt);
  _updateFanSounds(dt);
  for (size_t i = 0; i < mLaserSounds.size() && i < mLaserSoundFlags.size(); ++i) {
    if (mLaserSoundFlags[i] < 1 || !mLaserSounds[i]) continue;
    const float fade = 0.5f * std::min(1.0f, 0.2f * mElapsedTime);
    mLaserSounds[i]->setVolume(fade > 0.0f ? 1.0f - fade : 1.0f);
    LoopSound::keepRunning(mLaserSounds[i]);
  }
  if (mFireDrawn)
    LoopSound::keepRunning(mSound640);
  else
    LoopSound::keepPaused(mSound640);
  LoopSound::keepPaused(mSound710);
}

// Each fan loop fades in while a fan is on and out over ZC::FAN_ACTIVATE_LENGTH once none is;
// the second loop's level follows the first one's fade.
void World::_updateFanSounds(float dt) {
  const float length = ZC::FAN_ACTIVATE_LENGTH;
  const size_t count = std::min(mFanSounds.size(), std::min(mFanSoundStates.size(), mFanSoundFlags.size()));
  const bool firstWasIdle = count > 0 && mFanSoundStates[0] == -1.0f;
  for (size_t i = 0; i < count; ++i) {
    float& timer = mFanSoundStates[i];
    if (timer == -1.0f) {
      LoopSound::keepPaused(mFanSounds[i]);
      continue;
    }
    if (mFanSoundFlags[i] == 0 && timer < length) {
      timer += dt;
      if (timer >= length) timer = -1.0f;
    } else if (mFanSoundFlags[i] != 0 && timer > 0.0f) {
      timer -= dt;
    }
    // A fade-out that ended this step is silent now, not played once more at full volume.
    if (timer == -1.0f) {
      LoopSound::keepPaused(mFanSounds[i]);
      continue;
    }
    LoopSound::keepRunning(mFanSounds[i]);
    if (!mFanSounds[i]) continue;
    const float first = mFanSoundStates[0];
    const float volume = std::min(1.0f, 1.0f - first / length);
    mFanSounds[i]->setVolume(volume > 0.0f ? volume : 0.0f);
    if (i == 1) mFanSounds[i]->setVolume(firstWasIdle ? 1.0f : 0.4f + 0.6f * first / length);
  }
}

}  // namespace Zelvo
