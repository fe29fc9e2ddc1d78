/*
 * Lets a finger drag a group of widgets that may be larger than the area showing it. mOffset is
 * the group's shift from mOrigin, limited on each axis to half of what the group overhangs. The
 * finger handlers change the offset and update() places the group; without a held finger update()
 * also lets the motion glide out and pulls any overshoot back. setGroup() has to come before
 * scrolling or snapTo(), since it supplies the limits.
 */
#include "Graphics/GUI/Widget_ScrollableGroup.h"

#include <cmath>

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_Group.h"
#include "RecordedFinger.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

const float kFriction = 0.9f;
const int kOvershootAllowance = 200;
// Closer than this (truncated) the offset lands on the limit.
const float kSettleSnap = 3;

// Half the overhang of the group on one axis; 0 when the group is the smaller.
float overhang(float groupSize, float ownSize) {
  // A group of 500 in an area of 300 can shift 100 either way. A smaller group gets 0, so it
  // settles back to the middle.
  return groupSize < ownSize ? 0 : (groupSize - ownSize) / 2;
}

float clampAxis(float value, float lower, float upper) {
  if (value > upper) return upper;
  if (value < lower) return lower;
  return value;
}

// Halves the distance to the limit, or lands on it once it is small.
float settleAxis(float offset, float lower, float upper) {
  // From 140 with an upper limit of 100 the calls give 120, 110, 105 and 102.5, then 100 itself.
  // Halving alone would keep approaching the limit in ever smaller steps.
  if (offset <= upper && offset >= lower) return offset;
  const float limit = offset > upper ? upper : lower;
  const float d = limit - offset;
  return std::fabs(std::trunc(d)) > kSettleSnap ? offset + d * 0.5f : limit;
}

}  // namespace

Widget_ScrollableGroup::Widget_ScrollableGroup(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_SCROLLABLE_GROUP, position, size, WO_PORTRAIT, 1),
      mHeldFinger(nullptr),
      mFingerId(-1),
      mGroup(nullptr),
      mGroupSize(0, 0),
      mUpperLimit(0, 0),
      mLowerLimit(0, 0),
      mOffset(0, 0),
      mLastDelta(0, 0),
      mOrigin(position),
      mVelocity(0, 0),
      mFriction(kFriction),
      mDirectionMask(1, 1),
      mOvershootAllowance(kOvershootAllowance) {}

Widget_ScrollableGroup::~Widget_ScrollableGroup() {
  // The group is borrowed: it is not deleted here.
  mGroup = nullptr;
}

void Widget_ScrollableGroup::setGroup(Widget_Group* group) {
  mGroup = group;
  if (group == nullptr) return;
  // Size and limits are taken once, so a later change in size of the group or this widget needs
  // another setGroup() call.
  mGroupSize = group->getSize();
  const Vector2 own = getSize();
  mUpperLimit = Vector2(overhang(mGroupSize.x, own.x), overhang(mGroupSize.y, own.y));
  mLowerLimit = -mUpperLimit;
}

void Widget_ScrollableGroup::setDirectionMask(Vector2 mask) {
  // A factor per axis: 0 locks the axis and 1 leaves it free, so (0, 1) scrolls vertically only.
  mDirectionMask = mask;
}

Vector2 Widget_ScrollableGroup::_clampToLimits(const Vector2& offset) const {
  return Vector2(clampAxis(offset.x, mLowerLimit.x, mUpperLimit.x),
                 clampAxis(offset.y, mLowerLimit.y, mUpperLimit.y));
}

bool Widget_ScrollableGroup::_widgetPositionToOffset(int id, Vector2& offset) const {
  Widget* member = mGroup != nullptr ? mGroup->getWidget(id) : nullptr;
  if (member == nullptr) return false;
  // The shift that would bring the member to where the group's own position is now, cut to the
  // limits: group at 400 and member at 520 give -120, or -100 with a limit of 100.
  offset = _clampToLimits(mGroup->getWorldPosition() - member->getWorldPosition());
  return true;
}

bool Widget_ScrollableGroup::_relativePositionToOffset(const Vector2& relative, Vector2& offset) const {
  if (mGroup == nullptr) return false;
  // Relative 0 is the middle and 1 the far end: a group of 500 in an area of 300 gives -100 for 1.
  // For a smaller group the clamp brings the result to 0.
  offset = _clampToLimits(-relative * (mGroupSize - getSize()) * 0.5f);
  return true;
}

void Widget_ScrollableGroup::snapTo(int id) {
  Vector2 offset;
  if (!_widgetPositionToOffset(id, offset)) {
    Logger::printf("Orvane", Logger::ERROR, "Widget_ScrollableGroup %s: snapTo(%d) names no member\n",
                   getName(), id);
    return;
  }
  // Only the offset is set; the group itself moves in the next update().
  mOffset = offset * mDirectionMask;
}

void Widget_ScrollableGroup::snapTo(Vector2 relative) {
  Vector2 offset;
  if (!_relativePositionToOffset(relative, offset)) {
    Logger::printf("Orvane", Logger::ERROR, "Widget_ScrollableGroup %s: snapTo before setGroup\n", getName());
    return;
  }
  mOffset = offset * mDirectionMask;
}

void Widget_ScrollableGroup::draw(SpriteBatch* batch) {
  Widget::draw(batch);
}

// Beyond a limit the drag runs at half rate, and past the allowance it is ignored. With limit 100
// and allowance 200, offset 95 and delta 20 give 105, while a candidate above 300 leaves the
// offset unchanged.
float Widget_ScrollableGroup::_dragAxis(float offset, float delta, float lower, float upper) const {
  const float candidate = offset + delta;
  if (candidate > upper) return candidate <= upper + mOvershootAllowance ? offset + delta * 0.5f : offset;
  if (candidate < lower) return candidate >= lower - mOvershootAllowance ? offset + delta * 0.5f : offset;
  return candidate;
}

void Widget_ScrollableGroup::_updateFinger(bool first) {
  if (first) {
    mVelocity = Vector2(0, 0);
    mLastDelta = Vector2(0, 0);
  } else {
    // Callers must store mHeldFinger before passing false, as it is read here without a test.
    mLastDelta = mHeldFinger->position - mHeldFinger->previousPosition;
  }
  // Masking the delta also keeps a locked axis out of the velocity that update() derives from it.
  mLastDelta = mLastDelta * mDirectionMask;
  const Vector2 moved(_dragAxis(mOffset.x, mLastDelta.x, mLowerLimit.x, mUpperLimit.x),
                      _dragAxis(mOffset.y, mLastDelta.y, mLowerLimit.y, mUpperLimit.y));
  mOffset = moved * mDirectionMask;
}

bool Widget_ScrollableGroup::update(float elapsed, WidgetActionRet& /*ret*/) {
  if (mGroup == nullptr) return false;
  // Placed before the offset changes below, so glide and pull-back show in the next call.
  mGroup->setLocalPosition(mOrigin + mOffset);
  if (mHeldFinger != nullptr) {
    // A frame of no length gives no speed; the last one measured stands.
    if (elapsed > 0) mVelocity = mLastDelta / elapsed;
    // Returning here keeps an overshoot in place while the finger holds it; the pull-back starts
    // after release.
    return false;
  }
  mVelocity = mVelocity * mFriction;
  mOffset = mOffset + mVelocity * elapsed;
  mOffset = Vector2(settleAxis(mOffset.x, mLowerLimit.x, mUpperLimit.x),
                    settleAxis(mOffset.y, mLowerLimit.y, mUpperLimit.y));
  return false;
}

bool Widget_ScrollableGroup::acceptNewFingerDown(int fingerId, FingerInfo* /*finger*/) {
  // An id recorded here may outlive its finger, since the method returns false without claiming
  // it. A stale id would make the next test refuse new contacts.
  if (recordedFingerIsGone(mManager, mFingerId, fingerId)) mFingerId = -1;
  if (!mEnabled || mFingerId != -1) return false;
  mFingerId = fingerId;
  _updateFinger(true);
  return false;
}

bool Widget_ScrollableGroup::acceptNewFingerEntered(int fingerId, FingerInfo* finger) {
  // Tests the held finger and not the id, so the finger recorded on contact can be taken when it
  // enters.
  if (!mEnabled || mHeldFinger != nullptr) return false;
  mHeldFinger = finger;
  mFingerId = fingerId;
  _updateFinger(true);
  return true;
}

bool Widget_ScrollableGroup::releaseFingerMoved(int /*fingerId*/, FingerInfo* finger) {
  mHeldFinger = finger;
  _updateFinger(false);
  return false;
}

bool Widget_ScrollableGroup::releaseFingerStayed(int /*fingerId*/, FingerInfo* finger) {
  mHeldFinger = finger;
  _updateFinger(false);
  return false;
}

// mVelocity is left as it is, so the group glides on from the last measured speed.
void Widget_ScrollableGroup::_forgetFinger() {
  mHeldFinger = nullptr;
  mFingerId = -1;
}

void Widget_ScrollableGroup::releaseFingerUp(int /*fingerId*/, FingerInfo* /*finger*/) {
  _forgetFinger();
}

bool Widget_ScrollableGroup::releaseFingerLeft(int /*fingerId*/, FingerInfo* /*finger*/) {
  _forgetFinger();
  return true;
}

void Widget_ScrollableGroup::notifyFingerLost(int /*fingerId*/, FingerInfo* /*finger*/) {
  _forgetFinger();
}

}  // namespace Orvane
