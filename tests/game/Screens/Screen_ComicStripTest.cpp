// The picture-story screen: its eight panels, taps that advance it, the run to its end and the
// level select after it, the back key and the restart.
#include "screens/meta/Screen_ComicStrip.h"

#include "CutsceneFixture.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_ComicStrip;

// Fixture for driving the strip by touch and by frames. comic() looks the screen up afresh on each
// call, so it turns null once the screen has left the stack; strip() dereferences it and is only
// for use while the screen is there.
class ComicStripTest : public CutsceneTest {
protected:
  Screen_ComicStrip* comic() { return screen<Screen_ComicStrip>(Zelvo::ST_ComicStrip); }
  Orvane::ComicStrip& strip() { return *comic()->mComicStrip; }
  void open() {
    push({Zelvo::ST_ComicStrip});
    ASSERT_NE(comic(), nullptr);
  }
  // Fingers in the middle of the screen, away from the restart button.
  static void down(int finger) {
    // Each finger gets its own height, 0.51 for finger 1 and 0.52 for finger 2, and up() uses the
    // same formula so that a release matches its press.
    Orvane::ScreenManager::touchDown(finger, Orvane::Vector2(0.5f, 0.5f + 0.01f * finger));
  }
  static void up(int finger) {
    Orvane::ScreenManager::touchUp(finger, Orvane::Vector2(0.5f, 0.5f + 0.01f * finger));
  }
  // The frame between press and release lets the strip see the finger down before it is lifted.
  void tapOnce() {
    down(1);
    frame();
    up(1);
    frame();
  }
  // Runs frames until the strip has started n panels and shows no transition.
  void runUntilPanel(int n) {
    // The limit of 2000 frames at 0.05 seconds allows 100 simulated seconds, so a stuck strip
    // fails instead of hanging. The exact comparison afterwards also catches a strip that ran past
    // panel n.
    for (int i = 0; i < 2000 && (strip().mPanelsStarted < n || strip().mTransition != nullptr); ++i)
      frame(0.05f);
    ASSERT_EQ(strip().mPanelsStarted, n);
  }
};

TEST_F(ComicStripTest, TheStripHoldsTheEightPanelsAndStartsTheFirst) {
  open();
  const float w = kWidth, h = kHeight;
  EXPECT_EQ(strip().mPanelCount, 8);
  EXPECT_EQ(strip().mPanelsStarted, 1) << "started by the constructor";
  // Panel 0 is two screens high and its framing moves from 0.5h to -0.5h, a travel of one full
  // screen height.
  EXPECT_EQ(strip().mSizes[0], Orvane::Vector2(w, 2 * h));
  EXPECT_EQ(strip().mStartRects[0].upperLeft, Orvane::Vector2(0, 0.5f * h));
  EXPECT_EQ(strip().mEndRects[0].upperLeft, Orvane::Vector2(0, -0.5f * h));
  EXPECT_EQ(strip().mStartRects[1].size, Orvane::Vector2(0.7f * w, 0.7f * h));
  EXPECT_EQ(strip().mStartRects[5].upperLeft, Orvane::Vector2(-0.3f * w, -0.1f * h));
  EXPECT_EQ(strip().mEndRects[7].size, Orvane::Vector2(w, h)) << "the default end framing";
  // The three times of a row add up to that panel's share of the run, as in 4 + 5 + 3 = 12 for
  // panel 0. The play-through test's lower bound of 34 seconds is the sum over all eight rows, so
  // a changed time must be carried over there.
  const struct {
    int panel;
    float prePause, duration, postPause;
    int transition;
    int shake;
  } panels[] = {
      {0, 4, 5, 3, 1, 0}, {1, 0, 4, 2, 0, 0},  {2, 0, 3, 0, -1, 0}, {3, 0, 2, 0, -1, 0},
      {4, 0, 3, 0, 1, 2}, {5, 0, 2, 0, -1, 0}, {6, 0, 2, 0, -1, 0}, {7, 0, 4, 0, -1, 0},
  };
  for (const auto& p : panels) {
    SCOPED_TRACE(p.panel);
    const size_t i = static_cast<size_t>(p.panel);
    EXPECT_FLOAT_EQ(strip().mPrePauses[i], p.prePause);
    EXPECT_FLOAT_EQ(strip().mDurations[i], p.duration);
    EXPECT_FLOAT_EQ(strip().mPostPauses[i], p.postPause);
    EXPECT_EQ(strip().mTransitions[i], p.transition);
    EXPECT_EQ(strip().mCameraShakes[i], p.shake);
  }
  EXPECT_EQ(strip().mTextures[5], strip().mTextures[7]) << "the close-ups share the last picture";
  EXPECT_NE(strip().mTextures[4], strip().mTextures[5]);
}

// The first panel's upper half: its sky along the top, the sunlit top of the ground below.
TEST_F(ComicStripTest, TheFirstPanelIsOnShowUnderItsStartFraming) {
  open();
  // Drawn straight after opening, well within panel 0's pause of 4 seconds, so the camera has not
  // yet left its start framing.
  const Image image = drawFrame();
  const struct {
    const char* name;
    int x, y;
    int r, g, b;
  } pixels[] = {{"sky", 20, 4, 107, 165, 207}, {"ground", 20, 48, 185, 151, 124}};
  for (const auto& p : pixels) {
    SCOPED_TRACE(p.name);
    const uint8_t* pixel = image.at(p.x, p.y);
    EXPECT_NEAR(pixel[0], p.r, 12);
    EXPECT_NEAR(pixel[1], p.g, 12);
    EXPECT_NEAR(pixel[2], p.b, 12);
  }
}

TEST_F(ComicStripTest, LeftAloneTheStripPlaysToItsEndThenOpensTheLevelSelect) {
  open();
  float seconds = 0;
  // Stops at 120 simulated seconds if the strip never ends; the level select check below then
  // fails.
  while (seconds < 120 && top() == Zelvo::ST_ComicStrip) {
    frame(0.1f);
    seconds += 0.1f;
  }
  // The camera work alone takes 12 + 6 + 3 + 2 + 3 + 2 + 2 + 4 = 34 seconds.
  EXPECT_GT(seconds, 34.0f);
  settle();
  EXPECT_EQ(top(), Zelvo::ST_LevelSelect);
  EXPECT_EQ(comic(), nullptr);
}

TEST_F(ComicStripTest, ATapDuringATransitionLeavesAtOnce) {
  open();
  tapOnce();
  ASSERT_NE(strip().mTransition, nullptr) << "the first panel's fade";
  tapOnce();
  // The screen may already be gone or still be on the stack marked as done; both are accepted. The
  // null test must come first, as it protects the read of mDone.
  EXPECT_TRUE(comic() == nullptr || comic()->mDone);
  settle();
  EXPECT_EQ(top(), Zelvo::ST_LevelSelect);
}

// Two single taps bring the strip to three started panels, then two fingers in one frame must give
// 3 + 2 = 5. The count is per new press, so ten more frames with both fingers held leave it at 5.
TEST_F(ComicStripTest, EachNewFingerAdvancesOnceAndAHeldFingerOnlyOnce) {
  open();
  tapOnce();
  runUntilPanel(2);
  tapOnce();
  runUntilPanel(3);
  // Panels 3 and 4 follow directly: two fingers in one frame start both.
  down(1);
  down(2);
  frame();
  EXPECT_EQ(strip().mPanelsStarted, 5);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(strip().mPanelsStarted, 5) << "held fingers do not advance again";
  up(1);
  up(2);
  frame();
  EXPECT_EQ(top(), Zelvo::ST_ComicStrip);
}

// The probe lies beneath the strip to show what a second pop would remove. Both key presses come
// before a frame runs, so the second one must have no effect.
TEST_F(ComicStripTest, TheBackKeyPopsTheStripAloneOnce) {
  push({kProbe});
  open();
  comic()->backKeyPressed();
  comic()->backKeyPressed();
  frame();
  frame();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{kProbe});
}

TEST_F(ComicStripTest, TheRestartRebuildsTheStackFromTheFirstPanel) {
  push({kProbe});
  open();
  tapOnce();
  // A running transition gives the restart something to clear, which the null check at the end
  // relies on.
  ASSERT_NE(strip().mTransition, nullptr);
  const Orvane::Widget::WidgetActionRet ret = {};
  comic()->handleEvent(Screen_ComicStrip::W_Restart, ret,
                       comic()->mWidgetMgr->getWidget(Screen_ComicStrip::W_Restart));
  settle();
  // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{kProbe, Zelvo::ST_ComicStrip}));
  EXPECT_EQ(strip().mPanelsStarted, 1);
  EXPECT_EQ(strip().mTransition, nullptr);
  EXPECT_FALSE(comic()->mDone);
}

}  // namespace
}  // namespace ZelvoTest
