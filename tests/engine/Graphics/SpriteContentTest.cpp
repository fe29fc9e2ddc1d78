// The game's own sprite files, read from the build's content tree over the generated atlas.
#include <gtest/gtest.h>

#include "Graphics/Sprite.h"
#include "SpriteTestSupport.h"

namespace {

using Orvane::FileManager;
using Orvane::SharedPtr;
using Orvane::Sprite;
using Orvane::SpriteAnimation;
using Orvane::Vector2;

class SpriteContentTest : public TextureTest::TextureGLTest {
protected:
  void SetUp() override {
    TextureGLTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // setup would carry on after it.
    if (HasFatalFailure()) return;
    mContent.addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
    FileManager::getInstancePtr()->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY - 1, &mContent);
  }
  void TearDown() override {
    // The file manager was given a pointer to a member of this fixture, so it has to be removed
    // before the fixture is destroyed.
    FileManager::getInstancePtr()->removeFileHandler(&mContent);
    TextureGLTest::TearDown();
  }
  FileManager::FH_StandardFileSystem mContent;
  SpriteTest::SpriteRecorder mSprites;
};

TEST_F(SpriteContentTest, EveryShippedSpriteLoadsWithFramesInEveryAnimation) {
  struct Case {
    const char* path;
    std::vector<std::string> animations;
  };
  const Case cases[] = {
      {"/Zelvo/Sprites/star.xml", {"BLINK", "EMPTY", "FULL", "POP"}},
      {"/Zelvo/Sprites/playbutton.xml", {"PAUSE", "PLAY", "PULSE"}},
  };
  for (const Case& c : cases) {
    // The recorder is shared by the rows, and each row expects exactly one answer.
    mSprites.loads.clear();
    Sprite sprite("content", Vector2(0, 0), 0, Vector2(1, 1), 0);
    sprite.loadFromXML(c.path, mSprites.load());
    EXPECT_EQ(mSprites.loads, std::vector<int>{1}) << c.path;
    std::vector<std::string> names;
    for (const auto& entry : sprite.getAnimations()) {
      names.push_back(entry.first);
      EXPECT_FALSE(entry.second->getFrames().empty()) << c.path << " " << entry.first;
    }
    // The names are compared in the order getAnimations yields them, so the lists in the table
    // have to stay alphabetical.
    EXPECT_EQ(names, c.animations) << c.path;
  }
}

TEST_F(SpriteContentTest, TheStarBlinksAndPops) {
  Sprite star("star", Vector2(0, 0), 0, Vector2(1, 1), 0);
  star.loadFromXML("/Zelvo/Sprites/star.xml", SharedPtr<Orvane::Callback>());
  SharedPtr<SpriteAnimation> blink = star.playAnimation("BLINK");
  ASSERT_TRUE(blink);
  EXPECT_EQ(blink->getFrames().size(), 9u);
  EXPECT_EQ(star.getCurrentSize(), Vector2(48, 48));
  // At 8 frames a second this stops halfway through frame 6, well away from a frame boundary where
  // rounding could pick a neighbour.
  star.update(6.5f / 8);
  EXPECT_EQ(blink->getCurrentFrameIndex(), 6);
  EXPECT_EQ(blink->getCurrentFrameColor().a, 127) << "the empty face shows at half strength";
  SharedPtr<SpriteAnimation> pop = star.playAnimation("POP");
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->getPlaybackMode(), SpriteAnimation::PM_PLAY_ONCE);
  // At 12 frames a second this is the middle of frame 2, whose size is 1.4 times the star's 48.
  star.update(2.5f / 12);
  EXPECT_NEAR(star.getCurrentSize().x, 48 * 1.4f, 1e-3);
}

}  // namespace
