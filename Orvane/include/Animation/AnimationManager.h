// The named animations of one skeleton: it owns them, plays one current animation at a time,
// cross-fades from the current one to another over a given time, and reports the current
// animation's events to any number of listeners. Listeners are keyed by their owner, which removes
// itself before it goes away.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Animation/Animation.h"
#include "Animation/AnimationTypes.h"
#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"

namespace Orvane {

class AnimationManager {
public:
  AnimationManager();
  ~AnimationManager();
  AnimationManager(const AnimationManager&) = delete;
  AnimationManager& operator=(const AnimationManager&) = delete;

  // Takes ownership. An animation of the same name is replaced and deleted; when it was playing,
  // playback stops.
  void addAnimation(Animation* animation);
  Animation* createAnimation(const std::string& name);
  // Null for a name that is not here; the lookup never adds an entry.
  Animation* getAnimation(const std::string& name) const;

  // Each returns false, changing nothing, for a name that is not here.
  bool playAnimation(const std::string& name, AnimationPlaybackMode mode, int loops);
  bool playAnimation(const std::string& name, float offset, AnimationPlaybackMode mode, int loops);
  bool crossFade(const std::string& name, float offset, float duration, AnimationPlaybackMode mode,
                 int loops);

  void playCurrentAnimation();
  void pauseCurrentAnimation();
  bool isCurrentAnimationPlaying() const;

  void update(float dt);

  // Adds or replaces the listener of owner.
  void registerEventCallback(void* owner, SharedPtr<Callback> callback);
  void unregisterEventCallback(void* owner);

  Animation* getCurrentAnimation() const { return mCurrentAnimation; }
  Animation* getOutgoingAnimation() const { return mOutgoingAnimation; }
  bool ownsCopy() const { return mOwnsCopy; }
  bool getFlip() const { return mFlip; }
  void setFlip(bool flip) { mFlip = flip; }
  const std::map<std::string, Animation*>& getAnimations() const { return mAnimations; }

  void _fireCallback(Animation* animation, AnimationEventType event, int value);
  void _handleAnimationEventCallbackWithBitmask(unsigned bits);

private:
  void _play(Animation* animation, float offset, AnimationPlaybackMode mode, int loops);
  // Deletes the private copy (which is the current animation) unless it is running further up the
  // stack; then it goes when the outermost call returns.
  void _dropCopy();
  void _dispose(Animation* animation);
  void _enter() { ++mDepth; }
  void _leave();

  std::map<std::string, Animation*> mAnimations;
  Animation* mCurrentAnimation;
  Animation* mOutgoingAnimation;
  std::map<void*, SharedPtr<Callback> > mListeners;
  float mFadeTimeElapsed;
  float mFadeDuration;
  bool mOwnsCopy;
  bool mFlip;
  // Calls of this manager on the stack, and the animations they may no longer delete at once.
  int mDepth;
  std::vector<Animation*> mRetired;
};

}  // namespace Orvane
