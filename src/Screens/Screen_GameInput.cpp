#include <algorithm>

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "Screens/Screen_Game.h"
#include "World.h"

namespace Zelvo {

bool Screen_Game::_worldHasFinger(int finger) const {
  return std::find(mWorldFingers.begin(), mWorldFingers.end(), finger) != mWorldFingers.end();
}

void Screen_Game::_giveWorldDown(int finger, const Orvane::Vector2& position) {
  mWorld->handleTouchDown(finger, position);
  if (!_worldHasFinger(finger)) mWorldFingers.push_back(finger);
}

void Screen_Game::_deliverFingers(Orvane::Widget_FingerCatcher* catcher) {
  if (mWorld == nullptr) return;
  for (const auto& entry : catcher->mCaughtFingers) {
    if (mCameraController->isAnimating()) {
      // A touch hurries a scripted move along instead of digging.
      if (mFocusDelay <= 0 && !mFocusQueued) mCamera->endAnimations(false);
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
  const std::vector<int> lost(catcher->mLostFingers.begin(), catcher->mLostFingers.end());
  for (int id : lost) {
    const Orvane::Vector2 position = _screenToWorld(catcher->getLostFingerPosition(id));
    const bool seen = _worldHasFinger(id);
    // A tap that came and went within one frame still digs where it landed, unless it only
    // hurried a scripted camera move along.
    if (!seen && mCameraController->isAnimating()) {
      catcher->lostFingerHandled(id);
      continue;
    }
    if (!seen) _giveWorldDown(id, position);
    mWorld->handleTouchUp(id, position);
    mWorldFingers.erase(std::remove(mWorldFingers.begin(), mWorldFingers.end(), id), mWorldFingers.end());
    catcher->lostFingerHandled(id);
  }
}

}  // namespace Zelvo
