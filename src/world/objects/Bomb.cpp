/*
 * Runs a bomb through idle, lit, blast and done, reporting each change after idle to a callback.
 * Absorbed particles or a direct setToExplode call light it. From there the sprite's finished
 * events drive it: the flash leads to the explosion, and the end of the explosion sets the blast
 * state. The update that finds that state reports done and flags the bomb for removal.
 */
#include "world/objects/Bomb.h"

#include <cstdlib>
#include <string>

#include "world/objects/ObjectHelpers.h"

namespace Zelvo {

namespace {

const char* const kFlash = "BOMB_FLASH";
const char* const kExplode = "BOMB_EXPLODE";
const int kFuseSound = 60;
const int kExplodeSound = 61;
const float kIdleOffsetPerDraw = 4e-5f;

}  // namespace

Bomb::Bomb(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, true, false) {
  mType = IOT_Bomb;
}

Bomb::~Bomb() {
  if (mAnimationReceiver) mAnimationReceiver->unbind();
}

void Bomb::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  ObjectHelpers::readFiniteFloat(p, "BlastRadius", mBlastRadius, "bomb");
  ObjectHelpers::readFiniteFloat(p, "BlastPower", mBlastPower, "bomb");
}

// Idle bombs start at different times of two idles, so that they do not move in step.
void Bomb::_initFinished() {
  InteractiveObject::_initFinished();
  Orvane::Sprite* sprite = _foregroundSprite(0);
  if (!sprite) return;
  const std::string idle = std::string("BOMB_IDLE_") + char('0' + std::rand() % 2);
  // The random start offset lies between 0 and 0.4.
  sprite->playAnimation(idle, float(std::rand() % 10001) * kIdleOffsetPerDraw);
  mAnimationReceiver = Orvane::SharedPtr<Orvane::MemberCallback<Bomb> >(
      new Orvane::MemberCallback<Bomb>(this, &Bomb::_explosionAnimationFinished));
  sprite->setEventCallback(Orvane::static_pointer_cast<Orvane::Callback>(mAnimationReceiver));
}

void Bomb::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                               bool& removeParticle) {
  // The timer limits intake to one particle per period. Before the period is up, removeParticle
  // keeps the value the caller gave it.
  if (mTimer >= ZC::BOMB_ABSORB_PERIOD) {
    removeParticle = false;
    if (mState == BS_Idle) {
      ++mAbsorbed;
      mTimer = 0;
      removeParticle = true;
      // The comparison is strict: with a hatch count of 10, the eleventh absorbed particle lights
      // the bomb.
      if (mAbsorbed > mHatchCount) setToExplode(false);
    }
  }
  // An absorbed particle still goes through the collision response on its last contact.
  _handleCollision(fluids, particle, shapeIndex);
}

void Bomb::setToExplode(bool immediately) {
  if (mState != BS_Idle) return;
  mAbsorbed = 0;
  mState = BS_Lit;
  mTimer = 0;
  // An immediate explosion skips the flash, but the blast still waits for the explosion animation
  // to finish.
  _play(immediately ? kExplode : kFlash, immediately ? kExplodeSound : kFuseSound);
  _report(BS_Lit);
}

void Bomb::_play(const char* animation, int sound) {
  if (Orvane::Sprite* sprite = _foregroundSprite(0)) {
    if (const Orvane::SharedPtr<Orvane::SpriteAnimation>& current = sprite->getCurrentAnimation())
      current->stop();
    sprite->playAnimation(animation);
  }
  ObjectHelpers::playGroupSound(sound);
}

void Bomb::_explosionAnimationFinished(void* params) {
  const auto* event = static_cast<const Orvane::Sprite::SpriteEventCallbackParameters*>(params);
  if (event->event != Orvane::SpriteAnimation::EVENT_FINISHED || !event->animation) return;
  const std::string& name = event->animation->getName();
  if (name == kFlash) {
    // Starting the explosion leaves the state at lit, which the branch below requires before it
    // reports the blast. A second finish event therefore cannot report it again.
    _play(kExplode, kExplodeSound);
  } else if (name == kExplode && mState == BS_Lit) {
    mState = BS_Blast;
    _report(BS_Blast);
  }
}

void Bomb::update(float dt) {
  InteractiveObject::update(dt);
  mTimer += dt;
  if (mState != BS_Blast) return;
  mState = BS_Done;
  _report(BS_Done);
  // Removal is flagged here rather than in the animation callback, which the sprite itself is
  // calling.
  mFlaggedForRemoval = true;
}

void Bomb::_report(int state) {
  if (!mStateCallback) return;
  BombCallbackData data = {this, state, getWorldPosition(), mBlastRadius, mBlastPower};
  // Holding a copy keeps the callback alive if its handler resets mStateCallback.
  const Orvane::SharedPtr<Orvane::Callback> callback = mStateCallback;
  callback->invoke(&data);
}

}  // namespace Zelvo
