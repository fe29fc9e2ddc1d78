// A spout's links to the objects beside it: the balloon it fills and the objects it forgets as
// they go. The balloon names its spout too; this file stands above both.
#include "world/objects/Spout.h"

#include <cstddef>

#include "game/ZC.h"
#include "world/objects/FluidConverter.h"
#include "world/objects/Generator.h"
#include "world/objects/WaterBalloon.h"

namespace Zelvo {

// The balloon takes the particle instead of the level; a full one takes nothing.
bool Spout::_fillBalloon(const QueuedParticle& entry) {
  const int fluid = emittedFluid(entry.fluid);
  if (fluid < 0 || fluid >= ZC::NUM_FLUID_TYPES || mBalloon->addFluidParticles(ZC::FluidType(fluid), 1) == 0)
    return false;
  _report(getWorldMouthPosition(0), fluid, entry.temperature);
  return true;
}

void Spout::notifyObjectDestroyed(InteractiveObject* other) {
  InteractiveObject::notifyObjectDestroyed(other);
  if (other == mConverter) mConverter = nullptr;
  if (other == mBalloon) mBalloon = nullptr;
  if (other->mType == IOT_Generator) removeGenerator(static_cast<Generator*>(other));
  if (other->mType != IOT_Spout) return;
  for (size_t i = mConnectedSpouts.size(); i-- > 0;) {
    if (mConnectedSpouts[i] != other) continue;
    mConnectedSpouts.erase(mConnectedSpouts.begin() + std::ptrdiff_t(i));
    mShareRanges.erase(mShareRanges.begin() + std::ptrdiff_t(i));
  }
}

}  // namespace Zelvo
