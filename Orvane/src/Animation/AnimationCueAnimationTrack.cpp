/*
 * Starts other animations by name when the clip's time passes their cue times. One index walks the
 * events: apply() moves it by at most one event per call, and seek() places it for a start in
 * mid-clip. Both look just at the next event, so events must be added in rising time order.
 */
#include "Animation/AnimationCueAnimationTrack.h"

#include "Animation/AnimationManager.h"

namespace Orvane {

AnimationCueAnimationTrack::AnimationCueAnimationTrack(AnimationManager* manager)
    : mManager(manager), mAnimation(nullptr), mLastEventIndex(-1), mEventCount(0) {}

void AnimationCueAnimationTrack::addAnimationEvent(float time, const std::string& name,
                                                   AnimationPlaybackMode mode, int loops) {
  CueAnimationEvent event = {time, name, mode, loops};
  mEvents.push_back(event);
  mEventCount = static_cast<int>(mEvents.size());
}

void AnimationCueAnimationTrack::apply(float time) {
  // Strictly later: an event at 0 waits for the first time above 0.
  if (mLastEventIndex + 1 >= mEventCount || !(time > mEvents[mLastEventIndex + 1].time)) return;
  ++mLastEventIndex;
  // Copied: starting an animation may end the one this track belongs to.
  const CueAnimationEvent event = mEvents[mLastEventIndex];
  if (mManager != nullptr) mManager->playAnimation(event.animationName, event.playbackMode, event.loops);
}

// An event exactly at the time stays ahead and is still started.
void AnimationCueAnimationTrack::seek(float time) {
  mLastEventIndex = -1;
  while (mLastEventIndex + 1 < mEventCount && mEvents[mLastEventIndex + 1].time < time) ++mLastEventIndex;
}

}  // namespace Orvane
