// A slot of the fluid pool. The engine integrates it and draws it as a teardrop; the fluid
// simulation owns everything after the base: it shifts the trail once a frame and writes density,
// temperature, colour blend and fluid type.
#pragma once

#include "Graphics/Particles/BaseParticle.h"

namespace Orvane {

struct FluidParticle : public BaseParticle {
  static constexpr int TRAIL_LENGTH = 8;

  // All zero apart from the base's size (1, 1) and lifetime -1.
  FluidParticle();

  // Older positions, newest first; the drawn drop stretches toward them.
  Vector2 mTrail[TRAIL_LENGTH];
  float mDensity;
  float mNearDensity;
  // Negative cold, 0 neutral, positive hot.
  float mTemperature;
  // 0..1 toward the third colour the vertex writer is given.
  float mColorBlend;
  // Compared with the fluid type a draw asks for.
  int mFluidType;
  // The simulation's own word: the fluid cell whose list holds the particle.
  int mCellIndex;
};

}  // namespace Orvane
