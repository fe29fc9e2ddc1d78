/*
 * Carries out explosions on the level's material, fluids and objects. Both kinds of blast run the
 * same frame: a start that reports the blast and emits its sprites, a middle that alters material
 * and fluids, and a finish that lets nearby objects react. The plain blast removes fluid of every
 * type inside its radius, while the fluid blast also burns the rim, wipes out a few chosen fluids
 * and throws fluid outward beyond them. Exploding a pool leads into the fluid blast, with a
 * strength worked out from constants.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "world/EffectParticle.h"
#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "world/objects/Bomb.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Pipe.h"
#include "world/objects/StarSeed.h"
#include "world/objects/WaterBalloon.h"
#include "Math/VectorTools.h"
#include "Sound/SoundManager.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr int kExplosionSoundGroup = 61;
constexpr int kBlastParticles = 5;
constexpr int kFirstBlastImage = 33;
// A fluid explosion clears within r, lights the rim out to r + 1 and wipes fluid out to r + 4.
constexpr float kRimBurnReach = 1.0f;
constexpr float kFluidReach = 4.0f;
// Fluid out to this much beyond the fluid reach, in squared distance, is thrown outward.
constexpr float kPushBand = 50.0f;
// Only toxic water, oil and burning oil are wiped out by a fluid explosion.
const int kFluidExplosionVictims[] = {ZC::FT_TOXICWATER, ZC::FT_OIL, ZC::FT_BURNINGOIL};
// Materials a blast clears besides those a finger may dig.
const ZC::MaterialType kBlastExtraMaterials[] = {ZC::MT_ROCK, ZC::MT_WOOD, ZC::MT_COAL, ZC::MT_ICE,
                                                 ZC::MT_ALGAE};

// A radius from level data that is not finite or not above 0 reaches nothing.
bool reaches(float r) {
  return std::isfinite(r) && r > 0.0f;
}

// rand() % 10001 scaled to low..high.
float uniform(float low, float high) {
  // A draw of 5000 for 18 to 20 gives 19; both ends can come up.
  return low + (high - low) * EffectParticle::draw() / 10000.0f;
}

// Walks the live particles of one fluid, slots 0 to the highest used, in index order.
template <class Visit>
void forLiveParticles(Fluids& fluids, int fluid, Visit visit) {
  Orvane::FluidParticleSet* set = fluids.getParticlesForFluid(fluid);
  if (!set || set->mLiveCount == 0) return;
  // The limit is read anew on each pass because visitors remove particles during the walk. The
  // clamp keeps the index inside the vector, and dead slots below the limit are skipped.
  for (int i = 0; i <= std::min(set->mHighestLiveIndex, int(set->mParticles.size()) - 1); ++i)
    if (set->mParticles[size_t(i)].mAlive) visit(ParticleDescription(fluid, i), set->mParticles[size_t(i)]);
}

}  // namespace

// The radius is interpolated by where the radius factor lies between the two particle counts:
// halfway gives t = 0.5 and the middle radius. Factors outside that range are held to the nearer
// end, and a NaN fails the comparison and becomes 0. Power is scaled by its own factor, which is
// not clamped.
World::ExplosionStrength World::_mixExplosionStrength() {
  const float low = float(ZC::MIX_EXPLOSION_PARTICLES_MIN), high = float(ZC::MIX_EXPLOSION_PARTICLES_MAX);
  float t = (ZC::EXPLOSION_RADIUS_FACTOR - low) / (high - low);
  t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
  ExplosionStrength strength;
  strength.radius =
      ZC::MIX_EXPLOSION_RADIUS_MIN + t * (ZC::MIX_EXPLOSION_RADIUS_MAX - ZC::MIX_EXPLOSION_RADIUS_MIN);
  strength.power = ZC::MIX_EXPLOSION_POWER_MIN + (ZC::MIX_EXPLOSION_POWER_MAX - ZC::MIX_EXPLOSION_POWER_MIN) *
                                                     ZC::MIX_EXPLOSION_POWER_FACTOR;
  return strength;
}

void World::goExplosion(const Orvane::Vector2& c, float r, float power, bool explodePipes,
                        bool destroySpouts) {
  _goExplosion(c, r, power, nullptr, explodePipes, destroySpouts);
}

void World::_goExplosion(const Orvane::Vector2& c, float r, float power, InteractiveObject* bomb,
                         bool explodePipes, bool destroySpouts) {
  _startExplosion(c, bomb);
  // A radius that reaches nothing skips only the clearing; the start and finish still run, so the
  // blast is still reported.
  if (reaches(r)) {
    // Both capsule ends are c, which makes the cleared area a circle.
    _clearMaterialInCapsule(c, c, r, _blastMaterials(), false, true);
    _applyBombForceRemoveFluids(c, r, power);
  }
  _finishExplosion(c, r, bomb, explodePipes, destroySpouts);
}

void World::_goFluidsExplosion(const Orvane::Vector2& c, float r, float power, InteractiveObject* bomb,
                               bool explodePipes, bool destroySpouts) {
  Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(kExplosionSoundGroup, 1.0f, 1.0f);
  _startExplosion(c, bomb);
  if (reaches(r)) {
    // This refers to mBlastMaterials itself, so both calls below read the one list.
    const std::vector<ZC::MaterialType>& materials = _blastMaterials();
    _clearMaterialInCapsule(c, c, r, materials, false, true);
    _burnMaterialInCapsule(c, c, r + kRimBurnReach, materials, false, true);
    _applyFluidsBombForceRemoveFluids(c, r + kFluidReach, power);
    _applyFluidsBombForce(c, r + kFluidReach, power);
  }
  _finishExplosion(c, r, bomb, explodePipes, destroySpouts);
}

// Returns the number of particles in the pool found, or 0 without an explosion if the particle is
// no longer live. mPoolChanges goes up in either case.
int World::explodePool(const ParticleDescription& particle, float scale) {
  ++mPoolChanges;
  const Orvane::FluidParticle* touched = _liveParticle(particle);
  if (!touched) return 0;
  // Copied out now, since the explosion takes this point after the pool search and itself removes
  // particles.
  const Orvane::Vector2 at = touched->mPosition;
  int size = 0;
  {
    // The inner block ends the lease before the explosion starts; only the size is kept from it.
    PoolLease lease(*this);
    _findPool(particle, scale, false, TC_Heat, lease.pool);
    size = int(lease.pool.size());
  }
  _goMixExplosion(at);
  return size;
}

void World::_goMixExplosion(const Orvane::Vector2& c) {
  const ExplosionStrength strength = _mixExplosionStrength();
  // Pool explosions belong to no bomb and leave pipes and spouts alone.
  _goFluidsExplosion(c, strength.radius, strength.power, nullptr, false, false);
}

void World::_startExplosion(const Orvane::Vector2& c, InteractiveObject* bomb) {
  GameSettings::didExplode = true;
  if (mExplosionCallback) {
    int exploded = 1;
    mExplosionCallback->invoke(&exploded);
  }
  const auto lit = std::find(mLitBombs.begin(), mLitBombs.end(), bomb);
  // The null test matters because blasts without a bomb come through here too.
  if (bomb && lit != mLitBombs.end()) mLitBombs.erase(lit);
  // The sprites come last so that a world without its particle set still sets the flag, calls back
  // and updates the lit bombs.
  if (!mEffectParticles) return;
  for (int i = 0; i < kBlastParticles; ++i) {
    EffectParticle blast;
    blast.mass = 0.1f;
    const float u = uniform(-1.0f, 1.0f);
    const float v = uniform(-1.0f, 1.0f);
    blast.position = blast.previous = c + Orvane::Vector2(u, v);
    blast.angle = EffectParticle::randomAngle();
    const float s = uniform(2.0f, 6.0f);
    blast.size = Orvane::Vector2(s, s);
    blast.lifetime = 0.5f;
    blast.texture = kFirstBlastImage + std::rand() % 2;
    blast.gravity = false;
    const int index = blast.emit(mEffectParticles);
    // A negative index names no slot, so the end size and fade time, which are written into the
    // emitted particle, are skipped.
    if (index < 0) continue;
    Orvane::Particle& particle = mEffectParticles->mParticles[size_t(index)];
    const float e = uniform(18.0f, 20.0f);
    particle.mEndSize = Orvane::Vector2(e, e);
    particle.mFadeTime = uniform(0.15f, 0.5f);
  }
}

void World::_finishExplosion(const Orvane::Vector2& c, float r, InteractiveObject* bomb, bool explodePipes,
                             bool destroySpouts) {
  // The game state is told and the rock mask marked dirty even when the radius reaches nothing;
  // only the object reactions below depend on it.
  if (mGameState) mGameState->_notifyExplosion(c, bomb);
  mRockMaskDirty = true;
  if (!reaches(r)) return;
  // Flagged objects go at the end of the step; bombs armed here explode in later steps, so a
  // chain spreads step by step rather than recursively.
  for (InteractiveObject* o : mObjects) {
    // The bomb going off must not arm itself again. With a null bomb no object is skipped.
    if (o == bomb) continue;
    const float d = c.distance(o->getWorldPosition());
    switch (o->mType) {
      case IOT_Bomb:
        // The other bomb's own radius extends the reach: a blast of 10 arms a bomb of radius 5 at
        // any distance under 15.
        if (d < r + static_cast<Bomb*>(o)->mBlastRadius) static_cast<Bomb*>(o)->setToExplode(true);
        break;
      case IOT_IcyHot:
        if (d < r && !o->mFlaggedForRemoval) {
          o->mFlaggedForRemoval = true;
          // Only mIcicles shrinks here. mObjects must keep its size while this loop walks it, so
          // the object itself is just flagged.
          mIcicles.erase(std::remove(mIcicles.begin(), mIcicles.end(), o), mIcicles.end());
        }
        break;
      case IOT_StarSeed:
        if (d < r + ZC::RUBBER_DUCKY_CUT_RADIUS * mCellSize && !o->mFlaggedForRemoval)
          static_cast<StarSeed*>(o)->killMe();
        break;
      case IOT_WaterBalloon:
        if (d < r && !o->mFlaggedForRemoval) static_cast<WaterBalloon*>(o)->doPop(WaterBalloon::WBR_Explosion);
        break;
      case IOT_Pipe:
        // Pipes are passed on without a distance test, because their ends may lie far from the
        // position measured here.
        if (explodePipes) _explodePipeEnds(static_cast<Pipe*>(o), c, r);
        break;
      case IOT_Spout:
        if (destroySpouts && d <= r) o->mFlaggedForRemoval = true;
        break;
      default:
        break;
    }
  }
}

// Refills one member list on each call, so a returned reference shows whatever the latest call put
// there. Diggable materials are read afresh, so changes to them count from the next blast.
const std::vector<ZC::MaterialType>& World::_blastMaterials() {
  mBlastMaterials.assign(mDiggableMaterials.begin(), mDiggableMaterials.end());
  mBlastMaterials.insert(mBlastMaterials.end(), std::begin(kBlastExtraMaterials), std::end(kBlastExtraMaterials));
  return mBlastMaterials;
}

void World::_applyBombForceRemoveFluids(const Orvane::Vector2& c, float r, float) {
  if (!mFluids) return;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    forLiveParticles(*mFluids, f, [&](const ParticleDescription& d, const Orvane::FluidParticle& p) {
      if (p.mPosition.distanceSquared(c) < r * r) mFluids->removeParticle(d);
    });
  }
}

void World::_applyFluidsBombForceRemoveFluids(const Orvane::Vector2& c, float r, float) {
  if (!mFluids) return;
  // The oil it lights lies outside r, so lighting it first spares it the removal below.
  _heatOilInRing(c, r);
  for (int f : kFluidExplosionVictims) {
    forLiveParticles(*mFluids, f, [&](const ParticleDescription& d, const Orvane::FluidParticle& p) {
      if (p.mPosition.distanceSquared(c) < r * r) mFluids->removeParticle(d);
    });
  }
}

// Adds to the force a particle already has, with the same strength across the whole band and for
// every fluid type.
void World::_applyFluidsBombForce(const Orvane::Vector2& c, float r, float power) {
  if (!mFluids) return;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    forLiveParticles(*mFluids, f, [&](const ParticleDescription&, Orvane::FluidParticle& p) {
      const float d2 = p.mPosition.distanceSquared(c);
      // The band is measured in squared distance, so it narrows as r grows: r = 14 covers 196 up
      // to 246, about 14 to 15.7 units, while r = 5 covers 25 up to 75, about 5 to 8.7. As r is
      // above 0, a particle exactly at the centre is never in the band, and the direction always
      // has a length.
      if (d2 >= r * r && d2 < r * r + kPushBand)
        p.mForce += Orvane::VectorTools::unitOrSelf(p.mPosition - c) * power;
    });
  }
}

}  // namespace Zelvo
