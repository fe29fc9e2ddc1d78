/*
 * Turns the gears, shakes the body and runs the blade animations from the vacuum state held in the
 * base object. Properties supply sprite indices; _initFinished drops those that name no sprite and
 * records the rest poses, and the per-frame helpers rely on both. Each update animates first, then
 * compares mOn with the source's mVacuumOn, reports a difference through the switch callback, and
 * sends the wind callback while the source pulls. The gears therefore follow a change one update
 * later.
 */
#include "world/objects/Fan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "world/objects/ObjectHelpers.h"
#include "world/objects/Spout.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

const float kFanDegreesToRadians = 0.017453292f;
const float kSlowGear = 90.0f;
const float kGearRange = 270.0f;
const float kBladeTopSpeed = 2.0f;

// Space-separated "%i" numbers; a word that reads as none is skipped.
void appendIndices(const Orvane::PropertyList& p, const char* key, std::vector<int>& out) {
  // Adds to what the list already holds. The format takes the base from the prefix: "10" gives 10,
  // "0x10" gives 16 and "010" gives 8.
  const Orvane::Property* list = p.getValueForKey(key);
  if (!list) return;
  for (const std::string& word : Orvane::StringHelper::split(list->asString(), ' ')) {
    int index = 0;
    if (std::sscanf(word.c_str(), "%i", &index) == 1) out.push_back(index);
  }
}

void keepNaming(std::vector<int>& indices, size_t count, const char* key, const std::string& owner) {
  std::vector<int> kept;
  for (int i : indices)
    if (ObjectHelpers::indexInRange(i, count, key, owner)) kept.push_back(i);
  indices.swap(kept);
}

}  // namespace

Fan::Fan(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, false, false) {
  mType = IOT_Fan;
}

void Fan::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  appendIndices(p, "Gears", mGears);
  if (const Orvane::Property* type = p.getValueForKey("FanType"))
    mFanType = Orvane::StringHelper::toLower(type->asString()) == "vacuum" ? FT_Vacuum : FT_Fan;
  appendIndices(p, "Fans", mBlades);
}

void Fan::connectDrain(Spout* drain) {
  mDrain = drain;
}

void Fan::notifyObjectDestroyed(InteractiveObject* other) {
  InteractiveObject::notifyObjectDestroyed(other);
  // From here _source falls back to the fan itself, so the next update does not read a drain that
  // is gone.
  if (other == mDrain) mDrain = nullptr;
}

void Fan::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                              bool& removeParticle) {
  removeParticle = false;
  _handleCollision(fluids, particle, shapeIndex);
}

InteractiveObject* Fan::_source() {
  return mDrain ? static_cast<InteractiveObject*>(mDrain) : this;
}

void Fan::_setState(bool on) {
  if (on != mOn && mSwitchCallback) {
    // The callback runs before mOn changes, so a handler must take the new state from the record.
    // The local copy keeps the callback alive if the handler replaces mSwitchCallback.
    ActiveStateCallbackData data = {_source(), mDrain ? 1 : 0, on};
    const Orvane::SharedPtr<Orvane::Callback> callback = mSwitchCallback;
    callback->invoke(&data);
  }
  mOn = on;
}

void Fan::_checkIndices() {
  keepNaming(mGears, mSprites.size(), "Gears", mFileName);
  keepNaming(mBlades, mBackSprites.size(), "Fans", mFileName);
}

// Still blades: a fan that starts off has been off for a whole run-down already.
void Fan::_initFinished() {
  InteractiveObject::_initFinished();
  _checkIndices();
  mRestPositions.clear();
  mRestAngles.clear();
  for (const SpriteInfo& info : mSprites) {
    mRestPositions.push_back(info.sprite->getLocalPosition());
    mRestAngles.push_back(info.sprite->getLocalAngle());
  }
  for (int blade : mBlades) {
    Orvane::Sprite* sprite = _backgroundSprite(blade);
    if (const Orvane::SharedPtr<Orvane::SpriteAnimation> on = sprite->playAnimation("On", 0.01f))
      on->setSpeed(0);
  }
  // The ratio in _spinBlades is then 1 at once: a fan that starts off gets speed 0, one that
  // starts on gets full speed.
  mStateTime = ZC::FAN_ACTIVATE_LENGTH;
}

void Fan::update(float dt) {
  InteractiveObject::update(dt);
  if (mOn) {
    _turnGears(dt);
    if (mFanType == FT_Vacuum) _shake();
  }
  if (mFanType == FT_Fan) _spinBlades();
  InteractiveObject* source = _source();
  if (source->mVacuumOn != mOn) _setState(source->mVacuumOn);
  if (!source->mVacuumOn || !mWindCallback) return;
  VacuumActiveCallbackData data = {source, mDrain || mPowerupFan ? 1 : 0};
  const Orvane::SharedPtr<Orvane::Callback> callback = mWindCallback;
  callback->invoke(&data);
}

void Fan::_turnGears(float dt) {
  // Maps a force of 10 to 0 and 100 to 1. A force of 55 gives 0.5 and so 225 degrees a second; the
  // speed stays between 90 and 360.
  const float t = (mVacuumForce - 10.0f) * 0.011111111f;
  const float speed = t <= 0 ? kSlowGear : kSlowGear + kGearRange * std::min(t, 1.0f);
  for (int gear : mGears) {
    Orvane::Sprite* sprite = _foregroundSprite(gear);
    sprite->setLocalAngle(sprite->getLocalAngle() + speed * dt * kFanDegreesToRadians);
  }
}

// The machine shakes while it pulls.
void Fan::_shake() {
  const float w = mStateTime;
  const float theta = std::sin(20.0f * w), m = 0.1f * std::cos(10.0f * w);
  const Orvane::Vector2 offset(m * std::cos(theta), m * std::sin(theta));
  for (size_t i = 0; i < mSprites.size() && i < mRestPositions.size(); ++i) {
    Orvane::Sprite* sprite = mSprites[i].sprite;
    // Set from the rest position, not added to the current one, so the shake cannot drift. Gears
    // keep the angle _turnGears gave them.
    sprite->setLocalPosition(mRestPositions[i] + offset);
    if (std::find(mGears.begin(), mGears.end(), int(i)) == mGears.end())
      sprite->setLocalAngle(mRestAngles[i] + 0.075f * std::sin(8.0f * w));
  }
}

// Blades run up to full speed over the activation time after switching on, and down after off.
void Fan::_spinBlades() {
  const float r = std::min(mStateTime / ZC::FAN_ACTIVATE_LENGTH, 1.0f);
  // A quarter of the way through the activation time, the blade speed is 0.5 after switching on
  // and 1.5 after switching off.
  const float u = mVacuumOn ? r : 1.0f - r;
  for (int blade : mBlades) {
    const Orvane::SharedPtr<Orvane::SpriteAnimation>& current =
        _backgroundSprite(blade)->getCurrentAnimation();
    if (current) current->setSpeed(kBladeTopSpeed * u);
  }
}

}  // namespace Zelvo
