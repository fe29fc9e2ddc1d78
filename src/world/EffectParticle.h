// One effect particle as the world's stages describe it, and the draws they share. Every add is
// judged by its result: a full set, or a device that refuses effects, gives no particle, and the
// caller writes nothing more.
#pragma once

#include <cstdlib>

#include "Graphics/Particles/ParticleSet.h"
#include "Math/Vector2.h"
#include "Math/VectorTools.h"

namespace Zelvo {

struct EffectParticle {
  float mass = 1.0f;
  Orvane::Vector2 position;
  Orvane::Vector2 previous;
  float angle = 0.0f;
  Orvane::Vector2 size;
  Orvane::Vector2 velocity;
  Orvane::Vector2 force;
  float lifetime = 0.0f;
  float omega = 0.0f;
  int texture = 0;
  bool gravity = true;
  // Without one the particle keeps its size.
  bool hasEndSize = false;
  Orvane::Vector2 endSize;

  // R: rand() % 10001, drawn fresh for each use.
  static float draw() { return float(std::rand() % 10001); }
  // Uniform in [low, high] in steps of 1/10000 of the range.
  static float uniform(float low, float high) { return low + (high - low) * draw() * 0.0001f; }
  // Components uniform in [-1, 1], scaled to length 1.
  static Orvane::Vector2 randomDirection() {
    const float x = uniform(-1.0f, 1.0f);
    return Orvane::VectorTools::unitOrSelf(Orvane::Vector2(x, uniform(-1.0f, 1.0f)));
  }
  // A whole number of degrees, 0..359.
  static float randomAngle() { return float(std::rand() % 360); }
  // (rand() % (high - low) + low) degrees in radians, negated on an even draw.
  static float angularSpeed(int low, int high) {
    const float degrees = float(std::rand() % (high - low) + low);
    const float radians = degrees * 0.017453292f;
    return std::rand() % 2 == 0 ? -radians : radians;
  }

  // The slot, or -1 when the set is missing, full or refuses effects.
  int emit(Orvane::ParticleSet* set) const {
    int index = -1;
    if (!set) return -1;
    if (!set->addParticle(mass, position, previous, angle, size, velocity, force, lifetime, omega, texture,
                          gravity, hasEndSize ? endSize : size, false, index))
      return -1;
    return index;
  }
};

}  // namespace Zelvo
