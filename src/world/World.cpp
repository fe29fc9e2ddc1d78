/*
 * Holds two parts of the world's life: freeing its grids and arrays, and filling the lookup tables
 * that terrain cleanup and material drawing use. The constants at the top are the source of those
 * tables; _initLookupTables copies them into members and loads the outline textures through the
 * texture manager, which must be ready by then. The three delete helpers null what they free, so
 * each can run again before anything is rebuilt. The grid width limit depends only on its
 * arguments.
 */
#include "world/World.h"

#include <cmath>

#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

// Nine entries for a 3 x 3 neighbourhood, with 0 in the middle so that the cell itself adds
// nothing. Each neighbour has its own bit, so a sum identifies one exact pattern: entries 0 and 1
// give 3, which kEdgeMasks lists, while entries 0, 1 and 2 give 7, which it does not.
const int kNeighbourBits[] = {1, 2, 4, 8, 0, 16, 32, 64, 128};

// Neighbourhood sums for which the terrain cleanup removes a solid cell.
const int kEdgeMasks[] = {0,   1,   2,   3,   4,   5,   6,   8,   9,   10,  12,  13,  16,  17,  18,  19,  20,
                          24,  30,  32,  33,  34,  36,  40,  42,  48,  54,  57,  60,  62,  64,  65,  66,  68,
                          71,  72,  75,  80,  84,  96,  102, 108, 110, 120, 126, 128, 129, 130, 132, 136, 139,
                          144, 153, 156, 160, 189, 192, 195, 200, 203, 209, 210, 219, 226, 231};

// Copied row by row into mEdgeWalkTable, so a row's position is its case number and rows must not
// be reordered. A row left out would compile and read as zeros.
const World::EdgeWalkEntry kEdgeWalk[World::EDGE_WALK_CASES] = {
    {1, 1, 0, 1, {1, 1}, {1, 1}, -1, -1, 1, 1},    {2, 8, 0, 1, {-1, 1}, {1, 1}, 8, 1, 1, 1},
    {4, 1, 0, 1, {1, 1}, {1, -1}, 1, 2, 2, 2},     {4, 8, 0, 1, {1, 1}, {1, 1}, 1, -1, 2, 1},
    {8, 2, 0, 1, {1, -1}, {-1, -1}, 2, 4, 4, 4},   {2, 8, 0, 1, {-1, 1}, {1, 1}, 8, 1, 1, 1},
    {8, 1, 0, 1, {1, -1}, {1, -1}, 2, -1, 4, 2},   {8, 8, 0, 1, {1, -1}, {1, 1}, 2, -1, 4, 1},
    {1, 4, 0, 1, {-1, -1}, {-1, 1}, 4, 8, 8, 8},   {2, 4, 0, 1, {-1, 1}, {-1, 1}, 8, -1, 1, 8},
    {4, 1, 0, 1, {1, 1}, {1, -1}, 1, -1, 2, 2},    {4, 4, 0, 1, {1, 1}, {-1, 1}, 1, -1, 2, 8},
    {1, 2, 0, 1, {-1, -1}, {-1, -1}, 4, -1, 8, 4}, {2, 2, 0, 1, {-1, 1}, {-1, -1}, 8, -1, 1, 4},
    {1, 1, 0, 1, {-1, -1}, {1, -1}, 4, -1, 8, 2},  {1, 1, 0, 1, {1, 1}, {1, 1}, -1, -1, 1, 1},
};

// Materials 1..4; entry 0 has no outline.
const char* const kOutlineTextures[World::NUM_MATERIAL_SHADES] = {
    nullptr,
    "/Zelvo/Textures/material_outline_dirt.webp",
    "/Zelvo/Textures/material_outline_wood.webp",
    "/Zelvo/Textures/material_outline_rock.webp",
    "/Zelvo/Textures/material_outline_ice.webp",
};

// Index m means the same material here as in kOutlineTextures and in the tables of this size
// below: 1 dirt, 2 wood, 3 rock, 4 ice. Reorder them together.
const Orvane::Vector2 kMaterialTexOffsets[World::NUM_MATERIAL_SHADES] = {
    {0, 0}, {-7.2f, 6.0f}, {-7.2f, 6.0f}, {12.0f, -8.0f}, {0, 0}};
const float kMaterialTexAngles[World::NUM_MATERIAL_SHADES] = {0, 0.0087266f, -0.015708f, -0.015708f, 0};
const Orvane::Color kMaterialColors[World::NUM_MATERIAL_SHADES] = {
    Orvane::Color(255, 255, 255, 255), Orvane::Color(140, 140, 140, 255), Orvane::Color(140, 140, 140, 255),
    Orvane::Color(200, 200, 200, 255), Orvane::Color(255, 255, 255, 255)};
const float kMaterialEdgeFactor[World::NUM_MATERIAL_SHADES] = {0, 0.85f, 0.85f, 0.85f, 0.85f};
// Sized by NUM_MATERIALS, not by the shades: it has eight entries where the tables above have
// five.
const int kMaterialEdgeMode[World::NUM_MATERIALS] = {0, 5, 5, 1, 1, 1, 1, 2};

}  // namespace

void World::_deleteCellGrids() {
  delete mGrid;
  mGrid = nullptr;
  delete mCells;
  mCells = nullptr;
  delete mCellMarks;
  mCellMarks = nullptr;
  delete mFluids;
  mFluids = nullptr;
}

void World::_deleteAvailabilityArrays() {
  delete[] mProducibleFluids;
  delete[] mTouchSpoutFluids;
  delete[] mEndlessSpoutFluids;
  mProducibleFluids = mTouchSpoutFluids = mEndlessSpoutFluids = nullptr;
}

void World::_deleteBlockGrids() {
  // Runs first, while both grids still exist.
  _cleanupVboVao();
  delete mVisBlockDirty;
  mVisBlockDirty = nullptr;
  delete mVisBlockGrid;
  mVisBlockGrid = nullptr;
}

// Counts the cells across the screen when 120 fill its height, rounded to nearest and then
// clamped. For 700 x 960 a cell is 8 wide, so 87.5 + 0.5 gives 88; 1920 x 1080 gives 213 in the
// editor but 90 in play.
int World::maxGridWidthForScreen(float width, float height, bool editor) {
  // Limited in float before the conversion: a degenerate size must not overflow the int.
  const float lowest = editor ? 90.0f : 80.0f;
  const float highest = editor ? 16777216.0f : 90.0f;
  const float cells = width / (height / 120.0f) + 0.5f;
  // Negated so that NaN, as from 0 / 0, also takes the lower limit; a positive width over zero
  // height is infinite and takes the upper one below.
  if (!(cells >= lowest)) return int(lowest);
  if (cells >= highest) return int(highest);
  return int(cells);
}

void World::_initLookupTables() {
  _initEdgeTables();
  _loadOutlineTextures();
  _initMaterialTables();
}

void World::_initEdgeTables() {
  mNeighbourBits.assign(std::begin(kNeighbourBits), std::end(kNeighbourBits));
  mEdgeMaskSet.insert(std::begin(kEdgeMasks), std::end(kEdgeMasks));
  for (int i = 0; i < EDGE_WALK_CASES; ++i) mEdgeWalkTable[i] = kEdgeWalk[i];
}

void World::_loadOutlineTextures() {
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  // Starts at 1 because entry 0 has a null path.
  for (int m = 1; m < NUM_MATERIAL_SHADES; ++m) {
    // A missing one is the error texture, named in the loader's own line; the world builds on.
    mMaterialOutlineTextures[m] = textures->getTexture(kOutlineTextures[m], Orvane::SharedPtr<Orvane::Callback>(),
                                                       Orvane::FileManager::PP_TryPlatformTags, false);
  }
}

void World::_initMaterialTables() {
  for (int m = 0; m < NUM_MATERIAL_SHADES; ++m) {
    mMaterialTexOffsets[m] = kMaterialTexOffsets[m];
    mMaterialTexAngles[m] = kMaterialTexAngles[m];
    mMaterialColors[m] = kMaterialColors[m];
    mMaterialEdgeFactor[m] = kMaterialEdgeFactor[m];
  }
  // A loop of its own, since this table is longer than the shade tables.
  for (int m = 0; m < NUM_MATERIALS; ++m) mMaterialEdgeMode[m] = kMaterialEdgeMode[m];
  // Separate from the wood entry in mMaterialTexOffsets, (-7.2, 6.0); changing one does not move
  // the other.
  mWoodMaskTexOffset = Orvane::Vector2(-9.2f, 6.0f);
}

}  // namespace Zelvo
