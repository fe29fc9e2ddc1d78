// A track that plays or pauses animations of a skeleton actor at given times, one event per update
// at most. It is never rewound, so each event fires once per animation instance. The actor is not
// owned.
#pragma once

#include <string>
#include <vector>

#include "Animation/AnimationTypes.h"
#include "Animation/SkeletonActorCueTarget.h"

namespace Orvane {

class SkeletonActorCueAnimationTrack {
public:
  enum EventKind { EK_Play = 0, EK_Pause = 1 };

  struct CueAnimationEvent {
    int kind;
    float time;
    std::string animationName;
    int soundState;  // the actor's sound state for the started animation
    float offset;
    AnimationPlaybackMode playbackMode;
    int loops;
    bool pauseAfter;
    bool crossFade;
  };

  explicit SkeletonActorCueAnimationTrack(SkeletonActorCueTarget* actor);
  SkeletonActorCueAnimationTrack(const SkeletonActorCueAnimationTrack& other) = default;

  // Events go in ascending time.
  void addEvent(const CueAnimationEvent& event);
  void apply(float time);

  float getTrackLength() const { return mEvents.empty() ? 0.0f : mEvents.back().time; }
  int getLastEventIndex() const { return mLastEventIndex; }

private:
  SkeletonActorCueTarget* mActor;
  std::vector<CueAnimationEvent> mEvents;
  int mLastEventIndex;
  int mEventCount;
};

}  // namespace Orvane
