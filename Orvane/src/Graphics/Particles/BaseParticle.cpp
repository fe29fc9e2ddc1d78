/*
 * Holds the state that particle kinds share: construction leaves a particle dead, and spawn sets
 * its motion and marks it alive.
 */
#include "Graphics/Particles/BaseParticle.h"

namespace Orvane {

BaseParticle::BaseParticle()
    : mSize(1.0f, 1.0f), mMass(0.0f), mInverseMass(0.0f), mLifetime(-1.0f), mAlive(0), mUserFlag(0) {}

void BaseParticle::spawn(float mass, const Vector2& pos, const Vector2& oldPos, const Vector2& vel,
                         const Vector2& force) {
  mPosition = pos;
  mPreviousPosition = oldPos;
  mVelocity = vel;
  mForce = force;
  mMass = mass;
  mInverseMass = inverseOf(mass);
  mAlive = 1;
}

float BaseParticle::inverseOf(float mass) {
  // Mass 0 gives inverse 0 instead of infinity; mass 4 gives 0.25.
  return mass == 0.0f ? 0.0f : 1.0f / mass;
}

}  // namespace Orvane
