// A slot of the ribbon pool: a Particle carrying N trail points that the ribbon set draws as one
// strip. The set places every trail point at the spawn position; the owner moves them afterwards.
#pragma once

#include "Graphics/Particles/Particle.h"

namespace Orvane {

template <int N>
struct RibbonParticle : public Particle {
  static_assert(N >= 2, "a ribbon needs two trail points for a direction");

  RibbonParticle() : mTrailCount(N), mUserValue(0.0f), mUserInt(1) {}

  int mTrailCount;
  Vector2 mTrail[N];
  // Free for the owner: 0 at spawn.
  float mUserValue;
  // Free for the owner: 1 in a fresh slot, kept by adds.
  int mUserInt;
};

}  // namespace Orvane
