/*
 * Runs a pool of particles that each pull a ribbon of N trail points behind them. Adding a
 * particle claims a slot and collapses its trail onto the spawn point, updating ages and
 * integrates the live slots and then notifies listeners, and drawing turns each trail into one
 * textured triangle strip. The strip arrays are members shared by the whole set and are
 * overwritten for each particle, so a strip has to go to the batch before the next one is filled.
 */
#include "Graphics/Particles/RibbonParticleSet.h"

#include <cstdint>
#include <cstring>

namespace Orvane {

namespace {

// The classic bit-trick estimate with one Newton step. For 0 it gives a finite value, so a zero
// direction stays zero instead of becoming NaN.
float fastInverseSqrt(float x) {
  uint32_t bits;
  // Copying the bytes reads the float's bit pattern without breaking the aliasing rules, as a
  // pointer cast would.
  std::memcpy(&bits, &x, sizeof bits);
  bits = 0x5f3759dfu - (bits >> 1);
  float y;
  std::memcpy(&y, &bits, sizeof y);
  return y * (1.5f - 0.5f * x * y * y);
}

}  // namespace

template <int N>
RibbonParticleSet<N>::RibbonParticleSet(unsigned n, SlotBuild build)
    : ParticlePool<RibbonParticle<N> >(n, 0, build) {
  for (unsigned i = 0; i < STRIP_VERTEX_COUNT; ++i) mStripColors[i] = Color(0, 0, 0, 255);
}

template <int N>
bool RibbonParticleSet<N>::addParticle(float mass, const Vector2& pos, const Vector2& oldPos, float angle,
                                       const Vector2& size, const Vector2& vel, const Vector2& force,
                                       float lifetime, float omega, int textureIndex, int& index) {
  RibbonParticle<N>* p = this->_takeFreeSlot(index);
  if (p == nullptr) return false;
  p->spawn(mass, pos, oldPos, vel, force);
  p->spawnQuad(angle, size, size, lifetime, omega, textureIndex, true);
  // Without this the points would keep whatever the slot held before, and the first strip would
  // stretch from there.
  for (Vector2& point : p->mTrail) point = pos;
  p->mUserValue = 0.0f;
  return true;
}

template <int N>
void RibbonParticleSet<N>::updateParticles(float dt) {
  // Written as a negated test so that NaN is rejected too. A zero step also skips the update
  // notification.
  if (!(dt > 0.0f)) return;
  const int last = this->_lastVisitedIndex();
  for (int i = 0; i <= last; ++i) {
    RibbonParticle<N>& p = this->mParticles[i];
    if (!p.mAlive) continue;
    if (this->_expired(i, dt)) continue;
    this->_integrate(p, dt);
  }
  UpdateCallbackParameters parameters = {this};
  this->_notifyUpdated(parameters);
}

template <int N>
void RibbonParticleSet<N>::drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture,
                                         const Color& tint, int layer) {
  const int last = this->_lastVisitedIndex();
  for (int i = 0; i <= last; ++i) {
    const RibbonParticle<N>& p = this->mParticles[i];
    if (!p.mAlive) continue;
    if (p.mLifetime == -1.0f) {
      batch.drawQuad(layer, texture, p.mPosition + p.rotatedDrawOffset(), p.angleRadians(), p.mSize, tint,
                     VCBM_MODULATE);
      continue;
    }
    // The -1 lifetime has to be handled above, or this ratio would turn negative.
    _fillStrip(p, Particle::scaledColor(tint, p.mLifetime / p.mFadeTime));
    batch.drawVerts(layer, texture, STRIP_VERTEX_COUNT, false, mStripPositions, mStripUVs, mStripColors,
                    VCBM_MODULATE);
  }
}

template <int N>
void RibbonParticleSet<N>::_fillStrip(const RibbonParticle<N>& p, const Color& color) {
  const Vector2 offset = p.rotatedDrawOffset();
  const float halfWidth = p.mSize.x / 2;
  const float halfEnd = p.mSize.y / 2;
  for (int j = 0; j < N; ++j) {
    // The last point has no successor, so it borrows the direction of the segment before it: with
    // N = 10, points 8 and 9 both use trail[8] - trail[9].
    const Vector2 D = j < N - 1 ? p.mTrail[j] - p.mTrail[j + 1] : p.mTrail[j - 1] - p.mTrail[j];
    const Vector2 n = D * fastInverseSqrt(D.lengthSquared());
    const Vector2 C = p.mTrail[j] + offset;
    // (-n.y, n.x) is n turned by a quarter. With n = (1, 0) and halfWidth 4, left is C + (0, 4)
    // and right is C - (0, 4).
    Vector2 left(C.x - n.y * halfWidth, C.y + n.x * halfWidth);
    Vector2 right(C.x + n.y * halfWidth, C.y - n.x * halfWidth);
    // The caps lengthen the ribbon by halfEnd beyond its first and last point.
    if (j == 0 || j == N - 1) {
      const Vector2 cap = n * (j == 0 ? halfEnd : -halfEnd);
      left += cap;
      right += cap;
    }
    const float v = float(j) / float(N - 1);
    mStripPositions[1 + 2 * j] = left;
    mStripPositions[2 + 2 * j] = right;
    mStripUVs[1 + 2 * j] = Vector2(1.0f, v);
    mStripUVs[2 + 2 * j] = Vector2(0.0f, v);
    mStripColors[1 + 2 * j] = color;
    mStripColors[2 + 2 * j] = color;
  }
  // The end vertices are doubled so that strips appended to one batch are joined by triangles of
  // zero area. For N = 10 the real vertices fill 1 to 20, and the copies go to 0 and 21.
  mStripPositions[0] = mStripPositions[1];
  mStripUVs[0] = mStripUVs[1];
  mStripColors[0] = mStripColors[1];
  mStripPositions[2 * N + 1] = mStripPositions[2 * N];
  mStripUVs[2 * N + 1] = mStripUVs[2 * N];
  mStripColors[2 * N + 1] = mStripColors[2 * N];
}

// The template bodies live in this source file, so another trail length needs its own line here to
// link.
template class RibbonParticleSet<10>;

}  // namespace Orvane
