// A track that switches the sprite animation of one sprite at given times. The sprite is not owned.
#pragma once

#include <string>
#include <vector>

#include "Animation/AnimationTypes.h"
#include "Containers/SharedPtr.h"
#include "Graphics/SpriteAnimation.h"

namespace Orvane {

class Sprite;

class SpriteAnimationTrack {
public:
  struct SpriteAnimationEvent {
    float time;
    float playOffset;
    std::string animationName;
    bool loops;        // the sprite animation loops while this event holds
    bool singleFrame;  // show the frame at the play offset, paused
  };

  explicit SpriteAnimationTrack(Sprite* sprite);

  void setAnimation(Animation* animation) { mAnimation = animation; }
  // Events go in ascending time.
  void addSpriteAnimationEvent(float time, const std::string& name, bool loops, float playOffset,
                               bool singleFrame);
  // Fires every event up to time (within 0.00001 of it), catching the started animation up to time.
  void apply(float time);
  void rewind() { mLastEventIndex = -1; }

  float getTrackLength() const { return mEvents.empty() ? 0.0f : mEvents.back().time; }
  int getLastEventIndex() const { return mLastEventIndex; }
  void setLastEventIndex(int index) { mLastEventIndex = index; }
  const SharedPtr<SpriteAnimation>& getCurrentSpriteAnimation() const { return mCurrent; }

private:
  void _fire(const SpriteAnimationEvent& event, float time);

  Sprite* mSprite;
  SharedPtr<SpriteAnimation> mCurrent;
  Animation* mAnimation;
  std::vector<SpriteAnimationEvent> mEvents;
  int mSavedPlaybackMode;
  int mLastEventIndex;
  int mEventCount;
};

}  // namespace Orvane
