// The base of every GUI control. A widget is a scene-graph node: its name is its id in decimal, its
// node integer the priority its manager gave it, its layer the draw layer, and its local position its
// centre in screen pixels. The manager that a widget is added to owns it and routes fingers to it
// through the finger contract below; the base refuses every finger and reports no event.
//
// Widgets are copied as prototypes: a copy shares textures and font, and starts without a name.
#pragma once

#include <map>
#include <string>

#include "Graphics/Color.h"
#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "SceneGraph/DrawableNode.h"

namespace Orvane {

class BitmapFont;
class SpriteBatch;
class WidgetManager;
struct FingerInfo;

// Screens and groups test a widget's code instead of its class.
enum WidgetType {
  WT_CLASSIC_CONTROLS = 0,
  WT_PUSH_BUTTON = 1,
  WT_TIMED_BUTTON = 2,
  WT_SPINNER = 3,
  WT_COLOR_PICKER = 4,
  WT_ICON_LIST = 5,
  WT_CANVAS = 6,
  WT_MANIPULATOR = 7,  // no class is built for it
  WT_TOGGLE = 8,
  WT_SLIDER = 9,
  WT_LABEL = 10,
  WT_PROGRESS_BAR = 11,
  WT_MOVING_TEXT_BOX = 12,
  WT_SLIDEWHEEL = 13,
  WT_SCROLLABLE_SET = 14,
  WT_SCROLLABLE_GROUP = 15,
  WT_GROUP = 16,
  WT_FINGER_CATCHER = 17,
  WT_SCORE_COUNTER = 18,
  WT_SCROLLABLE_CAMERA = 19,
};

// Base draw angle; the landscape codes swap width and height of the rectangle.
enum WidgetOrientation {
  WO_PORTRAIT_DOWN = 0,   // 180 degrees
  WO_PORTRAIT = 1,        // 0 degrees
  WO_LANDSCAPE_DOWN = 2,  // 270 degrees
  WO_LANDSCAPE_UP = 3,    // 90 degrees
};

class Widget : public DrawableNode {
public:
  // The manager zeroes one record per update and hands it to every widget in turn, so a field a
  // widget leaves alone still holds what an earlier widget wrote. Each type defines its fields.
  struct WidgetActionRet {
    bool flag;
    float float1;
    float float2;
    int int1;
    int int2;
  };

  // Layer set without virtual dispatch, then position and a (1, 1) scale through the virtual setters.
  Widget(int id, unsigned int type, Vector2 position, Vector2 size, WidgetOrientation orientation, int layer);
  Widget(const Widget& other) = default;
  Widget& operator=(const Widget& other) = default;
  ~Widget() override;

  // The setters that move or resize the widget refresh its rectangle; offsets go through them.
  void setLocalPosition(const Vector2& position) override;
  void setLocalScale(const Vector2& scale) override;
  // Also raises the manager's layer count to cover the layer.
  void setLayer(int layer) override;
  virtual void draw(SpriteBatch* batch);
  virtual void setBaseSize(Vector2 size);
  virtual void setRotation(float degrees);
  virtual void setEnabled(bool enabled);
  // Types drop their finger and press state here.
  virtual void reset();
  virtual void setFont(const std::string& fontName);
  // Looks the font name up again; null while no font of that name is registered.
  virtual void reloadFont();
  // True when the widget reports an event now, with ret filled.
  virtual bool update(float elapsed, WidgetActionRet& ret);

  // The finger contract. True from an accept means the widget now holds the finger; true from a
  // release means it lets the finger go. A lifted or lost finger is gone whatever the widget does.
  virtual bool acceptNewFingerDown(int fingerId, FingerInfo* finger);
  virtual bool acceptNewFingerEntered(int fingerId, FingerInfo* finger);
  virtual bool releaseFingerMoved(int fingerId, FingerInfo* finger);
  virtual bool releaseFingerStayed(int fingerId, FingerInfo* finger);
  virtual void releaseFingerUp(int fingerId, FingerInfo* finger);
  virtual bool releaseFingerLeft(int fingerId, FingerInfo* finger);
  virtual void notifyFingerLost(int fingerId, FingerInfo* finger);

  // For callers that draw a widget themselves; the offset stays set afterwards. Types that override
  // draw(SpriteBatch*) reach this one through a Widget pointer.
  void draw(SpriteBatch* batch, Vector2 offset);

  // The id from the node name; 0 when the name does not start with a number.
  int getWidgetNameAsInt() const;
  // Base size times world scale.
  Vector2 getSize() const;
  // The cached screen rectangle from the world position and size; ignores the node angle.
  void _updateAABB();
  // Orientation plus world angle, in radians, brought into 0..360 degrees once.
  float _getAngle() const;
  // Every channel times mFade, truncated and clamped to 0..255; for the colours a type fades.
  Color _fadedColor(const Color& color) const;

  // Exact, case-sensitive; type is left alone when the name is unknown.
  static bool getWidgetTypeFromString(std::string name, WidgetType& type);
  static const std::map<std::string, WidgetType> widgetEnumMap;

  unsigned int mWidgetType;
  WidgetOrientation mOrientation;
  // Only visible widgets are hit-tested, updated and drawn.
  bool mVisible;
  bool mEnabled;
  Vector2 mBaseSize;
  AABB mAABB;
  // Non-zero: customize-mode snapping uses no margin.
  int mSnapToCentre;
  bool mCustomizable;
  // Where a customize-mode drag may move the widget; invalid: the whole screen.
  AABB mCustomizeBounds;
  // Not owned.
  WidgetManager* mManager;
  std::string mFontName;
  // Not owned: the font manager's.
  BitmapFont* mFont;
  // Added to the drawn position by the types' draw operations.
  Vector2 mDrawOffset;
  // Multiplies the colours a type fades: 1 as set, 0 invisible.
  float mFade;

private:
  static std::map<std::string, WidgetType> _buildWidgetEnumMap();
};

}  // namespace Orvane
