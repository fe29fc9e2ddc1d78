/*
 * Scrolls a camera sideways between stops, which are nodes ordered by rising x. mOffset is the
 * negated camera x, so it falls as the view moves right, and the finger handlers, _settle() and
 * _moveFollowers() all work on it. A drag changes the offset directly; its end picks a target stop
 * in _release(), and update() then eases the offset there. Each update also derives the fractional
 * stop index that the next release starts from, and moves camera, labels and groups along.
 */
#include "Graphics/GUI/Widget_ScrollableCamera.h"

#include <cmath>

#include "Graphics/Camera.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "SceneGraph/Node.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {

const char* const kTag = "Orvane";

}  // namespace

Widget_ScrollableCamera::Widget_ScrollableCamera(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_SCROLLABLE_CAMERA, position, size, WO_PORTRAIT, 1),
      mFinger(nullptr),
      mFingerId(-1),
      mIndex(0),
      mFractionalIndex(0),
      mTarget(0),
      mState(S_IDLE),
      mStopCount(0),
      mOffset(0),
      mLastDelta(0),
      mVelocity(0),
      mFriction(0.6f),
      mCamera(nullptr) {}

bool Widget_ScrollableCamera::addStop(Node* stop) {
  // Stops must rise strictly in x: _fractionalIndex() divides by the gap between neighbours, and
  // the first and last stop serve as the scroll limits.
  if (stop == nullptr ||
      (!mStops.empty() && !(stop->getLocalPosition().x > mStops.back()->getLocalPosition().x))) {
    Logger::printf(kTag, Logger::ERROR, "Widget_ScrollableCamera %s: a stop must lie right of the last one\n",
                   getName());
    return false;
  }
  mStops.push_back(stop);
  mStopCount = static_cast<int>(mStops.size());
  return true;
}

void Widget_ScrollableCamera::addGroup(Widget_Group* group) {
  if (group == nullptr) return;
  mGroups.push_back(group);
  // Kept in step with mGroups by index. _moveFollowers() adds the scroll to this starting x
  // instead of to the current one, so nothing accumulates.
  mGroupBaseX.push_back(static_cast<int>(group->getLocalPosition().x));
}

void Widget_ScrollableCamera::addLabel(Widget_Label* label) {
  // A null label is stored as well, because a label's index has to match that of its stop in
  // _updateSlider().
  mLabels.push_back(label);
  mLabelBaseX.push_back(label != nullptr ? static_cast<int>(label->getLocalPosition().x) : 0);
}

void Widget_ScrollableCamera::setCamera(Camera* camera) {
  mCamera = camera;
}

void Widget_ScrollableCamera::setLabelTextures(SharedPtr<Texture> normal, SharedPtr<Texture> selected) {
  mLabelTexture = normal;
  mSelectedLabelTexture = selected;
}

float Widget_ScrollableCamera::_stopX(int stop) const {
  return mStops[stop]->getLocalPosition().x;
}

void Widget_ScrollableCamera::_updateFinger(bool first) {
  if (first) {
    mLastDelta = 0;
    mVelocity = 0;
  } else if (mFinger != nullptr) {
    mLastDelta = mFinger->position.x - mFinger->previousPosition.x;
  }
  const float candidate = mOffset + mLastDelta;
  // Past the first or last stop the drag moves at half rate. With the first stop at 0, a finger
  // moving 10 to the right from offset 0 shifts it by 5.
  if (candidate > -_stopX(0) || candidate < -_stopX(mStopCount - 1)) {
    mOffset += mLastDelta * 0.5f;
  } else {
    mOffset = candidate;
  }
}

bool Widget_ScrollableCamera::acceptNewFingerDown(int fingerId, FingerInfo* /*finger*/) {
  if (!mEnabled || mStopCount == 0) return false;
  Logger::printf(kTag, Logger::DEBUG, "Widget_ScrollableCamera::acceptNewFingerDown(%d)\n", fingerId);
  if (mFingerId != -1) return false;
  mFingerId = fingerId;
  _updateFinger(true);
  mState = S_DRAGGING;
  // The id is recorded but the finger is not claimed, and mFinger stays null. _unheldFingerGone()
  // watches for such a finger ending elsewhere.
  return false;
}

bool Widget_ScrollableCamera::acceptNewFingerEntered(int fingerId, FingerInfo* finger) {
  if (!mEnabled || mStopCount == 0) return false;
  Logger::printf(kTag, Logger::DEBUG, "Widget_ScrollableCamera::acceptNewFingerEntered(%d)\n", fingerId);
  // Tests the finger pointer and not the id, so a finger already recorded on contact can still be
  // taken here.
  if (mFinger != nullptr) return false;
  mFinger = finger;
  mFingerId = fingerId;
  _updateFinger(true);
  mState = S_DRAGGING;
  return true;
}

bool Widget_ScrollableCamera::releaseFingerMoved(int fingerId, FingerInfo* finger) {
  Logger::printf(kTag, Logger::DEBUG, "Widget_ScrollableCamera::releaseFingerMoved(%d)\n", fingerId);
  if (mStopCount == 0) return true;
  mFinger = finger;
  _updateFinger(false);
  mState = S_DRAGGING;
  return false;
}

bool Widget_ScrollableCamera::releaseFingerStayed(int fingerId, FingerInfo* finger) {
  Logger::printf(kTag, Logger::DEBUG, "Widget_ScrollableCamera::releaseFingerStayed(%d)\n", fingerId);
  if (mStopCount == 0) return true;
  mFinger = finger;
  return false;
}

void Widget_ScrollableCamera::_release() {
  mFingerId = -1;
  mFinger = nullptr;
  // A release while settling or idle leaves the current target alone.
  if (mState != S_DRAGGING) return;
  int target;
  // Negative velocity moves on to the next stop, positive goes back to the lower one, and zero
  // takes the nearest. From index 1.3 these give 2, 1 and 1.
  if (mVelocity < 0) {
    target = static_cast<int>(mFractionalIndex) + 1;
  } else if (mVelocity > 0) {
    target = static_cast<int>(mFractionalIndex);
  } else {
    target = static_cast<int>(mFractionalIndex + 0.5f);
  }
  if (target > mStopCount - 1) target = mStopCount - 1;
  // Dragging beyond the first stop makes the fractional index negative, so the target is held at
  // 0.
  if (target < 1) target = 0;
  mTarget = target;
  mState = S_SETTLING;
}

void Widget_ScrollableCamera::releaseFingerUp(int fingerId, FingerInfo* /*finger*/) {
  Logger::printf(kTag, Logger::DEBUG, "Widget_ScrollableCamera::releaseFingerUp(%d)\n", fingerId);
  _release();
}

bool Widget_ScrollableCamera::releaseFingerLeft(int fingerId, FingerInfo* /*finger*/) {
  Logger::printf(kTag, Logger::DEBUG, "Widget_ScrollableCamera::releaseFingerLeft(%d)\n", fingerId);
  _release();
  return true;
}

void Widget_ScrollableCamera::notifyFingerLost(int fingerId, FingerInfo* /*finger*/) {
  Logger::printf(kTag, Logger::DEBUG, "Widget_ScrollableCamera::notifyFingerLost(%d)\n", fingerId);
  _release();
}

// True when a recorded but unclaimed finger has vanished from the manager's map or belongs to
// another widget.
bool Widget_ScrollableCamera::_unheldFingerGone() const {
  if (mState != S_DRAGGING || mFinger != nullptr || mFingerId == -1 || mManager == nullptr) return false;
  const WidgetManager::FingerMap& fingers = mManager->getFingers();
  const WidgetManager::FingerMap::const_iterator found = fingers.find(mFingerId);
  return found == fingers.end() || (found->second->owner != nullptr && found->second->owner != this);
}

void Widget_ScrollableCamera::_settle(float elapsed) {
  mVelocity *= mFriction;
  mOffset += mVelocity * elapsed;
  // What is left to the target after the glide. The first and last stop close half of it per call,
  // inner stops a quarter: from 100 away, 50 or 75 remain. Below 4 or 2 units respectively, the
  // whole rest is taken in one step.
  float d = -_stopX(mTarget) - mOffset;
  const bool end = mTarget == 0 || mTarget == mStopCount - 1;
  const float distance = std::fabs(std::trunc(d));
  if (end && distance > 3) {
    d *= 0.5f;
  } else if (!end && distance > 1) {
    d *= 0.25f;
  }
  // Even the step that lands on the stop stays in this state; it turns idle only on a call that
  // finds nothing left to correct.
  if (d != 0) {
    mOffset += d;
    return;
  }
  mState = S_IDLE;
  mIndex = mTarget;
  _updateSlider();
}

// Finds the first stop lying right of the camera and interpolates back to the one before it. With
// stops at 0 and 800, offset -200 gives 1 - 600 / 800 = 0.25. Outside the stops, half a screen
// counts as one index: for a half screen of 400, offset 100 gives -0.25.
float Widget_ScrollableCamera::_fractionalIndex() const {
  const float halfScreen = ScreenCoord::sScreenSize.x / 2;
  int i = 0;
  while (i < mStopCount && !(mOffset > -_stopX(i))) ++i;
  if (i == 0) return -(mOffset + _stopX(0)) / halfScreen;
  if (i == mStopCount) return (mStopCount - 1) - (mOffset + _stopX(mStopCount - 1)) / halfScreen;
  return i + (mOffset + _stopX(i)) / (_stopX(i - 1) - _stopX(i));
}

void Widget_ScrollableCamera::_moveFollowers() {
  if (mCamera != nullptr) mCamera->setPosition(Vector2(-mOffset, mCamera->getPosition().y));
  for (size_t k = 0; k < mLabels.size(); ++k) {
    Widget_Label* label = mLabels[k];
    if (label == nullptr) continue;
    // Base position plus camera x: a label moves along with the camera and so keeps its place in
    // the view.
    label->setLocalPosition(Vector2(mLabelBaseX[k] - mOffset, label->getWorldPosition().y));
    label->_setTextTopLeft();
  }
  for (size_t k = 0; k < mGroups.size(); ++k)
    mGroups[k]->setLocalPosition(Vector2(mGroupBaseX[k] - mOffset, mGroups[k]->getWorldPosition().y));
}

bool Widget_ScrollableCamera::update(float elapsed, WidgetActionRet& /*ret*/) {
  if (mStopCount == 0) return false;
  // Its lift never reaches this widget: the drag ends as a release would end it.
  if (_unheldFingerGone()) _release();
  // The velocity is kept for the glide after release; a frame of zero length is left out as it
  // would divide by zero.
  if (mState == S_DRAGGING && elapsed > 0) {
    mVelocity = mLastDelta / elapsed;
  } else if (mState == S_SETTLING) {
    _settle(elapsed);
  }
  // Has to follow the offset change above, so that index and followers match the new position.
  mFractionalIndex = _fractionalIndex();
  const int index = static_cast<int>(mFractionalIndex + 0.5f);
  mIndex = index < mStopCount - 1 ? index : mStopCount - 1;
  _moveFollowers();
  return false;
}

// Called when a settle finishes, so the selected texture stays with the old stop during a drag.
void Widget_ScrollableCamera::_updateSlider() {
  for (size_t k = 0; k < mLabels.size(); ++k)
    if (mLabels[k] != nullptr)
      mLabels[k]->setBGTexture(static_cast<int>(k) == mIndex ? mSelectedLabelTexture : mLabelTexture);
}

void Widget_ScrollableCamera::draw(SpriteBatch* batch) {
  for (Widget_Label* label : mLabels)
    if (label != nullptr) label->draw(batch);
}

}  // namespace Orvane
