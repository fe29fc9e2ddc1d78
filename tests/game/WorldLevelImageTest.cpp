// Level requirements, the palette, and the grid a level image builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "IO/DatabaseIterator.h"
#include "world/objects/InteractiveObject.h"
#include "IO/DatabaseManager.h"
#include "game/SharedConstants.h"
#include "WorldLevelFixture.h"
#include "game/ZC.h"

#include <sqlite3.h>

#include <cstring>

using Orvane::Color;
using Zelvo::GridCell;
using Zelvo::World;
using ZelvoTest::WorldLevelTest;

namespace {

// Both palettes share one set of indexes, so an entry must come back as its own index from either
// one. A colour that stood under two indexes, within one palette or across both, would fail for
// one of them. The second check repeats the lookup with alpha 0, so transparency plays no part.
TEST(WorldPaletteTest, EveryEntryGivesItsIndexWhateverItsAlpha) {
  for (int i = 0; i < ZC::NumColorsInLevelEditorPalette; ++i) {
    for (const Color* palette : {ZC::LevelEditorPalette, ZC::LevelEditorPalette2}) {
      const Color entry = palette[i];
      EXPECT_EQ(World::_getMaterialForColor(entry), i);
      EXPECT_EQ(World::_getMaterialForColor(Color(entry.r, entry.g, entry.b, 0)), i);
    }
  }
}

TEST(WorldPaletteTest, NearestColours) {
  struct Case {
    Color colour;
    int code;
  };
  // Only red, green and blue count towards the nearest entry: the fourth case carries alpha 7 and
  // still gives 0. The last colour, code 4, is painted again in StrideAlphaAndInexactPixels and
  // becomes ice there.
  const Case cases[] = {
      {Color(20, 20, 20, 255), 10},
      // Palette 1 finds entry 11, palette 2 entry 13: the larger index wins.
      {Color(144, 56, 9, 255), 13},
      // Equally far from palette 1's entries 6 and 15; palette 2 also finds 6.
      {Color(129, 4, 46, 255), 6},
      {Color(250, 250, 250, 7), 0},
      {Color(60, 200, 250, 255), 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(World::_getMaterialForColor(c.colour), c.code)
        << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
}

// Tokens are split at spaces, and the fluid list may stand before or after a flag. A later list
// replaces an earlier one whole, so "allowedFluids:water,steam allowedFluids:oil" ends with oil
// alone. The keyword without names, and tokens of other kinds, change neither the flags nor the
// fluids.
TEST_F(WorldLevelTest, RequirementTokens) {
  struct Case {
    const char* text;
    bool steam, flipped;
    std::vector<std::string> fluids;
  };
  // The list starts filled so that a case that leaves it alone can be told from one that empties
  // it.
  const std::vector<std::string> preset = {"water"};
  const Case cases[] = {
      {"steamgnomes", true, false, preset},
      {"flippedgnomes allowedFluids:oil", false, true, {"oil"}},
      {"allowedFluids:water,steam allowedFluids:oil", false, false, {"oil"}},
      {"allowedFluids:steam,toxicwater steamgnomes", true, false, {"steam", "toxicwater"}},
      {"allowedFluids", false, false, preset},
      {"allowedFluids:", false, false, preset},
      {"dropsNeeded:5 noDig", false, false, preset},
  };
  for (const Case& c : cases) {
    World& world = build();
    world.mAllowedFluids = preset;
    std::string text = c.text;
    world.setLevelRequirements(text);
    // Compared with c.text and not with text, so that a parser that cut up its argument could not
    // hide a change in what it stored.
    EXPECT_EQ(world.mRequirements, c.text);
    EXPECT_EQ(world.mSteamGnomes, c.steam) << c.text;
    EXPECT_EQ(world.mFlippedGnomes, c.flipped) << c.text;
    EXPECT_EQ(world.mAllowedFluids, c.fluids) << c.text;
  }
}

// The crop takes half the surplus, rounded down, off the left and the rest off the right: 100 - 86
// = 14 gives 7 and 7, 100 - 85 = 15 gives 7 and 8. An image no wider than the limit keeps its own
// width, as wide80 stays 80 under a limit of 90.
TEST_F(WorldLevelTest, WideImagesLoseEqualColumnsOnBothSides) {
  struct Case {
    const char* fixture;
    int maxWidth;
    int width;
    int lastMaterial;  // of the grid's last column in row 0; column 0 is rock in every case
  };
  const Case cases[] = {
      {"crop100", 86, 86, ZC::MT_ROCK},   // image columns 7..92
      {"crop100", 85, 85, ZC::MT_EMPTY},  // 7..91: 7 off the left, 8 off the right
      {"wide80", 90, 80, ZC::MT_ROCK},
      {"wide86", 86, 86, ZC::MT_ROCK},
  };
  for (const Case& c : cases) {
    World& world = loadFixture(c.fixture, c.maxWidth);
    ASSERT_NE(world.mGrid, nullptr) << c.fixture;
    EXPECT_EQ(world.mGrid->mCellCountX, c.width) << c.fixture << " " << c.maxWidth;
    EXPECT_EQ(world.mCells->mWidth, c.width);
    EXPECT_EQ(cell(world, 0, 0).material, ZC::MT_ROCK) << c.fixture << " " << c.maxWidth;
    EXPECT_EQ(cell(world, c.width - 1, 0).material, c.lastMaterial) << c.fixture << " " << c.maxWidth;
    // The world is centred on x = 0 by the cropped width, not by the image's: 85 columns reach
    // from -42.5 to 42.5 cells. The grid's origin is its top left corner, so it shares the left
    // bound.
    const float half = c.width * kCellSize / 2;
    EXPECT_FLOAT_EQ(world.mWorldBounds.min.x, -half);
    EXPECT_FLOAT_EQ(world.mWorldBounds.max.x, half);
    EXPECT_FLOAT_EQ(world.mGrid->mOrigin.x, -half);
    EXPECT_FLOAT_EQ(world.mGrid->mOrigin.y, kCellSize);  // two rows, the top one first
  }
}

// A level wider than a narrow screen's grid loses columns on both sides; its objects and regions,
// placed by image cells, must stay on the same terrain rather than shift with the crop.
TEST_F(WorldLevelTest, ACroppedLevelKeepsItsObjectsAndRegionsOnItsTerrain) {
  const std::string image = "/Zelvo/Levels/zelvo/1-1.png";
  // The whole load: the grid alone does not go on to the meta file.
  auto load = [this, &image](int maxWidth) -> World& {
    // The widest grid is fixed when loadPath makes the world, so that call comes first; loadLevel
    // then goes through the same image again, this time with the meta file.
    World& world = loadPath(image, maxWidth);
    world.loadLevel(image, "/Zelvo/Levels/zelvo/1-1.xml", Orvane::SharedPtr<Orvane::Callback>());
    return world;
  };
  World& wide = load(90);
  ASSERT_NE(wide.mGrid, nullptr);
  // An empty list would let the comparison loop below pass without checking a thing.
  ASSERT_FALSE(wide.mObjects.empty());
  // Positions and columns are copied out because wide refers to *mWorld, which the next load
  // replaces. Nothing may read wide after load(80).
  std::vector<Orvane::Vector2> places;
  for (const Zelvo::InteractiveObject* object : wide.mObjects) places.push_back(object->getWorldPosition());
  std::vector<int> regionColumns;
  for (const World::RegionInfo& region : wide.mRegions) regionColumns.push_back(region.topLeftX);
  World& narrow = load(80);
  ASSERT_EQ(narrow.mGrid->mCellCountX, 80);
  ASSERT_EQ(narrow.mObjects.size(), places.size());
  for (size_t i = 0; i < places.size(); ++i) {
    // World positions do not move, since both grids are centred on x = 0: column 5 of 90 has its
    // centre at 5.5 - 45 = -39.5 cells, and so has column 0 of 80, at 0.5 - 40.
    EXPECT_NEAR(narrow.mObjects[i]->getWorldPosition().x, places[i].x, 1e-4) << i;
    EXPECT_NEAR(narrow.mObjects[i]->getWorldPosition().y, places[i].y, 1e-4) << i;
  }
  ASSERT_EQ(narrow.mRegions.size(), regionColumns.size());
  // Regions are held in grid cells, so they do shift: (90 - 80) / 2 = 5 columns have gone from the
  // left, and a region that began in column 12 now begins in column 7.
  for (size_t i = 0; i < regionColumns.size(); ++i) EXPECT_EQ(narrow.mRegions[i].topLeftX, regionColumns[i] - 5);
}

// The image has its fluids in rows 0 to 5 and, in rows 6 to 8, seven blocks of three by three
// cells, one for each material in the table. Columns 21 to 23 of those lower rows are empty.
TEST_F(WorldLevelTest, CellRecordsAndLatticeMaps) {
  std::srand(7);
  World& world = loadFixture("cells");
  ASSERT_NE(world.mCells, nullptr);
  ASSERT_EQ(world.mCells->mWidth, 24);
  ASSERT_EQ(world.mCells->mHeight, 9);
  const int materials[] = {ZC::MT_DIRT,  ZC::MT_WOOD, ZC::MT_ROCK,  ZC::MT_ICE,
                           ZC::MT_ALGAE, ZC::MT_COAL, ZC::MT_PORTAL};
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 24; ++x) {
      const World::MaterialInfo& info = cell(world, x, y);
      // A block is three columns wide: x = 10 gives 10 / 3 = 3, which is ice. The rows above 6
      // count as empty even where fluid is painted, as a fluid code leaves no material behind.
      const int expected = y >= 6 && x < 21 ? materials[x / 3] : ZC::MT_EMPTY;
      EXPECT_EQ(info.material, expected) << x << "," << y;
      EXPECT_EQ(info.collisionStatus, expected == ZC::MT_EMPTY ? World::CS_Open : World::CS_Solid);
      const Orvane::Vector2 centre = world.mGrid->getCellPos(GridCell(x, y));
      EXPECT_EQ(info.segmentStart, centre);
      EXPECT_EQ(info.segmentEnd, Orvane::Vector2(0, 0));
      // Each cell starts as its own closest edge, named by its index in the cell array: cell (2,
      // 1) holds 2 + 1 * 24 = 26.
      EXPECT_EQ(info.closestEdgeCell, x + y * 24);
      EXPECT_EQ(info.burnAmount, 0);
      EXPECT_EQ(info.smoothingEdges | info.outlineEdges | info.collisionEdges | info.charred, 0);
      if (expected == ZC::MT_WOOD) {
        EXPECT_GE(info.woodValue, 0);
        EXPECT_LE(info.woodValue, 100);
        // Counted before it is indexed, as operator[] on the map would add a missing cell and so
        // hide the gap from the size check below.
        ASSERT_EQ(world.mBurningCells.count(GridCell(x, y)), 1u);
        EXPECT_EQ(world.mBurningCells[GridCell(x, y)].woodValue, info.woodValue);
      }
    }
  }
  // Dirt and frozen particles are noted only on lattice cells, those where x - y is a multiple of
  // 3: 0 - 6, 1 - 7 and 2 - 8 for dirt, 9 - 6, 10 - 7 and 11 - 8 for ice. That is one cell in
  // three of a block, each with the count 1.
  const std::map<GridCell, int> dirt = {{GridCell(0, 6), 1}, {GridCell(1, 7), 1}, {GridCell(2, 8), 1}};
  const std::map<GridCell, int> ice = {{GridCell(9, 6), 1}, {GridCell(10, 7), 1}, {GridCell(11, 8), 1}};
  EXPECT_EQ(world.mLatticeDirtCells, dirt);
  EXPECT_EQ(world.mFrozenParticleCells, ice);
  // Wood, algae and coal have a record for all nine cells of their block, not just for those on
  // the lattice.
  EXPECT_EQ(world.mBurningCells.size(), 9u);
  EXPECT_EQ(world.mAlgaeDots.size(), 9u);
  EXPECT_EQ(world.mCoalDots.size(), 9u);
  ASSERT_EQ(world.mAlgaeCells.size(), 9u);
  EXPECT_TRUE(std::is_sorted(world.mAlgaeCells.begin(), world.mAlgaeCells.end()));
}

// The live particles of one fluid in slot order, as (cell x, cell y, temperature).
std::vector<std::vector<float> > particlesOf(World& world, int fluid) {
  std::vector<std::vector<float> > found;
  const Orvane::FluidParticleSet* set = world.mFluids->getParticlesForFluid(fluid);
  for (const auto& p : set->mParticles) {
    // Slots without a live particle are passed over. The rest keep their slot order, so the result
    // also shows the order in which the particles were added.
    if (!p.mAlive) continue;
    const GridCell c = world.mGrid->getCellForPos(p.mPosition);
    // The position turned into a cell and back must give the same point, which holds only for a
    // particle exactly on a cell centre.
    EXPECT_EQ(p.mPosition, world.mGrid->getCellPos(c));
    EXPECT_EQ(p.mMass, ZC::FluidDescriptions[fluid].mass);
    found.push_back({float(c.x), float(c.y), p.mTemperature});
  }
  return found;
}

// The lattice is the one used for dirt and ice: x - y is a multiple of 3, as for steam at (6, 0),
// (4, 1) and (5, 2). The comparison is by order too, so particles must be added row by row from
// the top.
TEST_F(WorldLevelTest, FluidCodesPutOneParticleOnEachLatticeCell) {
  World& world = loadFixture("cells");
  ASSERT_NE(world.mFluids, nullptr);
  typedef std::vector<std::vector<float> > Particles;
  struct Case {
    int fluid;
    Particles particles;  // row by row, left to right
  };
  // One fluid can be painted at several starting temperatures: black ooze comes plain, hot and
  // cold here, while oil is only cold and burning oil only hot.
  const float hot = ZC::TEMP_THRESHOLD, cold = -ZC::TEMP_THRESHOLD;
  const Case cases[] = {
      {ZC::FT_WATER, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}},
      {ZC::FT_STEAM, {{6, 0, 0}, {4, 1, 0}, {5, 2, 0}}},
      {ZC::FT_BLACKOOZE,
       {{9, 0, 0},
        {12, 0, hot},
        {18, 0, cold},
        {10, 1, 0},
        {13, 1, hot},
        {16, 1, cold},
        {8, 2, 0},
        {14, 2, hot},
        {17, 2, cold}}},
      {ZC::FT_OIL, {{21, 0, cold}, {22, 1, cold}, {20, 2, cold}}},
      {ZC::FT_BURNINGOIL, {{0, 3, hot}, {1, 4, hot}, {2, 5, hot}}},
      {ZC::FT_TOXICWATER, {{6, 3, 0}, {4, 4, 0}, {5, 5, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(particlesOf(world, c.fluid), c.particles) << "fluid " << c.fluid;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 24; ++x) EXPECT_EQ(cell(world, x, y).material, ZC::MT_EMPTY) << x << "," << y;
}

// The image paints 80 lattice cells more than a set can hold, once for water and once for oil.
// Each set must fill to its limit, and the surplus is counted up and reported in a single line.
TEST_F(WorldLevelTest, ParticlesBeyondAFullSetAreDroppedWithOneWarningPerFluid) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  testing::internal::CaptureStderr();
  World& world = loadFixture("overfull");
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(world.mFluids, nullptr);
  EXPECT_EQ(world.mFluids->getParticlesForFluid(ZC::FT_WATER)->mLiveCount, ZC::NUM_PARTICLES);
  EXPECT_EQ(world.mFluids->getParticlesForFluid(ZC::FT_OIL)->mLiveCount, ZC::NUM_PARTICLES);
  EXPECT_EQ(countLines(log, "80 painted particles of fluid 1 dropped"), 1u) << log;
  EXPECT_EQ(countLines(log, "80 painted particles of fluid 4 dropped"), 1u) << log;
  // The total catches a line logged per particle or a third message, neither of which the two
  // checks above would see.
  EXPECT_EQ(countLines(log, "[ZDL]"), 2u) << log;
}

// Steam and black ooze go in the first step of a level, so an image that paints them is a
// level that loses them as it starts: one line per fluid says so, naming the image.
TEST_F(WorldLevelTest, PaintedSteamAndOozeAreReportedAsFluidsThatNeverStay) {
  // Only errors pass this threshold, so the two reports must be logged as errors; as warnings they
  // would not show up here.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  testing::internal::CaptureStderr();
  World& world = loadFixture("cells");
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(world.mFluids, nullptr);
  EXPECT_EQ(countLines(log, "paints 3 particles of steam, which never stay in a level"), 1u) << log;
  // Nine is three plain, three hot and three cold particles, so the different codes of one fluid
  // share one line.
  EXPECT_EQ(countLines(log, "paints 9 particles of black ooze, which never stay in a level"), 1u) << log;
  EXPECT_EQ(countLines(log, "cells"), 2u) << log;
  EXPECT_EQ(countLines(log, "[ZDL]"), 2u) << log;
}

TEST_F(WorldLevelTest, DotsAreInRangeAndTheSameSeedGivesTheSameLevel) {
  std::srand(11);
  World& first = loadFixture("cells");
  // Copied, since loadFixture replaces mWorld and first does not outlive the second load. The wood
  // values are kept for the same reason.
  const std::map<GridCell, World::AlgaeDot> algae = first.mAlgaeDots;
  std::map<GridCell, int> woodValues;
  for (const auto& wood : first.mBurningCells) woodValues[wood.first] = wood.second.woodValue;
  int ordinal = 0;
  for (const auto& entry : algae) {
    const World::AlgaeDot& dot = entry.second;
    // The map is ordered by cell, and the ordinals count from 1 in that order.
    EXPECT_EQ(dot.ordinal, ++ordinal);
    EXPECT_GE(dot.variant, 0);
    EXPECT_LE(dot.variant, 2);
    EXPECT_GE(dot.width, 3.95505f);
    // The top is 1.4 times the base width, about 5.537; the small allowance here and below is for
    // float rounding.
    EXPECT_LE(dot.width, 1.4f * 3.95505f + 1e-4f);
    EXPECT_EQ(dot.width, dot.height);
    EXPECT_FLOAT_EQ(dot.sway, 3.14159265f);
    EXPECT_GE(dot.animTime, 0.5f);
    EXPECT_LE(dot.animTime, 30.5f + 1e-3f);
    EXPECT_GE(dot.phaseSpeed, 0.01f);
    EXPECT_LE(dot.phaseSpeed, 0.0124f + 1e-6f);
    EXPECT_TRUE(dot.placedByLevel);
    EXPECT_EQ(dot.burnAmount, 0);
    EXPECT_GE(dot.fireFrame, 0);
    EXPECT_LE(dot.fireFrame, 6);
    EXPECT_EQ(Orvane::Vector2(dot.x, dot.y), first.mGrid->getCellPos(entry.first));
  }
  int coal = 0;
  for (const auto& entry : first.mCoalDots) {
    const World::CoalDot& dot = entry.second;
    // Of the nine coal dots, taken in the map's order from 0, numbers 0, 3 and 6 carry the flag.
    EXPECT_EQ(dot.everyThird, coal++ % 3 == 0);
    EXPECT_GE(dot.image, 0);
    EXPECT_LE(dot.image, 4);
    EXPECT_GE(dot.angle, 0);
    // The top is 359 degrees in radians, about 6.2657, so a full turn is never reached. The size
    // below runs likewise from 1.8 to 1.8 + 99 * 0.013 = 3.087.
    EXPECT_LE(dot.angle, 359 * 0.017453292f + 1e-4f);
    EXPECT_GE(dot.sizeX, 1.8f);
    EXPECT_LE(dot.sizeX, 1.8f + 99 * 0.013f + 1e-4f);
    EXPECT_GE(dot.glowTime, 0);
    EXPECT_LE(dot.glowTime, 0.4f);
    EXPECT_TRUE(dot.glowRising);
    EXPECT_EQ(dot.color, Color::White);
  }

  // The levels match only if both loads draw the same random numbers in the same order, so the
  // seed is set again right before the load, with no other use of rand() between.
  std::srand(11);
  World& second = loadFixture("cells");
  for (const auto& wood : second.mBurningCells) EXPECT_EQ(woodValues[wood.first], wood.second.woodValue);
  for (const auto& entry : second.mAlgaeDots) {
    EXPECT_EQ(entry.second.variant, algae.at(entry.first).variant);
    EXPECT_EQ(entry.second.width, algae.at(entry.first).width);
    EXPECT_EQ(entry.second.animTime, algae.at(entry.first).animTime);
  }
}

TEST_F(WorldLevelTest, AFullLevelHasThreeByFourBlocks) {
  World& world = loadPath("/Zelvo/Levels/zelvo/1-1.png");
  ASSERT_NE(world.mGrid, nullptr);
  EXPECT_EQ(world.mGrid->mCellCountX, 90);
  EXPECT_EQ(world.mGrid->mCellCountY, 120);
  ASSERT_NE(world.mVisBlockGrid, nullptr);
  EXPECT_EQ(world.mVisBlockGrid->mCellCountX, 3);
  EXPECT_EQ(world.mVisBlockGrid->mCellCountY, 4);
  EXPECT_FLOAT_EQ(world.mVisBlockGrid->mCellWidth, 32 * kCellSize);
  // Heights are negative because rows count downwards while world y grows upwards.
  EXPECT_FLOAT_EQ(world.mVisBlockGrid->mCellHeight, -32 * kCellSize);
  EXPECT_EQ(world.mVisBlockDirty->mWidth, 3);
  EXPECT_EQ(world.mVisBlockDirty->mHeight, 4);
  EXPECT_FLOAT_EQ(world.mInvLevelWidth, 1.0f / (kCellSize * (kGridWidth + 1)));
  EXPECT_FLOAT_EQ(world.mGrid->mCellHeight, -kCellSize);
}

TEST_F(WorldLevelTest, AnUnreadableImageBuildsNothing) {
  struct Case {
    const char* path;
    const char* bytes;  // null: no such file
  };
  const Case cases[] = {
      {"/TestLevels/missing.png", nullptr},
      {"/TestLevels/garbage.png", "\x89PNG but not really a picture"},
  };
  for (const Case& c : cases) {
    // Cleared so that the search for .xml requests below sees only what this case asked for.
    mFiles->mAsked.clear();
    testing::internal::CaptureStderr();
    World& world = c.bytes ? loadBytes(c.path, c.bytes) : loadPath(c.path);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "[ZDL]"), 1u) << c.path << "\n" << log;
    // The loader's line (or the decoder's) names the file, the world's says no level is built.
    EXPECT_EQ(countLines(log, "[Orvane] ERROR:texture"), c.bytes ? 0u : 1u) << log;
    // Two lines name the path in each case: the world's, and either the texture loader's for the
    // missing file or the decoder's for the garbage bytes.
    EXPECT_EQ(countLines(log, c.path), countLines(log, "[ZDL]") + 1u) << log;
    EXPECT_EQ(world.mGrid, nullptr);
    EXPECT_EQ(world.mCells, nullptr);
    EXPECT_EQ(world.mVisBlockGrid, nullptr);
    for (const std::string& asked : mFiles->mAsked) EXPECT_EQ(asked.find(".xml"), std::string::npos) << asked;

    // Every cell operation is then a no-op.
    const GridCell c0(3, 3);
    world._flagCellForRedraw(c0);
    world._clearCell(c0);
    // Without cells the search answers with its own start cell, and _expandTunnel below answers
    // false. The calls that would add dots or cells must leave their containers empty, as the last
    // checks show.
    EXPECT_EQ(world._getClosestGridCell(c0, 20, ZC::MT_EMPTY), c0);
    world._makeNearestWoodOrAlgaeBurn(c0);
    world._makeNearestWoodOrAlgaeExtinguishing(c0);
    world._addAlgaeDot(c0, false);
    world._addCoalDot(c0);
    world._burnMaterialInCapsule(Orvane::Vector2(), Orvane::Vector2(1, 1), 5, {ZC::MT_WOOD}, false, true);
    world._ExtinguishWoodInCapsule(Orvane::Vector2(), 5);
    world.createAreaOfMaterialAtPosition(Orvane::Vector2(), ZC::MT_DIRT, 5);
    EXPECT_FALSE(world._expandTunnel(c0, World::D_Up, 10, 10));
    EXPECT_TRUE(world.mAlgaeDots.empty());
    EXPECT_TRUE(world.mAlgaeCells.empty());
    EXPECT_TRUE(world.mCoalDots.empty());
    EXPECT_TRUE(world.mLatticeDirtCells.empty());
  }
}

// The short buffer has 15 pixels where 4 rows of 4 need 16. The stride case has 64, more than
// enough, so it is refused because rows 8 wide cannot lie 4 apart.
TEST_F(WorldLevelTest, BadBuffersAreRefusedBeforeAPixelIsRead) {
  struct Case {
    const char* what;
    float width, height;
    int stride;
    size_t pixels;
  };
  // A NaN compares false with every number, and turning one into an int is undefined, so the size
  // has to be judged while it is still a float.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"empty", 0, 0, 0, 0},
      {"no rows", 4, 0, 4, 16},
      {"NaN size", nan, 4, 4, 16},
      {"huge", 1e9f, 4, 4, 16},
      {"stride below width", 8, 2, 4, 64},
      {"short buffer", 4, 4, 4, 15},
  };
  for (const Case& c : cases) {
    World& world = build();
    testing::internal::CaptureStderr();
    feedPixels(world, c.width, c.height, c.stride, std::vector<Color>(c.pixels, ZC::LevelEditorPalette[3]));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(world.mGrid, nullptr) << c.what;
    EXPECT_EQ(countLines(log, "[ZDL]"), 1u) << c.what << "\n" << log;
  }
  World& world = build();
  // The same size with one pixel more than the short buffer goes through, so that case was refused
  // for its length and nothing else.
  feedPixels(world, 4, 4, 4, std::vector<Color>(16, ZC::LevelEditorPalette[3]));
  ASSERT_NE(world.mCells, nullptr) << "a buffer exactly stride x height long is enough";
  EXPECT_EQ(cell(world, 3, 3).material, ZC::MT_ROCK);
}

TEST_F(WorldLevelTest, StrideAlphaAndInexactPixels) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  World& world = build();
  // Two rows of three cells, rows 4 apart; the padding holds rock that must not be read.
  std::vector<Color> pixels(8, ZC::LevelEditorPalette[3]);
  // Pixel (x, y) is pixels[x + y * 4], so row 1 starts at index 4 and indexes 3 and 7 keep the
  // rock fill. A reader that stepped by the width would take index 3 and find rock at (0, 1).
  pixels[0] = Color(112, 91, 49, 0);  // dirt, transparent
  pixels[1] = Color(241, 207, 122, 128);
  pixels[2] = Color(60, 200, 250, 255);  // nearly ice
  pixels[4] = ZC::LevelEditorPalette2[0];
  pixels[5] = Color(1, 2, 140, 255);  // nearly steam
  pixels[6] = ZC::LevelEditorPalette2[5];
  testing::internal::CaptureStderr();
  feedPixels(world, 3, 2, 4, pixels);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(world.mCells, nullptr);
  const int expected[2][3] = {{ZC::MT_DIRT, ZC::MT_WOOD, ZC::MT_ICE},
                              {ZC::MT_EMPTY, ZC::MT_EMPTY, ZC::MT_ALGAE}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(cell(world, x, y).material, expected[y][x]) << x << "," << y;
  // The two are the near colours at (2, 0) and (1, 1). The dirt and wood with alpha 0 and 128 are
  // not counted, as alpha does not make a colour inexact.
  EXPECT_EQ(countLines(log, "2 pixels of no palette colour"), 1u) << log;
  // The nearly-steam pixel paints steam, which is said once too.
  EXPECT_EQ(countLines(log, "paints 1 particles of steam"), 1u) << log;
  // The palette line and the steam line make two. Steam gets its one particle because (1, 1) lies
  // on the lattice, 1 - 1 being 0.
  EXPECT_EQ(countLines(log, "[ZDL]"), 2u) << log;
}

TEST_F(WorldLevelTest, ASecondImageReplacesTheFirstLevel) {
  World& world = loadFixture("cells");
  ASSERT_FALSE(world.mAlgaeCells.empty());
  // This load does not go through loadPath, so the path is listed by hand; TearDown clears only
  // listed images from the texture cache.
  mImages.push_back("/TestLevels/wide80.png");
  mFiles->mFiles["/TestLevels/wide80.png"] = fixtureBytes("wide80");
  world.createGridFromFile("/TestLevels/wide80.png");
  ASSERT_NE(world.mCells, nullptr);
  EXPECT_EQ(world.mCells->mWidth, 80);
  // The second image fills none of these containers, so whatever is found in them is left from the
  // first level, under cells of a grid that is gone.
  EXPECT_TRUE(world.mAlgaeCells.empty());
  EXPECT_TRUE(world.mAlgaeDots.empty());
  EXPECT_TRUE(world.mBurningCells.empty());
  EXPECT_TRUE(world.mLatticeDirtCells.empty());
}

// The level images of every level the shipped database names.
std::vector<std::string> shippedLevelImages() {
  const std::string database = std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Data/zelvo.db";
  std::vector<std::string> images;
  // A database that will not open gives an empty list, which the caller's first assertion turns
  // into a failure instead of a loop over nothing.
  if (!Orvane::DatabaseManager::openDatabase(database, ZC::GAME_DB_ID)) return images;
  const char* passphrase = ZELVO_BUNDLE_DB_PASSPHRASE;
  // The key has to be set after opening and before the first read, since pages are decrypted as
  // they are read.
  sqlite3_key(Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID), passphrase, int(std::strlen(passphrase)));
  {
    // The inner block ends the iterator before closeDatabase is called, so nothing still reads
    // from the database as it closes.
    Orvane::DatabaseIterator levels(ZC::GAME_DB_ID, "Filename", "LevelInfo", "1", "ID");
    while (levels.next()) images.push_back(levels.getStringAtIndex(0) + ".png");
  }
  Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  return images;
}

TEST_F(WorldLevelTest, EveryShippedLevelLoadsCleanly) {
  const std::vector<std::string> images = shippedLevelImages();
  // The database opened and lists the storylines' first levels (the list itself grows with them).
  ASSERT_NE(std::find(images.begin(), images.end(), "/Zelvo/Levels/zelvo/1-1.png"), images.end());
  ASSERT_NE(std::find(images.begin(), images.end(), "/Zelvo/Levels/vroon/v1-1.png"), images.end());
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  for (const std::string& image : images) {
    testing::internal::CaptureStderr();
    World& world = loadPath(image);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(world.mGrid, nullptr) << image;
    EXPECT_EQ(world.mGrid->mCellCountX, 90) << image;
    EXPECT_EQ(world.mGrid->mCellCountY, 120) << image;
    // Warnings are let through as well, so no line at all means no colour off the palette, no
    // surplus particles and no painted steam or black ooze.
    EXPECT_EQ(countLines(log, "[ZDL]"), 0u) << image << "\n" << log;
    int particles = 0;
    for (int fluid = 0; fluid < ZC::NUM_FLUID_TYPES; ++fluid) {
      const Orvane::FluidParticleSet* set = world.mFluids->getParticlesForFluid(fluid);
      EXPECT_LE(set->mLiveCount, ZC::NUM_PARTICLES) << image << " fluid " << fluid;
      particles += set->mLiveCount;
      // Narrow screens crop 5 columns on each side: no fluid starts there.
      for (const auto& p : set->mParticles) {
        if (!p.mAlive) continue;
        // Columns 5 and 84 are the first and last that a grid of 80 columns keeps from an image of
        // 90.
        const int x = world.mGrid->getCellForPos(p.mPosition).x;
        EXPECT_TRUE(x >= 5 && x < 85) << image << " fluid " << fluid << " column " << x;
      }
    }
    // A level's water may start frozen in its ice, held in a balloon that its meta file fills, or
    // come only from a touch spout that the player holds open.
    for (const auto& cell : world.mFrozenParticleCells) particles += cell.second;
    // The meta file is read only when the image gives no fluid, neither painted nor frozen.
    if (particles == 0) {
      std::ifstream meta(std::string(ZELVO_BUILD_CONTENT_DIR) + image.substr(0, image.size() - 4) + ".xml");
      const std::string text((std::istreambuf_iterator<char>(meta)), std::istreambuf_iterator<char>());
      // The quotes tie the match to a whole attribute value. The 1 only says that fluid comes from
      // somewhere; it is not a count.
      if (text.find("\"InitialParticles\"") != std::string::npos) particles = 1;
      if (text.find("/Zelvo/Objects/touch_spout.hs") != std::string::npos) particles = 1;
    }
    EXPECT_GT(particles, 0) << image;
  }
}

}  // namespace
