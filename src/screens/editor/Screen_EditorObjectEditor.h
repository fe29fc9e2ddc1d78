// The level editor's point editor, in one of two modes chosen by its push keys. Definition mode
// loads an object definition (".hs") into an object of its own, edits its collision polygons point
// by point and shape by shape, and writes the definition below the user's store. Path mode edits a
// point list the level editor hands over (a path, or a pipe's track, straight or as cubic Bezier
// segments), shown on the level editor's object, and hands the list back on leaving.
//
// Definition mode owns its object; path mode borrows the level editor's and owns only its point
// list. The level editor reads the camera members every frame while this screen covers it.
//
// Sources: Screen_EditorObjectEditor.cpp (keys, loading, buttons, saving, drawing, leaving) and
// Screen_EditorObjectEditorGestures.cpp (canvas gestures and snapping).
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Math/Vector2.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"
#include "Utilities/PropertyList.h"

namespace Orvane {
class Widget_Canvas;
}

namespace Zelvo {

class InteractiveObject;

class Screen_EditorObjectEditor : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId {
    W_Canvas = 0,
    W_Back = 1,
    W_AddShape = 2,
    W_DeleteShape = 3,
    W_NextShape = 4,
    W_AddPoint = 5,
    W_DeletePoints = 6,
    W_SelectAll = 7,
    W_Snap = 8,
    W_RotationLock = 9,
    W_Curve = 10,
    W_Save = 11,
  };
  enum GestureMode { GM_Idle = 0, GM_Move = 1, GM_Transform = 2 };
  // Taps nearer than this many screen pixels to a point toggle it.
  static constexpr float kTapRadiusPixels = 50.0f;

  typedef std::vector<std::pair<std::string, std::string> > SpriteAttributes;

  Screen_EditorObjectEditor();
  ~Screen_EditorObjectEditor() override;

  void enter() override;
  void exit() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int pass) override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  bool messageRx(const Orvane::Message& /*message*/) override { return false; }

  void _selectionUpdated();
  // Writes the definition: shapes, the sprite attributes read from the source, default properties.
  // False when the file could not be written.
  bool _save(const std::string& path);
  // The definition file's text as _save writes it; empty when it cannot be made.
  std::string _definitionText();
  Orvane::Vector2 _snapPosition(const Orvane::Vector2& p) const;
  // A point of the current list in world coordinates, and back.
  Orvane::Vector2 _toWorld(const Orvane::Vector2& p) const;
  Orvane::Vector2 _toLocal(const Orvane::Vector2& p) const;

  std::string mDefinitionPath;
  InteractiveObject* mObject;
  int mCurrentShape;
  std::string mObjectName;
  // The edited list: the current shape of the object in definition mode, mPathPoints in path mode;
  // local to the object when there is one, world points otherwise.
  std::vector<Orvane::Vector2>* mPoints;
  std::vector<Orvane::Vector2> mPathPoints;
  std::set<int> mSelection;
  Orvane::Vector2 mCameraPosition;
  Orvane::Vector2 mCameraSize;
  bool mCameraGiven;
  bool mSnap;
  bool mRotationLock;
  int mGestureMode;
  Orvane::Vector2 mPivot;
  Orvane::Vector2 mAccumulatedDrag;
  float mAccumulatedAngle;
  float mAccumulatedScale;
  std::vector<Orvane::Vector2> mStartPositions;
  Orvane::Color mBackgroundColor;
  bool mPathMode;
  bool mDrawObject;
  bool mRecalculateCenter;
  bool mDrawGhosts;
  bool mPositionOnly;
  float mSavedAngle;
  bool mCurve;
  Orvane::Vector2 mSnapGrid;
  std::vector<SpriteAttributes> mSpriteAttributes;
  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  // Loading (Screen_EditorObjectEditor.cpp).
  void _loadDefinition(const std::string& path);
  void _gotObjectFile(void* params);
  void _enterPathMode(const Orvane::PropertyList& list);

  // Buttons.
  void _addShape();
  void _deleteShape();
  void _nextShape();
  void _addPoint();
  void _deletePoints();
  void _selectAllOrNone();
  void _toggleButtonTexture(int id, bool on, const char* onTexture, const char* offTexture);
  void _saveButton();
  void _useShape(int index);
  void _rebuildShapes();
  void _setEnabled(int id, bool enabled);

  // Drawing.
  void _drawEditView();
  void _debugDrawShape(const std::vector<Orvane::Vector2>& points, const Orvane::Color& color, float width,
                       bool closed);
  void _debugDrawCurve(const std::vector<Orvane::Vector2>& points, const Orvane::Color& color, float width);

  // Gestures (Screen_EditorObjectEditorGestures.cpp).
  void _handleCanvasEvent(const Orvane::Widget_Canvas& canvas, const Orvane::Widget::WidgetActionRet& ret);
  void _tap(const Orvane::Vector2& pixel);
  void _resetGesture();
  void _drag(const Orvane::Widget_Canvas& canvas);
  void _twoFingers(const Orvane::Widget_Canvas& canvas);
  // Start positions of every point and the pivot of the selected ones, for a new gesture mode.
  void _beginGesture(int mode);

  // Cleared by the destructor, so the definition's second read reaches no deleted screen.
  Orvane::SharedPtr<Screen_EditorObjectEditor*> mGuard;
};

}  // namespace Zelvo
