// What a skeleton-actor cue track needs of its actor: start one of the actor's animations, and pause
// the animation its skeleton is playing. The skeleton actor implements it.
#pragma once

#include <string>

#include "Animation/AnimationTypes.h"

namespace Orvane {

class SkeletonActorCueTarget {
public:
  virtual ~SkeletonActorCueTarget() {}
  virtual void playCueAnimation(const std::string& name, int soundState, float offset,
                                AnimationPlaybackMode mode, int loops, bool crossFade) = 0;
  virtual void pauseCueAnimation() = 0;
};

}  // namespace Orvane
