/*
 * Shared base of the level objects: it places the node, asks for two sounds, owns the sprites and
 * pump pivots, and supplies default behaviour for subclasses to override. The sounds arrive
 * through a callback that _gotSE sorts by group, so either may still be unset when an object is
 * used. Sprites handed to addSprite belong to the object until removeAllSprites or the destructor
 * deletes them.
 */
#include "world/objects/InteractiveObject.h"

#include <algorithm>

#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

const int kLoopSoundGroup = 110;
const int kSecondSoundGroup = 112;

// A node has to leave its parent before it is deleted, or the parent would keep a dead pointer.
void detachFromParent(Orvane::PCSNode* node) {
  if (node->getParent()) node->getParent()->removeChild(node);
}

}  // namespace

std::map<std::string, Orvane::SharedPtr<Orvane::Callback> > InteractiveObject::mPropertiesCallbacks;

InteractiveObject::InteractiveObject(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, bool isOn,
                                     bool interactive)
    : mInteractive(interactive), mIsOn(isOn), mSelf(new InteractiveObject*(this)) {
  setLocalPosition(position);
  setLocalAngle(angle);
  setLocalScale(scale);
  // Read back after the setters have placed the node. The position is kept in world terms, the
  // angle in local terms.
  mPrevPosition = mInitialPosition = getWorldPosition();
  mPrevAngle = mInitialAngle = getLocalAngle();
  _requestSounds();
  mStartAngle = getLocalAngle();
}

InteractiveObject::~InteractiveObject() {
  *mSelf = nullptr;
  // The sound manager was given this receiver, so it is unbound before anything else is torn down;
  // a late sound must not reach a dying object.
  if (mSoundReceiver) mSoundReceiver->unbind();
  // Sprites go before pump pivots: a sprite can hang under a pivot, and detaching it needs a
  // parent that still exists.
  _deleteSpriteList(mBackSprites);
  _deleteSpriteList(mSprites);
  _deletePumpList(mBackPumpNodes);
  _deletePumpList(mPumpNodes);
  delete[] mWindPositions;
  delete[] mWindTexCoords;
  delete[] mWindColors;
  mWindPositions = mWindTexCoords = nullptr;
  mWindColors = nullptr;
  mChildren.clear();
  mTouchSprites.clear();
  mPipes.clear();
  mLoopSound = Orvane::SharedPtr<Orvane::SoundEffectInstance>();
  mSecondSound = Orvane::SharedPtr<Orvane::SoundEffectInstance>();
  mLoadedCallback = mVacuumStateCallback = mVacuumActiveCallback = Orvane::SharedPtr<Orvane::Callback>();
}

void InteractiveObject::_requestSounds() {
  mSoundReceiver = Orvane::SharedPtr<Orvane::MemberCallback<InteractiveObject> >(
      new Orvane::MemberCallback<InteractiveObject>(this, &InteractiveObject::_gotSE));
  const Orvane::SharedPtr<Orvane::Callback> receiver =
      Orvane::static_pointer_cast<Orvane::Callback>(mSoundReceiver);
  const Orvane::PropertyList options;
  Orvane::SoundManager* sounds = Orvane::SoundManager::getInstancePtr();
  // A group that yields no sound is only logged, and construction goes on without it.
  for (int group : {kLoopSoundGroup, kSecondSoundGroup})
    if (sounds->newSoundFromGroup(group, receiver, options) < 0)
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "no sound in group %d for a level object\n", group);
}

void InteractiveObject::_gotSE(void* data) {
  // The cast is unchecked, so this receiver may only be registered for group sound requests.
  const auto* got = static_cast<Orvane::SoundManager::GroupSoundLoadedParameters*>(data);
  if (got->groupId == kLoopSoundGroup) mLoopSound = got->instance;
  if (got->groupId == kSecondSoundGroup) mSecondSound = got->instance;
}

// From the last entry to the first; a sprite may hang under a pump pivot instead of the object.
void InteractiveObject::_deleteSpriteList(std::vector<SpriteInfo>& list) {
  while (!list.empty()) {
    Orvane::Sprite* sprite = list.back().sprite;
    // Taken off the list before the delete, so the list at no time holds a dead pointer. Null
    // entries are simply dropped.
    list.pop_back();
    if (!sprite) continue;
    detachFromParent(sprite);
    delete sprite;
  }
}

void InteractiveObject::_deletePumpList(std::vector<PumpInfo>& list) {
  while (!list.empty()) {
    Orvane::Node* pivot = list.back().node;
    list.pop_back();
    if (!pivot) continue;
    detachFromParent(pivot);
    delete pivot;
  }
}

void InteractiveObject::preUpdate(float) {}

void InteractiveObject::objectHasCollided(int, InteractiveObject*) {}

bool InteractiveObject::handleLostTouch() {
  return true;
}

float InteractiveObject::getTouchRadiusSlop() {
  return ZC::INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS;
}

bool InteractiveObject::shouldOccludeVacuums() {
  return true;
}

void InteractiveObject::_initFromXML(xmlDoc*, xmlNode*) {}

void InteractiveObject::_initFinished() {}

void InteractiveObject::_spriteHasLoaded(Orvane::Sprite*) {}

void InteractiveObject::_updateSpriteTransforms() {}

void InteractiveObject::addTimeQueueEntry(bool on, float duration) {
  // Only the first entry takes effect at once; later ones are queued without touching mIsOn.
  if (mTimers.empty()) mIsOn = on;
  mTimers.push_back(TimerSetting{on, duration});
}

// Takes ownership: the sprite must come from new, and the caller must not delete it. The size is
// applied as the node's local scale.
void InteractiveObject::addSprite(Orvane::Sprite* sprite, Orvane::Vector2 position, float angle,
                                  Orvane::Vector2 size, bool foreground, DrawLayer layer) {
  sprite->setLocalPosition(position);
  sprite->setLocalAngle(angle);
  sprite->setLocalScale(size);
  (foreground ? mSprites : mBackSprites).push_back(SpriteInfo{sprite, false, layer});
  addChild(sprite);
}

void InteractiveObject::removeAllSprites() {
  _deleteSpriteList(mBackSprites);
  _deleteSpriteList(mSprites);
}

bool InteractiveObject::getMotorPath(std::vector<Orvane::Vector2>& points, bool& closed) {
  // Without a path, both output arguments keep what the caller put in them.
  if (mPathPoints.empty()) return false;
  points = mPathPoints;
  closed = mPathIsClosed;
  return true;
}

void InteractiveObject::addChildObject(InteractiveObject*& child) {
  // Only objects with mWoodPlug set are taken. A second object with a name already present is
  // ignored, so the first one keeps its entry.
  if (!child || !child->mWoodPlug || isChildren(child)) return;
  mChildren[child->getName()] = child;
}

bool InteractiveObject::isChildren(InteractiveObject*& other) {
  // Compares names, not pointers, so a different object with the same name also counts as a child.
  return other && mChildren.count(other->getName()) != 0;
}

int InteractiveObject::strToMoveEase(std::string ease) {
  // The match is case-sensitive: "In" falls through to 0, like any unknown word.
  if (ease == "in") return 1;
  if (ease == "out") return 2;
  if (ease == "both") return 3;
  return 0;
}

}  // namespace Zelvo
