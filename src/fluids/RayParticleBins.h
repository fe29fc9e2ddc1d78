// The live particles of every fluid sorted into square bins over the level, so that a ray or a jet
// looks only at the particles of the bins along it instead of every slot of every set. The bins
// hold slots, not positions: a caller reads each candidate's particle and tests it as before, so
// what it finds is what a walk over every slot would find, provided nothing moved or added a
// particle since the bins were made. The world decides when they may be kept
// (World::particlesNearSegment). A particle outside the level lies in the bin at its edge.
// A few particles are cheaper to test one by one than to bin: up to a limit they are kept in one
// flat list in key order, with their positions, and a query hands out those inside its box.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "Graphics/Particles/FluidParticleSet.h"
#include "Math/Vector2.h"
#include "game/ZC.h"

namespace Zelvo {

class Fluids;

class RayParticleBins {
public:
  // A candidate is a key: the fluid in the top bits, the slot below, so that keys sort as a walk
  // over fluid 0's slots, then fluid 1's, and so on, visits the particles.
  static constexpr int kSlotBits = 28;
  static uint32_t key(int fluid, int slot) { return (uint32_t(fluid) << kSlotBits) | uint32_t(slot); }
  static int fluidOf(uint32_t key) { return int(key >> kSlotBits); }
  static int slotOf(uint32_t key) { return int(key & ((uint32_t(1) << kSlotBits) - 1)); }

  // A row of bins is one word of occupancy bits.
  static constexpr int kMaxBinsPerAxis = 32;
  static constexpr float kMinBinSize = 2.0f;
  // Up to this many live particles the flat list serves: its walk costs about what a bin's
  // upkeep does, and it spares the build most of its work.
  static constexpr size_t kFlatLimit = 256;

  explicit RayParticleBins(size_t flatLimit = kFlatLimit) : mFlatLimit(flatLimit) {}

  // Bins every live particle (slots 0 to each set's highest live index)
  // over the box low-high, in square bins of at least kMinBinSize, at most kMaxBinsPerAxis a side;
  // or lists them flat, when there are no more than the flat limit.
  void build(Fluids& fluids, const Orvane::Vector2& low, const Orvane::Vector2& high);
  // Appends to out every binned particle that may lie within radius of the segment a-b: all those
  // of the bins that meet the segment's box widened by radius and, when prune is set, that come
  // within radius of the segment itself (prune only for a caller whose distance is the true
  // distance to a-b). Every particle inside the widened box that is within radius of a-b is among
  // them. In key order when ordered; otherwise in bin order. Listed flat, those inside the
  // widened box (ends min(a, b) - radius and max(a, b) + radius, as the callers work out theirs),
  // in key order.
  void nearSegment(const Orvane::Vector2& a, const Orvane::Vector2& b, float radius, bool prune, bool ordered,
                   std::vector<uint32_t>& out) const;

  // Listed flat, whether the segment's box widened by radius misses every listed particle, so
  // that nearSegment would hand out none; false whenever a bound is not a finite number (their
  // sum is not finite then, nor when it only overflows, where false is safe too).
  bool missesAll(const Orvane::Vector2& a, const Orvane::Vector2& b, float radius) const {
    if (!mFlat || !std::isfinite(a.x + a.y + b.x + b.y + radius)) return false;
    return (a.x < b.x ? a.x : b.x) - radius > mHigh.x || (a.x < b.x ? b.x : a.x) + radius < mLow.x ||
           (a.y < b.y ? a.y : b.y) - radius > mHigh.y || (a.y < b.y ? b.y : a.y) + radius < mLow.y;
  }

  // Appends every live particle's key, in key order, without binning: the walk the bins replace,
  // for a caller that has no world to keep them.
  static void everyLive(Fluids& fluids, std::vector<uint32_t>& out);

  int binsX() const { return mBinsX; }
  int binsY() const { return mBinsY; }
  float binSize() const { return mBinSize; }
  size_t binned() const { return mCount; }
  bool flat() const { return mFlat; }

private:
  void _listFlat(size_t live);
  void _flatInBox(const Orvane::Vector2& a, const Orvane::Vector2& b, float radius,
                  std::vector<uint32_t>& out) const;

  const Orvane::FluidParticleSet* mSets[ZC::NUM_FLUID_TYPES] = {};
  size_t mFlatLimit;
  bool mFlat = false;

  float mMinX = 0, mMinY = 0, mBinSize = 1, mInverseSize = 1;
  // The index of the last bin along each axis, as a float.
  float mLastX = 0, mLastY = 0;
  int mBinsX = 0, mBinsY = 0;
  size_t mCount = 0;
  // Per bin its first particle, -1 for none; per particle its key and the next in its bin. Each
  // bin's list runs in key order. Only the bins listed in mUsed hold anything, so that the next
  // build clears those alone.
  std::vector<int> mHead;
  std::vector<int> mUsed;
  // Per row of bins, bit x set when bin x of the row holds a particle, so that a query steps
  // over empty bins a row at a time.
  uint32_t mRowBits[kMaxBinsPerAxis] = {};
  // Bit y set when row y holds a particle, so that a query steps over empty rows at once.
  uint32_t mRowsUsed = 0;
  std::vector<uint32_t> mKeys;
  std::vector<int> mNext;
  // Listed flat: entry k is mKeys[k] at (mXs[k], mYs[k]); mLow to mHigh bound them all, so that
  // a query whose box misses theirs is done at once (empty, low above high, with none listed).
  std::vector<float> mXs, mYs;
  Orvane::Vector2 mLow, mHigh;
};

}  // namespace Zelvo
