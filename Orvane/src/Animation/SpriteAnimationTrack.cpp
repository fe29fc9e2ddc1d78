/*
 * Starts sprite animations at set times along a parent animation. Each apply call walks forward
 * through all events now due, in the order they were added, stopping the previous sprite animation
 * before firing the next. The index only moves forward here.
 */
#include "Animation/SpriteAnimationTrack.h"

#include <cstdio>

#include "Animation/Animation.h"
#include "Graphics/Sprite.h"
#include "Graphics/SpriteAnimation.h"
#include "Utilities/Logger.h"

namespace Orvane {

SpriteAnimationTrack::SpriteAnimationTrack(Sprite* sprite)
    : mSprite(sprite), mAnimation(nullptr), mSavedPlaybackMode(0), mLastEventIndex(-1), mEventCount(0) {}

void SpriteAnimationTrack::addSpriteAnimationEvent(float time, const std::string& name, bool loops,
                                                   float playOffset, bool singleFrame) {
  SpriteAnimationEvent event = {time, playOffset, name, loops, singleFrame};
  mEvents.push_back(event);
  mEventCount = static_cast<int>(mEvents.size());
}

void SpriteAnimationTrack::apply(float time) {
  if (mSprite == nullptr) return;
  while (mLastEventIndex + 1 < mEventCount) {
    const SpriteAnimationEvent& next = mEvents[mLastEventIndex + 1];
    // The small tolerance lets an event fire when the time lands on it exactly or a rounding error
    // short.
    if (!(time > next.time - 0.00001f)) return;
    if (mCurrent) {
      mCurrent->stop();
      // The index still names the event that started mCurrent, so the saved mode goes back before
      // it advances.
      if (mLastEventIndex >= 0 && mEvents[mLastEventIndex].loops) {
        mCurrent->setPlaybackMode(static_cast<SpriteAnimation::PlaybackMode>(mSavedPlaybackMode));
      }
    }
    ++mLastEventIndex;
    _fire(next, time);
  }
}

void SpriteAnimationTrack::_fire(const SpriteAnimationEvent& event, float time) {
  if (event.singleFrame) {
    mCurrent = mSprite->playAnimation(event.animationName, event.playOffset);
    if (mCurrent) mCurrent->pause();
  } else {
    // A late event catches up: due at 1.0 and fired at 1.25, it starts 0.25 further in.
    mCurrent = mSprite->playAnimation(event.animationName, event.playOffset + (time - event.time));
    if (mCurrent && event.loops) {
      mSavedPlaybackMode = mCurrent->getPlaybackMode();
      mCurrent->setPlaybackMode(SpriteAnimation::PM_LOOP);
    }
  }
  if (!mCurrent) {
    Logger::printf("Orvane", Logger::WARN, "MISSING SYMBOL ANIMATION: %s in Sprite '%s' in Animation '%s'\n",
                   event.animationName.c_str(), mSprite->getName(),
                   mAnimation ? mAnimation->getName().c_str() : "");
  }
}

}  // namespace Orvane
