/*
 * Shifts each live particle's trail back one place per call and puts its current position in
 * front.
 */
#include "Fluids.h"

namespace Zelvo {

void Fluids::updatePerFrame(float) {
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    const int last = _lastLiveSlot(f);
    Orvane::FluidParticle* slots = mParticleBase[f];
    for (int i = 0; i <= last; ++i) {
      Orvane::FluidParticle& p = slots[i];
      if (!p.mAlive) continue;
      // Runs from the tail, so each entry is copied before it is overwritten.
      for (int k = Orvane::FluidParticle::TRAIL_LENGTH - 1; k > 0; --k) p.mTrail[k] = p.mTrail[k - 1];
      p.mTrail[0] = p.mPosition;
    }
  }
}

}  // namespace Zelvo
