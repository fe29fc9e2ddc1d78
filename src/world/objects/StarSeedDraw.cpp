// The star seed's drawing: the glass filled with scrolling fluid up to its level, the prefill
// pulse, the protective film and the twinkling light star.
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/PlatformManager.h"
#include "world/objects/StarSeed.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr float kPulseStep = 0.01f;
constexpr float kPulseScaleMax = 1.2f;
constexpr float kPulseSpriteScale = 0.15f;
constexpr float kFilmScale = 0.35f;
constexpr float kStarScale = 0.15f;
constexpr float kStarGrowth = 0.3f;
constexpr int kMaxTwinkles = 4;

void restart(Orvane::SpriteBatch* batch) {
  batch->flush();
  batch->start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
}

}  // namespace

float StarSeed::_twinkleRandom01() {
  return 1e-6f * float(mTwinkleRandom() % 10001);
}

Orvane::Sprite* StarSeed::_fromLast(int count) const {
  return _foregroundSprite(int(mSprites.size()) - count);
}

void StarSeed::draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  if (!mVisible) return;
  Orvane::Sprite* fill = _foregroundSprite(mFillSpriteIndex);
  Orvane::Sprite* own[] = {fill, _fromLast(4), _fromLast(2), _filmSprite()};
  for (const SpriteInfo& info : mSprites)
    if (info.sprite && info.layer == layer && std::find(own, own + 4, info.sprite) == own + 4)
      info.sprite->draw(batch);
  if (layer == DL_Mid && mPrefillPowerup) _pulsePrefill(batch);
  if (layer != DL_Front) return;
  if (fill) _drawFillQuad(batch, fill);
  Orvane::Sprite* film = _filmSprite();
  if (mFilmPowerup && film) {
    film->draw(batch);
    film->setLocalScale(Orvane::Vector2(kFilmScale, kFilmScale));
    restart(batch);
  }
  _drawLightStar(batch);
  if (!debug) return;
  debugDrawShapes(batch, Orvane::Color(255, 0, 0, 255), lineWidth);
  debugDrawConstraints(batch, lineWidth);
}

// The new scale shows from the next frame on, after this one's draw.
void StarSeed::_pulsePrefill(Orvane::SpriteBatch* batch) {
  if (mPulseGrowing && mPulseAmplitude <= mPulseLimit) {
    mPulseAmplitude = std::min(mPulseLimit, mPulseAmplitude + kPulseStep);
    mPulseGrowing = mPulseAmplitude != mPulseLimit;
    mPulseScale = std::min(kPulseScaleMax, mPulseScale + kPulseStep);
  } else {
    mPulseAmplitude = std::max(0.0f, mPulseAmplitude - kPulseStep);
    mPulseGrowing = mPulseAmplitude == 0;
    mPulseScale = std::max(1.0f, mPulseScale - kPulseStep);
  }
  restart(batch);
  if (Orvane::Sprite* water = _fromLast(4)) {
    water->draw(batch);
    water->setLocalScale(Orvane::Vector2(kPulseSpriteScale * mPulseScale, kPulseSpriteScale * mPulseScale));
  }
}

// A full seed drains its fluid layer away, leaving the full glass of its frame.
float StarSeed::_targetFillLevel() const {
  const bool up = mFillDirection == 0;
  if (mState == SS_Full) return up ? -2.0f : 2.0f;
  const float h = mParticlesToHatch > 0 ? float(mAbsorbedCount) / float(mParticlesToHatch) : 1.0f;
  return up ? h - 1 : 1 - h;
}

void StarSeed::_drawFillQuad(Orvane::SpriteBatch* batch, Orvane::Sprite* fill) {
  const Orvane::SharedPtr<Orvane::SpriteAnimation>& frame = fill->getCurrentAnimation();
  if (!frame || frame->getFrames().empty() || !frame->getAtlasTexture()) return;
  if (!mFillTexture)
    mFillTexture = Orvane::TextureManager::getManager()->getTexture(
        mFillTexturePath, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags,
        false);
  if (!mFillTexture) return;
  Orvane::Vector2 centre, size;
  float angle = 0;
  Orvane::Rect uvs;
  const Orvane::Vector2 scale = fill->getWorldScale();
  frame->projectCurrentFrame(fill->getWorldPosition(), fill->getWorldAngle(),
                             Orvane::Vector2(scale.x, -scale.y), centre, angle, size, uvs, false);
  mFillLevel += 0.5f * (_targetFillLevel() - mFillLevel);
  _buildFillQuad(centre, angle, size, uvs);

  batch->flush();
  Orvane::GraphicsGL::State& state = Orvane::GraphicsGL::getState();
  const bool blending = state.mBlendingEnabled;
  const unsigned src = state.mBlendSrc, dst = state.mBlendDst;
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  World::_useUnit(0, true, frame->getAtlasTexture()->mName);
  Orvane::GraphicsGL::setTextureEnvironmentMode(Orvane::VCBM_MODULATE);
  World::_useUnit(1, true, mFillTexture->mName);
  // The fluid replaces the glass colour by its own alpha and keeps the glass alpha, so it shows
  // only inside the glass.
  World::_applyCombine(World::Combine{GL_INTERPOLATE, GL_TEXTURE, GL_SRC_COLOR, GL_PREVIOUS, GL_SRC_COLOR,
                                      GL_REPLACE, GL_PREVIOUS});
  Orvane::GLCalls::texEnvi(GL_SRC2_RGB, GL_TEXTURE);
  Orvane::GLCalls::texEnvi(GL_OPERAND2_RGB, GL_SRC_ALPHA);

  glBindBuffer(GL_ARRAY_BUFFER, 0);
  const GLsizei stride = GLsizei(sizeof(Orvane::PositionTwoTextureColorVert));
  Orvane::GLCalls::vertexPointer(2, GL_FLOAT, stride, &mFillQuad[0].x);
  Orvane::GraphicsGL::enableVertexClientState();
  Orvane::GLCalls::colorPointer(4, GL_UNSIGNED_BYTE, stride, &mFillQuad[0].color);
  Orvane::GraphicsGL::enableColorClientState();
  for (int unit = 0; unit < 2; ++unit) {
    Orvane::GraphicsGL::setActiveTexture(unit);
    Orvane::GLCalls::texCoordPointer(2, GL_FLOAT, stride, unit == 0 ? &mFillQuad[0].u0 : &mFillQuad[0].u1);
    Orvane::GraphicsGL::enableTextureClientState();
  }
  Orvane::GLCalls::drawArrays(GL_TRIANGLE_STRIP, 0, 6);

  Orvane::GLCalls::texEnvi(GL_SRC2_RGB, GL_CONSTANT);
  World::_releaseArrays();
  World::_restoreTextureUnits();
  Orvane::GraphicsGL::setAlphaBlending(blending, src, dst);
  batch->start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
}

// The projected size has y negated, so +hy is the glass's lower edge. It takes the frame's lower
// texture row, as the sprite batch gives it, and the fill's v one past the level: the fluid
// texture is clear outside v in (0, 1), so the fluid fills the lower share of the glass for a
// rising fill and the upper share for a falling one.
void StarSeed::_buildFillQuad(const Orvane::Vector2& centre, float angle, const Orvane::Vector2& size,
                              const Orvane::Rect& frameUVs) {
  const float hx = size.x / 2, hy = size.y / 2;
  const float c = std::cos(angle), s = std::sin(angle);
  const float minU = frameUVs.upperLeft.x, minV = frameUVs.upperLeft.y;
  const float maxU = minU + frameUVs.size.x, maxV = minV + frameUVs.size.y;
  auto corner = [&](float dx, float dy, float u, float v, float fu, float fv) {
    return Orvane::PositionTwoTextureColorVert{
        centre.x + dx * c - dy * s, centre.y + dx * s + dy * c, u, v, fu, fv, mTint, 0, 0};
  };
  const float u = mFillScroll, v = mFillLevel;
  const Orvane::PositionTwoTextureColorVert a = corner(-hx, hy, minU, minV, u, v + 1);
  const Orvane::PositionTwoTextureColorVert b = corner(hx, hy, maxU, minV, u + 1, v + 1);
  const Orvane::PositionTwoTextureColorVert d = corner(-hx, -hy, minU, maxV, u, v);
  const Orvane::PositionTwoTextureColorVert e = corner(hx, -hy, maxU, maxV, u + 1, v);
  const Orvane::PositionTwoTextureColorVert quad[6] = {a, a, b, d, e, e};
  std::copy(quad, quad + 6, mFillQuad);
}

// The light star stays dark on the smallest devices.
void StarSeed::_drawLightStar(Orvane::SpriteBatch* batch) {
  Orvane::Sprite* star = _fromLast(2);
  if (!star) return;
  if (mLightStarActive && Orvane::PlatformManager::getInstancePtr()->mMemoryClass > 64 &&
      mTwinkleCount <= kMaxTwinkles) {
    _twinkle(star);
    if (!mLightStarActive) return;
    star->draw(batch);
    restart(batch);
    return;
  }
  mLastStarDraw = 0.01f + _twinkleRandom01();
  mStarChance += 0.01f;
  if (mLastStarDraw > mStarChance) return;
  mLightStarActive = true;
  mStarChance = 0;
}

// One twinkle frame: the star grows until c, shrinks until b, then hides and may hop one step.
void StarSeed::_twinkle(Orvane::Sprite* star) {
  const float r = _twinkleRandom01();
  mTwinkleTime += 0.01f;
  const float c = 0.04f + 2 * r, b = 0.08f + 4 * r;
  if (mTwinkleTime <= c) mStarSizeFactor += kStarGrowth;
  if (mTwinkleTime >= c) mStarSizeFactor -= kStarGrowth;
  if (mTwinkleTime >= b) {
    star->setVisible(false);
    if (mLightStarMayMove)
      mStarOffset = star->getLocalPosition() + Orvane::Vector2(float(int(mTwinkleRandom() % 3) - 1),
                                                               float(int(mTwinkleRandom() % 3) - 1));
    mLightStarMayMove = false;
    mLightStarActive = false;
    mTwinkleTime = 0;
    mStarSizeFactor = 1;
    ++mTwinkleCount;
    return;
  }
  star->setVisible(true);
  star->setLocalPosition(mStarOffset);
  star->setLocalScale(Orvane::Vector2(kStarScale * mStarSizeFactor, kStarScale * mStarSizeFactor));
}

}  // namespace Zelvo
