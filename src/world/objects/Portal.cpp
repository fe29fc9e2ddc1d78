/*
 * Runs several doors as one goal. _initFinished makes the doors and lists them twice: in mDoors,
 * which the updates and queries walk, and in mDoorsToAdopt, which decides whether this object
 * deletes them. While the portal is off, update counts the finished doors, lets the storyline open
 * or close them, and turns the portal on when none is left unfinished. A door opened there starts
 * a timer that later fades opened doors.
 */
#include "world/objects/Portal.h"

#include <algorithm>

#include "world/objects/Door.h"
#include "settings/GameSettings.h"
#include "Graphics/SpriteBatch.h"

namespace Zelvo {

namespace {

// Seconds between the latest opening in _updateDoors and the fade; another opening starts the wait
// again.
const float kDoorFadeDelay = 1.0f;

}  // namespace

Portal::Portal(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, false, false) {
  mType = IOT_Portal;
}

Portal::~Portal() {
  _deleteDoorsToAdopt();
}

// A door leaves mDoors before it is deleted, so that no later loop meets a freed pointer. Doors
// already taken are not in this list and stay alive.
void Portal::_deleteDoorsToAdopt() {
  for (Door* door : mDoorsToAdopt) {
    mDoors.erase(std::remove(mDoors.begin(), mDoors.end(), door), mDoors.end());
    delete door;
  }
  mDoorsToAdopt.clear();
}

std::vector<Door*> Portal::takeDoorsToAdopt() {
  std::vector<Door*> doors;
  // The swap leaves mDoorsToAdopt empty, so the destructor will not delete these doors; mDoors
  // still points at them.
  doors.swap(mDoorsToAdopt);
  return doors;
}

void Portal::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  // A count below 1 is ignored and the earlier one stays.
  if (const Orvane::Property* count = p.getValueForKey("NumberDoors"))
    if (count->asInt() >= 1) mDoorCount = count->asInt();
  _readSpriteIndex(p, "DoorGuideSpriteIndex", mGuideSpriteIndex);
  _readSpriteIndex(p, "BeamSpriteIndex", mBeamSpriteIndex);
}

void Portal::_initFinished() {
  Orvane::Vector2 position;
  if (Orvane::Sprite* guide = _foregroundSprite(mGuideSpriteIndex)) {
    guide->setVisible(false);
    position = guide->getWorldPosition();
  }
  // On a second run, doors not yet taken are deleted, while taken ones are merely dropped from
  // mDoors.
  _deleteDoorsToAdopt();
  mDoors.clear();
  for (int i = 0; i < mDoorCount; ++i) {
    Door* door = new Door(position, getWorldAngle(), getWorldScale());
    mDoors.push_back(door);
    mDoorsToAdopt.push_back(door);
  }
  if (Orvane::Sprite* beam = _foregroundSprite(mBeamSpriteIndex)) beam->playAnimation("DEFAULT");
}

void Portal::update(float dt) {
  InteractiveObject::update(dt);
  if (!mIsOn) _updateDoors();
  _fadeOpenedDoors(dt);
}

// The hero's doors open as they finish, all but the last, which the win opens; the villain's
// close.
void Portal::_updateDoors() {
  int finished = 0;
  for (const Door* door : mDoors) finished += door->mIsOn ? 1 : 0;
  if (GameSettings::currentStoryline == ZC::SL_ZELVO) {
    for (Door* door : mDoors) {
      // With three doors and one finished, 1 + 1 does not exceed 3 and the door opens. With all
      // three finished, 3 + 1 does, so the last stays shut here.
      if (!door->mIsOn || door->mOpened || finished + 1 > int(mDoors.size())) continue;
      door->open();
      mDoorFadeTimer = kDoorFadeDelay;
      ++finished;
    }
  } else if (GameSettings::currentStoryline == ZC::SL_VROON) {
    for (Door* door : mDoors)
      if (door->mIsOn && !door->mClosed) door->close();
  }
  // Once this is set, update no longer calls _updateDoors. An empty mDoors also passes the test.
  if (std::all_of(mDoors.begin(), mDoors.end(), [](const Door* door) { return door->mIsOn; })) mIsOn = true;
}

// Only the open doors before the first closed one fade.
void Portal::_fadeOpenedDoors(float dt) {
  if (!(mDoorFadeTimer > 0)) return;
  const auto firstClosed =
      std::find_if(mDoors.begin(), mDoors.end(), [](const Door* door) { return !door->mOpened; });
  // The number of open doors at the front: if door 2 is the first closed one, doors 0 and 1 fade.
  // With every door open it is -1 and none fades.
  const int limit = firstClosed == mDoors.end() ? -1 : int(firstClosed - mDoors.begin());
  mDoorFadeTimer -= dt;
  if (mDoorFadeTimer > 0) return;
  mDoorFadeTimer = 0;
  for (int i = 0; i < limit; ++i)
    if (mDoors[size_t(i)]->mOpened) mDoors[size_t(i)]->fadeDoor(false);
}

void Portal::drawBackground(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  if (layer == DL_Back) InteractiveObject::drawBackground(batch, DL_Back, debug, lineWidth);
}

void Portal::draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  for (Door* door : mDoors) door->drawLights(batch, layer);
  // Keeps the lights apart from the portal's own sprites, which must come after them.
  batch->flush();
  batch->start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  InteractiveObject::draw(batch, layer, debug, lineWidth);
}

// Drops the pointer to a destroyed door, since the loops over mDoors would otherwise still use it.
void Portal::notifyObjectDestroyed(InteractiveObject* other) {
  InteractiveObject::notifyObjectDestroyed(other);
  mDoors.erase(std::remove(mDoors.begin(), mDoors.end(), other), mDoors.end());
}

bool Portal::isWaterFull() const {
  return std::any_of(mDoors.begin(), mDoors.end(), [](const Door* door) { return door->isWaterFull(); });
}

bool Portal::isSpoutActive() const {
  return std::any_of(mDoors.begin(), mDoors.end(), [](const Door* door) { return door->isSpoutActive(); });
}

int Portal::getOverflow() const {
  int sum = 0;
  for (const Door* door : mDoors) sum += door->getOverflow();
  return sum;
}

int Portal::getIncrement() const {
  int sum = 0;
  for (const Door* door : mDoors) sum += door->getIncrement();
  return sum;
}

std::set<ZC::FluidType> Portal::getAcceptableFluids() const {
  std::set<ZC::FluidType> out;
  for (const Door* door : mDoors) {
    // Held in a local so that begin and end come from the same set.
    const std::set<ZC::FluidType> fluids = door->getAcceptableFluids();
    out.insert(fluids.begin(), fluids.end());
  }
  return out;
}

void Portal::checkFinish() {
  for (Door* door : mDoors) door->checkFinish();
}

void Portal::clearIncrement() {
  for (Door* door : mDoors) door->clearIncrement();
}

void Portal::outFire() {
  for (Door* door : mDoors) door->outFire();
}

// Opens unfinished doors too, and does not start the fade timer.
void Portal::openAllDoors() {
  for (Door* door : mDoors) door->open();
}

}  // namespace Zelvo
