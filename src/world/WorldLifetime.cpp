// The world's making and its release: it makes its game state, and frees the objects, the game
// state and the rest in the order the destructor gives. Above the objects and the game state,
// which World.h only names.
#include "Animation/CurveManager.h"
#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Utilities/ValueTweaker.h"
#include "world/GameState.h"
#include "world/World.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

World::World(float cellSize, int maxGridWidth) : mCellSize(cellSize), mMaxGridWidth(maxGridWidth) {
  // Room only: every mesh pass clears the scratch before it appends, so nothing reads a vertex
  // it did not write, and filling them here would cost every world (tools, loads) for nothing.
  mFillScratch.reserve(ZC::MATERIAL_FILL_MAX_VERTS);
  mEdgeScratch.reserve(ZC::MATERIAL_EDGE_MAX_VERTS);
  _initLookupTables();
  _requestSounds();
  mProducibleFluids = new bool[ZC::NUM_FLUID_TYPES]();
  mTouchSpoutFluids = new bool[ZC::NUM_FLUID_TYPES]();
  mEndlessSpoutFluids = new bool[ZC::NUM_FLUID_TYPES]();
  mGameState = new GameState(this);
  const float k = 1.0f / (mCellSize * (float(mMaxGridWidth) + 1.0f));
  mTexCoordScale = Orvane::Vector2(k, -k);
}

World::~World() {
  _unbindSoundReceivers();
  for (auto& receiver : mObjectReportReceivers)
    if (receiver) receiver->unbind();
  if (mImageReceiver) mImageReceiver->unbind();
  // In this order: cell grids, fluids, availability arrays and game state; block buffers and
  // visibility blocks; the objects, last first; the effect emitter and particle sets; the
  // characters the world made; tweakable bindings. The rest releases itself in reverse
  // declaration order.
  if (mMetaReceiver) mMetaReceiver->unbind();
  if (mObjectReceiver) mObjectReceiver->unbind();
  if (mTrackReceiver) mTrackReceiver->unbind();
  if (mRockingCurveReceiver) mRockingCurveReceiver->unbind();
  if (mPortalDoorReceiver) mPortalDoorReceiver->unbind();
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mBounceCurve);
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mRockingCurve);
  _deleteCellGrids();
  _deleteAvailabilityArrays();
  delete mGameState;
  mGameState = nullptr;
  _deleteBlockGrids();
  _deleteObjects();
  delete mPortalEmitter;
  delete mEffectParticles;
  delete mTopParticles;
  delete mTopRibbons;
  delete mRibbons;
  // By this world's hold, not by id: the editor's world lives on under the level it plays, and
  // the two share these actors.
  if (mEvilAgentActor) Orvane::CharacterManager::getInstancePtr()->releaseSkeletonActorWithID(1006, this);
  if (mVroonActor) Orvane::CharacterManager::getInstancePtr()->releaseSkeletonActorWithID(1001, this);
  delete[] mStripNodes;
  delete[] mStripPoints;
  Orvane::ValueTweaker::removeMappingsForOwner(this);
}

}  // namespace Zelvo
