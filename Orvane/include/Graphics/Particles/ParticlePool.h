// What the three particle pools share: a fixed array of slots, the free list, the highest live index,
// the live count, the Verlet integrator and the optional update callback. The pools derive from it
// without virtual operations. A pool asked to build its slots on reach takes room for all of them
// when the first is taken (so slots never move once one exists) and builds each only when the free
// list first hands it out: its slots are then 0..the highest ever taken, and one that was never
// taken is a fresh slot wherever it is read.
#pragma once

#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Particles/BaseParticle.h"
#include "Graphics/Particles/ParticleFreeList.h"
#include "Graphics/Particles/VerletIntegrator.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

namespace Orvane {

// When a pool builds its slots: all at once (every slot index below the capacity is valid), or as
// each is first taken (for big pools that are mostly left unused).
enum SlotBuild { SB_AtOnce, SB_OnReach };

template <typename Slot>
class ParticlePool {
public:
  // Gives a set built empty its n fresh slots. A set has its slots once: a second call would hand
  // out live slots again, so it is refused.
  void initParticles(unsigned n, SlotBuild build = SB_AtOnce) {
    if (mCapacity > 0 || !mParticles.empty()) {
      Logger::printf("Orvane", Logger::WARN, "initParticles: the set already has %u slots\n", mCapacity);
      return;
    }
    if (build == SB_AtOnce) mParticles.assign(n, Slot());
    mFreeList.reset(n);
    mCapacity = n;
  }

  // Frees a live slot (a dead one is left alone) and puts it first in line for reuse. The slot keeps
  // its data. When the highest live slot goes, the highest index walks down to the next live one,
  // stopping at 0.
  void removeParticle(int i) {
    ORVANE_ASSERT(i >= 0 && i < int(mParticles.size()), "particle index in range");
    Slot& slot = mParticles[i];
    if (!slot.mAlive) return;
    slot.mAlive = 0;
    --mLiveCount;
    mFreeList.pushFront(i);
    if (i == 0 || i != mHighestLiveIndex) return;
    int k = i - 1;
    while (k > 0 && !mParticles[k].mAlive) --k;
    mHighestLiveIndex = k;
  }

  std::vector<Slot> mParticles;
  ParticleFreeList mFreeList;
  // Every live slot is at or below it; it may name a dead slot.
  int mHighestLiveIndex;
  int mLiveCount;
  unsigned mCapacity;
  VerletIntegrator mIntegrator;
  SharedPtr<Callback> mUpdateCallback;

protected:
  ParticlePool(unsigned n, int initialHighest, SlotBuild build = SB_AtOnce)
      : mHighestLiveIndex(initialHighest), mLiveCount(0), mCapacity(0) {
    initParticles(n, build);
  }
  ~ParticlePool() = default;

  // The first free slot, counted live and below the highest index; null (index -1, logged) when
  // the pool is full. The caller fills the slot.
  Slot* _takeFreeSlot(int& index) {
    if (mFreeList.empty()) {
      Logger::printf("Orvane", Logger::INFO, "No more free particles!!!\n");
      index = -1;
      return nullptr;
    }
    const int i = mFreeList.popFront();
    // Fresh slots come out in ascending order, so a slot not built yet is the next one. Room for
    // them all comes with the first, so that slot addresses never move.
    if (size_t(i) >= mParticles.size()) {
      if (mParticles.capacity() < mCapacity) mParticles.reserve(mCapacity);
      mParticles.emplace_back();
    }
    ++mLiveCount;
    if (i > mHighestLiveIndex) mHighestLiveIndex = i;
    index = i;
    return &mParticles[i];
  }

  // The last slot a walk visits: the highest live index, never past the slots that exist (a fresh
  // fluid set names slot 0 before it has any).
  int _lastVisitedIndex() const {
    const int last = int(mParticles.size()) - 1;
    return mHighestLiveIndex < last ? mHighestLiveIndex : last;
  }

  // Counts a limited lifetime down (-1 and 0 never do); true when it ran out and the slot was freed.
  bool _expired(int i, float dt) {
    Slot& slot = mParticles[i];
    if (!(slot.mLifetime > 0.0f)) return false;
    slot.mLifetime -= dt;
    if (slot.mLifetime > 0.0f) return false;
    removeParticle(i);
    return true;
  }

  // Force to acceleration, one Verlet step, force cleared.
  void _integrate(BaseParticle& p, float dt) const {
    const Vector2 accel = p.mForce * p.mInverseMass;
    mIntegrator.integrateParticle(p.mPosition, p.mPreviousPosition, p.mVelocity, accel, dt);
    p.mForce = Vector2();
  }

  template <typename Parameters>
  void _notifyUpdated(Parameters& parameters) {
    if (mUpdateCallback) mUpdateCallback->invoke(&parameters);
  }
};

}  // namespace Orvane
