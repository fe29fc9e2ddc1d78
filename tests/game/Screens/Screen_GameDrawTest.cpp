// How the level screen draws, in the headless context: the end caps above and below the terrain,
// the cut-in actors' slots, and the level's photo.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <limits>
#include <string>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/Texture.h"
#include "IO/PlatformManager.h"
#include "LevelScreenFixture.h"
#include "screens/ScreenProjection.h"
#include "world/World.h"
#include "gl/HeadlessContext.h"

namespace ZelvoTest {

namespace {

using Zelvo::Screen_Game;

struct Box {
  float minX = std::numeric_limits<float>::max();
  float minY = std::numeric_limits<float>::max();
  float maxX = -std::numeric_limits<float>::max();
  float maxY = -std::numeric_limits<float>::max();
  bool empty() const { return minX > maxX; }
};

// Everything queued in the batch, in world units.
Box queued(Orvane::SpriteBatch& batch) {
  Box box;
  for (const auto& layer : batch.mLayers)
    for (const Orvane::SpriteBatch::DrawAction* action : layer.second)
      for (const Orvane::PositionTextureColorVert& v : action->verts) {
        box.minX = std::min(box.minX, v.x);
        box.maxX = std::max(box.maxX, v.x);
        box.minY = std::min(box.minY, v.y);
        box.maxY = std::max(box.maxY, v.y);
      }
  return box;
}

}  // namespace

class DrawTest : public LevelScreenTest {};

// A cap shows only on the side of the level the view passes, and only when that side's flag is set;
// when the view passes the top, the bottom is not asked. It spans the camera's width at the
// image's aspect: a 128 x 32 image under a camera 64 wide is 16 high, centred 8 above the top.
TEST_F(DrawTest, EndCapsOnTheSideTheViewPasses) {
  OpenLevelScreen& game = start(kHudLevel);
  game.mCamera->setSize(Orvane::Vector2(64, 96));
  const Orvane::AABB bounds = game.mWorld->mWorldBounds;
  Orvane::SharedPtr<Orvane::Texture> image(new Orvane::Texture("cap", Orvane::TT_PROGRAMMATIC));
  image->mName = game.mEndcapTexture->mName;
  image->mMaxUV = Orvane::Vector2(1, 1);
  game.mEndcapTexture = image;
  enum Cap { None, Top, Bottom };
  struct Case {
    const char* name;
    float below;  // how far the view passes the bottom (negative: stays inside)
    float above;  // and the top
    bool showTop;
    bool showBottom;
    float width;
    Cap cap;
  };
  const Case cases[] = {
      {"top, shown", -1, 10, true, false, 128, Top},
      {"top, hidden", -1, 10, false, true, 128, None},
      {"both, top hidden", 10, 10, false, true, 128, None},
      {"both, top shown", 10, 10, true, true, 128, Top},
      {"bottom, shown", 10, -1, false, true, 128, Bottom},
      {"bottom, hidden", 10, -1, true, false, 128, None},
      {"inside", -1, -1, true, true, 128, None},
      {"an image of width 0", -1, 10, true, true, 0, None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.mViewMin = Orvane::Vector2(bounds.min.x, bounds.min.y - c.below);
    game.mViewMax = Orvane::Vector2(bounds.max.x, bounds.max.y + c.above);
    game.mShowTopEdge = c.showTop;
    game.mShowBottomEdge = c.showBottom;
    image->mSize = Orvane::Vector2(c.width, 32);
    game.batch().start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    game._drawEndcaps();
    const Box box = queued(game.batch());
    game.batch().flush();
    ASSERT_EQ(box.empty(), c.cap == None);
    if (c.cap == None) continue;
    EXPECT_NEAR(box.maxX - box.minX, 64, 1e-3f);
    EXPECT_NEAR((box.maxX + box.minX) / 2, game.mCameraPosition.x, 1e-3f);
    EXPECT_NEAR(box.maxY - box.minY, 16, 1e-3f);
    const float centre = c.cap == Top ? bounds.max.y + 8 : bounds.min.y - 8;
    EXPECT_NEAR((box.maxY + box.minY) / 2, centre, 1e-3f);
  }
}

// Slots 1 to 4 are the actors 5, 7, 6 and 8; other slots remove nothing. The default animation
// handler lets the fourth go, and the frame removes it after the actors' update.
TEST_F(DrawTest, CutinSlotsAndTheDefaultHandler) {
  OpenLevelScreen& game = start(kHudLevel);
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  const int ids[] = {5, 7, 6, 8};
  auto fill = [&]() {
    for (int i = 0; i < 4; ++i) {
      characters->removeSkeletonActorWithID(ids[i]);
      game.mCutinActors[i] = characters->createSkeletonActorWithID(ids[i]);
      ASSERT_NE(game.mCutinActors[i], nullptr);
    }
  };
  for (int slot = 0; slot <= 5; ++slot) {
    SCOPED_TRACE(slot);
    fill();
    game._removeOneSkeleton(slot);
    for (int i = 0; i < 4; ++i) {
      const bool gone = i == slot - 1;
      EXPECT_EQ(characters->getSkeletonActorWithID(ids[i]) == nullptr, gone) << ids[i];
      EXPECT_EQ(game.mCutinActors[i] == nullptr, gone) << ids[i];
    }
  }
  fill();
  Orvane::AnimationCallbackParameters event = {nullptr, -1, Orvane::AET_Finished};
  game.baseAnimationEvent(&event);
  EXPECT_NE(characters->getSkeletonActorWithID(8), nullptr) << "not deleted inside its own event";
  game._updateCutinActors(1.0f / 60.0f);
  EXPECT_EQ(characters->getSkeletonActorWithID(8), nullptr);
  for (int id : {5, 7, 6}) EXPECT_NE(characters->getSkeletonActorWithID(id), nullptr) << id;
  mGame.reset();
  for (int id : ids) EXPECT_EQ(characters->getSkeletonActorWithID(id), nullptr) << id;
}

// The cut-in actors stand in screen space: the interface pass draws them, the level pass never
// does, and a level pass in between does not stop the next interface pass from drawing them.
TEST_F(DrawTest, CutinActorsDrawInTheInterfacePassOnly) {
  // The seeds' light stars twinkle as they are drawn, at random, on all but the smallest devices:
  // on one the level pass draws the same twice. (The class is the process's: earlier cases leave
  // theirs behind.)
  Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
  const int savedMemoryClass = platform->mMemoryClass;
  platform->mMemoryClass = 64;
  struct Restore {
    Orvane::PlatformManager* platform;
    int memoryClass;
    ~Restore() { platform->mMemoryClass = memoryClass; }
  } restore{platform, savedMemoryClass};
  OpenLevelScreen& game = start(kHudLevel);
  game.setPropsHasUseAtIndex(ZC::PT_IMMUNITY);
  game.showCutinAnimaiton({ZC::PT_IMMUNITY});
  for (int i = 0; i < 40 && game.mCutinActors[3] == nullptr; ++i) game.update(1.0f / 60.0f, true);
  Orvane::SkeletonActor* actor = game.mCutinActors[3];
  ASSERT_NE(actor, nullptr);
  // Into the animation, where the band has grown to its size.
  for (int i = 0; i < 20; ++i) game.update(1.0f / 60.0f, true);
  ASSERT_EQ(game.mCutinActors[3], actor);
  auto withoutActor = [&](int pass) {
    game.mCutinActors[3] = nullptr;
    const Image image = drawPass(*mGame, pass);
    game.mCutinActors[3] = actor;
    return image;
  };
  // The band would cover some fifty pixels.
  ImageCompareOptions exact;
  exact.channelTolerance = 0;
  exact.allowedDifferentShare = 0.002;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const Image level = drawPass(*mGame, 0);
    EXPECT_TRUE(imagesMatch(level, withoutActor(0), exact, "cutin-level-pass"));
    const Image interface = drawPass(*mGame, 1);
    const Image bare = withoutActor(1);
    // Rows are bottom-up; the cut-in sits at the centre.
    const uint8_t* with = interface.at(kWidth / 2, kHeight / 2);
    const uint8_t* without = bare.at(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(with[0] == without[0] && with[1] == without[1] && with[2] == without[2])
        << int(with[0]) << " " << int(with[1]) << " " << int(with[2]);
  }
}

// The photo is the level pass's picture, at any screen scale, and the caller's framebuffer,
// viewport, blending and model-view come back as they were.
TEST_F(DrawTest, PhotoReproducesTheLevelAndRestoresTheState) {
  for (float scale : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
    const float savedScale = platform->mScreenScale;
    platform->mScreenScale = scale;
    OpenLevelScreen& game = start(kHudLevel);
    platform->mScreenScale = savedScale;
    ASSERT_NE(game.mRenderTexture.get(), nullptr);
    EXPECT_EQ(game.mRenderTexture->mSize.x, kWidth * scale);

    const Image level = drawPass(*mGame, 0);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Zelvo::ScreenProjection::apply(kWidth, kHeight);
    Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    const Orvane::GraphicsGL::State before = Orvane::GraphicsGL::getState();
    float modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);

    game.takePhoto();
    const Image photo = ZelvoPlatform::readFramebuffer(0, 0, kWidth, kHeight);
    const Orvane::GraphicsGL::State& after = Orvane::GraphicsGL::getState();
    EXPECT_EQ(after.mFramebuffer, before.mFramebuffer);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after.mViewport[i], before.mViewport[i]);
    EXPECT_EQ(after.mBlendingEnabled, before.mBlendingEnabled);
    EXPECT_EQ(after.mBlendSrc, before.mBlendSrc);
    EXPECT_EQ(after.mBlendDst, before.mBlendDst);
    float restored[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, restored);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(restored[i], modelView[i]) << i;
    ImageCompareOptions options;
    options.channelTolerance = 40;
    options.allowedDifferentShare = 0.05;
    EXPECT_TRUE(imagesMatch(photo, level, options, "photo-" + std::to_string(int(scale * 10))));
  }
}

}  // namespace ZelvoTest
