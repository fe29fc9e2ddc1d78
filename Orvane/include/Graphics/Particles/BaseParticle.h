// The head every particle slot starts with: Verlet state, accumulated force, size, mass and the
// lifetime. The pools own the slots; their owners read and write the fields directly.
#pragma once

#include <cstdint>

#include "Math/Vector2.h"

namespace Orvane {

struct BaseParticle {
  // Size (1, 1), lifetime -1 (lives until removed), everything else 0.
  BaseParticle();

  // What every add sets: the motion, mass and inverse mass, alive. Mass 0 gets inverse mass 0, so a
  // massless particle ignores forces instead of turning them into infinities.
  void spawn(float mass, const Vector2& pos, const Vector2& oldPos, const Vector2& vel, const Vector2& force);
  // 1 / mass, or 0 for mass 0.
  static float inverseOf(float mass);
  // Moves a trail of older positions one place (the oldest drops out) and makes position its
  // newest point: what fluid drops and ribbons do once a frame.
  template <int N>
  static void pushTrail(Vector2 (&trail)[N], const Vector2& position) {
    for (int k = N - 1; k > 0; --k) trail[k] = trail[k - 1];
    trail[0] = position;
  }

  Vector2 mPosition;
  Vector2 mPreviousPosition;
  // Displacement of the last step over its dt.
  Vector2 mVelocity;
  // Applied by the next step, then cleared.
  Vector2 mForce;
  Vector2 mSize;
  float mMass;
  float mInverseMass;
  // Seconds left; -1 lives until removed.
  float mLifetime;
  uint8_t mAlive;
  uint8_t mUserFlag;
};

}  // namespace Orvane
