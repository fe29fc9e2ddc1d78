#include "fluids/RayParticleBins.h"

#include <algorithm>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fluids/Fluids.h"
#include "fluids/ParticleBox.h"

namespace Zelvo {

namespace {

bool finite(const Orvane::Vector2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// The last slot a walk over the set visits.
int lastSlot(const Orvane::FluidParticleSet& set) {
  return std::min(set.mHighestLiveIndex, int(set.mParticles.size()) - 1);
}

// Bins along an axis spanning this many bin sizes, at most the cap.
int binsFor(float sizes) {
  return sizes < float(RayParticleBins::kMaxBinsPerAxis - 1) ? int(sizes) + 1
                                                             : RayParticleBins::kMaxBinsPerAxis;
}

// The bin along an axis from low of a coordinate. Monotonic in v, so that every position inside
// [low, high] lies in a bin between those of low and high; clamped in float first (not a number
// to 0), so that a far value never reaches the integer cast. The build and the queries share it.
inline int binAlong(float v, float low, float inverseSize, float last) {
  float t = (v - low) * inverseSize;
  t = 0.0f < t ? t : 0.0f;
  return int(t < last ? t : last);
}

}  // namespace

void RayParticleBins::build(Fluids& fluids, const Orvane::Vector2& low, const Orvane::Vector2& high) {
  // The level's box sets the bins; one that bounds nothing makes a single bin.
  const float spanX = high.x - low.x, spanY = high.y - low.y;
  float size = std::max(kMinBinSize, std::max(spanX, spanY) / float(kMaxBinsPerAxis));
  int binsX = 1, binsY = 1;
  if (std::isfinite(size) && spanX >= 0.0f && spanY >= 0.0f && finite(low)) {
    binsX = binsFor(spanX / size);
    binsY = binsFor(spanY / size);
  } else {
    size = 1.0f;
  }
  const size_t bins = size_t(binsX) * size_t(binsY);
  if (binsX != mBinsX || binsY != mBinsY || mHead.size() != bins) {
    mHead.assign(bins, -1);
  } else {
    for (const int b : mUsed) mHead[size_t(b)] = -1;
  }
  mUsed.clear();
  for (uint32_t rows = mRowsUsed; rows != 0; rows &= rows - 1) mRowBits[__builtin_ctz(rows)] = 0;
  mRowsUsed = 0;
  mBinsX = binsX;
  mBinsY = binsY;
  mBinSize = size;
  mInverseSize = 1.0f / size;
  mLastX = float(binsX - 1);
  mLastY = float(binsY - 1);
  mMinX = finite(low) ? low.x : 0.0f;
  mMinY = finite(low) ? low.y : 0.0f;
  size_t slots = 0, live = 0;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    const Orvane::FluidParticleSet* set = fluids.getParticlesForFluid(f);
    mSets[f] = set;
    if (!set || set->mLiveCount <= 0) continue;
    slots += size_t(std::max(0, lastSlot(*set) + 1));
    live += size_t(set->mLiveCount);
  }
  mFlat = live <= mFlatLimit;
  if (mFlat) {
    _listFlat(live);
    return;
  }
  // Room for every slot walked, so that the walk writes without growing anything.
  if (mKeys.size() < slots) mKeys.resize(slots);
  if (mNext.size() < slots) mNext.resize(slots);
  // Walked backwards and put at the front, so that each bin's list ends up in key order. The
  // bins' shape is copied out first: the stores below would have it read again for every slot.
  const float minX = mMinX, minY = mMinY, lastX = mLastX, lastY = mLastY, inverse = mInverseSize;
  const int stride = mBinsX;
  int* heads = mHead.data();
  uint32_t* keys = mKeys.data();
  int* nexts = mNext.data();
  int n = 0;
  for (int f = ZC::NUM_FLUID_TYPES - 1; f >= 0; --f) {
    const Orvane::FluidParticleSet* set = mSets[f];
    if (!set || set->mLiveCount <= 0) continue;
    const Orvane::FluidParticle* particles = set->mParticles.data();
    // Below the last live particle found every slot is free.
    int left = set->mLiveCount;
    for (int i = lastSlot(*set); i >= 0 && left > 0; --i) {
      const Orvane::FluidParticle& p = particles[i];
      // One that is nowhere (not a number) lands in the first bin, at the edge, where every
      // query that reaches it takes it to be tested like any other.
      if (!p.mAlive) continue;
      --left;
      const int bx = binAlong(p.mPosition.x, minX, inverse, lastX),
                by = binAlong(p.mPosition.y, minY, inverse, lastY);
      int& head = heads[bx + by * stride];
      if (head < 0) {
        mUsed.push_back(bx + by * stride);
        mRowBits[by] |= uint32_t(1) << bx;
        mRowsUsed |= uint32_t(1) << by;
      }
      keys[n] = key(f, i);
      nexts[n] = head;
      head = n++;
    }
  }
  mCount = size_t(n);
}

// Forward over each set, so that the list comes out in key order.
void RayParticleBins::_listFlat(size_t live) {
  // Each form grows its own arrays; the keys are shared.
  if (mKeys.size() < live) mKeys.resize(live);
  if (mXs.size() < live) {
    mXs.resize(live);
    mYs.resize(live);
  }
  uint32_t* keys = mKeys.data();
  float* xs = mXs.data();
  float* ys = mYs.data();
  size_t n = 0;
  // Not a number stays out of the bounds, as it lies in no query's box.
  ParticleBox bounds;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    const Orvane::FluidParticleSet* set = mSets[f];
    if (!set || set->mLiveCount <= 0) continue;
    const Orvane::FluidParticle* particles = set->mParticles.data();
    // Past the last live particle found every slot is free.
    int left = set->mLiveCount;
    const int last = lastSlot(*set);
    for (int i = 0; i <= last && left > 0; ++i) {
      const Orvane::FluidParticle& p = particles[i];
      if (!p.mAlive) continue;
      --left;
      keys[n] = key(f, i);
      xs[n] = p.mPosition.x;
      ys[n] = p.mPosition.y;
      bounds.take(p.mPosition);
      ++n;
    }
  }
  mCount = n;
  Orvane::AABB box;
  bounds.finish(box);
  mLow = box.min;
  mHigh = box.max;
}

// The box is worked out as every caller works out its own, so that what it takes is inside.
void RayParticleBins::_flatInBox(const Orvane::Vector2& a, const Orvane::Vector2& b, float radius,
                                 std::vector<uint32_t>& out) const {
  const float lowX = std::min(a.x, b.x) - radius, highX = std::max(a.x, b.x) + radius;
  const float lowY = std::min(a.y, b.y) - radius, highY = std::max(a.y, b.y) + radius;
  // Most rays pass far from every particle.
  if (!(lowX <= mHigh.x && highX >= mLow.x && lowY <= mHigh.y && highY >= mLow.y)) return;
  const uint32_t* keys = mKeys.data();
  const float* xs = mXs.data();
  const float* ys = mYs.data();
  size_t k = 0;
#if defined(__SSE2__)
  const __m128 lx = _mm_set1_ps(lowX), hx = _mm_set1_ps(highX), ly = _mm_set1_ps(lowY), hy = _mm_set1_ps(highY);
  for (; k + 4 <= mCount; k += 4) {
    const __m128 x = _mm_loadu_ps(xs + k), y = _mm_loadu_ps(ys + k);
    const __m128 inX = _mm_and_ps(_mm_cmpge_ps(x, lx), _mm_cmple_ps(x, hx));
    const __m128 inY = _mm_and_ps(_mm_cmpge_ps(y, ly), _mm_cmple_ps(y, hy));
    for (int in = _mm_movemask_ps(_mm_and_ps(inX, inY)); in != 0; in &= in - 1)
      out.push_back(keys[k + size_t(__builtin_ctz(unsigned(in)))]);
  }
#endif
  for (; k < mCount; ++k)
    if (xs[k] >= lowX && xs[k] <= highX && ys[k] >= lowY && ys[k] <= highY) out.push_back(keys[k]);
}

void RayParticleBins::nearSegment(const Orvane::Vector2& a, const Orvane::Vector2& b, float radius,
                                  bool prune, bool ordered, std::vector<uint32_t>& out) const {
  if (mCount == 0) return;
  const size_t first = out.size();
  // A segment or radius that is not a number bounds nothing: every particle is a candidate. The
  // bins hold their keys backwards, the flat list forwards.
  if (!finite(a) || !finite(b) || !std::isfinite(radius)) {
    if (mFlat)
      out.insert(out.end(), mKeys.begin(), mKeys.begin() + std::ptrdiff_t(mCount));
    else
      for (size_t k = mCount; k > 0; --k) out.push_back(mKeys[k - 1]);
    return;
  }
  if (mFlat) {
    _flatInBox(a, b, radius, out);
    return;
  }
  const float r = std::max(radius, 0.0f);
  const int x0 = binAlong(std::min(a.x, b.x) - r, mMinX, mInverseSize, mLastX);
  const int x1 = binAlong(std::max(a.x, b.x) + r, mMinX, mInverseSize, mLastX);
  const int y0 = binAlong(std::min(a.y, b.y) - r, mMinY, mInverseSize, mLastY);
  const int y1 = binAlong(std::max(a.y, b.y) + r, mMinY, mInverseSize, mLastY);
  // Bits x0 to x1 of a row.
  const uint32_t span = (x1 - x0 >= 31 ? ~uint32_t(0) : (uint32_t(1) << (x1 - x0 + 1)) - 1) << x0;
  // An inner bin is passed over only when its centre is farther from the segment than the radius
  // plus its half diagonal, with room for rounding in the caller's distance and in the binning.
  // Bins at the edge also hold what lies beyond it, so they are never passed over. Worked out at
  // the first bin that holds anything, as most rays meet none.
  bool measured = false;
  Orvane::Vector2 d;
  float dd = 0, keep2 = 0;
  int bins = 0;
  const uint32_t rowSpan = (y1 - y0 >= 31 ? ~uint32_t(0) : (uint32_t(1) << (y1 - y0 + 1)) - 1) << y0;
  for (uint32_t rows = mRowsUsed & rowSpan; rows != 0; rows &= rows - 1) {
    const int y = __builtin_ctz(rows);
    const bool edgeRow = y == 0 || y == mBinsY - 1;
    for (uint32_t bits = mRowBits[y] & span; bits != 0; bits &= bits - 1) {
      const int x = __builtin_ctz(bits);
      if (prune && !edgeRow && x != 0 && x != mBinsX - 1) {
        if (!measured) {
          measured = true;
          d = b - a;
          dd = d.x * d.x + d.y * d.y;
          const float scale = std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y) + r;
          const float keep = r + mBinSize * 0.5f * 1.4143f * 1.01f + 1e-3f + scale * 1e-5f;
          keep2 = keep * keep;
        }
        const Orvane::Vector2 w(mMinX + (float(x) + 0.5f) * mBinSize - a.x,
                                mMinY + (float(y) + 0.5f) * mBinSize - a.y);
        float t = dd > 0.0f ? (w.x * d.x + w.y * d.y) / dd : 0.0f;
        t = std::min(1.0f, std::max(0.0f, t));
        const Orvane::Vector2 off = w - d * t;
        if (off.x * off.x + off.y * off.y > keep2) continue;
      }
      for (int k = mHead[size_t(x) + size_t(y) * size_t(mBinsX)]; k >= 0; k = mNext[size_t(k)])
        out.push_back(mKeys[size_t(k)]);
      ++bins;
    }
  }
  if (bins == 0) return;
  const auto begin = out.begin() + std::ptrdiff_t(first);
  if (ordered && bins > 1 && !std::is_sorted(begin, out.end())) std::sort(begin, out.end());
}

void RayParticleBins::everyLive(Fluids& fluids, std::vector<uint32_t>& out) {
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    const Orvane::FluidParticleSet* set = fluids.getParticlesForFluid(f);
    if (!set || set->mLiveCount <= 0) continue;
    const int last = lastSlot(*set);
    for (int i = 0; i <= last; ++i)
      if (set->mParticles[size_t(i)].mAlive) out.push_back(key(f, i));
  }
}

}  // namespace Zelvo
