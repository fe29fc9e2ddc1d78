/*
 * Lets a finger drag a handle along a track and turns its place into a stepped value between a
 * minimum and a maximum. The state is mFraction, the unstepped place on the track; reading the
 * value and drawing the handle both go through the step. Finger calls change the fraction and set
 * mChanged, and the next update reports the value once and passes it to a linked scroll set.
 * setValue leaves mChanged alone, so a set that writes its offset back does not trigger another
 * report.
 */
#include "Graphics/GUI/Widget_Slider.h"

#include <cmath>

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/SpriteBatch.h"

namespace Orvane {

namespace {

const Color kDisabledTint(96, 96, 96, 96);

Rect textureUVRect(const Texture& texture) {
  return Rect(texture.mMinUV, texture.mMaxUV - texture.mMinUV);
}

Vector2 direction(float angle) {
  return Vector2(std::cos(angle), std::sin(angle));
}

float clampUnit(float u) {
  if (u > 1) return 1;
  return u < -1 ? -1 : u;
}

}  // namespace

Widget_Slider::Widget_Slider(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_SLIDER, position, size, WO_PORTRAIT, 1),
      mHeldFinger(nullptr),
      mHandleSize(0, 0),
      mTravelLength(getSize().x),
      mStepSize(0, 0),
      mGrabOffset(0, 0),
      mMinimum(0),
      mMaximum(1),
      mStep(0.001f),
      mFraction(0),
      mMaxChange(1.0f),
      mChanged(false),
      mHandleAngle(0),
      mDrawSteps(false),
      mStepMarkCount(1000),
      mLinkedSet(nullptr) {}

void Widget_Slider::setHandleSize(Vector2 size) {
  mHandleSize = size;
  // The handle's centre can travel only this far if its edges are to stay on the widget: 200 wide
  // with a handle of 40 leaves 160, or 80 to each side of the centre.
  mTravelLength = getSize().x - size.x;
}

void Widget_Slider::setStepSize(Vector2 size) {
  mStepSize = size;
}

float Widget_Slider::getValue() const {
  const float value = mMinimum + (mMaximum - mMinimum) * mFraction;
  // Steps count from zero rather than from mMinimum and are cut towards zero: with a step of 0.25,
  // 0.6 reads as 0.5. A step of zero or less leaves the value continuous.
  return mStep > 0 ? mStep * std::trunc(value / mStep) : value;
}

void Widget_Slider::setValue(float value) {
  const float range = mMaximum - mMinimum;
  const float stepped = mStep > 0 ? mStep * std::trunc(value / mStep) : value;
  // Equal limits have no range to divide by, so the fraction becomes 0.
  mFraction = range != 0 ? (stepped - mMinimum) / range : 0;
}

float Widget_Slider::_steppedFraction() const {
  const float range = mMaximum - mMinimum;
  return range != 0 ? (getValue() - mMinimum) / range : 0;
}

void Widget_Slider::linkScrollSet(Widget_ScrollableSet* set) {
  // This link runs one way. Widget_ScrollableSet::linkSlider sets both sides, and the set ignores
  // sliderMoved from a slider it has not recorded itself.
  mLinkedSet = set;
}

void Widget_Slider::_holdFinger(FingerInfo* finger) {
  mHeldFinger = finger;
  const Vector2 handle =
      getWorldPosition() + direction(_getAngle()) * ((_steppedFraction() - 0.5f) * mTravelLength);
  // Keeping the distance from finger to handle stops the handle jumping when it is grabbed off
  // centre: a finger at 105 on a handle at 100 leaves 5, which _setValue takes off again.
  mGrabOffset = finger->position - handle;
  // A touch off the handle makes the handle jump under the finger.
  if (std::fabs(mGrabOffset.x) > mHandleSize.x || std::fabs(mGrabOffset.y) > mHandleSize.y)
    mGrabOffset = Vector2(0, 0);
}

void Widget_Slider::_setValue() {
  const Vector2 p = mHeldFinger->position - mGrabOffset - getWorldPosition();
  // The track follows the orientation alone; _getAngle adds the world angle.
  const float base = _getAngle() - getWorldAngle();
  // A handle as wide as the widget has no travel and stays centred.
  const float u = mTravelLength > 0 ? clampUnit(p.dot(direction(base)) / (mTravelLength / 2)) : 0;
  // With a travel of 160, a finger 40 past the centre gives u = 0.5 and a target of 0.75.
  const float target = 0.5f + 0.5f * u;
  const float change = target - mFraction;
  // The fraction moves by at most mMaxChange per call: with a limit of 0.1, going from 0.2 to 0.75
  // reaches 0.3 first. At the default of 1 a fraction within 0..1 gets to its target at once.
  if (std::fabs(change) > mMaxChange) {
    mFraction += change > 0 ? mMaxChange : -mMaxChange;
  } else {
    mFraction = target;
  }
  mChanged = true;
}

bool Widget_Slider::update(float /*elapsed*/, WidgetActionRet& ret) {
  if (!mChanged) return false;
  // Cleared here, so several finger steps between two updates make a single report.
  mChanged = false;
  ret.float1 = getValue();
  if (mLinkedSet != nullptr) mLinkedSet->sliderMoved(this);
  return true;
}

void Widget_Slider::reset() {
  mHeldFinger = nullptr;
}

bool Widget_Slider::acceptNewFingerDown(int /*fingerId*/, FingerInfo* finger) {
  if (!mEnabled || mHeldFinger != nullptr) return false;
  _holdFinger(finger);
  _setValue();
  return true;
}

bool Widget_Slider::acceptNewFingerEntered(int /*fingerId*/, FingerInfo* /*finger*/) {
  // A drag starts only with a press on the slider, not with a finger that slides onto it.
  return false;
}

bool Widget_Slider::releaseFingerMoved(int /*fingerId*/, FingerInfo* /*finger*/) {
  if (mHeldFinger != nullptr) _setValue();
  return false;
}

bool Widget_Slider::releaseFingerStayed(int /*fingerId*/, FingerInfo* /*finger*/) {
  if (mHeldFinger != nullptr) _setValue();
  return false;
}

void Widget_Slider::releaseFingerUp(int /*fingerId*/, FingerInfo* /*finger*/) {
  mHeldFinger = nullptr;
}

bool Widget_Slider::releaseFingerLeft(int /*fingerId*/, FingerInfo* /*finger*/) {
  if (mHeldFinger == nullptr) return true;
  // The finger stays held after leaving the widget, so a drag may wander off the track. Only
  // release, loss or reset ends it.
  _setValue();
  return false;
}

void Widget_Slider::notifyFingerLost(int /*fingerId*/, FingerInfo* /*finger*/) {
  mHeldFinger = nullptr;
}

void Widget_Slider::draw(SpriteBatch* batch) {
  const int layer = getLayer();
  const float angle = _getAngle();
  const Vector2 along = direction(angle);
  const Vector2 centre = getWorldPosition();
  const Color& tint = mEnabled ? Color::White : kDisabledTint;
  if (mBGTexture)
    batch->drawQuad(layer, mBGTexture, centre + mDrawOffset, angle, getSize(), textureUVRect(*mBGTexture),
                    tint, VCBM_MODULATE);
  if (mDrawSteps) _drawSteps(batch, centre, along, angle, tint);
  if (!mHandleTexture) return;
  // Using the stepped fraction makes the handle stand where getValue says, not exactly under the
  // finger.
  const Vector2 handle = centre + mDrawOffset + along * ((_steppedFraction() - 0.5f) * mTravelLength);
  batch->drawQuad(layer, mHandleTexture, handle, angle + mHandleAngle, mHandleSize,
                  textureUVRect(*mHandleTexture), tint, VCBM_MODULATE);
}

void Widget_Slider::_drawSteps(SpriteBatch* batch, const Vector2& centre, const Vector2& along, float angle,
                               const Color& tint) const {
  const int layer = getLayer();
  if (mLineTexture)
    batch->drawQuad(layer, mLineTexture, centre, angle, Vector2(mTravelLength, mStepSize.y / 3),
                    textureUVRect(*mLineTexture), tint, VCBM_MODULATE);
  // A count below one has no interval to mark.
  const int count = mStepMarkCount < kMaxDrawnStepMarks ? mStepMarkCount : kMaxDrawnStepMarks;
  if (!mStepTexture || count < 1) return;
  const Rect uv = textureUVRect(*mStepTexture);
  // Marks stand at both ends of each interval, so count intervals take count + 1 marks: 4 over a
  // travel of 160 fall at -80, -40, 0, 40 and 80. A capped count still spans the whole track.
  for (int i = 0; i <= count; ++i) {
    const Vector2 at = centre + along * ((static_cast<float>(i) / count - 0.5f) * mTravelLength);
    batch->drawQuad(layer, mStepTexture, at, angle, mStepSize, uv, tint, VCBM_MODULATE);
  }
}

}  // namespace Orvane
