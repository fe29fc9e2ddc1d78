/*
 * Plays named animations on the sprites listed in mTouchSprites, resolves sprite indices and
 * quiets the two sounds. The public play methods differ only in the animation name and in whether
 * a matching animation restarts; both go to one helper, which also descends into the children so
 * that a carrier and its plugs animate together.
 */
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

namespace {

Orvane::Sprite* spriteAt(const std::vector<InteractiveObject::SpriteInfo>& list, int index) {
  if (index < 0 || size_t(index) >= list.size()) return nullptr;
  return list[size_t(index)].sprite;
}

}  // namespace

Orvane::Sprite* InteractiveObject::_foregroundSprite(int index) const {
  return spriteAt(mSprites, index);
}

Orvane::Sprite* InteractiveObject::_backgroundSprite(int index) const {
  return spriteAt(mBackSprites, index);
}

// Only the listed foreground sprites that exist play; carried plugs follow.
void InteractiveObject::_playNamedAnimation(const char* name, bool restart) {
  for (int index : mTouchSprites) {
    Orvane::Sprite* sprite = _foregroundSprite(index);
    if (!sprite) continue;
    const Orvane::SharedPtr<Orvane::SpriteAnimation>& current = sprite->getCurrentAnimation();
    // Without restart, a sprite whose current animation already has this name is left alone, so
    // repeated TOUCHED or IDLE requests don't start it over. COLLIDE passes restart and plays
    // again on every hit.
    if (!restart && current && current->getName() == name) continue;
    sprite->playAnimation(name);
  }
  for (const auto& entry : mChildren)
    if (entry.second) entry.second->_playNamedAnimation(name, restart);
}

void InteractiveObject::playTouchedAnimation() {
  _playNamedAnimation("TOUCHED", false);
}

void InteractiveObject::playIdleAnimation() {
  _playNamedAnimation("IDLE", false);
}

void InteractiveObject::playCollideAnimation() {
  _playNamedAnimation("COLLIDE", true);
}

// The loop sound is paused rather than stopped, and only if _usableLoopSound hands it out; the
// second sound is stopped whenever it exists.
void InteractiveObject::stopSounds() {
  Orvane::SoundEffectInstance* loop = _usableLoopSound();
  if (loop && loop->getState() == 0) loop->pause();
  if (mSecondSound) mSecondSound->stop();
}

// Past the foreground list there is no sprite: (0, 0).
Orvane::Vector2 InteractiveObject::getSpriteWorldSizeAt(int i) const {
  if (i < 0) return Orvane::Vector2(0, 0);
  const Orvane::Sprite* sprite = nullptr;
  if (size_t(i) < mBackSprites.size())
    sprite = mBackSprites[size_t(i)].sprite;
  else if (size_t(i) < mSprites.size())
    sprite = mSprites[size_t(i)].sprite;
  if (!sprite) return Orvane::Vector2(0, 0);
  return sprite->getCurrentSize() * sprite->getWorldScale();
}

}  // namespace Zelvo
