#include "ScreenManagement/Transition_Widget_Slide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManager.h"
#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/ScreenManager.h"
#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {
const float kTransitionWidgetSlidePi = 3.14159265f;
const float kNotMet = -1;

// A zero duration makes a zero quarter: its stage counts as over once reached, not as 0 / 0.
float fraction(float part, float whole) {
  if (whole > 0) return part / whole;
  return part >= 0 ? 1.0f : 0.0f;
}

float transitionWidgetSlideClamp01(float v) {
  return !(v > 0) ? 0 : (v > 1 ? 1 : v);
}

// The id that getWidget finds this widget by, when it lies in 0..highest: its name must be the
// number written as getWidget writes it.
bool lookupId(const Widget& widget, int highest, int& id) {
  id = widget.getWidgetNameAsInt();
  if (id < 0 || id > highest) return false;
  char name[PCSNode::NODE_NAME_LENGTH];
  std::snprintf(name, sizeof(name), "%i", id);
  return std::strncmp(name, widget.getName(), PCSNode::NODE_NAME_LENGTH - 1) == 0;
}
}  // namespace

Transition_Widget_Slide::Transition_Widget_Slide()
    : mIntroMode(true),
      mOutroPrepared(false),
      mDirectionIn(0, 1),
      mDirectionOut(0, -1),
      mHighestWidgetIndex(-1),
      mScreensInStack(-1),
      mStagger(true) {}

void Transition_Widget_Slide::setup(float duration) {
  _resetTiming(duration);
  mOutroPrepared = false;
  mHighestWidgetIndex = -1;
  mScreensInStack = -1;
  mDirectionIn = Vector2(0, 1);
  mDirectionOut = Vector2(0, -1);
  mIntroMode = true;
  mStagger = true;
  mWidgetTimers.clear();
}

void Transition_Widget_Slide::setup(float duration, const PropertyList& list) {
  setup(duration);
  Transition::setup(duration, list);
  if (const Property* index = list.getValueForKey(tk_highestWidgetIndex))
    mHighestWidgetIndex = index->asInt();
  if (const Property* screens = list.getValueForKey(tk_numScreensInStack)) mScreensInStack = screens->asInt();
  if (const Property* direction = list.getValueForKey(tk_slideDirection)) {
    mDirectionIn = direction->asVector2();
    mDirectionOut = -mDirectionIn;
  }
  // Both keys read "startPos", so it gives the two directions the same vector.
  if (const Property* in = list.getValueForKey(tk_slideDirectionIn)) mDirectionIn = in->asVector2();
  if (const Property* out = list.getValueForKey(tk_slideDirectionOut)) mDirectionOut = out->asVector2();
  _readFlag(list, tk_slideStagger, mStagger);
  _readFlag(list, tk_widgetSlideIn, mPlayIn);
  _readFlag(list, tk_widgetSlideOut, mPlayOut);
  if (mPlayIn) _populateWidgetManagerMap();
  mCurrentPosition = mStartPosition;
}

void Transition_Widget_Slide::_populateWidgetManagerMap() {
  mWidgetTimers.clear();
  AABB box;
  box.clear();
  const int top = ScreenManager::getScreenCount() - 1;
  // Wide arithmetic: the count comes from content and may be any int.
  const long long reach = (long long)top - mScreensInStack;
  const int lowest = reach >= 1 ? int(std::min<long long>(reach, top)) : 0;
  for (int i = top; i >= lowest; --i) {
    const GameScreen* screen = ScreenManager::getScreenAt(i);
    if (screen != nullptr && screen->mWidgetMgr != nullptr) _gatherWidgets(*screen->mWidgetMgr, box);
  }
  _setPositionsByDirection(box);
}

void Transition_Widget_Slide::_gatherWidgets(const WidgetManager& manager, AABB& box) {
  const int highest = std::max(mHighestWidgetIndex, manager.getHighestId());
  // The widgets that exist are walked, not every id up to the highest (which content may set to
  // any int); of equal ids only the first in walk order counts, as getWidget would find it.
  std::set<int> seen;
  for (Widget* widget = manager._firstWidget(); widget != nullptr; widget = manager._nextWidget(widget)) {
    int id = 0;
    if (!lookupId(*widget, highest, id) || !seen.insert(id).second) continue;
    if (widget->mWidgetType == WT_GROUP) continue;
    mWidgetTimers[widget] = kNotMet;
    widget->_updateAABB();
    box.expandToInclude(widget->mAABB);
  }
}

void Transition_Widget_Slide::_setPositionsByDirection(AABB box) {
  box.expandToInclude(AABB(Vector2::Zero, ScreenCoord::sScreenSize));
  const Vector2 size = box.max - box.min;
  mCentre = box.getCenter();
  mStartPosition = mCentre + size * mDirectionIn;
  mEndPosition = mCentre + size * mDirectionOut;
  mCurrentPosition = mIntroMode ? mStartPosition : mCentre;
  mSweepBox = AABB(mCurrentPosition - size * 0.5f, mCurrentPosition + size * 0.5f);
}

float Transition_Widget_Slide::_ease(float x) {
  if (!(x > 0)) return 0;
  return 0.5f - 0.5f * std::cos(kTransitionWidgetSlidePi * std::min(x, 1.0f));
}

Vector2 Transition_Widget_Slide::_place(float x) const {
  if (mIntroMode) return mStartPosition + (mCentre - mStartPosition) * _ease(x);
  return mCentre + (mEndPosition - mCentre) * _ease(x);
}

float Transition_Widget_Slide::_slideDuration() const {
  return mDuration * (mStagger ? 0.25f : 0.5f);
}

void Transition_Widget_Slide::_moveSweepBox(const Vector2& position) {
  const Vector2 move = position - mCurrentPosition;
  mSweepBox.min += move;
  mSweepBox.max += move;
  mCurrentPosition = position;
}

void Transition_Widget_Slide::_findWidgetsInAABB() {
  const float slide = _slideDuration();
  for (WidgetTimerMap::iterator i = mWidgetTimers.begin(); i != mWidgetTimers.end(); ++i) {
    if (i->second != kNotMet || !mSweepBox.contains(i->first->getWorldPosition())) continue;
    i->second = slide;
    if (slide > 0) continue;
    // A slide that takes no time is made in full as it starts.
    i->second = 0;
    i->first->applyPositionOffset(_place(0) - _place(1));
  }
}

void Transition_Widget_Slide::_updateWidgetManagers(float elapsedSeconds) {
  const float slide = _slideDuration();
  for (WidgetTimerMap::iterator i = mWidgetTimers.begin(); i != mWidgetTimers.end(); ++i) {
    float& left = i->second;
    if (!(left > 0)) continue;
    const Vector2 before = _place(left / slide);
    left = left - elapsedSeconds > 0 ? left - elapsedSeconds : 0;
    i->first->applyPositionOffset(_place(left / slide) - before);
  }
}

void Transition_Widget_Slide::_offsetWidgetManagers(const Vector2& offset) {
  for (WidgetTimerMap::iterator i = mWidgetTimers.begin(); i != mWidgetTimers.end(); ++i)
    i->first->applyPositionOffset(offset);
}

unsigned int Transition_Widget_Slide::update(float elapsedSeconds) {
  mElapsed += elapsedSeconds;
  const float half = mDuration * 0.5f;
  const float quarter = mDuration * 0.25f;
  if (mElapsed < half) {
    if (!mPlayIn) return TP_Covering;
    // The box reaches the centre after a quarter; the caption fades in over the second quarter.
    _moveSweepBox(mStartPosition + (mCentre - mStartPosition) * _ease(fraction(mElapsed, quarter)));
    mFontDrawColor = _lerpColor(mFontStartColor, mFontColor,
                                transitionWidgetSlideClamp01(fraction(mElapsed - quarter, quarter)));
    _findWidgetsInAABB();
    _updateWidgetManagers(elapsedSeconds);
    return TP_Covering;
  }
  if (!mCovered) return _updateCover(elapsedSeconds);
  if (mElapsed < mDuration + mPause) return _updateUncover(elapsedSeconds);
  if (!mPlayOut) return TP_Done;
  if (!mOutroPrepared) {
    // One long frame ran from the cover to the end: the new screen's widgets were never
    // displaced, so they stay where their layout put them.
    _populateWidgetManagerMap();
    mOutroPrepared = true;
    return TP_Done;
  }
  _moveSweepBox(mEndPosition);
  _findWidgetsInAABB();
  // The last frame brings every slide home, however long the frames before it were.
  _updateWidgetManagers(std::max(elapsedSeconds, _slideDuration()));
  return TP_Done;
}

unsigned int Transition_Widget_Slide::_updateCover(float elapsedSeconds) {
  _moveSweepBox(mCentre);
  _findWidgetsInAABB();
  _updateWidgetManagers(elapsedSeconds);
  if (!mCoveredOnce) {
    mCoveredOnce = true;
    return TP_Covering;
  }
  mIntroMode = false;
  mCovered = true;
  // The change that runs next may free these widgets.
  mWidgetTimers.clear();
  return TP_Covered;
}

void Transition_Widget_Slide::_prepareOutro() {
  _populateWidgetManagerMap();
  const Vector2 displacement = mEndPosition - mCentre;
  _offsetWidgetManagers(displacement);
  mOutroPrepared = true;
  if (mStagger) return;
  // Unstaggered widgets slide together: the box meets the whole displaced layout at once.
  mSweepBox.min += displacement;
  mSweepBox.max += displacement;
  _findWidgetsInAABB();
}

unsigned int Transition_Widget_Slide::_updateUncover(float elapsedSeconds) {
  if (!mPlayOut) return TP_Uncovering;
  if (!mOutroPrepared) _prepareOutro();
  const float p = fraction(mElapsed - mDuration * 0.5f - mPause, mDuration * 0.25f);
  _moveSweepBox(mCentre + (mEndPosition - mCentre) * _ease(p));
  mFontDrawColor = _lerpColor(mFontColor, mFontStartColor, transitionWidgetSlideClamp01(p));
  _findWidgetsInAABB();
  _updateWidgetManagers(elapsedSeconds);
  return TP_Uncovering;
}

void Transition_Widget_Slide::draw() {
  // The widgets are drawn by their screens; only the caption is the transition's.
  _startViewBatch(true);
  _drawFont();
  mSpriteBatch.flush();
}

}  // namespace Orvane
