#include <algorithm>

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "screens/ingame/Screen_Game.h"
#include "world/World.h"

namespace Zelvo {

Screen_Game::WorldFinger* Screen_Game::_worldFinger(int finger) {
  for (WorldFinger& known : mWorldFingers)
    if (known.id == finger) return &known;
  return nullptr;
}

// View points in; a finger that travelled between going down and being routed digs that way too.
void Screen_Game::_giveWorldDown(int finger, const Orvane::Vector2& from, const Orvane::Vector2& to) {
  mWorld->handleTouchDown(finger, _screenToWorld(from));
  if (!(to == from)) mWorld->handleTouchMoved(finger, _screenToWorld(to), _screenToWorld(from));
  if (WorldFinger* known = _worldFinger(finger))
    known->at = to;
  else
    mWorldFingers.push_back(WorldFinger{finger, to});
}

// The manager keeps only a finger's latest point per frame, so a stroke's moves reach the world
// as one segment per frame; the first (from the down point) and the last (to the lift point) are
// dug as well, however few frames a fast stroke spans.
void Screen_Game::_deliverFingers(Orvane::Widget_FingerCatcher* catcher) {
  if (mWorld == nullptr) return;
  // Lifts first: a finger id lifted and put down again within the frame ends its old stroke
  // before the new one starts (its lift point is gone then, so its last segment is not dug).
  const std::vector<int> lost(catcher->mLostFingers.begin(), catcher->mLostFingers.end());
  for (int id : lost) {
    const Orvane::Vector2 lift = catcher->getLostFingerPosition(id);
    WorldFinger* known = _worldFinger(id);
    // A tap that came and went within one frame still digs where it landed, unless it only
    // hurried a scripted camera move along.
    if (known == nullptr && mCameraController->isAnimating()) {
      catcher->lostFingerHandled(id);
      continue;
    }
    if (known == nullptr) {
      _giveWorldDown(id, catcher->getFingerStartPosition(id), lift);
    } else if (!(known->at == lift) && catcher->mCaughtFingers.count(id) == 0) {
      mWorld->handleTouchMoved(id, _screenToWorld(lift), _screenToWorld(known->at));
    }
    mWorld->handleTouchUp(id, _screenToWorld(lift));
    mWorldFingers.erase(std::remove_if(mWorldFingers.begin(), mWorldFingers.end(),
                                       [id](const WorldFinger& f) { return f.id == id; }),
                        mWorldFingers.end());
    catcher->lostFingerHandled(id);
  }
  for (const auto& entry : catcher->mCaughtFingers) {
    if (mCameraController->isAnimating()) {
      // A touch hurries a scripted move along instead of digging.
      if (mFocusDelay <= 0 && !mFocusQueued) mCamera->endAnimations(false);
      continue;
    }
    const Orvane::FingerInfo* finger = entry.second.finger;
    if (finger == nullptr) continue;
    WorldFinger* known = _worldFinger(entry.first);
    // A finger the world has not seen go down starts there, whatever the catcher's count says.
    if (entry.second.age == 0 || known == nullptr) {
      const Orvane::Vector2 start =
          entry.second.age == 0 ? catcher->getFingerStartPosition(entry.first) : finger->position;
      _giveWorldDown(entry.first, start, finger->position);
      continue;
    }
    mWorld->handleTouchMoved(entry.first, _screenToWorld(finger->position),
                             _screenToWorld(finger->previousPosition));
    known->at = finger->position;
  }
}

}  // namespace Zelvo
