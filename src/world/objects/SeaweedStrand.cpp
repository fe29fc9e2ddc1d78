/*
 * Simulates and draws a hanging ribbon. init lays out one particle more than there are segments
 * and makes the vertex array last, so its presence marks a finished build. Each update repeats a
 * number of sub steps: forces and damping, integration, then several passes that pull the links
 * back to length. Finally it puts the base back on mBasePosition. draw turns the current particle
 * positions into a triangle strip, so nothing about the shape is kept between frames except the
 * particles.
 */
#include "world/objects/SeaweedStrand.h"

#include <GLES/gl.h>

#include <cmath>

#include "Graphics/Color.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

namespace {

// Vectors this short are returned unchanged, which avoids dividing by a length near zero.
const float kUnitEpsilon = 1e-8f;
// 33 degrees: the two sines of the sway peak apart.
const float kSwayOffset = 0.5759587f;
const float kSwayRate = 3.0f;
const Orvane::Vector2 kParticleSize(5, 5);

Orvane::Vector2 unitOrSelf(const Orvane::Vector2& v) {
  const float length = v.length();
  return length > kUnitEpsilon ? v / length : v;
}

}  // namespace

SeaweedStrand::SeaweedStrand() {}

SeaweedStrand::~SeaweedStrand() {
  delete[] mVertices;
}

void SeaweedStrand::init(float width, float length, int segments, const Orvane::Vector2& base,
                         float particleMass, float phase, Orvane::Vector2 direction) {
  // The sway pushes particles 1 and 2.
  if (segments < 2) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "seaweed strand of %d segments refused: it needs 2\n", segments);
    return;
  }
  // A second build would lose the first vertex array and add its particles to the existing ones.
  if (mVertices) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "seaweed strand is already built\n");
    return;
  }
  mPhase = phase;
  // A gravity set before init is scaled to the screen here; one written afterwards is used as it
  // is.
  mGravity *= Orvane::ScreenCoord::sResConvert.y;
  mWidth = width;
  mSegments = segments;
  mSegmentLength = length / float(segments);
  mBasePosition = base;
  mParticles.initParticles(unsigned(segments + 1));
  for (int i = 0; i <= segments; ++i) {
    int index = -1;
    // The particles start exactly one segment apart if direction has length 1; otherwise the
    // constraints have to pull them there.
    const Orvane::Vector2 at = base + direction * (float(i) * mSegmentLength);
    if (!mParticles.addParticle(i == 0 ? 0.0f : particleMass, at, 0.0f, kParticleSize, index)) return;
  }
  // Two vertices per particle, plus the first and the last doubled: 5 segments have 6 particles
  // and need 12 + 2 = 14.
  mVertexCount = 2 * segments + 4;
  mVertices = new Orvane::PositionTextureColorVert[size_t(mVertexCount)];
}

bool SeaweedStrand::isReady() const {
  return mVertices && mParticles.mLiveCount == mSegments + 1;
}

void SeaweedStrand::setTexture(Orvane::SharedPtr<Orvane::Texture> texture) {
  mTexture = texture;
}

void SeaweedStrand::setBottomPosition(const Orvane::Vector2& p) {
  mBasePosition = p;
  if (!isReady()) return;
  // Verlet motion comes from the difference of the two positions, so setting both moves the base
  // without giving it speed.
  mParticles.mParticles[0].mPosition = mParticles.mParticles[0].mPreviousPosition = p;
}

void SeaweedStrand::update(float dt) {
  if (!isReady()) return;
  mPhase += dt;
  // Every sub step takes the full dt, so mSubSteps changes how fast the strand moves as well as
  // how stiff it is. The sway phase advances once per update.
  for (int step = 0; step < mSubSteps; ++step) {
    _applySpringForces();
    mParticles.updateParticles(dt);
    for (int k = 0; k < mConstraintIterations; ++k) _applyPositionConstraints();
  }
  Orvane::Particle& base = mParticles.mParticles[0];
  base.mPosition = base.mPreviousPosition = mBasePosition;
}

// Gravity is not scaled by mass: a heavier particle falls more slowly.
void SeaweedStrand::_applySpringForces() {
  if (!isReady()) return;
  const Orvane::Vector2 gravity(mGravity * mGravityXFactor, mGravity);
  for (Orvane::Particle& p : mParticles.mParticles) p.mForce += gravity;
  // The product stays within plus and minus mSwayAmplitude and is zero at phase 0. The first sine
  // runs three times as fast as the second, which keeps the swing from looking regular.
  const float sway = mSwayAmplitude * std::sin(kSwayRate * (mPhase + kSwayOffset)) * std::sin(mPhase);
  mParticles.mParticles[1].mForce.x += sway;
  mParticles.mParticles[2].mForce.x += sway;
  // Moving the previous position towards the current one shortens the implied step. At 0.92 and
  // six sub steps, about 61 percent of the speed is left after one update.
  for (Orvane::Particle& p : mParticles.mParticles)
    p.mPreviousPosition = p.mPosition + (p.mPreviousPosition - p.mPosition) * mDamping;
}

// From the base out; the pinned base takes no share, so particle 1 takes both.
void SeaweedStrand::_applyPositionConstraints() {
  if (!isReady()) return;
  std::vector<Orvane::Particle>& p = mParticles.mParticles;
  Orvane::Vector2 a = p[0].mPosition;
  for (int i = 0; i < mSegments; ++i) {
    Orvane::Vector2& b = p[size_t(i) + 1].mPosition;
    const Orvane::Vector2 along = b - a;
    const float d = along.length();
    // Positive for a stretched link, negative for a squeezed one. With segment length 0.2,
    // stiffness 0.4 and a link of 0.3, each end moves 0.02, or particle 1 moves 0.04; either way
    // the link becomes 0.26.
    const Orvane::Vector2 correction = unitOrSelf(along) * (mStiffness * (d - mSegmentLength) * 0.5f);
    if (i == 0) {
      b -= correction * 2.0f;
    } else {
      p[size_t(i)].mPosition = a + correction;
      b -= correction;
    }
    // Copied after the correction, so the next link starts from where this one left the particle.
    a = b;
  }
}

// Needs a texture and a ready strand, which draw checks first.
void SeaweedStrand::_fillVertices() {
  const std::vector<Orvane::Particle>& p = mParticles.mParticles;
  const Orvane::Texture& texture = *mTexture;
  int v = 0;
  for (int j = 0; j <= mSegments; ++j) {
    // The tip has no next particle, so it takes the direction of the last link.
    const size_t from = size_t(j < mSegments ? j : j - 1);
    const Orvane::Vector2 t = unitOrSelf(p[from + 1].mPosition - p[from].mPosition);
    const Orvane::Vector2 side = Orvane::Vector2(-t.y, t.x) * (mWidth * 0.5f);
    const Orvane::Vector2 at = p[size_t(j)].mPosition;
    // V starts at the texture's maximum at the base and falls by 1 over the whole strand.
    const float texV = texture.mMaxUV.y - float(j) / float(mSegments);
    const Orvane::PositionTextureColorVert left = {at.x + side.x, at.y + side.y, texture.mMinUV.x, texV,
                                                   Orvane::Color::White};
    const Orvane::PositionTextureColorVert right = {at.x - side.x, at.y - side.y, texture.mMaxUV.x, texV,
                                                    Orvane::Color::White};
    if (j == 0) mVertices[v++] = left;
    mVertices[v++] = left;
    mVertices[v++] = right;
  }
  // The doubled end vertices add only triangles without area.
  mVertices[v] = mVertices[v - 1];
}

void SeaweedStrand::draw(Orvane::SpriteBatch*) {
  if (!isReady() || !mTexture) return;
  _fillVertices();
  // Client arrays read from memory only while no vertex buffer is bound.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  Orvane::GraphicsGL::setTextureEnabled(true);
  Orvane::GraphicsGL::bindTexture(mTexture->mName);
  Orvane::GraphicsGL::pointVertexArrays(mVertices);
  Orvane::GLCalls::drawArrays(GL_TRIANGLE_STRIP, 0, mVertexCount);
  // The arrays point into mVertices, so they are switched off before a later draw can read them.
  Orvane::GraphicsGL::disableVertexClientState();
  Orvane::GraphicsGL::disableTextureClientState();
  Orvane::GraphicsGL::disableColorClientState();
}

}  // namespace Zelvo
