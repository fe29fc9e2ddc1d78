// The level being played: material grid and its meshes, particle fluids, level objects, game
// state, effects and sound loops. The in-game screen owns one world per attempt at a level and
// deletes it when the attempt ends; the world owns everything it points to unless a member says
// otherwise.
//
// One class, its definition split by concern over World*.cpp; the fluids live in fluids/ and the
// level objects in objects/, which this header only names. The types the concerns share are in
// WorldTypes.h. The class opens with what its users call, then one group per concern, each under a
// heading that names the source files using it. Released where the destructor's steps say
// (WorldLifetime.cpp).
#pragma once

#include <libxml/tree.h>

#include <bitset>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/MemberCallback.h"
#include "Containers/SharedPtr.h"
#include "fluids/Fluids.h"
#include "Graphics/Color.h"
#include "Graphics/PositionTwoTextureColorVert.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Graphics/Textures/Texture.h"
#include "grid/Grid.h"
#include "grid/GridCell.h"
#include "grid/IndexGrid.h"
#include "Math/AABB.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "world/PoolNeighbourBins.h"
#include "fluids/RayParticleBins.h"
#include "Utilities/PropertyList.h"
#include "world/WorldEffectLists.h"
#include "world/WorldRecords.h"
#include "world/WorldSoundSlots.h"
#include "world/WorldTypes.h"
#include "game/ZC.h"

namespace Orvane {
class SkeletonActor;
class SpriteBatch;
class Sprite;
}  // namespace Orvane

namespace Zelvo {

class Door;
class Fan;
class GameState;
class EvilObject;
class Floater;
class InteractiveObject;
class Pipe;
class Portal;
class AlgaeHider;
class Spout;
class StarSeed;
class TemperatureBall;
class WaterBalloon;

class World : public WorldTypes, public WorldRecords, public WorldSoundSlots, public WorldEffectLists {
public:
  // ---- What the in-game screen calls ----
  World(float cellSize, int maxGridWidth);
  ~World();

  // Widest grid for a screen of width x height: width / (height / 120), rounded, limited to
  // 80..90 in the game; the editor takes at least 90 and no upper limit.
  static int maxGridWidthForScreen(float width, float height, bool editor);

  // The callback receives a pointer to a bool: false when the image gave no grid.
  // The meta path is the image path with ".xml"; this form also reports the level's start.
  void loadLevel(const std::string& imagePath, Orvane::SharedPtr<Orvane::Callback> done);
  void loadLevel(const std::string& imagePath, const std::string& metaPath,
                 Orvane::SharedPtr<Orvane::Callback> done);
  // False until the loaded callback has run: update and draw do nothing before.
  bool mLevelLoaded = false;

  // The frame and the fixed step: preUpdate once a frame, update at the fixed rate as often as
  // the screen's accumulator allows, then postUpdate.
  //   preUpdate:  failed objects freed; the fluids' frame step; visibility flags cleared; queued
  //               fingers handled; every object's preUpdate.
  //   update:     fluids stepped and constrained; particles against the terrain, then against
  //               the objects; the object pass and removal; power-ups; effect sets, algae and
  //               coal dots; icicle, collectible, fuse and switch effects; loop sounds; burning
  //               algae and wood, queued cells cleared; the game state.
  //   postUpdate: fire rays, ribbons, the ice sparkle, the flagged blocks' meshes rebuilt.
  void setAccelerometer(const Orvane::Vector2& g);
  void preUpdate(float dt);
  void update(float dt);
  void postUpdate(float dt);
  // Takes a listed object out of the scene graph, every list and every other object's links,
  // then frees it; the step's removal and the level editor's delete both come here.
  void removeObject(InteractiveObject* object);

  void draw(Orvane::SpriteBatch* batch, Orvane::Vector2 position, Orvane::Vector2 size, int flags);
  void drawToRenderTexture(Orvane::SpriteBatch* batch, Orvane::Vector2 position, Orvane::Vector2 size,
                           int flags);
  bool recreateGraphicsContext();

  void handleTouchDown(int finger, const Orvane::Vector2& p);
  void handleTouchMoved(int finger, const Orvane::Vector2& p, const Orvane::Vector2& previous);
  void handleTouchUp(int finger, const Orvane::Vector2& p);

  // Set by the in-game screen: a challenge level, and whether the top edge shows or where the
  // level's top is taken to be instead.
  bool mIsChallenge = false;
  bool mShowTopEdge = true;
  float mTopLimit = 0;

  // Callbacks installed by the in-game screen; either may be empty.
  Orvane::SharedPtr<Orvane::Callback> mExplosionCallback;
  Orvane::SharedPtr<Orvane::Callback> mCollectibleCallback;

  // ---- Grid and level image (World.cpp, WorldLevelImage.cpp) ----
  // Level requirement tokens: "steamgnomes", "flippedgnomes", "allowedFluids:a,b,...".
  void setLevelRequirements(std::string& text);
  // Reads the level image through the texture manager; with local files the grid is built
  // before this returns.
  void createGridFromFile(const std::string& imagePath);
  // Receives Orvane::TextureDataCallbackParameters. Builds nothing from a missing, empty or
  // short buffer, or from the error texture's pixels.
  void createGridFromFileDataCallback(void* data);
  // The palette code 0..15 of a colour: the larger of the nearest indices of the two palettes.
  static int _getMaterialForColor(const Orvane::Color& color);
  void _initLookupTables();
  // Grid and geometry.
  Grid* mGrid = nullptr;
  float mCellSize = 0;
  int mMaxGridWidth = 0;
  // Image columns cut off on the left of a level wider than the grid; the meta file's cells are
  // image cells, so that objects and regions stay where the terrain is.
  int mCropColumns = 0;
  IndexGrid<int>* mCellMarks = nullptr;
  Grid* mVisBlockGrid = nullptr;
  IndexGrid<int>* mVisBlockDirty = nullptr;
  Orvane::AABB mWorldBounds;
  Orvane::Vector2 mTexCoordScale;
  float mInvLevelWidth = 0;
  IndexGrid<MaterialInfo>* mCells = nullptr;
  // Fluids and objects. The availability arrays hold ZC::NUM_FLUID_TYPES flags each.
  Fluids* mFluids = nullptr;
  bool* mProducibleFluids = nullptr;
  bool* mTouchSpoutFluids = nullptr;
  bool* mEndlessSpoutFluids = nullptr;
  bool mSpoutBlackOoze = false;
  bool mSpoutOil = false;
  bool mSpoutBurningOil = false;
  bool mSpoutToxicWater = false;
private:
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void _initEdgeTables();
  void _loadOutlineTextures();
  void _initMaterialTables();
  void _deleteCellGrids();
  void _deleteBlockGrids();
  void _deleteAvailabilityArrays();
  void _clearCellRecords();
  void _buildGridFromImage(const Orvane::TextureDataCallbackParameters* image);
  bool _imageIsUsable(const Orvane::TextureDataCallbackParameters& image, int& width, int& height,
                      int& stride) const;
  void _buildGrids(int width, int height);
  void _readPixels(const std::vector<Orvane::Color>& pixels, int crop, int stride);
  void _applyPixelCode(const GridCell& cell, int code, MaterialInfo& info);
  // False when the fluid's set is already full.
  bool _addPaintedParticle(int code, const Orvane::Vector2& position);
public:
  // ---- Single cells (WorldMaterialCells.cpp) ----
  // Cell operations. Cells outside the grid, and every call before a grid exists, do nothing.
  void _flagCellForRedraw(GridCell cell);
  void _clearCell(GridCell cell);
  // The nearest cell of material m within the rings 1 .. min(maxRing, 8) - 1; the cell itself
  // when there is none.
  GridCell _getClosestGridCell(const GridCell& cell, int maxRing, ZC::MaterialType m);
  GridCell _getClosestGridCellFromColStatus(const GridCell& cell, int maxRing, CollisionStatus status);
  // Where a charred-edge sprite of half-size d sits so that it keeps clear of dirt and rock.
  Orvane::Vector2 _checkBurningWoodEdge(const GridCell& cell, float d);
  void _makeNearestWoodOrAlgaeBurn(const GridCell& cell);
  void _makeNearstWoodToBurningWood(const GridCell& cell);
  void _makeNearestWoodOrAlgaeExtinguishing(const GridCell& cell);
  // Lights the listed wood and algae within r of segment a-b. Always returns an empty list.
  std::vector<ZC::MaterialType> _burnMaterialInCapsule(const Orvane::Vector2& a, const Orvane::Vector2& b,
                                                       float r,
                                                       const std::vector<ZC::MaterialType>& materials,
                                                       bool unused, bool stopDigSound);
  void _ExtinguishWoodInCapsule(const Orvane::Vector2& centre, float r);
  void _addAlgaeDot(const GridCell& cell, bool placedByLevel);
  void _addCoalDot(const GridCell& cell);
  void _checkOrphanWoodAfterWoodCleard(const GridCell& cell);
  // Widens a one-cell tunnel by a dirt side; true when both sides are walls.
  bool _expandTunnel(GridCell cell, Direction direction, int width, int height);
  // Inside width x height and the grid, and neither open nor coal.
  bool _isWallAt(GridCell c, int width, int height);
  // Fills the empty cells within r of c with m; terrain already there stays.
  void createAreaOfMaterialAtPosition(const Orvane::Vector2& c, ZC::MaterialType m, float r);
  // Cell bookkeeping.
  std::map<GridCell, int> mFrozenParticleCells;
  std::map<GridCell, int> mLatticeDirtCells;
  std::map<GridCell, AlgaeDot> mAlgaeDots;
  std::map<GridCell, CoalDot> mCoalDots;
  std::map<GridCell, MaterialInfo> mBurningCells;
  // The burning pass walks mBurningCells through this: per entry, in the map's order, its cell's
  // index in mCells (-1 outside the grid). Made again when the map changed size or was marked.
  std::vector<int> mWoodCellIndices;
  bool mWoodCellsChanged = true;
  // In cell order, each algae cell once; a cleared cell stays listed.
  std::vector<GridCell> mAlgaeCells;
private:
  bool _inGrid(GridCell cell) const;
  MaterialInfo& _cell(GridCell cell);
  void _flagBlock(int bx, int by);
  GridCell _ringSearch(const GridCell& cell, int rings, uint8_t MaterialInfo::*field, int value);
  void _lightCell(const GridCell& cell);
  // Limits r (NaN and negative give 0) and gives the cells of the box around a-b widened by r.
  bool _cellRectAround(const Orvane::Vector2& a, const Orvane::Vector2& b, float& r, GridCell& first,
                       GridCell& last) const;
public:
  // ---- Collision grid, cleanup, raycast (WorldCollision.cpp, WorldRaycastObjects.cpp) ----
  // Collision grid. A block is a visibility block address; its pass covers the block plus the
  // first column and row of the next blocks.
  void calculateCollisionForGrid(VertexList& fill, VertexList& edge, GridCell block);
  void _calculateCollisionGrid(int xMin, int yMin, int xMax, int yMax);
  void createCollisionForGrid(VertexList& fill, VertexList& edge, GridCell block);
  void _considerOutlineForCollision(GridCell cell, Orvane::Vector2 start, Orvane::Vector2 end,
                                    Orvane::Vector2 unused, uint8_t tag);
  // Offers a-b to every cell of the rectangle of the two nodes' pivots, clamped to the grid.
  void _offerSegment(const StripNode& from, const StripNode& to, const Orvane::Vector2& a,
                     const Orvane::Vector2& b);
  void _calculateClosestEdgeCellsForVisBlock(GridCell block);
  // Material under p, the cell clamped to the grid; 0 before a grid exists.
  int getMaterialForPosition(const Orvane::Vector2& p);
  // Objects of mObjects (through the filter) and terrain; oneSidedMatter serves temperature rays.
  bool raycast(const Orvane::Vector2& start, const Orvane::Vector2& end, float minDistance,
               const Orvane::SharedPtr<Orvane::Callback>& filter,
               const std::vector<ZC::MaterialType>& ignored, RaycastResults& results, bool oneSidedMatter);

  // For a batch of rays that share one filter and lie inside box: the objects of mObjects, in list
  // order, that the filter lets through and whose box meets box. A ray of the batch meets no other
  // object, so raycastAmong over these finds what raycast finds, while the filter runs once per
  // object rather than once per object and ray. Valid while no object is added, removed or moved.
  void raycastCandidates(const Orvane::AABB& box, const Orvane::SharedPtr<Orvane::Callback>& filter,
                         std::vector<InteractiveObject*>& out);
  // raycast (one-sided matter off) over the candidates alone, which passed the filter already.
  bool raycastAmong(const std::vector<InteractiveObject*>& candidates, const Orvane::Vector2& start,
                    const Orvane::Vector2& end, float minDistance, const std::vector<ZC::MaterialType>& ignored,
                    RaycastResults& results);

  // The object part of raycast: the nearest object edge crossed, into results. True on a hit.
  // With oneSidedMatter, a matter beam's bars are passed from inside (its second polygon on).
  bool _raycastObjects(const Orvane::Vector2& start, const Orvane::Vector2& end,
                       const Orvane::SharedPtr<Orvane::Callback>& filter, RaycastResults& results,
                       bool oneSidedMatter);
  // Sets results to no hit at end; false when the ray is not finite, and so meets nothing.
  bool _beginRaycast(const Orvane::Vector2& start, const Orvane::Vector2& end, RaycastResults& results);
  // One object's part of _raycastObjects, the segment's box given; true when it is the nearest yet.
  bool _raycastObject(InteractiveObject* object, const Orvane::AABB& segment, const Orvane::Vector2& start,
                      const Orvane::Vector2& end, RaycastResults& results, bool oneSidedMatter);
  std::set<int> mEdgeMaskSet;
  // mEdgeMaskSet by neighbour sum, for the cleanup scan.
  std::bitset<256> mEdgeMaskBits;
  // Per column up to the running scan's last, a bit for each row up to its last that is not
  // settled, so that the scan finds its next cell without walking the settled ones. A cell whose
  // test changed nothing and read no farther than two cells settles, and the scan passes it by
  // until a cell cleared within its reach wakes it. Restarts step back past the rectangle's first
  // column and row, so the bits start at cell (0, 0).
  std::vector<uint64_t> mCleanupPending;
  // In the same layout: the settled cells whose test read two cells away.
  std::vector<uint64_t> mCleanupReachTwo;
  // Off, no cell settles and every restart tests every cell again: the plain scan, which the
  // settled cells' passing-by must match.
  bool mCleanupPassesSettled = true;
  GridCell mCleanupLast;
  int mCleanupFirstRow = 0;
  int mCleanupWords = 0;
  // Cells the running scan cleared (counted only while it runs).
  unsigned mCleanupClears = 0;
  bool mCleanupScanning = false;
  std::vector<int> mNeighbourBits;
private:
  // Phase 1 of the cleanup for one cell; true when the scan must go on from restart. reach is
  // raised (from 1) to how many cells away the test read.
  bool _cleanupCell(GridCell cell, int xMin, int yMin, int xMax, int yMax, GridCell& restart, int& reach);
  bool _shouldRemoveSolid(GridCell cell, int& reach);
  int _neighbourSum(GridCell cell);
  bool _fillOrWidenAt(GridCell cell, int xMin, int yMin, int xMax, int yMax, int& reach);
  void _beginCleanupScan(int yMin, int xMax, int yMax);
  // The first cell not settled at or after (x, y) in the scan's order, columns first; false when
  // none is left.
  bool _nextPendingCell(int& x, int& y) const;
  void _settleCell(int x, int y, int reach);
  void _wakeSettledAround(GridCell cell);
  // The three edge masks of every cell of the rectangle, its corners included.
  void _setEdgeMasks(int xMin, int yMin, int xMax, int yMax);
  int _closestSurfaceInFirstRing(GridCell cell);
  bool _raycastTerrain(const Orvane::Vector2& start, float minDistance,
                       const std::vector<ZC::MaterialType>& ignored, RaycastResults& results);
public:
  // ---- Strip walk and rebuild drivers (WorldTerrainStrips.cpp) ----
  // Per-frame rebuild of the flagged visibility blocks, and the full rebuild of every block.
  void createPolygonsForGrid();
  void createPolygonsForGrid(const std::vector<ZC::MaterialType>& materials);
  void rebuildPolygonsForGrid();
  // The selected edge mask of a cell.
  int _getGridEdgeValue(const GridCell& cell, EdgeTypeFlag flag) const;
  static int _edgeValue(const MaterialInfo& info, EdgeTypeFlag flag);
  template <class Policy>
  void _processSmoothingStrips(GridCell min, GridCell max, int material, Policy policy, EdgeTypeFlag flag,
                               VertexList& fill, VertexList& edge, int bits, int smoothingLength);
  // The strip scratch, taken at the first walk.
  void _takeStripBuffers();
  template <class Policy>
  void _walkStrip(const GridCell& start, const GridCell& min, const GridCell& max, int material,
                  Policy policy, EdgeTypeFlag flag, VertexList& fill, VertexList& edge, int bits,
                  int smoothingLength);
  // Strip scratch, allocated at the first walk and reused by every strip: a world that only loads
  // its level never walks one.
  StripNode* mStripNodes = nullptr;
  Orvane::Vector2* mStripPoints = nullptr;
  EdgeWalkEntry mEdgeWalkTable[EDGE_WALK_CASES] = {};
private:
  // One strip's walk state; nodes live in mStripNodes, forward ones from 0 up, backward ones
  // from the end down.
  struct StripWalk {
    GridCell start, min, max;
    int material;
    EdgeTypeFlag flag;
    int bits;
    int forward, backward;
    bool full;
    VertexList* fill;
    VertexList* edge;
  };
  template <class Policy>
  bool _walkPass(StripWalk& walk, GridCell cell, int pass);
  bool _recordNode(StripWalk& walk, const GridCell& cell, int edges, int pass);
  void _processStrip(const StripWalk& walk, bool closed, int smoothingLength);
  StripNode& _stripNode(const StripWalk& walk, int position, bool closed);
  void _markCorners(const StripWalk& walk, bool closed, int last);
  void _smoothStep(const StripWalk& walk, bool closed, int i, int smoothingLength);
  int _countAhead(const StripWalk& walk, bool closed, int i, int limit);
  int _countBehind(const StripWalk& walk, bool closed, int i, int limit);
  void _emitPolyline(const StripWalk& walk, bool closed, int last);
  void _rebuildBlockMeshes(const GridCell& block, ZC::MaterialType material);
  Orvane::Vector2 _stripCorner(const StripNode& node, bool end) const;
  void _rebuildBlocks(bool all, const std::vector<ZC::MaterialType>& materials);
  void _addFillerTriangle(const StripWalk& walk, const Orvane::Vector2& a, const Orvane::Vector2& b,
                          const Orvane::Vector2& c);
  template <class Visit>
  void _forFlaggedBlocks(int flag, Visit visit);
  void _resetCollisionStatus(const GridCell& block);
  void _cleanUpFlaggedBlocks();
  int& _block(const GridCell& block);
public:
  // ---- Terrain mesh (WorldTerrainMesh.cpp) ----
  void _findLargestQuadFromStartingGridCell(IndexGrid<int>& marks, const GridCell& start, int startIndex,
                                            int material, int& width, int& height, int xLimit, int yLimit);
  bool _searchRightWithHeight(IndexGrid<int>& marks, const GridCell& start, int startIndex, int material,
                              int height, int& width, int xLimit);
  bool _searchDownWithWidth(IndexGrid<int>& marks, const GridCell& start, int startIndex, int material,
                            int width, int& height, int yLimit);
  void _createPolyWithGridCells(ZC::MaterialType material, const Orvane::SharedPtr<Orvane::Texture>& texture,
                                VertexList& fill, const GridCell& minCell, const GridCell& maxCell);
  void _addSmoothingTriangle(const Orvane::SharedPtr<Orvane::Texture>& texture, VertexList& fill,
                             const Orvane::Vector2& origin, const Orvane::Vector2& p1,
                             const Orvane::Vector2& p2, const Orvane::Vector2& p3,
                             const Orvane::Color& colour, const Orvane::Vector2& shadowOffset,
                             ZC::MaterialType material);
  // Texels of a mask along an axis of that many cells: the next power of two of 4 per cell, 2..1024.
  static int _maskSize(int cells);
  std::vector<Orvane::PositionTwoTextureColorVert> mFillScratch;
  std::vector<Orvane::PositionTwoTextureColorVert> mEdgeScratch;
  Orvane::SharedPtr<Orvane::Texture> mMaterialOutlineTextures[NUM_MATERIAL_SHADES];
  Orvane::Vector2 mMaterialTexOffsets[NUM_MATERIAL_SHADES];
  float mMaterialTexAngles[NUM_MATERIAL_SHADES] = {};
  Orvane::Color mMaterialColors[NUM_MATERIAL_SHADES];
  float mMaterialEdgeFactor[NUM_MATERIAL_SHADES] = {};
  int mMaterialEdgeMode[NUM_MATERIALS] = {};
  Orvane::Vector2 mWoodMaskTexOffset;
private:
  void _appendOutlineBand(int material, VertexList& edge, int count);
  // A terrain vertex at p with the material's colour and its picture and shadow coordinates in
  // the sets its draw reads; origin is the grid's top-left corner.
  // By value: one call per vertex, and referenced operands live on the sanitizers' guarded stack.
  Orvane::PositionTwoTextureColorVert _terrainVertex(int material, const Orvane::Texture* picture,
                                                     Orvane::Vector2 p, Orvane::Vector2 origin,
                                                     Orvane::Color colour,
                                                     Orvane::Vector2 shadowOffset) const;
  Orvane::Vector2 _shadowCoords(Orvane::Vector2 p, Orvane::Vector2 origin, float angle,
                                Orvane::Vector2 offset) const;
public:
  // ---- Terrain vertex buffers (WorldMaterialVBO.cpp) ----
  // Terrain vertex buffers and drawing. A block's buffers map material number to its buffer.
  struct VBOData {
    unsigned buffer;
    int count;
  };
  typedef std::map<int, VBOData> BlockBuffers;
  void _initializeMaterialVBOs();
  void _cleanupVboVao();
  void createPolygonsForGrid(VertexList& fill, VertexList& edge, GridCell block, ZC::MaterialType material);
  void _drawGridMaterialFill(int material, GridCell& firstBlock, GridCell& lastBlock, bool setUp);
  void _drawGridMaterialOutline(int material, GridCell& firstBlock, GridCell& lastBlock, bool setUp);
  IndexGrid<BlockBuffers>* mFillVBOs = nullptr;
  IndexGrid<BlockBuffers>* mEdgeVBOs = nullptr;
  // Dirt shaded through three texture units (wood shadow on its own unit); fixed when the buffers
  // are made, since their layout depends on it.
  bool mThreeUnitShading = false;
private:
  void _uploadBlockBuffer(IndexGrid<BlockBuffers>* buffers, const GridCell& block, int material,
                          const VertexList& list, int maxVertices);
  // Both draw routines: the blocks of the rectangle that have vertices for material in buffers.
  template <class SetUp>
  void _drawBlockBuffers(IndexGrid<BlockBuffers>* buffers, int material, const GridCell& first,
                         const GridCell& last, int maxVertices, SetUp setUp);
  void _createBlockBuffer(BlockBuffers& buffers, int material, int maxVertices);
  void _pointArraysInto(unsigned buffer);
  static void _releaseArrays();
  // The seed's fill quad shares the texture-unit set-up below.
  friend class StarSeed;
  // A texture unit's combiner: RGB function and its two sources, alpha function and its source.
  struct Combine {
    int rgb, src0, operand0, src1, operand1;
    int alpha, alphaSrc0;
  };
  static void _applyCombine(const Combine& combine);
  static void _setEnvironmentColour(const Orvane::Color& colour);
  // Selects unit, switches its texturing and, when on, binds texture there.
  static void _useUnit(int unit, bool on, unsigned texture);
  // Units 1 and 2 off, every unit back to modulate (in GL and in the state cache), unit 0 selected.
  static void _restoreTextureUnits();
  // The picture of material m (1 dirt .. 4 ice); empty when the list has none for it.
  Orvane::SharedPtr<Orvane::Texture> _materialTexture(int m) const;
  void _forgetMaterialVBOs();
public:
  // ---- Drawing (WorldDraw.cpp) ----
  // The record the fluids hand to the water-background callback.
  typedef Fluids::DrawWaterBGRecord WaterBGRecord;
  static constexpr float BG_ASPECT = 0.5633803f;
  // Largest mask side in texels.
  static constexpr int MAX_MASK_SIZE = 1024;
  Orvane::Rect getBGTexScaleRect(const Orvane::SharedPtr<Orvane::Texture>& texture, Orvane::Vector2 size,
                                 Orvane::Vector2 position);
  void _drawGrid(Orvane::SpriteBatch* batch, const Orvane::Vector2& position, const Orvane::Vector2& size);
  void _renderRockRTT();
  void _renderWoodRTT();
  void _drawGridSprites(Orvane::SpriteBatch* batch);
  void activatePrefilling();
  void _drawWaterBG(void* record);
  void _drawFluidRefractionColor(void* record);
  void _drawFluidRefractionAlpha(void* record);
  void _setupRenderTextureBuffer();
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mMaterialTextures;
  Orvane::SharedPtr<Orvane::RenderTexture2D> mRockMask;
  Orvane::SharedPtr<Orvane::RenderTexture2D> mWoodMask;
  bool mRockMaskDirty = true;
  bool mWoodMaskDirty = true;
private:
  void _renderMask(Orvane::RenderTexture2D& mask, const Orvane::Color& clear, const Orvane::Color& colour,
                   int material, bool withOutline);
  void _drawBackdrop(Orvane::SpriteBatch* batch, const Orvane::Vector2& position,
                     const Orvane::Vector2& size);
  void _drawObjects(Orvane::SpriteBatch* batch, int layer, bool background, bool skipFireWall);
  void _drawEffectSets(Orvane::SpriteBatch* batch, bool top);
  bool _heroPlaced() const;
  void _drawBurntWood(Orvane::SpriteBatch* batch);
  void _drawAlgaeDots(Orvane::SpriteBatch* batch);
  void _drawWoodFires(Orvane::SpriteBatch* batch);
  // Hands the fluids the world's background and refraction callbacks.
  void _installFluidDrawCallbacks();
public:
  // ---- Loading (WorldLoading*, WorldMetaFile, WorldObjectParents, WorldLoadedObjects, WorldEvilObject) ----
  // The effect sets are made in WorldEffectSets.cpp.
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
  // Level loading. Every file may answer inside its request or later; mPendingLoads counts what
  // is still out, and the caller's callback runs once, when it falls to 0.
  static const ObjectKeyword* findObjectKeyword(const std::string& type);
  static const std::vector<ObjectKeyword>& objectKeywords();

  void loadLevelMetaFile();
  // Receives Orvane::FileManager::ReadFileCallbackParameters.
  void loadLevelMetaFileCallback(void* data);
  void _setupObjectParents();
  // Receive InteractiveObject::LoadedCallbackData.
  void interactiveObjectLoaded(void* record);
  void trackObjectLoaded(void* record);
  void loadLevelPart2();
  // The start of the second half of loading: what digging may remove, the coal glow colours and
  // the effect particle sets.
  void _initDiggingAndEffectSets();
  void _levelDoneLoadingCheck();
  void loadLevelDone();
  void _initPowerups();
  // Frees the objects whose definition failed; called where no object code is on the stack.
  void _deleteFailedObjects();
  // The EvilObjectInfo row for this level: false when none qualifies.
  bool _chooseEvilObjectRow(std::string& objectName, std::string& agentName);
  void _placeEvilAgent(const std::string& agentName);
private:
  // The meta file's working tables, alive while it is read.
  struct MetaTables;
  void _resetForLoad();
  void _readMetaDocument(xmlNode* root, MetaTables& tables);
  void _readRegion(xmlNode* element);
  void _readLevelProperties(xmlNode* element);
  void _readObject(xmlNode* element, MetaTables& tables);
  InteractiveObject* _createObject(const std::string& type, const Orvane::Vector2& position, float angle);
  std::string _starFileFor(const std::string& file) const;
  void _recordLinks(InteractiveObject* object, const std::string& type, const std::string& name,
                    const Orvane::PropertyList& properties, MetaTables& tables);
  // Links by name from the working tables; a name that finds no object of the right kind is
  // ignored.
  void _linkSpouts(const MetaTables& tables);
  void _linkConverters(const MetaTables& tables);
  // Switches start the motors of their ConnectedObject targets; fans follow their drain.
  void _linkSwitchesAndFans(const MetaTables& tables);
  // What loading does to the terrain and lists for a seed, hider, icicle or flip switch.
  void _prepareLoadedObject(InteractiveObject* object);
  void _addAlgaeHiderAlgaeDots(AlgaeHider* hider);
  // A loaded touch spout or endless open spout marks the fluid it brings.
  void _markSpoutFluid(const Spout& spout);
  // Drains and broken pipes open the terrain at their mouth when they load, unless told not to.
  void _cutDrainHole(InteractiveObject& object);
  void _applyRegionVelocities();
  void _applyRegionVelocity(const RegionInfo& region);
  bool _wouldCycle(InteractiveObject* child, InteractiveObject* parent) const;
  void _attachToParent(InteractiveObject* child, InteractiveObject* parent);
  void _loadEffectTextures();
  void _loadCurves();
  void _gotRockingCurve(void* data);
  void _createPortalEmitter();
  void _createEvilObject();
  void _linkGenerators(const MetaTables& tables);
  void _keepPortalParts(const MetaTables& tables);
  void _linkPortalParts(Door* door);
  Door* _firstPortalDoor() const;
  Orvane::SkeletonActor* _character(int id, const char* name, const char* skeleton, const char* animations,
                                    const Orvane::Vector2& offset, float scale);
  // Takes a failed object out of every list and link; it waits in mFailedObjects to be freed.
  void _detachFailedObject(InteractiveObject* object);
  void _deleteObjects();
  void _finishMetaFile();
  void _continueAfterImage();

  bool mLoadStarted = false;
  std::vector<InteractiveObject*> mFailedObjects;
  Orvane::SharedPtr<Orvane::MemberCallback<World> > mMetaReceiver;
  Orvane::SharedPtr<Orvane::MemberCallback<World> > mObjectReceiver;
  Orvane::SharedPtr<Orvane::MemberCallback<World> > mTrackReceiver;
  Orvane::SharedPtr<Orvane::MemberCallback<World> > mRockingCurveReceiver;
  Orvane::SharedPtr<Orvane::MemberCallback<World> > mPortalDoorReceiver;
  // Kept for the same reason: the level image may arrive after the world has gone.
  Orvane::SharedPtr<Orvane::MemberCallback<World> > mImageReceiver;
public:
  // ---- Objects and the step's views of them (WorldStep.cpp) ----
  // Objects in creation order, owned. The views below point into it and lose an object when it
  // goes; they hold the base type until their object kinds exist.
  std::vector<InteractiveObject*> mObjects;
  std::vector<Portal*> mPortals;
  std::vector<InteractiveObject*> mStarSeeds;
  int mStarSeedCount = 0;
  std::vector<Spout*> mGoalLinkedSpouts;
  std::vector<RegionInfo> mRegions;
  std::vector<powerupInfo> mPowerups;
  // Name and definition file of each object the load removed, for the developer tools.
  std::vector<std::pair<std::string, std::string> > mRemovedObjects;
  Orvane::SkeletonActor* mEvilAgentActor = nullptr;
  // The villain's evil object made near the portal; null when none was chosen or it went.
  EvilObject* mEvilObject = nullptr;
  // The object pass of the fixed step: every object's update in list order; the positions of the
  // objects that flagged themselves for removal go to flagged (emptied first).
  void _updateObjects(float dt, std::vector<size_t>& flagged);
  // Views into mObjects that the step keeps; they hold the base type until their kinds exist.
  std::vector<InteractiveObject*> mIcicles;
  // The objects made as Zelvo::Collectible, which store their exposure; the type code alone
  // does not say which class an object is.
  std::set<InteractiveObject*> mCollectibles;
  std::vector<InteractiveObject*> mLitBombs;
  std::vector<InteractiveObject*> mActiveSwitches;
  std::map<InteractiveObject*, SwitchAnimInfo> mSwitchAnims;
  // Step bookkeeping. mFireDrawn is set by the drawing when burning terrain was drawn.
  std::vector<Orvane::Vector2> mCellsToClear;
  float mExitSplashClock = 0;
  float mSparkleTimer = 0;
  bool mFireDrawn = false;
  // Particles that left through the sides or the bottom, for the developer tools.
  int mParticlesExited = 0;
  // Particles the objects asked to remove this step; kept so that steady steps allocate nothing.
  std::vector<ParticleDescription> mNotedParticles;
  // The particles of the cell an object is being tested against, copied once per cell.
  std::vector<ParticleDescription> mCellParticles;
private:
  // Stages of the step, in WorldStep*.cpp.
  void _removeFlaggedObjects(const std::vector<size_t>& flagged);
  void _forgetObject(InteractiveObject* object);
  // Out of mObjects, the world's lists and the other objects' links; not freed.
  void _unlistObject(InteractiveObject* object);
public:
  // ---- Fingers and digging (WorldTouches.cpp, WorldDigging.cpp) ----
  // Touches and digging: the finger queue and owners in WorldTouches.cpp, the dig capsule and the
  // reveal test in WorldDigging.cpp. Fingers are queued at any time and handled by preUpdate.
  // Stage 3 of preUpdate: every queued event in arrival order, then the queue is emptied.
  void _handleTouchEvents();
  // 1 when a level object owns p; object (set to null first) names it, or stays null for a wood
  // plug whose parent name matches no object.
  int _getTouchOwnerForPos(const Orvane::Vector2& p, void*& object);
  // Every finger held by the object digs from its next move on.
  void _trackFingerWithSeeds(const Orvane::Vector2* finger);
  void _releaseTouchOwners(InteractiveObject* object);
  // The finger dig: ZC::TOUCH_RADIUS (ZC::TOUCH_RADIUS_BONUS in a bonus level), the diggable
  // materials, effects on.
  const std::vector<ZC::MaterialType>& _clearMaterialInCapsule(const Orvane::Vector2& a,
                                                               const Orvane::Vector2& b);
  // Clears the listed materials whose cell centres lie strictly within radius of segment a-b;
  // returns each cleared material once, in the order first cleared (the world's list, valid until
  // the next clear). The first flag has no effect.
  const std::vector<ZC::MaterialType>& _clearMaterialInCapsule(const Orvane::Vector2& a,
                                                               const Orvane::Vector2& b, float radius,
                                                               const std::vector<ZC::MaterialType>& materials,
                                                               bool unused, bool effects);
  // The exposed state of a collectible from its cells: 2 all empty (or none inside), 1 some, 0 none.
  int _collectibleIsRevealedCheck(InteractiveObject* collectible);
  std::vector<TouchEvent> mTouchEvents;
  std::map<int, TouchOwner> mTouchOwners;
  bool mTouchOnObject = false;
  int mDigFingerId = -1;
  int mDigStrokeCount = 0;
  bool mDugDirtThisStroke = false;
  std::vector<ZC::MaterialType> mDiggableMaterials;
  // Reused by every clear and every blast: a stroke clears each frame.
  std::vector<ZC::MaterialType> mClearedMaterials;
  std::vector<ZC::MaterialType> mBlastMaterials;
private:
  void _handleTouchDown(const TouchEvent& event);
  void _handleTouchMoved(const TouchEvent& event);
  void _handleTouchUp(const TouchEvent& event);
  void _digWithFinger(int finger, const Orvane::Vector2& a, const Orvane::Vector2& b);
  InteractiveObject* _touchParentOf(const InteractiveObject* plug);
  void _emitDigCrumb(const Orvane::Vector2& c, int oneIn);
  void _emitRockChip(const Orvane::Vector2& c, const Orvane::Vector2& a);
  void _revealCollectiblesIn(const GridCell& first, const GridCell& last);
public:
  // ---- Explosions (WorldExplosions.cpp) ----
  // Explosions (WorldExplosions.cpp). A bomb explosion removes all fluid in its radius; a fluid
  // explosion removes only toxic water and oil, sets the rim alight and throws the rest outward.
  // A radius that is not finite or not above 0 clears, removes and hits nothing.
  // Every pool and mix explosion has this strength, whatever the size of the pool.
  static ExplosionStrength _mixExplosionStrength();
  void goExplosion(const Orvane::Vector2& c, float r, float power, bool explodePipes, bool destroySpouts);
  // bomb may be null; it holds the base type until bombs exist.
  void _goExplosion(const Orvane::Vector2& c, float r, float power, InteractiveObject* bomb,
                    bool explodePipes, bool destroySpouts);
  void _goFluidsExplosion(const Orvane::Vector2& c, float r, float power, InteractiveObject* bomb,
                          bool explodePipes, bool destroySpouts);
  // A fluid explosion of the mix strength at the particle, however large its pool; the pool's size,
  // 0 for a particle that does not live.
  int explodePool(const ParticleDescription& particle, float scale);
  void _goMixExplosion(const Orvane::Vector2& c);
  void _applyBombForceRemoveFluids(const Orvane::Vector2& c, float r, float power);
  void _applyFluidsBombForceRemoveFluids(const Orvane::Vector2& c, float r, float power);
  void _applyFluidsBombForce(const Orvane::Vector2& c, float r, float power);
  float mElapsedTime = 0;
private:
  // Both kinds of explosion open with these marks and close with the game state, the rock mask
  // and the objects.
  void _startExplosion(const Orvane::Vector2& c, InteractiveObject* bomb);
  void _finishExplosion(const Orvane::Vector2& c, float r, InteractiveObject* bomb, bool explodePipes,
                        bool destroySpouts);
  const std::vector<ZC::MaterialType>& _blastMaterials();
public:
  // ---- Effects as the step runs them (WorldStepEffects, WorldStepObjectEffects, WorldStepBurning) ----
  // The effect textures and particle sets are WorldEffectLists's.
  Orvane::Vector2 mCollectedCollectiblePos;
  int mCollectedCollectibleState = -1;
  float mLastFrameTime = 0;
private:
  void _updateEffectSets(float dt);
  void _updateAlgaeDots(float dt);
  void _updateCoalDots(float dt);
  void _emitCollectibleBurst();
  void _emitIcicleEffects();
  void _emitFuseSmoke();
  void _emitSwitchSmoke();
  void _updateSwitchPulses(float dt);
  void _emitPulseRing(const Orvane::Vector2& at);
  void _burnOutAlgae();
  void _burnWood();
  void _indexWoodCells();
  void _burnWoodCell(const GridCell& cell, MaterialInfo& info);
  void _clearQueuedCells();
  void _emitBurnOutSmoke(const GridCell& cell);
  void _updateRibbons(Orvane::RibbonParticleSet<10>& ribbons, float dt, bool curl);
  void _emitIceSparkle(float dt);
public:
  // ---- Sounds (WorldSounds.cpp, WorldLoopSounds.cpp) ----
  // The sound slots are WorldSoundSlots's.
  // The receivers of the world's long-lived sound instances, one per kind of slot.
  enum SoundReceiver { SR_Other = 0, SR_Spout, SR_Fan, SR_Laser, NUM_SOUND_RECEIVERS };
  // Receive Orvane::SoundManager::GroupSoundLoadedParameters.
  void _gotOtherSE(void* data);
  void _gotSpoutSE(void* data);
  void _gotFanSE(void* data);
  void _gotLaserSE(void* data);
  // A one-shot of the group at volume and pitch 1.
  static void _playOnce(int group);
  // Success jingle by kind; refused while any of the three plays.
  void playSuccessSE(int kind);
  // Silences every world loop and jingle, and the objects' own sounds.
  void stopSounds();
private:
  void _updateLoopSounds(float dt);
  void _updateFanSounds(float dt);
  void _requestSounds();
  void _bindSoundReceivers();
  void _sizeSoundSlots();
  void _unbindSoundReceivers();
  Orvane::SharedPtr<Orvane::SoundEffectInstance>* _otherSoundSlot(int group);
  // Kept so that the destructor can cut off sounds still on their way.
  Orvane::SharedPtr<Orvane::MemberCallback<World> > mSoundReceivers[NUM_SOUND_RECEIVERS];
public:
  // ---- Particles against terrain and objects, soft bodies (World*Collisions, WorldSoftBodies) ----
  void _resolveParticleCollisions();
  void _resolveObjectCollisions();
  // Soft bodies (object types 6, 15 and 17), in WorldSoftBodies.cpp: kept out of the terrain,
  // removed when they drift out sideways, and resolved against the other objects and each other.
  static bool _isSoftBody(const InteractiveObject* object);
  void _resolveSoftBodies();
  void _softBodyVsTerrain(Floater* body);
  // True when the point lies in coal, which is no contact: a balloon pops there.
  bool _softBodyPointVsCell(Floater* body, Orvane::BaseParticle& point);
  // The algae face a body meets, written into the cell as its collision segment.
  void _algaeSegment(Floater* body, const GridCell& c, Orvane::Vector2& a, Orvane::Vector2& b);
  void _softBodyVsCellsUnderBox(Floater* body);
  void _handleFloaterVsObjectCollision(Floater* f, InteractiveObject* o);
  void _handleFloaterVsFloaterCollision(Floater* a, Floater* b);
  // Pushes p out to the collision radius on the open side of a -> b; a velocity into the surface
  // is reflected, its tangential and normal parts scaled by the two factors.
  static void _contactStep(Orvane::BaseParticle& p, const Orvane::Vector2& a, const Orvane::Vector2& b,
                           float tangentKeep, float normalKeep);
private:
  // The particle pass, per particle. True when the particle left (or waits above the top).
  // Every rule of the particle pass for one live particle, from its exit to its terrain contact.
  void _particleMeetsLevel(int fluid, int index);
  bool _exitLevel(const ParticleDescription& d, const Orvane::FluidParticle& p);
  void _touchAlgae(const ParticleDescription& d, const GridCell& c, const Orvane::Vector2& p);
  void _growAlgae(const ParticleDescription& d, const GridCell& c, const Orvane::Vector2& p);
  void _killAlgae(const ParticleDescription& d, const GridCell& c, const Orvane::Vector2& p);
  void _petrifyAlgae(const ParticleDescription& d, const GridCell& c, const Orvane::Vector2& p);
  void _terrainContact(Orvane::FluidParticle& p, const GridCell& c);
  bool _segmentOfCell(int index, Orvane::Vector2& a, Orvane::Vector2& b);
  void _touchWood(const ParticleDescription& d, const GridCell& c, const Orvane::Vector2& p);
  void _risingPuff(const Orvane::Vector2& p, const Orvane::Vector2& previous, float size, float life,
                   int texture);
  // True when the object heard of any particle (which may have moved others).
  bool _collideObjectWithFluids(InteractiveObject* object, std::vector<ParticleDescription>& removed);
  // The box of every live particle's position; false when no particle is live.
  bool _liveParticleBox(Orvane::AABB& box);
  // Whether walking the particles for that box costs less than the objects' cells it spares.
  bool _liveBoxPays(int particlesPerObject);
  // That box as the particle pass left it, for the object pass straight after; not known when a
  // pool changed during the pass (mPoolChanges counts the changes, which may move or make
  // particles anywhere).
  Orvane::AABB mPassLiveBox;
  bool mPassLiveBoxKnown = false;
  unsigned mPoolChanges = 0;
public:
  // ---- Power-ups (WorldPowerups.cpp) ----
  // Power-ups.
  float mPrefillTimer = 0;
  int mPrefillCount = 0;
  bool mFillWaterPowerup = false;
  bool mJustAddedParticleToGenerator = false;
  // Stored only: the world itself does not read it.
  void setJustAddedParticleToGenerator(bool added) { mJustAddedParticleToGenerator = added; }
  // Power-ups the in-game screen applies (WorldPowerups.cpp). kind: Zelvo::StarSeed::Powerup.
  void powerup(int kind);
  void setAcitveFillWater(bool on) { mFillWaterPowerup = on; }
  // A magnet fan on every living seed; a seed that has one keeps it.
  void activateMegnet();
  // Null when the fan's definition failed: it is then never in mObjects.
  Fan* _createFan(const Orvane::Vector2& position, int allowedFluid, int starType);
  // Stage 7 of the step: fans follow their seeds; at most one fan of a dead seed goes per step.
  void _applyPowerups(float dt);

  // ---- Object reports and balloons (WorldObjectReports.cpp, WorldBalloons.cpp) ----
  // Level-object reports (WorldObjectReports.cpp): the receivers the world installs on the
  // objects it creates. Each receives the record of its object's kind.
  // By the code of the keyword that made the object: a portal spout is a spout that reports nothing.
  void _installObjectCallbacks(InteractiveObject* object, int keywordCode);
  Orvane::SharedPtr<Orvane::Callback> _objectReportReceiver(ObjectReport report);
  void _spoutStateChangeCallback(void* record);
  void _starSeedStateChangeCallback(void* record);
  void _bombStateChangeCallback(void* record);
  void _switchStateChangeCallback(void* record);
  void _collectibleCollected(void* record);
  void _icyHotStateChangeCallback(void* record);
  void _fanCallback(void* record);
  void _fanParticleCallback(void* record);
  void _bloatleVacuumCallback(void* record);
  // One more seed killed in the player's statistic; the achievement comes with the twentieth.
  void _countSeedDeath();
  // One spray drop at a spout's mouth; also a balloon's on a filling spout.
  void _spoutSpray(const Orvane::Vector2& at, int texture);
  void _converterPuff(const Orvane::Vector2& at);
  void _seedEffects(const Orvane::Vector2& at, int state, int gnomeType);
  void _vacuumRibbon(InteractiveObject* object, int kind);
  // Water balloons (WorldBalloons.cpp). Receives WaterBalloon::WaterBalloonCallbackData: a burst
  // sounds by its size, splashes and releases the content by its cause.
  void _waterBalloonCallback(void* record);
  void _linkBalloons(const std::multimap<std::string, std::string>& links,
                     const std::map<std::string, InteractiveObject*>& byName);
  void _balloonSplash(const Orvane::Vector2& at, float spread);
  Orvane::SharedPtr<Orvane::MemberCallback<World> > mObjectReportReceivers[NUM_OBJECT_REPORTS];

  // ---- Game state (WorldGameState.cpp) ----
  // The level's rules and the questions they ask of the level (WorldGameState.cpp). The state is
  // made and deleted with the world, reset on a reload, initialised when the meta file has been
  // read and stepped at the end of every fixed step.
  GameState* mGameState = nullptr;
  bool mOneCutReported = false;
  // Whether the level can still bring fluid 0..5 in: touch spouts, spouts, converters, generators.
  bool canProduce(int fluid);
  // -1: any spout pours at all.
  bool hasSpoutFluidType(int fluid);
  // Sources of cold, heat, sludge and water; an off touch ray counts 999.
  int coolingElementCount();
  int heatingElementCount();
  int sludgingElementCount();
  int wateringElementCount();
  // The level property "LevelTag"; "" without one.
  std::string getWorldlocationTag();
  // The one-cut and efficient-cut achievements; the in-game screen asks after a win.
  void checkOneTimeAchievements();
  // The first portal's world position; (-1, -1) without a portal.
  Orvane::Vector2 getPortalPosition();
  // With portals the goal preset's storyline decides; without, only a bonus level has goals.
  void _initGameState();
  // Spouts of that setting (1 hot, 2 cold): a touch spout 1; one about to pour black ooze 1,
  // or 999 when it is an endless open spout.
  int _temperatureSpoutCount(int setting);
  // Temperature balls that are cold (1) or hot (0).
  int _temperatureBallCount(int cold);
  // Every slot of black ooze whose temperature has that sign (-1 cold, +1 hot).
  int _blackOozeCount(int sign);

  // ---- Motor tracks and pipes (WorldPipes.cpp) ----
  // Motor tracks and bursting pipes (WorldPipes.cpp). Tracks are numbered for the whole run.
  static int mAutoTrackCounter;
  void _addMotorTrack(InteractiveObject* object);
  // Each end of the pipe within r of c bursts it, the first end first.
  void _explodePipeEnds(Pipe* pipe, const Orvane::Vector2& c, float r);

  // ---- Portals and characters (WorldPortals.cpp) ----
  // Portals and their doors. A portal's doors are adopted when the meta file has been read, or,
  // for a portal whose definition arrives later, when it reports its load. The parts named for
  // the door "PORTAL_DOOR_0" are kept so that a door adopted late is still linked.
  Orvane::Sprite* getPortalDoorSprite() const;
  Orvane::Sprite* getPurpleSmokeSprite() const;
  Orvane::Vector2 showSmoke() const;
  // Receives Orvane::Sprite::SpriteEventCallbackParameters from the first door's sprite.
  void _portalDoorAnimCallback(void* event);
  // Material m under the object's shape; the inside of its box, four cells in, is cleared.
  void _fillMaterialGridUsingObjectShape(InteractiveObject* object, ZC::MaterialType m, bool overwrite);
  void _adoptPortalDoors(Portal* portal);
  void _placeCharacters();
  Orvane::SkeletonActor* mHeroActor = nullptr;
  Orvane::SkeletonActor* mVroonActor = nullptr;
  int mPortalDoorCount = 0;
  bool mPortalDoorsNamed = false;
  std::vector<std::pair<std::string, InteractiveObject*> > mPortalParts;
  // Characters and camera. mCameraBasePos belongs to the in-game screen.
  Orvane::Vector2 mFirstPortalPos;
  Orvane::Vector2* mCameraBasePos = nullptr;
  InteractiveObject* mPortalFireWall = nullptr;
  Orvane::Vector2 mPortalQuadSize;

  // ---- Temperature pools (WorldPoolSearch.cpp, WorldTemperature.cpp) ----
  // Temperature pools. A pool is the body of same-fluid particles connected to a touched one, by
  // slot; heat and cold act on it as a whole.
  // A pool list borrowed from the world for one search and what is done with it. Searches nest (a
  // conversion can heat the next pool), so each depth keeps a list of its own, reused.
  class PoolLease {
  public:
    explicit PoolLease(World& world);
    ~PoolLease();
    Pool& pool;

  private:
    World& mWorld;
    PoolLease(const PoolLease&) = delete;
    PoolLease& operator=(const PoolLease&) = delete;
  };
  // Both find the touched particle's pool within its fluid's interaction radius times scale (the
  // selective search takes only hot particles for heat, cold ones otherwise) and return its size;
  // 0 for a particle that does not live.
  int changePoolTemperature(const ParticleDescription& particle, TempChange change, float scale,
                            bool selective);
  // The burning-contact form: converts whole pools, six particles a call.
  int changePoolWithTemperatureAndCollision(const ParticleDescription& particle, TempChange change,
                                            float scale, bool selective);
  // Adds seed and every particle of set connected to it to pool, depth first and in slot order.
  template <class Policy>
  void _addParticleAndNeighbors(const ParticleDescription& seed, float scale, Pool& pool,
                                Orvane::FluidParticleSet& set);
  // Converts the pool's six lowest slots to target, or only its lowest when it holds fewer.
  void _convertPoolToFluidType(const ParticleDescription& seed, const Pool& pool, ZC::FluidType target);
  void _addParticlesOverPool(const ParticleDescription& seed, const Pool& pool, const PoolDecoration& look);
  // The 4-connected cells of material m around cell, into cells.
  void _findMaterialPool(const GridCell& cell, ZC::MaterialType m, std::set<GridCell>& cells);
  // Heat melts the ice region around cell into the water frozen in it. The region's size.
  int changeMaterialPoolTemperature(const GridCell& cell, TempChange change);
  // The order in which the last pool search entered its particles, for the developer tools.
  std::vector<unsigned> mPoolSearchOrder;

  // A fluid explosion's heat: every live oil particle with radius² <= d² < radius² + 2 from centre
  // catches fire through its pool, in slot order.
  void _heatOilInRing(const Orvane::Vector2& centre, float radius);
private:
  // Temperature pools and mixing, in WorldPoolSearch.cpp, WorldTemperature.cpp and WorldMixing.cpp.
  // Null when the particle does not live (or names no slot).
  Orvane::FluidParticle* _liveParticle(const ParticleDescription& particle);
  // False, with pool left empty, when the particle does not live.
  bool _findPool(const ParticleDescription& particle, float scale, bool selective, TempChange change,
                 Pool& pool);
  // Whether b joins a's pool: PM_Join, PM_Beside (it joins when the search ends but is not searched
  // from: a matter beam lies between) or PM_Apart.
  enum PoolMeeting { PM_Apart = 0, PM_Join, PM_Beside };
  PoolMeeting _poolParticlesMeet(int fluid, const Orvane::FluidParticleSet& set, unsigned a, unsigned b,
                                 float r2);
  void _setPoolTemperature(const ParticleDescription& seed, const Pool& pool, float t);
  void _steamPuff(const Orvane::Vector2& at);
  void _meltIceCell(const GridCell& cell);

  // The pool search's scratch, reused by every search: the bins, the pool's bitmap and a frame
  // per open particle (its slot, the next slot to look at, its neighbour bitmap).
  struct PoolFrame {
    unsigned particle;
    unsigned next;
  };
  PoolNeighbourBins mPoolBins;
  std::vector<uint64_t> mPoolBits;
  std::vector<uint64_t> mPoolFrameBits;
  std::vector<PoolFrame> mPoolFrames;
  // Candidates met across a matter beam, entered when the search ends; the beam test runs only
  // while the level holds a matter ray.
  std::vector<unsigned> mPoolBeyondBeam;
  bool mPoolBeamsPossible = false;
  // The leased pool lists; a deque keeps the outer ones in place while a nested search adds one.
  std::deque<Pool> mPoolLists;
  size_t mPoolListsInUse = 0;
  std::vector<GridCell> mMaterialPoolStack;
public:
  // ---- Fire rays and fire walls (WorldFireObjects.cpp) ----
  // Fire rays and fire walls (WorldFireObjects.cpp). Lit rays are counted once per kind in
  // mLaserSoundFlags, beside the temperature rays; a kind with none lit has its loop paused.
  static InteractiveObject* _makeFireRay(World& world, const Orvane::Vector2& position, float angle);
  static InteractiveObject* _makeFireWall(World& world, const Orvane::Vector2& position, float angle);
  // Receives InteractiveObject::ActiveStateCallbackData.
  void _fireRayStateChangeCallback(void* record);
  void _countRayState(InteractiveObject* ray, int kind, bool on);
  void _forgetFireObject(InteractiveObject* object);
  void _postUpdateFireRays(float dt);
  void _drawImpactSprites(Orvane::SpriteBatch* batch);
  // Sets a wood cell burning or an unlit algae dot alight; other cells stay as they are.
  void igniteCell(const GridCell& cell);
  Orvane::SharedPtr<Orvane::MemberCallback<World> > mFireRayReceiver;
  std::set<std::pair<int, InteractiveObject*> > mLitRays;

  // ---- Temperature rays (WorldRays.cpp) ----
  // Temperature rays, mirrors and stoppers (WorldRays.cpp). Lit temperature rays share
  // mLaserSoundFlags and mLitRays with the fire rays.
  static InteractiveObject* _makeTemperatureRay(World& world, const Orvane::Vector2& position, float angle);
  // Receives InteractiveObject::ActiveStateCallbackData.
  void _temperatureRayStateChangeCallback(void* record);
  // Reruns every ray's crossing test, in list order, until a whole pass changes no beam.
  void _recheckRayCrossings();
  static bool _isMatterBeam(const InteractiveObject* object);
  bool _hasMatterBeam() const;
  // The rays of a kind in an element count: one per lit ray and 999 per touch ray that is off;
  // with touchAlways every touch ray counts 999, lit or not.
  int _temperatureRayCount(int kind, bool touchAlways) const;
  // What a matter beam between two pool particles does to the pair: nothing (no beam is the nearest
  // hit), lets b join without being searched from (both lie on one side of the beam's edge line),
  // or parts them (and b, lying on the beam, may have been removed from the fluid).
  enum PoolBeamSide { PBS_Open = 0, PBS_SameSide, PBS_Parted };
  PoolBeamSide _poolBeamBetween(int fluid, const Orvane::FluidParticleSet& set, unsigned a, unsigned b);
  static constexpr int kMaxRayRecheckPasses = 1000;

  // ---- Particles along rays (WorldRays.cpp) ----
  // Appends the keys (RayParticleBins) of the live particles that may lie within radius of the
  // segment a-b, as RayParticleBins::nearSegment; the caller tests each. Within an object pass
  // the bins made for one ray serve the next until an object that may move, make or remove
  // particles has run; anywhere else they are made again for every call.
  void particlesNearSegment(const Orvane::Vector2& a, const Orvane::Vector2& b, float radius, bool prune,
                            bool ordered, std::vector<uint32_t>& out);
  void _openRayBins();
  void _staleRayBins();
  void _closeRayBins();
  // After its update (or preUpdate), whether the object can have left every particle where it was,
  // so that bins made before it still hold.
  static bool _leftParticlesAlone(const InteractiveObject* object, bool update);
  RayParticleBins mRayBins;
  bool mRayBinsOpen = false;
  bool mRayBinsFresh = false;
  Orvane::SharedPtr<Orvane::MemberCallback<World> > mTemperatureRayReceiver;

  // ---- Fluid mixing (WorldMixing.cpp) ----
  // Fluid mixing: one behaviour per reacting pair, all heard by the one callback, which receives
  // a std::vector<Fluids::FluidCollisionRecord>.
  void _setupFluidCollisions();
  void _fluidCollisionCallback_FluidAGradualtoFluidB(void* records);
  // Water-on-burning-oil contacts since the last burning-oil particle they put out: every third
  // also takes one. Counted for the whole process, never reset.
  static int mWaterOnBurningOilContacts;
private:
  void _mixContact(const Fluids::FluidCollisionRecord& record);
  void _mixEffect(const Orvane::Vector2& midpoint, int kind);
};

// Inline: the cleanup and the strip walk ask for cells in their inner loops.
inline bool World::_inGrid(GridCell cell) const {
  return mCells && mGrid && cell.x >= 0 && cell.y >= 0 && cell.x < mCells->mWidth && cell.y < mCells->mHeight;
}

inline World::MaterialInfo& World::_cell(GridCell cell) {
  return (*mCells)[size_t(cell.x) + size_t(cell.y) * size_t(mCells->mWidth)];
}

}  // namespace Zelvo
