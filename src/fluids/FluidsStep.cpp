// The physics step: cell lists, pairs with their densities and gravity, pressure and viscosity in
// one walk over the pairs, ageing, contacts, the Verlet move with the eased draw size, velocity
// scalings, and the minimum-distance constraint the world runs after it. Pairs are searched by
// cells while they fit the pair array, and in fluid and slot order when the array's cap decides
// which of them are kept. Nothing here allocates: the cell lists,
// pairs, drag sums and contact lists are sized when the fluids are built.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fluids/Fluids.h"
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

// Where a density lies in the size-easing range; an empty or reversed range switches at its top.
// Worked out once per walk over a fluid.
struct SizeDensityRange {
  float low, high, range;
  bool ranged;
  SizeDensityRange(float l, float h) : low(l), high(h), range(h - l), ranged(h - l > 0.0f) {}
  float fraction(float density) const {
    if (!ranged) return density >= high ? 1.0f : 0.0f;
    return (density - low) / range;
  }
};

// sin(x) for |x| <= pi/2 by its series to the x^11 term, which leaves less than 6e-8 out: as
// close as a float holds it, without the library's call in the middle of the Verlet walk.
inline float halfTurnSine(float x) {
  const float x2 = x * x;
  return x *
         (1.0f + x2 * (-1.0f / 6.0f +
                       x2 * (1.0f / 120.0f +
                             x2 * (-1.0f / 5040.0f + x2 * (1.0f / 362880.0f + x2 * (-1.0f / 39916800.0f))))));
}

// 0 to 1 along a half sine, flat outside 0..1 (where the sine of -pi/2 or pi/2 would give
// exactly 0 or 1 anyway).
inline float easedFraction(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return 0.5f + 0.5f * halfTurnSine(t * kPi - kHalfPi);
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
  // Pressure and viscosity in one walk over the pairs.
  _pairForcesFor<true, true>(dt);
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

// The grid's cell of a particle inside it, as Grid::getCellForPos works it out, from copies of the
// grid's fields (a relisting could otherwise make the compiler read them again per particle).
void Fluids::_updateFluidGrid() {
  const int width = mCellLists->mWidth;
  const Grid& grid = *mGrid;
  const float originX = grid.mOrigin.x, originY = grid.mOrigin.y;
  const float cellWidth = grid.mCellWidth, cellHeight = grid.mCellHeight;
  const float countX = float(grid.mCellCountX), countY = float(grid.mCellCountY);
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    const int last = _lastLiveSlot(f);
    Orvane::FluidParticle* base = mParticleBase[f];
    for (int j = 0; j <= last; ++j) {
      Orvane::FluidParticle& p = base[j];
      if (!p.mAlive) continue;
      const float x = (p.mPosition.x - originX) / cellWidth;
      const float y = (p.mPosition.y - originY) / cellHeight;
      const GridCell c = x >= 0.0f && y >= 0.0f && x < countX && y < countY ? GridCell(int(x), int(y))
                                                                            : grid.getCellForPos(p.mPosition);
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
  _takeStepStorage();
  mPairCount = 0;
  mPairRunCount = 0;
  mCutKey = INT32_MAX;
  mCellLists->layOut(mParticleBase);
  _applyGravity();
  _clearSums();
  for (size_t b = 0; b < mBehaviors.size(); ++b) mContactMarks[b] = mBehaviors[b]->contacts.size();
  // The search by cells takes one radius for every pair; the first particle's fluid names it.
  bool byCells = !mSearchInKeyOrder;
  for (int f = 1; f < NUM_FLUIDS; ++f)
    byCells &=
        mFluids[size_t(f)].description.interactionRadiusSqr == mFluids[0].description.interactionRadiusSqr;
  if (byCells && !_findPairsByCells()) {
    // The pairs filled the array: which of them it keeps, and which particles the cap cuts, are
    // decided by the order of fluid and slot, so the search starts again in that order. The
    // bubbles the first search made stay (a step at the cap after one below it).
    mPairCount = 0;
    mPairRunCount = 0;
    Orvane::FluidParticle* const* const particles = mCellLists->particles();
    for (int32_t e = 0; e < mCellLists->laidOut(); ++e)
      particles[e]->mDensity = particles[e]->mNearDensity = 0.0f;
    _clearSums();
    for (size_t b = 0; b < mBehaviors.size(); ++b) {
      std::vector<FluidCollisionRecord>& contacts = mBehaviors[b]->contacts;
      contacts.erase(contacts.begin() + std::ptrdiff_t(std::min(mContactMarks[b], contacts.size())),
                     contacts.end());
    }
    byCells = false;
  }
  if (!byCells) {
    const int32_t* const keys = mCellLists->keys();
    for (int32_t e = 0; e < mCellLists->laidOut(); ++e) mLayoutIndex[size_t(keys[e])] = e;
    for (int f = 0; f < NUM_FLUIDS; ++f) {
      if (f == ZC::FT_STEAM)
        _findPairsOf<true>(f);
      else
        _findPairsOf<false>(f);
    }
  }
  mSearchInKeyOrder = mPairCount >= mMaxPairs;
}

// Sums of slots past a fluid's last live one are neither read nor written this step, and are
// cleared here before any step reads them. Black ooze feels no gravity.
void Fluids::_applyGravity() {
  const float pullX = mGravityDirection.x * mGravity.x;
  const float pullY = mGravityDirection.y * mGravity.y;
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    const int last = _lastLiveSlot(f);
    Orvane::FluidParticle* const base = mParticleBase[f];
    const float scale = mFluids[size_t(f)].description.gravityScale;
    const bool ooze = f == ZC::FT_BLACKOOZE;
    for (int s = 0; s <= last; ++s) {
      Orvane::FluidParticle& p = base[s];
      p.mDensity = 0.0f;
      p.mNearDensity = 0.0f;
      if (!p.mAlive) continue;
      if (ooze) {
        p.mForce = Orvane::Vector2();
        continue;
      }
      p.mForce.x -= pullX * p.mMass * scale;
      p.mForce.y -= pullY * p.mMass * scale;
    }
  }
}

void Fluids::_clearSums() {
  const size_t laidOut = size_t(mCellLists->laidOut());
  std::fill(mViscosityWeights.begin(), mViscosityWeights.begin() + std::ptrdiff_t(laidOut), 0.0f);
  std::fill(mContactRecorded.begin(), mContactRecorded.begin() + std::ptrdiff_t(laidOut), 0);
}

namespace {

// Whether a pair of these fluids is kept, the first of them not larger: black ooze starts no
// search (lower fluids still find it), steam never meets water and meets black ooze only while
// it is cold. ooze is the pair's black ooze particle when there is one.
template <class Ooze>
constexpr bool fluidsMeet(int first, int second, const Ooze& ooze) {
  if (first == ZC::FT_BLACKOOZE) return false;
  if (first != ZC::FT_STEAM) return true;
  return second != ZC::FT_WATER && (second != ZC::FT_BLACKOOZE || ooze.mTemperature < 0.0f);
}

struct ColdOoze {
  float mTemperature;
};

// Whether two fluids pair at all: black ooze decides steam's pairs by its temperature, so a cold
// one stands for every one.
constexpr bool everMeet(int fluid, int other) {
  const ColdOoze ooze = {-1.0f};
  return fluid < other ? fluidsMeet(fluid, other, ooze) : fluidsMeet(other, fluid, ooze);
}

// Per fluid, a bit for each fluid it may pair with.
struct MeetBits {
  uint32_t bits[Fluids::NUM_FLUIDS];
  constexpr MeetBits() : bits() {
    for (int f = 0; f < Fluids::NUM_FLUIDS; ++f)
      for (int g = 0; g < Fluids::NUM_FLUIDS; ++g)
        if (everMeet(f, g)) bits[f] |= 1u << g;
  }
};
constexpr MeetBits kMeetBits;
static_assert(Fluids::NUM_FLUIDS <= 32, "a bit per fluid");

// The differences and squared distances of four entries from the searcher, and which of them
// lie within the interaction radius (and pass the search's own tests).
struct Lanes {
  alignas(16) float dx[4];
  alignas(16) float dy[4];
  alignas(16) float distanceSqr[4];
  unsigned within;
};

}  // namespace

// The searching particle's sums while it searches: nothing else touches them meanwhile, so they
// stay in registers, are added to in the order they would be in memory and are stored once.
struct Fluids::Searcher {
  int32_t index;  // its place in the layout
  int32_t fluid;
  Orvane::Vector2 velocity;
  float speedSqr;
  float density;
  float nearDensity;
  float pulls;
  unsigned eventCount;
  // A bit for each fluid the searcher's has a behaviour with.
  unsigned behaviours;
};

// What the pair searches read of the fluids, once per search.
struct Fluids::PairRules {
  float radius;
  float radiusSqr;
  float collisionDistance;
  bool anyBubbles;
  // The pair's first fluid's contact-bubble flag and speed (|v| > speed as squares; a negative
  // speed lets every contact through).
  bool bubbles[NUM_FLUIDS];
  float bubbleSpeedSqr[NUM_FLUIDS];
  // Per fluid, a bit for each fluid it has a behaviour with (the table holds both orders).
  unsigned behaviourBits[NUM_FLUIDS];
  // Per fluid, a bit (FluidCellLists::fluidBit) for each fluid it may pair with; skipping when
  // two fluids with live particles never pair, so that a search may pass over cells holding
  // only fluids its searcher never meets.
  uint32_t meetBits[NUM_FLUIDS];
  bool skipping;
};

Fluids::PairRules Fluids::_pairRules() const {
  PairRules rules;
  rules.radius = mInteractionRadius;
  rules.radiusSqr = mFluids[0].description.interactionRadiusSqr;
  rules.collisionDistance = mCollisionDistance;
  rules.anyBubbles = false;
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    const ZC::FluidDescription& description = mFluids[size_t(f)].description;
    rules.bubbles[f] = description.collisionSplash;
    rules.anyBubbles |= rules.bubbles[f];
    rules.bubbleSpeedSqr[f] =
        description.splashSpeed < 0.0f ? -1.0f : description.splashSpeed * description.splashSpeed;
    rules.behaviourBits[f] = 0;
    for (int b = 0; b < NUM_FLUIDS; ++b)
      if (mBehaviorTable[f * NUM_FLUIDS + b] != nullptr) rules.behaviourBits[f] |= 1u << b;
  }
  uint32_t live = 0;
  for (int f = 0; f < NUM_FLUIDS; ++f)
    if (_lastLiveSlot(f) >= 0) live |= FluidCellLists::fluidBit(f);
  rules.skipping = false;
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    rules.meetBits[f] = kMeetBits.bits[f];
    rules.skipping |= (live >> f & 1u) && (live & ~kMeetBits.bits[f]) != 0;
  }
  return rules;
}

namespace {

// The searcher's place and the radius, spread over four lanes once per search.
struct LaneOrigin {
#if defined(__SSE2__)
  __m128 x, y, radiusSqr;
  LaneOrigin(float px, float py, float r)
      : x(_mm_set1_ps(px)), y(_mm_set1_ps(py)), radiusSqr(_mm_set1_ps(r)) {}
#else
  float x, y, radiusSqr;
  LaneOrigin(float px, float py, float r) : x(px), y(py), radiusSqr(r) {}
#endif
};

// The four entries from i on (end bounds them) against the searcher.
__attribute__((always_inline)) inline void measureLanes(const float* xs, const float* ys, int32_t i,
                                                        int32_t end, const LaneOrigin& origin, Lanes& lanes) {
#if defined(__SSE2__)
  const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + i), origin.x);
  const __m128 dy = _mm_sub_ps(_mm_loadu_ps(ys + i), origin.y);
  const __m128 distanceSqr = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
  unsigned within = unsigned(_mm_movemask_ps(_mm_cmplt_ps(distanceSqr, origin.radiusSqr)));
  if (end - i < 4) within &= (1u << (end - i)) - 1u;
  lanes.within = within;
  if (within == 0) return;
  _mm_store_ps(lanes.dx, dx);
  _mm_store_ps(lanes.dy, dy);
  _mm_store_ps(lanes.distanceSqr, distanceSqr);
#else
  lanes.within = 0;
  for (int lane = 0; lane < 4 && i + lane < end; ++lane) {
    lanes.dx[lane] = xs[i + lane] - origin.x;
    lanes.dy[lane] = ys[i + lane] - origin.y;
    lanes.distanceSqr[lane] = lanes.dx[lane] * lanes.dx[lane] + lanes.dy[lane] * lanes.dy[lane];
    if (lanes.distanceSqr[lane] < origin.radiusSqr) lanes.within |= 1u << lane;
  }
#endif
}

}  // namespace

// Whether the searcher is the pair's first (by fluid and slot): the search in that order passes no
// keys, as its searcher always is.
__attribute__((always_inline)) inline bool searcherFirst(int32_t searcherIndex, int32_t otherIndex,
                                                         const int32_t* keys) {
  return keys == nullptr || keys[searcherIndex] < keys[otherIndex];
}

// One pair, the same for both searches: its record, both particles' density sums, the drag weights
// of a pair moving into one half-plane, and otherwise the bubble test of the pair's first fluid
// (either particle faster than its speed); then the first particle's one contact of the step.
// Bubbles and contacts are noted as events, made once the searcher's run is done.
__attribute__((always_inline)) inline void Fluids::_recordPair(const PairRules& rules, Searcher& searcher,
                                                               PackedPair& pair, Orvane::FluidParticle& other,
                                                               int32_t otherIndex, int32_t otherFluid,
                                                               const int32_t* keys, float dx, float dy,
                                                               float distanceSqr, float* pull,
                                                               uint16_t* contacted, int32_t* events) {
  const float r = approximateSqrt(distanceSqr);
  const float q = 1.0f - r / rules.radius;
  pair.second = &other;
  pair.other = otherIndex;
  pair.q = q;
  pair.direction = unitDirection(dx, dy, r);
  const float q2 = q * q;
  searcher.density += q2;
  other.mDensity += q2;
  searcher.nearDensity += q2 * q;
  other.mNearDensity += q2 * q;
  // Velocities stay as they are until the Verlet move, so the q of the pairs that will drag are
  // summed here for the viscosity pass; the others, meeting head-on or crossing, may bubble.
  if (searcher.velocity.dot(other.mVelocity) > 0.0f) {
    searcher.pulls += q;
    pull[otherIndex] += q;
  } else if (rules.anyBubbles) {
    // Two of one fluid bubble by that fluid's test, whichever of them is first.
    const int32_t firstFluid = otherFluid == searcher.fluid || searcherFirst(searcher.index, otherIndex, keys)
                                   ? searcher.fluid
                                   : otherFluid;
    if (rules.bubbles[firstFluid] && (searcher.speedSqr > rules.bubbleSpeedSqr[firstFluid] ||
                                      other.mVelocity.lengthSquared() > rules.bubbleSpeedSqr[firstFluid]))
      events[searcher.eventCount++] = otherIndex * 2;
  }
  // A particle reports at most one contact per step: its first close one found.
  if (!(searcher.behaviours >> otherFluid & 1u) || !(r < rules.collisionDistance)) return;
  const int32_t first = searcherFirst(searcher.index, otherIndex, keys) ? searcher.index : otherIndex;
  if (contacted[first]) return;
  contacted[first] = 1;
  events[searcher.eventCount++] = otherIndex * 2 + 1;
}

// The pair search by cells, in its stages: a column, the rows of it holding particles, each
// particle of a row meeting the rest of its cell and the cell below it (one run of entries) and
// the three cells of the column to its right (another), so that every pair of neighbouring cells
// is looked at from one side only. Which of the two is the pair's first (by fluid and slot) is
// worked out only where the fluids differ.
struct Fluids::CellSearch {
  Fluids& fluids;
  const PairRules rules;
  const FluidCellLists& lists;
  const float* xs;
  const float* ys;
  const int32_t* keys;
  const int32_t* fluidsOf;
  Orvane::FluidParticle* const* particles;
  float* pull;
  uint16_t* contacted;
  int32_t* events;
  PackedPair* pairs;
  PackedPair* out;
  PackedPair* full;
  PairRun* runs;
  unsigned runCount;

  explicit CellSearch(Fluids& owner)
      : fluids(owner),
        rules(owner._pairRules()),
        lists(*owner.mCellLists),
        xs(lists.xs()),
        ys(lists.ys()),
        keys(lists.keys()),
        fluidsOf(lists.fluidsOf()),
        particles(lists.particles()),
        pull(owner.mViscosityWeights.data()),
        contacted(owner.mContactRecorded.data()),
        events(owner.mSearchEvents.data()),
        pairs(owner.mPackedPairs.data()),
        out(pairs),
        full(pairs + owner.mMaxPairs),
        runs(owner.mPairRuns.data()),
        runCount(0) {}

  // False when the array filled before every pair was found. Skipping: a searcher passes over
  // the run of its own column, or of the right one, when the cells of the run hold no fluid it
  // pairs with.
  template <bool Skipping>
  __attribute__((always_inline)) bool searchColumn(int x) {
    const int width = lists.mWidth, height = lists.mHeight;
    const int32_t* const bound = lists.columnBounds(x);
    const bool right = x + 1 < width && lists.columnHoldsParticles(x + 1);
    const int32_t* const rightBound = right ? lists.columnBounds(x + 1) : bound;
    const uint64_t* const rows = lists.rowBits(x);
    const uint32_t* const fluidsHere = lists.columnFluids(x);
    const uint32_t* const fluidsRight = right ? lists.columnFluids(x + 1) : fluidsHere;
    PackedPair* cursor = out;
    unsigned count = runCount;
    for (int word = 0; word < lists.rowWords(); ++word) {
      for (uint64_t bits = rows[word]; bits != 0; bits &= bits - 1) {
        const int y = word * 64 + __builtin_ctzll(bits);
        const int below = y + 2 < height ? y + 2 : height;
        // The rest of the cell and the one below; the right column from the row above to the one below.
        const int32_t sameColumnEnd = bound[below];
        const int32_t rightFrom = right ? rightBound[y > 0 ? y - 1 : 0] : 0;
        const int32_t rightTo = right ? rightBound[below] : 0;
        uint32_t sameFluids = ~0u, rightFluids = ~0u;
        if (Skipping) {
          // The last row's entry is 0, so the row below the bottom one adds nothing.
          sameFluids = fluidsHere[y] | fluidsHere[y + 1];
          rightFluids = right ? fluidsRight[y > 0 ? y - 1 : 0] | fluidsRight[y] | fluidsRight[y + 1] : 0u;
        }
        for (int32_t e = bound[y]; e < bound[y + 1]; ++e) {
          if (searchFrom<Skipping>(e, sameColumnEnd, rightFrom, rightTo, sameFluids, rightFluids, cursor, count))
            continue;
          out = cursor;
          runCount = count;
          return false;
        }
      }
    }
    out = cursor;
    runCount = count;
    return true;
  }

  // cursor and count stand for out and runCount while a column is searched, so that they stay
  // in registers.
  template <bool Skipping>
  __attribute__((always_inline)) bool searchFrom(int32_t e, int32_t sameColumnEnd, int32_t rightFrom,
                                                 int32_t rightTo, uint32_t sameFluids, uint32_t rightFluids,
                                                 PackedPair*& cursor, unsigned& count) {
    Orvane::FluidParticle& p = *particles[e];
    const int32_t fluid = fluidsOf[e];
    if (Skipping) {
      const uint32_t meets = rules.meetBits[fluid];
      if (!(sameFluids & meets)) sameColumnEnd = e + 1;
      if (!(rightFluids & meets)) rightTo = rightFrom;
    }
    Searcher searcher{e,
                      fluid,
                      p.mVelocity,
                      p.mVelocity.lengthSquared(),
                      p.mDensity,
                      p.mNearDensity,
                      pull[e],
                      0,
                      rules.behaviourBits[fluid]};
    PackedPair* const runStart = cursor;
    const LaneOrigin origin(xs[e], ys[e], rules.radiusSqr);
    const bool fits = searchRange(searcher, p, origin, e + 1, sameColumnEnd, cursor) &&
                      searchRange(searcher, p, origin, rightFrom, rightTo, cursor);
    if (searcher.eventCount != 0) fluids._searchEvents(e, events, searcher.eventCount);
    // A search the full array stopped leaves the pass half done: the search in fluid and slot
    // order starts again.
    if (!fits) return false;
    p.mDensity = searcher.density;
    p.mNearDensity = searcher.nearDensity;
    pull[e] = searcher.pulls;
    if (cursor != runStart) runs[count++] = PairRun{&p, e, unsigned(cursor - pairs)};
    return true;
  }

  __attribute__((always_inline)) bool searchRange(Searcher& searcher, const Orvane::FluidParticle& p,
                                                  const LaneOrigin& origin, int32_t from, int32_t to,
                                                  PackedPair*& cursor) {
    // Pairs of one fluid meet unless it is black ooze; any other pair is looked at closely.
    const int32_t meetsOwnFluid = searcher.fluid == ZC::FT_BLACKOOZE ? -1 : searcher.fluid;
    for (int32_t i = from; i < to; i += 4) {
      Lanes lanes;
      measureLanes(xs, ys, i, to, origin, lanes);
      for (unsigned within = lanes.within; within != 0; within &= within - 1u) {
        const int lane = __builtin_ctz(within);
        const int32_t c = i + lane;
        const int32_t otherFluid = fluidsOf[c];
        Orvane::FluidParticle& n = *particles[c];
        if (otherFluid != meetsOwnFluid) {
          const bool meet = searcher.fluid < otherFluid ? fluidsMeet(searcher.fluid, otherFluid, n)
                                                        : fluidsMeet(otherFluid, searcher.fluid, p);
          if (!meet) continue;
        }
        if (cursor == full) return false;
        fluids._recordPair(rules, searcher, *cursor++, n, c, otherFluid, keys, lanes.dx[lane], lanes.dy[lane],
                           lanes.distanceSqr[lane], pull, contacted, events);
      }
    }
    return true;
  }
};

bool Fluids::_findPairsByCells() {
  CellSearch search(*this);
  if (search.rules.skipping) mCellLists->noteFluids();
  bool fits = true;
  for (int x = 0; x < mCellLists->mWidth && fits; ++x)
    if (mCellLists->columnHoldsParticles(x))
      fits = search.rules.skipping ? search.searchColumn<true>(x) : search.searchColumn<false>(x);
  mPairCount = unsigned(search.out - search.pairs);
  mPairRunCount = search.runCount;
  // A full array cuts the particles after the last searcher in fluid and slot order even when
  // every pair fitted; the search in that order knows which they are.
  return fits && search.out != search.full;
}

// What a searcher's pairs left to do, in the order they were found: a bubble (even entries) or a
// contact (odd), each naming the other particle by its place in the layout.
void Fluids::_searchEvents(int32_t searcher, const int32_t* events, unsigned count) {
  const FluidCellLists& lists = *mCellLists;
  const int slots = lists.slotsPerFluid();
  const int32_t* const keys = lists.keys();
  const int32_t* const fluidsOf = lists.fluidsOf();
  Orvane::FluidParticle* const* const particles = lists.particles();
  for (unsigned k = 0; k < count; ++k) {
    const int32_t c = events[k] >> 1;
    const bool searcherFirst = keys[searcher] < keys[c];
    const int32_t first = searcherFirst ? searcher : c, second = searcherFirst ? c : searcher;
    const Orvane::FluidParticle& a = *particles[first];
    const Orvane::FluidParticle& b = *particles[second];
    if ((events[k] & 1) == 0) {
      _contactBubble(fluidsOf[first], a, b);
      continue;
    }
    CollisionBehavior* const behaviour = mBehaviorTable[fluidsOf[searcher] * NUM_FLUIDS + fluidsOf[c]];
    const FluidCollisionRecord record = {
        ParticleDescription(fluidsOf[first], keys[first] - fluidsOf[first] * slots, true),
        ParticleDescription(fluidsOf[second], keys[second] - fluidsOf[second] * slots, true),
        a.mPosition + (b.mPosition - a.mPosition) * 0.5f};
    behaviour->contacts.push_back(record);
  }
}

// Every pair is found once: by the particle of the lower fluid, or of the lower slot within a
// fluid, over the whole 3 x 3 block. Once the pair array is full, later particles find no partners
// (and the Verlet move then leaves their forces out).
template <bool Steam>
void Fluids::_findPairsOf(int fluid) {
  const int last = _lastLiveSlot(fluid);
  // Black ooze starts no search; lower fluids still find it.
  if (last < 0 || fluid == ZC::FT_BLACKOOZE) return;
  PairRules rules = _pairRules();
  rules.radiusSqr = mFluids[size_t(fluid)].description.interactionRadiusSqr;
  Orvane::FluidParticle* const base = mParticleBase[fluid];
  const FluidCellLists& lists = *mCellLists;
  // Keys order particles as the search visits them, so "after this one" is one comparison.
  const int slots = lists.slotsPerFluid();
  PackedPair* const pairs = mPackedPairs.data();
  PackedPair* out = pairs + mPairCount;
  PackedPair* const full = pairs + mMaxPairs;
  float* const pull = mViscosityWeights.data();
  const int32_t* const layoutIndex = mLayoutIndex.data();
  const int32_t* const keys = lists.keys();
  const int32_t laidOut = lists.laidOut();
  PairRun* const runs = mPairRuns.data();
  unsigned runCount = mPairRunCount;
  for (int slot = 0; slot <= last; ++slot) {
    Orvane::FluidParticle& p = base[slot];
    if (!p.mAlive) continue;
    const int32_t self = fluid * slots + slot;
    // Filled exactly at the end of the last search: that search is the last one that ran.
    if (out >= full) {
      if (mCutKey == INT32_MAX) mCutKey = self - 1;
      continue;
    }
    if (p.mCellIndex < 0) continue;
    const int32_t selfIndex = layoutIndex[self];
    // Every particle with a cell is laid out; one that is not has no sums to add to.
    if (selfIndex >= laidOut || keys[selfIndex] != self) continue;
    Searcher searcher{selfIndex,      fluid,           p.mVelocity, p.mVelocity.lengthSquared(), p.mDensity,
                      p.mNearDensity, pull[selfIndex], 0,           rules.behaviourBits[fluid]};
    PackedPair* const runStart = out;
    if (!_searchBlockInKeyOrder<Steam>(rules, searcher, p, out, full)) mCutKey = self;
    if (searcher.eventCount != 0) _searchEvents(selfIndex, mSearchEvents.data(), searcher.eventCount);
    p.mDensity = searcher.density;
    p.mNearDensity = searcher.nearDensity;
    pull[selfIndex] = searcher.pulls;
    if (out != runStart) runs[runCount++] = PairRun{&p, selfIndex, unsigned(out - pairs)};
  }
  mPairCount = unsigned(out - pairs);
  mPairRunCount = runCount;
}

// The cells of the searcher's neighbour list, in its order, as one run of entries per column: a
// lane passes when its entry comes after the searcher and lies within the radius, and the lanes
// that pass are met in entry order. False when the array filled in the middle of the search.
template <bool Steam>
__attribute__((always_inline)) inline bool Fluids::_searchBlockInKeyOrder(const PairRules& rules,
                                                                          Searcher& searcher,
                                                                          const Orvane::FluidParticle& p,
                                                                          PackedPair*& out,
                                                                          PackedPair* full) {
  const FluidCellLists& lists = *mCellLists;
  const float* const xs = lists.xs();
  const float* const ys = lists.ys();
  const int32_t* const keys = lists.keys();
  const int32_t* const fluidsOf = lists.fluidsOf();
  Orvane::FluidParticle* const* const particles = lists.particles();
  float* const pull = mViscosityWeights.data();
  uint16_t* const contacted = mContactRecorded.data();
  int32_t* const events = mSearchEvents.data();
  const int32_t self = keys[searcher.index];
  const LaneOrigin origin(p.mPosition.x, p.mPosition.y, rules.radiusSqr);
#if defined(__SSE2__)
  const __m128i vself = _mm_set1_epi32(self);
  const __m128i vwater = _mm_set1_epi32(ZC::FT_WATER);
#endif
  const FluidCellLists::ColumnRuns& runs = lists.runsAround(p.mCellIndex);
  for (int c = 0; c < runs.count; ++c) {
    if (!lists.columnHoldsParticles(runs.column[c])) continue;
    const int32_t to = lists.bound(runs.to[c]);
    for (int32_t i = lists.bound(runs.from[c]); i < to; i += 4) {
      Lanes lanes;
#if defined(__SSE2__)
      // The lanes after the searcher within the radius (and, for steam, not water) before any is
      // stored.
      const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + i), origin.x);
      const __m128 dy = _mm_sub_ps(_mm_loadu_ps(ys + i), origin.y);
      const __m128 distanceSqr = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
      const __m128i after =
          _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + i)), vself);
      unsigned passing = unsigned(
          _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(distanceSqr, origin.radiusSqr), _mm_castsi128_ps(after))));
      if (to - i < 4) passing &= (1u << (to - i)) - 1u;
      if (Steam)
        passing &= ~unsigned(_mm_movemask_ps(_mm_castsi128_ps(
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(fluidsOf + i)), vwater))));
      if (passing == 0) continue;
      _mm_store_ps(lanes.dx, dx);
      _mm_store_ps(lanes.dy, dy);
      _mm_store_ps(lanes.distanceSqr, distanceSqr);
#else
      measureLanes(xs, ys, i, to, origin, lanes);
      unsigned passing = 0;
      for (int lane = 0; lane < 4; ++lane)
        if ((lanes.within >> lane & 1u) && keys[i + lane] > self) passing |= 1u << lane;
#endif
      for (; passing != 0; passing &= passing - 1u) {
        const int lane = __builtin_ctz(passing);
        const int32_t e = i + lane;
        const int32_t otherFluid = fluidsOf[e];
        // Steam never meets water, and meets black ooze only while it is cold.
        if (Steam && otherFluid == ZC::FT_WATER) continue;
        Orvane::FluidParticle& n = *particles[e];
        if (Steam && otherFluid == ZC::FT_BLACKOOZE && n.mTemperature >= 0.0f) continue;
        // The pass ends with the array full.
        if (out == full) return false;
        _recordPair(rules, searcher, *out++, n, e, otherFluid, nullptr, lanes.dx[lane], lanes.dy[lane],
                    lanes.distanceSqr[lane], pull, contacted, events);
      }
    }
  }
  return true;
}

void Fluids::_calculate_pressure() {
  _pairForcesFor<true, false>(0.0f);
}

// Each pair pulls both velocities toward their average. Summed over a particle's pairs those pulls
// overshoot the average once their weights pass 1, as in a pile of overlapping particles, and
// then grow from step to step until they overflow; such a particle's pulls are scaled to weigh
// 1 in all (the weights come from the density pass). Below that, as in any fluid at rest
// density, nothing changes.
void Fluids::_calculate_forces(float dt) {
  _pairForcesFor<false, true>(dt);
}

bool Fluids::_anyPullOverOne() const {
  float limit[NUM_FLUIDS];
  for (int f = 0; f < NUM_FLUIDS; ++f)
    limit[f] = 1.0f / (kPullPerViscosity * ZC::FluidDescriptions[f].viscosity);
  const float* const sums = mViscosityWeights.data();
  const int32_t* const fluidsOf = mCellLists->fluidsOf();
  bool over = false;
  for (int32_t e = 0; e < mCellLists->laidOut(); ++e) over |= sums[e] > limit[fluidsOf[e]];
  return over;
}

// Cut: the pair array filled before every particle had searched. The sums of the particles after
// the one the cap stopped lack their own neighbours, so pressure acts only between particles
// whose search ran; the others are held apart by the constraint alone.
template <bool Pressure, bool Viscosity>
void Fluids::_pairForcesFor(float dt) {
  if (mPairRunCount == 0) return;
  const bool cut = Pressure && mCutKey != INT32_MAX;
  const bool scaled = Viscosity && _anyPullOverOne();
  if (cut)
    scaled ? _pairForces<Pressure, Viscosity, true, true>(dt)
           : _pairForces<Pressure, Viscosity, true, false>(dt);
  else
    scaled ? _pairForces<Pressure, Viscosity, false, true>(dt)
           : _pairForces<Pressure, Viscosity, false, false>(dt);
}

// A searcher's pairs follow each other as one run, and no other pair of the run names it, so its
// sums and force are read once per run and kept aside.
template <bool Pressure, bool Viscosity, bool Cut, bool Scaled>
void Fluids::_pairForces(float dt) {
  const float perStep = Viscosity ? 0.5f / dt : 0.0f;
  float stiffness[NUM_FLUIDS], nearStiffness[NUM_FLUIDS], twiceRest[NUM_FLUIDS], viscosity[NUM_FLUIDS],
      dragPerMass[NUM_FLUIDS];
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    const ZC::FluidDescription& description = mFluids[size_t(f)].description;
    stiffness[f] = description.stiffness;
    nearStiffness[f] = description.nearStiffness;
    twiceRest[f] = 2.0f * description.restDensity;
    viscosity[f] = ZC::FluidDescriptions[f].viscosity;
    dragPerMass[f] = perStep * viscosity[f];
  }
  const int32_t cutKey = mCutKey;
  const float* const pull = mViscosityWeights.data();
  const int32_t* const keys = mCellLists->keys();
  const int32_t* const fluidsOf = mCellLists->fluidsOf();
  const PackedPair* const pairs = mPackedPairs.data();
  const PairRun* const runEnd = mPairRuns.data() + mPairRunCount;
  unsigned i = 0;
  for (const PairRun* run = mPairRuns.data(); run != runEnd; ++run) {
    Orvane::FluidParticle& a = *run->first;
    const int32_t fa = fluidsOf[run->index];
    const float density = a.mDensity, nearDensity = a.mNearDensity;
    const Orvane::Vector2 va = a.mVelocity;
    float dragA = dragPerMass[fa] * a.mMass;
    if (Scaled) dragA /= std::max(kPullPerViscosity * viscosity[fa] * pull[run->index], 1.0f);
    Orvane::Vector2 force = a.mForce;
    for (const unsigned end = run->end; i < end; ++i) {
      const PackedPair& pair = pairs[i];
      Orvane::FluidParticle& b = *pair.second;
      const int32_t fb = fluidsOf[pair.other];
      Orvane::Vector2 forceB;
      if (Pressure && !(Cut && keys[pair.other] > cutKey)) {
        // The first of the two by fluid has the lower fluid.
        const int32_t f = fb < fa ? fb : fa;
        const float pressure = stiffness[f] * (density + b.mDensity - twiceRest[f]);
        const float nearPressure = nearStiffness[f] * (nearDensity + b.mNearDensity);
        const float half = (pair.q * pressure + pair.q * pair.q * nearPressure) * 0.5f;
        forceB = pair.direction * half;
        force -= forceB;
      }
      if (Viscosity) {
        const Orvane::Vector2 vb = b.mVelocity;
        // Only particles moving into the same half-plane drag each other along, each toward
        // their average: a by (vb - va) / 2, b by the opposite.
        if (va.dot(vb) > 0.0f) {
          const Orvane::Vector2 towardB = (vb - va) * 0.5f;
          float dragB = dragPerMass[fb] * b.mMass;
          if (Scaled) dragB /= std::max(kPullPerViscosity * viscosity[fb] * pull[pair.other], 1.0f);
          force += towardB * (pair.q * dragA);
          forceB -= towardB * (pair.q * dragB);
        }
      }
      b.mForce += forceB;
    }
    a.mForce = force;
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
  if (mCutKey != INT32_MAX) _dropForcesAfterTheCut();
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    if (_lastLiveSlot(f) < 0) continue;
    Orvane::FluidParticleSet& set = *mFluids[f].particles;
    // A set someone listens to moves through its own step, which tells them.
    if (set.mUpdateCallback) {
      set.updateParticles(dt);
      _easeSizes(f);
    } else {
      _moveAndEaseSizes(f, dt);
    }
  }
}

// The set's own Verlet move (VerletIntegrator::integrateParticle) and the size easing in one walk
// over the fluid.
void Fluids::_moveAndEaseSizes(int fluid, float dt) {
  const Orvane::VerletIntegrator& integrator = mFluids[size_t(fluid)].particles->mIntegrator;
  const ZC::FluidDescription& water = mFluids[ZC::FT_WATER].description;
  const float sizeLow = water.particleSize;
  const float sizeRange = water.param4 - water.particleSize;
  const SizeDensityRange sizes(mSizeDensityLow, mSizeDensityHigh);
  // The integrator's arithmetic with its constants read once.
  const float keep = 1.0f - integrator.mDamping;
  const float dt2 = dt * dt;
  const int last = _lastLiveSlot(fluid);
  Orvane::FluidParticle* const base = mParticleBase[fluid];
  for (int s = 0; s <= last; ++s) {
    Orvane::FluidParticle& p = base[s];
    if (!p.mAlive) continue;
    const Orvane::Vector2 accel = p.mForce * p.mInverseMass;
    const Orvane::Vector2 before = p.mPosition;
    p.mPosition.x = before.x + (before.x - p.mPreviousPosition.x) * keep + accel.x * dt2;
    p.mPosition.y = before.y + (before.y - p.mPreviousPosition.y) * keep + accel.y * dt2;
    p.mPreviousPosition = before;
    p.mVelocity.x = (p.mPosition.x - before.x) / dt;
    p.mVelocity.y = (p.mPosition.y - before.y) / dt;
    p.mForce = Orvane::Vector2();
    const float t = sizes.fraction(p.mDensity);
    const float target = sizeLow + sizeRange * easedFraction(t);
    p.mSize.x += (target - p.mSize.x) * kSizeEasing;
    p.mSize.y += (target - p.mSize.y) * kSizeEasing;
  }
}

// The particles after the one whose search the full pair array stopped found no partners, so
// nothing holds them apart: pulled on, they would pile up where they fall, and the pile's sums
// would throw whatever meets it out at any speed. They move on as they were moving instead.
void Fluids::_dropForcesAfterTheCut() {
  const int slots = mCellLists->slotsPerFluid();
  for (int f = mCutKey / slots; f < NUM_FLUIDS; ++f) {
    const int last = _lastLiveSlot(f);
    const int first = f == mCutKey / slots ? mCutKey % slots + 1 : 0;
    for (int s = first; s <= last; ++s) mParticleBase[f][s].mForce = Orvane::Vector2();
  }
}

// Every fluid eases toward water's size range; a fluid's own entry gives only its starting size.
void Fluids::_easeSizes(int fluid) {
  const ZC::FluidDescription& water = mFluids[ZC::FT_WATER].description;
  const float sizeLow = water.particleSize;
  const float sizeRange = water.param4 - water.particleSize;
  const SizeDensityRange sizes(mSizeDensityLow, mSizeDensityHigh);
  const int last = _lastLiveSlot(fluid);
  for (int s = 0; s <= last; ++s) {
    Orvane::FluidParticle& p = mParticleBase[fluid][s];
    if (!p.mAlive) continue;
    const float t = sizes.fraction(p.mDensity);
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
    // A slot never taken rests where it is, so scaling it would change nothing.
    if (_isBuilt(v.particle)) {
      Orvane::FluidParticle& p = _particle(v.particle);
      p.mPreviousPosition = p.mPosition + (p.mPreviousPosition - p.mPosition) * v.factor;
    }
    v.steps -= 1;
    if (v.steps > 0) mVelocityScales[kept++] = v;
  }
  mVelocityScales.resize(kept);
}

// Uses the pairs found before this step's move, at the positions after it; previous positions
// stay, so the correction turns into velocity at the next step.
void Fluids::applyParticleConstraints() {
  if (mPairRunCount == 0) return;
  const PackedPair* const pairs = mPackedPairs.data();
  const float minDistanceSqr = mMinDistanceSqr;
  const float minDistance = mMinDistance;
  const PackedPair* pair = pairs;
  const PairRun* const runEnd = mPairRuns.data() + mPairRunCount;
  for (const PairRun* run = mPairRuns.data(); run != runEnd; ++run) {
    Orvane::FluidParticle& a = *run->first;
    const float massA = a.mMass;
    Orvane::Vector2 position = a.mPosition;
    for (const PackedPair* const end = pairs + run->end; pair != end; ++pair) {
      Orvane::FluidParticle& b = *pair->second;
      const float dx = b.mPosition.x - position.x;
      const float dy = b.mPosition.y - position.y;
      const float distanceSqr = dx * dx + dy * dy;
      if (!(distanceSqr < minDistanceSqr)) continue;
      const float r = approximateSqrt(distanceSqr);
      const Orvane::Vector2 direction = unitDirection(dx, dy, r);
      const float massSum = b.mMass + massA;
      // Two massless particles share the correction instead of dividing 0 by 0.
      const float w = massSum > 0.0f ? b.mMass / massSum : 0.5f;
      const float l = ZC::CONSTRAINT_RESOLUTION_FACTOR * (minDistance - r);
      position -= direction * l * w;
      b.mPosition += direction * l * (1.0f - w);
    }
    a.mPosition = position;
  }
}

}  // namespace Zelvo
