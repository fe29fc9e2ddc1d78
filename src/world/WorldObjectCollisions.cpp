#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fluids/FluidCellLists.h"
#include "world/objects/InteractiveObject.h"
#include "world/World.h"

namespace Zelvo {

void World::_resolveObjectCollisions() {
  if (!mFluids) return;
  mNotedParticles.clear();
  // An object only hears of particles inside its box: one whose box holds no live particle has
  // nothing to hear, and its cells need not be looked at. That holds until an object has heard of
  // one, as what it does may move particles. Finding where the particles are takes a walk over
  // them, worth it unless they far outnumber the objects: walking kLiveBoxParticlesPerObject
  // particles costs about what one object's cells do.
  constexpr int kLiveBoxParticlesPerObject = 25;
  int listening = 0;
  for (const InteractiveObject* object : mObjects) listening += object->mFluidsCollide ? 1 : 0;
  int liveCount = 0;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f)
    if (const Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(f)) liveCount += set->mLiveCount;
  const bool useBox = listening * kLiveBoxParticlesPerObject > liveCount;
  Orvane::AABB live;
  bool liveKnown = false, anyLive = true;
  for (InteractiveObject* object : mObjects) {
    if (!object->mFluidsCollide) continue;
    if (useBox && !liveKnown) {
      anyLive = _liveParticleBox(live);
      liveKnown = true;
    }
    if (!anyLive) break;
    if (liveKnown && !object->getColliedAABB()->intersects(live)) continue;
    if (_collideObjectWithFluids(object, mNotedParticles)) liveKnown = false;
  }
  for (auto it = mNotedParticles.rbegin(); it != mNotedParticles.rend(); ++it) {
    Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(it->fluid);
    // Two objects may ask for the same particle: the first removal is the only one.
    if (!set || it->index < 0 || size_t(it->index) >= set->mParticles.size()) continue;
    if (set->mParticles[size_t(it->index)].mAlive) mFluids->removeParticle(*it);
  }
  _resolveSoftBodies();
}

bool World::_liveParticleBox(Orvane::AABB& box) {
  // Not a number compares false, so such a coordinate, which no box contains, is left out.
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
#if defined(__SSE2__)
  // Both coordinates at once; a lane that is not a number keeps the running value.
  __m128 low = _mm_set1_ps(INFINITY), high = _mm_set1_ps(-INFINITY);
#endif
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    const Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(f);
    if (!set || set->mLiveCount <= 0) continue;
    const Orvane::FluidParticle* particles = set->mParticles.data();
    const int last = std::min(set->mHighestLiveIndex, int(set->mParticles.size()) - 1);
    for (int i = 0; i <= last; ++i) {
      if (!particles[i].mAlive) continue;
#if defined(__SSE2__)
      const __m128 p = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&particles[i].mPosition)));
      low = _mm_min_ps(p, low);
      high = _mm_max_ps(p, high);
#else
      const Orvane::Vector2 p = particles[i].mPosition;
      minX = p.x < minX ? p.x : minX;
      maxX = p.x > maxX ? p.x : maxX;
      minY = p.y < minY ? p.y : minY;
      maxY = p.y > maxY ? p.y : maxY;
#endif
    }
  }
#if defined(__SSE2__)
  minX = _mm_cvtss_f32(low);
  minY = _mm_cvtss_f32(_mm_shuffle_ps(low, low, 1));
  maxX = _mm_cvtss_f32(high);
  maxY = _mm_cvtss_f32(_mm_shuffle_ps(high, high, 1));
#endif
  box.min = Orvane::Vector2(minX, minY);
  box.max = Orvane::Vector2(maxX, maxY);
  box.valid = minX <= maxX && minY <= maxY;
  return box.valid;
}

bool World::_collideObjectWithFluids(InteractiveObject* object, std::vector<ParticleDescription>& removed) {
  const Orvane::AABB box = *object->getColliedAABB();
  GridCell first, last;
  mFluids->getBoundaryFluidCellsForAABB(box, first, last);
  if (!mFluids->mCellLists) return false;
  bool heard = false;
  const FluidCellLists& lists = *mFluids->mCellLists;
  for (int y = first.y; y <= last.y; ++y) {
    for (int x = first.x; x <= last.x; ++x) {
      // Most cells under an object hold nothing; their lists need not be copied out.
      if (lists.count(x + y * lists.mWidth) == 0) continue;
      GridCell cell(x, y);
      // Our own copy: an object may change a particle's fluid or ask the fluids for another cell,
      // and either would change the list the fluids hand out.
      const std::vector<ParticleDescription>& list = mFluids->getParticleListForFluidCell(cell);
      // Grown by doubling, so a crowded cell reallocates once rather than every time it gains one.
      if (list.size() > mCellParticles.capacity()) mCellParticles.reserve(list.size() * 2);
      mCellParticles.assign(list.begin(), list.end());
      for (size_t i = 0; i < mCellParticles.size(); ++i) {
        const ParticleDescription d = mCellParticles[i];
        const Orvane::Vector2 p =
            mFluids->getParticlesForFluid(d.fluid)->mParticles[size_t(d.index)].mPosition;
        int shape = -1;
        if (!box.contains(p) || !object->contains(p, shape)) continue;
        bool remove = false;
        heard = true;
        object->particleHasCollided(mFluids, d, shape, remove);
        if (remove) removed.push_back(d);
      }
    }
  }
  return heard;
}

}  // namespace Zelvo
