// Heat and cold on pools of fluid: what each change does to each fluid, the conversions six
// particles a call, the decoration spawned over a pool, and ice regions melting into the water
// frozen in them.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "world/EffectParticle.h"
#include "world/GameState.h"
#include "Math/VectorTools.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr size_t kConvertedPerCall = 6;
constexpr size_t kLoudPool = 10;
constexpr int kIceMeltSound = 51;
constexpr int kFreezeSound = 52;
constexpr int kCondenseSound = 53;
constexpr size_t kLoudIceRegion = 7;

typedef World::PoolDecoration Look;
const Look kSteamCondensing = {54,   58,   0.4f, World::PPM_WithParticle, 0.1f, 0.4f, 0.6f, -3.0f, 3.0f, 1.8f,
                               2.1f, 0.0f, 0.5f};
const Look kWaterFreezing = {54,   58,   0.3f, World::PPM_Random, 0.02f, 1.2f, 1.4f, -1.0f, 1.0f, 1.0f,
                             1.3f, 0.0f, 0.4f};
const Look kHeatingSmoke = {63,   63,   0.2f, World::PPM_TurnedLeft, 0.05f, 0.6f, 0.8f, -3.0f, 0.0f, 0.8f,
                            1.3f, 0.0f, 0.3f};
const Look kHeatingBubbles = {
    64, 64, 0.6f, World::PPM_AwayFromCentre, 0.1f, 0.4f, 0.6f, -3.0f, 0.0f, 1.2f, 1.5f, 0.0f, 0.1f};
const Look kCoolingFrost = {61,   61,   0.2f, World::PPM_TurnedLeft, 0.05f, 0.6f, 0.8f, -3.0f, 0.0f, 0.8f,
                            1.3f, 0.0f, 0.3f};
const Look kCoolingBubbles = {
    62, 62, 0.6f, World::PPM_AwayFromCentre, 0.1f, 0.4f, 0.6f, -3.0f, 0.0f, 1.2f, 1.5f, 0.0f, 0.1f};

// An ice shard or smoke of melting ice: 5 x 5, shrinking away over a life of 0.5 to lifeMax,
// spinning and turned at random, not falling.
void emitMeltPuff(Orvane::ParticleSet* set, const Orvane::Vector2& centre, const Orvane::Vector2& previous,
                  int texture, float lifeMax) {
  EffectParticle puff;
  puff.texture = texture;
  puff.position = centre;
  puff.previous = previous;
  puff.size = Orvane::Vector2(5.0f, 5.0f);
  puff.lifetime = EffectParticle::uniform(0.5f, lifeMax);
  puff.omega = EffectParticle::uniform(-3.0f, 3.0f);
  puff.angle = EffectParticle::uniform(0.0f, 360.0f);
  puff.hasEndSize = true;
  puff.gravity = false;
  puff.emit(set);
}

}  // namespace

// Applies the change to the pool found around the particle and returns the size of that pool, not
// the number of particles changed; 0 means no pool was found. Heating 40 water particles returns
// 40 although only six are converted, so a whole pool takes repeated calls. Pairs without a
// branch, such as heating steam, change nothing but still return the size.
int World::changePoolTemperature(const ParticleDescription& particle, TempChange change, float scale,
                                 bool selective) {
  // Counted before the search, so calls that find no pool count too.
  ++mPoolChanges;
  PoolLease lease(*this);
  // The reference goes through lease, which has to stay in scope for as long as pool is used.
  Pool& pool = lease.pool;
  if (!_findPool(particle, scale, selective, change, pool)) return 0;
  const int fluid = particle.fluid;
  if (change == TC_Heat) {
    if (fluid == ZC::FT_OIL) {
      // Only the particle passed in is handed over here; the rest of the pool is not touched by
      // this call.
      mFluids->changeGradualParticleToFluidType(ZC::FT_BURNINGOIL, particle);
    } else if (fluid == ZC::FT_BLACKOOZE) {
      // Black ooze keeps its fluid type. Heat raises the whole pool to the threshold in one call,
      // and cooling or a neutral change sets it back to 0.
      _setPoolTemperature(particle, pool, ZC::TEMP_THRESHOLD);
      _addParticlesOverPool(particle, pool, kHeatingSmoke);
      _addParticlesOverPool(particle, pool, kHeatingBubbles);
    } else if (fluid == ZC::FT_WATER) {
      _steamPuff(mFluids->getParticlesForFluid(fluid)->mParticles[size_t(particle.index)].mPosition);
      _convertPoolToFluidType(particle, pool, ZC::FT_STEAM);
    }
  } else if (change == TC_Cool) {
    if (fluid == ZC::FT_STEAM) {
      _convertPoolToFluidType(particle, pool, ZC::FT_WATER);
      // Converting does not shorten the pool list, so this tests the size as it was found, and a
      // pool of ten or more is heard.
      if (pool.size() >= kLoudPool) _playOnce(kCondenseSound);
      _addParticlesOverPool(particle, pool, kSteamCondensing);
    } else if (fluid == ZC::FT_WATER) {
      // Cold water turns to oil, not ice: the level's ice is terrain only.
      _convertPoolToFluidType(particle, pool, ZC::FT_OIL);
      _addParticlesOverPool(particle, pool, kWaterFreezing);
      if (pool.size() >= kLoudPool) _playOnce(kFreezeSound);
      if (mGameState) mGameState->_notifyMadeIce();
    } else if (fluid == ZC::FT_BLACKOOZE || fluid == ZC::FT_OIL) {
      _setPoolTemperature(particle, pool, 0.0f);
      _addParticlesOverPool(particle, pool, kCoolingFrost);
      _addParticlesOverPool(particle, pool, kCoolingBubbles);
    }
  } else if (change == TC_Neutral && fluid == ZC::FT_BLACKOOZE) {
    // Same reset as cooling, but without frost or bubbles.
    _setPoolTemperature(particle, pool, 0.0f);
  }
  return int(pool.size());
}

// Differs from changePoolTemperature for heat on oil, which converts up to six particles of the
// pool at once and decorates it, and for heat on water, which makes steam without the puff. Every
// other pair leaves the pool as it is and still returns its size.
int World::changePoolWithTemperatureAndCollision(const ParticleDescription& particle, TempChange change,
                                                 float scale, bool selective) {
  ++mPoolChanges;
  PoolLease lease(*this);
  Pool& pool = lease.pool;
  if (!_findPool(particle, scale, selective, change, pool)) return 0;
  if (change == TC_Heat && particle.fluid == ZC::FT_OIL) {
    _convertPoolToFluidType(particle, pool, ZC::FT_BURNINGOIL);
    _addParticlesOverPool(particle, pool, kHeatingSmoke);
    _addParticlesOverPool(particle, pool, kHeatingBubbles);
  } else if (change == TC_Heat && particle.fluid == ZC::FT_WATER) {
    _convertPoolToFluidType(particle, pool, ZC::FT_STEAM);
  }
  return int(pool.size());
}

// Converts the first entries of the pool. The seed supplies only the source fluid; its index is
// not used.
void World::_convertPoolToFluidType(const ParticleDescription& seed, const Pool& pool, ZC::FluidType target) {
  Orvane::FluidParticleSet* set = mFluids ? mFluids->getParticlesForFluid(seed.fluid) : nullptr;
  if (!set) return;
  // A pool of 5 loses one particle per call, while pools of 6 and of 20 both lose six, so a pool
  // that shrinks below six goes on one particle at a time.
  const size_t count = pool.size() < kConvertedPerCall ? 1 : kConvertedPerCall;
  size_t done = 0;
  for (auto i = pool.begin(); i != pool.end() && done < count; ++i, ++done) {
    // An index outside the set is skipped but still uses up one of the call's conversions, because
    // the loop header advances done.
    if (*i >= set->mParticles.size()) continue;
    // Reset while the particle is still in its old slot, before the conversion moves it.
    set->mParticles[*i].mTemperature = 0.0f;
    mFluids->changeParticleToFluidType(target, ParticleDescription(seed.fluid, int(*i)));
  }
}

void World::_setPoolTemperature(const ParticleDescription& seed, const Pool& pool, float t) {
  Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(seed.fluid);
  for (unsigned i : pool)
    if (i < set->mParticles.size()) set->mParticles[i].mTemperature = t;
}

// Converted particles have left their slots, which keep their last state; the decoration still
// shows where they were.
void World::_addParticlesOverPool(const ParticleDescription& seed, const Pool& pool,
                                  const PoolDecoration& look) {
  Orvane::FluidParticleSet* set = mFluids ? mFluids->getParticlesForFluid(seed.fluid) : nullptr;
  if (!set || pool.empty()) return;
  Orvane::Vector2 centre;
  // This relies on the order of the enumerators: the movements that need the centre must lie
  // between these two. One added outside the range would work with a centre that was never
  // computed.
  if (look.movement >= PPM_AwayFromCentre && look.movement <= PPM_TurnedRight) {
    for (unsigned i : pool)
      if (i < set->mParticles.size()) centre += set->mParticles[i].mPosition;
    // The early return on an empty pool keeps this from dividing by zero.
    centre = centre * (1.0f / float(pool.size()));
  }
  // Sine of 120 degrees, with the sign choosing the side; the matching cosine is the -0.5 used in
  // the turned case.
  const float turn = look.movement == PPM_TurnedLeft ? 0.866f : -0.866f;
  for (unsigned i : pool) {
    if (i >= set->mParticles.size()) continue;
    const Orvane::FluidParticle& p = set->mParticles[i];
    // Rolled for each particle, so the amount of decoration grows with the pool.
    if (!(EffectParticle::draw() * 0.0001f <= look.chance)) continue;
    EffectParticle e;
    e.position = p.mPosition;
    const Orvane::Vector2 out = Orvane::VectorTools::unitOrSelf(p.mPosition - centre);
    switch (look.movement) {
      case PPM_Random:
        e.previous = p.mPosition - EffectParticle::randomDirection() * look.speed;
        break;
      case PPM_AwayFromCentre:
        // Motion runs from previous to position, so a point nearer the centre sends the decoration
        // outward. The toward-centre case flips the sign.
        e.previous = p.mPosition - out * look.speed;
        break;
      case PPM_TowardCentre:
        e.previous = p.mPosition + out * look.speed;
        break;
      case PPM_TurnedLeft:
      case PPM_TurnedRight:
        // The previous position is offset by the outward direction turned 120 degrees, so the
        // motion is 60 degrees off outward. For out = (1, 0) turned left the offset is (-0.5,
        // 0.866), and the decoration moves along (0.5, -0.866); turned right it moves along (0.5,
        // 0.866).
        e.previous = p.mPosition +
                     Orvane::Vector2(out.x * -0.5f - out.y * turn, out.x * turn + out.y * -0.5f) * look.speed;
        break;
      case PPM_WithParticle:
        // Borrowing the fluid particle's own previous position makes the decoration carry on with
        // its motion.
        e.previous = p.mPreviousPosition;
        break;
    }
    e.lifetime = EffectParticle::uniform(look.lifeMin, look.lifeMax);
    e.omega = EffectParticle::uniform(look.spinMin, look.spinMax);
    // Both ends are included: 54 to 58 picks among five images, and equal ends give a modulus of 1
    // and so the one image.
    e.texture = look.firstImage + std::rand() % (look.lastImage - look.firstImage + 1);
    // Start and end sizes are multiples of the fluid particle's size.
    e.size = p.mSize * EffectParticle::uniform(look.startMin, look.startMax);
    e.endSize = p.mSize * EffectParticle::uniform(look.endMin, look.endMax);
    e.hasEndSize = true;
    e.gravity = false;
    e.emit(mEffectParticles);
  }
}

void World::_steamPuff(const Orvane::Vector2& at) {
  if (!mEffectParticles) return;
  EffectParticle puff;
  puff.position = at;
  const float u = EffectParticle::uniform(0.0f, 0.2f);
  // Subtracting 0.1 centres both offsets on zero, so the puff may drift to any side.
  puff.previous = at + Orvane::Vector2(u - 0.1f, EffectParticle::uniform(0.0f, 0.2f) - 0.1f);
  const float size = EffectParticle::uniform(0.5f, 6.0f);
  puff.size = Orvane::Vector2(size, size);
  puff.angle = EffectParticle::randomAngle();
  puff.lifetime = EffectParticle::uniform(0.9f, 1.1f);
  puff.omega = EffectParticle::angularSpeed(90, 120);
  puff.texture = 72 + std::rand() % 4;
  puff.gravity = false;
  puff.emit(mEffectParticles);
}

// Heats the live oil particles just outside the radius; those nearer the centre are passed over.
// Each one found goes through changePoolTemperature as the seed of its own pool search.
void World::_heatOilInRing(const Orvane::Vector2& centre, float radius) {
  Orvane::FluidParticleSet* oil = mFluids ? mFluids->getParticlesForFluid(ZC::FT_OIL) : nullptr;
  if (!oil || oil->mLiveCount <= 0) return;
  // The band is 2 wide in squared distance, so it thins as the radius grows: radius 1 reaches out
  // to 1.73, radius 10 only to 10.1.
  const float inner = radius * radius, outer = inner + 2.0f;
  const int last = std::min(oil->mHighestLiveIndex, int(oil->mParticles.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    const Orvane::FluidParticle& p = oil->mParticles[size_t(i)];
    if (!p.mAlive) continue;
    const float d2 = (p.mPosition - centre).lengthSquared();
    if (d2 >= inner && d2 < outer)
      changePoolTemperature(ParticleDescription(ZC::FT_OIL, i), TC_Heat, ZC::POOL_H_SCALE_GENEROUS, false);
  }
}

// Adds to cells the region of material m connected to the start through shared edges; diagonal
// contact does not join. The start cell goes in without a material test, and a start outside the
// grid adds nothing.
void World::_findMaterialPool(const GridCell& cell, ZC::MaterialType m, std::set<GridCell>& cells) {
  if (!_inGrid(cell)) return;
  // The order of a recursive fill (above, below, left, right), without its depth: neighbours go
  // on the stack last first.
  mMaterialPoolStack.clear();
  mMaterialPoolStack.push_back(cell);
  while (!mMaterialPoolStack.empty()) {
    const GridCell c = mMaterialPoolStack.back();
    mMaterialPoolStack.pop_back();
    // A cell can be pushed by several neighbours before it is popped; the failed insert drops the
    // repeats and ends the walk. Cells already in the set on entry are not walked through either.
    if (!cells.insert(c).second) continue;
    const GridCell next[4] = {GridCell(c.x + 1, c.y), GridCell(c.x - 1, c.y), GridCell(c.x, c.y + 1),
                              GridCell(c.x, c.y - 1)};
    for (const GridCell& n : next)
      if (_inGrid(n) && _cell(n).material == m) mMaterialPoolStack.push_back(n);
  }
}

// Returns the size of the connected region for any material and change, but alters it only for
// heat on ice. Unlike a pool of fluid, the region then melts whole in one call.
int World::changeMaterialPoolTemperature(const GridCell& cell, TempChange change) {
  if (!_inGrid(cell)) return 0;
  std::set<GridCell> cells;
  const int m = _cell(cell).material;
  // The region is gathered in full before a cell is cleared, since the fill matches on the
  // material that melting removes.
  _findMaterialPool(cell, ZC::MaterialType(m), cells);
  if (change != TC_Heat || m != ZC::MT_ICE) return int(cells.size());
  for (const GridCell& c : cells) _meltIceCell(c);
  // Strictly more than seven, so the sound starts at eight cells.
  if (cells.size() > kLoudIceRegion) _playOnce(kIceMeltSound);
  return int(cells.size());
}

// Frees the water recorded in the cell, may add puffs, and clears the cell. Ice without a record
// is cleared with no water and no puffs.
void World::_meltIceCell(const GridCell& cell) {
  const auto frozen = mFrozenParticleCells.find(cell);
  if (frozen != mFrozenParticleCells.end()) {
    const Orvane::Vector2 centre = mGrid->getCellPos(cell);
    // One water particle is added however high the count is; a record with a count of 0 adds none
    // but can still puff.
    if (frozen->second > 0 && mFluids)
      mFluids->addParticle(ZC::FT_WATER, ZC::FluidDescriptions[ZC::FT_WATER].mass, centre, 0.0f);
    frozen->second = 0;
    if (EffectParticle::draw() * 0.0001f < 0.3f) {
      const int texture = std::rand() % 2 == 0 ? 59 : 60;
      emitMeltPuff(mEffectParticles, centre, centre - EffectParticle::randomDirection() * 0.1f, texture,
                   1.0f);
    }
    // Rolled apart from the shard above, so a cell may show both, one or neither.
    if (EffectParticle::draw() * 0.0001f < 0.4f) {
      // The angle stays within about 0.1 radians of vertical, so the smoke rises almost straight;
      // l is the distance to the previous position and so sets its starting speed.
      const float a = EffectParticle::uniform(-0.1f, 0.1f), l = EffectParticle::uniform(0.13f, 0.22f);
      // Rising: the previous position lies below.
      emitMeltPuff(mEffectParticles, centre, centre + Orvane::Vector2(std::sin(a), -std::cos(a)) * l, 36,
                   0.8f);
    }
    // Erased last, because frozen is no longer valid afterwards.
    mFrozenParticleCells.erase(frozen);
  }
  _clearCell(cell);
}

}  // namespace Zelvo
