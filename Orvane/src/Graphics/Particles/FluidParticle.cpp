/*
 * Zeroes the fluid values of a new particle, type and cell index included.
 */
#include "Graphics/Particles/FluidParticle.h"

namespace Orvane {

FluidParticle::FluidParticle()
    : mDensity(0.0f),
      mNearDensity(0.0f),
      mTemperature(0.0f),
      mColorBlend(0.0f),
      mFluidType(0),
      mCellIndex(0) {}

}  // namespace Orvane
