#include "FluidCellLists.h"
#include "Interactive/InteractiveObject.h"
#include "World.h"

namespace Zelvo {

void World::_resolveObjectCollisions() {
  if (!mFluids) return;
  mNotedParticles.clear();
  for (InteractiveObject* object : mObjects)
    if (object->mFluidsCollide) _collideObjectWithFluids(object, mNotedParticles);
  for (auto it = mNotedParticles.rbegin(); it != mNotedParticles.rend(); ++it) {
    Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(it->fluid);
    // Two objects may ask for the same particle: the first removal is the only one.
    if (!set || it->index < 0 || size_t(it->index) >= set->mParticles.size()) continue;
    if (set->mParticles[size_t(it->index)].mAlive) mFluids->removeParticle(*it);
  }
  _resolveSoftBodies();
}

void World::_collideObjectWithFluids(InteractiveObject* object, std::vector<ParticleDescription>& removed) {
  const Orvane::AABB box = *object->getColliedAABB();
  GridCell first, last;
  mFluids->getBoundaryFluidCellsForAABB(box, first, last);
  if (!mFluids->mCellLists) return;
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
        object->particleHasCollided(mFluids, d, shape, remove);
        if (remove) removed.push_back(d);
      }
    }
  }
}

}  // namespace Zelvo
