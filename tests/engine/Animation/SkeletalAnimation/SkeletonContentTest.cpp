// The shipped puppet: its skeleton, animation list and emitter read from the build's content
// tree over the generated atlas, played, and drawn into the headless context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GLTestFixture.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Particles/ParticleTestSupport.h"
#include "Graphics/Sprite.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureTestSupport.h"
#include "Utilities/ScreenCoord.h"

using namespace Orvane;

namespace {

// Loads the shipped puppet into an actor through the file manager, then checks both what was read
// and what gets rendered. SetUp registers the content tree before the actor loads from it;
// TearDown drops the actor and the cached atlases while the handler and the context still exist.
// One test steps time by hand to follow the wave with its props and particles. The other renders
// the puppet with one part hidden at a time and compares the images pixel by pixel.
class SkeletonContentTest : public TextureTest::TextureGLTest {
protected:
  void SetUp() override {
    TextureGLTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // load below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    mContent.addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
    FileManager::getInstancePtr()->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY - 1, &mContent);
    mActor.reset(new SkeletonActor());
    mActor->loadSkeletonWithAnimationDescriptions("puppet", "/Zelvo/Skeletons/puppet.skeleton",
                                                  "/Zelvo/Animations/puppet.xml");
  }
  void TearDown() override {
    // The cached atlas names a texture of this test's context: it goes with it.
    mActor.reset();
    manager()->unloadTextureAtlas("/Zelvo/Textures/ui_atlas.imagelist");
    manager()->unloadTextureAtlas("/Zelvo/Textures/characters_atlas.imagelist");
    manager()->memoryWarning(true);
    FileManager::getInstancePtr()->removeFileHandler(&mContent);
    TextureGLTest::TearDown();
  }
  // Renders one frame of the actor and returns its pixels. The screen size is a static, so it is
  // swapped for the test surface's size and put back before returning, or later tests would see
  // it.
  ZelvoTest::Image drawn() {
    const Vector2 saved = ScreenCoord::sScreenSize;
    ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
    GraphicsGL::resetState();
    GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SpriteBatch batch;
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.setDefaultProjectionMatrix();
    batch.start();
    mActor->draw(&batch, false, false);
    // The flush has to come before the read back, since sprites still held by the batch would be
    // absent from the image.
    batch.flush();
    ScreenCoord::sScreenSize = saved;
    return readBack();
  }

  ZelvoTest::ScopedMemoryClass mMemory{256};
  // Registered with the file manager by address, so it has to be removed in TearDown before the
  // fixture is destroyed.
  FileManager::FH_StandardFileSystem mContent;
  std::unique_ptr<SkeletonActor> mActor;
};

TEST_F(SkeletonContentTest, ThePuppetLoadsWithItsListPropsAndEmitter) {
  ASSERT_TRUE(mActor->isLoaded());
  Skeleton* skeleton = mActor->getSkeleton();
  ASSERT_NE(skeleton, nullptr);
  EXPECT_NE(skeleton->getAnimationManager()->getAnimation("wave"), nullptr);
  EXPECT_NE(skeleton->getAnimationManager()->getAnimation("rest"), nullptr);
  for (const auto& sprite : skeleton->getSprites())
    EXPECT_FALSE(sprite.second->getAnimations().empty()) << sprite.first;
  // The actor's names differ from the skeleton's: "Wave" here, "wave" in the animation manager
  // above.
  EXPECT_EQ(mActor->getAnimationNames(), (std::vector<std::string>{"Rest", "Wave"}));
  EXPECT_EQ(mActor->getProps().size(), 2u);
  ASSERT_EQ(mActor->getEmitters().size(), 1u);
  ParticleEmitter* sparks = mActor->getEmitters()[0];
  EXPECT_EQ(sparks->getParent(), skeleton->getSprite("hand"));
  EXPECT_EQ(sparks->getTextures().size(), 1u);

  ASSERT_TRUE(mActor->init(Vector2(0, 0), "Menu", Vector2(1, 1), false));
  EXPECT_EQ(mActor->getSceneProps().count("badge"), 1u);
  EXPECT_TRUE(mActor->playAnimationFromGroup("Greet", APM_PlayOnce, 0, false));
  EXPECT_EQ(mActor->getCurrentAnimationName(), "Wave");
  EXPECT_EQ(mActor->getSceneProps().count("sign"), 1u) << "held up as the wave begins";
  EXPECT_TRUE(sparks->isActive());
  // Six spawns 1/8 s apart fill exactly 0.75 s, and four particles each make the 24 expected
  // below, so none may have expired yet.
  mActor->update(0.75f);
  EXPECT_EQ(sparks->getParticlesLeft(), 0) << "six spawn events at the first interval, 1/8 s";
  EXPECT_EQ(sparks->getParticleSet().mLiveCount, 24) << "rings of four";
  // This brings the total to 1.30 s, past the end of the wave, which was started to play once.
  mActor->update(0.55f);
  EXPECT_TRUE(mActor->isCurrentAnimationMemberOfGroup("Idle")) << "a finished wave goes back to resting";
}

// Drawn alone, the torso and the glove each light pixels; where both would, the glove (the higher
// local layer) is what shows; a tint reaches both.
TEST_F(SkeletonContentTest, ThePuppetIsDrawnWithTheHandOverTheTorso) {
  ASSERT_TRUE(mActor->init(Vector2(20, 20), "", Vector2(0.25f, 0.25f), false));
  Sprite* torso = mActor->getSkeleton()->getSprite("torso");
  Sprite* hand = mActor->getSkeleton()->getSprite("hand");
  ASSERT_NE(torso, nullptr);
  ASSERT_NE(hand, nullptr);
  const ZelvoTest::Image both = drawn();
  hand->setVisible(false);
  const ZelvoTest::Image torsoOnly = drawn();
  hand->setVisible(true);
  torso->setVisible(false);
  const ZelvoTest::Image handOnly = drawn();
  torso->setVisible(true);
  // The channels are summed as int, so they cannot wrap: 30, 30, 30 gives 90 and counts as dark,
  // 31, 30, 30 as lit.
  auto lit = [](const ZelvoTest::Image& image, int x, int y) {
    const uint8_t* p = image.at(x, y);
    return p[0] + p[1] + p[2] > 90;
  };
  // Each channel may differ by 2, which absorbs rounding between separately rendered frames.
  auto same = [](const ZelvoTest::Image& a, const ZelvoTest::Image& b, int x, int y) {
    const uint8_t *p = a.at(x, y), *q = b.at(x, y);
    return std::abs(p[0] - q[0]) <= 2 && std::abs(p[1] - q[1]) <= 2 && std::abs(p[2] - q[2]) <= 2;
  };
  int torsoPixels = 0, handPixels = 0, overlap = 0;
  for (int y = 0; y < both.height; ++y)
    for (int x = 0; x < both.width; ++x) {
      const bool t = lit(torsoOnly, x, y), h = lit(handOnly, x, y);
      torsoPixels += t;
      handPixels += h;
      // Inside the glove, away from its soft rim, which blends with what lies under it.
      const uint8_t* g = handOnly.at(x, y);
      // Pixels where torso and glove look alike are skipped, because there the combined image
      // could not tell which one is on top.
      if (t && g[0] > 180 && g[1] > 180 && g[2] > 180 && !same(torsoOnly, handOnly, x, y)) {
        ++overlap;
        EXPECT_TRUE(same(both, handOnly, x, y)) << x << "," << y << ": the hand is drawn above the torso";
      }
    }
  EXPECT_GT(torsoPixels, 40);
  EXPECT_GT(handPixels, 20);
  // Without at least one such pixel the order check inside the loop would never have run and the
  // test would pass emptily.
  EXPECT_GT(overlap, 0) << "the glove lies partly over the torso";
  EXPECT_TRUE(ZelvoTest::pixelIs(both, 50, 50, Color(0, 0, 0, 255)));

  mActor->setColor(Color(255, 0, 0, 255));
  const ZelvoTest::Image tinted = drawn();
  int reddened = 0, greenOrBlue = 0;
  for (int y = 0; y < tinted.height; ++y)
    for (int x = 0; x < tinted.width; ++x) {
      const uint8_t* p = tinted.at(x, y);
      reddened += p[0] > 60;
      // A pixel counts once even if both green and blue are present.
      greenOrBlue += p[1] > 0 || p[2] > 0;
    }
  // The lower bound matters because an entirely black image would also pass the check for no green
  // or blue.
  EXPECT_GT(reddened, 40) << "tinted";
  EXPECT_EQ(greenOrBlue, 0) << "a red tint leaves only red";
}

}  // namespace
