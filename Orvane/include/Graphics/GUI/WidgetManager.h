// The widgets of one screen or banner, and the only way touches reach them. The screen hands every
// finger to touchDown / touchMoved / touchUp, calls update once a frame (focus changes and widget
// events reach its handler from inside that call) and draws with drawAll or drawLayerRange.
//
// The manager owns its widgets (linked under its scene graph's root, the latest added first) and its
// finger records; the handler is the screen's. Owners call clearAndDestroyAllWidgets before
// destroying the manager.
#pragma once

#include <map>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/FocusEvent.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManagerEventHandler.h"
#include "Graphics/Textures/Texture.h"
#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "SceneGraph/SceneGraph.h"

namespace Orvane {

class SpriteBatch;

class WidgetManager {
public:
  typedef std::map<int, FingerInfo*> FingerMap;

  WidgetManager(WidgetManagerEventHandler* handler, const Vector2& screenSize);
  ~WidgetManager();

  // Takes ownership; the priority goes into the node integer. Duplicate ids are not checked.
  void addWidget(Widget* widget, int priority);
  // The first in walk order, so the latest added of equal ids.
  Widget* getWidget(int id) const;
  // Holders of fingers are told they lost them first; the finger records stay, now free.
  void clearAndDestroyAllWidgets();

  void update(float elapsed);
  // False when the finger was not recorded (manager disabled, or single-touch with a finger down).
  bool touchDown(int id, Vector2 position);
  void touchMoved(int id, Vector2 position, Vector2 previousPosition);
  void touchUp(int id, Vector2 position);
  // Drops every finger without focus events and resets every widget; for a screen being covered.
  void _clearFingers();

  void drawAll(SpriteBatch& batch);
  // -1 leaves that end open. No finger dots.
  void drawLayerRange(SpriteBatch& batch, int minLayer, int maxLayer);
  // Every widget's rectangle, visible or not; invalid with no widgets.
  AABB getBoundingArea();
  void reloadFonts();

  // Customize mode: fingers drag customizable widgets about, nothing else happens.
  void updateCustomize();
  // Where a widget dragged to position settles: edges within 12 pixels snap, the centre stays inside.
  Vector2 _snapWidget(Widget* widget, Vector2 position, AABB bounds);

  // Raises the layer count to cover layer.
  void _noteLayer(int layer);

  // Depth-first from the root's first child; null after the last widget.
  Widget* _firstWidget() const;
  Widget* _nextWidget(Widget* widget) const;

  // Every widget hangs below it: moving, turning or scaling it moves them all.
  Node* getRootNode() const { return mSceneGraph.getRoot(); }
  const FingerMap& getFingers() const { return mFingers; }
  int getLayerCount() const { return mLayerCount; }
  int getHighestId() const { return mHighestId; }

  // Set directly by screens.
  WidgetManagerEventHandler* mEventHandler;
  bool mCustomizeMode;
  // Set by the first grab; stops the wobble for the manager's life.
  bool mCustomizeGrabbed;
  Vector2 mScreenSize;
  // False: touches are ignored and update does nothing.
  bool mEnabled;
  // False: a new finger is ignored while another is down.
  bool mMultiTouch;
  bool mShowFingerDots;
  // No dots are drawn while it is empty.
  SharedPtr<Texture> mFingerDotTexture;

private:
  WidgetManager(const WidgetManager&) = delete;
  WidgetManager& operator=(const WidgetManager&) = delete;

  // The root's children, then theirs.
  void _breadthFirst(std::vector<Widget*>& out) const;

  // Visible widgets whose rectangle holds the point and whose priority is below the limit, by
  // ascending priority, ties in walk order. Fills mCandidates.
  void _collectCandidates(const Vector2& point, bool limited, int priorityLimit);
  void _updateHeldFinger(int id, FingerInfo* finger);
  void _handOverOrRelease(int id, FingerInfo* finger);
  void _offerFreeFinger(int id, FingerInfo* finger);
  void _sendEvents(float elapsed);
  // touchUp's part: the holder lets go; an unheld finger is offered for a press and release first
  // when it is still new, or whatever its state when offerAnyState. Deletes the record.
  void _releaseFinger(FingerMap::iterator finger, bool offerAnyState);
  // The first visible widget in walk order that takes the finger as put down there.
  void _pressFirstWidget(int id, FingerInfo* finger);
  void _drawWidgets(SpriteBatch& batch, int minLayer, int maxLayer);
  void _drawWidget(SpriteBatch& batch, Widget* widget, const AABB& cull);
  void _drawFingerDots(SpriteBatch& batch);
  void _customizeFinger(FingerInfo* finger);
  void _focus(Widget* widget, FocusEvent event);

  SceneGraph mSceneGraph;
  FingerMap mFingers;
  std::map<Widget*, Vector2> mGrabOffsets;
  int mLayerCount;
  int mHighestId;
  // Reused by every candidate search, so routing allocates nothing once it has grown.
  std::vector<Widget*> mCandidates;
};

}  // namespace Orvane
