#include "fluids/Fluids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ValueTweaker.h"

namespace Zelvo {

namespace {

// Bubble textures in index order: a name stem, how many files it has, the fluid they belong to.
struct BubbleTextureFamily {
  const char* stem;
  int count;
  int fluid;
};

const BubbleTextureFamily kBubbleTextureFamilies[] = {
    {"/Zelvo/Textures/part_water_bubble_", 3, ZC::FT_WATER},
    {"/Zelvo/Textures/part_steam_", 4, ZC::FT_STEAM},
    {"/Zelvo/Textures/part_sludge_bubble_", 6, ZC::FT_OIL},
    {"/Zelvo/Textures/part_hot_bubble_", 5, ZC::FT_BURNINGOIL},
    {"/Zelvo/Textures/part_cold_bubble_", 5, ZC::FT_TOXICWATER},
};

const float kSteamDamping = 0.01f;
const float kBubbleDamping = 0.05f;

// floor(extent / radius), at least one cell (bounds under one radius, NaN) and at most the cap.
int cellCount(float extent, float radius) {
  const float cells = std::floor(std::fabs(extent) / radius);
  if (!(cells >= 1.0f)) return 1;
  if (cells >= float(Fluids::MAX_CELLS_PER_AXIS)) return Fluids::MAX_CELLS_PER_AXIS;
  return int(cells);
}

}  // namespace

Fluids::Fluids(int capacity, const Orvane::AABB& bounds)
    : mGravityDirection(0.0f, -1.0f),
      mCapacity(capacity),
      mPairs(*this),
      mPairCount(0),
      mMaxPairs(PAIRS_FOR_FULL_LEVEL),
      mPairRunCount(0),
      mBehaviorTable(),
      mBounds(bounds),
      mGrid(nullptr),
      mNeighborLists(nullptr),
      mCellLists(nullptr),
      mGravity(ZC::GRAVITY),
      mCollisionDistance(ZC::COLLISION_DISTANCE),
      mLastInteractionRadius(ZC::H_DISTANCE),
      mInteractionRadius(ZC::H_DISTANCE),
      mInteractionRadiusSqr(ZC::H_DISTANCE_SQR),
      mMinDistanceSqr(0.0f),
      mMinDistance(0.0f),
      mSizeDensityLow(0.0f),
      mSizeDensityHigh(1.0f),
      mBubbles(nullptr),
      mSpawnFrameCounter(0),
      mVertices(nullptr),
      mVertexCounts(),
      mVertexBuffer(0),
      mRefractionPhase(0.0f),
      mUploadWholeArray(false),
      mCoveredCount(0),
      mDrawWholeTarget(false),
      mDrawJoinedStrip(false),
      mParticleBase() {
  ORVANE_ASSERT(capacity >= 0, "fluid capacity >= 0");
  mFluids.resize(NUM_FLUIDS);
  for (int f = 0; f < NUM_FLUIDS; ++f) {
    mFluids[f].description = ZC::FluidDescriptions[f];
    // Slots are built as they are first taken: most levels use few of most fluids' slots.
    mFluids[f].particles = new Orvane::FluidParticleSet(unsigned(capacity), Orvane::SB_OnReach);
    _refreshParticleBase(f);
  }
  mFluids[ZC::FT_STEAM].particles->mIntegrator.mDamping = kSteamDamping;
  _bindTweakables();
  mMinDistance = mInteractionRadius * ZC::CONSTRAINT_DISTANCE_FACTOR;
  mMinDistanceSqr = mMinDistance * mMinDistance;
  _initVertexBuffer();
  _initFluidsWithBounds(bounds);
  mLastInteractionRadius = mInteractionRadius;
  mAllContacts.reserve(ZC::DEFAULT_COLLISION_RECORD_AMOUNT);
  Orvane::Logger::printf("KTB", Orvane::Logger::DEBUG, "Fluids::ctor() - pre gl error check");
  Orvane::GraphicsGL::checkForError();
  _setupRenderTextureBuffer();
  _initParticles();
}

void Fluids::setMaxPairs(unsigned maxPairs) {
  mMaxPairs = maxPairs;
  // A longer array is taken at the next search.
  if (mPackedPairs.size() > maxPairs) mPackedPairs.resize(maxPairs);
  mPairCount = std::min(mPairCount, maxPairs);
  // Runs past the new end go; the last one kept ends with the array.
  unsigned begin = 0, kept = 0;
  while (kept < mPairRunCount && begin < mPairCount) {
    begin = mPairRuns[kept].end = std::min(mPairRuns[kept].end, mPairCount);
    ++kept;
  }
  mPairRunCount = kept;
}

size_t Fluids::PairView::size() const {
  return mOwner.mMaxPairs;
}

// The step's arrays are taken at the first search, so that a world that never steps its fluids
// (an editor, a loader) does not pay for them.
void Fluids::_takeStepStorage() {
  if (mPackedPairs.size() != mMaxPairs) mPackedPairs.resize(mMaxPairs);
  // A searching particle starts at most one run.
  const size_t runs = size_t(NUM_FLUIDS) * size_t(mCapacity);
  if (mPairRuns.size() != runs) mPairRuns.resize(runs);
  if (mViscosityWeights.size() != runs) mViscosityWeights.assign(runs, 0.0f);
  if (mContactRecorded.size() != runs) mContactRecorded.assign(runs, 0);
  if (mLayoutIndex.size() != runs) mLayoutIndex.assign(runs, 0);
  if (mSearchEvents.size() != 2 * runs) mSearchEvents.assign(2 * runs, 0);
  if (mContactMarks.size() != mBehaviors.size()) mContactMarks.resize(mBehaviors.size());
  // A particle records at most one contact a step, so the two fluids' slots bound a behaviour's
  // list; the scratch list has room for the longest, so that handing one over never allocates.
  const size_t contacts = size_t(2 * mCapacity);
  for (CollisionBehavior* b : mBehaviors)
    if (b->contacts.capacity() < contacts) b->contacts.reserve(contacts);
  const size_t scratch = std::max(size_t(ZC::DEFAULT_COLLISION_RECORD_AMOUNT), contacts);
  if (mContactScratch.capacity() < scratch) mContactScratch.reserve(scratch);
  // A slow-down entry per particle bouncing off an object in one step, at most.
  if (mVelocityScales.capacity() < size_t(mCapacity)) mVelocityScales.reserve(size_t(mCapacity));
}

// A fluid's slots are built as they are first taken, and its array exists from the first.
void Fluids::_refreshParticleBase(int fluid) {
  mParticleBase[fluid] = mFluids[size_t(fluid)].particles->mParticles.data();
}

// The pair's first is whichever of the two comes first by fluid and slot; the distance is the one
// q was taken from.
Fluids::NeighborPair Fluids::PairView::operator[](size_t i) const {
  NeighborPair pair = NeighborPair();
  if (i >= mOwner.mPairCount) return pair;
  const PairRun* runs = mOwner.mPairRuns.data();
  const PairRun& run = *std::upper_bound(runs, runs + mOwner.mPairRunCount, unsigned(i),
                                         [](unsigned at, const PairRun& r) { return at < r.end; });
  const PackedPair& packed = mOwner.mPackedPairs[i];
  const FluidCellLists& lists = *mOwner.mCellLists;
  const int slots = lists.slotsPerFluid();
  const int32_t searcherKey = lists.keys()[run.index], otherKey = lists.keys()[packed.other];
  const int32_t searcherFluid = lists.fluidsOf()[run.index], otherFluid = lists.fluidsOf()[packed.other];
  const ParticleDescription searcher(searcherFluid, searcherKey - searcherFluid * slots);
  const ParticleDescription other(otherFluid, otherKey - otherFluid * slots);
  const bool searcherFirst = searcherKey < otherKey;
  const ZC::FluidDescription& description =
      mOwner.mFluids[size_t(searcherFirst ? searcherFluid : otherFluid)].description;
  pair.first = searcherFirst ? searcher : other;
  pair.second = searcherFirst ? other : searcher;
  pair.stiffness = description.stiffness;
  pair.nearStiffness = description.nearStiffness;
  pair.restDensity = description.restDensity;
  pair.distance = (1.0f - packed.q) * mOwner.mInteractionRadius;
  pair.q = packed.q;
  pair.direction = searcherFirst ? packed.direction : packed.direction * -1.0f;
  pair.firstParticle = searcherFirst ? run.first : packed.second;
  pair.secondParticle = searcherFirst ? packed.second : run.first;
  return pair;
}

Fluids::~Fluids() {
  Orvane::ValueTweaker::removeMappingsForOwner(this);
  for (Fluid& f : mFluids) delete f.particles;
  for (CollisionBehavior* b : mBehaviors) delete b;
  delete mGrid;
  delete mNeighborLists;
  delete mCellLists;
  delete mBubbles;
  _releaseGraphics();
}

void Fluids::_bindTweakables() {
  Orvane::ValueTweaker::mapTweakableValue("GRAVITY", &mGravity, this);
  Orvane::ValueTweaker::mapTweakableValue("COLLISION_DISTANCE", &mCollisionDistance, this);
  Orvane::ValueTweaker::mapTweakableValue("H_DISTANCE", &mInteractionRadius, this);
  Orvane::ValueTweaker::mapTweakableValue("H_DISTANCE_SQR", &mInteractionRadiusSqr, this);
  Orvane::ValueTweaker::mapTweakableValue("PARTICLE_SIZE_DENSITY_MIN", &mSizeDensityLow, this);
  Orvane::ValueTweaker::mapTweakableValue("PARTICLE_SIZE_DENSITY_MAX", &mSizeDensityHigh, this);
  mInteractionRadius = _checkedRadius(mInteractionRadius, ZC::H_DISTANCE);
}

float Fluids::_checkedRadius(float radius, float kept) const {
  if (_radiusFits(radius)) return radius;
  Orvane::Logger::printf("KTB", Orvane::Logger::ERROR, "Fluids: H_DISTANCE %g refused, keeping %g\n",
                         double(radius), double(kept));
  return kept;
}

// A radius must be a positive number that cuts the bounds into a grid of sane size: a tiny one
// would ask for millions of cells.
bool Fluids::_radiusFits(float radius) const {
  if (!(radius > 0.0f) || !std::isfinite(radius)) return false;
  const float limit = float(MAX_CELLS_PER_AXIS);
  return std::fabs(mBounds.max.x - mBounds.min.x) / radius <= limit &&
         std::fabs(mBounds.max.y - mBounds.min.y) / radius <= limit;
}

void Fluids::_cellCountsFor(float radius, int& countX, int& countY) const {
  countX = cellCount(mBounds.max.x - mBounds.min.x, radius);
  countY = cellCount(mBounds.max.y - mBounds.min.y, radius);
}

void Fluids::_initFluidsWithBounds(const Orvane::AABB& bounds) {
  mBounds = bounds;
  int countX = 0, countY = 0;
  _cellCountsFor(mInteractionRadius, countX, countY);
  delete mGrid;
  delete mNeighborLists;
  delete mCellLists;
  mGrid = new Grid(Orvane::Vector2(bounds.min.x, bounds.max.y), bounds.max.x - bounds.min.x,
                   bounds.min.y - bounds.max.y, countX, countY);
  mNeighborLists = new IndexGrid<NeighborList>(countX, countY);
  mCellLists = new FluidCellLists(countX, countY, NUM_FLUIDS, mCapacity);
  _fillNeighborGrid();
}

void Fluids::_fillNeighborGrid() {
  const int width = mNeighborLists->mWidth;
  const int height = mNeighborLists->mHeight;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      NeighborList& list = (*mNeighborLists)[size_t(x + y * width)];
      list.count = 0;
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        for (int ny = y - 1; ny <= y + 1; ++ny) {
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          list.cells[list.count++] = nx + ny * width;
        }
      }
    }
  }
}

void Fluids::_clearParticlesInsideGrid() {
  mCellLists->clear();
  for (Fluid& f : mFluids)
    for (Orvane::FluidParticle& p : f.particles->mParticles) p.mCellIndex = -1;
}

void Fluids::_initParticles() {
  mBubbles = new Orvane::ParticleSet(BUBBLE_CAPACITY, Orvane::SB_OnReach);
  mBubbles->mIntegrator.mDamping = kBubbleDamping;
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  char digits[16];
  // One buffer for every name: each fluids object asks for all of them.
  std::string name;
  // Each list takes its room once.
  size_t names = 0;
  for (const BubbleTextureFamily& family : kBubbleTextureFamilies) {
    names += size_t(family.count);
    mBubbleTextureLists[family.fluid].reserve(size_t(family.count));
  }
  mBubbleTextures.reserve(names);
  mBubbleTextureFluid.reserve(names);
  for (const BubbleTextureFamily& family : kBubbleTextureFamilies) {
    for (int k = 1; k <= family.count; ++k) {
      std::snprintf(digits, sizeof(digits), "%d.png", k);
      name.assign(family.stem).append(digits);
      const int index = int(mBubbleTextures.size());
      mBubbleTextureFluid.push_back(family.fluid);
      mBubbleTextures.push_back(textures->getTexture(name, Orvane::SharedPtr<Orvane::Callback>(),
                                                     Orvane::FileManager::PP_TryPlatformTags, false));
      mBubbleTextureLists[family.fluid].push_back(index);
    }
  }
}

int Fluids::_lastLiveSlot(int fluid) const {
  const Orvane::FluidParticleSet* set = mFluids[fluid].particles;
  if (set->mLiveCount <= 0) return -1;
  const int last = int(set->mParticles.size()) - 1;
  return set->mHighestLiveIndex < last ? set->mHighestLiveIndex : last;
}

int Fluids::addParticle(int fluid, float mass, const Orvane::Vector2& position, float temperature) {
  return addParticle(fluid, mass, position, position, temperature);
}

int Fluids::addParticle(int fluid, float mass, const Orvane::Vector2& position,
                        const Orvane::Vector2& previousPosition, float temperature) {
  if (!_isFluid(fluid)) {
    Orvane::Logger::printf("KTB", Orvane::Logger::ERROR, "Fluids::addParticle - there is no fluid %d\n",
                           fluid);
    return -1;
  }
  Fluid& f = mFluids[fluid];
  f.hasParticles = true;
  int index = -1;
  if (!f.particles->addParticle(mass, position, previousPosition, Orvane::Vector2(1.0f, 1.0f),
                                Orvane::Vector2(), Orvane::Vector2(), index))
    return -1;
  _refreshParticleBase(fluid);
  Orvane::FluidParticle& p = f.particles->mParticles[size_t(index)];
  p.mSize = Orvane::Vector2(f.description.particleSize, f.description.particleSize);
  p.mTemperature = temperature;
  p.mLifetime = 0.0f;
  p.mCellIndex = -1;
  p.mColorBlend = 0.0f;
  p.mFluidType = 0;
  return index;
}

void Fluids::removeParticle(const ParticleDescription& particle) {
  if (!_isSlot(particle)) {
    Orvane::Logger::printf("KTB", Orvane::Logger::ERROR, "Fluids::removeParticle - no slot %d of fluid %d\n",
                           particle.index, particle.fluid);
    return;
  }
  // A slot never taken is dead and in no cell list already.
  if (!_isBuilt(particle)) return;
  mFluids[particle.fluid].particles->removeParticle(particle.index);
  Orvane::FluidParticle& p = _particle(particle);
  _removeFromCellList(p.mCellIndex, particle);
  p.mCellIndex = -1;
}

void Fluids::_removeFromCellList(int cellIndex, const ParticleDescription& particle) {
  mCellLists->remove(cellIndex, particle);
}

Orvane::FluidParticleSet* Fluids::getParticlesForFluid(int fluid) {
  return _isFluid(fluid) ? mFluids[fluid].particles : nullptr;
}

std::vector<ParticleDescription>& Fluids::getParticleListForFluidCell(GridCell& cell) {
  ORVANE_ASSERT(cell.x >= 0 && cell.x < mCellLists->mWidth && cell.y >= 0 && cell.y < mCellLists->mHeight,
                "fluid cell inside the grid");
  return mCellLists->list(cell.x + cell.y * mCellLists->mWidth);
}

void Fluids::getBoundaryFluidCellsForAABB(const Orvane::AABB& box, GridCell& first, GridCell& last) const {
  const GridCell a = mGrid->getCellForPos(box.min);
  const GridCell b = mGrid->getCellForPos(box.max);
  first = GridCell(std::min(a.x, b.x), std::min(a.y, b.y));
  last = GridCell(std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace Zelvo
