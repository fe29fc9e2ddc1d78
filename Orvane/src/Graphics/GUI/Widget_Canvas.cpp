/*
 * Turns up to two fingers into gesture events. Accept and release calls store one pending gesture
 * in mGesture, and update reports and clears it, so a later gesture in the same frame replaces an
 * earlier one: a very quick tap is reported as G_TAP without G_DOWN. With nothing pending and both
 * slots filled, update reports the change in the fingers' distance.
 */
#include "Graphics/GUI/Widget_Canvas.h"

namespace Orvane {

Widget_Canvas::Widget_Canvas(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_CANVAS, position, size, WO_PORTRAIT, 1),
      mFinger1(nullptr),
      mFinger2(nullptr),
      mPressTime(0),
      mGesturePoint(0, 0),
      mFinger1Id(0),
      mFinger2Id(0),
      mGesture(G_NONE),
      mAcceptEntered(true),
      mTapDuration(0.25f),
      mTapDistance(10) {}

void Widget_Canvas::reset() {
  mFinger1 = nullptr;
  mFinger2 = nullptr;
}

bool Widget_Canvas::_takeSlot(int fingerId, FingerInfo* finger) {
  if (mFinger1 == nullptr) {
    mFinger1 = finger;
    mFinger1Id = fingerId;
    return true;
  }
  if (mFinger2 == nullptr) {
    mFinger2 = finger;
    mFinger2Id = fingerId;
    return true;
  }
  return false;
}

bool Widget_Canvas::acceptNewFingerDown(int fingerId, FingerInfo* finger) {
  if (!_takeSlot(fingerId, finger)) return false;
  mPressTime = 0;
  mGesturePoint = finger->position;
  mGesture = G_DOWN;
  return true;
}

bool Widget_Canvas::acceptNewFingerEntered(int fingerId, FingerInfo* finger) {
  if (!mAcceptEntered || !_takeSlot(fingerId, finger)) return false;
  // A negative press time stops the clock in update, since this finger was not pressed here.
  mPressTime = -1;
  return true;
}

// Only a lone finger drags. With two down no drag is stored, which lets update go on to report the
// distance.
void Widget_Canvas::_keepFinger(FingerInfo* finger) {
  if (mFinger1 != nullptr && mFinger2 == nullptr && finger == mFinger1) mGesture = G_DRAG;
}

bool Widget_Canvas::releaseFingerMoved(int /*fingerId*/, FingerInfo* finger) {
  _keepFinger(finger);
  return false;
}

bool Widget_Canvas::releaseFingerStayed(int /*fingerId*/, FingerInfo* finger) {
  _keepFinger(finger);
  return false;
}

void Widget_Canvas::_secondFingerMovesUp() {
  mFinger1 = mFinger2;
  mFinger1Id = mFinger2Id;
  mFinger2 = nullptr;
  mFinger2Id = 0;
}

bool Widget_Canvas::_releaseFinger(FingerInfo* finger) {
  if (finger == nullptr) return false;
  if (finger == mFinger1) {
    // With the default limits, a release after 0.2 and 6 away from the press is a tap; after 0.3,
    // or 10 away, it is not.
    const bool tap = mPressTime < mTapDuration && mGesturePoint.distance(finger->position) < mTapDistance;
    if (tap || mFinger2 == nullptr) {
      mGesture = tap ? G_TAP : G_RELEASE;
      mGesturePoint = finger->position;
      mFinger1 = nullptr;
    } else {
      // The two-finger gesture ends without an event.
      mGesture = G_NONE;
    }
    // Keeps slot one filled whenever a finger remains, so that a lone finger can drag again.
    if (mFinger2 != nullptr) _secondFingerMovesUp();
    return true;
  }
  if (finger == mFinger2) {
    // Lifting the second finger gives no event and leaves the first free to drag.
    mFinger2 = nullptr;
    return true;
  }
  return false;
}

void Widget_Canvas::releaseFingerUp(int /*fingerId*/, FingerInfo* finger) {
  _releaseFinger(finger);
}

bool Widget_Canvas::releaseFingerLeft(int /*fingerId*/, FingerInfo* finger) {
  return _releaseFinger(finger);
}

void Widget_Canvas::notifyFingerLost(int /*fingerId*/, FingerInfo* finger) {
  _releaseFinger(finger);
}

void Widget_Canvas::_reportPending(WidgetActionRet& ret) {
  ret.int1 = mGesture;
  ret.int2 = mFinger1Id;
  Vector2 value = mGesturePoint;
  if (mGesture == G_DRAG) value = mFinger1->position - mFinger1->previousPosition;
  ret.float1 = value.x;
  ret.float2 = value.y;
  mGesture = G_NONE;
}

bool Widget_Canvas::update(float elapsed, WidgetActionRet& ret) {
  // Without this the press time would stay 0 and only the distance would tell a tap.
  if (mFinger1 != nullptr && mPressTime >= 0) mPressTime += elapsed;
  if (mGesture != G_NONE) {
    _reportPending(ret);
    return true;
  }
  if (mFinger1 == nullptr || mFinger2 == nullptr) return false;
  ret.int1 = G_DISTANCE;
  ret.int2 = mFinger1Id;
  // Positive when the fingers move apart: 100 before and 120 now gives 20.
  ret.float1 = mFinger1->position.distance(mFinger2->position) -
               mFinger1->previousPosition.distance(mFinger2->previousPosition);
  return true;
}

}  // namespace Orvane
