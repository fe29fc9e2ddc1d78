/*
 * Turns a first finger into a direction of 1 or -1 and a second one into a pinch amount. Accepted
 * fingers fill two slots that point at the manager's records, and a release or loss empties the
 * slot before the record can be deleted. update reports on every call, with zeros when no finger
 * is down.
 */
#include "Graphics/GUI/Widget_ClassicControls.h"

namespace Orvane {

Widget_ClassicControls::Widget_ClassicControls(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_CLASSIC_CONTROLS, position, size, WO_PORTRAIT, 1), mFinger1(nullptr), mFinger2(nullptr) {
  // Keeps the manager from dragging or wobbling this widget in customize mode.
  mCustomizable = false;
}

void Widget_ClassicControls::reset() {
  mFinger1 = nullptr;
  mFinger2 = nullptr;
}

bool Widget_ClassicControls::_take(FingerInfo* finger) {
  if (mFinger1 == nullptr) {
    mFinger1 = finger;
    return true;
  }
  if (mFinger2 == nullptr) {
    mFinger2 = finger;
    return true;
  }
  return false;
}

void Widget_ClassicControls::_drop(FingerInfo* finger) {
  if (finger == mFinger1) {
    // The second finger moves up, so the direction then follows it and slot one is never empty
    // while slot two is filled.
    mFinger1 = mFinger2;
    mFinger2 = nullptr;
  } else if (finger == mFinger2) {
    mFinger2 = nullptr;
  }
}

bool Widget_ClassicControls::acceptNewFingerDown(int /*fingerId*/, FingerInfo* finger) {
  return _take(finger);
}

bool Widget_ClassicControls::acceptNewFingerEntered(int /*fingerId*/, FingerInfo* finger) {
  return _take(finger);
}

bool Widget_ClassicControls::releaseFingerMoved(int /*fingerId*/, FingerInfo* /*finger*/) {
  return false;
}

bool Widget_ClassicControls::releaseFingerStayed(int /*fingerId*/, FingerInfo* /*finger*/) {
  return false;
}

void Widget_ClassicControls::releaseFingerUp(int /*fingerId*/, FingerInfo* finger) {
  _drop(finger);
}

bool Widget_ClassicControls::releaseFingerLeft(int /*fingerId*/, FingerInfo* finger) {
  _drop(finger);
  return true;
}

void Widget_ClassicControls::notifyFingerLost(int /*fingerId*/, FingerInfo* finger) {
  _drop(finger);
}

bool Widget_ClassicControls::update(float /*elapsed*/, WidgetActionRet& ret) {
  ret.float1 = 0;
  ret.float2 = 0;
  if (mFinger1 == nullptr) return true;
  const Vector2 d = mFinger1->position - getWorldPosition();
  const bool vertical = mOrientation == WO_LANDSCAPE_DOWN || mOrientation == WO_LANDSCAPE_UP;
  const float along = vertical ? d.y : d.x;
  const bool negated = mOrientation == WO_PORTRAIT_DOWN || mOrientation == WO_LANDSCAPE_DOWN;
  // Only the side matters, not the distance: 30 along x from the centre gives 1 in portrait and,
  // turned over by negated, -1 in WO_PORTRAIT_DOWN. A finger exactly on the centre counts as the
  // negative side.
  ret.float1 = along > 0 ? 1.0f : -1.0f;
  if (negated) ret.float1 = -ret.float1;
  if (mFinger2 != nullptr)
    ret.float2 = mFinger1->position.distance(mFinger2->position) -
                 mFinger1->previousPosition.distance(mFinger2->previousPosition);
  return true;
}

}  // namespace Orvane
