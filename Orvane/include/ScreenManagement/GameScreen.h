// The base of every screen on the screen stack. The stack owns its screens: it creates them
// through its loaders, deletes them when they leave, and calls these operations in turn.
#pragma once

#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class WidgetManager;

class GameScreen {
public:
  explicit GameScreen(unsigned int name);
  virtual ~GameScreen();

  virtual void enter() = 0;
  virtual void exit() = 0;
  virtual void recreateGraphicsContext() {}
  // Another screen was pushed on top of this one.
  virtual void beingStacked() = 0;
  virtual void regainedTop() {}
  virtual void update(float elapsedSeconds, bool isTopScreen) = 0;
  virtual void draw(int layerPass) = 0;
  virtual void loadPropertyList(const PropertyList& /*list*/) {}
  // Positions are in view points.
  virtual void touchDown(int touchId, Vector2 position) = 0;
  virtual void touchMoved(int touchId, Vector2 position, Vector2 previousPosition) = 0;
  virtual void touchUp(int touchId, Vector2 position) = 0;
  virtual void touchLost(int /*touchId*/) {}
  virtual void backKeyPressed() {}
  virtual void accelerometerChanged(float /*x*/, float /*y*/, float /*z*/) {}
  // True when input stops at this screen instead of reaching the screens beneath.
  virtual bool consumesInput() { return true; }
  virtual void notifyTransitionPhaseChange(unsigned int /*phase*/) {}

  unsigned int mName;
  // False keeps the screen on the stack through a pop that is not forced.
  bool mIsPoppable = true;
  // False stops the screens beneath from updating while this one is above them.
  bool mUpdateScreensBelow = true;
  WidgetManager* mWidgetMgr = nullptr;
  // Transitions stand still while the top screen holds them and has not released the hold.
  bool mHoldTransitions = false;
  bool mTransitionHoldReleased = false;
};

}  // namespace Orvane
