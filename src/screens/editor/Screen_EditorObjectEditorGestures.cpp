// The object editor's canvas: taps select points, one finger moves the selection (or pans), two
// fingers rotate or scale it (or zoom), and moves and scales keep to the snap grid.
#include <algorithm>
#include <cmath>

#include "Graphics/GUI/Widget_Canvas.h"
#include "world/objects/InteractiveObject.h"
#include "screens/editor/Screen_Editor.h"
#include "screens/editor/Screen_EditorObjectEditor.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

namespace {

const float kFarAway = 10000000.0f;
// Radians to steps of five degrees and back: 36/pi and pi/36.
const float kToFiveDegreeSteps = 11.459155f;
const float kFiveDegrees = 0.08726646f;
const float kTinyLength = 1e-8f;
// World units of finger spread become scale at this rate: with a view 60 units wide, a spread
// growing by a tenth of the screen width is 6 units and adds 0.6 to the scale.
const float kScaleRate = 0.1f;

Orvane::Vector2 screenEditorObjectEditorGesturesUnitOrSame(const Orvane::Vector2& v) {
  const float length = v.length();
  return length > kTinyLength ? v / length : v;
}

}  // namespace

Orvane::Vector2 Screen_EditorObjectEditor::_toWorld(const Orvane::Vector2& p) const {
  return mObject != nullptr ? mObject->transformPoint(p) : p;
}

Orvane::Vector2 Screen_EditorObjectEditor::_toLocal(const Orvane::Vector2& p) const {
  return mObject != nullptr ? mObject->inverseTransformPoint(p) : p;
}

// Each axis is rounded to a whole number of grid cells, so both components of mSnapGrid must be
// non-zero while mSnap is set. The grid lies in world space, so callers snap before they convert
// to local coordinates.
Orvane::Vector2 Screen_EditorObjectEditor::_snapPosition(const Orvane::Vector2& p) const {
  if (!mSnap) return p;
  return Orvane::Vector2(Screen_Editor::roundAway(p.x / mSnapGrid.x) * mSnapGrid.x,
                         Screen_Editor::roundAway(p.y / mSnapGrid.y) * mSnapGrid.y);
}

void Screen_EditorObjectEditor::_handleCanvasEvent(const Orvane::Widget_Canvas& canvas,
                                                   const Orvane::Widget::WidgetActionRet& ret) {
  switch (ret.int1) {
    case Orvane::Widget_Canvas::G_TAP:
      _tap(Orvane::Vector2(ret.float1, ret.float2));
      _resetGesture();
      break;
    case Orvane::Widget_Canvas::G_RELEASE:
      _resetGesture();
      break;
    case Orvane::Widget_Canvas::G_DRAG:
      _drag(canvas);
      break;
    case Orvane::Widget_Canvas::G_DISTANCE:
      _twoFingers(canvas);
      break;
    default:
      break;
  }
}

// The nearest point within the tap radius toggles; on a tie the lower index wins.
void Screen_EditorObjectEditor::_tap(const Orvane::Vector2& pixel) {
  if (mPoints == nullptr || mPoints->empty()) return;
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const Orvane::Vector2 p = Screen_Editor::viewPointOfPixel(mCameraPosition, mCameraSize, pixel);
  float best = kFarAway;
  int nearest = -1;
  for (int i = 0; i < static_cast<int>(mPoints->size()); ++i) {
    // Distances are compared in world space, because the list may be local to an object that is
    // moved, turned or scaled.
    const float distance = _toWorld((*mPoints)[i]).distance(p);
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  // The horizontal scale turns the world distance into pixels. With a view 64 units wide on 1280
  // pixels, a point 2 units away is 40 pixels off and toggles, while one at 2.5 units is exactly
  // 50 and does not.
  if (nearest < 0 || best * screen.x / mCameraSize.x >= kTapRadiusPixels) return;
  if (mSelection.erase(nearest) == 0) mSelection.insert(nearest);
  _selectionUpdated();
}

void Screen_EditorObjectEditor::_resetGesture() {
  mGestureMode = GM_Idle;
  mAccumulatedDrag = Orvane::Vector2(0, 0);
  mPivot = Orvane::Vector2(0, 0);
  mAccumulatedAngle = 0;
  mAccumulatedScale = 1;
}

// Callers make sure mPoints is set. The world positions are kept so that each later event works
// from the start of the gesture and not from points that were already snapped. With no usable
// selected point the pivot stays at the origin.
void Screen_EditorObjectEditor::_beginGesture(int mode) {
  mStartPositions.clear();
  for (const Orvane::Vector2& point : *mPoints) mStartPositions.push_back(_toWorld(point));
  Orvane::Vector2 sum(0, 0);
  int selected = 0;
  for (const int i : mSelection) {
    if (i >= static_cast<int>(mStartPositions.size())) continue;
    sum += mStartPositions[i];
    ++selected;
  }
  mPivot = selected > 0 ? sum / static_cast<float>(selected) : sum;
  mGestureMode = mode;
  mAccumulatedDrag = Orvane::Vector2(0, 0);
  mAccumulatedAngle = 0;
  mAccumulatedScale = 1;
}

// A selection index may be stale only if the list changed under a gesture; such indices are skipped.
void Screen_EditorObjectEditor::_drag(const Orvane::Widget_Canvas& canvas) {
  if (canvas.mFinger1 == nullptr) return;
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const Orvane::Vector2 c = canvas.mFinger1->position;
  const Orvane::Vector2 q = canvas.mFinger1->previousPosition;
  // Pixel y runs down and world y runs up, hence the swapped subtraction. A move of 100 pixels to
  // the right on a 1000 pixel screen, with a view 60 units wide, gives 6 units.
  const Orvane::Vector2 d(mCameraSize.x * (c.x - q.x) / screen.x, mCameraSize.y * (q.y - c.y) / screen.y);
  if (mSelection.empty()) {
    mCameraPosition -= d;
    return;
  }
  if (mPoints == nullptr || mPoints->empty()) return;
  // The first event of a move records the start positions, and its own movement is dropped.
  if (mGestureMode != GM_Move) {
    _beginGesture(GM_Move);
    return;
  }
  mAccumulatedDrag += d;
  for (const int i : mSelection) {
    // The total drag is snapped, not the single step, so moves smaller than a grid cell add up
    // until a point jumps to the next grid line.
    if (i < static_cast<int>(mStartPositions.size()) && i < static_cast<int>(mPoints->size()))
      (*mPoints)[i] = _toLocal(_snapPosition(mStartPositions[i] + mAccumulatedDrag));
  }
  _rebuildShapes();
}

void Screen_EditorObjectEditor::_twoFingers(const Orvane::Widget_Canvas& canvas) {
  if (canvas.mFinger1 == nullptr || canvas.mFinger2 == nullptr) return;
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  Orvane::Vector2 v = canvas.mFinger2->position - canvas.mFinger1->position;
  Orvane::Vector2 u = canvas.mFinger2->previousPosition - canvas.mFinger1->previousPosition;
  if (mSelection.empty()) {
    // Spreading the fingers narrows the view and so zooms in: 100 pixels more on a 1000 pixel
    // screen take a width of 60 down to 54. The height follows from the width to keep the screen's
    // proportions.
    mCameraSize.x += (u.length() - v.length()) / screen.x * mCameraSize.x;
    mCameraSize.y = mCameraSize.x * screen.y / screen.x;
    return;
  }
  if (mPoints == nullptr || mPoints->empty()) return;
  if (mGestureMode != GM_Transform) {
    _beginGesture(GM_Transform);
    return;
  }
  const int count = static_cast<int>(std::min(mStartPositions.size(), mPoints->size()));
  if (mRotationLock) {
    mAccumulatedScale += (v.length() - u.length()) / screen.x * mCameraSize.x * kScaleRate;
    for (const int i : mSelection) {
      if (i < count) (*mPoints)[i] = _toLocal(_snapPosition(mStartPositions[i] * mAccumulatedScale));
    }
  } else {
    u = screenEditorObjectEditorGesturesUnitOrSame(u);
    v = screenEditorObjectEditorGesturesUnitOrSame(v);
    const float dot = u.dot(v);
    // Rounding can push the dot product of two unit vectors just above 1, where acos would give
    // NaN. A product of zero or less counts as a quarter turn, so one event adds at most 90
    // degrees.
    const float step = dot >= 1 ? std::acos(1.0f) : dot > 0 ? std::acos(dot) : std::acos(0.0f);
    // In pixels, with y running down, a positive cross product is a clockwise turn, which is a
    // negative angle in world space.
    mAccumulatedAngle += (u.x * v.y - u.y * v.x >= 0 ? -1.0f : 1.0f) * step;
    // The accumulator stays unrounded, so slow turns still reach the next five degree step.
    const float angle = mSnap
                            ? Screen_Editor::roundAway(mAccumulatedAngle * kToFiveDegreeSteps) * kFiveDegrees
                            : mAccumulatedAngle;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    for (const int i : mSelection) {
      if (i >= count) continue;
      // Rotation snaps the angle and not the resulting points, so the selection keeps its shape
      // even off the grid.
      const Orvane::Vector2 r = mStartPositions[i] - mPivot;
      (*mPoints)[i] =
          _toLocal(mPivot + Orvane::Vector2(cosine * r.x - sine * r.y, sine * r.x + cosine * r.y));
    }
  }
  _rebuildShapes();
}

}  // namespace Zelvo
