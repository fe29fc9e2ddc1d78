#include <algorithm>
#include <cmath>

#include "fluids/FluidCellLists.h"
#include "world/objects/InteractiveObject.h"
#include "world/World.h"
#include "fluids/ParticleBox.h"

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
  // The particle pass just before gathered the box on its way, unless a pool changed under it.
  const bool given = mPassLiveBoxKnown;
  mPassLiveBoxKnown = false;
  const bool useBox = given || _liveBoxPays(kLiveBoxParticlesPerObject);
  Orvane::AABB live = mPassLiveBox;
  bool liveKnown = given, anyLive = !given || live.valid;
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

bool World::_liveBoxPays(int particlesPerObject) {
  int listening = 0;
  for (const InteractiveObject* object : mObjects) listening += object->mFluidsCollide ? 1 : 0;
  int liveCount = 0;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f)
    if (const Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(f)) liveCount += set->mLiveCount;
  return listening * particlesPerObject > liveCount;
}

bool World::_liveParticleBox(Orvane::AABB& box) {
  ParticleBox live;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    const Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(f);
    if (!set || set->mLiveCount <= 0) continue;
    const Orvane::FluidParticle* particles = set->mParticles.data();
    const int last = std::min(set->mHighestLiveIndex, int(set->mParticles.size()) - 1);
    for (int i = 0; i <= last; ++i)
      if (particles[i].mAlive) live.take(particles[i].mPosition);
  }
  return live.finish(box);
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
