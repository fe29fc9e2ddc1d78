// Building and tearing down an empty world.
#include "world/World.h"

#include <gtest/gtest.h>

#include <limits>

#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureManager.h"
#include "Utilities/ValueTweaker.h"
#include "WorldFixture.h"

using Orvane::Vector2;
using Zelvo::World;
using ZelvoTest::WorldTest;

namespace {

// Each row gives a screen size, the editor flag and the expected width in cells. Game rows give 80
// or 90. Editor rows fit 120 times width over height with a floor of 90: 2048 / 1024 gives 240,
// 1024 / 768 gives 160, and 320 / 480 would give 80 but is raised to 90.
TEST(WorldGridWidthTest, ScreenAndEditorRules) {
  struct Case {
    float width, height;
    bool editor;
    int cells;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {320, 480, false, 80},
      {768, 1024, false, 90},
      {320, 568, false, 80},
      {1024, 768, false, 90},
      {2048, 1024, true, 240},
      {320, 480, true, 90},
      {1024, 768, true, 160},
      // Degenerate sizes settle on a bound instead of converting inf or NaN to int.
      {320, 0, false, 90},
      {0, 0, false, 80},
      {0, 0, true, 90},
  };
  for (const Case& c : cases)
    EXPECT_EQ(World::maxGridWidthForScreen(c.width, c.height, c.editor), c.cells)
        << c.width << " x " << c.height << (c.editor ? " editor" : "");
  // A NaN width takes the lower game bound, just as 0 / 0 does in the table.
  EXPECT_EQ(World::maxGridWidthForScreen(nan, 480, false), 80);
  // The ratio here is far beyond the range of int. Only the floor is checked, so the test fixes no
  // upper limit for the editor.
  EXPECT_GE(World::maxGridWidthForScreen(1e30f, 1, true), 90);
}

TEST_F(WorldTest, AnEmptyWorld) {
  World& world = build();
  EXPECT_EQ(world.mCellSize, kCellSize);
  EXPECT_EQ(world.mMaxGridWidth, kGridWidth);
  // The divisor is one cell more than the grid width, so a width of 90 puts a point 64 cells along
  // at 64 / 91. The y scale is negative because world y falls as rows go down, which keeps the
  // coordinate growing downwards.
  const float k = 1.0f / (kCellSize * (kGridWidth + 1));
  EXPECT_FLOAT_EQ(world.mTexCoordScale.x, k);
  EXPECT_FLOAT_EQ(world.mTexCoordScale.y, -k);
  EXPECT_EQ(world.mDigFingerId, -1);
  EXPECT_EQ(world.mCollectedCollectibleState, -1);
  EXPECT_TRUE(world.mRockMaskDirty);
  EXPECT_TRUE(world.mWoodMaskDirty);
  EXPECT_EQ(world.mGrid, nullptr);
  EXPECT_EQ(world.mCameraBasePos, nullptr);
  // A vector may reserve more than was asked for, so the upload limits are checked as minimum
  // capacities.
  EXPECT_GE(world.mFillScratch.capacity(), size_t(ZC::MATERIAL_FILL_MAX_VERTS));
  EXPECT_GE(world.mEdgeScratch.capacity(), size_t(ZC::MATERIAL_EDGE_MAX_VERTS));
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    EXPECT_FALSE(world.mProducibleFluids[f]) << f;
    EXPECT_FALSE(world.mTouchSpoutFluids[f]) << f;
    EXPECT_FALSE(world.mEndlessSpoutFluids[f]) << f;
  }
}

TEST_F(WorldTest, OutlineTexturesLoadPerMaterial) {
  World& world = build();
  // Material 0 is the empty one and has no outline. The name table therefore starts at material 1,
  // hence the m - 1 below.
  EXPECT_TRUE(world.mMaterialOutlineTextures[0].isNull());
  for (int m = 1; m < World::NUM_MATERIAL_SHADES; ++m) {
    const Orvane::SharedPtr<Orvane::Texture>& texture = world.mMaterialOutlineTextures[m];
    ASSERT_FALSE(texture.isNull()) << m;
    // A texture standing in for the error texture takes the error texture's file name.
    EXPECT_EQ(texture->getFileName(), kOutlineTextures[m - 1]);
    EXPECT_TRUE(texture->hasGLTexture()) << m;
    EXPECT_EQ(texture->mSize, Vector2(16, 16)) << m;
  }
}

TEST_F(WorldTest, MissingOutlineTexturesLeaveTheErrorTextureAndOneLineEach) {
  // The content directory has to change before build(), since the textures load while the world is
  // built. The log capture starts before it for the same reason.
  useContent(ZelvoTest::testOutputDir());
  testing::internal::CaptureStderr();
  World& world = build();
  const std::string log = testing::internal::GetCapturedStderr();
  for (int m = 1; m < World::NUM_MATERIAL_SHADES; ++m) {
    EXPECT_EQ(world.mMaterialOutlineTextures[m]->getFileName(), Orvane::Texture2D::ERROR_TEXTURE_FILE_NAME)
        << m;
    EXPECT_EQ(countLines(log, kOutlineTextures[m - 1]), 1u) << log;
  }
  EXPECT_EQ(countLines(log, "the error texture stands in"), 4u) << log;
  EXPECT_GE(world.mFillScratch.capacity(), size_t(ZC::MATERIAL_FILL_MAX_VERTS));
}

TEST_F(WorldTest, TeardownReleasesGridsAndTweakableBindings) {
  World& world = build();
  // What level loading will have made: the destructor owns these.
  world.mGrid = new Zelvo::Grid(Vector2(-36, 24), 72, -48, 90, 60);
  world.mCellMarks = new Zelvo::IndexGrid<int>(90, 60);
  // Same world rectangle as the cell grid, but in blocks of 32 cells: 90 x 60 cells round up to 3
  // x 2 blocks.
  world.mVisBlockGrid = new Zelvo::Grid(Vector2(-36, 24), 72, -48, 3, 2);
  world.mVisBlockDirty = new Zelvo::IndexGrid<int>(3, 2);
  Orvane::ValueTweaker::setTweakableValue("WorldTestPrefill", "2.5", Orvane::ValueTweaker::VDT_Float);
  // Mapping writes the value already stored under the name into the timer, so 2.5 shows up without
  // another set call.
  Orvane::ValueTweaker::mapTweakableValue("WorldTestPrefill", &world.mPrefillTimer, &world);
  EXPECT_FLOAT_EQ(world.mPrefillTimer, 2.5f);
  // This destroys the world, so the reference above must not be used from here on.
  mWorld.reset();
  // A bound variable would now be written after its world was freed (ASan reports it).
  Orvane::ValueTweaker::setTweakableValue("WorldTestPrefill", "4", Orvane::ValueTweaker::VDT_Float);
  EXPECT_TRUE(Orvane::ValueTweaker::mTweakables["WorldTestPrefill"].mappings.empty());
  // The tweakable table is static and outlives the test, so the entry is removed to keep it from
  // later tests.
  Orvane::ValueTweaker::mTweakables.erase("WorldTestPrefill");
}

}  // namespace
