/*
 * Keeps textured quad particles in pooled slots, ages, spins and moves them, and draws them
 * through a SpriteBatch. The addParticle overloads fill in defaults and end in the longest one,
 * which claims a slot. updateParticles runs the live slots and then notifies the update callback.
 * drawParticles takes size and colour from the particle's age, except for those with lifetime -1,
 * which keep both.
 */
#include "Graphics/Particles/ParticleSet.h"

#include <cmath>

#include "IO/PlatformManager.h"

namespace Orvane {

namespace {

const float kQuarterWave = 1.5707964f;

// 0 when the span is not positive, so a particle that reaches its end at once keeps a finite size.
float fraction(float part, float span) {
  return span > 0.0f ? part / span : 0.0f;
}

}  // namespace

ParticleSet::ParticleSet() : ParticleSet(0) {}

ParticleSet::ParticleSet(unsigned n, SlotBuild build)
    : ParticlePool<Particle>(n, -1, build), mOmegaFactor(1.0f) {}

bool ParticleSet::_lowMemoryDevice() {
  return PlatformManager::getInstancePtr()->mMemoryClass <= 128;
}

bool ParticleSet::addParticle(float mass, const Vector2& pos, float angle, const Vector2& size, int& index) {
  // Equal positions mean it starts at rest, and lifetime -1 marks it as unlimited for drawing.
  return addParticle(mass, pos, pos, angle, size, Vector2(), Vector2(), -1.0f, 0.0f, 0, true, size, false,
                     index);
}

bool ParticleSet::addParticle(float mass, const Vector2& pos, const Vector2& oldPos, float angle,
                              const Vector2& size, const Vector2& vel, const Vector2& force, float lifetime,
                              float omega, int textureIndex, int& index) {
  return addParticle(mass, pos, oldPos, angle, size, vel, force, lifetime, omega, textureIndex, true, size,
                     false, index);
}

bool ParticleSet::addParticle(float mass, const Vector2& pos, const Vector2& oldPos, float angle,
                              const Vector2& size, const Vector2& vel, const Vector2& force, float lifetime,
                              float omega, int textureIndex, bool userFlag, int& index) {
  return addParticle(mass, pos, oldPos, angle, size, vel, force, lifetime, omega, textureIndex, userFlag,
                     size, false, index);
}

bool ParticleSet::addParticle(float mass, const Vector2& pos, const Vector2& oldPos, float angle,
                              const Vector2& size, const Vector2& vel, const Vector2& force, float lifetime,
                              float omega, int textureIndex, bool userFlag, const Vector2& endSize, bool,
                              int& index) {
  // Checked before a slot is taken, so a refusal uses up nothing; index is then left unwritten.
  if (_lowMemoryDevice()) return false;
  Particle* p = _takeFreeSlot(index);
  if (p == nullptr) return false;
  p->spawn(mass, pos, oldPos, vel, force);
  p->spawnQuad(angle, size, endSize, lifetime, omega, textureIndex, userFlag);
  return true;
}

void ParticleSet::updateParticles(float dt) {
  if (!(dt > 0.0f)) return;
  const int last = _lastVisitedIndex();
  for (int i = 0; i <= last; ++i) {
    Particle& p = mParticles[i];
    if (!p.mAlive) continue;
    // Expiry comes first, so a particle that ends in this step is neither turned nor moved.
    if (_expired(i, dt)) continue;
    if (p.mOmega != 0.0f) {
      // Damping and turning happen once per update and do not depend on dt.
      p.mOmega *= mOmegaFactor;
      p.mAngle += p.mOmega;
    }
    _integrate(p, dt);
  }
  UpdateCallbackParameters parameters = {this};
  _notifyUpdated(parameters);
}

void ParticleSet::drawParticles(SpriteBatch& batch, const std::vector<SharedPtr<Texture> >& textures,
                                const Color& tint, int layer) {
  const int last = _lastVisitedIndex();
  for (int i = 0; i <= last; ++i) {
    const Particle& p = mParticles[i];
    // A texture index outside the list skips the particle instead of reading past the vector.
    if (!p.mAlive || p.mTextureIndex < 0 || p.mTextureIndex >= int(textures.size())) continue;
    const Vector2 centre = p.mPosition + p.rotatedDrawOffset();
    const bool unlimited = p.mLifetime == -1.0f;
    batch.drawQuad(layer, textures[p.mTextureIndex], centre, p.angleRadians(),
                   unlimited ? p.mSize : getParticleSize(i), unlimited ? tint : _getParticleColor(&p, tint),
                   VCBM_MODULATE);
  }
}

// Grows from start size to size until mApexStart, holds until mApexEnd, then moves to the end
// size. With total 4 and apex 1 to 3, age 0.5 is halfway up, or 0.707 with easing; age 3.5 is
// halfway to the end size, or 0.293 with easing. An apex of 0 to 0 skips the first two phases.
Vector2 ParticleSet::getParticleSize(int i) const {
  const Particle& p = mParticles[i];
  const float age = p.mTotalLifetime - p.mLifetime;
  if (age < p.mApexStart) {
    const float u = fraction(age, p.mApexStart);
    const float t = p.mStartEase ? std::sin(u * kQuarterWave) : u;
    return p.mStartSize + (p.mSize - p.mStartSize) * t;
  }
  if (age < p.mApexEnd) return p.mSize;
  const float u = fraction(age - p.mApexEnd, p.mTotalLifetime - p.mApexEnd);
  const float t = p.mEndEase ? 1.0f - std::cos(u * kQuarterWave) : u;
  return p.mSize + (p.mEndSize - p.mSize) * t;
}

Color ParticleSet::_getParticleColor(const Particle* p, const Color& tint) const {
  const float age = p->mTotalLifetime - p->mLifetime;
  // With fade-in time 0, a positive age gives infinity and goes straight to the fade-out branch.
  const float u = age / p->mFadeInTime;
  float factor = 0.0f;
  if (u > 0.0f && u < 1.0f) {
    factor = u;
  } else if (u >= 1.0f) {
    // Avoids dividing by zero: no fade-out means the plain tint.
    if (p->mFadeTime == 0.0f) return tint;
    // With a fade time of 0.5, a remaining lifetime of 0.25 gives 0.5; larger products are limited
    // in scaledColor.
    factor = p->mLifetime / p->mFadeTime;
  }
  return Particle::scaledColor(tint, factor);
}

}  // namespace Orvane
