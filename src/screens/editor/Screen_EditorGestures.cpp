/*
 * Turns canvas gestures into changes of the editor's selection, object poses and camera. A tap
 * selects by hit test; one finger drags the selection and two fingers rotate it, while with
 * nothing selected the same gestures pan and zoom the view. Touching down records where the
 * selected objects stand relative to the finger, and the later drag and rotation steps work from
 * those records, so the recording has to come first. Changes made through selectObject also
 * refresh the buttons and the label.
 */
#include <cmath>

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/TextureManager.h"
#include "world/objects/InteractiveObject.h"
#include "screens/ScreenWidgets.h"
#include "screens/editor/Screen_Editor.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {
const char* const kSnapOnTexture = "/Zelvo/Textures/editor_snap_on.webp";
const char* const kSnapOffTexture = "/Zelvo/Textures/editor_snap_off.webp";
// Steps of 5 degrees in one radian, 180 / pi / 5; the next constant is its inverse.
const float kDegrees5PerRadian = 11.459155f;
const float kRadiansPer5Degrees = 0.0872664600f;
const float kQuarterTurn = 1.5707963f;

Orvane::Vector2 screenEditorGesturesUnitOrSame(const Orvane::Vector2& v) {
  const float length = v.length();
  return length > 1e-8f ? v * (1.0f / length) : v;
}

// Whole multiples of 5 degrees.
float snapAngle(float angle) {
  // For example, 0.2 radians is 2.29 steps, which rounds to 2 and gives 0.1745 radians, or 10
  // degrees.
  return Screen_Editor::roundAway(angle * kDegrees5PerRadian) * kRadiansPer5Degrees;
}

// A null pointer leaves that part of the pose alone. The angle goes first, and constraints and
// shape are brought up to date after each part, so the position is constrained with the new angle
// already in place.
void setPose(InteractiveObject* object, const Orvane::Vector2* position, const float* angle) {
  if (angle != nullptr) {
    object->setLocalAngle(*angle);
    object->_applyConstraints();
    object->_updateGlobalShape(true);
  }
  if (position != nullptr) {
    object->setLocalPosition(*position);
    object->_applyConstraints();
    object->_updateGlobalShape(true);
  }
}
}  // namespace

void Screen_Editor::_handleCanvasEvent(Orvane::Widget_Canvas* canvas,
                                       const Orvane::Widget::WidgetActionRet& action) {
  // While a batch mode is active, canvas gestures must not alter the selection or the camera.
  if (mBatchMode != BM_None) return;
  switch (action.int1) {
    case Orvane::Widget_Canvas::G_DOWN:
      if (canvas->mFinger1 != nullptr) _fingerDown(*canvas);
      break;
    case Orvane::Widget_Canvas::G_DRAG:
      if (canvas->mFinger1 != nullptr) _drag(*canvas);
      break;
    case Orvane::Widget_Canvas::G_TAP:
      selectObject(worldPointOfPixel(Orvane::Vector2(action.float1, action.float2)), nullptr);
      break;
    case Orvane::Widget_Canvas::G_RELEASE:
      // Checked when the gesture ends, so a drag that passes outside for a moment gives no
      // warning.
      for (const auto& entry : mSelection) _warnIfOutside(entry.first);
      break;
    case Orvane::Widget_Canvas::G_DISTANCE:
      if (canvas->mFinger1 == nullptr || canvas->mFinger2 == nullptr) break;
      if (mSelection.empty())
        _zoomAndPan(*canvas);
      else
        _rotate(*canvas);
      break;
    default:
      break;
  }
}

// Records the offsets that _drag needs. With objects at x = 2 and x = 6 and the finger at x = 3,
// the offsets are -1 and 3, and the group offset, from the finger to the mean position, is 1.
void Screen_Editor::_fingerDown(const Orvane::Widget_Canvas& canvas) {
  const Orvane::Vector2 f = worldPointOfPixel(canvas.mFinger1->position);
  Orvane::Vector2 sum;
  for (auto& entry : mSelection) {
    const Orvane::Vector2 position = entry.first->getWorldPosition();
    entry.second.offset = position - f;
    entry.second.startPosition = position;
    entry.second.startAngle = entry.first->getWorldAngle();
    sum = sum + position;
  }
  if (!mSelection.empty()) mGroupOffset = sum * (1.0f / float(mSelection.size())) - f;
  mRotationAccumulator = 0;
}

void Screen_Editor::_drag(const Orvane::Widget_Canvas& canvas) {
  const Orvane::FingerInfo& a = *canvas.mFinger1;
  if (mSelection.empty()) {
    const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
    // The camera moves against the finger so that the world appears to stick to it. With a view 64
    // wide on a 320 pixel screen, 32 pixels to the right shift the camera by -6.4. The y
    // difference is taken the other way round because screen y points down.
    mCameraPosition.x += mCameraSize.x * (a.previousPosition.x - a.position.x) / screen.x;
    mCameraPosition.y += mCameraSize.y * (a.position.y - a.previousPosition.y) / screen.y;
    return;
  }
  const Orvane::Vector2 f = worldPointOfPixel(a.position);
  // After a rotation the objects no longer stand where they did at touch-down. Without fresh
  // offsets the selection would jump on the first drag step.
  if (mRotating) {
    mRotating = false;
    _updateSelectionOriginalValues();
    for (auto& entry : mSelection) entry.second.offset = entry.first->getWorldPosition() - f;
  }
  // Snapping applies to one point for the whole selection, which keeps the spacing between
  // objects. With objects at 2 and 6, a group offset of 1 and a snap step of 1, a finger moved
  // from 3 to 4.3 gives 5.3, snapped to 5, and the objects land on 3 and 7.
  const Orvane::Vector2 s = _snapPosition(f + mGroupOffset);
  for (auto& entry : mSelection) {
    const Orvane::Vector2 position = s - mGroupOffset + entry.second.offset;
    setPose(entry.first, &position, nullptr);
  }
}

void Screen_Editor::_rotate(const Orvane::Widget_Canvas& canvas) {
  const Orvane::FingerInfo& a = *canvas.mFinger1;
  const Orvane::FingerInfo& b = *canvas.mFinger2;
  // The starting poses are taken once per rotation. Each step is then worked out from them and not
  // from the last result, so rounding does not build up.
  if (!mRotating) {
    mRotating = true;
    _updateSelectionOriginalValues();
  }
  const Orvane::Vector2 u = screenEditorGesturesUnitOrSame(b.previousPosition - a.previousPosition);
  const Orvane::Vector2 v = screenEditorGesturesUnitOrSame(b.position - a.position);
  // The dot product of two unit vectors is the cosine of the turn. Rounding can push it past 1,
  // where acos gives NaN, so that case counts as no turn. Turns of 90 degrees or more in one step
  // are held to a quarter turn.
  const float dot = u.x * v.x + u.y * v.y;
  float step = kQuarterTurn;
  if (dot >= 1)
    step = 0;
  else if (dot > 0)
    step = std::acos(dot);
  // Screen y points down: a positive cross product turns the objects clockwise in the world.
  mRotationAccumulator += (u.x * v.y - u.y * v.x >= 0) ? -step : step;
  // Only the result is snapped. The accumulator keeps the raw turn, so that small movements can
  // add up to the next 5 degrees.
  const float alpha = mSnap ? snapAngle(mRotationAccumulator) : mRotationAccumulator;
  if (mSelection.size() == 1) {
    // A single object snaps its final angle, a group snaps the turn to keep the angles between its
    // members. Starting at 7 degrees with a turn of 4, a single object ends at 10, but a group
    // member ends at 12.
    const SelectedObjData& entry = mSelection.begin()->second;
    float angle = entry.startAngle + mRotationAccumulator;
    if (mSnap) angle = snapAngle(angle);
    setPose(mSelection.begin()->first, nullptr, &angle);
    return;
  }
  Orvane::Vector2 centre;
  // The pivot is the mean of the starting positions, so it stays fixed for the whole rotation.
  for (const auto& entry : mSelection) centre = centre + entry.second.startPosition;
  centre = centre * (1.0f / float(mSelection.size()));
  const float c = std::cos(alpha), s = std::sin(alpha);
  for (const auto& entry : mSelection) {
    const float angle = alpha + entry.second.startAngle;
    const Orvane::Vector2 d = entry.second.startPosition - centre;
    const Orvane::Vector2 position = centre + Orvane::Vector2(c * d.x - s * d.y, s * d.x + c * d.y);
    setPose(entry.first, &position, &angle);
  }
}

void Screen_Editor::_zoomAndPan(const Orvane::Widget_Canvas& canvas) {
  const Orvane::FingerInfo& a = *canvas.mFinger1;
  const Orvane::FingerInfo& b = *canvas.mFinger2;
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const float p = (b.previousPosition - a.previousPosition).length();
  const float q = (b.position - a.position).length();
  // Panning below must use the size from before this step's zoom, since the finger positions are
  // converted at that scale.
  const Orvane::Vector2 before = mCameraSize;
  // Spreading the fingers shrinks the view and so zooms in. On a 320 pixel screen a spread growing
  // from 100 to 132 takes a width of 64 to 57.6. The height then follows from the width, which
  // keeps the screen's proportions.
  mCameraSize.x = before.x + before.x * (p - q) / screen.x;
  mCameraSize.y = mCameraSize.x * screen.y / screen.x;
  const Orvane::Vector2 previousMid = (a.previousPosition + b.previousPosition) * 0.5f;
  const Orvane::Vector2 mid = (a.position + b.position) * 0.5f;
  mCameraPosition.x += before.x * (previousMid.x - mid.x) / screen.x;
  mCameraPosition.y += before.y * (mid.y - previousMid.y) / screen.y;
}

// Searches from the end of the object list towards its start, beginning just below the object
// given as after, and wraps round once. With five objects and after at index 2, the order is 1, 0,
// then 4 down to 0. If after is null, unknown or at index 0, the search starts at the end.
bool Screen_Editor::selectObject(Orvane::Vector2 point, InteractiveObject* after) {
  const int last = int(mObjects.size()) - 1;
  int start = last;
  for (int i = 1; after != nullptr && i <= last; ++i)
    if (mObjects[size_t(i)].object == after) start = i - 1;
  InteractiveObject* hit = nullptr;
  for (int pass = 0; pass < 2 && hit == nullptr; ++pass) {
    for (int i = start; i >= 0 && hit == nullptr; --i) {
      const ObjectData& record = mObjects[size_t(i)];
      if (!record.selectable || record.object == nullptr) continue;
      InteractiveObject* object = record.object;
      int shape = -1;
      // Objects without shapes are hit by their bounding box. For the others, a hit on the vacuum
      // shape does not count, so the suction area cannot be used to pick the object.
      if (object->mShapes.empty()) {
        if (object->mAABB.contains(point)) hit = object;
      } else if (object->contains(point, shape) && shape != object->mVacuumShapeIndex) {
        hit = object;
      }
    }
    // The first pass already covered the whole list, so a second would find nothing new.
    if (start == last) break;
    start = last;
  }
  if (hit == nullptr) {
    selectObject(nullptr, true);
    for (int id : {int(W_Delete), int(W_ToFront), int(W_ToBack), int(W_Hide)}) _setWidgetEnabled(id, false);
    return false;
  }
  selectObject(hit, true);
  _setWidgetEnabled(W_Delete, true);
  _setWidgetEnabled(W_Hide, true);
  _setWidgetEnabled(W_ToFront, mSelection.size() == 1);
  _setWidgetEnabled(W_ToBack, mSelection.size() == 1);
  return true;
}

// Null empties the selection. With toggle off just this object is added and its groups are left
// out, which lets _selectGroupMembers call back here without spreading from group to group.
void Screen_Editor::selectObject(InteractiveObject* object, bool toggle) {
  if (object == nullptr) {
    mSelection.clear();
  } else {
    if (toggle && mSelection.count(object) == 0)
      _selectGroupMembers(object);
    else if (toggle)
      _deselectGroupMembers(object);
    _addSelectionEntry(object);
  }
  // The turn gathered so far belonged to the old selection and must not carry over to the new one.
  mRotationAccumulator = 0;
  _updateSelectionButtons();
}

void Screen_Editor::_addSelectionEntry(InteractiveObject* object) {
  const ObjectData* record = _recordOf(object);
  if (record == nullptr || !record->selectable) return;
  SelectedObjData entry;
  entry.startAngle = object->getWorldAngle();
  mSelection[object] = entry;
}

void Screen_Editor::_selectGroupMembers(InteractiveObject* object) {
  for (const std::set<InteractiveObject*>& group : mGroups) {
    if (group.count(object) == 0) continue;
    for (InteractiveObject* member : group)
      if (member != object && mSelection.count(member) == 0) selectObject(member, false);
  }
}

void Screen_Editor::_deselectGroupMembers(InteractiveObject* object) {
  for (const std::set<InteractiveObject*>& group : mGroups) {
    if (group.count(object) == 0) continue;
    // Members are erased directly; the buttons are refreshed once by the caller, after the
    // selection is final.
    for (InteractiveObject* member : group)
      if (member != object) mSelection.erase(member);
  }
}

void Screen_Editor::_updateSelectionOriginalValues() {
  for (auto& entry : mSelection) {
    entry.second.startPosition = entry.first->getWorldPosition();
    entry.second.startAngle = entry.first->getWorldAngle();
  }
}

void Screen_Editor::_updateSelectionButtons() {
  const size_t count = mSelection.size();
  _showHideLinkButton();
  _setWidgetEnabled(W_Track, count == 2);
  _setWidgetEnabled(W_Duplicate, count >= 1);
  _setWidgetEnabled(W_Group, count > 1);
  _setWidgetEnabled(W_Edit, count == 1);
  _updateObjectLabel();
}

void Screen_Editor::_showHideLinkButton() {
  _setWidgetEnabled(W_Link, _linkPairAllowed());
}

// Rounds to half grid cells. With cells 4 wide the step is 2, so x = 4.7 becomes 4. Without a
// world or a grid the point is returned as it came.
Orvane::Vector2 Screen_Editor::_snapPosition(const Orvane::Vector2& p) const {
  if (!mSnap || mWorld == nullptr || mWorld->mGrid == nullptr) return p;
  const float sx = mWorld->mGrid->mAbsCellWidth / 2;
  const float sy = mWorld->mGrid->mAbsCellHeight / 2;
  return Orvane::Vector2(sx * roundAway(p.x / sx), sy * roundAway(p.y / sy));
}

void Screen_Editor::_updateObjectLabel() {
  auto* label = widgetAs<Orvane::Widget_Label>(mWidgetMgr, W_SelectionLabel, Orvane::WT_LABEL);
  if (label == nullptr) return;
  // The number in brackets changes its meaning: with nothing selected it counts all objects in the
  // level, otherwise the selected ones. The name shown is that of the first entry in the
  // container's order, not of the latest pick.
  if (mSelection.empty()) {
    label->setText("No Selection [" + Orvane::StringHelper::intToStr(int(mObjects.size())) + "]");
    return;
  }
  label->setText(std::string(mSelection.begin()->first->getName()) + " [" +
                 Orvane::StringHelper::intToStr(int(mSelection.size())) + "]");
}

void Screen_Editor::_toggleSnap() {
  mSnap = !mSnap;
  auto* button = widgetAs<Orvane::Widget_PushButton>(mWidgetMgr, W_Snap, Orvane::WT_PUSH_BUTTON);
  if (button == nullptr) return;
  button->mTexture = Orvane::TextureManager::getManager()->getTexture(
      mSnap ? kSnapOnTexture : kSnapOffTexture, Orvane::SharedPtr<Orvane::Callback>(),
      Orvane::FileManager::PP_TryPlatformTags, false);
  button->_applyTile();
}

}  // namespace Zelvo
