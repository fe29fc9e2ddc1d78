// The shipped puppet: its skeleton, animation list and emitter read from the build's content
// tree over the generated atlas, played, and drawn into the headless context.
#include <gtest/gtest.h>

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

// The torso's shaded face: its gloss band at (15, 15), its body at (15, 22).
const Color kTorsoGloss(139, 210, 151, 255);
const Color kTorso(55, 165, 73, 255);
const Color kHand(250, 210, 30, 255);

class SkeletonContentTest : public TextureTest::TextureGLTest {
protected:
  void SetUp() override {
    TextureGLTest::SetUp();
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
    manager()->memoryWarning(true);
    FileManager::getInstancePtr()->removeFileHandler(&mContent);
    TextureGLTest::TearDown();
  }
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
    batch.flush();
    ScreenCoord::sScreenSize = saved;
    return readBack();
  }

  ZelvoTest::ScopedMemoryClass mMemory{256};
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
  mActor->update(0.75f);
  EXPECT_EQ(sparks->getParticlesLeft(), 0) << "six spawn events at the first interval, 1/8 s";
  EXPECT_EQ(sparks->getParticleSet().mLiveCount, 24) << "rings of four";
  mActor->update(0.55f);
  EXPECT_TRUE(mActor->isCurrentAnimationMemberOfGroup("Idle")) << "a finished wave goes back to resting";
}

TEST_F(SkeletonContentTest, ThePuppetIsDrawnWithTheHandOverTheTorso) {
  ASSERT_TRUE(mActor->init(Vector2(20, 20), "", Vector2(0.25f, 0.25f), false));
  ZelvoTest::Image image = drawn();
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 15, 15, kTorsoGloss));
  // The hand is a small outlined star whose left point lies on the torso's corner: there its ink,
  // not the torso, shows; its middle beside the torso is the hand's yellow.
  EXPECT_FALSE(ZelvoTest::pixelIs(image, 24, 22, kTorso)) << "the higher local layer covers the lower";
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 15, 22, kTorso));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 29, 24, kHand));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 50, 50, Color(0, 0, 0, 255)));

  mActor->setColor(Color(255, 0, 0, 255));
  image = drawn();
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 15, 15, Color(139, 0, 0, 255))) << "tinted";
}

}  // namespace
