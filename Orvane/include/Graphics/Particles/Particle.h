// A slot of the general particle pool: a sized, rotating, textured quad that grows, shrinks and fades
// over its lifetime (ParticleSet computes size and colour at an age from these fields).
#pragma once

#include "Graphics/Color.h"
#include "Graphics/Particles/BaseParticle.h"

namespace Orvane {

struct Particle : public BaseParticle {
  // The template slot: size (1, 1), lifetime and total lifetime -1, fade time 0.1, the rest 0.
  Particle();

  // What the full add sets beyond the motion: angle, sizes, lifetimes, spin, texture, the owner's
  // flag and a fade time of 0.5. Draw offset, start size, fade-in, apex and ease keep the slot's values.
  void spawnQuad(float angle, const Vector2& size, const Vector2& endSize, float lifetime, float omega,
                 int textureIndex, bool userFlag);

  float angleRadians() const;
  // The draw offset turned by the angle: where the quad's centre lies from the position.
  Vector2 rotatedDrawOffset() const;
  // Each channel times factor, truncated and clamped to 0..255.
  static Color scaledColor(const Color& tint, float factor);

  Vector2 mDrawOffset;
  Vector2 mStartSize;
  Vector2 mEndSize;
  // Degrees.
  float mAngle;
  float mTotalLifetime;
  // Degrees added per update, not per second.
  float mOmega;
  float mFadeTime;
  float mFadeInTime;
  int mTextureIndex;
  // Ages (s) bounding the stretch of life at full size.
  float mApexStart;
  float mApexEnd;
  uint8_t mStartEase;
  uint8_t mEndEase;
};

}  // namespace Orvane
