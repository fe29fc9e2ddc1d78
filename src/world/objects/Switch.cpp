/*
 * Turns fluid contact into an on or off state and passes it to linked motors, sprite animations
 * and a callback. Particles enter through particleHasCollided, which sets the state and then, by
 * switch type, presses a button or renews the time left. update runs that time down, switches off
 * when it is spent and slides the buttons towards their places. mButtons and mPressed run in
 * parallel, so a change to one must be matched in the other. Indices read by setProperties stay
 * unchecked until _initFinished compares them with the sprites and shapes.
 */
#include "world/objects/Switch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Graphics/Particles/FluidParticle.h"
#include "world/objects/ObjectHelpers.h"
#include "fluids/ParticleDescription.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

const int kPressSound = 100;
const int kReleaseSound = 101;
const float kButtonSpeed = 4.0f;
const float kFarAway = 99999.9f;

}  // namespace

Switch::Switch(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, false, false) {
  mType = IOT_Switch;
}

Switch::~Switch() {
  if (mAnimationReceiver) mAnimationReceiver->unbind();
}

void Switch::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  if (const Orvane::Property* type = p.getValueForKey("SwitchType")) {
    const std::string text = Orvane::StringHelper::toLower(type->asString());
    if (text == "flip") mSwitchType = ST_Flip;
    if (text == "momentary") mSwitchType = ST_Momentary;
    if (text == "rotate") {
      mSwitchType = ST_Rotate;
      // Doubled before MomentaryTimeout is read, so a time-out given by the level replaces the
      // doubled default and is not doubled itself.
      mTimeout *= 2.0f;
    }
  }
  ObjectHelpers::readFiniteFloat(p, "MomentaryTimeout", mTimeout, "switch");
  int start = 0;
  if (ObjectHelpers::readInt(p, "StartOn", start)) _setState(start == 1);
  // Numbering must start at Button0 and have no gap: with Button0, Button1 and Button3 the loop
  // stops at Button2.
  for (int i = 0; const Orvane::Property* button = p.getValueForKey("Button" + std::to_string(i)); ++i)
    mButtons.push_back(button->asInt());
  ObjectHelpers::readFiniteFloat(p, "ButtonIn", mButtonIn, "switch");
  ObjectHelpers::readFiniteFloat(p, "ButtonOut", mButtonOut, "switch");
  ObjectHelpers::readInt(p, "SpoutCollisionIndex", mTriggerShape);
  mPressed.assign(mButtons.size(), false);
}

void Switch::_checkIndices() {
  std::vector<int> kept;
  for (int button : mButtons)
    if (ObjectHelpers::indexInRange(button, mSprites.size(), "Button", mFileName)) kept.push_back(button);
  mButtons.swap(kept);
  mPressed.assign(mButtons.size(), false);
  if (mTriggerShape != -1 &&
      !ObjectHelpers::indexInRange(mTriggerShape, mShapes.size(), "SpoutCollisionIndex", mFileName))
    mTriggerShape = -1;
}

void Switch::connectObject(InteractiveObject* object) {
  if (!object) return;
  mConnectedObjects.insert(object);
  if (mOn) object->setMotorOn(true);
}

void Switch::notifyObjectDestroyed(InteractiveObject* other) {
  InteractiveObject::notifyObjectDestroyed(other);
  // The set holds plain pointers, so a destroyed object must leave it before _setState next calls
  // setMotorOn on its members.
  mConnectedObjects.erase(other);
}

void Switch::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                 bool& removeParticle) {
  removeParticle = false;
  const Orvane::FluidParticle* p = ObjectHelpers::particleAt(fluids, particle);
  const Orvane::Vector2 at = p ? p->mPosition : Orvane::Vector2(0, 0);
  // The position is tested as well, so a particle inside the trigger shape counts even when its
  // collision was reported for another shape.
  const bool inTrigger =
      shapeIndex == mTriggerShape || (p && mTriggerShape >= 0 && shapeContains(at, mTriggerShape));
  if (inTrigger) {
    if (!mOn) {
      _setState(true);
      // A flip switch consumes just the particle that turns it on; later ones find mOn set.
      if (mSwitchType == ST_Flip) removeParticle = true;
    }
    if (mSwitchType == ST_Momentary) _triggerMomentary(at);
    if (mSwitchType == ST_Rotate) mTimeLeft = mTimeout;
  }
  _handleCollision(fluids, particle, shapeIndex);
}

void Switch::triggerMomentary(const Orvane::Vector2& point) {
  if (!mOn) _setState(true);
  _triggerMomentary(point);
}

void Switch::_setState(bool on) {
  // Runs before mOn changes, so the receiver still sees the old state. A momentary switch reports
  // for each newly pressed button in _triggerMomentary instead.
  if (!mOn && mSwitchType != ST_Momentary) _report(SE_On);
  mOn = on;
  mBreathing = on;
  mBgRotateContinuous = on;
  _playOnAll(on ? "TURN_ON" : "TURN_OFF");
  for (InteractiveObject* object : mConnectedObjects) object->setMotorOn(on);
  if (on) return;
  // Buttons are released together: three pressed ones give three release sounds but a single
  // SE_Off.
  for (size_t i = 0; i < mPressed.size(); ++i) {
    if (!mPressed[i]) continue;
    ObjectHelpers::playGroupSound(kReleaseSound);
    mPressed[i] = false;
  }
  _report(SE_Off);
}

// Presses the button nearest to the point; on a tie the lower index wins. The buttons share
// mTimeLeft, so pressing a second one also keeps the first in. With no usable button the time is
// not renewed.
void Switch::_triggerMomentary(const Orvane::Vector2& point) {
  int nearest = -1;
  float best = kFarAway;
  for (size_t i = 0; i < mButtons.size(); ++i) {
    Orvane::Sprite* sprite = _foregroundSprite(mButtons[i]);
    if (!sprite) continue;
    const float d = (sprite->getWorldPosition() - point).length();
    if (d < best) {
      best = d;
      nearest = int(i);
    }
  }
  if (nearest < 0) return;
  if (!mPressed[size_t(nearest)]) {
    ObjectHelpers::playGroupSound(kPressSound);
    _report(SE_On);
  }
  mPressed[size_t(nearest)] = true;
  mTimeLeft = mTimeout;
}

void Switch::update(float dt) {
  InteractiveObject::update(dt);
  if (mOn && mSwitchType != ST_Flip) {
    mTimeLeft -= dt;
    if (mTimeLeft <= 0) _setState(false);
  }
  for (size_t i = 0; i < mButtons.size(); ++i) _slideButton(i, dt);
}

void Switch::_slideButton(size_t i, float dt) {
  Orvane::Sprite* sprite = _foregroundSprite(mButtons[i]);
  if (!sprite) return;
  const Orvane::Vector2 position = sprite->getLocalPosition();
  float d = position.length();
  const float target = mPressed[i] ? mButtonIn : mButtonOut;
  // With target 4, d 3.95 and dt 0.02 the step is 0.08: 4.03 passes the target, the second test
  // takes the step back, and the button rests at 3.95.
  if (d < target) d += kButtonSpeed * dt;
  if (d > target) d -= kButtonSpeed * dt;
  d = std::max(mButtonIn, std::min(mButtonOut, d));
  // A button at its local origin has no direction to slide in and stays there.
  const Orvane::Vector2 direction = position.length() > 1e-8f ? position / position.length() : position;
  sprite->setLocalPosition(direction * d);
}

void Switch::_playOnAll(const char* animation) {
  for (const SpriteInfo& info : mSprites) info.sprite->playAnimation(animation);
}

void Switch::_report(int event) {
  if (!mSwitchCallback) return;
  SwitchCallbackData data = {this, event};
  // The copy keeps the callback alive if the receiver replaces mSwitchCallback during the call.
  const Orvane::SharedPtr<Orvane::Callback> callback = mSwitchCallback;
  callback->invoke(&data);
}

void Switch::_initFinished() {
  InteractiveObject::_initFinished();
  _checkIndices();
  Orvane::Sprite* first = _foregroundSprite(0);
  if (!first) return;
  first->playAnimation(mOn ? "IDLE_ON" : "IDLE");
  mAnimationReceiver = Orvane::SharedPtr<Orvane::MemberCallback<Switch> >(
      new Orvane::MemberCallback<Switch>(this, &Switch::_animationEvent));
  // One sprite speaks for all: when its turn animation ends, _animationEvent moves the whole set
  // to the idle one that matches mOn.
  first->setEventCallback(Orvane::static_pointer_cast<Orvane::Callback>(mAnimationReceiver));
}

void Switch::_animationEvent(void* params) {
  const auto* event = static_cast<const Orvane::Sprite::SpriteEventCallbackParameters*>(params);
  if (event->event != Orvane::SpriteAnimation::EVENT_FINISHED || !event->animation) return;
  const std::string& name = event->animation->getName();
  if (name == "TURN_ON" || name == "TURN_OFF") _playOnAll(mOn ? "IDLE_ON" : "IDLE");
}

}  // namespace Zelvo
