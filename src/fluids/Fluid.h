// One of the six fluids of a level: its parameters, copied once from ZC::FluidDescriptions, and
// its particle pool, which the owning Zelvo::Fluids creates and deletes.
#pragma once

#include "Graphics/Particles/FluidParticleSet.h"
#include "game/ZC.h"

namespace Zelvo {

struct Fluid {
  ZC::FluidDescription description;
  Orvane::FluidParticleSet* particles = nullptr;
  // Set by every add and change into this fluid; never cleared.
  bool hasParticles = false;
};

}  // namespace Zelvo
