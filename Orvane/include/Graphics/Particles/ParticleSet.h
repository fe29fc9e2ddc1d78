// The general particle pool: sized, rotating, textured particles that age, grow and fade, drawn as
// quads through a sprite batch. Emitters, bubbles, splashes and screen effects each own one.
//
// On devices of memory class 128 or less (the platform manager's default of 64 included) these
// effects are left out: every add is refused, so owners must cope with an empty set.
#pragma once

#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/Particles/Particle.h"
#include "Graphics/Particles/ParticlePool.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"

namespace Orvane {

class ParticleSet : public ParticlePool<Particle> {
public:
  // What the update callback receives.
  struct UpdateCallbackParameters {
    ParticleSet* particleSet;
  };

  // Highest live index -1 until something is added.
  ParticleSet();
  explicit ParticleSet(unsigned n, SlotBuild build = SB_AtOnce);

  // Each add returns true with the slot in index; false with index -1 when the pool is full, and
  // false with index untouched on a low-memory device.
  bool addParticle(float mass, const Vector2& pos, float angle, const Vector2& size, int& index);
  bool addParticle(float mass, const Vector2& pos, const Vector2& oldPos, float angle, const Vector2& size,
                   const Vector2& vel, const Vector2& force, float lifetime, float omega, int textureIndex,
                   int& index);
  bool addParticle(float mass, const Vector2& pos, const Vector2& oldPos, float angle, const Vector2& size,
                   const Vector2& vel, const Vector2& force, float lifetime, float omega, int textureIndex,
                   bool userFlag, int& index);
  // The last bool is accepted and ignored.
  bool addParticle(float mass, const Vector2& pos, const Vector2& oldPos, float angle, const Vector2& size,
                   const Vector2& vel, const Vector2& force, float lifetime, float omega, int textureIndex,
                   bool userFlag, const Vector2& endSize, bool, int& index);

  // Ages every live particle (removing those whose time ran out, unintegrated), spins it by omega,
  // applies its force through the Verlet step; then calls the update callback. A dt that is not
  // positive changes nothing.
  void updateParticles(float dt);
  // Quads centred on position plus the rotated draw offset; textures are indexed by each particle's
  // texture index (a particle whose index is outside the list is not drawn).
  void drawParticles(SpriteBatch& batch, const std::vector<SharedPtr<Texture> >& textures, const Color& tint,
                     int layer);

  // Start size up to the apex, full size between apex start and end, end size at the end of life.
  Vector2 getParticleSize(int i) const;
  // The tint faded in after birth and out over the last fade-time seconds.
  Color _getParticleColor(const Particle* p, const Color& tint) const;

  float mOmegaFactor;

private:
  static bool _lowMemoryDevice();
};

}  // namespace Orvane
