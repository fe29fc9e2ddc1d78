#include "world/PoolNeighbourBins.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zelvo {

namespace {

// The bin of coordinate v along an axis of n bins of the given size from low; comparisons in
// float first, so that a span too wide for the bins' size never reaches the integer cast.
int binAlong(float v, float low, float size, int n) {
  const float t = (v - low) / size;
  if (!(t >= 1.0f)) return 0;
  if (!(t < float(n - 1))) return n - 1;
  return int(t);
}

// Bins along an axis of this span: as many of at least minimum size as fit, never more than max.
int binsFor(float span, float minimum, int max, float& size) {
  size = std::max(minimum, span / float(max - 1));
  if (!(size > 0.0f) || !std::isfinite(size)) {
    size = 1.0f;
    return 1;
  }
  const float n = span / size + 1.0f;
  return n < float(max) ? std::max(1, int(n)) : max;
}

}  // namespace

void PoolNeighbourBins::build(const Orvane::FluidParticleSet& set, float radius) {
  mRadius = radius;
  const int slots = int(set.mParticles.size());
  mWords = (slots + 63) / 64;
  mBinOf.assign(size_t(slots), -1);
  mReach.assign(size_t(slots), 0.0f);
  mX.assign(size_t(slots), 0.0f);
  mY.assign(size_t(slots), 0.0f);
  const float inf = std::numeric_limits<float>::infinity();
  float minX = inf, minY = inf, maxX = -inf, maxY = -inf, maxReach = 0.0f;
  const int last = std::min(set.mHighestLiveIndex, slots - 1);
  for (int i = 0; i <= last; ++i) {
    const Orvane::FluidParticle& p = set.mParticles[size_t(i)];
    if (!p.mAlive) continue;
    const Orvane::Vector2 motion = p.mPosition - p.mPreviousPosition;
    const float reach = std::sqrt(motion.x * motion.x + motion.y * motion.y);
    // A particle that is nowhere, or moves without bound, is within no distance of another.
    if (!std::isfinite(p.mPosition.x) || !std::isfinite(p.mPosition.y) || !std::isfinite(reach)) continue;
    mBinOf[size_t(i)] = 0;
    mReach[size_t(i)] = reach;
    mX[size_t(i)] = p.mPosition.x;
    mY[size_t(i)] = p.mPosition.y;
    minX = std::min(minX, p.mPosition.x);
    maxX = std::max(maxX, p.mPosition.x);
    minY = std::min(minY, p.mPosition.y);
    maxY = std::max(maxY, p.mPosition.y);
    maxReach = std::max(maxReach, reach);
  }
  // A little wider than needed, so that rounding at a bin's edge cannot lose a neighbour.
  const float minimum = (radius + 2.0f * maxReach) * 1.01f + 1e-4f;
  float sizeX = 1.0f, sizeY = 1.0f;
  mBinsX = minX <= maxX ? binsFor(maxX - minX, minimum, kMaxBinsPerAxis, sizeX) : 1;
  mBinsY = minY <= maxY ? binsFor(maxY - minY, minimum, kMaxBinsPerAxis, sizeY) : 1;
  const int bins = mBinsX * mBinsY;
  mStart.assign(size_t(bins) + 1, 0);
  int binned = 0;
  for (int i = 0; i < slots; ++i) {
    if (mBinOf[size_t(i)] < 0) continue;
    const int b =
        binAlong(mX[size_t(i)], minX, sizeX, mBinsX) + binAlong(mY[size_t(i)], minY, sizeY, mBinsY) * mBinsX;
    mBinOf[size_t(i)] = b;
    ++mStart[size_t(b) + 1];
    ++binned;
  }
  for (int b = 0; b < bins; ++b) mStart[size_t(b) + 1] += mStart[size_t(b)];
  mItems.resize(size_t(binned));
  // Filled in slot order, each bin's start moving to its end; then moved back one bin.
  for (int i = 0; i < slots; ++i)
    if (mBinOf[size_t(i)] >= 0) mItems[size_t(mStart[size_t(mBinOf[size_t(i)])]++)] = unsigned(i);
  for (int b = bins; b > 0; --b) mStart[size_t(b)] = mStart[size_t(b) - 1];
  mStart[0] = 0;
}

void PoolNeighbourBins::neighbours(unsigned i, uint64_t* bits) const {
  std::fill(bits, bits + mWords, uint64_t(0));
  if (i >= mBinOf.size() || mBinOf[i] < 0) return;
  const int bx = mBinOf[i] % mBinsX, by = mBinOf[i] / mBinsX;
  for (int y = std::max(by - 1, 0); y <= std::min(by + 1, mBinsY - 1); ++y) {
    for (int x = std::max(bx - 1, 0); x <= std::min(bx + 1, mBinsX - 1); ++x) {
      const int b = x + y * mBinsX;
      for (int k = mStart[size_t(b)]; k < mStart[size_t(b) + 1]; ++k) {
        const unsigned j = mItems[size_t(k)];
        bits[j >> 6] |= uint64_t(1) << (j & 63);
      }
    }
  }
}

bool PoolNeighbourBins::mayMeet(unsigned i, unsigned j) const {
  const float dx = mX[i] - mX[j], dy = mY[i] - mY[j];
  const float reach = (mRadius + mReach[i] + mReach[j]) * 1.001f + 1e-4f;
  return dx * dx + dy * dy < reach * reach;
}

}  // namespace Zelvo
