/*
 * Checks sprite animations from loading to playback and projection. Frames are read from markup
 * against an atlas of cells, and their number over the frame rate gives the duration. After play
 * sets the start, each update moves the time on, returns at most one event and fills in the marker
 * id when that event is a marker. What happens at either end depends on the playback mode. Tests
 * on SpriteGLTest load through its helper, and the first two build their animations directly.
 */
#include "Graphics/SpriteAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SpriteTestSupport.h"

namespace {

using Orvane::Color;
using Orvane::Rect;
using Orvane::SharedPtr;
using Orvane::SpriteAnimation;
using Orvane::Vector2;
using SpriteTest::SpriteGLTest;

// Case is ignored, and both a plural s and the spelling pinpong are accepted. Only whole words
// match, so looped, like the empty word, falls back to playing once.
TEST(SpriteAnimationModeTest, PlaybackWords) {
  struct Case {
    const char* word;
    SpriteAnimation::PlaybackMode mode;
  };
  const Case cases[] = {
      {"loop", SpriteAnimation::PM_LOOP},           {"LOOPS", SpriteAnimation::PM_LOOP},
      {"Loop", SpriteAnimation::PM_LOOP},           {"pinpong", SpriteAnimation::PM_PINGPONG},
      {"PINGPONGS", SpriteAnimation::PM_PINGPONG},  {"pingpong", SpriteAnimation::PM_PINGPONG},
      {"PingPong", SpriteAnimation::PM_PINGPONG},   {"once", SpriteAnimation::PM_PLAY_ONCE},
      {"", SpriteAnimation::PM_PLAY_ONCE},          {"looped", SpriteAnimation::PM_PLAY_ONCE},
      {"ping pong", SpriteAnimation::PM_PLAY_ONCE},
  };
  for (const Case& c : cases) EXPECT_EQ(SpriteAnimation::_parsePlaybackMode(c.word), c.mode) << c.word;
}

// An animation without frames can be played and updated, but reports no event. The single texture
// form holds one frame of the given size and has a duration of 0.
TEST(SpriteAnimationModeTest, DefaultsAndTheSingleTextureForm) {
  SpriteAnimation plain;
  EXPECT_EQ(plain.getName(), "NO_NAME");
  EXPECT_EQ(plain.getPlaybackMode(), SpriteAnimation::PM_LOOP);
  EXPECT_EQ(plain.getFrameSize(), Vector2(0, 0));
  EXPECT_EQ(plain.getCurrentFrameColor(), Color::White);
  int marker = -1;
  plain.play(0);
  EXPECT_EQ(plain.update(1, marker), 0) << "nothing steps without frames";

  SharedPtr<Orvane::Texture> texture(new Orvane::Texture("t", Orvane::TT_TEXTURE_2D));
  SpriteAnimation single("idle", texture, Vector2(5, 5), Vector2(6, 6), Vector2(30, 20));
  EXPECT_EQ(single.getName(), "idle");
  ASSERT_EQ(single.getFrames().size(), 1u);
  EXPECT_EQ(single.getFrameSize(), Vector2(30, 20));
  EXPECT_EQ(single.getFrames()[0].offset, Vector2(0, 0));
  EXPECT_EQ(single.getAtlasTexture(), texture);
  EXPECT_EQ(single.getDuration(), 0.0f);
}

// The scale multiplies the 16 by 16 cell to 32 by 8. The alpha fraction of 0.5 applies to red,
// green and blue as well as alpha, cutting 255 to 127. Three frames at 4 per second last 0.75.
TEST_F(SpriteGLTest, FramesTakeTheirAttributesAndTheAtlasRegion) {
  SharedPtr<SpriteAnimation> a = loadAnimation(
      "loop", 4,
      "<Frame name=\"f0.png\" offset=\"1 2\" scale=\"2 0.5\" angleDeg=\"90\" color=\"255 128 0\" "
      "alphaPercent=\"0.5\"/>"
      "<Frame name=\"f3.png\" angleRad=\"0.25\"/>"
      "<Frame name=\"f1.png\" angleDeg=\"180\" angleRad=\"0.25\"/>");
  ASSERT_TRUE(a);
  ASSERT_EQ(a->getFrames().size(), 3u);
  const SpriteAnimation::AnimationFrame& first = a->getFrames()[0];
  EXPECT_EQ(first.offset, Vector2(1, 2));
  EXPECT_EQ(first.size, Vector2(32, 8));
  EXPECT_FLOAT_EQ(first.angle, 90 * 0.017453292f);
  EXPECT_EQ(first.color, Color(127, 64, 0, 127)) << "every channel is scaled by the fraction";
  const SpriteAnimation::AnimationFrame& second = a->getFrames()[1];
  EXPECT_EQ(second.offset, Vector2(2, 3)) << "the region's atlas offset is added";
  EXPECT_EQ(second.size, Vector2(16, 16));
  EXPECT_FLOAT_EQ(second.angle, 0.25f);
  EXPECT_EQ(second.color, Color::White);
  EXPECT_FLOAT_EQ(a->getFrames()[2].angle, 180 * 0.017453292f) << "degrees win over radians";
  EXPECT_FLOAT_EQ(a->getDuration(), 0.75f);
  EXPECT_EQ(a->getLoopCount(), 3);
  EXPECT_EQ(a->getPlaybackMode(), SpriteAnimation::PM_LOOP);
}

// The repeat counts extra copies, so 2 fills three slots, and a negative value still leaves the
// frame itself. That makes 1 + 3 + 1 = 5 slots, or five seconds at one frame per second.
TEST_F(SpriteGLTest, RepeatFillsConsecutiveSlots) {
  SharedPtr<SpriteAnimation> a = loadAnimation(
      "once", 1,
      "<Frame name=\"f0.png\"/><Frame name=\"f1.png\" repeat=\"2\"/><Frame name=\"f2.png\" repeat=\"-4\"/>");
  ASSERT_TRUE(a);
  ASSERT_EQ(a->getFrames().size(), 5u);
  const char* cells[] = {"f0.png", "f1.png", "f1.png", "f1.png", "f2.png"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(a->getFrames()[i].texture->getFileName(), dir() + cells[i]) << i;
  EXPECT_FLOAT_EQ(a->getDuration(), 5);
}

TEST_F(SpriteGLTest, AHugeRepeatIsCutAtTheFrameLimit) {
  // The repeat is the largest 32-bit int, so even adding one for the frame itself would overflow.
  // The count has to be limited before such a sum is made.
  SharedPtr<SpriteAnimation> a = loadAnimation("once", 1, "<Frame name=\"f0.png\" repeat=\"2147483647\"/>");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->getFrames().size(), size_t(SpriteAnimation::MAX_FRAMES));
}

// A frame whose name is not in the atlas and one without a name are both skipped, and the rest of
// the animation still loads.
TEST_F(SpriteGLTest, FramesOutsideTheAtlasAreLeftOut) {
  SharedPtr<SpriteAnimation> a =
      loadAnimation("once", 1, "<Frame name=\"missing.png\"/><Frame name=\"f2.png\"/><Frame/>");
  ASSERT_TRUE(a);
  ASSERT_EQ(a->getFrames().size(), 1u);
  EXPECT_EQ(a->getFrames()[0].texture->getFileName(), dir() + "f2.png");
}

// Four frames at 4 per second last 1, and the last frame starts at 0.75. Reaching 1.1 overshoots
// by 0.1, which is taken off 0.75 to give 0.65, so the end frame is not shown a second time. The
// start mirrors this: 0.05 less 0.1 is 0.05 below zero, and it is added to 0.25 to give 0.3.
TEST_F(SpriteGLTest, PingPongTurnsAtTheEnd) {
  SharedPtr<SpriteAnimation> a = loadAnimation("pingpongs", 4, frames(4));
  ASSERT_TRUE(a);
  a->play(0.9f);
  int marker = -1;
  EXPECT_EQ(a->update(0.2f, marker), SpriteAnimation::EVENT_LOOPED);
  EXPECT_NEAR(a->getCurrentTime(), 0.65f, 1e-5f);
  EXPECT_EQ(a->getDirection(), -1);
  EXPECT_EQ(a->getCurrentFrameIndex(), 2);
  // Back down past the start, it turns forward again.
  EXPECT_EQ(a->update(0.6f, marker), 0);
  EXPECT_EQ(a->update(0.1f, marker), SpriteAnimation::EVENT_LOOPED);
  EXPECT_NEAR(a->getCurrentTime(), 0.3f, 1e-5f);
  EXPECT_EQ(a->getDirection(), 1);
}

TEST_F(SpriteGLTest, LoopWrapsAndRestartsItsMarkers) {
  SharedPtr<SpriteAnimation> a = loadAnimation("loop", 4, frames(4));
  ASSERT_TRUE(a);
  a->addMarkerEvent(0.05f, 7);
  // Starting at 0.1 passes over the marker at 0.05 without firing it. The time then runs to 0.95
  // and wraps from 1.05 to 0.05, where the marker is reported in place of the loop event.
  a->play(0.1f);
  int marker = -1;
  EXPECT_EQ(a->update(0.85f, marker), 0) << "the marker lay before the offset";
  EXPECT_EQ(a->update(0.1f, marker), SpriteAnimation::EVENT_MARKER) << "the wrap restarts the markers";
  EXPECT_EQ(marker, 7);
  EXPECT_NEAR(a->getCurrentTime(), 0.05f, 1e-5f);
  EXPECT_EQ(a->getCurrentFrameIndex(), 0);
}

// Three frames at 2 per second last 1.5. The second update would reach 2, so the time is held at
// 1.5 and the finish is reported. Later updates are silent although isPlaying stays true, so a
// caller has to act on the event itself.
TEST_F(SpriteGLTest, PlayOnceFinishesOnceAndStaysOnItsLastFrame) {
  SharedPtr<SpriteAnimation> a = loadAnimation("once", 2, frames(3));
  ASSERT_TRUE(a);
  a->play(0);
  int marker = -1;
  EXPECT_EQ(a->update(1.0f, marker), 0);
  EXPECT_EQ(a->update(1.0f, marker), SpriteAnimation::EVENT_FINISHED);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a->update(1.0f, marker), 0);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_EQ(a->getCurrentFrameIndex(), 2);
  EXPECT_FLOAT_EQ(a->getCurrentTime(), 1.5f);
}

// At time 0 with a step of 0 the animation has not run past its start, so it must not wrap to the
// last frame. Stepping back by 0.1 does, and lands at 0.9 of 1.
TEST_F(SpriteGLTest, ATimeStepOfZeroLeavesAFreshLoopAtItsStart) {
  SharedPtr<SpriteAnimation> a = loadAnimation("loop", 4, frames(4));
  ASSERT_TRUE(a);
  a->play(0);
  int marker = -1;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a->update(0, marker), 0);
    EXPECT_EQ(a->getCurrentFrameIndex(), 0);
    EXPECT_EQ(a->getCurrentTime(), 0.0f);
  }
  // A real backward step still wraps to the end.
  a->setSpeed(-1);
  EXPECT_EQ(a->update(0.1f, marker), SpriteAnimation::EVENT_LOOPED);
  EXPECT_NEAR(a->getCurrentTime(), 0.9f, 1e-5f);
}

// The update to 0.5 passes both 0.2 and 0.3 but reports only the earlier marker. The later one
// waits for the next update, however small. Adding a marker at a time already in use replaces the
// old id.
TEST_F(SpriteGLTest, MarkersFireOnePerStepInTimeOrder) {
  SharedPtr<SpriteAnimation> a = loadAnimation("once", 4, frames(4));
  ASSERT_TRUE(a);
  a->addMarkerEvent(0.3f, 2);
  a->addMarkerEvent(0.2f, 1);
  a->addMarkerEvent(0.3f, 3);  // replaces the 2
  a->play(0);
  int marker = -1;
  EXPECT_EQ(a->update(0.1f, marker), 0);
  EXPECT_EQ(a->update(0.4f, marker), SpriteAnimation::EVENT_MARKER);
  EXPECT_EQ(marker, 1);
  EXPECT_EQ(a->update(0.01f, marker), SpriteAnimation::EVENT_MARKER);
  EXPECT_EQ(marker, 3);
  EXPECT_EQ(a->update(0.01f, marker), 0);
  a->stop();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->getCurrentTime(), 0.0f);
  // Playing again arms the markers anew, so the one at 0.2 fires a second time.
  a->play(0);
  EXPECT_EQ(a->update(0.25f, marker), SpriteAnimation::EVENT_MARKER);
  EXPECT_EQ(marker, 1);
}

// At one frame per second the offset is also the frame number. An offset of 0.999 counts as frame
// 1 while 0.998 is still frame 0, which absorbs small float errors. Offsets outside the animation
// are held to the first or last frame, so -1 gives 0 and 7 gives 2.
TEST_F(SpriteGLTest, PlayRoundsUpOnlyJustBelowAFrame) {
  SharedPtr<SpriteAnimation> a = loadAnimation("loop", 1, frames(3));
  ASSERT_TRUE(a);
  struct Case {
    float offset;
    int frame;
  };
  const Case cases[] = {{0.999f, 1}, {0.998f, 0}, {1.6f, 1}, {1.9995f, 2}, {2.9999f, 2}, {-1, 0}, {7, 2}};
  for (const Case& c : cases) {
    a->play(c.offset);
    EXPECT_EQ(a->getCurrentFrameIndex(), c.frame) << c.offset;
  }
  // This form of play replaces the loaded mode and sets the number of loops left.
  a->play(0.5f, SpriteAnimation::PM_PINGPONG, 2);
  EXPECT_EQ(a->getPlaybackMode(), SpriteAnimation::PM_PINGPONG);
  EXPECT_EQ(a->getLoopsLeft(), 2);
}

// The offset (4, 0) is scaled to (8, 0), then turned a quarter by the angle passed in to (0, 8),
// which moves y from 10 to 18. The frame's own 90 degrees do not turn the offset and only add to
// the resulting angle. The 16 by 16 cell scales to 32 by 48.
TEST_F(SpriteGLTest, ProjectionScalesAndTurnsTheFrameOffset) {
  SharedPtr<SpriteAnimation> a =
      loadAnimation("loop", 1, "<Frame name=\"f1.png\" offset=\"4 0\" angleDeg=\"90\"/>");
  ASSERT_TRUE(a);
  Vector2 position, size;
  float angle = 0;
  Rect uv;
  a->projectCurrentFrame(Vector2(10, 10), 1.5707964f, Vector2(2, 3), position, angle, size, uv, false);
  EXPECT_NEAR(position.x, 10, 1e-4);
  EXPECT_NEAR(position.y, 18, 1e-4);
  EXPECT_EQ(size, Vector2(32, 48));
  EXPECT_FLOAT_EQ(angle, 1.5707964f + 90 * 0.017453292f);
  EXPECT_FLOAT_EQ(uv.upperLeft.x, 0.25f);
  EXPECT_FLOAT_EQ(uv.size.x, 0.25f);
  EXPECT_FLOAT_EQ(uv.size.y, 1);
  a->projectCurrentFrame(Vector2(0, 0), 0.5f, Vector2(1, 1), position, angle, size, uv, true);
  EXPECT_FLOAT_EQ(angle, 0.5f - 90 * 0.017453292f) << "screen space turns the frame the other way";
}

}  // namespace
