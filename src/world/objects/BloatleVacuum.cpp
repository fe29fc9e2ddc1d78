/*
 * Sorts contacts by the polygon that was touched. A particle on the trigger polygon is marked for
 * removal, and one elsewhere goes through the base's collision handling. An object on the trigger
 * is passed to a callback installed from outside, while its other contacts are ignored here.
 */
#include "world/objects/BloatleVacuum.h"

#include "Utilities/Logger.h"

namespace Zelvo {

BloatleVacuum::BloatleVacuum(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, true, false) {
  mType = IOT_BloatleVacuum;
}

BloatleVacuum::~BloatleVacuum() {
  mTriggerCallback = Orvane::SharedPtr<Orvane::Callback>();
}

void BloatleVacuum::setProperties(const Orvane::PropertyList& properties) {
  InteractiveObject::setProperties(properties);
  if (const Orvane::Property* index = properties.getValueForKey("TriggerShapeIndex"))
    mTriggerShapeIndex = index->asInt();
}

void BloatleVacuum::update(float dt) {
  InteractiveObject::update(dt);
}

// An index past the polygons names no trigger.
bool BloatleVacuum::_isTrigger(int shapeIndex) const {
  return shapeIndex >= 0 && shapeIndex == mTriggerShapeIndex && size_t(shapeIndex) < mShapes.size();
}

void BloatleVacuum::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                        bool& removeParticle) {
  removeParticle = _isTrigger(shapeIndex);
  if (!removeParticle) _handleCollision(fluids, particle, shapeIndex);
}

void BloatleVacuum::objectHasCollided(int shapeIndex, InteractiveObject* other) {
  if (!_isTrigger(shapeIndex)) return;
  Orvane::Logger::printf("ZDL", Orvane::Logger::DEBUG, "BloatleVacuum -> object hit trigger!\n");
  // The local copy keeps the callback alive through the call, even if the handler replaces or
  // clears mTriggerCallback.
  const Orvane::SharedPtr<Orvane::Callback> callback = mTriggerCallback;
  if (!callback) return;
  // This record lives on the stack, so a handler must copy what it wants to keep after invoke
  // returns.
  TriggerCallbackData data = {this, other};
  callback->invoke(&data);
}

void BloatleVacuum::_initFinished() {}

}  // namespace Zelvo
