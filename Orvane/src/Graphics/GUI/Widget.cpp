/*
 * Base behaviour for the GUI widgets: placement, size, bounds, angle, fading, font and the default
 * answers to fingers. Position, scale and base size all feed the bounding box, so their setters
 * end in _updateAABB. The finger defaults refuse new fingers and let go of moving, staying or
 * leaving ones, so a widget that reacts to touch has to override them. A font is remembered by
 * name, and reloadFont turns the name into a pointer again.
 */
#include "Graphics/GUI/Widget.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "Graphics/FontManager.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

namespace {

const float kDegreesToRadians = 0.017453292f;
const float kRadiansToDegrees = 57.295776f;

float baseAngleDegrees(WidgetOrientation orientation) {
  switch (orientation) {
    case WO_PORTRAIT_DOWN:
      return 180;
    case WO_LANDSCAPE_DOWN:
      return 270;
    case WO_LANDSCAPE_UP:
      return 90;
    default:
      return 0;
  }
}

// A fade that is not a number draws nothing rather than whatever the conversion would make of it.
uint8_t fadedChannel(uint8_t channel, float fade) {
  const float value = channel * fade;
  // The range is tested while the value is still a float, because converting one that does not fit
  // the channel type is undefined. 200 at fade 0.5 gives 100; at fade 2 it would be 400 and is
  // capped to 255.
  if (!(value > 0)) return 0;
  if (value >= 255) return 255;
  return static_cast<uint8_t>(value);
}

}  // namespace

const std::map<std::string, WidgetType> Widget::widgetEnumMap = Widget::_buildWidgetEnumMap();

std::map<std::string, WidgetType> Widget::_buildWidgetEnumMap() {
  static const char* const names[] = {
      "WT_CLASSIC_CONTROLS",
      "WT_PUSH_BUTTON",
      "WT_TIMED_BUTTON",
      "WT_SPINNER",
      "WT_COLOR_PICKER",
      "WT_ICON_LIST",
      "WT_CANVAS",
      "WT_MANIPULATOR",
      "WT_TOGGLE",
      "WT_SLIDER",
      "WT_LABEL",
      "WT_PROGRESS_BAR",
      "WT_MOVING_TEXT_BOX",
      "WT_SLIDEWHEEL",
      "WT_SCROLLABLE_SET",
      "WT_SCROLLABLE_GROUP",
      "WT_GROUP",
      "WT_FINGER_CATCHER",
      "WT_SCORE_COUNTER",
      "WT_SCROLLABLE_CAMERA",
  };
  std::map<std::string, WidgetType> map;
  // The position in the list is the enum code, so the names must stay in the order of WidgetType,
  // and a type added at the end needs both a name and a new loop bound.
  for (int code = 0; code <= WT_SCROLLABLE_CAMERA; ++code) map[names[code]] = static_cast<WidgetType>(code);
  return map;
}

Widget::Widget(int id, unsigned int type, Vector2 position, Vector2 size, WidgetOrientation orientation,
               int layer)
    : DrawableNode(StringHelper::intToStr(id), -1),
      mWidgetType(type),
      mOrientation(orientation),
      mVisible(true),
      mEnabled(true),
      mBaseSize(size),
      mSnapToCentre(0),
      mCustomizable(true),
      mCustomizeBounds(),
      mManager(nullptr),
      mFont(nullptr),
      mDrawOffset(0, 0),
      mFade(1.0f) {
  Widget::setLayer(layer);
  // mBaseSize and mOrientation are already set at this point; the bounding box computed by this
  // call and the next depends on them.
  setLocalPosition(position);
  setLocalScale(Vector2::One);
}

Widget::~Widget() {}

void Widget::setLocalPosition(const Vector2& position) {
  Node::setLocalPosition(position);
  _updateAABB();
}

void Widget::setLocalScale(const Vector2& scale) {
  Node::setLocalScale(scale);
  _updateAABB();
}

void Widget::setLayer(int layer) {
  DrawableNode::setLayer(layer);
  // The manager is told of each layer change; during construction there is no manager yet.
  if (mManager != nullptr) mManager->_noteLayer(layer);
}

void Widget::draw(SpriteBatch* /*batch*/) {}

void Widget::draw(SpriteBatch* batch, Vector2 offset) {
  // The offset is stored for the overridden draw to read, and stays in place after the call.
  mDrawOffset = offset;
  draw(batch);
}

void Widget::setBaseSize(Vector2 size) {
  mBaseSize = size;
  _updateAABB();
}

void Widget::setRotation(float degrees) {
  setLocalAngle(degrees * kDegreesToRadians);
}

void Widget::setEnabled(bool enabled) {
  mEnabled = enabled;
}

void Widget::reset() {}

void Widget::setFont(const std::string& fontName) {
  mFontName = fontName;
  reloadFont();
}

void Widget::reloadFont() {
  // getFont gives null for an unknown name, so mFont can be null. After a font has been replaced
  // in the manager this has to run again, since the old pointer is dead.
  mFont = FontManager::getInstancePtr()->getFont(mFontName);
}

bool Widget::update(float /*elapsed*/, WidgetActionRet& /*ret*/) {
  return false;
}

bool Widget::acceptNewFingerDown(int /*fingerId*/, FingerInfo* /*finger*/) {
  return false;
}

bool Widget::acceptNewFingerEntered(int /*fingerId*/, FingerInfo* /*finger*/) {
  return false;
}

bool Widget::releaseFingerMoved(int /*fingerId*/, FingerInfo* /*finger*/) {
  // True means that the widget lets go of the finger.
  return true;
}

bool Widget::releaseFingerStayed(int /*fingerId*/, FingerInfo* /*finger*/) {
  return true;
}

void Widget::releaseFingerUp(int /*fingerId*/, FingerInfo* /*finger*/) {}

bool Widget::releaseFingerLeft(int /*fingerId*/, FingerInfo* /*finger*/) {
  return true;
}

void Widget::notifyFingerLost(int /*fingerId*/, FingerInfo* /*finger*/) {}

int Widget::getWidgetNameAsInt() const {
  // Base 0 reads what "%i" reads; strtol also caps numbers too large for an int instead of overflowing.
  const char* name = getName();
  char* end = nullptr;
  // The name "0x1F" gives 31, "010" gives 8 as octal, and "12abc" gives 12 because reading stops
  // at the first character that does not fit.
  const long value = std::strtol(name, &end, 0);
  if (end == name) return 0;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

Vector2 Widget::getSize() const {
  return mBaseSize * getWorldScale();
}

void Widget::_updateAABB() {
  Vector2 half = getSize() * 0.5f;
  // Landscape widgets lie on their side, so the half extents swap: a 100 by 40 widget at (200,
  // 100) covers 180 to 220 across and 50 to 150 down. The angle given to setRotation does not
  // widen the box.
  if (mOrientation == WO_LANDSCAPE_DOWN || mOrientation == WO_LANDSCAPE_UP) half = Vector2(half.y, half.x);
  const Vector2 centre = getWorldPosition();
  mAABB = AABB(centre - half, centre + half);
}

float Widget::_getAngle() const {
  float degrees = baseAngleDegrees(mOrientation) + getWorldAngle() * kRadiansToDegrees;
  // One turn is enough while the world angle stays within a full turn either way.
  // WO_LANDSCAPE_DOWN with a world angle of 120 degrees gives 390, which becomes 30; exactly 360
  // is kept.
  if (degrees > 360) {
    degrees -= 360;
  } else if (degrees < 0) {
    degrees += 360;
  }
  return degrees * kDegreesToRadians;
}

Color Widget::_fadedColor(const Color& color) const {
  Color faded;
  faded.r = fadedChannel(color.r, mFade);
  faded.g = fadedChannel(color.g, mFade);
  faded.b = fadedChannel(color.b, mFade);
  faded.a = fadedChannel(color.a, mFade);
  return faded;
}

bool Widget::getWidgetTypeFromString(std::string name, WidgetType& type) {
  const std::map<std::string, WidgetType>::const_iterator found = widgetEnumMap.find(name);
  // An unknown name leaves type untouched. The match is case-sensitive.
  if (found == widgetEnumMap.end()) return false;
  type = found->second;
  return true;
}

}  // namespace Orvane
