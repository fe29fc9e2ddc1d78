/*
 * Keeps the camera's view bounds current, turns caught fingers into world touches and handles the
 * back key. Finger positions arrive in screen units and pass through the camera's centre and size
 * before the world sees them. mWorldFingers records which fingers the world believes are down, so
 * that each move or release it receives follows a touch-down.
 */
#include <algorithm>

#include "GameSettings.h"
#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenSettings.h"
#include "Screens/Screen_Game.h"
#include "Utilities/ScreenCoord.h"
#include "World.h"

namespace Zelvo {

// The bounds are taken last, after both the camera and its controller have had their turn to move
// the view; _drawEndcaps() compares them with the world's bounds.
void Screen_Game::_updateCameras(float dt) {
  mCamera->update(dt);
  mCameraController->update(dt);
  const Orvane::Vector2 half = mCamera->getSize() * 0.5f;
  mViewMin = mCamera->getPosition() - half;
  mViewMax = mCamera->getPosition() + half;
}

// Screen y grows downwards and world y upwards, hence the subtraction. With a 480 by 320 screen
// and a 30 by 20 view centred on (0, 0), the point (120, 80) becomes (-7.5, 5).
Orvane::Vector2 Screen_Game::_screenToWorld(const Orvane::Vector2& s) const {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const Orvane::Vector2 centre = mCamera->getPosition();
  const Orvane::Vector2 size = mCamera->getSize();
  return Orvane::Vector2(centre.x - size.x * 0.5f + s.x / screen.x * size.x,
                         centre.y + size.y * 0.5f - s.y / screen.y * size.y);
}

// Exact inverse of _screenToWorld(), so a change to one needs the same change in the other. The
// camera's size must not be zero here.
Orvane::Vector2 Screen_Game::_worldToScreen(const Orvane::Vector2& p) const {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const Orvane::Vector2 centre = mCamera->getPosition();
  const Orvane::Vector2 size = mCamera->getSize();
  return Orvane::Vector2((p.x - (centre.x - size.x * 0.5f)) / size.x * screen.x,
                         ((centre.y + size.y * 0.5f) - p.y) / size.y * screen.y);
}

void Screen_Game::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& /*ret*/,
                              Orvane::Widget* widget) {
  if (widgetId == W_FingerCatcher && widget != nullptr && widget->mWidgetType == Orvane::WT_FINGER_CATCHER)
    _deliverFingers(static_cast<Orvane::Widget_FingerCatcher*>(widget));
}

bool Screen_Game::_worldHasFinger(int finger) const {
  return std::find(mWorldFingers.begin(), mWorldFingers.end(), finger) != mWorldFingers.end();
}

void Screen_Game::_giveWorldDown(int finger, const Orvane::Vector2& position) {
  mWorld->handleTouchDown(finger, position);
  // A finger can be handed down again while still listed, when its age is 0; the test keeps its id
  // in the list once.
  if (!_worldHasFinger(finger)) mWorldFingers.push_back(finger);
}

void Screen_Game::_deliverFingers(Orvane::Widget_FingerCatcher* catcher) {
  if (mWorld == nullptr) return;
  for (const auto& entry : catcher->mCaughtFingers) {
    if (mCameraController->isAnimating()) {
      // A touch hurries a scripted move along instead of digging.
      if (mFocusDelay <= 0 && !mFocusQueued) mCamera->endAnimations(false);
      // A finger skipped here is not listed, so if it is still held when the animation ends it
      // goes down at its position then.
      continue;
    }
    const Orvane::FingerInfo* finger = entry.second.finger;
    if (finger == nullptr) continue;
    const Orvane::Vector2 position = _screenToWorld(finger->position);
    // A finger the world has not seen go down starts there, whatever the catcher's count says.
    if (entry.second.age == 0 || !_worldHasFinger(entry.first))
      _giveWorldDown(entry.first, position);
    else
      mWorld->handleTouchMoved(entry.first, position, _screenToWorld(finger->previousPosition));
  }
  // The ids are copied so that the loop does not depend on mLostFingers staying unchanged while
  // lostFingerHandled() runs.
  const std::vector<int> lost(catcher->mLostFingers.begin(), catcher->mLostFingers.end());
  for (int id : lost) {
    const Orvane::Vector2 position = _screenToWorld(catcher->getLostFingerPosition(id));
    // A tap that came and went within one frame still digs where it landed.
    if (!_worldHasFinger(id)) _giveWorldDown(id, position);
    mWorld->handleTouchUp(id, position);
    // Forgetting the id after the release makes a later touch with the same id begin with a
    // touch-down again.
    mWorldFingers.erase(std::remove(mWorldFingers.begin(), mWorldFingers.end(), id), mWorldFingers.end());
    catcher->lostFingerHandled(id);
  }
}

void Screen_Game::backKeyPressed() {
  Orvane::Widget* pause = mWidgetMgr->getWidget(W_Pause);
  // Ignored while already leaving, while the pause button exists but is disabled, and during a
  // restart transition. A missing pause button does not block the key.
  if (mLeaving || (pause != nullptr && !pause->mEnabled) || mRestartTransition != nullptr) return;
  mWidgetMgr->_clearFingers();
  mLeaving = true;
  if (mCameFromEditor) {
    _leave();
    return;
  }
  Orvane::PropertyList list;
  list.setValueForKey("IsBonus", Orvane::Property(mWorld != nullptr && mWorld->mIsBonusLevel ? 1 : 0));
  list.setValueForKey("IsSecret", Orvane::Property(GameSettings::currentLevelIsSecret ? 1 : 0));
  list.setValueForKey("IsWeekly", Orvane::Property(GameSettings::currentLevelIsLOTW ? 1 : 0));
  ScreenSettings::goGameMenu(list);
}

void Screen_Game::_leave() {
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
}

}  // namespace Zelvo
