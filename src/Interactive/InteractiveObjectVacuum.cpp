// The vacuum polygon and the default fluid response arrive with the fluid-collision stage; until
// then a requested vacuum stays requested (index 999) and particles are left alone.
#include "InteractiveObject.h"

namespace Zelvo {

void InteractiveObject::_buildVaccuum() {}

void InteractiveObject::particleHasCollided(Fluids*, const ParticleDescription&, int, bool& removeParticle) {
  removeParticle = false;
}

}  // namespace Zelvo
