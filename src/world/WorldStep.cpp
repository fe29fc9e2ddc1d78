#include <algorithm>
#include <iterator>

#include "world/GameState.h"
#include "world/objects/EvilObject.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "world/objects/TemperatureRay.h"
#include "world/World.h"

namespace Zelvo {

namespace {

template <class Kind>
void dropFromView(std::vector<Kind*>& view, InteractiveObject* object) {
  view.erase(std::remove(view.begin(), view.end(), object), view.end());
}

}  // namespace

void World::setAccelerometer(const Orvane::Vector2& g) {
  if (mFluids) mFluids->mGravityDirection = g;
}

void World::preUpdate(float dt) {
  // Nothing runs before the level has called back, so a half-loaded level never steps.
  if (!mLevelLoaded) return;
  // Objects whose definition failed after the load are freed here, where no object code runs.
  _deleteFailedObjects();
  if (mFluids) mFluids->updatePerFrame(dt);
  if (mVisBlockDirty)
    for (size_t i = 0; i < mVisBlockDirty->size(); ++i) (*mVisBlockDirty)[i] = 0;
  _handleTouchEvents();
  _openRayBins();
  for (InteractiveObject* object : mObjects) {
    object->preUpdate(dt);
    if (!_leftParticlesAlone(object, false)) _staleRayBins();
  }
  _closeRayBins();
}

void World::update(float dt) {
  if (!mLevelLoaded) return;
  if (mFluids) mFluids->update(dt);
  mElapsedTime += dt;
  mPrefillTimer += dt;
  if (mFluids) mFluids->applyParticleConstraints();
  _resolveParticleCollisions();
  _resolveObjectCollisions();
  // Empty unless an object flags itself, so a steady step allocates nothing here.
  std::vector<size_t> flagged;
  _updateObjects(dt, flagged);
  _removeFlaggedObjects(flagged);
  _applyPowerups(dt);
  _updateEffectSets(dt);
  mExitSplashClock += dt;
  _updateAlgaeDots(dt);
  _updateCoalDots(dt);
  _emitIcicleEffects();
  _emitCollectibleBurst();
  _emitFuseSmoke();
  _emitSwitchSmoke();
  _updateSwitchPulses(dt);
  _updateLoopSounds(dt);
  _burnOutAlgae();
  _burnWood();
  _clearQueuedCells();
  if (mGameState) mGameState->update(dt);
}

void World::postUpdate(float dt) {
  if (!mLevelLoaded) return;
  _postUpdateFireRays(dt);
  if (mTopRibbons) _updateRibbons(*mTopRibbons, dt, true);
  if (mRibbons) _updateRibbons(*mRibbons, dt, false);
  _emitIceSparkle(dt);
  mLastFrameTime = dt;
  createPolygonsForGrid();
}

void World::_updateObjects(float dt, std::vector<size_t>& flagged) {
  flagged.clear();
  bool crossingsChanged = false;
  // The rays of the pass share one binning of the particles while nothing between them moves any.
  _openRayBins();
  for (size_t i = 0; i < mObjects.size(); ++i) {
    InteractiveObject* object = mObjects[i];
    object->update(dt);
    if (!_leftParticlesAlone(object, true)) _staleRayBins();
    if (object->mFlaggedForRemoval) flagged.push_back(i);
    if (!crossingsChanged && object->mType == IOT_TemperatureRay)
      crossingsChanged = static_cast<TemperatureRay*>(object)->worldRecheckForCorruptions();
  }
  _closeRayBins();
  if (crossingsChanged) _recheckRayCrossings();
}

void World::_removeFlaggedObjects(const std::vector<size_t>& flagged) {
  for (auto it = flagged.rbegin(); it != flagged.rend(); ++it) removeObject(mObjects[*it]);
}

void World::removeObject(InteractiveObject* object) {
  if (object == nullptr || std::find(mObjects.begin(), mObjects.end(), object) == mObjects.end()) return;
  if (Orvane::PCSNode* parent = object->getParent()) parent->removeChild(object);
  while (Orvane::PCSNode* child = object->getFirstChild()) object->removeChild(child);
  _unlistObject(object);
  delete object;
}

void World::_unlistObject(InteractiveObject* object) {
  const auto listed = std::find(mObjects.begin(), mObjects.end(), object);
  if (listed != mObjects.end()) mObjects.erase(listed);
  _forgetObject(object);
  for (InteractiveObject* other : mObjects) {
    for (auto it = other->mChildren.begin(); it != other->mChildren.end();)
      it = it->second == object ? other->mChildren.erase(it) : std::next(it);
    other->notifyObjectDestroyed(object);
  }
}

// Every list that points into mObjects loses the object before it is freed.
void World::_forgetObject(InteractiveObject* object) {
  _releaseTouchOwners(object);
  if (object == mEvilObject) mEvilObject = nullptr;
  _forgetFireObject(object);
  dropFromView(mIcicles, object);
  dropFromView(mLitBombs, object);
  dropFromView(mActiveSwitches, object);
  mSwitchAnims.erase(object);
  dropFromView(mPortals, object);
  dropFromView(mStarSeeds, object);
  mCollectibles.erase(object);
  dropFromView(mGoalLinkedSpouts, object);
  for (auto it = mPortalParts.begin(); it != mPortalParts.end();)
    it = it->second == object ? mPortalParts.erase(it) : std::next(it);
  // A seed's record stays, inactive, so that the next steps still take its fan away.
  for (powerupInfo& record : mPowerups) {
    if (record.seed == object) {
      record.seed = nullptr;
      record.active = false;
    }
    if (record.fan == object) record.fan = nullptr;
  }
  if (mGameState) mGameState->_forgetObject(object);
}

}  // namespace Zelvo
