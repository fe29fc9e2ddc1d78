/*
 * Keeps animations by name, plays one as the current animation and cross-fades by weighting an
 * outgoing one against it. Callbacks can call back into the manager, so _enter() and _leave()
 * bracket the calls that run them, and animations dropped meanwhile wait in mRetired until the
 * outermost call returns. Fading an animation into itself needs two instances: the current one is
 * then a copy owned through mOwnsCopy, and the outgoing one is the original in the map. Listeners
 * get their events after the animation has updated, from the bit mask it returned.
 */
#include "Animation/AnimationManager.h"

namespace Orvane {

AnimationManager::AnimationManager()
    : mCurrentAnimation(nullptr),
      mOutgoingAnimation(nullptr),
      mFadeTimeElapsed(0.0f),
      mFadeDuration(0.0f),
      mOwnsCopy(false),
      mFlip(false),
      mDepth(0) {}

AnimationManager::~AnimationManager() {
  for (auto& entry : mAnimations) delete entry.second;
  // The current animation normally belongs to the map and went with it; just a self-fade's copy
  // has to be deleted on its own.
  if (mOwnsCopy) delete mCurrentAnimation;
  for (Animation* animation : mRetired) delete animation;
  mListeners.clear();
}

// Inside a bracketed call the animation may still be running further up the stack, so its deletion
// waits for _leave().
void AnimationManager::_dispose(Animation* animation) {
  if (mDepth > 0) {
    mRetired.push_back(animation);
  } else {
    delete animation;
  }
}

// Leaves mCurrentAnimation null when there was a copy, so the caller has to set it again.
void AnimationManager::_dropCopy() {
  if (!mOwnsCopy) return;
  mOwnsCopy = false;
  Animation* copy = mCurrentAnimation;
  mCurrentAnimation = nullptr;
  _dispose(copy);
}

// The list is swapped out first, so that it is not the member list that is walked while animations
// are being destroyed.
void AnimationManager::_leave() {
  if (--mDepth > 0 || mRetired.empty()) return;
  std::vector<Animation*> retired;
  retired.swap(mRetired);
  for (Animation* animation : retired) delete animation;
}

// Takes ownership. An animation of the same name is replaced and disposed of, and playback stops
// if it was the current or the outgoing one.
void AnimationManager::addAnimation(Animation* animation) {
  if (animation == nullptr) return;
  animation->setManager(this);
  std::map<std::string, Animation*>::iterator existing = mAnimations.find(animation->getName());
  if (existing == mAnimations.end()) {
    mAnimations[animation->getName()] = animation;
    return;
  }
  Animation* old = existing->second;
  existing->second = animation;
  // Adding the same object again must end here, or it would be deleted while the map still points
  // to it.
  if (old == animation) return;
  if (old == mCurrentAnimation || old == mOutgoingAnimation) {
    // Before the pointers are cleared: mCurrentAnimation is the one pointer to the copy.
    _dropCopy();
    mCurrentAnimation = nullptr;
    mOutgoingAnimation = nullptr;
  }
  _dispose(old);
}

Animation* AnimationManager::createAnimation(const std::string& name) {
  Animation* animation = new Animation(name, this);
  addAnimation(animation);
  return animation;
}

Animation* AnimationManager::getAnimation(const std::string& name) const {
  std::map<std::string, Animation*>::const_iterator it = mAnimations.find(name);
  return it == mAnimations.end() ? nullptr : it->second;
}

bool AnimationManager::playAnimation(const std::string& name, AnimationPlaybackMode mode, int loops) {
  return playAnimation(name, 0.0f, mode, loops);
}

// An unknown name returns false and leaves the current playback untouched.
bool AnimationManager::playAnimation(const std::string& name, float offset, AnimationPlaybackMode mode,
                                     int loops) {
  Animation* animation = getAnimation(name);
  if (animation == nullptr) return false;
  _enter();
  _play(animation, offset, mode, loops);
  _leave();
  return true;
}

void AnimationManager::_play(Animation* animation, float offset, AnimationPlaybackMode mode, int loops) {
  _dropCopy();
  mOutgoingAnimation = nullptr;
  mCurrentAnimation = animation;
  // The animation may still be muted from an earlier fade in which it was the outgoing one.
  animation->setSpriteTracksMuted(false);
  animation->play(mode, offset, loops, ABM_Override);
  // A step of 0 applies the first pose now instead of at the next update. It can already reach a
  // marker, so the mask is passed on after AET_Began and listeners hear of the start first.
  const int bits = animation->update(0.0f, 1.0f, mFlip);
  _fireCallback(animation, AET_Began, -1);
  _handleAnimationEventCallbackWithBitmask(bits);
}

bool AnimationManager::crossFade(const std::string& name, float offset, float duration,
                                 AnimationPlaybackMode mode, int loops) {
  Animation* target = getAnimation(name);
  if (target == nullptr) return false;
  _enter();
  if (mCurrentAnimation == nullptr) {
    // Nothing to fade from: a plain start at 0, reported as begun twice.
    _play(target, 0.0f, mode, loops);
    _fireCallback(target, AET_Began, -1);
    _leave();
    return true;
  }
  if (mOwnsCopy) {
    // The source of the earlier self-fade takes over where its copy got to.
    mOutgoingAnimation->copyProperties(*mCurrentAnimation);
  } else {
    mOutgoingAnimation = mCurrentAnimation;
  }
  // The outgoing animation may have been the additive target of an earlier fade; now it is the
  // base that the new one is added to.
  mOutgoingAnimation->setBlendMode(ABM_Override);
  // Another animation replaces the current one and any copy. A first fade into itself gets a copy,
  // since one instance cannot stand at two times. A repeated self-fade reuses the copy, whose
  // state the source has just taken over.
  if (target->getName() != mCurrentAnimation->getName()) {
    _dropCopy();
    mCurrentAnimation = target;
  } else if (!mOwnsCopy) {
    mCurrentAnimation = new Animation(*mOutgoingAnimation);
    mOwnsCopy = true;
  }
  // Keeps the two animations from both driving sprites during the fade.
  mOutgoingAnimation->setSpriteTracksMuted(true);
  mCurrentAnimation->setSpriteTracksMuted(false);
  mFadeTimeElapsed = 0.0f;
  mFadeDuration = duration;
  // Held in a local, because a callback run by play() or update() can change mCurrentAnimation.
  Animation* current = mCurrentAnimation;
  current->play(mode, offset, loops, ABM_Additive);
  const int bits = current->update(0.0f, 0.0f, false);
  _fireCallback(current, AET_Began, -1);
  _handleAnimationEventCallbackWithBitmask(bits);
  _leave();
  return true;
}

void AnimationManager::update(float dt) {
  _enter();
  if (mOutgoingAnimation != nullptr) {
    mFadeTimeElapsed += dt;
    if (mFadeTimeElapsed > mFadeDuration) {
      // The fade is over; this step applies nothing.
      if (mOwnsCopy) {
        Animation* source = mOutgoingAnimation;
        // The original in the map continues from where the copy got to, so the state is taken
        // before the copy is dropped.
        source->copyProperties(*mCurrentAnimation);
        _dropCopy();
        mCurrentAnimation = source;
      }
      if (mCurrentAnimation != nullptr) mCurrentAnimation->setBlendMode(ABM_Override);
      mOutgoingAnimation = nullptr;
    } else {
      // The weights add up to 1: 0.1 into a fade of 0.5 gives f = 0.2, so 0.8 for the outgoing
      // animation and 0.2 for the current one. The test avoids 0 / 0 when a fade without duration
      // gets a step of 0.
      const float f = mFadeDuration > 0.0f ? mFadeTimeElapsed / mFadeDuration : 1.0f;
      // The returned mask is ignored: listeners hear about the current animation alone.
      mOutgoingAnimation->update(dt, 1.0f - f, mFlip);
      // Tested again, because a callback during the outgoing update may have cleared it.
      if (mCurrentAnimation != nullptr) {
        _handleAnimationEventCallbackWithBitmask(mCurrentAnimation->update(dt, f, mFlip));
      }
    }
  } else if (mCurrentAnimation != nullptr) {
    _handleAnimationEventCallbackWithBitmask(mCurrentAnimation->update(dt, 1.0f, mFlip));
  }
  _leave();
}

void AnimationManager::playCurrentAnimation() {
  if (mCurrentAnimation == nullptr) return;
  _enter();
  mCurrentAnimation->play();
  _fireCallback(mCurrentAnimation, AET_Began, -1);
  _leave();
}

void AnimationManager::pauseCurrentAnimation() {
  if (mCurrentAnimation == nullptr) return;
  _enter();
  mCurrentAnimation->pause();
  _fireCallback(mCurrentAnimation, AET_Paused, -1);
  _leave();
}

bool AnimationManager::isCurrentAnimationPlaying() const {
  return mCurrentAnimation != nullptr && mCurrentAnimation->isPlaying();
}

// One callback per owner: registering again replaces the earlier one.
void AnimationManager::registerEventCallback(void* owner, SharedPtr<Callback> callback) {
  mListeners[owner] = callback;
}

void AnimationManager::unregisterEventCallback(void* owner) {
  mListeners.erase(owner);
}

void AnimationManager::_fireCallback(Animation* animation, AnimationEventType event, int value) {
  // Walked by key, so that a listener may remove itself or others while it is called.
  for (auto it = mListeners.begin(); it != mListeners.end(); it = mListeners.upper_bound(it->first)) {
    // This reference keeps the callback alive while it runs, even if its owner registers another
    // one meanwhile.
    const SharedPtr<Callback> callback = it->second;
    if (!callback) continue;
    AnimationCallbackParameters params = {animation, value, event};
    callback->invoke(&params);
  }
}

// The order is loop, finish, then markers in the order they were hit. Events without a marker
// value carry -1.
void AnimationManager::_handleAnimationEventCallbackWithBitmask(unsigned bits) {
  Animation* animation = mCurrentAnimation;
  if (mListeners.empty() || animation == nullptr) return;
  if (bits & AET_Looped) _fireCallback(animation, AET_Looped, -1);
  if (bits & AET_Finished) _fireCallback(animation, AET_Finished, -1);
  if (!(bits & AET_Marker)) return;
  // Retired animations live until the outermost call returns, so the list stays readable.
  for (size_t i = 0; i < animation->getHitMarkers().size(); ++i) {
    // A listener that starts this animation again clears the list, so size and entry are read
    // afresh each round.
    _fireCallback(animation, AET_Marker, animation->getHitMarkers()[i]);
  }
}

}  // namespace Orvane
