/*
 * Takes a collectible from buried to collected. setExposed records how far it is uncovered, and
 * the following update acts on a full reveal by calling the collected callback and starting a fade
 * that ends in removal. A negative mCollectProgress means the fade has not begun. Background
 * sprite 0 spins and sprite 1 is the item itself, and _initFinished rejects a definition lacking
 * either. Items already unlocked in the database appear as dimmed ghosts.
 */
#include "world/objects/Collectible.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "IO/DatabaseIterator.h"
#include "game/SharedConstants.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

const float kDegreesToRadians = 0.0174533f;
const float kGhostFade = 0.5f;
const float kWobbleDegrees = 8.0f;
const float kWobbleRate = 8.0f;

void tint(Orvane::Sprite* sprite, const Orvane::Color& color) {
  if (sprite) sprite->setTint(color);
}

}  // namespace

const Orvane::Color Collectible::NORMAL_COLOR(255, 255, 255, 255);
const Orvane::Color Collectible::GHOST_COLOR(127, 127, 127, 127);

Collectible::Collectible(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, false, true) {
  mType = IOT_Collectible;
  // The step is between 0.01 and 0.015 radians, turning either way, so neighbouring collectibles
  // do not spin in unison.
  mSpinStep = float(std::rand() % 10001) * 5e-7f + 0.01f;
  if (std::rand() % 2 == 0) mSpinStep = -mSpinStep;
}

void Collectible::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  // The mode has to be read before the id, because the ownership lookup below uses it to choose
  // the table and columns.
  if (const Orvane::Property* vroon = p.getValueForKey("VroonMode")) mVroonMode = vroon->asInt() == 1;
  const Orvane::Property* id = p.getValueForKey("CollectibleID");
  if (!id) return;
  mCollectibleID = id->asString();
  if (_ownedAlready()) turnToGhost();
}

// The id comes from level data: it is bound, never pasted into the query.
bool Collectible::_ownedAlready() const {
  const char* table = mVroonMode ? "EvilObjectInfo" : "CollectibleInfo";
  const std::string unlocked = mVroonMode ? ZC::EvilObjectInfoColumns[4] : ZC::CollectibleInfoColumns[1];
  const std::string name = mVroonMode ? ZC::EvilObjectInfoColumns[1] : ZC::CollectibleInfoColumns[6];
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, unlocked, table, name + " = ?", std::string(),
                               Orvane::SQLBindings{mCollectibleID});
  // An id with no row counts as not owned.
  return row.next() && row.getBoolAtIndex(0);
}

void Collectible::turnToGhost() {
  mColor = GHOST_COLOR;
  tint(_backgroundSprite(0), mColor);
  tint(_backgroundSprite(1), mColor);
  // The fade multiplies by this factor, so a ghost begins fading at 0.5 * 255, cut to 127, which
  // matches its tint and avoids a jump in brightness.
  mFadeFactor = kGhostFade;
  mGhost = true;
}

void Collectible::setExposed(ExposedState state) {
  // Repeating the current state leaves the timer running, so a caller may report exposure
  // continually without restarting the wobble.
  if (state == mExposedState) return;
  mExposedState = state;
  mExposureTimer = 0;
  if (state == ES_Fully) mRevealPending = true;
}

void Collectible::update(float dt) {
  InteractiveObject::update(dt);
  mExposureTimer += dt;
  // The fade runs before the reveal check, so a reveal in this update starts at progress 0 and
  // first advances in the next one.
  if (mCollectProgress >= 0 && !mCollected) _fade(dt);
  if (mRevealPending) {
    mRevealPending = false;
    // The state is tested again because the item may have been covered between setExposed and this
    // update; the pending reveal is then dropped.
    if (mExposedState == ES_Fully) {
      if (mCollectedCallback) {
        CollectedCallbackData data = {this};
        // The copy keeps the callback alive while it runs, whatever the handler does to the
        // member.
        const Orvane::SharedPtr<Orvane::Callback> callback = mCollectedCallback;
        callback->invoke(&data);
      }
      mCollectProgress = 0;
    }
  }
  _animateSprites();
}

void Collectible::_fade(float dt) {
  mCollectProgress += dt;
  // The item disappears as soon as the fade begins, leaving the spinner to fade out alone.
  tint(_backgroundSprite(1), Orvane::Color(0, 0, 0, 0));
  if (mCollectProgress >= 1.0f) {
    mCollected = true;
    mFlaggedForRemoval = true;
    return;
  }
  // For a ghost at progress 0.25 this gives 0.75 * 0.5 * 255, about 95.6, stored as 95. The clamp
  // keeps the value within what uint8_t can hold.
  const float v = std::max(0.0f, std::min(255.0f, (1.0f - mCollectProgress) * mFadeFactor * 255.0f));
  const uint8_t c = uint8_t(v);
  tint(_backgroundSprite(0), Orvane::Color(c, c, c, c));
}

void Collectible::_animateSprites() {
  Orvane::Sprite* spinner = _backgroundSprite(0);
  Orvane::Sprite* item = _backgroundSprite(1);
  if (!spinner || !item) return;
  // The angle is computed from the exposure timer, not accumulated. As setExposed zeroes that
  // timer, the wobble starts from angle 0 and swings 8 degrees to either side.
  if (mCollectProgress < 0 && mExposedState == ES_Partly)
    item->setLocalAngle(kWobbleDegrees * std::sin(kWobbleRate * mExposureTimer) * kDegreesToRadians);
  if (mCollectProgress < 0 && mExposedState == ES_None) {
    spinner->setLocalPosition(Orvane::Vector2(0, 0));
    item->setLocalPosition(Orvane::Vector2(0, 0));
  }
  // The step is added once per update without regard to dt, so spin speed follows the update rate.
  spinner->setLocalAngle(spinner->getLocalAngle() + mSpinStep);
}

void Collectible::particleHasCollided(Fluids*, const ParticleDescription&, int, bool& removeParticle) {
  removeParticle = false;
}

void Collectible::handleTouchDown(const Orvane::Vector2&) {}
void Collectible::handleTouchMoved(const Orvane::Vector2&, const Orvane::Vector2&) {}
void Collectible::handleTouchUp(const Orvane::Vector2&) {}

bool Collectible::handleLostTouch() {
  return true;
}

bool Collectible::shouldOccludeVacuums() {
  return false;
}

void Collectible::_initFinished() {
  InteractiveObject::_initFinished();
  Orvane::Sprite* spinner = _backgroundSprite(0);
  Orvane::Sprite* item = _backgroundSprite(1);
  if (!spinner || !item) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "collectible '%s' needs two background sprites; it has %zu\n", mFileName.c_str(),
                           mBackSprites.size());
    // Sprite code elsewhere in this class tolerates a missing sprite, so this flag and the log
    // line are what make a bad definition noticeable.
    mDefinitionUnusable = true;
    return;
  }
  mItemRestScale = item->getLocalScale();
}

Orvane::Vector2 Collectible::getSpriteWorldSize() const {
  Orvane::Sprite* item = _backgroundSprite(1);
  if (!item) return Orvane::Vector2(0, 0);
  return item->getCurrentSize() * item->getWorldScale();
}

}  // namespace Zelvo
