// The screen stack. A static class that owns the screens on the stack and the running
// transitions, queues changes to the stack and applies them at the start of an update (at
// once after a plain commit, or while a transition has the view covered), creates screens
// through registered loaders, and routes the frame's update, drawing and input to the screens.
#pragma once

#include <map>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class GameScreen;
class Transition;

// 0 lets the queue run at the next update; anything else holds it.
typedef int ScreenChangeMethod;

// A bit set of what draw() draws.
typedef unsigned int DrawMode;
enum : DrawMode { DM_Screens = 1, DM_PreDrawHook = 2, DM_PostDrawHook = 4, DM_Transitions = 8, DM_All = 15 };

// One queued change of the stack.
struct ScreenOperationDetails {
  enum Operation { SO_Push = 0, SO_Swap = 1, SO_Pop = 2, SO_ForcedPop = 3 };
  int operation;
  int count;  // pops to perform; 1 for push and swap
  unsigned int screenName;
  PropertyList properties;
};

// What a screen loader receives: it sets screen when it knows the name.
struct ScreenLoaderParameters {
  unsigned int screenName;
  GameScreen* screen;  // out; the stack takes ownership
};

// What the touch first-responder hook receives; setting handled keeps the touch from the screens.
struct TouchResponderParameters {
  enum EventType { TE_Down = 0, TE_Moved = 1, TE_Up = 2 };
  int eventType;
  Vector2 position;          // view points
  Vector2 previousPosition;  // moves only; zero otherwise
  int touchId;
  bool handled;
};

class ScreenManager {
public:
  // Queueing: nothing changes until the queue runs.
  static void pushScreen(unsigned int name);
  static void pushScreen(unsigned int name, const PropertyList& list);
  static void swapScreen(unsigned int name, const PropertyList& list);
  static void popScreen(bool force);
  // Pops as many screens as the stack holds now, poppable or not.
  static void popAllScreens();
  static void beginScreenChanges(ScreenChangeMethod method);
  // Lets the queue run at the start of the next update.
  static void commitScreenChanges();
  // Runs the transitions with these ids; the queue runs once the first one has covered the view.
  static void commitScreenChanges(unsigned int transitionId, float duration);
  static void commitScreenChanges(unsigned int transitionId, float duration, const PropertyList& list);
  static void commitScreenChanges(const std::vector<unsigned int>& transitionIds, float duration);
  static void commitScreenChanges(const std::vector<unsigned int>& transitionIds, float duration,
                                  const PropertyList& list);
  // Loaders receive a ScreenLoaderParameters record; lower priorities are asked first.
  static void addScreenLoader(SharedPtr<Callback> loader, unsigned int priority);

  static GameScreen* peekTop();
  // 0 is the bottom of the stack.
  static GameScreen* getScreenAt(int index);
  // The lowest screen with that name, or null.
  static GameScreen* getScreenWithName(unsigned int name);
  // Screens on the stack now (queued changes not counted).
  static int getScreenCount() { return static_cast<int>(mScreenStack.size()); }
  static bool isTransitioning() { return !mTransitions.empty(); }

  static void update(float elapsedSeconds);
  static void draw(DrawMode mode);

  // Positions arrive as fractions (0..1) of the view; the screens get view points.
  static void touchDown(int touchId, Vector2 position);
  static void touchMoved(int touchId, Vector2 position, Vector2 previousPosition);
  static void touchUp(int touchId, Vector2 position);
  static void accelerometerChanged(float x, float y, float z);

  // Number of layer passes of draw().
  static unsigned int mLayerCount;
  // Raised by the platform when its back key is pressed; the next update hands it to the top screen.
  static bool mBackKeyPressed;
  // Set while the device's own music may be playing; once it has stopped, update unpauses sound.
  static bool mSystemMusicIsPlaying;
  // The update hooks receive a float* to the frame time, the draw hooks null, the touch hook a
  // TouchResponderParameters*.
  static SharedPtr<Callback> mPreUpdateCallback;
  static SharedPtr<Callback> mPostUpdateCallback;
  static SharedPtr<Callback> mPreDrawCallback;
  static SharedPtr<Callback> mPostDrawCallback;
  static SharedPtr<Callback> mTouchFirstResponderCallback;

private:
  static void _queue(int operation, int count, unsigned int name, const PropertyList& list);
  // Creates, keeps and sets up the transitions; without a list the one-argument setup runs.
  static void _startTransitions(const std::vector<unsigned int>& transitionIds, float duration,
                                const PropertyList* list);
  static void _goFlush();
  static GameScreen* _loadScreen(unsigned int name);
  static void _pushScreen(GameScreen* screen);
  static void _popScreen(bool force);
  static void _swapScreen(GameScreen* screen);
  static void _removeTop();
  static void _updateTransitions(float elapsedSeconds, GameScreen* top);
  static void _touch(int eventType, int touchId, Vector2 position, Vector2 previousPosition);

  static std::vector<GameScreen*> mScreenStack;
  static std::vector<ScreenOperationDetails> mPrepList;
  static ScreenChangeMethod mFlushMethod;
  static std::multimap<unsigned int, SharedPtr<Callback> > mLoaderFunctions;
  static std::vector<Transition*> mTransitions;
  static unsigned int mCurrentTransitionPhase;
  // Counts every push and removal: a freed screen's address may come back as the next screen's.
  static unsigned int mStackChanges;
};

}  // namespace Orvane
