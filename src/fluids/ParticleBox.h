// The box of the live particles' positions, gathered one position at a time, for the ray search
// and the object pass of the world's step. A coordinate that is not a number is left out, as no
// box contains it.
#pragma once

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Math/AABB.h"
#include "Math/Vector2.h"

namespace Zelvo {

class ParticleBox {
public:
  void take(const Orvane::Vector2& p) {
#if defined(__SSE2__)
    // Both coordinates at once; a lane that is not a number keeps the running value.
    const __m128 v = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p)));
    mLow = _mm_min_ps(v, mLow);
    mHigh = _mm_max_ps(v, mHigh);
#else
    mMinX = p.x < mMinX ? p.x : mMinX;
    mMaxX = p.x > mMaxX ? p.x : mMaxX;
    mMinY = p.y < mMinY ? p.y : mMinY;
    mMaxY = p.y > mMaxY ? p.y : mMaxY;
#endif
  }

  // False when no position was taken.
  bool finish(Orvane::AABB& box) const {
    float minX = mMinX, minY = mMinY, maxX = mMaxX, maxY = mMaxY;
#if defined(__SSE2__)
    minX = _mm_cvtss_f32(mLow);
    minY = _mm_cvtss_f32(_mm_shuffle_ps(mLow, mLow, 1));
    maxX = _mm_cvtss_f32(mHigh);
    maxY = _mm_cvtss_f32(_mm_shuffle_ps(mHigh, mHigh, 1));
#endif
    box.min = Orvane::Vector2(minX, minY);
    box.max = Orvane::Vector2(maxX, maxY);
    box.valid = minX <= maxX && minY <= maxY;
    return box.valid;
  }

private:
  float mMinX = INFINITY, mMinY = INFINITY, mMaxX = -INFINITY, mMaxY = -INFINITY;
#if defined(__SSE2__)
  __m128 mLow = _mm_set1_ps(INFINITY), mHigh = _mm_set1_ps(-INFINITY);
#endif
};

}  // namespace Zelvo
