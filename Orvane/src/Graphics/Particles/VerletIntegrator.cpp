#include "Graphics/Particles/VerletIntegrator.h"

namespace Orvane {

VerletIntegrator::VerletIntegrator() : mDamping(0.0001f) {}

void VerletIntegrator::integrateParticle(Vector2& position, Vector2& previousPosition, Vector2& velocity,
                                         const Vector2& accel, const float& dt) const {
  if (!(dt > 0.0f)) return;
  const float keep = 1.0f - mDamping;
  const float dt2 = dt * dt;
  const Vector2 before = position;
  position.x = before.x + (before.x - previousPosition.x) * keep + accel.x * dt2;
  position.y = before.y + (before.y - previousPosition.y) * keep + accel.y * dt2;
  previousPosition = before;
  velocity.x = (position.x - before.x) / dt;
  velocity.y = (position.y - before.y) / dt;
}

}  // namespace Orvane
