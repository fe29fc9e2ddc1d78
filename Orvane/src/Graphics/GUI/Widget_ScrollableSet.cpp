/*
 * Scrolls a row of page groups sideways under a finger and brings it to rest on a page. Everything
 * hangs on mOffset, which is 0 at the first page and goes negative towards the last: finger calls,
 * a linked slider, a timed glide and the coasting after release change it, and update places the
 * pages from it. In update a glide comes before a held finger, and a held finger before coasting.
 * A linked slider follows the offset unless a finger is holding that slider.
 */
#include "Graphics/GUI/Widget_ScrollableSet.h"

#include <algorithm>
#include <cmath>

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "RecordedFinger.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

// In a set 100 wide the pages sit 70 apart, which leaves room for part of a neighbour.
const float kPageShare = 0.7f;
const float kWidgetScrollableSetFriction = 0.9f;
const float kWidgetScrollableSetPi = 3.14159265f;
// Past an end the row comes back by halves and lands within this many pixels (truncated).
const float kEndSnap = 3;
// Towards a page it comes by quarters and lands within this.
const float kPageSnap = 1;
// The glide waits this share of its duration first and holds the fingers as long again at its end.
const float kDollyLead = 0.25f;

float clamp01(float value) {
  // The negated test sends NaN to 0 as well.
  if (!(value > 0)) return 0;
  return value < 1 ? value : 1;
}

// Moves offset by share of the way to target, or onto it once the rest truncates to snap or less.
float approach(float offset, float target, float share, float snap) {
  // With a snap of 3, a rest of 3.9 truncates to 3 and lands on the target, while a rest of 4
  // still moves by share. Without the snap the offset would only creep closer.
  const float d = target - offset;
  return std::fabs(std::trunc(d)) > snap ? offset + d * share : target;
}

}  // namespace

Widget_ScrollableSet::Widget_ScrollableSet(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_SCROLLABLE_SET, position, size, WO_PORTRAIT, 1),
      mHeldFinger(nullptr),
      mFingerId(-1),
      mIndex(0),
      mStartIndex(0),
      mPageCount(0),
      mOffset(0),
      mLastDelta(0),
      mPageWidth(kPageShare * getSize().x),
      mTimeSinceRelease(0),
      mVelocity(0),
      mFriction(kWidgetScrollableSetFriction),
      mDollyTarget(-1),
      mDollyTimer(-1),
      mDollyDuration(0),
      mLinkedSlider(nullptr) {}

Widget_ScrollableSet::~Widget_ScrollableSet() {
  mPages.clear();
  mLinkedSlider = nullptr;
}

void Widget_ScrollableSet::addGroup(Widget_Group* group) {
  if (group == nullptr) {
    Logger::printf("Orvane", Logger::ERROR, "Widget_ScrollableSet %s: addGroup without a group\n", getName());
    return;
  }
  const Vector2 here = getWorldPosition();
  group->setLocalPosition(Vector2(here.x + mPageCount * mPageWidth, here.y + group->getWorldPosition().y));
  mPages.push_back(group);
  // The origin is read back after the group has been placed, and _placePages adds the offset to
  // it, so the group must be positioned first.
  mPageOrigins.push_back(static_cast<int>(group->getWorldPosition().x));
  ++mPageCount;
}

int Widget_ScrollableSet::_clampedIndex(int index) const {
  if (index < 1 || mPageCount < 1) return 0;
  return std::min(index, mPageCount - 1);
}

float Widget_ScrollableSet::_endOffset() const {
  // Three pages 70 apart give -140. A single page gives 0, so a caller must check before dividing
  // by it.
  return mPageWidth * (1 - mPageCount);
}

void Widget_ScrollableSet::setIndex(int index) {
  mIndex = _clampedIndex(index);
  mOffset = -mIndex * mPageWidth;
  _updateSlider();
}

void Widget_ScrollableSet::dollyTo(int index, float duration) {
  mDollyDuration = duration;
  mDollyTarget = _clampedIndex(index);
  mDollyTimer = -kDollyLead * duration;
}

void Widget_ScrollableSet::linkSlider(Widget_Slider* slider) {
  if (slider == nullptr || mPageCount < 2) {
    Logger::printf("Orvane", Logger::ERROR,
                   "Widget_ScrollableSet %s: a slider needs a set of two pages or more (%d); not linked\n",
                   getName(), mPageCount);
    return;
  }
  mLinkedSlider = slider;
  // Step and marks come from the page count at this moment, so link the slider after the pages are
  // added. Three pages give a step of 0.005 and two intervals.
  slider->mStep = 0.01f / (mPageCount - 1);
  slider->mStepMarkCount = mPageCount - 1;
  slider->linkScrollSet(this);
}

void Widget_ScrollableSet::sliderMoved(Widget_Slider* slider) {
  if (slider == nullptr || slider != mLinkedSlider) return;
  const float v = slider->getValue();
  // With three pages 70 apart, a value of 0.5 gives offset -70 and index int(0.5 * 2 + 0.5) = 1.
  mOffset = v * _endOffset();
  // A slider laid out beyond 0..1 still names one of the pages.
  mIndex = static_cast<int>(clamp01(v) * (mPageCount - 1) + 0.5f);
  mVelocity = 0;
}

bool Widget_ScrollableSet::_sliderFree() const {
  return mLinkedSlider != nullptr && !mLinkedSlider->isHoldingFinger();
}

void Widget_ScrollableSet::_updateSlider() {
  // A held slider leads the row, and writing to it here would pull its handle away from the
  // finger.
  if (!_sliderFree()) return;
  const float end = _endOffset();
  mLinkedSlider->setValue(mOffset > 0 || end == 0 ? 0 : clamp01(mOffset / end));
}

void Widget_ScrollableSet::draw(SpriteBatch* batch) {
  Widget::draw(batch);
}

void Widget_ScrollableSet::_placePages() {
  for (size_t i = 0; i < mPages.size(); ++i)
    mPages[i]->setLocalPosition(Vector2(mPageOrigins[i] + mOffset, mPages[i]->getWorldPosition().y));
}

void Widget_ScrollableSet::_updateFinger(bool first) {
  if (mDollyTimer != -1) return;
  // The first call must not read mHeldFinger, because acceptNewFingerDown gets here without having
  // set it.
  if (first) {
    mVelocity = 0;
    mLastDelta = 0;
  } else {
    mLastDelta = mHeldFinger->position.x - mHeldFinger->previousPosition.x;
  }
  const float candidate = mOffset + mLastDelta;
  // Past either end only half the movement counts: at offset 0 a drag of 10 to the right gives 5.
  mOffset = candidate > 0 || candidate < _endOffset() ? mOffset + mLastDelta * 0.5f : candidate;
  // A set of no width has no pages to tell apart.
  if (!(mPageWidth > 0)) return;
  // With pages 70 apart, offset -104 gives (104 + 35) / 70, truncated to page 1, and -105 gives
  // page 2.
  const int nearest = static_cast<int>((std::fabs(std::trunc(mOffset)) + mPageWidth * 0.5f) / mPageWidth);
  mIndex = _clampedIndex(nearest);
}

bool Widget_ScrollableSet::update(float elapsed, WidgetActionRet& /*ret*/) {
  if (mPageCount == 0) return false;
  _placePages();
  if (mDollyTarget != -1) {
    _updateDolly(elapsed);
    return false;
  }
  if (mHeldFinger != nullptr) {
    // A frame of no length gives no speed; the last one measured stands.
    if (elapsed > 0) mVelocity = mLastDelta / elapsed;
    _updateSlider();
    return false;
  }
  _coast(elapsed);
  return false;
}

void Widget_ScrollableSet::_updateDolly(float elapsed) {
  // mIndex stays on the page of departure until arrival, so start is the same at each step of the
  // glide.
  const float start = -mIndex * mPageWidth;
  const float end = -mDollyTarget * mPageWidth;
  const float tau = mDollyTimer;
  // Half a sine wave eases both ends: 0 up to tau 0, 0.5 at tau 0.5, and 1 from tau 1 on.
  const float eased =
      tau <= 0
          ? 0
          : 0.5f + 0.5f * std::sin(std::min(tau, 1.0f) * kWidgetScrollableSetPi - kWidgetScrollableSetPi / 2);
  mOffset = start + (end - start) * eased;
  mDollyTimer = tau + elapsed / mDollyDuration;
  const bool arrived = mDollyTimer >= 1.25f * mDollyDuration;
  const int target = mDollyTarget;
  if (arrived) {
    mIndex = mDollyTarget;
    mDollyTarget = -1;
    mDollyTimer = -1;
  }
  if (!_sliderFree()) return;
  const float pages = static_cast<float>(mPageCount - 1);
  if (!arrived && mDollyTimer >= mDollyDuration) {
    mLinkedSlider->setValue(clamp01(target / pages));
  } else {
    mLinkedSlider->setValue(clamp01(std::fabs(mOffset) / mPageWidth / pages));
  }
}

void Widget_ScrollableSet::_coast(float elapsed) {
  // Friction is applied once per call, whatever elapsed is.
  mVelocity *= mFriction;
  mOffset += mVelocity * elapsed;
  bool flicked = false;
  // Only the first step after a release can be a flick: if the row is still on its start page, it
  // goes one page on in the direction of travel. At an end this may take mIndex out of range, and
  // _settle resets it once the offset has passed that end.
  if (mTimeSinceRelease == 0 && mIndex == mStartIndex && mVelocity != 0) {
    mIndex += mVelocity < 0 ? 1 : -1;
    flicked = true;
  }
  mTimeSinceRelease += elapsed;
  if (_settle() || flicked) _updateSlider();
}

bool Widget_ScrollableSet::_settle() {
  const float before = mOffset;
  const float end = _endOffset();
  if (mOffset > 0) {
    // An offset of 20 goes to 10, 5 and 2.5, then onto 0.
    mOffset = approach(mOffset, 0, 0.5f, kEndSnap);
    mIndex = 0;
  } else if (mOffset < end) {
    mOffset = approach(mOffset, end, 0.5f, kEndSnap);
    mIndex = mPageCount - 1;
  } else if (mOffset != -mIndex * mPageWidth) {
    mOffset = approach(mOffset, -mIndex * mPageWidth, 0.25f, kPageSnap);
  }
  return mOffset != before;
}

bool Widget_ScrollableSet::acceptNewFingerDown(int fingerId, FingerInfo* /*finger*/) {
  if (recordedFingerIsGone(mManager, mFingerId, fingerId)) mFingerId = -1;
  if (!mEnabled || mFingerId != -1 || mDollyTarget != -1) return false;
  // Only the id is recorded here. mHeldFinger arrives with the first moved or stayed call.
  mFingerId = fingerId;
  mStartIndex = mIndex;
  _updateFinger(true);
  return false;
}

bool Widget_ScrollableSet::acceptNewFingerEntered(int fingerId, FingerInfo* finger) {
  if (!mEnabled || mHeldFinger != nullptr) return false;
  mFingerId = fingerId;
  mStartIndex = mIndex;
  mHeldFinger = finger;
  _updateFinger(true);
  return true;
}

bool Widget_ScrollableSet::releaseFingerMoved(int /*fingerId*/, FingerInfo* finger) {
  mHeldFinger = finger;
  _updateFinger(false);
  return false;
}

bool Widget_ScrollableSet::releaseFingerStayed(int /*fingerId*/, FingerInfo* finger) {
  mHeldFinger = finger;
  _updateFinger(false);
  return false;
}

void Widget_ScrollableSet::_releaseFinger() {
  // Zero arms the flick test in _coast.
  mTimeSinceRelease = 0;
  mHeldFinger = nullptr;
  mFingerId = -1;
}

void Widget_ScrollableSet::releaseFingerUp(int /*fingerId*/, FingerInfo* /*finger*/) {
  _releaseFinger();
}

bool Widget_ScrollableSet::releaseFingerLeft(int /*fingerId*/, FingerInfo* /*finger*/) {
  _releaseFinger();
  return true;
}

void Widget_ScrollableSet::notifyFingerLost(int /*fingerId*/, FingerInfo* /*finger*/) {
  _releaseFinger();
}

}  // namespace Orvane
