/*
 * Sets up the quad part of a particle and derives the rotated offset and scaled tint used to draw
 * it.
 */
#include "Graphics/Particles/Particle.h"

#include <cmath>

namespace Orvane {

namespace {

// Clamped in float first: a large factor must not overflow the integer conversion.
int scaledChannel(uint8_t channel, float factor) {
  const float v = float(channel) * factor;
  // Written as a negated test so that NaN gives 0 too and never reaches the integer conversion.
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : int(v);
}

}  // namespace

Particle::Particle()
    : mAngle(0.0f),
      mTotalLifetime(-1.0f),
      mOmega(0.0f),
      mFadeTime(0.1f),
      mFadeInTime(0.0f),
      mTextureIndex(0),
      mApexStart(0.0f),
      mApexEnd(0.0f),
      mStartEase(0),
      mEndEase(0) {}

void Particle::spawnQuad(float angle, const Vector2& size, const Vector2& endSize, float lifetime,
                         float omega, int textureIndex, bool userFlag) {
  mAngle = angle;
  mSize = size;
  mEndSize = endSize;
  mLifetime = lifetime;
  // Both lifetimes start equal; the particle's age is later read as total minus remaining, so it
  // begins at 0.
  mTotalLifetime = lifetime;
  mOmega = omega;
  mTextureIndex = textureIndex;
  mUserFlag = userFlag ? 1 : 0;
  // Replaces the constructor's 0.1 on each spawn; a caller wanting another fade time must set it
  // afterwards.
  mFadeTime = 0.5f;
}

float Particle::angleRadians() const {
  return mAngle * 0.017453292f;
}

Vector2 Particle::rotatedDrawOffset() const {
  const float radians = angleRadians();
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // Turns the offset with the quad: (1, 0) at 90 degrees becomes about (0, 1).
  return Vector2(mDrawOffset.x * c - mDrawOffset.y * s, mDrawOffset.x * s + mDrawOffset.y * c);
}

Color Particle::scaledColor(const Color& tint, float factor) {
  return Color(scaledChannel(tint.r, factor), scaledChannel(tint.g, factor), scaledChannel(tint.b, factor),
               scaledChannel(tint.a, factor));
}

}  // namespace Orvane
