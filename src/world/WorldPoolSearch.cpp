// The pool search: from a touched particle, every particle of its fluid whose motion segment came
// within the pool radius of a pool member's, unless terrain lies between them. Depth first in
// slot order, on an explicit stack: a pool can hold every particle of its fluid. Candidates come
// from a binning of the fluid made once per search, and each open particle keeps a bitmap of its
// binned neighbours, so that the slots are visited in the order of a walk over the whole set.
#include <algorithm>

#include "Math/VectorTools.h"
#include "world/World.h"

namespace Zelvo {

namespace {

// The lowest slot from start on that is in near and not yet in the pool; false when none is.
bool nextCandidate(const uint64_t* near, const uint64_t* pool, int words, unsigned start, unsigned& slot) {
  int w = int(start >> 6);
  uint64_t mask = ~uint64_t(0) << (start & 63);
  for (; w < words; ++w, mask = ~uint64_t(0)) {
    const uint64_t open = near[w] & ~pool[w] & mask;
    if (open == 0) continue;
    slot = unsigned(w) * 64 + unsigned(__builtin_ctzll(open));
    return true;
  }
  return false;
}

}  // namespace

template <class Policy>
void World::_addParticleAndNeighbors(const ParticleDescription& seed, float scale, Pool& pool,
                                     Orvane::FluidParticleSet& set) {
  mPoolSearchOrder.clear();
  const size_t slots = set.mParticles.size();
  if (seed.index < 0 || size_t(seed.index) >= slots || seed.fluid < 0 || seed.fluid >= ZC::NUM_FLUID_TYPES)
    return;
  const float r = ZC::FluidDescriptions[seed.fluid].interactionRadius * scale;
  mPoolBins.build(set, r);
  const int words = mPoolBins.words();
  mPoolBits.assign(size_t(words), 0);
  for (unsigned i : pool)
    if (i < slots) mPoolBits[i >> 6] |= uint64_t(1) << (i & 63);
  if (mPoolFrameBits.size() < slots * size_t(words)) mPoolFrameBits.resize(slots * size_t(words));
  // A pool holds each slot at most once: sized once for the set, the lists never grow mid-search.
  pool.reserve(slots);
  mPoolSearchOrder.reserve(slots);
  mPoolFrames.reserve(slots);
  mPoolFrames.clear();
  mPoolBeyondBeam.clear();
  mPoolBeamsPossible = _hasMatterBeam();
  const auto enter = [&](unsigned i) {
    pool.push_back(i);
    mPoolBits[i >> 6] |= uint64_t(1) << (i & 63);
    mPoolSearchOrder.push_back(i);
    mPoolBins.neighbours(i, &mPoolFrameBits[mPoolFrames.size() * size_t(words)]);
    mPoolFrames.push_back(PoolFrame{i, 0});
  };
  enter(unsigned(seed.index));
  while (!mPoolFrames.empty()) {
    PoolFrame& frame = mPoolFrames.back();
    const uint64_t* near = &mPoolFrameBits[(mPoolFrames.size() - 1) * size_t(words)];
    unsigned i = 0;
    if (!nextCandidate(near, mPoolBits.data(), words, frame.next, i)) {
      mPoolFrames.pop_back();
      continue;
    }
    frame.next = i + 1;
    const PoolMeeting meeting = _poolParticlesMeet(seed.fluid, set, frame.particle, i, r * r);
    if (meeting == PM_Beside) mPoolBeyondBeam.push_back(i);
    if (meeting == PM_Join && Policy::accepts(set.mParticles[i].mTemperature)) enter(i);
  }
  // A particle put aside may have been found on a beam from another pool member since.
  for (unsigned i : mPoolBeyondBeam) {
    if (!set.mParticles[i].mAlive || (mPoolBits[i >> 6] >> (i & 63) & 1)) continue;
    pool.push_back(i);
    mPoolBits[i >> 6] |= uint64_t(1) << (i & 63);
  }
  std::sort(pool.begin(), pool.end());
}

template void World::_addParticleAndNeighbors<ConsiderPoolFreezing>(const ParticleDescription&, float, Pool&,
                                                                    Orvane::FluidParticleSet&);
template void World::_addParticleAndNeighbors<ConsiderPoolBoiling>(const ParticleDescription&, float, Pool&,
                                                                   Orvane::FluidParticleSet&);
template void World::_addParticleAndNeighbors<ConsiderPoolAny>(const ParticleDescription&, float, Pool&,
                                                               Orvane::FluidParticleSet&);

World::PoolMeeting World::_poolParticlesMeet(int fluid, const Orvane::FluidParticleSet& set, unsigned a,
                                             unsigned b, float r2) {
  if (!mPoolBins.mayMeet(a, b)) return PM_Apart;
  const Orvane::FluidParticle& p = set.mParticles[a];
  const Orvane::FluidParticle& q = set.mParticles[b];
  // A particle removed on a beam earlier in this search is still binned.
  if (!q.mAlive) return PM_Apart;
  const float d2 = Orvane::VectorTools::distanceBetweenLineSegmentsSquared(p.mPosition, p.mPreviousPosition,
                                                                           q.mPosition, q.mPreviousPosition);
  if (!(d2 < r2)) return PM_Apart;
  // Close neighbours always join; farther ones only with open space between them.
  const float near = 2.0f * mCellSize;
  if (d2 > near * near && getMaterialForPosition((p.mPosition + q.mPosition) * 0.5f) != ZC::MT_EMPTY)
    return PM_Apart;
  if (!mPoolBeamsPossible) return PM_Join;
  switch (_poolBeamBetween(fluid, set, a, b)) {
    case PBS_Open:
      return PM_Join;
    case PBS_SameSide:
      return PM_Beside;
    default:
      return PM_Apart;
  }
}

Orvane::FluidParticle* World::_liveParticle(const ParticleDescription& particle) {
  Orvane::FluidParticleSet* set = mFluids ? mFluids->getParticlesForFluid(particle.fluid) : nullptr;
  if (!set || particle.index < 0 || size_t(particle.index) >= set->mParticles.size()) return nullptr;
  Orvane::FluidParticle& p = set->mParticles[size_t(particle.index)];
  return p.mAlive ? &p : nullptr;
}

World::PoolLease::PoolLease(World& world)
    : pool((world.mPoolListsInUse < world.mPoolLists.size() ? world.mPoolLists[world.mPoolListsInUse]
                                                           : (world.mPoolLists.emplace_back(),
                                                              world.mPoolLists.back()))),
      mWorld(world) {
  ++mWorld.mPoolListsInUse;
}

World::PoolLease::~PoolLease() {
  --mWorld.mPoolListsInUse;
}

bool World::_findPool(const ParticleDescription& particle, float scale, bool selective, TempChange change,
                      Pool& pool) {
  pool.clear();
  if (!_liveParticle(particle)) return false;
  Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(particle.fluid);
  if (!selective)
    _addParticleAndNeighbors<ConsiderPoolAny>(particle, scale, pool, *set);
  else if (change == TC_Heat)
    _addParticleAndNeighbors<ConsiderPoolBoiling>(particle, scale, pool, *set);
  else
    _addParticleAndNeighbors<ConsiderPoolFreezing>(particle, scale, pool, *set);
  return true;
}

}  // namespace Zelvo
