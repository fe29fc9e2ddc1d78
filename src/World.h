// The level being played: material grid and its meshes, particle fluids, level objects, game
// state, effects and sound loops. The in-game screen owns one world per attempt at a level and
// deletes it when the attempt ends; the world owns everything it points to unless a member says
// otherwise.
//
// One header, its definition split by concern:
//   World.cpp        construction, lookup tables, teardown, the grid-width rule
//   WorldSounds.cpp  the long-lived sound instances and their receivers
// Later stages get sources named after them (WorldLoading.cpp, WorldStep.cpp, WorldDigging.cpp,
// WorldTemperature.cpp, WorldTerrainMesh.cpp, WorldDraw.cpp, ...); the fluids live in Fluids*.cpp
// and the level objects in Interactive/. A member arrives with the stage that first needs its
// type, in its group below, and is released where the destructor's steps say.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/MemberCallback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/PositionTwoTextureColorVert.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Graphics/Textures/Texture.h"
#include "Grid.h"
#include "GridCell.h"
#include "IndexGrid.h"
#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"
#include "ZC.h"

namespace Zelvo {

class World {
public:
  // One row of the edge walk, indexed by a cell's four-bit edge mask (1 toward y - 1, 2 toward
  // x + 1, 4 toward y + 1, 8 toward x - 1). Directions and kept masks are edge bits, -1 none;
  // corners are in half-cell units from the cell centre. The walk does not read the closing
  // edges; it has strip-end tables of its own.
  struct EdgeWalkEntry {
    int forward;
    int backward;
    int forwardTurn;
    int backwardTurn;
    Orvane::Vector2 startCorner;
    Orvane::Vector2 endCorner;
    int keepAhead;
    int keepBehind;
    int closingForward;
    int closingBackward;
  };

  static constexpr int NUM_MATERIAL_SHADES = 5;  // none, dirt, wood, rock, ice
  static constexpr int NUM_MATERIALS = 8;
  static constexpr int EDGE_WALK_CASES = 16;

  World(float cellSize, int maxGridWidth);
  ~World();

  // Widest grid for a screen of width x height: width / (height / 120), rounded, limited to
  // 80..90 in the game; the editor takes at least 90 and no upper limit.
  static int maxGridWidthForScreen(float width, float height, bool editor);

  // Grid and geometry.
  Grid* mGrid = nullptr;
  float mCellSize = 0;
  int mMaxGridWidth = 0;
  IndexGrid<int>* mCellMarks = nullptr;
  Grid* mVisBlockGrid = nullptr;
  IndexGrid<int>* mVisBlockDirty = nullptr;
  Orvane::AABB mWorldBounds;
  Orvane::Vector2 mTexCoordScale;
  float mInvLevelWidth = 0;

  // Cell bookkeeping.
  std::map<GridCell, int> mFrozenParticleCells;
  std::map<GridCell, int> mLatticeDirtCells;

  // Mesh tables and buffers.
  EdgeWalkEntry mEdgeWalkTable[EDGE_WALK_CASES] = {};
  std::set<int> mEdgeMaskSet;
  std::vector<int> mNeighbourBits;
  std::vector<Orvane::PositionTwoTextureColorVert> mFillScratch;
  std::vector<Orvane::PositionTwoTextureColorVert> mEdgeScratch;
  Orvane::SharedPtr<Orvane::Texture> mMaterialOutlineTextures[NUM_MATERIAL_SHADES];
  Orvane::Vector2 mMaterialTexOffsets[NUM_MATERIAL_SHADES];
  float mMaterialTexAngles[NUM_MATERIAL_SHADES] = {};
  Orvane::Color mMaterialColors[NUM_MATERIAL_SHADES];
  float mMaterialEdgeFactor[NUM_MATERIAL_SHADES] = {};
  int mMaterialEdgeMode[NUM_MATERIALS] = {};
  Orvane::Vector2 mWoodMaskTexOffset;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mMaterialTextures;
  Orvane::SharedPtr<Orvane::RenderTexture2D> mRockMask;
  Orvane::SharedPtr<Orvane::RenderTexture2D> mWoodMask;
  bool mRockMaskDirty = true;
  bool mWoodMaskDirty = true;

  // Fluids and objects. The availability arrays hold ZC::NUM_FLUID_TYPES flags each.
  bool* mProducibleFluids = nullptr;
  bool* mTouchSpoutFluids = nullptr;
  bool* mEndlessSpoutFluids = nullptr;
  bool mSpoutBlackOoze = false;
  bool mSpoutOil = false;
  bool mSpoutBurningOil = false;
  bool mSpoutToxicWater = false;

  // Level description and rules.
  std::string mImagePath;
  std::string mMetaPath;
  Orvane::SharedPtr<Orvane::Callback> mLoadedCallback;
  int mPendingLoads = 0;
  Orvane::PropertyList mLevelProperties;
  bool mIsBonusLevel = false;
  std::string mRequirements;
  bool mSteamGnomes = false;
  bool mFlippedGnomes = false;
  std::vector<std::string> mAllowedFluids;
  std::string mGoalPreset;
  bool mNoCollectibles = false;
  bool mEditorMode = false;

  // Touches and digging.
  int mDigFingerId = -1;
  int mDigStrokeCount = 0;
  bool mDugDirtThisStroke = false;
  std::vector<ZC::MaterialType> mDiggableMaterials;
  float mElapsedTime = 0;

  // Effects.
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mEffectTextures;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mLeafTextures;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mBurntWoodTextures;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mCoalTextures;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mFireTextures;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mFireColorTextures;
  Orvane::SharedPtr<Orvane::Texture> mRibbonTexture;
  Orvane::SharedPtr<Orvane::Texture> mPortalBackTexture;
  Orvane::SharedPtr<Orvane::Texture> mPortalFrontTexture;
  Orvane::SharedPtr<Orvane::Texture> mBackdropTexture;
  Orvane::SharedPtr<Orvane::Texture> mWaterBackgroundTexture;
  std::vector<Orvane::Color> mCoalGlowColors;
  Orvane::Vector2 mCollectedCollectiblePos;
  int mCollectedCollectibleState = -1;
  float mLastFrameTime = 0;

  // Characters and camera. mCameraBasePos belongs to the in-game screen.
  Orvane::Vector2 mFirstPortalPos;
  Orvane::Vector2* mCameraBasePos = nullptr;

  // Callbacks installed by the in-game screen; either may be empty.
  Orvane::SharedPtr<Orvane::Callback> mExplosionCallback;
  Orvane::SharedPtr<Orvane::Callback> mCollectibleCallback;

  // Power-ups.
  float mPrefillTimer = 0;
  int mPrefillCount = 0;
  bool mFillWaterPowerup = false;
  bool mJustAddedParticleToGenerator = false;

  void _initLookupTables();

private:
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void _initEdgeTables();
  void _loadOutlineTextures();
  void _initMaterialTables();
  void _deleteCellGrids();
  void _deleteBlockGrids();
};

}  // namespace Zelvo
