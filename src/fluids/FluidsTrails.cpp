// The per-frame decoration of the fluids, which never feeds back into the simulation: the trails
// the drops stretch along, and the bubbles: drifting with their fluid, popping outside it, spawned
// by crowded cells every twelfth frame and by fast head-on contacts in the density pass.
#include <cmath>
#include <cstdlib>

#include "fluids/Fluids.h"

namespace Zelvo {

namespace {

// The spawn counter runs from 0 to 11, so ambient bubbles get one chance in every twelve calls.
const int kSpawnFrames = 12;
const int kCrowdedCell = 3;
const float kPoppingLife = 0.1f;
const float kBubbleFade = 0.5f;
const float kDegree = 0.017453292f;

// a to b in steps of a ten-thousandth of the range.
float randomBetween(float a, float b) {
  // The remainder runs from 0 to 10000, so both a and b can come up.
  return a + (b - a) * float(std::rand() % 10001) * 1e-4f;
}

float randomUnit() {
  return float(std::rand() % 10001) * 1e-4f;
}

}  // namespace

// Drift forces and new bubbles are put in place before updateParticles, so both count in this
// frame's step. A bubble spawned here gets its first drift push on the next call.
void Fluids::updatePerFrame(float dt) {
  _shiftTrails();
  _driftBubbles();
  if (mSpawnFrameCounter == 0) _spawnAmbientBubbles(dt);
  mSpawnFrameCounter = mSpawnFrameCounter < kSpawnFrames - 1 ? mSpawnFrameCounter + 1 : 0;
  mBubbles->updateParticles(dt);
}

void Fluids::_shiftTrails() {
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    // The bound is inclusive and free slots can lie below it, hence the test of mAlive.
    const int last = _lastLiveSlot(f);
    Orvane::FluidParticle* slots = mParticleBase[f];
    for (int i = 0; i <= last; ++i)
      if (slots[i].mAlive) Orvane::BaseParticle::pushTrail(slots[i].mTrail, slots[i].mPosition);
  }
}

// Picks from first to last, both included, and gives -1 for an empty range or a pick past the
// list. With first 2, last 4 and four pictures, picks 2 and 3 succeed and 4 gives -1. The fluid
// must be a valid index, as it is not checked here.
int Fluids::_pickBubbleTexture(int fluid, int first, int last) const {
  const std::vector<int>& list = mBubbleTextureLists[fluid];
  if (last < first) return -1;
  const int at = first + std::rand() % (last - first + 1);
  if (at < 0 || size_t(at) >= list.size()) return -1;
  return list[size_t(at)];
}

void Fluids::_driftBubbles() {
  const int last = mBubbles->mLiveCount > 0 ? mBubbles->mHighestLiveIndex : -1;
  for (int i = 0; i <= last && size_t(i) < mBubbles->mParticles.size(); ++i) {
    Orvane::Particle& bubble = mBubbles->mParticles[size_t(i)];
    if (!bubble.mAlive) continue;
    GridCell cell = mGrid->getCellForPos(bubble.mPosition);
    const std::vector<ParticleDescription>& list = getParticleListForFluidCell(cell);
    Orvane::Vector2 sum;
    bool present[NUM_FLUIDS] = {};
    for (const ParticleDescription& d : list) {
      if (!_isSlot(d)) continue;
      sum += _particle(d).mVelocity;
      present[d.fluid] = true;
    }
    // The first listed particle decides the rise and sway, even if it is not the bubble's own
    // fluid; an empty cell uses water's.
    const int f0 = list.empty() ? int(ZC::FT_WATER) : list.front().fluid;
    const int texture = bubble.mTextureIndex;
    // A bubble does not record its fluid, so the owner is looked up from its texture.
    const int owner = texture >= 0 && size_t(texture) < mBubbleTextureFluid.size()
                          ? mBubbleTextureFluid[size_t(texture)]
                          : -1;
    // The owner is tested first, so that -1 never indexes present.
    const bool inOwnFluid = _isFluid(owner) && present[owner];
    // A bubble outside its fluid pops quickly.
    if ((list.empty() || !inOwnFluid) && bubble.mLifetime > kPoppingLife) {
      // Life is only ever cut: a bubble with 0.1 or less left keeps its time instead of being
      // raised to 0.1 again each frame.
      bubble.mLifetime = kPoppingLife;
      bubble.mFadeTime = kPoppingLife;
    }
    // The sum is not averaged, so crowded cells push harder: three particles at (2, 0) give a push
    // of (3, 0).
    Orvane::Vector2 push = sum * 0.5f;
    if (bubble.mUserFlag && _isFluid(f0)) {
      const ZC::FluidDescription& d = mFluids[size_t(f0)].description;
      // A rise range under 1 (black ooze's 0) has no random part: the push is 1.
      const int rise = int(d.effectJitter);
      // A range of 5 gives a push of 1 to 5 in whole steps.
      push.y += 1.0f + float(rise > 0 ? std::rand() % rise : 0);
      push.x += std::sin(2.0f * bubble.mLifetime) * d.effectSway;
    }
    bubble.mForce += push;
  }
}

void Fluids::_spawnAmbientBubbles(float dt) {
  const int width = mCellLists->mWidth;
  const Orvane::Vector2 half(mGrid->mAbsCellWidth * 0.5f, mGrid->mAbsCellHeight * 0.5f);
  for (int y = 0; y < mCellLists->mHeight; ++y) {
    for (int x = 0; x < width; ++x) {
      if (mCellLists->count(x + y * width) == 0) continue;
      GridCell cell(x, y);
      const std::vector<ParticleDescription>& list = getParticleListForFluidCell(cell);
      int counts[NUM_FLUIDS] = {};
      Orvane::Vector2 sum;
      for (const ParticleDescription& d : list) {
        if (!_isSlot(d)) continue;
        ++counts[d.fluid];
        sum += _particle(d).mVelocity;
      }
      int m = 0;
      // A tie goes to the higher index. With no valid slot the last fluid wins with 0, which the
      // crowding test then rejects.
      for (int f = 1; f < NUM_FLUIDS; ++f)
        if (counts[f] >= counts[m]) m = f;
      if (counts[m] < kCrowdedCell) continue;
      const ZC::FluidDescription& d = mFluids[size_t(m)].description;
      if (!(randomUnit() < d.effectProbability)) continue;
      // One draw serves both axes, so in a 4 by 2 cell the offset is (-2, -1), (0, 0) or (2, 1),
      // never the other diagonal.
      const float k = float(std::rand() % 3 - 1);
      const Orvane::Vector2 position = mGrid->getCellPos(cell) + Orvane::Vector2(half.x * k, half.y * k);
      // A fluid without bubble pictures ends the row.
      if (mBubbleTextureLists[m].empty()) break;
      const int texture = _pickBubbleTexture(m, d.effectTextureFirst, d.effectTextureLast);
      const int spinDraw = std::rand();
      float spin = 0.0f;
      if (d.type != ZC::FT_WATER && d.type != ZC::FT_OIL && d.type != ZC::FT_BURNINGOIL) {
        // Gives 90 to 119 degrees, in radians, turned either way by the next draw.
        spin = float(spinDraw % 30 + 90) * kDegree;
        if (std::rand() % 2 == 0) spin = -spin;
      }
      std::rand();  // drawn and not used, so the sequence stays the same
      // Averages over every fluid in the cell, not just the winning one. The crowding test has
      // made sure that the list is not empty.
      const Orvane::Vector2 velocity = sum / float(list.size());
      // The starting motion is handed over as an earlier position, three steps back: at velocity
      // 10 and dt 0.02 it lies 0.6 behind.
      const Orvane::Vector2 previous = position - velocity * dt * 3.0f;
      // The effectSpeed range sets the bubble's size here, not its speed.
      const float size = randomBetween(d.effectSpeedMin, d.effectSpeedMax);
      // Gives a life of 2 to 5. The draws come before the texture test, so a failed pick uses up
      // as many as a good one.
      const float life = float(std::rand() % 10001) * 0.0003f + 2.0f;
      // A pick outside the list makes no bubble.
      if (texture < 0) continue;
      int index = -1;
      if (!mBubbles->addParticle(1.0f, position, previous, 0.0f, Orvane::Vector2(size, -size),
                                 Orvane::Vector2(), Orvane::Vector2(), life, spin, texture, index))
        continue;
      Orvane::Particle& bubble = mBubbles->mParticles[size_t(index)];
      bubble.mFadeTime = kBubbleFade;
      bubble.mFadeInTime = kBubbleFade;
      bubble.mUserFlag = d.effectWobbles;
    }
  }
}

// Makes at most one bubble for a contact, by the fluid's splashProbability, and quietly makes none
// when there is no picture or addParticle refuses.
void Fluids::_contactBubble(int fluid, const Orvane::FluidParticle& p, const Orvane::FluidParticle& n) {
  const ZC::FluidDescription& d = mFluids[size_t(fluid)].description;
  if (!(randomUnit() <= d.splashProbability)) return;
  if (mBubbleTextureLists[fluid].empty()) return;
  const int texture = _pickBubbleTexture(fluid, d.splashTextureFirst, d.splashTextureLast);
  const float size = randomBetween(1.0f, 2.0f);
  // Gives a life of 0.4 to 1.5, shorter than any ambient bubble's.
  const float life = 0.4f + float(std::rand() % 10001) * 1.1e-4f;
  if (texture < 0) return;
  // The bubble starts with the faster particle's motion.
  const Orvane::FluidParticle& faster = p.mVelocity.dot(p.mVelocity) > n.mVelocity.dot(n.mVelocity) ? p : n;
  int index = -1;
  if (!mBubbles->addParticle(1.0f, faster.mPosition, faster.mPreviousPosition, 0.0f,
                             Orvane::Vector2(size, -size), Orvane::Vector2(), Orvane::Vector2(), life, 0.0f,
                             texture, index))
    return;
  mBubbles->mParticles[size_t(index)].mEndSize = Orvane::Vector2();
}

}  // namespace Zelvo
