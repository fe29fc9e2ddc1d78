// The physics step: cell lists, pairs with their densities and gravity, pressure, viscosity,
// ageing, contacts, the Verlet move with the eased draw size, velocity scalings, and the
// minimum-distance constraint the world runs after it. Nothing here allocates: the cell lists,
// pairs, drag sums and contact lists are sized when the fluids are built.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Fluids.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

const int32_t kOneBits = 0x3F800000;  // 1.0f
const float kHalfPi = 1.5707963f;
const float kPi = 3.14159265f;
const float kSizeEasing = 0.2f;
// A dragging pair changes each velocity per step by q * viscosity / 4 of the two's difference.
const float kPullPerViscosity = 0.25f;

// The unit vector of (dx, dy) of length r; the difference itself when the two coincide.
inline Orvane::Vector2 unitDirection(float dx, float dy, float r) {
  if (r > 1e-8f) return Orvane::Vector2(dx / r, dy / r);
  return Orvane::Vector2(dx, dy);
}

// Where density lies in the size-easing range; an empty or reversed range switches at its top.
inline float sizeDensityFraction(float density, float low, float high) {
  const float range = high - low;
  if (!(range > 0.0f)) return density >= high ? 1.0f : 0.0f;
  return (density - low) / range;
}

// 0 to 1 along a half sine, flat outside 0..1 (where the sine of -pi/2 or pi/2 would give
// exactly 0 or 1 anyway).
inline float easedFraction(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return 0.5f + 0.5f * std::sin(t * kPi - kHalfPi);
}

}  // namespace

float Fluids::approximateSqrt(float s) {
  int32_t bits;
  std::memcpy(&bits, &s, sizeof(bits));
  // Widened so that no bit pattern overflows the subtraction; the shift keeps the sign.
  const int32_t root = int32_t(((int64_t(bits) - kOneBits) >> 1) + kOneBits);
  float r;
  std::memcpy(&r, &root, sizeof(r));
  return r;
}

float Fluids::approximateInverseSqrt(float s) {
  int32_t bits;
  std::memcpy(&bits, &s, sizeof(bits));
  const int32_t guess = int32_t(0x5F3759DF - (bits >> 1));
  float y;
  std::memcpy(&y, &guess, sizeof(y));
  return y * (1.5f - 0.5f * s * y * y);
}

void Fluids::update(float dt) {
  if (!(dt > 0.0f)) return;
  _rebuildGridForRadius();
  _updateFluidGrid();
  _calculate_densities();
  _calculate_pressure();
  _calculate_forces(dt);
  _update_orphans(dt);
  _handleParticleCollisions();
  _integrateParticles(dt);
  _applyVelocityScales();
}

void Fluids::_rebuildGridForRadius() {
  if (mInteractionRadius == mLastInteractionRadius) return;
  mInteractionRadius = _checkedRadius(mInteractionRadius, mLastInteractionRadius);
  if (mInteractionRadius == mLastInteractionRadius) return;
  mLastInteractionRadius = mInteractionRadius;
  int countX = 0, countY = 0;
  _cellCountsFor(mInteractionRadius, countX, countY);
  mGrid->_setGridResolution(mGrid->mOrigin, mGrid->mWidth, mGrid->mHeight, countX, countY);
  mNeighborLists->resize(countX, countY);
  mCellLists->resize(countX, countY);
  _clearParticlesInsideGrid();
  _fillNeighborGrid();
}

void Fluids::_updateFluidGrid() {
  const int width = mCellLists->mWidth;
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    const int last = _lastLiveSlot(f);
    Orvane::FluidParticle* base = mParticleBase[f];
    for (int j = 0; j <= last; ++j) {
      Orvane::FluidParticle& p = base[j];
      if (!p.mAlive) continue;
      const GridCell c = mGrid->getCellForPos(p.mPosition);
      const int cell = c.x + c.y * width;
      if (cell == p.mCellIndex) continue;
      const ParticleDescription self(f, j, true);
      _removeFromCellList(p.mCellIndex, self);
      p.mCellIndex = cell;
      mCellLists->append(cell, self);
    }
  }
}

void Fluids::_calculate_densities() {
  // Sums of slots past a fluid's last live one are neither read nor written this step, and are
  // cleared here before any step reads them.
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    const int last = _lastLiveSlot(f);
    float* const pulls = mViscosityWeights.data() + size_t(f) * size_t(mCapacity);
    for (int s = 0; s <= last; ++s) {
      mParticleBase[f][s].mDensity = 0.0f;
      mParticleBase[f][s].mNearDensity = 0.0f;
      pulls[s] = 0.0f;
    }
  }
  mPairCount = 0;
  mCellLists->layOut(mParticleBase);
  const float pullX = mGravityDirection.x * mGravity.x;
  const float pullY = mGravityDirection.y * mGravity.y;
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    const int last = _lastLiveSlot(f);
    const float scale = mFluids[f].description.gravityScale;
    for (int s = 0; s <= last; ++s) {
      Orvane::FluidParticle& p = mParticleBase[f][s];
      if (!p.mAlive) continue;
      // Black ooze feels no gravity and starts no search; lower fluids still find it.
      if (f == ZC::FT_BLACKOOZE) {
        p.mForce = Orvane::Vector2();
        continue;
      }
      p.mForce.x -= pullX * p.mMass * scale;
      p.mForce.y -= pullY * p.mMass * scale;
      // Once the pair array is full, later particles still fall; they just find no partners.
      if (mPairCount < mMaxPairs) _findPairs(f, s, p);
    }
  }
}

// Every pair is found once: by the particle of the lower fluid, or of the lower slot within a fluid.
void Fluids::_findPairs(int fluid, int slot, Orvane::FluidParticle& p) {
  if (p.mCellIndex < 0) return;
  if (fluid == ZC::FT_STEAM)
    _findPairsOf<true>(fluid, slot, p);
  else
    _findPairsOf<false>(fluid, slot, p);
}

template <bool Steam>
void Fluids::_findPairsOf(int fluid, int slot, Orvane::FluidParticle& p) {
  const ZC::FluidDescription& description = mFluids[fluid].description;
  const float radiusSqr = description.interactionRadiusSqr;
  const float stiffness = description.stiffness;
  const float nearStiffness = description.nearStiffness;
  const float restDensity = description.restDensity;
  const float radius = mInteractionRadius;
  const float collisionDistance = mCollisionDistance;
  CollisionBehavior* const* behaviours = &mBehaviorTable[fluid * NUM_FLUIDS];
  // |v| > speed as squares; a negative speed lets every contact through.
  const bool bubbles = description.collisionSplash;
  const float bubbleSpeed = description.splashSpeed;
  const float bubbleSpeedSqr = bubbleSpeed < 0.0f ? -1.0f : bubbleSpeed * bubbleSpeed;
  const FluidCellLists& lists = *mCellLists;
  // The cells of p's neighbour list, in its order, as one run of entries per column.
  const FluidCellLists::ColumnRuns& runs = lists.runsAround(p.mCellIndex);
  // Keys order particles as the search visits them, so "after this one" is one comparison.
  const int slots = lists.slotsPerFluid();
  const int32_t self = fluid * slots + slot;
  const ParticleDescription first(fluid, slot, true);
  float* const pull = mViscosityWeights.data();
  // Nothing else touches p's sums while it searches, so they are kept in registers, added to
  // in the same order as in memory, and stored once at the end.
  const float px = p.mPosition.x;
  const float py = p.mPosition.y;
  const Orvane::Vector2 pv = p.mVelocity;
  const bool pFast = pv.lengthSquared() > bubbleSpeedSqr;
  float density = p.mDensity;
  float nearDensity = p.mNearDensity;
  float ownPulls = pull[self];
  unsigned count = mPairCount;
  bool contactRecorded = false;
  const unsigned cap = mMaxPairs;
  NeighborPair* const pairs = mPairs.data();
  const float* const xs = lists.xs();
  const float* const ys = lists.ys();
  const int32_t* const keys = lists.keys();
  const int32_t* const fluidsOf = lists.fluidsOf();
#if defined(__SSE2__)
  const __m128 vpx = _mm_set1_ps(px);
  const __m128 vpy = _mm_set1_ps(py);
  const __m128 vradiusSqr = _mm_set1_ps(radiusSqr);
  const __m128i vself = _mm_set1_epi32(self);
#endif
  for (int c = 0; c < runs.count; ++c) {
    if (!lists.columnHoldsParticles(runs.column[c])) continue;
    const int32_t to = lists.endOf(runs.last[c]);
    // Four entries at a time: a lane passes when its entry comes after p and lies within the
    // radius (the scalar tests, lane by lane), and the lanes that pass are met in entry order.
    for (int32_t i = lists.startOf(runs.first[c]); i < to; i += 4) {
      alignas(16) float lanesX[4], lanesY[4], lanesD[4];
#if defined(__SSE2__)
      const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + i), vpx);
      const __m128 dy = _mm_sub_ps(_mm_loadu_ps(ys + i), vpy);
      const __m128 distanceSqr = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
      const __m128i after =
          _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + i)), vself);
      unsigned mask = unsigned(
          _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(distanceSqr, vradiusSqr), _mm_castsi128_ps(after))));
      if (to - i < 4) mask &= (1u << (to - i)) - 1u;
      if (mask == 0) continue;
      _mm_store_ps(lanesX, dx);
      _mm_store_ps(lanesY, dy);
      _mm_store_ps(lanesD, distanceSqr);
#else
      unsigned mask = 0;
      for (int lane = 0; lane < 4 && i + lane < to; ++lane) {
        lanesX[lane] = xs[i + lane] - px;
        lanesY[lane] = ys[i + lane] - py;
        lanesD[lane] = lanesX[lane] * lanesX[lane] + lanesY[lane] * lanesY[lane];
        if (keys[i + lane] > self && lanesD[lane] < radiusSqr) mask |= 1u << lane;
      }
#endif
      for (; mask != 0; mask &= mask - 1u) {
        const int e = i + __builtin_ctz(mask);
        const float distanceSqr = lanesD[e - i];
        const int32_t key = keys[e];
        const ParticleDescription d(fluidsOf[e], key - fluidsOf[e] * slots, true);
        // Steam never meets water, and meets black ooze only while it is cold.
        if (Steam && d.fluid == ZC::FT_WATER) continue;
        Orvane::FluidParticle& n = mParticleBase[d.fluid][d.index];
        if (Steam && d.fluid == ZC::FT_BLACKOOZE && n.mTemperature >= 0.0f) continue;
        const float r = approximateSqrt(distanceSqr);
        // The pass ends with the array full.
        if (count == cap) goto full;
        NeighborPair& pair = pairs[count++];
        const float q = 1.0f - r / radius;
        pair.first = first;
        pair.second = d;
        pair.stiffness = stiffness;
        pair.nearStiffness = nearStiffness;
        pair.restDensity = restDensity;
        pair.distance = r;
        pair.q = q;
        pair.direction = unitDirection(lanesX[e - i], lanesY[e - i], r);
        pair.firstParticle = &p;
        pair.secondParticle = &n;
        const float q2 = q * q;
        density += q2;
        n.mDensity += q2;
        nearDensity += q2 * q;
        n.mNearDensity += q2 * q;
        // Velocities stay as they are until the Verlet move, so the q of the pairs that will
        // drag are summed here, where both slots are at hand, for the viscosity pass.
        // The others, meeting head-on or crossing, may bubble when either is fast.
        if (pv.dot(n.mVelocity) > 0.0f) {
          ownPulls += q;
          pull[key] += q;
        } else if (bubbles && (pFast || n.mVelocity.lengthSquared() > bubbleSpeedSqr)) {
          _contactBubble(fluid, p, n);
        }
        // A particle reports at most one contact per step: its first close one in search order.
        CollisionBehavior* behaviour = behaviours[d.fluid];
        if (contactRecorded || behaviour == nullptr || !(r < collisionDistance)) continue;
        const FluidCollisionRecord record = {first, d, p.mPosition + (n.mPosition - p.mPosition) * 0.5f};
        behaviour->contacts.push_back(record);
        contactRecorded = true;
      }
    }
  }
full:
  p.mDensity = density;
  p.mNearDensity = nearDensity;
  pull[self] = ownPulls;
  mPairCount = count;
}

void Fluids::_calculate_pressure() {
  for (unsigned i = 0; i < mPairCount; ++i) {
    const NeighborPair& pair = mPairs[i];
    Orvane::FluidParticle& a = *pair.firstParticle;
    Orvane::FluidParticle& b = *pair.secondParticle;
    const float pressure = pair.stiffness * (a.mDensity + b.mDensity - 2.0f * pair.restDensity);
    const float nearPressure = pair.nearStiffness * (a.mNearDensity + b.mNearDensity);
    // Halving is exact, so D * 0.5 first changes no bit of direction * D * 0.5.
    const float half = (pair.q * pressure + pair.q * pair.q * nearPressure) * 0.5f;
    const Orvane::Vector2 push = pair.direction * half;
    a.mForce -= push;
    b.mForce += push;
  }
}

// Each pair pulls both velocities toward their average. Summed over a particle's pairs those pulls
// overshoot the average once their weights pass 1, as in a pile of overlapping particles, and
// then grow from step to step until they overflow; such a particle's pulls are scaled to weigh
// 1 in all (the weights come from the density pass). Below that, as in any fluid at rest
// density, nothing changes.
void Fluids::_calculate_forces(float dt) {
  if (_anyPullOverOne())
    _dragPairs<true>(dt);
  else
    _dragPairs<false>(dt);
}

bool Fluids::_anyPullOverOne() const {
  bool over = false;
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    const float limit = 1.0f / (kPullPerViscosity * ZC::FluidDescriptions[f].viscosity);
    const float* const sums = mViscosityWeights.data() + f * mCapacity;
    const int last = _lastLiveSlot(f);
    for (int s = 0; s <= last; ++s) over |= sums[s] > limit;
  }
  return over;
}

template <bool Scaled>
void Fluids::_dragPairs(float dt) {
  const float perStep = 0.5f / dt;
  float viscosity[NUM_FLUIDS];
  for (int f = 0; f < NUM_FLUIDS; ++f) viscosity[f] = ZC::FluidDescriptions[f].viscosity;
  const int slots = mCapacity;
  const float* const pull = mViscosityWeights.data();
  for (unsigned i = 0; i < mPairCount; ++i) {
    const NeighborPair& pair = mPairs[i];
    Orvane::FluidParticle& a = *pair.firstParticle;
    Orvane::FluidParticle& b = *pair.secondParticle;
    const Orvane::Vector2 va = a.mVelocity;
    const Orvane::Vector2 vb = b.mVelocity;
    // Only particles moving into the same half-plane drag each other along.
    if (!(va.dot(vb) > 0.0f)) continue;
    const Orvane::Vector2 average = (va + vb) * 0.5f;
    float fa = perStep * pair.q * viscosity[pair.first.fluid] * a.mMass;
    float fb = perStep * pair.q * viscosity[pair.second.fluid] * b.mMass;
    if (Scaled) {
      const float qa = pull[pair.first.fluid * slots + pair.first.index];
      const float qb = pull[pair.second.fluid * slots + pair.second.index];
      fa /= std::max(kPullPerViscosity * viscosity[pair.first.fluid] * qa, 1.0f);
      fb /= std::max(kPullPerViscosity * viscosity[pair.second.fluid] * qb, 1.0f);
    }
    a.mForce += (average - va) * fa;
    b.mForce += (average - vb) * fb;
  }
}

void Fluids::_update_orphans(float dt) {
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    const ZC::FluidDescription& description = mFluids[f].description;
    if (description.orphanParam1 > 999.0f) continue;
    const int last = _lastLiveSlot(f);
    for (int s = 0; s <= last; ++s) {
      Orvane::FluidParticle& p = mParticleBase[f][s];
      if (!p.mAlive) continue;
      p.mLifetime += dt;
      if (p.mLifetime >= description.orphanLifetime) removeParticle(ParticleDescription(f, s, true));
    }
  }
}

void Fluids::_integrateParticles(float dt) {
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    if (_lastLiveSlot(f) < 0) continue;
    mFluids[f].particles->updateParticles(dt);
    _easeSizes(f);
  }
}

// Every fluid eases toward water's size range; a fluid's own entry gives only its starting size.
void Fluids::_easeSizes(int fluid) {
  const ZC::FluidDescription& water = mFluids[ZC::FT_WATER].description;
  const float sizeLow = water.particleSize;
  const float sizeRange = water.param4 - water.particleSize;
  const int last = _lastLiveSlot(fluid);
  for (int s = 0; s <= last; ++s) {
    Orvane::FluidParticle& p = mParticleBase[fluid][s];
    if (!p.mAlive) continue;
    const float t = sizeDensityFraction(p.mDensity, mSizeDensityLow, mSizeDensityHigh);
    const float target = sizeLow + sizeRange * easedFraction(t);
    p.mSize.x += (target - p.mSize.x) * kSizeEasing;
    p.mSize.y += (target - p.mSize.y) * kSizeEasing;
  }
}

// The entries do not check that their particle still lives (a freed slot's occupant is scaled),
// only that the slot exists.
void Fluids::_applyVelocityScales() {
  size_t kept = 0;
  for (size_t i = 0; i < mVelocityScales.size(); ++i) {
    VelocityScale v = mVelocityScales[i];
    if (!_isSlot(v.particle)) continue;
    Orvane::FluidParticle& p = _particle(v.particle);
    p.mPreviousPosition = p.mPosition + (p.mPreviousPosition - p.mPosition) * v.factor;
    v.steps -= 1;
    if (v.steps > 0) mVelocityScales[kept++] = v;
  }
  mVelocityScales.resize(kept);
}

// Uses the pairs found before this step's move, at the positions after it; previous positions
// stay, so the correction turns into velocity at the next step.
void Fluids::applyParticleConstraints() {
  for (unsigned i = 0; i < mPairCount; ++i) {
    const NeighborPair& pair = mPairs[i];
    Orvane::FluidParticle& a = *pair.firstParticle;
    Orvane::FluidParticle& b = *pair.secondParticle;
    const float dx = b.mPosition.x - a.mPosition.x;
    const float dy = b.mPosition.y - a.mPosition.y;
    const float distanceSqr = dx * dx + dy * dy;
    if (!(distanceSqr < mMinDistanceSqr)) continue;
    const float r = approximateSqrt(distanceSqr);
    const Orvane::Vector2 direction = unitDirection(dx, dy, r);
    const float massSum = b.mMass + a.mMass;
    // Two massless particles share the correction instead of dividing 0 by 0.
    const float w = massSum > 0.0f ? b.mMass / massSum : 0.5f;
    const float l = ZC::CONSTRAINT_RESOLUTION_FACTOR * (mMinDistance - r);
    a.mPosition -= direction * l * w;
    b.mPosition += direction * l * (1.0f - w);
  }
}

}  // namespace Zelvo
