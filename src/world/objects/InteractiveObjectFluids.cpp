/*
 * Pushes a fluid particle back to the surface of the polygon it entered, or pulls it if that
 * polygon is the vacuum. A particle's speed is the step from its previous to its current position,
 * so the bounce is made by rewriting both. The default handler never asks for the particle's
 * removal.
 */
#include "fluids/Fluids.h"
#include "world/objects/InteractiveObject.h"
#include "fluids/ParticleDescription.h"

namespace Zelvo {

namespace {

// Portals let particles sink this deep into them before pushing them out.
const float kPortalDepth = 2.0f;
const float kRestitution = 0.05f;

// The result points into the set's vector, so it must not be held across a change to that vector.
Orvane::FluidParticle* particleOf(Fluids* fluids, const ParticleDescription& d) {
  Orvane::FluidParticleSet* set = fluids ? fluids->getParticlesForFluid(d.fluid) : nullptr;
  if (!set || d.index < 0 || size_t(d.index) >= set->mParticles.size()) return nullptr;
  return &set->mParticles[size_t(d.index)];
}

}  // namespace

void InteractiveObject::particleHasCollided(Fluids* fluids, const ParticleDescription& particle,
                                            int shapeIndex, bool& removeParticle) {
  removeParticle = false;
  _handleCollision(fluids, particle, shapeIndex);
}

// Back onto the polygon's surface, keeping the sliding speed and 5 % of the speed into it.
void InteractiveObject::_handleCollision(Fluids* fluids, const ParticleDescription& particle,
                                         int shapeIndex) {
  Orvane::FluidParticle* p = particleOf(fluids, particle);
  if (!p || shapeIndex < 0 || size_t(shapeIndex) >= mGlobalShapes.size()) return;
  // The vacuum polygon isn't solid: particles inside it are never pushed out.
  if (shapeIndex == mVacuumShapeIndex) {
    if (mVacuumOn && particle.fluid == ZC::FT_WATER) applyVacuumForce(p);
    return;
  }
  const Orvane::Vector2 position = p->mPosition;
  const Orvane::Vector2 previous = p->mPreviousPosition;
  if (_hasVacuumShape() && shapeContains(position, mVacuumShapeIndex)) applyVacuumForce(p);
  Orvane::Vector2 c, n;
  const float distance = getClosestPointOnShape(position, shapeIndex, c, n);
  if (mType == IOT_Portal && distance > kPortalDepth) return;
  p->mPosition = c;
  const Orvane::Vector2 moved = position - previous;
  const float r = n.dot(moved);
  // Already moving outward or along the surface, so only the position needed correcting.
  if (r >= 0) return;
  // With n = (0, 1) and a step of (3, -4), r is -4 and the mirrored step is (3, 4). The sliding 3
  // stays whole and the 4 shrinks to 0.2, so the previous position becomes c - (3, 0.2).
  const Orvane::Vector2 v = moved - n * (2 * r);
  const Orvane::Vector2 tangent(-n.y, n.x);
  p->mPreviousPosition = c - (tangent * v.dot(tangent) + n * (kRestitution * v.dot(n)));
}

}  // namespace Zelvo
