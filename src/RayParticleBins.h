// The live particles of every fluid sorted into square bins, so that a ray or a jet looks only at
// the particles of the bins along it instead of every slot of every set. The bins hold slots, not
// positions: a caller reads each candidate's particle and tests it as before, so what it finds is
// what a walk over every slot would find, provided nothing moved or added a particle since the
// bins were made. The world decides when they may be kept (World::particlesNearSegment).
#pragma once

#include <cstdint>
#include <vector>

#include "Graphics/Particles/FluidParticleSet.h"
#include "Math/Vector2.h"
#include "ZC.h"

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

  // Bins every live particle with a finite position: slots 0 to each set's highest live index.
  void build(Fluids& fluids);
  // Whether the sets still have the slots, live counts and highest live indices they had when
  // the bins were made. A cheap guard only: a particle moved in place goes unseen.
  bool matches(Fluids& fluids) const;

  // Appends to out every binned particle that may lie within radius of the segment a-b: all those
  // of the bins that meet the segment's box widened by radius and, when prune is set, that come
  // within radius of the segment itself (prune only for a caller whose distance is the true
  // distance to a-b). Every particle inside the widened box that is within radius of a-b is among
  // them. In key order when ordered; otherwise in bin order.
  void nearSegment(const Orvane::Vector2& a, const Orvane::Vector2& b, float radius, bool prune, bool ordered,
                   std::vector<uint32_t>& out) const;

  // Appends every live particle's key, in key order, without binning: the walk the bins replace,
  // for a caller that has no world to keep them.
  static void everyLive(Fluids& fluids, std::vector<uint32_t>& out);

  int binsX() const { return mBinsX; }
  int binsY() const { return mBinsY; }
  size_t binned() const { return mItems.size(); }

  static constexpr int kMaxBinsPerAxis = 32;

private:
  static constexpr float kMinBinSize = 1.0f;

  int _binAlong(float v, float low, int n) const;

  struct SetShape {
    const void* slots = nullptr;
    size_t size = 0;
    int live = 0;
    int highest = 0;
  };
  SetShape mShapes[ZC::NUM_FLUID_TYPES];

  float mMinX = 0, mMinY = 0, mBinSize = 1;
  int mBinsX = 0, mBinsY = 0;
  // The binned particles in key order, with their positions; then, per bin b, its keys are
  // mItems[mStart[b] .. mStart[b + 1]), in key order.
  std::vector<uint32_t> mKeys;
  std::vector<float> mX, mY;
  std::vector<int> mBinOf;
  std::vector<int> mStart;
  std::vector<uint32_t> mItems;
};

}  // namespace Zelvo
