// Moving particles from one fluid's set to another's, and the contact behaviours the density
// pass fills and the step hands to their callbacks.
#include "fluids/Fluids.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

// Oil comes out cold and burning oil hot, so that neither turns straight back.
float gradualTemperature(int target) {
  if (target == ZC::FT_OIL) return -ZC::TEMP_THRESHOLD;
  if (target == ZC::FT_BURNINGOIL) return ZC::TEMP_THRESHOLD;
  return 0.0f;
}

}  // namespace

void Fluids::addCollisionBehavior(int a, int b, CollisionBehavior* behaviour) {
  if (behaviour == nullptr) return;
  // Owned from here on, even when refused, so that it is deleted with the fluids.
  mBehaviors.push_back(behaviour);
  if (!_isFluid(a) || !_isFluid(b)) {
    Orvane::Logger::printf("KTB", Orvane::Logger::ERROR,
                           "Fluids::addCollisionBehavior - no fluid pair (%d, %d)\n", a, b);
    return;
  }
  mBehaviorTable[a * NUM_FLUIDS + b] = behaviour;
  mBehaviorTable[b * NUM_FLUIDS + a] = behaviour;
}

int Fluids::changeParticleToFluidType(int target, const ParticleDescription& source) {
  return _changeFluid(target, source, CK_IMMEDIATE);
}

int Fluids::changeGradualParticleToFluidType(int target, const ParticleDescription& source) {
  return _changeFluid(target, source, CK_GRADUAL);
}

int Fluids::changeGradualToxicWaterParticleToOilFluidType(int target, const ParticleDescription& source) {
  return _changeFluid(target, source, CK_GRADUAL);
}

int Fluids::changeGradualWaterParticleToSteamFluidType(int target, const ParticleDescription& source) {
  return _changeFluid(target, source, CK_TO_STEAM);
}

// The new particle is added before the source goes, so a full target loses nothing. It keeps the
// engine's age of -1, which is what lets black ooze made this way live for about a second.
int Fluids::_changeFluid(int target, const ParticleDescription& source, ChangeKind kind) {
  if (!_isFluid(target) || !_isLive(source)) return -1;
  Fluid& to = mFluids[target];
  to.hasParticles = true;
  Orvane::FluidParticle& from = _particle(source);
  const bool atRest = kind == CK_TO_STEAM;
  const Orvane::Vector2 nudge(0.1f, 0.1f);
  int index = -1;
  if (!to.particles->addParticle(to.description.mass, from.mPosition,
                                 atRest ? from.mPosition : from.mPreviousPosition, from.mSize,
                                 atRest ? nudge : from.mVelocity, atRest ? nudge : from.mForce, index))
    return -1;
  _refreshParticleBase(target);
  Orvane::FluidParticle& p = to.particles->mParticles[size_t(index)];
  p.mColorBlend = 0.0f;
  p.mFluidType = 0;
  p.mCellIndex = -1;
  if (kind == CK_IMMEDIATE) {
    p.mTemperature = from.mTemperature;
    p.mDensity = from.mDensity;
    p.mNearDensity = from.mNearDensity;
  }
  if (kind == CK_GRADUAL) p.mTemperature = gradualTemperature(target);
  if (!atRest && from.mCellIndex >= 0) {
    // The new particle takes the source's place in its cell: out with the old, appended at the end.
    p.mCellIndex = from.mCellIndex;
    _removeFromCellList(from.mCellIndex, source);
    mCellLists->append(p.mCellIndex, ParticleDescription(target, index, source.alive));
    from.mCellIndex = -1;
  }
  removeParticle(source);
  return index;
}

void Fluids::_handleParticleCollisions() {
  // The density pass never fills the general list, so its callback hears of no contact.
  if (mGeneralContactCallback) {
    mContactScratch = mAllContacts;
    mAllContacts.clear();
    mGeneralContactCallback->invoke(&mContactScratch);
  }
  // By index: a callback may register a further behaviour.
  for (size_t i = 0; i < mBehaviors.size(); ++i) {
    CollisionBehavior* behaviour = mBehaviors[i];
    if (behaviour->contacts.empty()) continue;
    if (behaviour->callback) {
      // A copy, since the callback may change particles and the fluids' lists with them.
      mContactScratch = behaviour->contacts;
      behaviour->callback->invoke(&mContactScratch);
    }
    behaviour->contacts.clear();
  }
}

}  // namespace Zelvo
