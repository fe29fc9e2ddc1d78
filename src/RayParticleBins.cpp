#include "RayParticleBins.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Fluids.h"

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
  return sizes < float(RayParticleBins::kMaxBinsPerAxis - 1) ? int(sizes) + 1 : RayParticleBins::kMaxBinsPerAxis;
}

}  // namespace

// Monotonic in v, so that every position inside [low, high] lies in a bin between those of low
// and high; comparisons in float first, so that a far value never reaches the integer cast.
int RayParticleBins::_binAlong(float v, float low, int n) const {
  const float t = (v - low) / mBinSize;
  if (!(t >= 1.0f)) return 0;
  if (!(t < float(n - 1))) return n - 1;
  return int(t);
}

void RayParticleBins::build(Fluids& fluids) {
  mKeys.clear();
  mX.clear();
  mY.clear();
  const float inf = std::numeric_limits<float>::infinity();
  float minX = inf, minY = inf, maxX = -inf, maxY = -inf;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    const Orvane::FluidParticleSet* set = fluids.getParticlesForFluid(f);
    mShapes[f] = SetShape();
    if (!set) continue;
    mShapes[f] = SetShape{set->mParticles.data(), set->mParticles.size(), set->mLiveCount, set->mHighestLiveIndex};
    if (set->mLiveCount <= 0) continue;
    const int last = lastSlot(*set);
    for (int i = 0; i <= last; ++i) {
      const Orvane::FluidParticle& p = set->mParticles[size_t(i)];
      // A particle that is nowhere is within no distance of anything.
      if (!p.mAlive || !finite(p.mPosition)) continue;
      mKeys.push_back(key(f, i));
      mX.push_back(p.mPosition.x);
      mY.push_back(p.mPosition.y);
      minX = std::min(minX, p.mPosition.x);
      maxX = std::max(maxX, p.mPosition.x);
      minY = std::min(minY, p.mPosition.y);
      maxY = std::max(maxY, p.mPosition.y);
    }
  }
  mItems.clear();
  if (mKeys.empty()) {
    mBinsX = mBinsY = 0;
    mStart.assign(1, 0);
    return;
  }
  // About one particle per bin, never finer than a unit nor more bins than a square of the cap.
  const int perAxis = std::min(kMaxBinsPerAxis, int(std::sqrt(float(mKeys.size()))) + 1);
  const float span = std::max(maxX - minX, maxY - minY);
  mBinSize = std::max(kMinBinSize, span / float(perAxis));
  if (!std::isfinite(mBinSize)) mBinSize = std::numeric_limits<float>::max();
  mMinX = minX;
  mMinY = minY;
  mBinsX = binsFor((maxX - minX) / mBinSize);
  mBinsY = binsFor((maxY - minY) / mBinSize);
  const size_t bins = size_t(mBinsX) * size_t(mBinsY);
  mStart.assign(bins + 1, 0);
  mBinOf.resize(mKeys.size());
  for (size_t k = 0; k < mKeys.size(); ++k) {
    const int b = _binAlong(mX[k], mMinX, mBinsX) + _binAlong(mY[k], mMinY, mBinsY) * mBinsX;
    mBinOf[k] = b;
    ++mStart[size_t(b) + 1];
  }
  for (size_t b = 0; b < bins; ++b) mStart[b + 1] += mStart[b];
  mItems.resize(mKeys.size());
  // Filled in key order, each bin's start moving to its end; then moved back one bin.
  for (size_t k = 0; k < mKeys.size(); ++k) mItems[size_t(mStart[size_t(mBinOf[k])]++)] = mKeys[k];
  for (size_t b = bins; b > 0; --b) mStart[b] = mStart[b - 1];
  mStart[0] = 0;
}

bool RayParticleBins::matches(Fluids& fluids) const {
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    const Orvane::FluidParticleSet* set = fluids.getParticlesForFluid(f);
    const SetShape& shape = mShapes[f];
    if (!set) {
      if (shape.slots || shape.size) return false;
      continue;
    }
    if (shape.slots != set->mParticles.data() || shape.size != set->mParticles.size() ||
        shape.live != set->mLiveCount || shape.highest != set->mHighestLiveIndex)
      return false;
  }
  return true;
}

void RayParticleBins::nearSegment(const Orvane::Vector2& a, const Orvane::Vector2& b, float radius, bool prune,
                                  bool ordered, std::vector<uint32_t>& out) const {
  if (mItems.empty()) return;
  const size_t first = out.size();
  // A segment or radius that is not a number bounds nothing: every particle is a candidate.
  if (!finite(a) || !finite(b) || !std::isfinite(radius)) {
    out.insert(out.end(), mKeys.begin(), mKeys.end());
    return;
  }
  const float r = std::max(radius, 0.0f);
  const Orvane::Vector2 low(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r);
  const Orvane::Vector2 high(std::max(a.x, b.x) + r, std::max(a.y, b.y) + r);
  const float maxX = mMinX + float(mBinsX) * mBinSize, maxY = mMinY + float(mBinsY) * mBinSize;
  if (high.x < mMinX || high.y < mMinY || low.x > maxX || low.y > maxY) return;
  const int x0 = _binAlong(low.x, mMinX, mBinsX), x1 = _binAlong(high.x, mMinX, mBinsX);
  const int y0 = _binAlong(low.y, mMinY, mBinsY), y1 = _binAlong(high.y, mMinY, mBinsY);
  const Orvane::Vector2 d = b - a;
  const float dd = d.x * d.x + d.y * d.y;
  // A bin is passed over only when its centre is farther from the segment than the radius plus
  // its half diagonal, with room for rounding in the caller's distance and in the binning.
  const float half = mBinSize * 0.5f;
  const float scale = std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y) + r;
  const float keep = r + half * 1.4143f * 1.01f + 1e-3f + scale * 1e-5f;
  const float keep2 = keep * keep;
  int bins = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const size_t bin = size_t(x) + size_t(y) * size_t(mBinsX);
      const int from = mStart[bin], to = mStart[bin + 1];
      if (from == to) continue;
      if (prune) {
        const Orvane::Vector2 c(mMinX + (float(x) + 0.5f) * mBinSize, mMinY + (float(y) + 0.5f) * mBinSize);
        const Orvane::Vector2 w = c - a;
        float t = dd > 0.0f ? (w.x * d.x + w.y * d.y) / dd : 0.0f;
        t = std::min(1.0f, std::max(0.0f, t));
        const Orvane::Vector2 off = w - d * t;
        if (off.x * off.x + off.y * off.y > keep2) continue;
      }
      out.insert(out.end(), mItems.begin() + from, mItems.begin() + to);
      ++bins;
    }
  }
  if (ordered && bins > 1) std::sort(out.begin() + std::ptrdiff_t(first), out.end());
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
