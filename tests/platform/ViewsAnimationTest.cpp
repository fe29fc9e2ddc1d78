// Animations on the frame clock: values on the way, curves, chains, completions that run once, and
// views that go away while they move.
#include <gtest/gtest.h>

#include <memory>

#include "views/View.h"
#include "views/ViewWindow.h"

namespace {

using namespace ZelvoPlatform;

// One curve sampled at one moment; progress is the share of the way from the old value to the new
// one.
struct MidwayCase {
  const char* name;
  View::AnimationCurve curve;
  double elapsed;  // of one second
  float progress;
};

class ViewsAnimationMidway : public ::testing::TestWithParam<MidwayCase> {};

TEST_P(ViewsAnimationMidway, ShowsTheCurvesProgress) {
  const MidwayCase& c = GetParam();
  View view(ViewRect{0, 0, 100, 50});
  // The block runs inside animate, and its setters give the targets. Each property starts from the
  // view's value before the block: alpha 1, the frame from the constructor, no rotation, scale 1
  // and a clear background.
  View::animate(view, 1.0, c.curve, [&view] {
    view.setAlpha(0);
    view.setFrame({200, 100, 50, 50});
    view.setTransform({2, 3, 1});
    view.setBackgroundColor({1, 0, 0, 1});
  });
  // Where it goes is known at once; the screen follows the clock.
  EXPECT_FLOAT_EQ(view.alpha(), 0);
  EXPECT_FLOAT_EQ(view.frame().x, 200);
  // The animation lasts one second, so the elapsed seconds are also the fraction of its time.
  view.tick(c.elapsed);
  const float p = c.progress;
  EXPECT_NEAR(view.presentedAlpha(), 1 - p, 1e-5);
  EXPECT_NEAR(view.presentedFrame().x, 200 * p, 1e-3);
  // The width goes from 100 to 50: at a progress of 0.25 it shows 87.5.
  EXPECT_NEAR(view.presentedFrame().width, 100 - 50 * p, 1e-3);
  EXPECT_NEAR(view.presentedTransform().rotation, 2 * p, 1e-5);
  EXPECT_NEAR(view.presentedTransform().scaleX, 1 + 2 * p, 1e-5);
  EXPECT_NEAR(view.presentedBackgroundColor().a, p, 1e-5);
  EXPECT_TRUE(view.isAnimating());
}

// The ease values follow 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, and at 0.75 it
// is 1.6875 - 0.84375 = 0.84375. Both curves pass through one half at the middle.
const MidwayCase kMidwayCases[] = {
    {"linearQuarter", View::AC_Linear, 0.25, 0.25f},
    {"linearHalf", View::AC_Linear, 0.5, 0.5f},
    {"easeInOutQuarter", View::AC_EaseInOut, 0.25, 0.15625f},
    {"easeInOutHalf", View::AC_EaseInOut, 0.5, 0.5f},
    {"easeInOutThreeQuarters", View::AC_EaseInOut, 0.75, 0.84375f},
};

INSTANTIATE_TEST_SUITE_P(Cases, ViewsAnimationMidway, ::testing::ValuesIn(kMidwayCases),
                         [](const ::testing::TestParamInfo<MidwayCase>& info) { return info.param.name; });

// One block changes two views, the root and its child, and a single completion answers for both.
TEST(ViewsAnimation, CompletionRunsOnceWhenTheLastPropertyArrives) {
  auto root = std::make_shared<View>(ViewRect{0, 0, 320, 480});
  auto panel = std::make_shared<View>(ViewRect{16, 73, 288, 335});
  root->addSubview(panel);
  int completed = 0;
  View::animate(
      *root, 0.3, View::AC_Linear,
      [&] {
        root->setBackgroundColor({0, 0, 0, 0.6f});
        panel->setAlpha(0.5f);
      },
      [&completed] { ++completed; });
  root->tick(0.2);
  EXPECT_EQ(completed, 0);
  // The clock is now at 0.4 of 0.3 seconds. Ticking the root also moves the panel below it.
  root->tick(0.2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(panel->isAnimating());
  EXPECT_FLOAT_EQ(panel->presentedAlpha(), 0.5f);
  root->tick(1);
  EXPECT_EQ(completed, 1);
}

// Neither case needs a tick: an empty block has nothing to wait for, and a duration of 0 puts the
// new value on screen at once. The completion has run by the time animate returns.
TEST(ViewsAnimation, NothingToAnimateCompletesAtOnce) {
  View view(ViewRect{0, 0, 10, 10});
  int completed = 0;
  View::animate(
      view, 1, View::AC_Linear, [] {}, [&completed] { ++completed; });
  EXPECT_EQ(completed, 1);
  View::animate(
      view, 0, View::AC_Linear, [&view] { view.setAlpha(0.25f); }, [&completed] { ++completed; });
  EXPECT_EQ(completed, 2);
  EXPECT_FALSE(view.isAnimating());
  EXPECT_FLOAT_EQ(view.presentedAlpha(), 0.25f);
}

TEST(ViewsAnimation, ChainedStepsRunOneAfterTheOther) {
  // The post dialog's arrival: grow past the size, shrink under it, settle.
  View panel(ViewRect{0, 0, 100, 100});
  // Set outside an animate block, so it applies at once and is the starting point of the first
  // step.
  panel.setTransform({0, 0.3f, 0.3f});
  bool settled = false;
  View::animate(
      panel, 0.2, View::AC_Linear,
      [&] {
        panel.setTransform({0, 1.1f, 1.1f});
      },
      [&] {
        // The next step is started from within the completion, while the tick that ended the first
        // step is still running.
        View::animate(
            panel, 0.13, View::AC_Linear,
            [&] {
              panel.setTransform({0, 0.9f, 0.9f});
            },
            [&] { settled = true; });
      });
  panel.tick(0.1);
  // Halfway from 0.3 to 1.1.
  EXPECT_NEAR(panel.presentedTransform().scaleX, 0.7f, 1e-5);
  panel.tick(0.1);
  // The first step has just ended and the second has not moved yet, so both agree on 1.1.
  EXPECT_NEAR(panel.presentedTransform().scaleX, 1.1f, 1e-5);
  EXPECT_FALSE(settled);
  panel.tick(0.065);
  // 0.065 is half of 0.13, and halfway from 1.1 to 0.9 is 1.0.
  EXPECT_NEAR(panel.presentedTransform().scaleX, 1.0f, 1e-5);
  panel.tick(0.1);
  EXPECT_TRUE(settled);
  EXPECT_NEAR(panel.presentedTransform().scaleX, 0.9f, 1e-5);
}

TEST(ViewsAnimation, ANewAnimationStartsWhereTheOldOneHadGot) {
  View view(ViewRect{0, 0, 10, 10});
  int firstDone = 0;
  View::animate(
      view, 1, View::AC_Linear, [&] { view.setAlpha(0); }, [&] { ++firstDone; });
  view.tick(0.5);
  // The new animation must begin at the 0.5 on screen, not at the 0 the first one was heading for,
  // or the view would jump. Half a second later it is halfway from 0.5 to 1, at 0.75.
  View::animate(view, 1, View::AC_Linear, [&] { view.setAlpha(1); });
  EXPECT_EQ(firstDone, 1);  // overtaken counts as ended
  EXPECT_NEAR(view.presentedAlpha(), 0.5f, 1e-5);
  view.tick(0.5);
  EXPECT_NEAR(view.presentedAlpha(), 0.75f, 1e-5);
  view.tick(1);
  EXPECT_EQ(firstDone, 1);
}

TEST(ViewsAnimation, FinishingJumpsToTheEnd) {
  View view(ViewRect{0, 0, 10, 10});
  int completed = 0;
  View::animate(
      view, 1, View::AC_EaseInOut,
      [&] {
        view.setFrame({50, 0, 10, 10});
      },
      [&] { ++completed; });
  view.tick(0.1);
  // Finishing runs the completion within the call, and the later tick must not run it again.
  view.finishAnimations();
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(view.presentedFrame().x, 50);
  view.tick(1);
  EXPECT_EQ(completed, 1);
}

TEST(ViewsAnimation, AViewRemovedOnTheWayDropsItsAnimationsAndTheirCompletion) {
  auto root = std::make_shared<View>(ViewRect{0, 0, 320, 480});
  std::weak_ptr<View> watch;
  bool completed = false;
  {
    auto panel = std::make_shared<View>(ViewRect{0, 0, 100, 100});
    root->addSubview(panel);
    watch = panel;
    // A raw pointer, since a shared one held by the lambdas would be a further share in the panel
    // and watch could not show that the tree let it go.
    View* raw = panel.get();
    // The completion refers to the panel as the post dialog's do; it must not run once it is gone.
    View::animate(
        *panel, 1, View::AC_Linear, [raw] { raw->setAlpha(0); },
        [raw, &completed] {
          raw->tag = 1;
          completed = true;
        });
  }
  root->tick(0.5);
  // With the block closed, the root holds the last lasting share. The one from lock() keeps the
  // panel alive through the call and goes at the end of the statement.
  watch.lock()->removeFromSuperview();
  EXPECT_TRUE(watch.expired());
  root->tick(1);
  EXPECT_FALSE(completed);
}

TEST(ViewsAnimation, ACompletionMayRemoveTheViewItAnimated) {
  ViewWindow window({0, 0, 320, 480});
  bool cleanedUp = false;
  std::weak_ptr<View> watch;
  {
    auto sheet = std::make_shared<View>(ViewRect{0, 0, 320, 480});
    auto other = std::make_shared<View>(ViewRect{0, 0, 320, 480});
    window.addSubview(sheet);
    window.addSubview(other);
    watch = sheet;
    View* raw = sheet.get();
    // Fading out and then leaving, as a dialog hides; the later root still steps that frame.
    View::animate(
        *sheet, 0.3, View::AC_Linear, [raw] { raw->setAlpha(0); },
        [raw, &cleanedUp] {
          // The window holds the last lasting share in the sheet by then, so this call gives it up
          // while the sheet's own completion is running.
          raw->removeFromSuperview();
          cleanedUp = true;
        });
    View::animate(*other, 0.3, View::AC_Linear, [&other] { other->setAlpha(0.5f); });
  }
  // One tick ends both animations. The first view leaves the window's list in the middle of it,
  // and the second must still be stepped to its end, neither skipped nor left halfway.
  window.tick(0.4);
  EXPECT_TRUE(cleanedUp);
  EXPECT_TRUE(watch.expired());
  ASSERT_EQ(window.subviews().size(), 1u);
  EXPECT_FALSE(window.subviews()[0]->isAnimating());
}

}  // namespace
