/*
 * Follows a Sprite through construction, loading from XML, playback and drawing. The loading tests
 * put small XML files into a test file system, load them and read the answers a recorder kept: 1
 * when loading ended, even with animations that have no frames, and 4 when the file was not a
 * sprite. Playback tests advance the sprite with update and check the recorded events in order.
 * Drawing tests send the sprite through a real SpriteBatch and look at single pixels.
 */
#include "Graphics/Sprite.h"

#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include "Graphics/SpriteBatch.h"
#include "SpriteTestSupport.h"
#include "Utilities/ScreenCoord.h"

namespace {

using Orvane::Color;
using Orvane::SharedPtr;
using Orvane::Sprite;
using Orvane::SpriteAnimation;
using Orvane::Vector2;
using SpriteTest::SpriteGLTest;

// Each channel is a * b / 255 with the fraction dropped: 100 * 100 / 255 = 39.2 gives 39, and 1 *
// 254 / 255 gives 0, not 1. White leaves a colour unchanged, because 255 / 255 is exactly 1.
TEST(SpriteTintTest, ChannelsMultiplyAndTruncate) {
  EXPECT_EQ(Sprite::tintedColor(Color(255, 128, 0, 255), Color(128, 255, 255, 128)), Color(128, 128, 0, 128));
  EXPECT_EQ(Sprite::tintedColor(Color::White, Color::White), Color::White);
  EXPECT_EQ(Sprite::tintedColor(Color(100, 1, 254, 0), Color(100, 254, 254, 255)), Color(39, 0, 253, 0));
}

TEST(SpriteConstructionTest, NodeTransformAndTheSingleTextureAnimation) {
  Sprite empty("empty", Vector2(3, 4), 0.5f, Vector2(2, 2), 7);
  EXPECT_EQ(empty.getWorldPosition(), Vector2(3, 4));
  EXPECT_EQ(empty.getWorldScale(), Vector2(2, 2));
  EXPECT_EQ(empty.getWorldAngle(), 0.5f);
  EXPECT_EQ(empty.getKind(), 7);
  EXPECT_TRUE(empty.isVisible());
  EXPECT_EQ(empty.getTint(), Color::White);
  // With no animation there is no frame to measure, so the size is zero whatever the scale.
  EXPECT_EQ(empty.getCurrentSize(), Vector2(0, 0));
  EXPECT_FALSE(empty.playAnimation("none"));

  SharedPtr<Orvane::Texture> texture(new Orvane::Texture("t", Orvane::TT_TEXTURE_2D));
  Sprite single("single", texture, Vector2(1, 1), Vector2(20, 10), 0.25f, "idle", 0);
  ASSERT_TRUE(single.getCurrentAnimation());
  EXPECT_EQ(single.getCurrentAnimation()->getName(), "idle");
  // The animation made from a single texture becomes current at once but does not play. Its (20,
  // 10) is the size of the frame and stays out of the node's scale.
  EXPECT_FALSE(single.getCurrentAnimation()->isPlaying());
  EXPECT_EQ(single.getCurrentSize(), Vector2(20, 10));
  EXPECT_EQ(single.getWorldScale(), Vector2(1, 1));
}

TEST_F(SpriteGLTest, LoadAnswersOnceWithEveryAnimation) {
  std::unique_ptr<Sprite> sprite = loadSprite(animation("walk", "loop", 4, frames(4)) +
                                              animation("jump", "once", 2, frames(2)) + "<Other/>");
  // Two animations still give a single answer, and the unknown element is skipped without changing
  // it.
  EXPECT_EQ(mSprites.loads, std::vector<int>{1});
  EXPECT_EQ(sprite->getAnimations().size(), 2u);
  ASSERT_TRUE(sprite->getAnimation("walk"));
  EXPECT_EQ(sprite->getAnimation("walk")->getFrames().size(), 4u);
  EXPECT_EQ(sprite->getCurrentAnimation(), sprite->getAnimation("walk")) << "the first one in is current";
}

TEST_F(SpriteGLTest, FailedLoadsAreReported) {
  struct Case {
    const char* what;
    std::string content;
    int result;
    size_t animations;
  };
  // Only a file that is not XML or has the wrong root gives 4. A missing atlas or an incomplete
  // animation still ends with 1 and leaves an animation without frames, so a result of 1 does not
  // promise anything to show.
  const Case cases[] = {
      {"wrong root", "<Skeleton/>", 4, 0},
      {"not XML", "<Sprite", 4, 0},
      {"no atlas", "<Sprite>" + animation("a", "loop", 1, frames(1), dir() + "none.imagelist") + "</Sprite>",
       1, 1},
      {"incomplete animation", "<Sprite><Animation name=\"a\"/></Sprite>", 1, 1},
  };
  for (const Case& c : cases) {
    mSprites.loads.clear();
    mFiles->mFiles[dir() + "bad.xml"] = c.content;
    Sprite sprite("s", Vector2(0, 0), 0, Vector2(1, 1), 0);
    sprite.loadFromXML(dir() + "bad.xml", mSprites.load());
    EXPECT_EQ(mSprites.loads, std::vector<int>{c.result}) << c.what;
    EXPECT_EQ(sprite.getAnimations().size(), c.animations) << c.what;
    if (c.animations) {
      EXPECT_TRUE(sprite.getCurrentAnimation()->getFrames().empty()) << c.what;
    }
  }
  Sprite missing("s", Vector2(0, 0), 0, Vector2(1, 1), 0);
  mSprites.loads.clear();
  missing.loadFromXML(dir() + "absent.xml", mSprites.load());
  EXPECT_EQ(mSprites.loads, std::vector<int>{1}) << "an unreadable file ends with no animations";
  EXPECT_TRUE(missing.getAnimations().empty());
}

// A handler that answers later must not make the sprite report before its file arrived.
TEST_F(SpriteGLTest, AHandlerThatAnswersLaterGetsOneAnswerAtTheEnd) {
  useDeferredFiles();
  std::unique_ptr<Sprite> sprite = loadSprite(animation("walk", "loop", 4, frames(4)));
  // The file has not arrived yet, so a sprite that counted only its open atlas loads would see
  // none and answer too early.
  EXPECT_TRUE(mSprites.loads.empty());
  mFiles->answerPending();
  EXPECT_EQ(mSprites.loads, std::vector<int>{1});
  ASSERT_TRUE(sprite->getCurrentAnimation());
  EXPECT_EQ(sprite->getCurrentAnimation()->getFrames().size(), 4u);

  mSprites.loads.clear();
  std::unique_ptr<Sprite> wrong = loadSprite("", "NotASprite");
  mFiles->answerPending();
  EXPECT_EQ(mSprites.loads, std::vector<int>{4});
}

TEST_F(SpriteGLTest, ASpriteGoneBeforeItsFilesArriveIsNotCalledBack) {
  useDeferredFiles();
  // The sprite is destroyed while its file request is still open. The late answer must neither
  // reach it nor set off the load callback.
  loadSprite(animation("walk", "loop", 4, frames(4))).reset();
  mFiles->answerPending();
  EXPECT_TRUE(mSprites.loads.empty());
}

TEST_F(SpriteGLTest, PlayingSendsEventsToTheOwner) {
  std::unique_ptr<Sprite> sprite =
      loadSprite(animation("walk", "loop", 4, frames(4)) + animation("jump", "once", 4, frames(2)));
  sprite->setEventCallback(mSprites.event());
  EXPECT_FALSE(sprite->playAnimation("fly"));
  EXPECT_FALSE(sprite->setAnimation("fly"));
  EXPECT_TRUE(mSprites.events.empty());

  SharedPtr<SpriteAnimation> walk = sprite->playAnimation("walk", 0.5f);
  ASSERT_TRUE(walk);
  EXPECT_EQ(sprite->getCurrentAnimation(), walk);
  // The first play call came before this marker existed, so the animation is played again from
  // 0.5. The two calls leave only one start event.
  walk->addMarkerEvent(0.75f, 9);
  walk->play(0.5f);
  // Four frames at 4 a second last one second. The first step goes from 0.5 to 0.8 and passes the
  // marker at 0.75; the second reaches 1.1 and wraps round.
  sprite->update(0.3f);
  sprite->update(0.3f);
  sprite->playAnimation("jump");
  // This animation lasts 2 / 4 = 0.5 seconds and plays once, so it ends during the second step, at
  // 0.6.
  sprite->update(0.3f);
  sprite->update(0.3f);
  const std::vector<SpriteTest::SpriteRecorder::Event>& e = mSprites.events;
  ASSERT_EQ(e.size(), 5u);
  // The order is start 1, marker 32 with its own value 9, wrap 8, start 1 of the second animation,
  // and end 4.
  EXPECT_EQ(e[0].event, 1);
  EXPECT_EQ(e[0].value, -1);
  EXPECT_EQ(e[0].animation, "walk");
  EXPECT_EQ(e[1].event, 32);
  EXPECT_EQ(e[1].value, 9);
  EXPECT_EQ(e[2].event, 8);
  EXPECT_EQ(e[3].event, 1);
  EXPECT_EQ(e[3].animation, "jump");
  EXPECT_EQ(e[4].event, 4);
  EXPECT_EQ(e[4].value, -1);

  sprite->removeAnimation("jump");
  EXPECT_FALSE(sprite->getAnimation("jump"));
  EXPECT_EQ(sprite->getCurrentAnimation()->getName(), "jump") << "the current one is still held";
}

class SpriteDrawTest : public SpriteGLTest {
protected:
  void SetUp() override {
    SpriteGLTest::SetUp();
    // The screen size is static and outlives the test, so the old value is kept and put back in
    // TearDown.
    mSavedScreen = Orvane::ScreenCoord::sScreenSize;
    Orvane::ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
    Orvane::GraphicsGL::resetState();
    Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    Orvane::ScreenCoord::sScreenSize = mSavedScreen;
    SpriteGLTest::TearDown();
  }
  // Blends the sprite onto whatever the framebuffer holds, so a caller that wants a second picture
  // has to clear first.
  ZelvoTest::Image drawn(Sprite& sprite) {
    Orvane::SpriteBatch batch;
    Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.setDefaultProjectionMatrix();
    batch.start();
    sprite.draw(&batch);
    batch.flush();
    return readBack();
  }
  Vector2 mSavedScreen;
};

TEST_F(SpriteDrawTest, TheCurrentFrameIsDrawnTintedAtTheWorldTransform) {
  std::unique_ptr<Sprite> sprite = loadSprite(animation("cells", "loop", 1, frames(2)));
  Orvane::Node parent("parent", -1);
  parent.setLocalPosition(Vector2(16, 16));
  parent.setLocalScale(Vector2(2, 2));
  parent.addChild(sprite.get());
  // The parent's scale applies to the child's position as well: 16 + 2 * 8 = 32. The sprite covers
  // 16 to 47, so 17 lies inside, and 14 and 49 lie outside.
  sprite->setLocalPosition(Vector2(8, 8));  // world centre (32, 32), frame 32 x 32
  sprite->playAnimation("cells", 1.0f);     // the green cell
  sprite->setTint(Color(255, 255, 255, 255));
  ZelvoTest::Image image = drawn(*sprite);
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 32, 32, Color(0, 255, 0, 255)));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 17, 17, Color(0, 255, 0, 255)));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 14, 32, Color(0, 0, 0, 255)));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 49, 32, Color(0, 0, 0, 255)));

  sprite->setTint(Color(255, 128, 0, 255));
  glClear(GL_COLOR_BUFFER_BIT);
  image = drawn(*sprite);
  // The tint takes the green cell to 255 * 128 / 255 = 128.
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 32, 32, Color(0, 128, 0, 255)));

  sprite->setVisible(false);
  glClear(GL_COLOR_BUFFER_BIT);
  image = drawn(*sprite);
  // A hidden sprite queues nothing, so the black of the clear remains.
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 32, 32, Color(0, 0, 0, 255)));
  // The parent was declared after the sprite and is destroyed first. The unique_ptr owns the
  // sprite, so it is detached before the parent goes.
  parent.removeChild(sprite.get());
}

}  // namespace
