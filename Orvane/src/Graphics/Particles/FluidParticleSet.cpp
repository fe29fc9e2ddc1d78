/*
 * Keeps fluid particles in pooled slots, moves them and writes them as teardrop shapes into a
 * vertex buffer that the caller supplies. addParticle fills a free slot; updateParticles
 * integrates the live ones and then notifies the update callback. Both drawIntoVertBuffer
 * overloads hand a colour rule to _writeDrops, which selects particles by fluid type and slot
 * index and passes their position and two trail points on to _drawIntoVertBuffer. That one appends
 * at count and moves count on, so successive calls can fill the same buffer.
 */
#include "Graphics/Particles/FluidParticleSet.h"

#include "Utilities/Assert.h"

namespace Orvane {

// _drawIntoVertBuffer relies on this order: entry 0 is the tip, 1 and 2 the shoulders, 3 to 7 the
// round body. The sides alternate, as in a triangle strip.
const Vector2 FluidParticleSet::mTeardropOffsets[8] = {Vector2(0.0f, 1.0f),
                                                       Vector2(-0.70710677f, 0.70710677f),
                                                       Vector2(0.70710677f, 0.70710677f),
                                                       Vector2(-1.0f, 0.0f),
                                                       Vector2(1.0f, 0.0f),
                                                       Vector2(-0.70710677f, -0.70710677f),
                                                       Vector2(0.70710677f, -0.70710677f),
                                                       Vector2(0.0f, -1.0f)};

// Same order as the offsets, with each coordinate equal to offset * 0.5 + 0.5: -0.70710677 becomes
// 0.14644662.
const Vector2 FluidParticleSet::mTeardropUVs[8] = {Vector2(0.5f, 1.0f),
                                                   Vector2(0.14644662f, 0.85355335f),
                                                   Vector2(0.85355335f, 0.85355335f),
                                                   Vector2(0.0f, 0.5f),
                                                   Vector2(1.0f, 0.5f),
                                                   Vector2(0.14644662f, 0.14644662f),
                                                   Vector2(0.85355335f, 0.14644662f),
                                                   Vector2(0.5f, 0.0f)};

namespace {

// Limited to at most 1; 0 when not above 0 (NaN included).
float unitFraction(float f) {
  if (!(f > 0.0f)) return 0.0f;
  return f < 1.0f ? f : 1.0f;
}

// a + f * (b - a) per channel, each product truncated toward zero.
Color blendTowards(const Color& a, const Color& b, float f) {
  // A falling channel gives a negative product: from 200 to 90 at f = 0.25 it is -27.5, cut to
  // -27, so the result is 173.
  return Color(a.r + int(f * float(b.r - a.r)), a.g + int(f * float(b.g - a.g)),
               a.b + int(f * float(b.b - a.b)), a.a + int(f * float(b.a - a.a)));
}

}  // namespace

FluidParticleSet::FluidParticleSet() : FluidParticleSet(0) {}

FluidParticleSet::FluidParticleSet(unsigned n, SlotBuild build) : ParticlePool<FluidParticle>(n, 0, build) {}

bool FluidParticleSet::addParticle(float mass, const Vector2& pos, const Vector2& size, int& index) {
  return addParticle(mass, pos, pos, size, Vector2(), Vector2(), index);
}

bool FluidParticleSet::addParticle(float mass, const Vector2& pos, const Vector2& oldPos, const Vector2& size,
                                   const Vector2& vel, const Vector2& force, int& index) {
  FluidParticle* p = _takeFreeSlot(index);
  if (p == nullptr) return false;
  p->spawn(mass, pos, oldPos, vel, force);
  p->mSize = size;
  p->mLifetime = -1.0f;
  p->mUserFlag = 1;
  p->mDensity = 0.0f;
  p->mNearDensity = 0.0f;
  p->mTemperature = 0.0f;
  p->mCellIndex = 0;
  // With the whole trail at the start position, a new drop is not stretched towards places a
  // former user of the slot passed.
  for (Vector2& point : p->mTrail) point = pos;
  return true;
}

void FluidParticleSet::updateParticles(float dt) {
  // Zero, negative and NaN steps end here, before the callback is notified.
  if (!(dt > 0.0f)) return;
  const int last = _lastVisitedIndex();
  for (int i = 0; i <= last; ++i) {
    FluidParticle& p = mParticles[i];
    if (p.mAlive) _integrate(p, dt);
  }
  UpdateCallbackParameters parameters = {this};
  _notifyUpdated(parameters);
}

template <typename ColourOf>
void FluidParticleSet::_writeDrops(PositionTextureColorVert* verts, int& count, int stride, bool everyNth,
                                   int trailIndex, float r, int fluidType, ColourOf colourOf) const {
  ORVANE_ASSERT(stride >= 1, "stride >= 1");
  // The far trail point is t and the middle one t / 2, rounded down: trailIndex 5 uses points 5
  // and 2.
  const int t = trailIndex < 0 ? 0 : (trailIndex > 7 ? 7 : trailIndex);
  const int last = _lastVisitedIndex();
  for (int i = 0; i <= last; ++i) {
    const FluidParticle& p = mParticles[i];
    // i counts slots, dead ones included. With stride 4, everyNth true takes slots 0, 4, 8 and
    // false takes the others, so one call of each kind draws a matching particle exactly once.
    if (!p.mAlive || p.mFluidType != fluidType || (i % stride == 0) != everyNth) continue;
    // A fresh copy per particle, because colourOf may change it and that must not carry over to
    // the next drop.
    float radius = r;
    const Color colour = colourOf(p, radius);
    _drawIntoVertBuffer(verts, count, colour, p.mPosition, p.mTrail[t / 2], p.mTrail[t], p.mSize.x * 0.5f,
                        radius);
  }
}

void FluidParticleSet::drawIntoVertBuffer(PositionTextureColorVert* verts, int& count, Color low, Color high,
                                          float densityLow, float densityHigh, int stride, bool everyNth,
                                          int trailIndex, float r, Color blend, int fluidType) const {
  const float range = densityHigh - densityLow;
  _writeDrops(verts, count, stride, everyNth, trailIndex, r, fluidType, [&](const FluidParticle& p, float&) {
    // Densities 2 to 6 put density 3 at 0.25 of the way from low to high. If both limits are
    // equal, the division gives an infinity or NaN, which unitFraction turns into 1 above the
    // limit and 0 otherwise.
    const Color byDensity = blendTowards(low, high, unitFraction((p.mDensity - densityLow) / range));
    return blendTowards(byDensity, blend, unitFraction(p.mColorBlend));
  });
}

void FluidParticleSet::drawIntoVertBuffer(PositionTextureColorVert* verts, int& count, Color cold,
                                          Color neutral, Color hot, int stride, bool everyNth, int trailIndex,
                                          float r, int fluidType) const {
  _writeDrops(verts, count, stride, everyNth, trailIndex, r, fluidType,
              [&](const FluidParticle& p, float& radius) {
                if (p.mTemperature < 0.0f) return cold;
                // Reached by zero and also by NaN, since both fail the two comparisons.
                if (!(p.mTemperature > 0.0f)) return neutral;
                if (radius > 0.5f) radius = 1.0f;
                return hot;
              });
}

void FluidParticleSet::_drawIntoVertBuffer(PositionTextureColorVert* verts, int& count, const Color& color,
                                           const Vector2& P, const Vector2& A, const Vector2& B, float h,
                                           float r) {
  const Vector2 D = B - P;
  const float L = D.length();
  // The stretch is complete at a length of 3 * h. With h = 2 and L = 3, k is 0.5 and the radii
  // before adding r are 1.3, 1.5 and 2. A NaN from 0 / 0 counts as no stretch.
  const float k = unitFraction(L / (3.0f * h));
  const float radii[3] = {h * (1.0f - 0.7f * k) + r, h * (1.0f - k * 0.5f) + r, h + r};
  // The drop's axis turned a quarter back: cos and sin of atan2(D) - pi/2 are D.y / L and -D.x / L,
  // and for L = 0 (atan2 gives 0) they are 0 and -1.
  const float c = L > 0.0f ? D.y / L : 0.0f;
  // Offset (0, 1) thus turns into D / L, which makes the tip point from P towards B. For D = (3,
  // 0), c is 0 and s is -1, and the tip points along +x.
  const float s = L > 0.0f ? -D.x / L : -1.0f;
  PositionTextureColorVert* out = verts + count;
  for (int j = 0; j < 8; ++j) {
    const Vector2& o = mTeardropOffsets[j];
    const Vector2 centre = j == 0 ? B : (j < 3 ? A : P);
    const float radius = radii[j == 0 ? 0 : (j < 3 ? 1 : 2)];
    PositionTextureColorVert& v = out[j + 1];
    v.x = centre.x + (c * o.x - s * o.y) * radius;
    v.y = centre.y + (s * o.x + c * o.y) * radius;
    v.u = mTeardropUVs[j].x;
    v.v = mTeardropUVs[j].y;
    v.color = color;
  }
  // The first and last vertices are doubled, so consecutive drops in one strip are joined by
  // triangles without area.
  out[0] = out[1];
  out[9] = out[8];
  count += VERTS_PER_PARTICLE;
}

}  // namespace Orvane
