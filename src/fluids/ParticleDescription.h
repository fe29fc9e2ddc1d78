// The address of one fluid particle: its fluid (ZC::FluidType) and its slot in that fluid's set,
// passed between the fluids, the world and level objects. Valid only while the particle lives: a
// freed slot is reused, the most recently freed first, and nobody is told.
#pragma once

namespace Zelvo {

struct ParticleDescription {
  ParticleDescription() : fluid(0), index(-1), alive(false) {}
  ParticleDescription(int fluid_, int index_, bool alive_ = true)
      : fluid(fluid_), index(index_), alive(alive_) {}

  // The flag is a snapshot taken when the description was made; it plays no part in identity.
  bool operator==(const ParticleDescription& o) const { return fluid == o.fluid && index == o.index; }
  bool operator!=(const ParticleDescription& o) const { return !(*this == o); }

  int fluid;
  int index;
  bool alive;
};

}  // namespace Zelvo
