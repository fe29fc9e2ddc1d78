// Every fluid particle of a level and their simulation: six fluids over the engine's fluid
// particle sets, a uniform grid of fluid cells with per-cell particle lists for the neighbour
// search, double-density relaxation applied as forces and integrated by the Verlet step, the
// changes of a particle from one fluid to another, and the contacts reported to registered
// behaviours. The world owns one per level; the fluids own their sets, grid, behaviours and the
// bubble set.
//
// One header, its definition split by concern:
//   Fluids.cpp         construction, teardown, adding, removing and looking particles up
//   FluidsStep.cpp     the step: cell lists, pairs and densities, forces, ageing, Verlet, constraints
//   FluidsChanges.cpp  changes of fluid, collision behaviours and their dispatch
//   FluidsTrails.cpp   the per-frame decoration: trails, bubble drift, ambient and contact bubbles
//   FluidsDraw.cpp     the vertex buffer, render targets, the draw passes and the refraction grid
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "fluids/Fluid.h"
#include "fluids/FluidCellLists.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/PositionTextureColorVert.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Graphics/Textures/Texture.h"
#include "grid/Grid.h"
#include "grid/GridCell.h"
#include "grid/IndexGrid.h"
#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "fluids/ParticleDescription.h"

namespace Zelvo {

class Fluids {
public:
  static constexpr int NUM_FLUIDS = ZC::NUM_FLUID_TYPES;
  // The most particles a level can hold: every fluid's set full (a player's own level may do it).
  static constexpr int FULL_LEVEL_PARTICLES = NUM_FLUIDS * ZC::NUM_PARTICLES;
  // Water packed by its own weight keeps about 4 pairs per particle and a dam break's splash at
  // most 6.6; the pair array holds 10 for each particle of a full level, so that no level's water
  // reaches its end. A scene that still fills it (a clump pressed into a few cells) keeps the pairs
  // of the particles first in fluid and slot order.
  static constexpr int PAIRS_FOR_FULL_LEVEL = 10 * FULL_LEVEL_PARTICLES;
  static constexpr int NUM_BUBBLE_TEXTURES = 23;
  static constexpr int NUM_BUBBLE_TEXTURE_LISTS = 8;
  static constexpr int BUBBLE_CAPACITY = 100;
  // A radius that would cut the bounds into more cells than this along an axis is refused.
  static constexpr int MAX_CELLS_PER_AXIS = 512;
  // Every fluid's drops share one vertex array and one GL buffer: fluid f from f * VERTICES_PER_FLUID on.
  static constexpr int VERTICES_PER_FLUID = ZC::NUM_PARTICLES * Orvane::FluidParticleSet::VERTS_PER_PARTICLE;
  static constexpr int TOTAL_VERTICES = VERTICES_PER_FLUID * NUM_FLUIDS;
  static constexpr int VERTEX_BYTES = int(sizeof(Orvane::PositionTextureColorVert));
  // The refraction strip: 15 cells across, 24 down.
  static constexpr int REFRACTION_COLUMNS = 15;
  static constexpr int REFRACTION_ROWS = 24;

  // What the water-background callback receives, valid during the call.
  struct DrawWaterBGRecord {
    Orvane::SpriteBatch* batch;
    Orvane::Vector2 position;
    Orvane::Vector2 size;
  };

  // The cells of the 3 x 3 block around a cell that lie inside the grid, as flat indices, column
  // by column (x - 1, x, x + 1), each from y - 1 to y + 1.
  struct NeighborList {
    int count;
    int cells[9];
  };

  // A pending scaling of one particle's Verlet velocity, applied at the end of each step.
  struct VelocityScale {
    ParticleDescription particle;
    float factor;
    int steps;
  };

  // One pair of the last density pass; first found second, so first's fluid is not larger.
  // Stiffness, near stiffness and rest density are those of first's fluid.
  struct NeighborPair {
    ParticleDescription first;
    ParticleDescription second;
    float stiffness;
    float nearStiffness;
    float restDensity;
    float distance;
    float q;
    Orvane::Vector2 direction;
    Orvane::FluidParticle* firstParticle;
    Orvane::FluidParticle* secondParticle;
  };

  // One pair as the passes read it, found by the searching particle of its run. The other
  // particle is named by its place in the cell lists' layout of the step; direction points from the
  // searcher to it. Whichever of the two comes first in fluid and slot order is the pair's first:
  // its fluid gives the stiffness, near stiffness and rest density.
  struct PackedPair {
    Orvane::FluidParticle* second;
    int32_t other;
    float q;
    Orvane::Vector2 direction;
  };

  // The pairs found by one particle (index: its place in the layout): from the previous run's end
  // to end.
  struct PairRun {
    Orvane::FluidParticle* first;
    int32_t index;
    unsigned end;
  };

  // The pairs of the last density pass as whole records, entry i as found; size() is the array's
  // length. For reading outside the step: each entry is put together when asked for.
  class PairView {
  public:
    explicit PairView(const Fluids& fluids) : mOwner(fluids) {}
    size_t size() const;
    NeighborPair operator[](size_t i) const;

  private:
    const Fluids& mOwner;
  };

  // One close contact, found by first's neighbour search.
  struct FluidCollisionRecord {
    ParticleDescription first;
    ParticleDescription second;
    Orvane::Vector2 midpoint;
  };

  // A registered fluid pair: the contacts of the current step and who hears of them. Made by the
  // registering code, owned by the fluids once registered.
  struct CollisionBehavior {
    std::vector<FluidCollisionRecord> contacts;
    Orvane::SharedPtr<Orvane::Callback> callback;
  };

  // capacity particles per fluid, inside bounds (the world rectangle).
  Fluids(int capacity, const Orvane::AABB& bounds);
  ~Fluids();

  // The new particle's slot, or -1 when the fluid's set is full or there is no such fluid. It
  // starts at rest (or moving by position - previousPosition per step), aged 0, in no cell list.
  int addParticle(int fluid, float mass, const Orvane::Vector2& position, float temperature);
  int addParticle(int fluid, float mass, const Orvane::Vector2& position,
                  const Orvane::Vector2& previousPosition, float temperature);
  // Frees the slot (a dead one stays as it is) and drops the particle from its cell list.
  void removeParticle(const ParticleDescription& particle);
  // Null when there is no such fluid.
  Orvane::FluidParticleSet* getParticlesForFluid(int fluid);
  // cell must lie inside the grid. A copy of the cell's list, valid until the next call, so a
  // caller may change particles while it walks the list.
  std::vector<ParticleDescription>& getParticleListForFluidCell(GridCell& cell);
  // The cells of the box's corners, limited to the grid: first holds the smaller column and row.
  void getBoundaryFluidCellsForAABB(const Orvane::AABB& box, GridCell& first, GridCell& last) const;

  // The pair array's length: PAIRS_FOR_FULL_LEVEL in the game; benchmarks, tools and tests may
  // change it to see the step without a cap or with a short one. Allocates, so it belongs to set-up.
  void setMaxPairs(unsigned maxPairs);

  // One physics step; a dt that is not positive does nothing.
  void update(float dt);
  // Pushes the pairs of the last step that came closer than the minimum distance apart.
  void applyParticleConstraints();
  // Once per drawn frame: trails move one place, bubbles drift (and pop outside their fluid),
  // every twelfth frame the fluid cells spawn ambient bubbles, and the bubbles step.
  void updatePerFrame(float dt);
  // The steps of updatePerFrame before the bubble step.
  void _shiftTrails();
  void _driftBubbles();
  void _spawnAmbientBubbles(float dt);
  // A texture index from fluid's list between first and last, or -1 when the pick falls outside it.
  int _pickBubbleTexture(int fluid, int first, int last) const;
  // A fast head-on or crossing contact of p (of fluid, the searching particle) and n may leave a
  // bubble; the density pass has checked speed and direction.
  void _contactBubble(int fluid, const Orvane::FluidParticle& p, const Orvane::FluidParticle& n);

  // Drawing. The buffer and targets are made with the fluids and again after a context loss.
  void _initVertexBuffer();
  // Targets only from memory class 128, half the view below 512.
  void _setupRenderTextureBuffer();
  void recreateGraphicsContext();
  void draw(Orvane::SpriteBatch& batch, Orvane::Vector2 cameraPosition, Orvane::Vector2 cameraSize);
  // Fill and upload one fluid's body (or outline) drops; its count is 0 when none lives.
  void _updateDrawBufferSubData(int fluid, bool outline);
  void _updateDrawOutlineBufferSubData(int fluid, bool glow);
  // Draws one fluid's uploaded drops with texture 1 (the fire variant with texture 3).
  void renderOffscreenTargets(int fluid, Orvane::SpriteBatch& batch, const Orvane::Vector2& position,
                              const Orvane::Vector2& size);
  void renderFireOffscreenTargets2(int fluid, Orvane::SpriteBatch& batch, const Orvane::Vector2& position,
                                   const Orvane::Vector2& size);
  void _buildRefractionGrid(const Orvane::Vector2& cameraPosition, const Orvane::Vector2& cameraSize,
                            unsigned char grey);
  // Write one fluid's drops from its range on; density-coloured and temperature-coloured.
  void _fillVertBuffer(int fluid, const Orvane::Color& low, const Orvane::Color& high, float densityLow,
                       float densityHigh, float widening);
  void _fillVertBuffer(int fluid, const Orvane::Color& cold, const Orvane::Color& neutral,
                       const Orvane::Color& hot, float widening);
  // The trail point a drop stretches toward, by frame rate and memory class.
  static int _trailIndex(bool temperatureColoured);

  // Registers behaviour for fluids a and b (either order) and takes ownership of it. A second
  // behaviour for the same pair takes over the contacts; the first stays registered.
  void addCollisionBehavior(int a, int b, CollisionBehavior* behaviour);
  // Each change moves a live particle into fluid target and returns its new slot; -1, with the
  // source left as it was, when the target set is full, there is no such fluid or the source
  // does not live. Immediate: keeps temperature, densities, motion, cell and age -1.
  int changeParticleToFluidType(int target, const ParticleDescription& source);
  // Keeps motion and cell; densities start at 0, temperature from the target (oil cold, burning
  // oil hot, others neutral).
  int changeGradualParticleToFluidType(int target, const ParticleDescription& source);
  int changeGradualToxicWaterParticleToOilFluidType(int target, const ParticleDescription& source);
  // At rest where the source was, with a nudge of (0.1, 0.1) as velocity and force, in no cell list.
  int changeGradualWaterParticleToSteamFluidType(int target, const ParticleDescription& source);

  // sqrt(s) by halving the exponent of its bit pattern: exact for even powers of two, within a
  // few per cent elsewhere, and above the true root, so q can dip below 0 at the rim.
  static float approximateSqrt(float s);
  // 1 / sqrt(s) from the 0x5F3759DF guess and one Newton step: within about 0.2 per cent.
  static float approximateInverseSqrt(float s);

  // Steps of construction and of update, in the order they run.
  void _initFluidsWithBounds(const Orvane::AABB& bounds);
  void _fillNeighborGrid();
  void _initParticles();
  void _rebuildGridForRadius();
  void _clearParticlesInsideGrid();
  void _updateFluidGrid();
  void _calculate_densities();
  void _calculate_pressure();
  void _calculate_forces(float dt);
  void _update_orphans(float dt);
  void _handleParticleCollisions();
  void _integrateParticles(float dt);
  void _dropForcesAfterTheCut();
  void _applyVelocityScales();

  std::vector<Fluid> mFluids;
  Orvane::Vector2 mGravityDirection;
  int mCapacity;
  PairView mPairs;
  unsigned int mPairCount;
  // The pass ends when this many pairs are found (the pair array holds as many).
  unsigned int mMaxPairs;
  std::vector<PackedPair> mPackedPairs;
  // One run per searching particle that found a pair, in search order.
  std::vector<PairRun> mPairRuns;
  unsigned mPairRunCount;
  // The last step filled the pair array, so this one searches in fluid and slot order at once
  // instead of first trying the search by cells.
  bool mSearchInKeyOrder = false;
  // The key (fluid * capacity + slot) of the last particle whose search ran, whole or in part,
  // before the pair array filled, or INT32_MAX when every search ran.
  int32_t mCutKey = INT32_MAX;
  std::vector<FluidCollisionRecord> mAllContacts;
  Orvane::SharedPtr<Orvane::Callback> mGeneralContactCallback;
  std::vector<CollisionBehavior*> mBehaviors;
  // Entry a * NUM_FLUIDS + b; not owned (mBehaviors owns).
  CollisionBehavior* mBehaviorTable[NUM_FLUIDS * NUM_FLUIDS];
  Orvane::SharedPtr<Orvane::Callback> mDrawWaterBGCallback;
  Orvane::SharedPtr<Orvane::Callback> mDrawRefractionColorCallback;
  Orvane::SharedPtr<Orvane::Callback> mDrawRefractionAlphaCallback;
  Orvane::AABB mBounds;
  Grid* mGrid;
  IndexGrid<NeighborList>* mNeighborLists;
  FluidCellLists* mCellLists;
  std::vector<VelocityScale> mVelocityScales;
  Orvane::Vector2 mGravity;
  float mCollisionDistance;
  float mLastInteractionRadius;
  float mInteractionRadius;
  float mInteractionRadiusSqr;
  float mMinDistanceSqr;
  float mMinDistance;
  float mSizeDensityLow;
  float mSizeDensityHigh;
  Orvane::ParticleSet* mBubbles;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mBubbleTextures;
  std::vector<int> mBubbleTextureLists[NUM_BUBBLE_TEXTURE_LISTS];
  // The fluid of each bubble texture, by its index in mBubbleTextures.
  std::vector<int> mBubbleTextureFluid;
  int mSpawnFrameCounter;
  // Drawing state (FluidsDraw.cpp). Counts are per fluid; the second six are never read. The
  // vertex array is null until the first fill.
  Orvane::PositionTextureColorVert* mVertices;
  int mVertexCounts[NUM_FLUIDS * 2];
  unsigned mVertexBuffer;
  Orvane::SharedPtr<Orvane::RenderTexture2D> mMainTarget;
  Orvane::SharedPtr<Orvane::RenderTexture2D> mSmallTarget;
  // Sized for the whole strip once, so a rebuild only rewrites it.
  std::vector<Orvane::PositionTextureColorVert> mRefractionVertices;
  // Advances 0.1 per refraction build, so the background wobbles.
  float mRefractionPhase;
  // Re-send the whole vertex array before each pass instead of the pass's range: the reference
  // the range upload is compared against.
  bool mUploadWholeArray;
  // Cells of the refraction grid, row by row, that a drop of this frame may reach. The rest of
  // the main target keeps the clear's zero alpha, which neither the refraction's colour nor the
  // target's quad can show through, so both skip those cells.
  std::vector<unsigned char> mCoveredCells;
  int mCoveredCount;
  // The refraction cells or target quads drawn this pass; taken once.
  std::vector<Orvane::PositionTextureColorVert> mCoveredVertices;
  // Draw the refraction and the target's quad over the whole view: the reference the covered
  // cells are compared against.
  bool mDrawWholeTarget;
  // The six triangles of each drop's strip, without the joins between drops, for the whole of
  // one fluid's range; taken at the first draw. Drawn as one strip, the joins cost the software
  // rasteriser two vertices and four empty triangles a drop.
  std::vector<unsigned short> mDropIndices;
  // Draw the drops as the one joined strip: the reference the indexed triangles are compared against.
  bool mDrawJoinedStrip;

private:
  Fluids(const Fluids&) = delete;
  Fluids& operator=(const Fluids&) = delete;

  // What every change shares: how much of the source the new particle keeps.
  enum ChangeKind { CK_IMMEDIATE, CK_GRADUAL, CK_TO_STEAM };

  static bool _isFluid(int fluid) { return fluid >= 0 && fluid < NUM_FLUIDS; }
  bool _isSlot(const ParticleDescription& d) const {
    return _isFluid(d.fluid) && d.index >= 0 && d.index < mCapacity;
  }
  // Slots are built as they are first taken; one that is not is a fresh, dead slot.
  bool _isBuilt(const ParticleDescription& d) const {
    return _isSlot(d) && size_t(d.index) < mFluids[size_t(d.fluid)].particles->mParticles.size();
  }
  bool _isLive(const ParticleDescription& d) const { return _isBuilt(d) && _particle(d).mAlive; }
  Orvane::FluidParticle& _particle(const ParticleDescription& d) const {
    return mParticleBase[d.fluid][d.index];
  }
  // The last slot a walk over the fluid visits, or -1 when none of its particles lives.
  int _lastLiveSlot(int fluid) const;

  void _bindTweakables();
  bool _radiusFits(float radius) const;
  // radius when it fits, else kept (logged).
  float _checkedRadius(float radius, float kept) const;
  void _cellCountsFor(float radius, int& countX, int& countY) const;
  void _removeFromCellList(int cellIndex, const ParticleDescription& particle);
  // Gravity of every live particle, densities and drag weights cleared.
  void _applyGravity();
  void _clearSums();
  struct PairRules;
  struct Searcher;
  struct CellSearch;
  PairRules _pairRules() const;
  // Records one found pair; both searches go through it. keys tell which of the two is the pair's
  // first; without them the searcher is.
  static void _recordPair(const PairRules& rules, Searcher& searcher, PackedPair& pair,
                          Orvane::FluidParticle& other, int32_t otherIndex, int32_t otherFluid,
                          const int32_t* keys, float dx, float dy, float distanceSqr, float* pull,
                          uint16_t* contacted, int32_t* events);
  // The pair search by cells: each particle meets the rest of its cell and the one below, and the
  // three cells of the column to its right, so each candidate pair is tested once. False, with
  // the pass left half done, when the pairs fill the array.
  bool _findPairsByCells();
  __attribute__((noinline)) void _searchEvents(int32_t searcher, const int32_t* events, unsigned count);
  // The pair search in fluid and slot order over the whole 3 x 3 block, which the pair array's
  // cap cuts (the pairs of the particles first in that order are kept).
  template <bool Steam>
  void _findPairsOf(int fluid);
  template <bool Steam>
  bool _searchBlockInKeyOrder(const PairRules& rules, Searcher& searcher, const Orvane::FluidParticle& p,
                              PackedPair*& out, PackedPair* full);
  // Scaled: some particle's drag weights sum past 1, and its pulls are scaled to 1 in all.
  bool _anyPullOverOne() const;
  // Pressure and viscosity in one walk over the pairs (either alone for the tests).
  template <bool Pressure, bool Viscosity, bool Cut, bool Scaled>
  void _pairForces(float dt);
  template <bool Pressure, bool Viscosity>
  void _pairForcesFor(float dt);
  void _easeSizes(int fluid);
  void _moveAndEaseSizes(int fluid, float dt);
  int _changeFluid(int target, const ParticleDescription& source, ChangeKind kind);

  enum DrawPass { DP_BODY, DP_OUTLINE, DP_GLOW };
  // Fill, upload and draw one fluid's pass.
  void _drawPass(int fluid, DrawPass pass);
  void _drawDirect();
  void _drawBurningOil();
  void _drawThroughTargets(Orvane::SpriteBatch& batch, const Orvane::Vector2& position,
                           const Orvane::Vector2& size);
  void _drawWaterBackground(Orvane::SpriteBatch& batch, const Orvane::Vector2& position,
                            const Orvane::Vector2& size);
  void _drawRefraction(const Orvane::Vector2& position, const Orvane::Vector2& size, unsigned char grey);
  void _findCoveredCells(const Orvane::Vector2& position, const Orvane::Vector2& size);
  bool _coversWholeView() const;
  void _drawMainTarget(const Orvane::Vector2& position, const Orvane::Vector2& size);
  void _drawBubbles(Orvane::SpriteBatch& batch);
  void _drawVertices(int fluid, const Orvane::SharedPtr<Orvane::Texture>& texture);
  const unsigned short* _dropIndices();
  void _uploadVertices(int fluid);
  void _releaseGraphics();
  void _takeStepStorage();
  void _refreshParticleBase(int fluid);
  Orvane::PositionTextureColorVert* _vertexArray();
  // Whether the drops of fluid fit its range; logged when they do not.
  bool _fitsVertexRange(int fluid) const;

  // Every set's slots are made once, so these stay valid for the fluids' life.
  Orvane::FluidParticle* mParticleBase[NUM_FLUIDS];
  // Reused by every dispatch, so handing a copy to a callback allocates nothing once warm.
  std::vector<FluidCollisionRecord> mContactScratch;
  // Per laid-out particle, the sum of q over the pairs the viscosity pass will let drag, summed
  // by the density pass.
  std::vector<float> mViscosityWeights;
  // Per laid-out particle: it recorded its contact of this step. Not a char type, whose stores the
  // compiler must assume change anything, so that the searches keep what they read in registers.
  std::vector<uint16_t> mContactRecorded;
  // The bubbles and contacts one searcher of the search by cells found, two per laid-out particle.
  std::vector<int32_t> mSearchEvents;
  // Per slot (fluid * capacity + slot), its place in the layout; for the search in slot order.
  std::vector<int32_t> mLayoutIndex;
  // Per behaviour, the length of its contact list before this step's search.
  std::vector<size_t> mContactMarks;
};

}  // namespace Zelvo
