// A track that starts other animations of its animation manager at given times, one event per
// update at most (two cues passed in one step fire on consecutive updates).
#pragma once

#include <string>
#include <vector>

#include "Animation/AnimationTypes.h"

namespace Orvane {

class AnimationManager;

class AnimationCueAnimationTrack {
public:
  struct CueAnimationEvent {
    float time;
    std::string animationName;
    AnimationPlaybackMode playbackMode;
    int loops;
  };

  explicit AnimationCueAnimationTrack(AnimationManager* manager);

  void setAnimation(Animation* animation) { mAnimation = animation; }
  // Events go in ascending time.
  void addAnimationEvent(float time, const std::string& name, AnimationPlaybackMode mode, int loops);
  void apply(float time);
  void rewind() { mLastEventIndex = -1; }
  // The last event strictly before time counts as fired.
  void seek(float time);

  float getTrackLength() const { return mEvents.empty() ? 0.0f : mEvents.back().time; }
  int getLastEventIndex() const { return mLastEventIndex; }

private:
  AnimationManager* mManager;
  Animation* mAnimation;
  std::vector<CueAnimationEvent> mEvents;
  int mLastEventIndex;
  int mEventCount;
};

}  // namespace Orvane
