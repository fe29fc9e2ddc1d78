/*
 * Keeps the stack of screens and changes it through a queue. Push, swap and pop requests go into
 * mPrepList, and update runs them in order when mFlushMethod is 0. After a flush the queue is
 * closed again until a commit opens it: the plain commit does so at once, one with transitions
 * when the first of them reports that it covers the view, so that the change happens out of sight.
 * Screens update and take input from the top down and draw from the bottom up.
 */
#include "ScreenManagement/ScreenManager.h"

#include "Graphics/Textures/TextureManager.h"

#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/Transition.h"
#include "ScreenManagement/TransitionLoader.h"
#include "Sound/SoundManager.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {
// The phase remembered before any transition has run, so that the first phase is announced.
const unsigned int kNoPhaseYet = 5;
}  // namespace

std::vector<GameScreen*> ScreenManager::mScreenStack;
std::vector<ScreenOperationDetails> ScreenManager::mPrepList;
ScreenChangeMethod ScreenManager::mFlushMethod = 0;
std::multimap<unsigned int, SharedPtr<Callback> > ScreenManager::mLoaderFunctions;
std::vector<Transition*> ScreenManager::mTransitions;
unsigned int ScreenManager::mCurrentTransitionPhase = kNoPhaseYet;
// Goes up with each push and removal, which lets update notice that a screen changed the stack.
unsigned int ScreenManager::mStackChanges = 0;
unsigned int ScreenManager::mLayerCount = 1;
bool ScreenManager::mBackKeyPressed = false;
// While true, update polls the music status; the first false answer unpauses the sounds and ends
// the polling.
bool ScreenManager::mSystemMusicIsPlaying = true;
SharedPtr<Callback> ScreenManager::mPreUpdateCallback;
SharedPtr<Callback> ScreenManager::mPostUpdateCallback;
SharedPtr<Callback> ScreenManager::mPreDrawCallback;
SharedPtr<Callback> ScreenManager::mPostDrawCallback;
SharedPtr<Callback> ScreenManager::mTouchFirstResponderCallback;

void ScreenManager::_queue(int operation, int count, unsigned int name, const PropertyList& list) {
  ScreenOperationDetails details;
  details.operation = operation;
  details.count = count;
  details.screenName = name;
  details.properties = list;
  mPrepList.push_back(details);
}

void ScreenManager::pushScreen(unsigned int name) {
  pushScreen(name, PropertyList());
}

// Without a loader no screen could be made, so the request is dropped.
void ScreenManager::pushScreen(unsigned int name, const PropertyList& list) {
  if (mLoaderFunctions.empty()) return;
  _queue(ScreenOperationDetails::SO_Push, 1, name, list);
}

void ScreenManager::swapScreen(unsigned int name, const PropertyList& list) {
  if (mLoaderFunctions.empty()) return;
  _queue(ScreenOperationDetails::SO_Swap, 1, name, list);
}

void ScreenManager::popScreen(bool force) {
  _queue(force ? ScreenOperationDetails::SO_ForcedPop : ScreenOperationDetails::SO_Pop, 1, 0, PropertyList());
}

// The count is that of the stack now, not when the queue runs, so pushes still waiting in the
// queue are not included.
void ScreenManager::popAllScreens() {
  _queue(ScreenOperationDetails::SO_ForcedPop, static_cast<int>(mScreenStack.size()), 0, PropertyList());
}

// A nonzero method holds the queue back; update tests for 0 alone.
void ScreenManager::beginScreenChanges(ScreenChangeMethod method) {
  mFlushMethod = method;
}

void ScreenManager::commitScreenChanges() {
  mFlushMethod = 0;
}

void ScreenManager::commitScreenChanges(unsigned int transitionId, float duration) {
  commitScreenChanges(std::vector<unsigned int>(1, transitionId), duration);
}

void ScreenManager::commitScreenChanges(unsigned int transitionId, float duration, const PropertyList& list) {
  commitScreenChanges(std::vector<unsigned int>(1, transitionId), duration, list);
}

void ScreenManager::commitScreenChanges(const std::vector<unsigned int>& transitionIds, float duration) {
  _startTransitions(transitionIds, duration, nullptr);
}

void ScreenManager::commitScreenChanges(const std::vector<unsigned int>& transitionIds, float duration,
                                        const PropertyList& list) {
  _startTransitions(transitionIds, duration, &list);
}

// Leaves mFlushMethod alone: the queue opens when _updateTransitions sees the covered phase. Ids
// for which no transition is made are passed over.
void ScreenManager::_startTransitions(const std::vector<unsigned int>& transitionIds, float duration,
                                      const PropertyList* list) {
  for (size_t i = 0; i < transitionIds.size(); ++i) {
    Transition* transition = TransitionLoader::createTransition(transitionIds[i]);
    if (transition == nullptr) continue;
    mTransitions.push_back(transition);
    if (list != nullptr)
      transition->setup(duration, *list);
    else
      transition->setup(duration);
  }
}

// Lower priority numbers are asked first, and equal ones in the order they were added.
void ScreenManager::addScreenLoader(SharedPtr<Callback> loader, unsigned int priority) {
  mLoaderFunctions.insert(std::make_pair(priority, loader));
}

GameScreen* ScreenManager::peekTop() {
  return mScreenStack.empty() ? nullptr : mScreenStack.back();
}

GameScreen* ScreenManager::getScreenAt(int index) {
  ORVANE_ASSERT(index >= 0 && static_cast<size_t>(index) < mScreenStack.size(), "i < mScreenStack.size()");
  return mScreenStack[index];
}

// Searches from the bottom, so of two screens with the same name the lower one is returned.
GameScreen* ScreenManager::getScreenWithName(unsigned int name) {
  for (size_t i = 0; i < mScreenStack.size(); ++i)
    if (mScreenStack[i]->mName == name) return mScreenStack[i];
  return nullptr;
}

void ScreenManager::update(float elapsedSeconds) {
  if (!mPrepList.empty() && mFlushMethod == 0) {
    _goFlush();
    // _goFlush leaves the method at 0, so it is set to 1 here to make later requests wait for a
    // commit.
    mFlushMethod = 1;
  }
  if (mSystemMusicIsPlaying && !SoundManager::getInstancePtr()->updateMusicMuteStatus()) {
    SoundManager::getInstancePtr()->setAllPaused(false);
    mSystemMusicIsPlaying = false;
  }
  if (mPreUpdateCallback.mResource != nullptr) {
    // The hook gets a pointer to a copy, so it cannot change the time the screens are given.
    float time = elapsedSeconds;
    mPreUpdateCallback->invoke(&time);
  }
  GameScreen* top = peekTop();
  if (mBackKeyPressed) {
    // Cleared before the call, so that an update nested in it does not deliver the key twice.
    mBackKeyPressed = false;
    if (top != nullptr) top->backKeyPressed();
  }
  for (int i = static_cast<int>(mScreenStack.size()) - 1; i >= 0; --i) {
    GameScreen* screen = mScreenStack[i];
    const unsigned int changes = mStackChanges;
    screen->update(elapsedSeconds, i == static_cast<int>(mScreenStack.size()) - 1);
    // A screen may drive the stack itself from its update (the title does): then the nested update
    // has already updated the stack as it is now. The screen may be gone and its successor sit at
    // its address, so the count of changes tells, not the pointer.
    if (mStackChanges != changes) break;
    // A screen without this flag ends the walk, and those below it stand still.
    if (!screen->mUpdateScreensBelow) break;
  }
  if (mPostUpdateCallback.mResource != nullptr) {
    float time = elapsedSeconds;
    mPostUpdateCallback->invoke(&time);
  }
  _updateTransitions(elapsedSeconds, top);
}

// The first transition speaks for all: its phase is announced to the screens, opens the queue and
// ends the whole group. This comes at the end of an update, so an opened queue runs at the start
// of the next.
void ScreenManager::_updateTransitions(float elapsedSeconds, GameScreen* top) {
  if (mTransitions.empty()) return;
  // While the top screen holds them, the transitions get no time, yet they still keep touches from
  // the screens.
  if (top != nullptr && top->mHoldTransitions && !top->mTransitionHoldReleased) return;
  // Only the transitions running now end with this one: one a screen commits while it hears
  // of the phase change must run its own course.
  const size_t running = mTransitions.size();
  const unsigned int phase = mTransitions[0]->update(elapsedSeconds);
  for (size_t i = 1; i < running; ++i) mTransitions[i]->update(elapsedSeconds);
  if (phase != mCurrentTransitionPhase)
    for (int i = static_cast<int>(mScreenStack.size()) - 1; i >= 0; --i)
      mScreenStack[i]->notifyTransitionPhaseChange(phase);
  if (phase == Transition::TP_Done) {
    for (size_t i = running; i-- > 0;) delete mTransitions[i];
    // Transitions committed during the announcement sit behind the first running entries and stay.
    mTransitions.erase(mTransitions.begin(), mTransitions.begin() + running);
  } else if (phase == Transition::TP_Covered) {
    mFlushMethod = 0;
  }
  mCurrentTransitionPhase = phase;
}

// Runs the queue in order. The size is read afresh on each turn, so entries added meanwhile run in
// this same flush and the final clear drops none of them.
void ScreenManager::_goFlush() {
  // Screens may queue more while the queue runs, so each entry is copied out before use.
  for (size_t i = 0; i < mPrepList.size(); ++i) {
    const ScreenOperationDetails details = mPrepList[i];
    switch (details.operation) {
      case ScreenOperationDetails::SO_Push:
      case ScreenOperationDetails::SO_Swap: {
        GameScreen* screen = _loadScreen(details.screenName);
        if (screen == nullptr) break;
        // Given before enter is called, so the screen can use its properties there.
        screen->loadPropertyList(details.properties);
        if (details.operation == ScreenOperationDetails::SO_Push)
          _pushScreen(screen);
        else
          _swapScreen(screen);
        break;
      }
      case ScreenOperationDetails::SO_Pop:
      case ScreenOperationDetails::SO_ForcedPop:
        for (int n = 0; n < details.count; ++n)
          _popScreen(details.operation == ScreenOperationDetails::SO_ForcedPop);
        break;
    }
  }
  mPrepList.clear();
  mFlushMethod = 0;
}

// Offers the name to the loaders in priority order; the first that fills in a screen wins.
GameScreen* ScreenManager::_loadScreen(unsigned int name) {
  for (std::multimap<unsigned int, SharedPtr<Callback> >::iterator it = mLoaderFunctions.begin();
       it != mLoaderFunctions.end(); ++it) {
    ScreenLoaderParameters parameters = {name, nullptr};
    it->second->invoke(&parameters);
    if (parameters.screen != nullptr) return parameters.screen;
  }
  Logger::printf("Orvane", Logger::FATAL, "ERROR loading screen with name [%d], loader returned NULL.",
                 static_cast<int>(name));
  return nullptr;
}

// enter runs before the screen is on the stack, so peekTop still gives the old top there.
void ScreenManager::_pushScreen(GameScreen* screen) {
  screen->enter();
  if (!mScreenStack.empty()) mScreenStack.back()->beingStacked();
  mScreenStack.push_back(screen);
  ++mStackChanges;
}

// Needs a non-empty stack. The screen is still on it during exit, and off it before it is deleted.
void ScreenManager::_removeTop() {
  GameScreen* top = mScreenStack.back();
  top->exit();
  mScreenStack.pop_back();
  ++mStackChanges;
  delete top;
  // What the leaving screen alone held can go now.
  TextureManager::getManager()->memoryWarning(false);
  SoundManager::getInstancePtr()->optimize(false);
}

// Handles a single pop, so in a longer run regainedTop is heard along the way: popping two from A,
// B, C calls it on B and then on A.
void ScreenManager::_popScreen(bool force) {
  Logger::printf("Orvane", Logger::DEBUG, "ScreenManager::_popScreen\n");
  if (mScreenStack.empty()) return;
  if (force || mScreenStack.back()->mIsPoppable) _removeTop();
  if (!mScreenStack.empty()) mScreenStack.back()->regainedTop();
}

// Replaces the top whether or not it is poppable. The screen beneath hears beingStacked from
// _pushScreen but no regainedTop.
void ScreenManager::_swapScreen(GameScreen* screen) {
  Logger::printf("Orvane", Logger::DEBUG, "ScreenManager::_swapScreen - new screen: %d\n",
                 static_cast<int>(screen->mName));
  // Entered while the old screen still holds what both share, so nothing is reloaded.
  screen->enter();
  if (!mScreenStack.empty()) _removeTop();
  _pushScreen(screen);
}

// The mode bits pick the parts to draw, so a caller can split one frame over several calls.
void ScreenManager::draw(DrawMode mode) {
  if ((mode & DM_PreDrawHook) != 0 && mPreDrawCallback.mResource != nullptr)
    mPreDrawCallback->invoke(nullptr);
  // All screens draw one pass before the next begins: with two layers and screens A and B the
  // order is A0, B0, A1, B1.
  if ((mode & DM_Screens) != 0)
    for (unsigned int pass = 0; pass < mLayerCount; ++pass)
      for (size_t i = 0; i < mScreenStack.size(); ++i) mScreenStack[i]->draw(static_cast<int>(pass));
  // Drawn last to first, so the first transition ends up on top.
  if ((mode & DM_Transitions) != 0)
    for (size_t i = mTransitions.size(); i-- > 0;) mTransitions[i]->draw();
  if ((mode & DM_PostDrawHook) != 0 && mPostDrawCallback.mResource != nullptr)
    mPostDrawCallback->invoke(nullptr);
}

// The first responder sees a touch even while a transition runs, and keeps it from the screens by
// setting handled. Otherwise the screens get it when no transition exists, from the top down to
// the first that consumes input.
void ScreenManager::_touch(int eventType, int touchId, Vector2 position, Vector2 previousPosition) {
  if (mTouchFirstResponderCallback.mResource != nullptr) {
    TouchResponderParameters parameters = {eventType, position, previousPosition, touchId, false};
    mTouchFirstResponderCallback->invoke(&parameters);
    if (parameters.handled) return;
  }
  if (!mTransitions.empty()) return;
  for (int i = static_cast<int>(mScreenStack.size()) - 1; i >= 0; --i) {
    GameScreen* screen = mScreenStack[i];
    if (eventType == TouchResponderParameters::TE_Down)
      screen->touchDown(touchId, position);
    else if (eventType == TouchResponderParameters::TE_Moved)
      screen->touchMoved(touchId, position, previousPosition);
    else
      screen->touchUp(touchId, position);
    if (screen->consumesInput()) return;
  }
}

// Positions arrive as fractions of the screen: (0.5, 0.25) on 480 x 320 becomes (240, 80).
void ScreenManager::touchDown(int touchId, Vector2 position) {
  _touch(TouchResponderParameters::TE_Down, touchId, position * ScreenCoord::sScreenSize, Vector2::Zero);
}

void ScreenManager::touchMoved(int touchId, Vector2 position, Vector2 previousPosition) {
  _touch(TouchResponderParameters::TE_Moved, touchId, position * ScreenCoord::sScreenSize,
         previousPosition * ScreenCoord::sScreenSize);
}

void ScreenManager::touchUp(int touchId, Vector2 position) {
  _touch(TouchResponderParameters::TE_Up, touchId, position * ScreenCoord::sScreenSize, Vector2::Zero);
}

// Unlike touches, these reach the screens during transitions too.
void ScreenManager::accelerometerChanged(float x, float y, float z) {
  for (int i = static_cast<int>(mScreenStack.size()) - 1; i >= 0; --i) {
    mScreenStack[i]->accelerometerChanged(x, y, z);
    if (mScreenStack[i]->consumesInput()) return;
  }
}

}  // namespace Orvane
