/*
 * Turns a finger circling the widget's centre into an angle in degrees, which spins on with fading
 * speed after release. Each finger step adds the angle swept since the finger's previous position.
 * While a finger holds, update derives the speed from the last step and reports angle and speed;
 * otherwise it damps the speed and advances the angle itself.
 */
#include "Graphics/GUI/Widget_Spinner.h"

#include <cmath>

#include "Graphics/CircleHelper.h"
#include "Graphics/SpriteBatch.h"

namespace Orvane {

namespace {

const float kRadiansToDegrees = 57.295776f;
const float kDegreesToRadians = 0.017453292f;

}  // namespace

Widget_Spinner::Widget_Spinner(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_SPINNER, position, size, WO_PORTRAIT, 1),
      mHeldColor(127, 114, 38, 127),
      mSpeed(0),
      mDamping(0.95f),
      mAngle(0),
      mLastDelta(0),
      mFinger(nullptr) {}

void Widget_Spinner::setTexture(SharedPtr<Texture> texture) {
  mTexture = texture;
  if (mTexture) mUVRect = Rect(mTexture->mMinUV, mTexture->mMaxUV - mTexture->mMinUV);
}

void Widget_Spinner::reset() {
  mFinger = nullptr;
}

bool Widget_Spinner::_hold(FingerInfo* finger) {
  if (mFinger != nullptr) return false;
  // The touch area is a circle as wide as the widget, so the corners of its box do not respond.
  if (finger->position.distance(getWorldPosition()) > getSize().x / 2) return false;
  mFinger = finger;
  return true;
}

bool Widget_Spinner::acceptNewFingerDown(int /*fingerId*/, FingerInfo* finger) {
  return _hold(finger);
}

bool Widget_Spinner::acceptNewFingerEntered(int /*fingerId*/, FingerInfo* finger) {
  return _hold(finger);
}

void Widget_Spinner::_turnStep() {
  // A finger that has not moved turns nothing; normalising it twice would not give exactly 1.
  if (mFinger->position == mFinger->previousPosition) {
    // Clearing the delta also lets update bring the speed to 0, so a finger that rests before
    // letting go leaves the disc still.
    mLastDelta = 0;
    return;
  }
  const Vector2 centre = getWorldPosition();
  const Vector2 now = mFinger->position - centre;
  const Vector2 before = mFinger->previousPosition - centre;
  // A finger on the centre has no direction: it turns nothing rather than turning by NaN.
  if (now.lengthSquared() == 0 || before.lengthSquared() == 0) {
    mLastDelta = 0;
    return;
  }
  const Vector2 a = now / now.length();
  const Vector2 b = before / before.length();
  float c = a.dot(b);
  // One step turns by 90 degrees at most, because a negative cosine counts as 0.
  if (c < 0) c = 0;
  // Rounding can push the cosine just above 1, where acos would give NaN.
  if (c > 1) c = 1;
  // acos gives no direction, so the cross product supplies it: from (1, 0) to (0, 1) it is -1,
  // which makes the turn +90.
  const float sign = a.x * b.y - a.y * b.x >= 0 ? -1.0f : 1.0f;
  mLastDelta = std::acos(c) * sign * kRadiansToDegrees;
  // The angle is not wrapped, so two full turns read as 720.
  mAngle += mLastDelta;
}

bool Widget_Spinner::releaseFingerMoved(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) _turnStep();
  return false;
}

bool Widget_Spinner::releaseFingerStayed(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) _turnStep();
  return false;
}

void Widget_Spinner::releaseFingerUp(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) mFinger = nullptr;
}

bool Widget_Spinner::releaseFingerLeft(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) {
    _turnStep();
    mFinger = nullptr;
  }
  return true;
}

void Widget_Spinner::notifyFingerLost(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) mFinger = nullptr;
}

bool Widget_Spinner::update(float elapsed, WidgetActionRet& ret) {
  if (mFinger != nullptr) {
    if (elapsed > 0) mSpeed = mLastDelta / elapsed;
    ret.float1 = mAngle;
    ret.float2 = mSpeed;
    return true;
  }
  // Damping applies per call: 100 goes to 95, then 90.25.
  mSpeed *= mDamping;
  mAngle += elapsed * mSpeed;
  return false;
}

void Widget_Spinner::draw(SpriteBatch* batch) {
  const Vector2 centre = getWorldPosition() + mDrawOffset;
  if (mTexture)
    batch->drawQuad(getLayer(), mTexture, centre, _getAngle() + mAngle * kDegreesToRadians, getSize(),
                    mUVRect, Color::White, VCBM_MODULATE);
  if (mFinger != nullptr)
    CircleHelper::drawFilledCircleSegment(centre, 0, 0.48f * getSize().x, 360, false, mHeldColor);
}

}  // namespace Orvane
