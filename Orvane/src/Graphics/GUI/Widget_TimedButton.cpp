/*
 * Runs a countdown that a press starts or pauses and draws the time left on the button. A press
 * flips mRunning and sets mPressed; update then takes off the elapsed time and reports the press,
 * the running state and the time. At zero the button goes inactive and ignores presses until
 * setEnabled turns it on again.
 */
#include "Graphics/GUI/Widget_TimedButton.h"

#include "Graphics/CircleHelper.h"
#include "Graphics/SpriteBatch.h"

namespace Orvane {

namespace {

const float kRadiansToDegrees = 57.295776f;
const float kRingWidth = 4;
const int kBlinkPeriod = 16;
const int kBlinkSteps = 3;
const Color kFlashColor(102, 102, 0, 102);

Rect textureUVRect(const Texture& texture) {
  return Rect(texture.mMinUV, texture.mMaxUV - texture.mMinUV);
}

}  // namespace

Widget_TimedButton::Widget_TimedButton(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_TIMED_BUTTON, position, size, WO_PORTRAIT, 1),
      mActive(false),
      mRunning(false),
      mTimeLeft(0),
      mMaxTime(0),
      mElapsedColor(0, 0, 0, 153),
      mRingColor(127, 114, 38, 127),
      mBlinkCounter(0),
      mPressed(false) {}

void Widget_TimedButton::setActiveTexture(SharedPtr<Texture> texture) {
  mActiveTexture = texture;
  if (mActiveTexture) mActiveUVRect = textureUVRect(*mActiveTexture);
}

void Widget_TimedButton::setInactiveTexture(SharedPtr<Texture> texture) {
  mInactiveTexture = texture;
  if (mInactiveTexture) mInactiveUVRect = textureUVRect(*mInactiveTexture);
}

void Widget_TimedButton::setEnabled(bool enabled) {
  mActive = enabled;
  // Disabling stops the countdown but keeps mTimeLeft, so a press can resume it after the button
  // is enabled again.
  if (!enabled) mRunning = false;
}

void Widget_TimedButton::reset() {
  mPressed = false;
}

float Widget_TimedButton::_timeFraction() const {
  // A maximum of zero would divide by zero, so it counts as no time left.
  return mMaxTime > 0 ? mTimeLeft / mMaxTime : 0;
}

bool Widget_TimedButton::acceptNewFingerDown(int /*fingerId*/, FingerInfo* /*finger*/) {
  if (!mActive) return false;
  if (mRunning) {
    mRunning = false;
    mPressed = true;
  } else if (mTimeLeft > 0) {
    mRunning = true;
    mPressed = true;
  }
  return true;
}

bool Widget_TimedButton::update(float elapsed, WidgetActionRet& ret) {
  if (!mRunning && !mPressed) return false;
  ret.flag = mPressed;
  // Cleared once copied, so each press is flagged in one report only.
  mPressed = false;
  mTimeLeft -= elapsed;
  if (mTimeLeft <= 0) {
    mTimeLeft = 0;
    mActive = false;
    mRunning = false;
  }
  // The counter advances per reporting update, not by time: _drawSectors flashes on 3 counts out
  // of 16.
  mBlinkCounter = (mBlinkCounter + 1) % kBlinkPeriod;
  ret.int1 = mRunning ? 1 : 0;
  ret.float1 = mTimeLeft;
  ret.float2 = _timeFraction();
  return true;
}

void Widget_TimedButton::draw(SpriteBatch* batch) {
  const float angle = _getAngle();
  const float degrees = angle * kRadiansToDegrees;
  const Vector2 centre = getWorldPosition() + mDrawOffset;
  const float width = getSize().x;
  const SharedPtr<Texture>& texture = mActive ? mActiveTexture : mInactiveTexture;
  if (texture) {
    if (mActive) {
      // The ring shows the time left and goes first, so that the button covers all but its 4 pixel
      // rim.
      CircleHelper::drawFilledCircleSegment(centre, degrees, width / 2 + kRingWidth, _timeFraction() * 360,
                                            false, mRingColor);
    }
    batch->drawQuad(getLayer(), texture, centre, angle, getSize(), mActive ? mActiveUVRect : mInactiveUVRect,
                    Color::White, VCBM_MODULATE);
    // What the button queued must lie under the sectors drawn next.
    batch->flush();
    batch->start(SpriteBatch::BM_OPTIMAL_LAYERED);
  }
  if (mActive) _drawSectors(centre, degrees, width);
}

void Widget_TimedButton::_drawSectors(const Vector2& centre, float angleDegrees, float width) const {
  if (mRunning && mBlinkCounter < kBlinkSteps)
    CircleHelper::drawFilledCircleSegment(centre, angleDegrees, width / 2, 360, true, kFlashColor);
  // The dark sector covers the time used up: with 3 of 10 seconds left it spans 252 degrees, and
  // the ring spans the other 108.
  CircleHelper::drawFilledCircleSegment(centre, angleDegrees + 180, width / 2, (1 - _timeFraction()) * 360,
                                        true, mElapsedColor);
}

}  // namespace Orvane
