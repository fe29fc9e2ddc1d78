/*
 * Draws a ring of square blades, anchored on a circle around the view's centre, that turn and
 * change scale as the view is covered and go back as it is uncovered. setup places the anchors,
 * update sets one angle and one scale shared by the whole ring, and draw works out each blade's
 * place from these and its anchor. The anchors depend on the blade count, so a new count needs
 * _initBladeAnchors again.
 */
#include "ScreenManagement/Transition_Iris.h"

#include <cmath>

#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureManager.h"
#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {
const float kPi = 3.14159265f;
// Longest step one update may take: a frame of 0.5 s moves the effect on by only about 0.033 s.
const float kLongestFrame = 1.0f / 30;
const Color kWhite(255, 255, 255, 255);
}  // namespace

Transition_Iris::Transition_Iris()
    : mBladeCount(8),
      mBladeAngle(0),
      mMaxAngle(90),
      mOpenScale(1.8f),
      mClosedScale(1.0f),
      mBladeScale(1.0f),
      mBladeColors{kWhite, kWhite, kWhite, kWhite},
      mBladeTextureRect(0, 0, 1, 1) {}

float Transition_Iris::_radius() {
  // Half the screen's diagonal, so the circle of anchors passes through the corners: 1280 by 720
  // gives about 734.
  return (ScreenCoord::sScreenSize * 0.5f).length();
}

void Transition_Iris::_initBladeAnchors() {
  mBlades.clear();
  const float radius = _radius();
  const Vector2 centre = ScreenCoord::sScreenSize * 0.5f;
  for (int i = 0; i < mBladeCount; ++i) {
    // Spreads the blades evenly over a full turn: of 8 blades, number 2 lies at pi / 2. A count of
    // zero or less skips the loop, so there is no division by zero and the ring is empty.
    const float a = float(i) / float(mBladeCount) * 2 * kPi;
    const Vector2 offset(float(radius * std::cos(double(a))), float(radius * std::sin(double(a))));
    BladeInfo blade = {centre + offset, std::atan2(offset.y, offset.x)};
    mBlades.push_back(blade);
  }
}

void Transition_Iris::setup(float duration) {
  _resetTiming(duration);
  _initBladeAnchors();
}

void Transition_Iris::setup(float duration, const PropertyList& list) {
  setup(duration);
  Transition::setup(duration, list);
  if (const Property* pause = list.getValueForKey(tk_pauseLength)) mPause = pause->asFloat();
  if (const Property* count = list.getValueForKey(tk_irisBladeCount)) {
    mBladeCount = count->asInt();
    _initBladeAnchors();
  }
  if (const Property* texture = list.getValueForKey(tk_irisTextureName))
    mBladeTexture = TextureManager::getManager()->getTexture(texture->asString(), SharedPtr<Callback>(),
                                                             FileManager::PP_TryPlatformTags, false);
  if (const Property* angle = list.getValueForKey(tk_irisMaxAngle)) mMaxAngle = angle->asFloat();
  _readFlag(list, tk_irisIn, mPlayIn);
  _readFlag(list, tk_irisOut, mPlayOut);
}

void Transition_Iris::_setBlades(float progressClosed) {
  mBladeAngle = progressClosed * mMaxAngle;
  // Runs from the open scale at 0 to the closed one at 1. With the constructor's values, 0.5 gives
  // 45 degrees and a scale of 1.4.
  mBladeScale = mOpenScale + (mClosedScale - mOpenScale) * progressClosed;
  mFontDrawColor = _lerpColor(mFontStartColor, mFontColor, progressClosed);
}

unsigned int Transition_Iris::update(float elapsedSeconds) {
  // A long frame (loading) must not skip the effect; NaN counts as nothing.
  const float frame =
      !(elapsedSeconds > 0) ? 0 : (elapsedSeconds > kLongestFrame ? kLongestFrame : elapsedSeconds);
  float progress = 0;
  const Stage stage = _advance(frame, progress);
  switch (stage) {
    case STAGE_COVERING:
      _setBlades(progress);
      break;
    case STAGE_COVER_DONE:
    case STAGE_COVERED:
      mBladeAngle = mMaxAngle;
      mBladeScale = mClosedScale;
      break;
    case STAGE_UNCOVERING:
      mBladeAngle = mMaxAngle * (1 - progress);
      mBladeScale = mClosedScale + (mOpenScale - mClosedScale) * progress;
      mFontDrawColor = _lerpColor(mFontColor, mFontStartColor, progress);
      break;
    case STAGE_DONE:
      break;
  }
  return _phaseOf(stage);
}

Color Transition_Iris::_bladeGrey(size_t i) {
  // Each blade is 16 lighter than the one before, from 128 up, and the mask wraps the value: blade
  // 7 gets 240, blade 8 gets 0.
  const int grey = int((128 + 16 * i) & 0xFF) & 0xF0;
  return Color(grey, grey, grey, 255);
}

void Transition_Iris::_bladePlacement(size_t i, Vector2& centre, float& angle) const {
  const float size = _radius() * mBladeScale;
  const BladeInfo& blade = mBlades[i];
  angle = blade.baseAngle + mBladeAngle * kPi / 180;
  const float c = std::cos(angle), s = std::sin(angle);
  const float half = size * 0.5f;
  // This is the offset (half, half) turned by angle. It keeps one corner of the square on the
  // anchor, so the blade swings about that corner and not about its middle.
  centre = blade.anchor + Vector2(half * c - half * s, half * s + half * c);
}

void Transition_Iris::draw() {
  _startViewBatch(true);
  const float size = _radius() * mBladeScale;
  for (size_t i = 0; i < mBlades.size(); ++i) {
    Vector2 centre;
    float angle = 0;
    _bladePlacement(i, centre, angle);
    // The extra quarter turn changes only how the texture lies, since a square blade covers the
    // same area either way.
    if (mBladeTexture)
      mSpriteBatch.drawQuad(mBladeTexture, centre, angle + kPi / 2, Vector2(size, size), mBladeTextureRect,
                            mBladeColors, VCBM_MODULATE);
    else
      mSpriteBatch.drawQuadColored(centre, angle, Vector2(size, size), _bladeGrey(i));
  }
  _drawFont();
  mSpriteBatch.flush();
}

}  // namespace Orvane
