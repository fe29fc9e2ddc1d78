/*
 * Tallies newly made particles in the world's two effect sets by texture index, and ties smoke and
 * pulses to bombs and switches by position. afterStep hands each set that exists to scan, which
 * adds to the running totals that print writes out. It has to run after every step, because a
 * particle is recognised only while its lifetime still equals its total lifetime.
 */
#include "EffectCount.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/Particles/ParticleSet.h"
#include "world/objects/InteractiveObject.h"
#include "world/World.h"

namespace ZelvoTools {

namespace {

// Compared with mTextureIndex in scan, so these must agree with the indices the world's effects
// use.
constexpr int kSmoke = 36;
constexpr int kPulse = 51;
constexpr int kBigDrop = 110;
constexpr int kDrop = 111;
constexpr int kGlint = 112;

}  // namespace

// Tests each axis on its own: 2.00005 matches 2.0, while 2.001 does not.
bool EffectCount::at(const Orvane::Vector2& a, const Orvane::Vector2& b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

void EffectCount::scan(Zelvo::World& world, Orvane::ParticleSet& set, long step) {
  int rings = 0;
  // Clamped to the array, so an empty set gives -1 and the loop never runs.
  const int last = std::min(set.mHighestLiveIndex, int(set.mParticles.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    const Orvane::Particle& p = set.mParticles[size_t(i)];
    if (!p.mAlive || p.mLifetime != p.mTotalLifetime) continue;
    switch (p.mTextureIndex) {
      case kSmoke:
        // Counts matches, not particles: smoke lying on two lit bombs adds two, and smoke on no
        // bomb or switch adds nothing.
        for (Zelvo::InteractiveObject* bomb : world.mLitBombs)
          if (at(p.mPosition, bomb->getWorldPosition())) ++mFuseSmoke;
        for (Zelvo::InteractiveObject* sw : world.mActiveSwitches)
          if (at(p.mPosition, sw->getWorldPosition())) ++mSwitchSmoke;
        break;
      case kPulse:
        // Each pulse particle is a ring, whether or not a switch lies under it.
        ++rings;
        for (Zelvo::InteractiveObject* object : world.mObjects)
          if (object->mType == Zelvo::IOT_Switch && at(p.mPosition, object->getWorldPosition())) {
            ++mPulses;
            std::printf("step=%ld switch %s pulse", step, object->getName() ? object->getName() : "");
            std::printf("\n");
          }
        break;
      case kDrop:
        ++mIcicleDrops;
        break;
      case kGlint:
        ++mGlints;
        break;
      case kBigDrop:
        ++mBigDrops;
        break;
      default:
        break;
    }
  }
  mRings += rings;
}

void EffectCount::afterStep(Zelvo::World& world, long step) {
  if (world.mEffectParticles) scan(world, *world.mEffectParticles, step);
  if (world.mTopParticles) scan(world, *world.mTopParticles, step);
}

void EffectCount::print() const {
  std::printf(
      "effects fuse_smoke=%ld switch_smoke=%ld pulses=%ld rings=%ld icicle_drops=%ld glints=%ld "
      "big_drops=%ld\n",
      mFuseSmoke, mSwitchSmoke, mPulses, mRings, mIcicleDrops, mGlints, mBigDrops);
}

}  // namespace ZelvoTools
