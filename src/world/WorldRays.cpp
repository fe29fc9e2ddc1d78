// Temperature rays in the level: their keyword row, their on/off reports, the recheck of beam
// crossings after the object pass, their terms of the element counts, and matter beams parting
// the pools of the pool search. Mirrors and stoppers need nothing of the world beyond their rows.
#include "world/GameState.h"
#include "world/objects/FireRay.h"
#include "world/objects/TemperatureRay.h"
#include "Utilities/Logger.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const int kEndlessRay = 999;
// Nearer than this to the edge point, the second ray has started on the beam.
const float kOnBeam = 0.0001f;
const float kEdgeHalfLength = 1000.0f;

float sideOf(const Orvane::Vector2& a, const Orvane::Vector2& b, const Orvane::Vector2& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

InteractiveObject* World::_makeTemperatureRay(World& world, const Orvane::Vector2& position, float angle) {
  auto* ray =
      new TemperatureRay(position, angle, Orvane::Vector2(world.mCellSize, world.mCellSize), world.mFluids);
  if (!world.mTemperatureRayReceiver)
    world.mTemperatureRayReceiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(&world, &World::_temperatureRayStateChangeCallback));
  ray->mStateCallback = Orvane::static_pointer_cast<Orvane::Callback>(world.mTemperatureRayReceiver);
  return ray;
}

// Rays report their setup while the level loads; only changes made in play are the player's.
void World::_temperatureRayStateChangeCallback(void* record) {
  const auto* data = static_cast<InteractiveObject::ActiveStateCallbackData*>(record);
  _countRayState(data->object, data->kind, data->on);
  if (mGameState && mPendingLoads <= 0) mGameState->_temperatureRayChangeCallback(record);
}

// A beam's sludge part only grows towards its start, so the passes end; the cap guards against
// a level whose beams keep finding crossings.
void World::_recheckRayCrossings() {
  for (int pass = 0; pass < kMaxRayRecheckPasses; ++pass) {
    bool changed = false;
    for (size_t i = 0; i < mObjects.size(); ++i) {
      if (mObjects[i]->mType != IOT_TemperatureRay) continue;
      auto* ray = static_cast<TemperatureRay*>(mObjects[i]);
      ray->rayIntersectCheck();
      changed = ray->worldRecheckForCorruptions() || changed;
    }
    if (!changed) return;
  }
  Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                         "beam crossings still changing after %d passes; left as they are\n",
                         kMaxRayRecheckPasses);
}

bool World::_isMatterBeam(const InteractiveObject* object) {
  return object && object->mType == IOT_TemperatureRay &&
         static_cast<const TemperatureRay*>(object)->mTemperatureType == TemperatureRay::TT_Matter;
}

bool World::_hasMatterBeam() const {
  for (const InteractiveObject* object : mObjects)
    if (_isMatterBeam(object)) return true;
  return false;
}

int World::_temperatureRayCount(int kind, bool touchAlways) const {
  int n = 0;
  for (const InteractiveObject* object : mObjects) {
    if (object->mType != IOT_TemperatureRay) continue;
    const auto* ray = static_cast<const TemperatureRay*>(object);
    if (ray->mTemperatureType != kind) continue;
    const bool touch = ray->mBeamType == TemperatureRay::BT_Touch;
    if (touch && (touchAlways || !ray->mIsOn))
      n += kEndlessRay;
    else if (ray->mIsOn)
      ++n;
  }
  return n;
}

// Only a matter beam that is the nearest thing between the two parts them; one behind terrain
// does not, as the ray then reports the terrain.
World::PoolBeamSide World::_poolBeamBetween(int fluid, const Orvane::FluidParticleSet& set, unsigned a,
                                            unsigned b) {
  const Orvane::Vector2 from = set.mParticles[a].mPosition;
  const Orvane::Vector2 to = set.mParticles[b].mPosition;
  const Orvane::SharedPtr<Orvane::Callback> noFilter;
  const std::vector<ZC::MaterialType> noIgnored;
  RaycastResults hit;
  if (!raycast(from, to, 0.0f, noFilter, noIgnored, hit, false) || !_isMatterBeam(hit.hitObject))
    return PBS_Open;
  const Orvane::Vector2 n = hit.hitPerpendicular;
  const Orvane::Vector2 edge = hit.hitPoint + n * static_cast<TemperatureRay*>(hit.hitObject)->getRadius();
  const Orvane::Vector2 along(-n.y, n.x);
  const Orvane::Vector2 e0 = edge - along * kEdgeHalfLength;
  const Orvane::Vector2 e1 = edge + along * kEdgeHalfLength;
  if (sideOf(e0, e1, from) * sideOf(e0, e1, to) > 0) return PBS_SameSide;
  RaycastResults back;
  if (raycast(to, edge, 0.0f, noFilter, noIgnored, back, false) && back.distance < kOnBeam)
    mFluids->removeParticle(ParticleDescription{fluid, int(b)});
  return PBS_Parted;
}

void World::particlesNearSegment(const Orvane::Vector2& a, const Orvane::Vector2& b, float radius, bool prune,
                                 bool ordered, std::vector<uint32_t>& out) {
  if (!mFluids) return;
  if (!mRayBinsOpen || !mRayBinsFresh) {
    mRayBins.build(*mFluids, mWorldBounds.min, mWorldBounds.max);
    mRayBinsFresh = mRayBinsOpen;
  }
  // Most jets and beams pass far from every particle of a level that holds few.
  if (mRayBins.missesAll(a, b, radius)) return;
  mRayBins.nearSegment(a, b, radius, prune, ordered, out);
}

void World::_openRayBins() {
  mRayBinsOpen = true;
  mRayBinsFresh = false;
}

void World::_staleRayBins() {
  mRayBinsFresh = false;
}

void World::_closeRayBins() {
  mRayBinsOpen = false;
  mRayBinsFresh = false;
}

// Rays only look at particles, unless a fire ray's jet changed what it took or a beam met an object
// that may let particles go. A fire ray's frame work and a temperature ray's crossing test touch
// none. Any other object may.
bool World::_leftParticlesAlone(const InteractiveObject* object, bool update) {
  switch (object->mType) {
    case IOT_FireRay:
      return !update || !static_cast<const FireRay*>(object)->mChangedFluids;
    case IOT_TemperatureRay:
      return update || !static_cast<const TemperatureRay*>(object)->mMetObjects;
    default:
      return false;
  }
}

}  // namespace Zelvo
