/*
 * Plays a list of timed cue events on an actor, starting or pausing its animations as the time
 * passed to apply moves beyond each event, in the order they were added.
 */
#include "Animation/SkeletonActorCueAnimationTrack.h"

namespace Orvane {

SkeletonActorCueAnimationTrack::SkeletonActorCueAnimationTrack(SkeletonActorCueTarget* actor)
    : mActor(actor), mLastEventIndex(-1), mEventCount(0) {}

void SkeletonActorCueAnimationTrack::addEvent(const CueAnimationEvent& event) {
  mEvents.push_back(event);
  mEventCount = static_cast<int>(mEvents.size());
}

void SkeletonActorCueAnimationTrack::apply(float time) {
  // At most one event fires per call: with events at 1 and 2, a jump to 5 fires the first and the
  // next call the second.
  if (mLastEventIndex + 1 >= mEventCount || !(time > mEvents[mLastEventIndex + 1].time)) return;
  ++mLastEventIndex;
  if (mActor == nullptr) return;
  // Copied: the actor may replace the animation this track belongs to.
  const CueAnimationEvent event = mEvents[mLastEventIndex];
  if (event.kind == EK_Play) {
    mActor->playCueAnimation(event.animationName, event.soundState, event.offset, event.playbackMode,
                             event.loops, event.crossFade);
    if (event.pauseAfter) mActor->pauseCueAnimation();
  } else if (event.kind == EK_Pause) {
    mActor->pauseCueAnimation();
  }
}

}  // namespace Orvane
