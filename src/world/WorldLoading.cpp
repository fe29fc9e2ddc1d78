#include <algorithm>
#include <cmath>

#include "Containers/MemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "IO/FileManager.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr float kWorldLoadingHalfPi = 1.5707963f;

// Drains and broken pipes are known by their definition files.
bool isDrainOrBrokenPipe(const std::string& file) {
  return Orvane::StringHelper::stringContains(file, "basic_drain") ||
         Orvane::StringHelper::stringContains(file, "broken_pipe.hs") ||
         Orvane::StringHelper::stringContains(file, "broken_pipe_grizzo.hs");
}

}  // namespace

void World::loadLevel(const std::string& imagePath, Orvane::SharedPtr<Orvane::Callback> done) {
  loadLevel(imagePath, Orvane::StringHelper::changeExtension(imagePath, ".xml"), done);
  Orvane::PropertyList event;
  event.setValueForKey("method", Orvane::Property(std::string("game_action")));
  event.setValueForKey(
      "context", Orvane::Property(Orvane::StringHelper::intToStr(GameSettings::currentLevelPackIndex + 1)));
  event.setValueForKey("action", Orvane::Property(std::string("game_start")));
  event.setValueForKey("level", Orvane::Property(GameSettings::currentLevelIndex + 1));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_ANALYTICS_EVENT, event));
}

void World::loadLevel(const std::string& imagePath, const std::string& metaPath,
                      Orvane::SharedPtr<Orvane::Callback> done) {
  mImagePath = imagePath;
  mMetaPath = metaPath;
  mLoadedCallback = done;
  _resetForLoad();
  mLoadStarted = true;
  createGridFromFile(mImagePath);
}

void World::_resetForLoad() {
  std::fill(mProducibleFluids, mProducibleFluids + ZC::NUM_FLUID_TYPES, false);
  std::fill(mTouchSpoutFluids, mTouchSpoutFluids + ZC::NUM_FLUID_TYPES, false);
  std::fill(mEndlessSpoutFluids, mEndlessSpoutFluids + ZC::NUM_FLUID_TYPES, false);
  mGoalLinkedSpouts.clear();
  mStarSeeds.clear();
  mCollectibles.clear();
  mStarSeedCount = 0;
  mGoalPreset.clear();
  if (mGameState) mGameState->reset();
  delete mFluids;
  mFluids = nullptr;
  // The state takes the new level's fluids and objects when it is initialised.
  if (mGameState) {
    mGameState->mFluids = nullptr;
    mGameState->_dropGoals();
  }
  _deleteObjects();
  std::fill(mFanSoundStates.begin(), mFanSoundStates.end(), -1.0f);
  mRegions.clear();
  mLevelProperties = Orvane::PropertyList();
  mIsBonusLevel = false;
  mRemovedObjects.clear();
  mLevelLoaded = false;
}

void World::_deleteObjects() {
  // A node does not unlink itself when it goes: parents and children are parted first, while
  // every one of them still exists.
  for (InteractiveObject* object : mObjects)
    if (object->getParent()) object->getParent()->removeChild(object);
  while (!mObjects.empty()) {
    InteractiveObject* object = mObjects.back();
    mObjects.pop_back();
    delete object;
  }
  mPortals.clear();
  mStarSeeds.clear();
  mCollectibles.clear();
  mGoalLinkedSpouts.clear();
  mPowerups.clear();
  mEvilObject = nullptr;
  _deleteFailedObjects();
}

// Only a load in progress goes on to the meta file; a grid built on its own (editor, tools)
// stops at the grid. A level whose image could not be used still reads its objects, so that
// the caller is called back.
void World::_continueAfterImage() {
  if (mLoadStarted) loadLevelMetaFile();
}

void World::loadLevelMetaFile() {
  if (!mMetaReceiver)
    mMetaReceiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(this, &World::loadLevelMetaFileCallback));
  Orvane::FileManager::getInstancePtr()->readFile(
      mMetaPath, Orvane::static_pointer_cast<Orvane::Callback>(mMetaReceiver), Orvane::PropertyList(),
      Orvane::FileManager::PP_ExactName);
}

void World::interactiveObjectLoaded(void* record) {
  const auto* data = static_cast<InteractiveObject::LoadedCallbackData*>(record);
  InteractiveObject* object = data->object;
  Orvane::Logger::printf("ZDL", Orvane::Logger::DEBUG, "got object: %s\n", object->mFileName.c_str());
  if (data->result != 1) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "Failed to load Interactive Object!!! deleting object and continuing...\n");
    _detachFailedObject(object);
  } else if (isDrainOrBrokenPipe(object->mFileName)) {
    _cutDrainHole(*object);
  } else if (object->mType == IOT_Spout) {
    _markSpoutFluid(*static_cast<Spout*>(object));
  } else if (object->mType == IOT_Portal) {
    _fillMaterialGridUsingObjectShape(object, ZC::MT_PORTAL, true);
    // A portal that arrives after the meta file was read hands its doors over now.
    if (mPortalDoorsNamed) _adoptPortalDoors(static_cast<Portal*>(object));
  } else {
    _prepareLoadedObject(object);
  }
  --mPendingLoads;
  if (data->result == 1) _addMotorTrack(object);
  _levelDoneLoadingCheck();
}

void World::_markSpoutFluid(const Spout& spout) {
  const int fluid = spout.tableFluid();
  if (fluid < 0) return;
  (spout.mSpoutType == Spout::SPT_TouchSpout ? mTouchSpoutFluids : mEndlessSpoutFluids)[fluid] = true;
}

// Only spouts read NoCutHole: any other broken pipe is always cut.
void World::_cutDrainHole(InteractiveObject& object) {
  if (object.mType == IOT_Spout && !static_cast<const Spout&>(object).mCutHole) return;
  const float a = object.getWorldAngle() + kWorldLoadingHalfPi;
  const Orvane::Vector2 mouth = object.getWorldPosition() + Orvane::Vector2(std::cos(a), std::sin(a)) *
                                                                (2.0f * object.getWorldScale().length());
  _clearMaterialInCapsule(mouth, mouth, float(ZC::DRAIN_CUT_RADIUS), {ZC::MT_DIRT, ZC::MT_WOOD, ZC::MT_ALGAE},
                          false, false);
}

// The failed object's own report, and the meta callback's init call, are still running when
// this is called: it must outlive both, so it is only set aside here.
void World::_detachFailedObject(InteractiveObject* object) {
  if (std::find(mFailedObjects.begin(), mFailedObjects.end(), object) != mFailedObjects.end()) return;
  _unlistObject(object);
  if (object->getParent()) object->getParent()->removeChild(object);
  while (Orvane::PCSNode* child = object->getFirstChild()) {
    auto* node = static_cast<Orvane::Node*>(child);
    const Orvane::Vector2 position = node->getWorldPosition(), scale = node->getWorldScale();
    const float angle = node->getWorldAngle();
    object->removeChild(child);
    node->setLocalPosition(position);
    node->setLocalScale(scale);
    node->setLocalAngle(angle);
  }
  mRemovedObjects.push_back(std::make_pair(std::string(object->getName()), object->mFileName));
  mFailedObjects.push_back(object);
}

void World::_deleteFailedObjects() {
  std::vector<InteractiveObject*> failed;
  failed.swap(mFailedObjects);
  for (InteractiveObject* object : failed) delete object;
}

void World::_levelDoneLoadingCheck() {
  // Reports after the load has finished (an object made during play) change nothing.
  if (mPendingLoads != 0 || mLevelLoaded || !mLoadStarted) return;
  mLevelLoaded = true;
  loadLevelDone();
  // The caller learns whether the image gave a level at all.
  bool built = mGrid != nullptr;
  const Orvane::SharedPtr<Orvane::Callback> done = mLoadedCallback;
  if (done) done->invoke(&built);
}

void World::loadLevelDone() {
  _setupRenderTextureBuffer();
  rebuildPolygonsForGrid();
  if (!mRequirements.empty() && mGameState) mGameState->setAdditionalRequirements(mRequirements);
}

}  // namespace Zelvo
