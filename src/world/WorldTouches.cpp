#include <algorithm>

#include "world/GameState.h"
#include "world/objects/Collectible.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/StarSeed.h"
#include "world/LoopSound.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr float kNoTouchDistance = 9999.9f;

bool isPlugWithParent(const InteractiveObject* o) {
  return !o->mInteractive && o->mWoodPlug && !o->mParentName.empty();
}

// Collectibles are offered to fingers whatever their touch flags, once they are wholly uncovered:
// a buried one leaves the finger to dig it out. Only the collectible kind keeps an exposure.
bool isTouchCandidate(InteractiveObject* o, const std::set<InteractiveObject*>& collectibles) {
  if (o->mType == IOT_Collectible)
    return !collectibles.count(o) ||
           static_cast<const Collectible*>(o)->mExposedState == Collectible::ES_Fully;
  return o->mInteractive || o->mWoodPlug;
}

}  // namespace

void World::handleTouchDown(int finger, const Orvane::Vector2& p) {
  mTouchEvents.push_back(TouchEvent{TE_Down, finger, p, p});
}

void World::handleTouchMoved(int finger, const Orvane::Vector2& p, const Orvane::Vector2& previous) {
  mTouchEvents.push_back(TouchEvent{TE_Moved, finger, p, previous});
}

void World::handleTouchUp(int finger, const Orvane::Vector2& p) {
  mTouchEvents.push_back(TouchEvent{TE_Up, finger, p, p});
}

void World::_handleTouchEvents() {
  // By index and by copy: an object's handler may queue another event, which moves the list.
  for (size_t i = 0; i < mTouchEvents.size(); ++i) {
    const TouchEvent event = mTouchEvents[i];
    if (event.kind == TE_Down)
      _handleTouchDown(event);
    else if (event.kind == TE_Moved)
      _handleTouchMoved(event);
    else
      _handleTouchUp(event);
  }
  // Keeps its capacity, so a steady stream of moves allocates nothing.
  mTouchEvents.clear();
}

void World::_handleTouchDown(const TouchEvent& event) {
  const auto stale = mTouchOwners.find(event.finger);
  if (stale != mTouchOwners.end() && stale->second.object)
    stale->second.object->handleTouchUp(event.position);
  TouchOwner owner = {TO_Digging, nullptr};
  void* found = nullptr;
  if (_getTouchOwnerForPos(event.position, found) == 1) {
    // A non-interactive owner (an exposed collectible, a plug without a parent) takes the down and
    // leaves the finger to dig from its first move.
    auto* object = static_cast<InteractiveObject*>(found);
    if (object && object->mInteractive) {
      object->handleTouchDown(event.position);
      owner = TouchOwner{TO_Object, object};
    }
  } else {
    _digWithFinger(event.finger, event.position, event.position);
  }
  mTouchOwners[event.finger] = owner;
  _trackFingerWithSeeds(&event.position);
}

void World::_handleTouchMoved(const TouchEvent& event) {
  const auto entry = mTouchOwners.find(event.finger);
  if (entry == mTouchOwners.end()) return;
  TouchOwner& owner = entry->second;
  if (owner.kind == TO_Object && owner.object) {
    InteractiveObject* held = owner.object;
    held->handleTouchMoved(event.position, event.previous);
    void* found = nullptr;
    const int result = _getTouchOwnerForPos(event.position, found);
    auto* other = static_cast<InteractiveObject*>(found);
    if (other != held && !held->handleLostTouch()) {
      if (result == 1 && other && other->mInteractive)
        owner.object = other;
      else
        owner = TouchOwner{TO_Digging, nullptr};
    }
  } else {
    _digWithFinger(event.finger, event.previous, event.position);
  }
  _trackFingerWithSeeds(&event.position);
}

void World::_handleTouchUp(const TouchEvent& event) {
  if (event.finger == mDigFingerId) mDigFingerId = -1;
  const auto entry = mTouchOwners.find(event.finger);
  if (entry == mTouchOwners.end()) return;
  if (entry->second.object) entry->second.object->handleTouchUp(event.position);
  mTouchOwners.erase(entry);
  LoopSound::keepPaused(mSound1);
  if (mDugDirtThisStroke) {
    ++mDigStrokeCount;
    mDugDirtThisStroke = false;
  }
  _trackFingerWithSeeds(nullptr);
  if (mGameState) mGameState->_notifyTouch();
}

void World::_digWithFinger(int finger, const Orvane::Vector2& a, const Orvane::Vector2& b) {
  const std::vector<ZC::MaterialType>& removed = _clearMaterialInCapsule(a, b);
  if (std::find(removed.begin(), removed.end(), ZC::MT_DIRT) == removed.end()) return;
  if (mDigFingerId == -1) mDigFingerId = finger;
  mDugDirtThisStroke = true;
}

// The sludge seed's eyes follow the player's finger; null lets them go.
void World::_trackFingerWithSeeds(const Orvane::Vector2* finger) {
  for (InteractiveObject* object : mStarSeeds) {
    if (object->mType != IOT_StarSeed) continue;
    auto* seed = static_cast<StarSeed*>(object);
    if (finger)
      seed->trackPlayerFinger(*finger);
    else
      seed->untrackPlayerFinger();
  }
}

void World::_releaseTouchOwners(InteractiveObject* object) {
  for (auto& entry : mTouchOwners)
    if (entry.second.object == object) entry.second = TouchOwner{TO_Digging, nullptr};
}

InteractiveObject* World::_touchParentOf(const InteractiveObject* plug) {
  for (InteractiveObject* o : mObjects)
    if (plug->mParentName == o->getName()) return o;
  return nullptr;
}

int World::_getTouchOwnerForPos(const Orvane::Vector2& p, void*& object) {
  object = nullptr;
  float slop = ZC::INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS;
  InteractiveObject* best = nullptr;
  float bestDistance = kNoTouchDistance;
  // The object made last wins ties of position.
  for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
    InteractiveObject* o = *it;
    if (!isTouchCandidate(o, mCollectibles)) continue;
    const Orvane::Vector2 grow(slop, slop);
    if (!o->mAABB.valid || !Orvane::AABB(o->mAABB.min - grow, o->mAABB.max + grow).contains(p)) continue;
    int shape = -1;
    const bool inside = o->contains(p, shape);
    if (inside && (o->mInteractive || isPlugWithParent(o))) {
      object = o->mInteractive ? o : _touchParentOf(o);
      mTouchOnObject = true;
      return 1;
    }
    Orvane::Vector2 point, normal;
    const float d = o->getClosestPoint(p, point, normal);
    if (d < bestDistance) {
      best = o;
      bestDistance = d;
      // Applies to the boxes of the objects examined after this one.
      slop = o->getTouchRadiusSlop();
    }
  }
  if (!best) {
    mTouchOnObject = false;
    return 0;
  }
  if (bestDistance > slop) return 0;
  mTouchOnObject = true;
  object = isPlugWithParent(best) ? _touchParentOf(best) : best;
  return 1;
}

}  // namespace Zelvo
