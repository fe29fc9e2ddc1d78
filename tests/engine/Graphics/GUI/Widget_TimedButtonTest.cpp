// Timed buttons: the countdown's reports through a real manager, presses that start, stop or do
// nothing, the silent stop of setEnabled, and the ring and sectors drawn for real and read back.
#include "Graphics/GUI/Widget_TimedButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Graphics/GLTestFixture.h"
#include "Graphics/SpriteBatch.h"
#include "ScopedRestore.h"
#include "Utilities/ScreenCoord.h"
#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Color;
using Orvane::Vector2;
using Orvane::Widget_TimedButton;
using namespace WidgetTest;

// The button (id 5, 60 x 60 at (100, 100)) over a scripted button (id 8) that takes what it refuses.
struct TimedRig {
  explicit TimedRig(float timeLeft, float maxTime = 10) {
    rig.add(WidgetSpec{8, Vector2(100, 100), Vector2(60, 60), 0, button()});
    timed = new Widget_TimedButton(5, Vector2(100, 100), Vector2(60, 60));
    timed->mTimeLeft = timeLeft;
    timed->mMaxTime = maxTime;
    timed->setEnabled(true);
    rig.manager.addWidget(timed, 0);
  }
  void press() {
    rig.manager.touchDown(1, Vector2(100, 100));
    rig.manager.update(0);
    rig.manager.touchUp(1, Vector2(100, 100));
  }
  // The report of one update, or none.
  bool report(float elapsed, Orvane::Widget::WidgetActionRet& ret) {
    const size_t before = rig.handler.mEvents.size();
    rig.manager.update(elapsed);
    if (rig.handler.mEvents.size() == before) return false;
    ret = rig.handler.mEvents.back();
    return true;
  }

  Rig rig;
  Widget_TimedButton* timed;
};

TEST(Widget_TimedButtonTest, ATenSecondRunReportsEveryFrameAndExpires) {
  TimedRig t(10);
  t.press();
  ASSERT_EQ(t.rig.handler.mEvents.size(), 1u);
  // The press's own update had no time to count down.
  EXPECT_TRUE(t.rig.handler.mEvents[0].flag);
  EXPECT_EQ(t.rig.handler.mEvents[0].int1, 1);
  EXPECT_FLOAT_EQ(t.rig.handler.mEvents[0].float1, 10);

  Orvane::Widget::WidgetActionRet ret;
  ASSERT_TRUE(t.report(1.0f / 60, ret));
  EXPECT_FALSE(ret.flag);
  EXPECT_EQ(ret.int1, 1);
  EXPECT_NEAR(ret.float1, 10 - 1.0f / 60, 1e-5);
  EXPECT_LT(ret.float2, 1);
  EXPECT_GT(ret.float2, 0.99f);

  ASSERT_TRUE(t.report(4, ret));
  EXPECT_NEAR(ret.float1, 6 - 1.0f / 60, 1e-4);
  EXPECT_NEAR(ret.float2, 0.6f - 1.0f / 600, 1e-5);

  ASSERT_TRUE(t.report(7, ret));
  EXPECT_EQ(ret.int1, 0);
  EXPECT_EQ(ret.float1, 0);
  EXPECT_EQ(ret.float2, 0);
  EXPECT_FALSE(t.timed->mActive);
  EXPECT_FALSE(t.timed->mRunning);
  EXPECT_FALSE(t.report(1, ret));

  // Inactive now: the finger goes to the button below.
  t.rig.journal.clear();
  t.press();
  EXPECT_EQ(reportsOnly(t.rig.journal), Journal({"FE_DOWN 8", "FE_UP 8"}));
}

TEST(Widget_TimedButtonTest, ASecondPressStopsAndReportsOnceMore) {
  TimedRig t(10);
  t.press();
  Orvane::Widget::WidgetActionRet ret;
  ASSERT_TRUE(t.report(1, ret));
  t.press();
  const Orvane::Widget::WidgetActionRet stop = t.rig.handler.mEvents.back();
  EXPECT_TRUE(stop.flag);
  EXPECT_EQ(stop.int1, 0);
  EXPECT_FLOAT_EQ(stop.float1, 9);
  // The stop press's report already came; a stopped button is quiet and keeps its time.
  EXPECT_FALSE(t.report(1, ret));
  EXPECT_FLOAT_EQ(t.timed->mTimeLeft, 9);
  EXPECT_TRUE(t.timed->mActive);
}

TEST(Widget_TimedButtonTest, WithNoTimeLeftAPressIsTakenAndChangesNothing) {
  TimedRig t(0);
  t.press();
  EXPECT_EQ(reportsOnly(t.rig.journal), Journal({"FE_DOWN 5", "FE_UP 5"}));
  EXPECT_FALSE(t.timed->mRunning);
  EXPECT_TRUE(t.timed->mActive);
}

TEST(Widget_TimedButtonTest, SetEnabledFalseStopsSilentlyAndLeavesTheBaseFlag) {
  TimedRig t(10);
  t.press();
  t.timed->setEnabled(false);
  Orvane::Widget::WidgetActionRet ret;
  EXPECT_FALSE(t.report(1, ret));
  EXPECT_FALSE(t.timed->mRunning);
  EXPECT_FALSE(t.timed->mActive);
  EXPECT_TRUE(t.timed->mEnabled);
  EXPECT_FLOAT_EQ(t.timed->mTimeLeft, 10);
}

TEST(Widget_TimedButtonTest, AFullTimeThatIsNotPositiveReportsAShareOfZero) {
  for (float maxTime : {0.0f, -2.0f}) {
    TimedRig t(5, maxTime);
    t.press();
    Orvane::Widget::WidgetActionRet ret;
    ASSERT_TRUE(t.report(1, ret)) << maxTime;
    EXPECT_FLOAT_EQ(ret.float1, 4) << maxTime;
    EXPECT_EQ(ret.float2, 0) << maxTime;
    EXPECT_EQ(t.timed->_timeFraction(), 0) << maxTime;
  }
}

TEST(Widget_TimedButtonTest, TheBlinkCounterWrapsAfterSixteenReports) {
  TimedRig t(100);
  t.press();
  Orvane::Widget::WidgetActionRet ret;
  for (int i = 0; i < 14; ++i) t.report(0.01f, ret);
  EXPECT_EQ(t.timed->mBlinkCounter, 15);
  t.report(0.01f, ret);
  EXPECT_EQ(t.timed->mBlinkCounter, 0);
}

const Color kBlue(0, 0, 255, 255);
const Color kWhiteTexture(255, 255, 255, 255);

// The frame's alpha takes the blend too; only the colour shows.
::testing::AssertionResult rgbIs(const ZelvoTest::Image& image, int x, int y, const Color& c,
                                 int tolerance = 2) {
  const uint8_t* p = image.at(x, y);
  if (std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
      std::abs(p[2] - c.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at " << x << ", " << y << " " << int(p[0]) << " " << int(p[1]) << " " << int(p[2])
         << ", expected " << int(c.r) << " " << int(c.g) << " " << int(c.b);
}

class Widget_TimedButtonRenderTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  void SetUp() override {
    GraphicsGLTestBase::SetUp();
    if (HasFatalFailure()) return;
    Orvane::ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
  }

  // 40 x 40 at the centre: a disc of radius 20, the ring out to 24.
  Widget_TimedButton button(float timeLeft) {
    Widget_TimedButton b(5, Vector2(32, 32), Vector2(40, 40));
    b.setActiveTexture(testTexture(makeTexture(1, 1, {kBlue})));
    b.setInactiveTexture(testTexture(makeTexture(1, 1, {kWhiteTexture})));
    b.mMaxTime = 10;
    b.mTimeLeft = timeLeft;
    b.setEnabled(true);
    return b;
  }
  ZelvoTest::Image render(Widget_TimedButton& b) {
    glClear(GL_COLOR_BUFFER_BIT);
    Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Orvane::SpriteBatch batch;
    batch.setDefaultProjectionMatrix();
    batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    b.draw(&batch);
    batch.flush();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return readBack();
  }

  ZelvoTest::ScopedRestore<Orvane::Vector2> mScreenBefore{Orvane::ScreenCoord::sScreenSize};
};

TEST_F(Widget_TimedButtonRenderTest, AtHalfTimeTheElapsedSectorShadesHalfTheDiscOverTheButton) {
  Widget_TimedButton b = button(5);
  const ZelvoTest::Image image = render(b);
  // Black at 153 over blue leaves 255 x 102 / 255; shading under the quad would not show at all.
  const Color shaded(0, 0, 102, 255);
  int shadedLeft = 0, shadedRight = 0, plainLeft = 0, plainRight = 0, inside = 0;
  for (int y = 14; y < 50; ++y) {
    for (int x = 14; x < 50; ++x) {
      const float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
      if (dx * dx + dy * dy > 17 * 17 || std::fabs(dx) < 2) continue;
      ++inside;
      const bool left = dx < 0;
      if (rgbIs(image, x, y, shaded)) {
        ++(left ? shadedLeft : shadedRight);
      } else if (rgbIs(image, x, y, kBlue)) {
        ++(left ? plainLeft : plainRight);
      }
    }
  }
  EXPECT_EQ(shadedLeft + shadedRight + plainLeft + plainRight, inside);
  // Half the disc each, split down the middle.
  EXPECT_TRUE((shadedLeft == 0 && plainRight == 0) || (shadedRight == 0 && plainLeft == 0))
      << shadedLeft << " " << shadedRight << " " << plainLeft << " " << plainRight;
  EXPECT_EQ(shadedLeft + shadedRight, inside / 2);

  // The ring of time left: half of it, outside the quad, on the side the shade is not.
  const Color ring(63, 56, 18, 255);
  const bool ringLeft = shadedRight > 0;
  EXPECT_TRUE(rgbIs(image, ringLeft ? 10 : 53, 32, ring, 3));
  EXPECT_TRUE(rgbIs(image, ringLeft ? 53 : 10, 32, Color::Black));
  EXPECT_TRUE(rgbIs(image, 32, 4, Color::Black));
}

TEST_F(Widget_TimedButtonRenderTest, AnInactiveButtonShowsItsTextureWithoutSectors) {
  Widget_TimedButton b = button(5);
  b.setEnabled(false);
  const ZelvoTest::Image image = render(b);
  for (int x : {14, 30, 34, 49}) EXPECT_TRUE(rgbIs(image, x, 32, kWhiteTexture)) << x;
  EXPECT_TRUE(rgbIs(image, 10, 32, Color::Black));
  EXPECT_TRUE(rgbIs(image, 53, 32, Color::Black));
}

TEST_F(Widget_TimedButtonRenderTest, ARunningButtonFlashesOverTheWholeDisc) {
  Widget_TimedButton b = button(10);
  b.mRunning = true;
  b.mBlinkCounter = 0;
  const ZelvoTest::Image flash = render(b);
  b.mBlinkCounter = 3;
  const ZelvoTest::Image quiet = render(b);
  // A full time left: nothing elapsed, so only the flash changes the blue.
  EXPECT_TRUE(rgbIs(quiet, 24, 32, kBlue));
  EXPECT_TRUE(rgbIs(quiet, 40, 32, kBlue));
  EXPECT_FALSE(rgbIs(flash, 24, 32, kBlue));
  EXPECT_FALSE(rgbIs(flash, 40, 32, kBlue));
}

TEST_F(Widget_TimedButtonRenderTest, AnEmptyTextureSkipsTheQuadAndTheRing) {
  Widget_TimedButton b = button(5);
  b.setActiveTexture(Orvane::SharedPtr<Orvane::Texture>());
  const ZelvoTest::Image image = render(b);
  EXPECT_TRUE(rgbIs(image, 10, 32, Color::Black));
  EXPECT_TRUE(rgbIs(image, 53, 32, Color::Black));
}

}  // namespace
