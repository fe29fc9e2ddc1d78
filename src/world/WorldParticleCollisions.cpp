#include <algorithm>
#include <cmath>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "world/EffectParticle.h"
#include "world/World.h"
#include "fluids/ParticleBox.h"

namespace Zelvo {

namespace {

constexpr float kAlgaeBurningFrom = 0.01f;
constexpr float kAlgaeBurntAt = 0.5f;
constexpr float kSplashClockQuiet = 1.0f;
constexpr int kTrailTries = 4;
constexpr int kWoodSearchRing = 3;
constexpr int kRockSearchRing = 7;
constexpr int kRockReach = 8;
constexpr float kBounceKeep = 0.2f;
// Water putting out burning wood takes the charred wood nearest the fire with it.
constexpr float kQuenchedWoodRadius = 2.0f;

bool finite(const Orvane::Vector2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

float dot(const Orvane::Vector2& a, const Orvane::Vector2& b) {
  return a.x * b.x + a.y * b.y;
}

}  // namespace

void World::_contactStep(Orvane::BaseParticle& p, const Orvane::Vector2& a, const Orvane::Vector2& b,
                         float tangentKeep, float normalKeep) {
  Orvane::Vector2 along = b - a;
  const float length = std::sqrt(dot(along, along));
  // A degenerate segment has no side to push out of.
  if (!(length > 1e-8f)) return;
  along = along * (1.0f / length);
  const Orvane::Vector2 normal(-along.y, along.x);
  const Orvane::Vector2 offset = p.mPosition - a;
  if (!(dot(normal, offset) < ZC::PARTICLE_COLLISION_RADIUS)) return;
  const Orvane::Vector2 foot = a + along * dot(along, offset);
  const Orvane::Vector2 position = foot + normal * ZC::PARTICLE_COLLISION_RADIUS;
  Orvane::Vector2 v = p.mPosition - p.mPreviousPosition;
  const float into = dot(normal, v);
  if (into <= 0.0f) {
    const Orvane::Vector2 r = v - normal * (2.0f * into);
    const Orvane::Vector2 normalPart = normal * dot(normal, r);
    v = (r - normalPart) * tangentKeep + normalPart * normalKeep;
  }
  p.mPosition = position;
  p.mPreviousPosition = position - v;
}

void World::_resolveParticleCollisions() {
  mPassLiveBoxKnown = false;
  if (!mFluids || !mCells || !mGrid) return;
  // The object pass next wants the box of the live particles: it is gathered here, where every
  // live particle is read anyway. A particle sent through the rules is taken where they leave it;
  // a pool change may move or make particles anywhere, and then the box is not known.
  ParticleBox live;
  const unsigned poolChanges = mPoolChanges;
  // Nothing below changes the level's box, grid or cell array: read once, they stay in registers
  // across the scans between the calls.
  const Orvane::AABB bounds = mWorldBounds;
  const Grid& grid = *mGrid;
  MaterialInfo* const cells = mCells->mArray;
  const size_t width = size_t(mCells->mWidth);
  // The grid's cell of a position inside it, as Grid::getCellForPos works it out.
  const float originX = grid.mOrigin.x, originY = grid.mOrigin.y;
  const float cellWidth = grid.mCellWidth, cellHeight = grid.mCellHeight;
  const float countX = float(grid.mCellCountX), countY = float(grid.mCellCountY);
  // From slot i on, the first live particle the rules must see, or last + 1. Most particles are in
  // open water inside the level, where nothing acts on them: they are passed over here, taken
  // into the box. The scan makes no call, so what it reads stays in registers.
  const auto nextToMeet = [&](const Orvane::FluidParticle* particles, int i, int last) {
#if defined(__SSE2__)
    // Both coordinates at once, lane by lane as the scalar tests below: a coordinate that is not a
    // number fails every test. The upper lanes are unused; their divisor is 1.
    const __m128 low = _mm_setr_ps(bounds.min.x, bounds.min.y, 0.0f, 0.0f);
    const __m128 high = _mm_setr_ps(bounds.max.x, bounds.max.y, 0.0f, 0.0f);
    const __m128 origin = _mm_setr_ps(originX, originY, 0.0f, 0.0f);
    const __m128 size = _mm_setr_ps(cellWidth, cellHeight, 1.0f, 1.0f);
    const __m128 counts = _mm_setr_ps(countX, countY, 0.0f, 0.0f);
    const __m128 zero = _mm_setzero_ps();
    for (; i <= last; ++i) {
      const Orvane::FluidParticle& p = particles[i];
      if (!p.mAlive) continue;
      const __m128 position = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p.mPosition)));
      const __m128 inside = _mm_and_ps(_mm_cmpge_ps(position, low), _mm_cmple_ps(position, high));
      if ((_mm_movemask_ps(inside) & 3) != 3) return i;
      const __m128 at = _mm_div_ps(_mm_sub_ps(position, origin), size);
      if ((_mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(at, zero), _mm_cmplt_ps(at, counts))) & 3) != 3) return i;
      const __m128i cell = _mm_cvttps_epi32(at);
      const int x = _mm_cvtsi128_si32(cell), y = _mm_cvtsi128_si32(_mm_shuffle_epi32(cell, 1));
      const MaterialInfo& info = cells[size_t(x) + size_t(y) * width];
      if (info.material == ZC::MT_ALGAE || info.collisionStatus != CS_Open) return i;
      live.take(p.mPosition);
    }
#else
    for (; i <= last; ++i) {
      const Orvane::FluidParticle& p = particles[i];
      if (!p.mAlive) continue;
      const Orvane::Vector2 position = p.mPosition;
      if (!(position.x >= bounds.min.x && position.x <= bounds.max.x && position.y >= bounds.min.y &&
            position.y <= bounds.max.y))
        return i;
      const float x = (position.x - originX) / cellWidth, y = (position.y - originY) / cellHeight;
      if (!(x >= 0.0f && y >= 0.0f && x < countX && y < countY)) return i;
      const MaterialInfo& info = cells[size_t(int(x)) + size_t(int(y)) * width];
      if (info.material == ZC::MT_ALGAE || info.collisionStatus != CS_Open) return i;
      live.take(position);
    }
#endif
    return i;
  };
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(f);
    if (!set || set->mLiveCount <= 0) continue;
    const int last = std::min(set->mHighestLiveIndex, int(set->mParticles.size()) - 1);
    for (int i = 0; i <= last; ++i) {
      // Steam always meets the rules, which remove it.
      if (f != ZC::FT_STEAM) i = nextToMeet(set->mParticles.data(), i, last);
      if (i > last) break;
      if (!set->mParticles[size_t(i)].mAlive) continue;
      _particleMeetsLevel(f, i);
      // A pool change may have moved the set's particles in memory too.
      if (mPoolChanges != poolChanges) continue;
      const Orvane::FluidParticle& after = set->mParticles[size_t(i)];
      if (after.mAlive) live.take(after.mPosition);
    }
  }
  mPassLiveBoxKnown = mPoolChanges == poolChanges;
  live.finish(mPassLiveBox);
}

// Out of line, so that the walk above keeps what it reads in registers.
__attribute__((noinline)) void World::_particleMeetsLevel(int f, int i) {
  Orvane::FluidParticle& p = mFluids->getParticlesForFluid(f)->mParticles[size_t(i)];
  const ParticleDescription d(f, i);
  const Orvane::Vector2 position = p.mPosition;
  const Orvane::AABB& bounds = mWorldBounds;
  const bool outside = !(position.x >= bounds.min.x && position.x <= bounds.max.x &&
                         position.y >= bounds.min.y && position.y <= bounds.max.y);
  // Nothing downstream can place a particle that is nowhere: it leaves.
  if (outside && !finite(position)) {
    mFluids->removeParticle(d);
    return;
  }
  const bool steam = f == ZC::FT_STEAM;
  if (steam)
    mFluids->removeParticle(d);
  else if (outside && _exitLevel(d, p))
    return;
  const GridCell c = mGrid->getCellForPos(position);
  const MaterialInfo& info = _cell(c);
  if (info.material == ZC::MT_ALGAE) {
    _touchAlgae(d, c, position);
    return;
  }
  if (steam || info.collisionStatus == CS_Open) return;
  _terrainContact(p, c);
  _touchWood(d, c, position);
}

bool World::_exitLevel(const ParticleDescription& d, const Orvane::FluidParticle& p) {
  const Orvane::Vector2& at = p.mPosition;
  Orvane::Vector2 offset;
  bool sideways = true;
  if (at.x > mWorldBounds.max.x) {
    offset = Orvane::Vector2(-3.5f, 1.5f);
  } else if (at.x < mWorldBounds.min.x) {
    offset = Orvane::Vector2(3.5f, 1.5f);
  } else if (at.y < mWorldBounds.min.y) {
    offset = Orvane::Vector2(0.0f, 3.5f);
    sideways = false;
  } else {
    // Above the top the particle simply waits to fall back in.
    return at.y > mWorldBounds.max.y;
  }
  const Orvane::Vector2 from = at;
  mFluids->removeParticle(d);
  ++mParticlesExited;
  if (d.fluid == ZC::FT_WATER && sideways) mExitSplashClock = 0;
  if (!mEffectParticles || !(mExitSplashClock > kSplashClockQuiet || std::rand() % 3 == 0)) return true;
  EffectParticle splash;
  splash.position = from + offset;
  splash.position.x += EffectParticle::draw() * 0.0006f - 3.0f;
  splash.position.y += EffectParticle::draw() * 0.0006f - 3.0f;
  splash.previous = splash.position;
  splash.angle = EffectParticle::draw() * 0.004f + 150.0f;
  splash.size = Orvane::Vector2(5.0f, 5.0f);
  splash.lifetime = EffectParticle::draw() * 0.00002f + 0.4f;
  splash.texture = 32;
  splash.gravity = false;
  splash.emit(mEffectParticles);
  return true;
}

void World::_touchAlgae(const ParticleDescription& d, const GridCell& c, const Orvane::Vector2& p) {
  const auto dot = mAlgaeDots.find(c);
  if (dot == mAlgaeDots.end()) return;
  const float burn = dot->second.burnAmount;
  if (std::fabs(burn) >= kAlgaeBurningFrom) {
    if (!(burn < kAlgaeBurntAt)) return;
    _flagCellForRedraw(c);
    if (d.fluid == ZC::FT_WATER || d.fluid == ZC::FT_TOXICWATER) _makeNearestWoodOrAlgaeExtinguishing(c);
    if (d.fluid == ZC::FT_OIL) changePoolTemperature(d, TC_Heat, ZC::POOL_H_SCALE_STANDARD, true);
    if (d.fluid == ZC::FT_BURNINGOIL) {
      _clearCell(c);
      _makeNearestWoodOrAlgaeBurn(c);
    }
    return;
  }
  _flagCellForRedraw(c);
  switch (d.fluid) {
    case ZC::FT_WATER:
      _growAlgae(d, c, p);
      break;
    case ZC::FT_TOXICWATER:
      _killAlgae(d, c, p);
      break;
    case ZC::FT_OIL:
      _petrifyAlgae(d, c, p);
      break;
    case ZC::FT_BURNINGOIL:
      _clearCell(c);
      _makeNearestWoodOrAlgaeBurn(c);
      break;
    default:
      break;
  }
}

void World::_risingPuff(const Orvane::Vector2& p, const Orvane::Vector2& previous, float size, float life,
                        int texture) {
  EffectParticle puff;
  puff.mass = -1.0f;
  puff.position = p;
  puff.previous = previous;
  puff.size = Orvane::Vector2(size, size);
  puff.force = Orvane::Vector2(0.0f, 100.0f);
  puff.lifetime = life;
  puff.omega = EffectParticle::angularSpeed(30, 60);
  puff.texture = texture;
  puff.emit(mEffectParticles);
}

void World::_growAlgae(const ParticleDescription& d, const GridCell& c, const Orvane::Vector2& p) {
  mFluids->removeParticle(d);
  MaterialInfo& info = _cell(c);
  if (info.burnAmount < 255) ++info.burnAmount;
  if (info.burnAmount < ZC::ALGAE_GROW_COUNT) return;
  info.burnAmount = 0;
  const GridCell grown = _getClosestGridCell(c, ZC::GRID_NEAREST_SEARCH_MAX_RADIUS, ZC::MT_EMPTY);
  // The search answers its start cell when no empty cell is near: there is no room to grow.
  if (grown == c) return;
  mAlgaeDots[c].baseSway = 0;
  MaterialInfo& next = _cell(grown);
  next.material = ZC::MT_ALGAE;
  _addAlgaeDot(grown, false);
  next.collisionStatus = CS_Solid;
  next.burnAmount = 0;
  next.segmentStart = mGrid->getCellPos(c);
  next.segmentEnd = Orvane::Vector2();
  next.closestEdgeCell = c.x + c.y * mCells->mWidth;
  const float dx = EffectParticle::draw() * 0.00001f - 0.05f;
  const float dy = EffectParticle::draw() * -0.000005f;
  const float k = std::rand() % 10 > 6 ? 0.05f : 0.0f;
  const float size = EffectParticle::draw() * 0.0002f + 3.0f;
  const float life = EffectParticle::draw() * 0.00001f + 0.7f;
  _risingPuff(p, p + Orvane::Vector2(dx, dy + k), size, life, 78 + std::rand() % 5);
  _playOnce(700);
}

void World::_killAlgae(const ParticleDescription& d, const GridCell& c, const Orvane::Vector2& p) {
  _clearCell(c);
  mFluids->removeParticle(d);
  const float dx = EffectParticle::draw() * 0.00001f - 0.05f;
  const float dy = EffectParticle::draw() * -0.000005f;
  const float k = std::rand() % 10 > 6 ? 0.05f : 0.0f;
  const float size = EffectParticle::draw() * 0.0002f + 3.0f;
  const float life = EffectParticle::draw() * 0.00001f + 0.7f;
  _risingPuff(p, p + Orvane::Vector2(dx, dy + k), size, life, 97 + std::rand() % 3);
  _playOnce(690);
  for (int leaf = 0; leaf < 3; ++leaf) {
    const float lx = EffectParticle::draw() * 0.00001f - 0.05f;
    const float ly = EffectParticle::draw() * 0.000005f + 0.1f;
    const float leafSize = EffectParticle::draw() * 0.0001f + 1.0f;
    const float leafLife = EffectParticle::draw() * 0.00002f + 0.9f;
    _risingPuff(p, p + Orvane::Vector2(lx, ly), leafSize, leafLife, 100 + std::rand() % 5);
  }
}

void World::_petrifyAlgae(const ParticleDescription& d, const GridCell& c, const Orvane::Vector2& p) {
  const auto toRock = [this](const GridCell& cell) {
    _cell(cell).material = ZC::MT_ROCK;
    _flagCellForRedraw(cell);
    mAlgaeDots.erase(cell);
  };
  toRock(c);
  mFluids->removeParticle(d);
  for (int i = 0; i < ZC::ROCK_CELLS_PER_LAVA_VS_ALGAE; ++i) {
    const GridCell next = _getClosestGridCell(c, kRockSearchRing, ZC::MT_ALGAE);
    // The start cell is rock by now: answering it means no algae is left near.
    if (next == c) return;
    if (std::abs(next.x - c.x) >= kRockReach || std::abs(next.y - c.y) >= kRockReach) continue;
    toRock(next);
    EffectParticle leaf;
    const float a = EffectParticle::draw() * 0.000005f + 0.1f;
    leaf.position = p;
    leaf.previous.x = p.x + EffectParticle::draw() * 2.0f * a * 0.0001f - a;
    leaf.previous.y = p.y + EffectParticle::draw() * 2.0f * a * 0.0001f - a;
    leaf.angle = 180.0f;
    const float size = EffectParticle::draw() * 0.0002f + 3.0f;
    leaf.size = Orvane::Vector2(size, size);
    leaf.force = Orvane::Vector2(0.0f, 100.0f);
    leaf.lifetime = EffectParticle::draw() * 0.00001f + 0.7f;
    leaf.omega = EffectParticle::angularSpeed(30, 60);
    leaf.texture = 94 + std::rand() % 3;
    leaf.emit(mEffectParticles);
    _playOnce(680);
  }
}

bool World::_segmentOfCell(int index, Orvane::Vector2& a, Orvane::Vector2& b) {
  // An index from outside the grid names no cell: it counts as none.
  if (index < 0 || size_t(index) >= mCells->size()) return false;
  const MaterialInfo& info = (*mCells)[size_t(index)];
  a = info.segmentStart;
  b = info.segmentEnd;
  return true;
}

void World::_terrainContact(Orvane::FluidParticle& p, const GridCell& c) {
  const MaterialInfo& info = _cell(c);
  Orvane::Vector2 a = info.segmentStart, b = info.segmentEnd;
  if (info.collisionStatus == CS_Solid) {
    const Orvane::Vector2 start = p.mPosition;
    GridCell tried = c;
    Orvane::Vector2 last = start;
    bool found = false;
    for (int k = 0; k < kTrailTries && !found; ++k) {
      last = p.mTrail[k];
      tried = mGrid->getCellForPos(last);
      const MaterialInfo& there = _cell(tried);
      if (there.collisionStatus == CS_Open) {
        p.mPosition = p.mPreviousPosition = last;
        return;
      }
      if (there.collisionStatus == CS_Surface) {
        a = there.segmentStart;
        b = there.segmentEnd;
        found = true;
      }
    }
    if (!found && !_segmentOfCell(_cell(tried).closestEdgeCell, a, b)) {
      // Wedged deep: back to the oldest tried position, still moving the way it came.
      p.mPosition = last;
      p.mPreviousPosition = last * 2.0f - start;
    }
  }
  _contactStep(p, a, b, 1.0f, kBounceKeep);
}

void World::_touchWood(const ParticleDescription& d, const GridCell& c, const Orvane::Vector2& p) {
  const MaterialInfo& info = _cell(c);
  const bool surfaceWood = info.collisionStatus == CS_Surface && info.segmentTag == ZC::MT_WOOD;
  if (info.material != ZC::MT_WOOD && !surfaceWood) return;
  const GridCell w = info.material == ZC::MT_WOOD ? c : _getClosestGridCell(c, kWoodSearchRing, ZC::MT_WOOD);
  const MaterialInfo& wood = _cell(w);
  if (wood.material != ZC::MT_WOOD || wood.burnAmount == 0) {
    if (d.fluid != ZC::FT_BURNINGOIL) return;
    for (int y = std::max(c.y - 1, 0); y <= std::min(c.y + 1, mCells->mHeight - 1); ++y)
      for (int x = std::max(c.x - 1, 0); x <= std::min(c.x + 1, mCells->mWidth - 1); ++x)
        if (_cell(GridCell(x, y)).burnAmount == 0) _cell(GridCell(x, y)).burnAmount = 1;
    return;
  }
  if (d.fluid == ZC::FT_TOXICWATER) explodePool(d, ZC::POOL_H_SCALE_GENEROUS);
  if (d.fluid == ZC::FT_OIL) changePoolWithTemperatureAndCollision(d, TC_Heat, 1.0f, true);
  if (d.fluid != ZC::FT_WATER) return;
  mFluids->removeParticle(d);
  const Orvane::Vector2 centre = mGrid->getCellPos(w);
  _ExtinguishWoodInCapsule(centre, 3.0f);
  _clearMaterialInCapsule(centre, centre, kQuenchedWoodRadius, {ZC::MT_WOOD}, false, true);
  _makeNearestWoodOrAlgaeExtinguishing(w);
  EffectParticle steam;
  steam.gravity = false;
  steam.position = Orvane::Vector2(p.x + EffectParticle::draw() * 0.0001f - 0.5f, p.y);
  steam.previous = steam.position - Orvane::Vector2(0.0f, 0.275f - EffectParticle::draw() * 0.0000025f);
  steam.angle = 180.0f;
  const float size = EffectParticle::draw() * 0.00025f + 3.5f;
  steam.size = Orvane::Vector2(size, size);
  steam.lifetime = EffectParticle::draw() * 0.00002f + 0.9f;
  steam.omega = EffectParticle::angularSpeed(30, 60);
  steam.texture = 72 + std::rand() % 4;
  steam.emit(mEffectParticles);
}

}  // namespace Zelvo
