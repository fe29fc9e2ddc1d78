// Counts, with --events, the effect particles the step sends out on behalf of level objects:
// smoke from lit fuses and from switches that are on, the pulse rings of flipped switches (each
// pulse is printed as "step=N switch NAME pulse"), and the icicles' drops and glints.
// A particle is counted on the step it was made: alive and not yet aged.
#pragma once

#include "Math/Vector2.h"

namespace Orvane {
class ParticleSet;
}

namespace Zelvo {
class World;
}

namespace ZelvoTools {

class EffectCount {
public:
  void afterStep(Zelvo::World& world, long step);
  // "effects fuse_smoke=A switch_smoke=B pulses=C rings=D icicle_drops=E glints=F big_drops=G"
  void print() const;

private:
  static bool at(const Orvane::Vector2& a, const Orvane::Vector2& b);
  void scan(Zelvo::World& world, Orvane::ParticleSet& set, long step);

  long mFuseSmoke = 0;
  long mSwitchSmoke = 0;
  long mPulses = 0;
  long mRings = 0;
  long mIcicleDrops = 0;
  long mGlints = 0;
  long mBigDrops = 0;
};

}  // namespace ZelvoTools
