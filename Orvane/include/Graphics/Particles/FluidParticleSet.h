// The fluid simulation's particle storage: one pool per fluid, the Verlet step of its particles and
// the writer of their vertices, each particle a teardrop of 10 vertices stretched along its trail,
// straight into the caller's array. The simulation owns the vertex array and draws each drop's own
// six triangles of it.
#pragma once

#include "Graphics/Color.h"
#include "Graphics/Particles/FluidParticle.h"
#include "Graphics/Particles/ParticlePool.h"
#include "Graphics/PositionTextureColorVert.h"

namespace Orvane {

class FluidParticleSet : public ParticlePool<FluidParticle> {
public:
  static constexpr int VERTS_PER_PARTICLE = 10;

  struct UpdateCallbackParameters {
    FluidParticleSet* particleSet;
  };

  // No slots until initParticles; highest live index 0 (slot 0 is always examined).
  FluidParticleSet();
  explicit FluidParticleSet(unsigned n, SlotBuild build = SB_AtOnce);

  // The particle starts at rest, or moving by pos - oldPos per step. Density, temperature and the
  // simulation's word start at 0, the whole trail at pos; colour blend and fluid type keep what the
  // slot held. False with index -1 when the pool is full.
  bool addParticle(float mass, const Vector2& pos, const Vector2& size, int& index);
  bool addParticle(float mass, const Vector2& pos, const Vector2& oldPos, const Vector2& size,
                   const Vector2& vel, const Vector2& force, int& index);

  // Applies each live particle's force through the Verlet step; no ageing here. A dt that is not
  // positive changes nothing.
  void updateParticles(float dt);

  // Both writers take the live particles of one fluid type whose slot index i passes the stride
  // rule (i % stride == 0 with everyNth, != 0 without; stride at least 1), and append 10 vertices
  // each at verts[count], adding to count. trailIndex (clamped 0..7) picks the trail point the drop
  // stretches toward; r widens it. The caller sizes verts for 10 per drawn particle.
  //
  // Colour from density: low to high over the density range, then toward blend by the colour blend.
  void drawIntoVertBuffer(PositionTextureColorVert* verts, int& count, Color low, Color high,
                          float densityLow, float densityHigh, int stride, bool everyNth, int trailIndex,
                          float r, Color blend, int fluidType) const;
  // Colour from the temperature's sign; a hot particle's widening above 0.5 becomes 1.
  void drawIntoVertBuffer(PositionTextureColorVert* verts, int& count, Color cold, Color neutral, Color hot,
                          int stride, bool everyNth, int trailIndex, float r, int fluidType) const;

  // One teardrop: head circle of radius h + r around P, narrowing through A toward B.
  static void _drawIntoVertBuffer(PositionTextureColorVert* verts, int& count, const Color& color,
                                  const Vector2& P, const Vector2& A, const Vector2& B, float h, float r);

  // Unit directions and UVs of the eight drop vertices, in strip order (tail, middle pair, head).
  static const Vector2 mTeardropOffsets[8];
  static const Vector2 mTeardropUVs[8];

private:
  // The walk both writers share; colourOf(particle, r) gives a drop's colour and may change r.
  template <typename ColourOf>
  void _writeDrops(PositionTextureColorVert* verts, int& count, int stride, bool everyNth, int trailIndex,
                   float r, int fluidType, ColourOf colourOf) const;
};

}  // namespace Orvane
