// The live particles of one fluid set sorted into square bins, made once per pool search so that a
// particle is compared only with the particles of the 3 x 3 bins around it instead of the whole
// set. A bin is at least as wide as the search radius plus twice the longest motion segment of
// the set, so every particle whose segment can come within the radius of another's lies in those
// bins. The fluids' own cell lists cannot serve: they miss particles added since their update.
// The world owns one and reuses its buffers, which only grow.
#pragma once

#include <cstdint>
#include <vector>

#include "Graphics/Particles/FluidParticleSet.h"

namespace Zelvo {

class PoolNeighbourBins {
public:
  // Bins every live particle of set whose position is finite, for a search of this radius.
  void build(const Orvane::FluidParticleSet& set, float radius);

  // Bit words per bitmap: one bit per slot of the set.
  int words() const { return mWords; }
  // The slots of the 3 x 3 bins around slot i as a bitmap of words() words (slot i included);
  // none for a slot that was not binned.
  void neighbours(unsigned i, uint64_t* bits) const;
  // False when the motion segments of i and j cannot come within the radius: the distance of
  // their positions is at least the radius plus both segments' lengths.
  bool mayMeet(unsigned i, unsigned j) const;

private:
  static constexpr int kMaxBinsPerAxis = 64;

  float mRadius = 0;
  int mWords = 0;
  int mBinsX = 0, mBinsY = 0;
  // Per slot: its bin, -1 when not binned; the length of its motion segment; its position.
  std::vector<int> mBinOf;
  std::vector<float> mReach;
  std::vector<float> mX, mY;
  // Bin b holds mItems[mStart[b] .. mStart[b + 1]), slots in ascending order.
  std::vector<int> mStart;
  std::vector<unsigned> mItems;
};

}  // namespace Zelvo
