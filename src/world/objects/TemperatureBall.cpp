/*
 * Carries out one heating or cooling action on the first contact that still holds, then flags the
 * ball for removal. The collision calls just store the contact, a later one overwriting an
 * earlier, and update hands it to _act, which changes the pool through the world.
 */
#include "world/objects/TemperatureBall.h"

#include "fluids/Fluids.h"
#include "world/objects/ObjectHelpers.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

TemperatureBall::TemperatureBall(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : Floater(position, angle, scale) {
  mType = IOT_TemperatureBall;
}

void TemperatureBall::setProperties(const Orvane::PropertyList& p) {
  Floater::setProperties(p);
  // Any text but cold makes the ball hot; without the key it keeps its default, cold.
  if (const Orvane::Property* kind = p.getValueForKey("TemperatureType"))
    mIsCold = Orvane::StringHelper::toLower(kind->asString()) == "cold" ? 1 : 0;
  Orvane::Vector2 scale;
  if (_readFiniteVector(p, "LocalScale", scale)) {
    // Before the body is built, so springs and point masses are made at this size.
    setLocalScale(scale);
    _updateGlobalShape(true);
  }
}

void TemperatureBall::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                          bool& removeParticle) {
  removeParticle = false;
  if (mFlaggedForRemoval) return;
  // A hot ball ignores steam, so _act can take a steam contact to mean condensing.
  if (particle.fluid == ZC::FT_WATER || (particle.fluid == ZC::FT_STEAM && mIsCold)) {
    mContactPending = true;
    mContactIsParticle = true;
    mContactParticle = particle;
  }
  _handleCollision(fluids, particle, shapeIndex);
}

void TemperatureBall::hasCollidedWithMaterial(GridCell cell, ZC::MaterialType material) {
  if (mIsCold || material != ZC::MT_ICE) return;
  mContactPending = true;
  // Ice is stored as a cell, and clearing this flag is what sends _act to its melting branch.
  mContactIsParticle = false;
  mContactCell = cell;
  mContactMaterial = material;
}

void TemperatureBall::update(float dt) {
  Floater::update(dt);
  if (!mContactPending) return;
  // Cleared before acting, so a contact whose particle has gone is dropped and the ball lives on
  // to meet another.
  mContactPending = false;
  Action action = TBA_Melt;
  if (!_act(action)) return;
  mFlaggedForRemoval = true;
  if (!mActionCallback) return;
  ActionData data = {this, action};
  mActionCallback->invoke(&data);
}

bool TemperatureBall::_act(Action& action) {
  if (!mWorld) return false;
  if (!mContactIsParticle) {
    action = TBA_Melt;
    mWorld->changeMaterialPoolTemperature(mContactCell, World::TC_Heat);
    return true;
  }
  // The slot may have been freed since the contact, or reused by a particle of another fluid.
  if (!ObjectHelpers::particleAt(mWorld->mFluids, mContactParticle)) return false;
  const bool steam = mContactParticle.fluid == ZC::FT_STEAM;
  action = steam ? TBA_Condense : mIsCold ? TBA_Freeze : TBA_Boil;
  const float scale = steam ? ZC::POOL_H_SCALE_GENEROUS : ZC::POOL_H_SCALE_STANDARD;
  mWorld->changePoolTemperature(mContactParticle, mIsCold ? World::TC_Cool : World::TC_Heat, scale, false);
  return true;
}

}  // namespace Zelvo
