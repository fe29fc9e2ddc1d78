/*
 * Turns a finger's drag along the widget's own axis into a wheel position that runs on with fading
 * speed after release. Finger calls add their movement to mPosition at once, and update works out
 * the speed, reporting both while the finger holds and moving the position itself when it is free.
 * Drawing shows the position by shifting texture coordinates, on a flat strip or on a drum built
 * of slices.
 */
#include "Graphics/GUI/Widget_SlideWheel.h"

#include <cmath>

#include "Graphics/SpriteBatch.h"
#include "WidgetParts.h"

namespace Orvane {

using WidgetParts::rotated;

namespace {

const float kWidgetSlideWheelPi = 3.14159265f;

}  // namespace

Widget_SlideWheel::Widget_SlideWheel(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_SLIDEWHEEL, position, size, WO_PORTRAIT, 1),
      mColor(127, 114, 38, 127),
      mWarpUV(true),
      mSpeed(0),
      mDamping(0.95f),
      mPosition(0),
      mLastDelta(0),
      mUVPerPixel(1),
      mUVScale(1, 1),
      mPaddingTotal(0, 0),
      mPaddingOffset(0, 0),
      mFinger(nullptr) {}

void Widget_SlideWheel::setPadding(float left, float right, float top, float bottom) {
  mPaddingTotal = Vector2(left + right, top + bottom);
  // The area shifts by half the difference between opposite sides: left 10 and right 4 take 14 off
  // the width and move the centre by 3.
  mPaddingOffset = Vector2((left - right) * 0.5f, (top - bottom) * 0.5f);
}

void Widget_SlideWheel::reset() {
  // Speed and position are kept, so a wheel that loses its finger here goes on coasting.
  mFinger = nullptr;
}

bool Widget_SlideWheel::acceptNewFingerDown(int /*fingerId*/, FingerInfo* finger) {
  if (mFinger != nullptr) return false;
  mFinger = finger;
  mLastDelta = 0;
  return true;
}

bool Widget_SlideWheel::acceptNewFingerEntered(int /*fingerId*/, FingerInfo* finger) {
  if (mFinger != nullptr) return false;
  mFinger = finger;
  return true;
}

void Widget_SlideWheel::_slideStep() {
  const float a = _getAngle();
  // At angle 0 the axis is (0, 1), so only vertical movement counts. The dot product drops
  // whatever runs across the wheel.
  const Vector2 axis(-std::sin(a), std::cos(a));
  mLastDelta = axis.dot(mFinger->position - mFinger->previousPosition);
  mPosition += mLastDelta;
}

bool Widget_SlideWheel::releaseFingerMoved(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) _slideStep();
  return false;
}

bool Widget_SlideWheel::releaseFingerStayed(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) _slideStep();
  return false;
}

void Widget_SlideWheel::releaseFingerUp(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) mFinger = nullptr;
}

bool Widget_SlideWheel::releaseFingerLeft(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) {
    // The movement that took the finger out still counts, so it must be added before the pointer
    // is cleared.
    _slideStep();
    mFinger = nullptr;
  }
  return true;
}

void Widget_SlideWheel::notifyFingerLost(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) mFinger = nullptr;
}

bool Widget_SlideWheel::update(float elapsed, WidgetActionRet& ret) {
  if (mFinger != nullptr) {
    // Each update closes 0.8 of the gap to the measured speed, which evens out jitter: from 0, a
    // delta of 10 in 0.02 seconds gives 400 and then 480. An elapsed time of zero leaves the speed
    // alone rather than dividing by it.
    if (elapsed > 0) mSpeed += (mLastDelta / elapsed - mSpeed) * 0.8f;
    ret.float1 = mPosition;
    ret.float2 = mSpeed;
    return true;
  }
  // Damping is applied per call, not per second, so the run-out depends on how often update is
  // called.
  mSpeed *= mDamping;
  mPosition += mSpeed * elapsed;
  return false;
}

void Widget_SlideWheel::draw(SpriteBatch* batch) {
  if (!mTexture) return;
  const float angle = _getAngle();
  if (mWarpUV) {
    _drawWarped(batch, angle);
  } else {
    _drawFlat(batch, angle);
  }
}

void Widget_SlideWheel::_drawFlat(SpriteBatch* batch, float angle) {
  const Rect uv(0, mPosition * mUVPerPixel, mUVScale.x, mUVScale.y);
  batch->drawQuad(getLayer(), mTexture, getWorldPosition() + mDrawOffset + mPaddingOffset, angle,
                  getSize() - mPaddingTotal, uv, Color::White, VCBM_MODULATE);
}

// The drum spans the same padded height as the flat strip, centred on it.
void Widget_SlideWheel::_drawWarped(SpriteBatch* batch, float angle) {
  const Vector2 size = getSize();
  const float height = size.y - mPaddingTotal.y;
  const float width = size.x - mPaddingTotal.x;
  const Vector2 centre = getWorldPosition() + mDrawOffset + mPaddingOffset;
  const float sliceV = mUVScale.y / WARP_SLICES;
  float previousEdge = 0;
  for (int k = 1; k <= WARP_SLICES; ++k) {
    // Edges follow half a sine wave, so the outer slices are thinner than the middle ones while
    // each shows an equal share of the texture, as on a drum seen from the front. If there were
    // four slices over a height of 100, the edges would fall at about 14.6, 50, 85.4 and 100.
    const float edge =
        (std::sin(k * kWidgetSlideWheelPi / WARP_SLICES - kWidgetSlideWheelPi / 2) * 0.5f + 0.5f) * height;
    // Measured from the centre of the drum, so that rotating it by the widget's angle keeps the
    // slices in line.
    const float middle = (previousEdge + edge) / 2 - height / 2;
    const float v = -mUVScale.y * (k - 1) / WARP_SLICES;
    const Rect uv(0, v - mPosition * mUVPerPixel, 1, sliceV);
    batch->drawQuad(getLayer(), mTexture, centre + rotated(Vector2(0, middle), angle), angle,
                    Vector2(width, edge - previousEdge), uv, Color::White, VCBM_MODULATE);
    previousEdge = edge;
  }
}

}  // namespace Orvane
