// The position-Verlet step shared by every particle pool: the motion lives in the difference of the
// current and previous positions, so a particle keeps its speed without a stored velocity.
#pragma once

#include "Math/Vector2.h"

namespace Orvane {

class VerletIntegrator {
public:
  VerletIntegrator();

  // One step: p' = p + (p - q) * (1 - damping) + accel * dt^2, q becomes p, velocity becomes the
  // displacement over dt. The caller passes the force already multiplied by the inverse mass. A step
  // of no time (or a negative or NaN one) changes nothing, so velocity never divides by zero.
  // Inline: the pools call it once per particle per step.
  void integrateParticle(Vector2& position, Vector2& previousPosition, Vector2& velocity,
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

  float mDamping;
};

}  // namespace Orvane
