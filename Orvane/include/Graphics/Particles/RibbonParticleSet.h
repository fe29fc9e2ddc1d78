// The ribbon pool: particles that age like ParticleSet's and are drawn as one textured strip along
// their N trail points (the wind and fan effects). The set places the trail at spawn and never moves
// it; the owner shifts the points. Only N = 10 is built.
#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/Particles/ParticlePool.h"
#include "Graphics/Particles/RibbonParticle.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"

namespace Orvane {

template <int N>
class RibbonParticleSet : public ParticlePool<RibbonParticle<N> > {
public:
  static constexpr unsigned STRIP_VERTEX_COUNT = 2 * N + 2;

  struct UpdateCallbackParameters {
    RibbonParticleSet* particleSet;
  };

  explicit RibbonParticleSet(unsigned n, SlotBuild build = SB_AtOnce);

  // As ParticleSet's full add (end size = size, fade time 0.5, user flag 1), every trail point at pos
  // and the owner's float 0; devices of every memory class get ribbons. False with index -1 when full.
  bool addParticle(float mass, const Vector2& pos, const Vector2& oldPos, float angle, const Vector2& size,
                   const Vector2& vel, const Vector2& force, float lifetime, float omega, int textureIndex,
                   int& index);

  // Ageing and removal, force through the Verlet step; no spin. A dt that is not positive changes nothing.
  void updateParticles(float dt);
  // A particle without lifetime is one quad; the others are strips of 2N + 2 vertices, size x wide,
  // size y added at the ends, faded by lifetime over fade time.
  void drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& tint, int layer);

  // Scratch of the strip being drawn.
  Vector2 mStripPositions[STRIP_VERTEX_COUNT];
  Vector2 mStripUVs[STRIP_VERTEX_COUNT];
  Color mStripColors[STRIP_VERTEX_COUNT];

private:
  void _fillStrip(const RibbonParticle<N>& p, const Color& color);
};

extern template class RibbonParticleSet<10>;

}  // namespace Orvane
