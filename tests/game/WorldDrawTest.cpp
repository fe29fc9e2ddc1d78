// The world's drawing, read back from the headless context: painted terrain in its material
// colours over the backdrop, the rock shadow, the flags, the masks, the character, the water-fill
// power-up and a frame after the GL objects were made again. One pixel is one cell: the 64 x 64
// grid fills the 64 x 64 view.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "IO/PlatformManager.h"
#include "world/objects/InteractiveObject.h"
#include "LevelFrame.h"
#include "Utilities/ScreenCoord.h"
#include "WorldPaintFixture.h"

using Orvane::Vector2;
using Zelvo::GridCell;
using Zelvo::World;
using ZelvoTest::Image;

namespace {

struct Rgb {
  int r, g, b;
};

// The material pictures and the backdrop are drawn with grain, pebbles and strata, so each figure
// is what the shipped picture shows at that pixel of the test's frame.
const Rgb kDirt = {139, 115, 92}, kWood = {153, 101, 52}, kRock = {107, 106, 110}, kIce = {166, 207, 235};
const Rgb kBackdrop = {55, 42, 34}, kWhite = {255, 255, 255};
// Dirt at (37, 24) and (10, 10), and the backdrop at (1, 62), (10, 10), (9, 9) and (31, 41).
const Rgb kDirtRight = {145, 97, 54}, kDirtCorner = {147, 99, 55};
const Rgb kBackdropLow = {59, 46, 36}, kBackdropCorner = {76, 58, 46}, kBackdropNine = {71, 54, 43},
          kBackdropWater = {70, 53, 42};

class WorldDrawTest : public ZelvoTest::WorldPaintTest {
protected:
  void SetUp() override {
    WorldPaintTest::SetUp();
    if (HasFatalFailure()) return;
    mSavedMemoryClass = Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
    // Render targets put back the viewport the state cache knows.
    Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    ZelvoTools::assignScreenTextures(world());
  }
  void TearDown() override {
    mWorld.reset();
    ZelvoTools::forgetScreenTextures();
    Orvane::TextureManager::getManager()->clearTexture(kWhiteTexture);
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = mSavedMemoryClass;
    WorldPaintTest::TearDown();
  }

  // What loading does once the grid is painted: buffers, masks, the full rebuild.
  void setUpTerrain() {
    world()._initializeMaterialVBOs();
    world()._setupRenderTextureBuffer();
    world().rebuildPolygonsForGrid();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  Image frame(int flags = 31) {
    Orvane::SpriteBatch batch;
    ZelvoTools::drawFrame(world(), batch, ZelvoTools::wholeLevelCamera(world(), 1.0f), flags);
    return readBack();
  }

  static ::testing::AssertionResult near(const Image& image, int x, int y, const Rgb& c, int tolerance = 4) {
    const uint8_t* p = image.at(x, y);
    if (std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
        std::abs(p[2] - c.b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel " << x << "," << y << " is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
           << ", expected " << c.r << "," << c.g << "," << c.b;
  }

  // The mask's texels, top row first; a mask holds four texels per cell.
  static Image maskTexels(Orvane::RenderTexture2D& mask) {
    const int previous = Orvane::GraphicsGL::getState().mFramebuffer;
    Orvane::GraphicsGL::bindFramebuffer(int(mask.mFramebuffer));
    Image image = ZelvoPlatform::readFramebuffer(0, 0, mask.mTextureSize[0], mask.mTextureSize[1]);
    Orvane::GraphicsGL::bindFramebuffer(previous);
    return image;
  }

  Orvane::SharedPtr<Orvane::Texture> whiteTexture() {
    return Orvane::TextureManager::getManager()->getTexture(
        kWhiteTexture, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false);
  }

  static constexpr const char* kWhiteTexture = "/Zelvo/Textures/white.webp";
  int mSavedMemoryClass = 0;
};

TEST_F(WorldDrawTest, EachMaterialShowsItsPictureOverTheBackdrop) {
  fill(4, 4, 10, 10, 'd');
  fill(44, 4, 10, 10, 'i');
  fill(4, 44, 10, 10, 'w');
  fill(44, 44, 10, 10, 'r');
  setUpTerrain();
  const Image image = frame();
  EXPECT_TRUE(near(image, 9, 9, kDirt));
  EXPECT_TRUE(near(image, 49, 9, kIce));
  EXPECT_TRUE(near(image, 9, 49, kWood));
  EXPECT_TRUE(near(image, 49, 49, kRock));
  // The backdrop lies behind the terrain and shows only where there is none.
  EXPECT_TRUE(near(image, 30, 30, kBackdrop));
  EXPECT_TRUE(near(image, 1, 62, kBackdropLow));
}

TEST_F(WorldDrawTest, DirtIsDarkerUnderTheShiftedRockSilhouette) {
  fill(20, 20, 8, 8, 'r');
  fill(28, 20, 14, 8, 'd');
  setUpTerrain();
  const Image image = frame();
  // The shadow reaches about two cells to the right of the rock; dirt beyond keeps its picture.
  // The dirt picture at (29, 24) is about 137, 91, 51; the shadow keeps 140/255 of it.
  const Rgb bare = {137, 91, 51};
  const Rgb shaded = {bare.r * 140 / 255, bare.g * 140 / 255, bare.b * 140 / 255};
  EXPECT_TRUE(near(image, 29, 24, shaded, 6));
  EXPECT_TRUE(near(image, 37, 24, kDirtRight));
}

TEST_F(WorldDrawTest, FlagsZeroKeepBackdropEffectsAndGridSprites) {
  fill(4, 4, 12, 12, 'd');
  setUpTerrain();
  const Orvane::SharedPtr<Orvane::Texture> white = whiteTexture();
  world().mEffectParticles = new Orvane::ParticleSet(4);
  world().mEffectTextures = {white};
  int index = -1;
  ASSERT_TRUE(world().mEffectParticles->addParticle(1, pos(50, 10), 0, Vector2(3, 3), index));
  world().mLeafTextures = {white};
  const GridCell algae(10, 50);
  World::AlgaeDot dot = World::AlgaeDot();
  dot.x = pos(10, 50).x;
  dot.y = pos(10, 50).y;
  dot.width = dot.height = 3;
  dot.ordinal = 1;
  world().mAlgaeDots[algae] = dot;
  world().mAlgaeCells.push_back(algae);
  struct Case {
    int flags;
    Rgb terrain;
  };
  for (const Case& c : {Case{0, kBackdropCorner}, Case{31, kDirtCorner}}) {
    const Image image = frame(c.flags);
    EXPECT_TRUE(near(image, 10, 10, c.terrain)) << "flags " << c.flags;
    EXPECT_TRUE(near(image, 30, 30, kBackdrop)) << "flags " << c.flags;
    EXPECT_TRUE(near(image, 50, 10, kWhite)) << "effect particle, flags " << c.flags;
    EXPECT_TRUE(near(image, 10, 50, kWhite)) << "algae leaf, flags " << c.flags;
  }
}

TEST_F(WorldDrawTest, MasksShowTheRockAndWoodOnlyWithTheirPictures) {
  fill(20, 20, 8, 8, 'r');
  fill(40, 40, 8, 8, 'w');
  setUpTerrain();
  // A transparent texture on unit 0 must not punch holes into the masks.
  GLuint clear = 0;
  glGenTextures(1, &clear);
  const uint8_t transparent[4] = {0, 0, 0, 0};
  Orvane::GraphicsGL::setActiveTexture(0);
  Orvane::GraphicsGL::bindTexture(clear);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, transparent);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  struct Case {
    size_t textures;
    bool leftOnUnit0;
    bool rock, wood;
  };
  const Case cases[] = {
      {4, false, true, true}, {4, true, true, true}, {2, false, false, true}, {1, false, false, false}};
  const std::vector<Orvane::SharedPtr<Orvane::Texture> > all = world().mMaterialTextures;
  for (const Case& c : cases) {
    const std::string what =
        std::to_string(c.textures) + " textures" + (c.leftOnUnit0 ? ", unit 0 bound" : "");
    world().mMaterialTextures.assign(all.begin(), all.begin() + long(c.textures));
    world().mRockMaskDirty = world().mWoodMaskDirty = true;
    Orvane::GraphicsGL::setActiveTexture(0);
    Orvane::GraphicsGL::bindTexture(c.leftOnUnit0 ? clear : 0);
    Orvane::GraphicsGL::setTextureEnabled(c.leftOnUnit0);
    frame();
    const Image rock = maskTexels(*world().mRockMask), wood = maskTexels(*world().mWoodMask);
    ASSERT_EQ(rock.width, 256) << what;
    EXPECT_TRUE(near(rock, 24 * 4 + 2, 24 * 4 + 2, c.rock ? kWhite : Rgb{0, 0, 0}, 8)) << what;
    EXPECT_TRUE(near(rock, 4, 4, Rgb{0, 0, 0}, 8)) << what;
    // The wood silhouette is the dirt's vertex colour on white.
    EXPECT_TRUE(near(wood, 44 * 4 + 2, 44 * 4 + 2, c.wood ? Rgb{140, 140, 140} : kWhite, 10)) << what;
    EXPECT_TRUE(near(wood, 4, 4, kWhite, 8)) << what;
  }
  glDeleteTextures(1, &clear);
}

TEST_F(WorldDrawTest, CharacterIsDrawnUnlessItStandsAtMinusOneMinusOne) {
  Orvane::SkeletonActor hero;
  hero.loadSkeletonWithAnimationDescriptions("puppet", "/Zelvo/Skeletons/puppet.skeleton",
                                             "/Zelvo/Animations/puppet.xml");
  ASSERT_TRUE(hero.isLoaded());
  setUpTerrain();
  frame(0x10);  // the masks are rendered once, outside the counts
  const auto drawCalls = [&](bool withHero, const Vector2& at) {
    world().mHeroActor = withHero ? &hero : nullptr;
    world().mFirstPortalPos = at;
    Orvane::GLCalls::beginCounting();
    frame(0x10);
    const unsigned calls = Orvane::GLCalls::counts().drawCalls;
    Orvane::GLCalls::endCounting();
    return calls;
  };
  const unsigned none = drawCalls(false, Vector2(-1, 5));
  EXPECT_EQ(drawCalls(true, Vector2(-1, -1)), none);
  EXPECT_GT(drawCalls(true, Vector2(-1, 5)), none);
  EXPECT_GT(drawCalls(true, Vector2(3, -1)), none);
  world().mHeroActor = nullptr;
}

// A star seed that counts the water it is fed.
class FedSeed : public Zelvo::InteractiveObject {
public:
  explicit FedSeed(std::vector<int>* frames, const int* frame)
      : InteractiveObject(Vector2(), 0.0f, Vector2(1, 1), true, false), mFrames(frames), mFrame(frame) {
    mType = Zelvo::IOT_StarSeed;
  }
  void particleHasCollided(Zelvo::Fluids*, const Zelvo::ParticleDescription& particle, int,
                           bool& remove) override {
    EXPECT_EQ(particle.fluid, ZC::FT_WATER);
    remove = false;
    mFrames->push_back(*mFrame);
  }
  std::vector<int>* mFrames;
  const int* mFrame;
};

TEST_F(WorldDrawTest, WaterFillFeedsStarSeedsEvery0Point8SecondsAtMostFourTimes) {
  setUpTerrain();
  struct Case {
    bool powerup;
    std::vector<int> fedAt;
  };
  for (const Case& c : {Case{true, {4, 8, 12, 16}}, Case{false, {}}}) {
    std::vector<int> fed;
    int frameNumber = 0;
    world().mObjects.push_back(new FedSeed(&fed, &frameNumber));
    world().mFillWaterPowerup = c.powerup;
    world().mPrefillTimer = 0;
    world().mPrefillCount = 0;
    for (frameNumber = 1; frameNumber <= 24; ++frameNumber) {
      world().mPrefillTimer += 0.25f;  // what the fixed steps add
      frame(0);
      EXPECT_LT(world().mPrefillTimer, 0.8f);
    }
    EXPECT_EQ(fed, c.fedAt) << "power-up " << c.powerup;
    delete world().mObjects.back();
    world().mObjects.pop_back();
  }
}

TEST_F(WorldDrawTest, RecreatedGraphicsContextDrawsTheSameFrame) {
  fill(4, 4, 20, 12, 'd');
  fill(30, 30, 10, 10, 'r');
  fill(10, 40, 12, 8, 'w');
  setUpTerrain();
  const Image before = frame();
  ASSERT_TRUE(world().recreateGraphicsContext());
  EXPECT_TRUE(world().mRockMaskDirty);
  const Image after = frame();
  EXPECT_TRUE(ZelvoTest::imagesMatch(after, before));
}

TEST_F(WorldDrawTest, GLErrorAfterTheGridIsLoggedAndDrawingGoesOn) {
  fill(4, 4, 10, 10, 'd');
  setUpTerrain();
  const Image clean = frame();
  glEnable(0x1234);  // an invalid capability leaves GL_INVALID_ENUM pending
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::DEBUG;
  testing::internal::CaptureStderr();
  const Image image = frame();
  const std::string log = testing::internal::GetCapturedStderr();
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  EXPECT_NE(log.find("OpenGL error: Invalid enum"), std::string::npos) << log;
  EXPECT_TRUE(ZelvoTest::imagesMatch(image, clean));
}

TEST_F(WorldDrawTest, MissingTexturesLeaveTheirMaterialUndrawn) {
  fill(4, 4, 10, 10, 'd');
  fill(44, 4, 10, 10, 'i');
  setUpTerrain();
  world().mMaterialTextures[ZC::MT_DIRT - 1] = Orvane::SharedPtr<Orvane::Texture>();
  world().mMaterialOutlineTextures[ZC::MT_ICE] = Orvane::SharedPtr<Orvane::Texture>();
  const Image image = frame();
  EXPECT_TRUE(near(image, 9, 9, kBackdropNine));
  EXPECT_TRUE(near(image, 49, 9, kIce));
}

TEST_F(WorldDrawTest, BackdropWindowByHand) {
  world().mInvLevelWidth = 0.01f;
  const float a = World::BG_ASPECT;
  Orvane::Texture* part = new Orvane::Texture("part", Orvane::TT_PROGRAMMATIC);
  part->mMinUV = Vector2(0.25f, 0);
  part->mMaxUV = Vector2(0.75f, 0.5f);
  const Orvane::SharedPtr<Orvane::Texture> window(part);
  Vector2 base(2, 3);
  struct Case {
    Orvane::SharedPtr<Orvane::Texture> texture;
    Vector2* base;
    float u, v, width, height;
  };
  // Size (40, 60) at (10, -20). Whole texture, no base: u = 0.5 - 0.2 + 0.07, v = 0.5 + 0.385 A.
  // Half spans from (0.25, 0) and base (2, 3): u = 0.25 + 0.5 (0.3 + 0.084), v = 0.5 (0.5 + 0.406 A).
  const Case cases[] = {
      {Orvane::SharedPtr<Orvane::Texture>(), nullptr, 0.37f, 0.5f + 0.385f * a, 0.4f, -0.6f * a},
      {window, &base, 0.442f, 0.5f * (0.5f + 0.406f * a), 0.2f, -0.3f * a},
  };
  for (const Case& c : cases) {
    world().mCameraBasePos = c.base;
    const Orvane::Rect r = world().getBGTexScaleRect(c.texture, Vector2(40, 60), Vector2(10, -20));
    EXPECT_NEAR(r.upperLeft.x, c.u, 1e-5f);
    EXPECT_NEAR(r.upperLeft.y, c.v, 1e-5f);
    EXPECT_NEAR(r.size.x, c.width, 1e-5f);
    EXPECT_NEAR(r.size.y, c.height, 1e-5f);
  }
  world().mCameraBasePos = nullptr;
}

TEST_F(WorldDrawTest, TheFluidsStageDrawsTheWaterOnBothKindsOfPath) {
  setUpTerrain();
  Zelvo::Fluids& fluids = *world().mFluids;
  fluids.mFluids[ZC::FT_WATER].description.texture1 = whiteTexture();
  for (int i = 0; i < 9; ++i) {
    const int slot = fluids.addParticle(ZC::FT_WATER, 1, pos(30 + i % 3, 40 + i / 3), 0);
    ASSERT_GE(slot, 0);
    fluids.getParticlesForFluid(ZC::FT_WATER)->mParticles[size_t(slot)].mSize = Vector2(4, 4);
  }
  const Rgb water = {86, 192, 225};
  const Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  for (bool targets : {false, true}) {
    if (targets) {
      // The fluids were made before the test chose its device: their targets come now.
      Orvane::ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
      fluids._setupRenderTextureBuffer();
      ASSERT_TRUE(bool(fluids.mMainTarget));
    }
    const Image image = frame();
    if (!targets) {
      EXPECT_TRUE(near(image, 31, 41, water));
    } else {
      // The refraction adds the water background (drawn into the small target by the world's
      // callback) over the body colour.
      const uint8_t* p = image.at(31, 41);
      EXPECT_GE(p[0], water.r - 18);
      EXPECT_GE(p[1], water.g - 18);
      EXPECT_GE(p[2], water.b - 18);
      EXPECT_GT(p[0] + p[1] + p[2], water.r + water.g + water.b + 30);
    }
    EXPECT_TRUE(near(frame(31 & ~2), 31, 41, kBackdropWater)) << "targets " << targets;
  }
  Orvane::ScreenCoord::sScreenSize = screen;
}

}  // namespace
