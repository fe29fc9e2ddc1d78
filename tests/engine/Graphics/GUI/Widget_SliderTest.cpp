// Sliders: where a finger puts the handle (the travel, the grab offset, a jump, the ends), the
// stepped value and its reports, the orientation of the track, and what is drawn where.
#include "Graphics/GUI/Widget_Slider.h"

#include <gtest/gtest.h>

#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Color;
using Orvane::Vector2;
using Orvane::Widget_Slider;
using namespace WidgetTest;

// Each texture gets its own number, so quadsOf can pick one part of the slider out of all the
// quads drawn.
const unsigned kWidgetSliderBackground = 5;
const unsigned kHandle = 6;
const unsigned kStep = 7;
const unsigned kLine = 8;

// A 200 x 40 slider (id 9) at (160, 100) with a 40 x 40 handle, so the handle travels 160 pixels
// (80..240), over a scripted button (id 8) that takes what the slider refuses.
struct SliderRig {
  // The button goes in first and the slider last, both with priority 0; the tests rely on the
  // slider being offered the finger before the button is.
  explicit SliderRig(Orvane::WidgetOrientation orientation = Orvane::WO_PORTRAIT) {
    rig.add(WidgetSpec{8, Vector2(160, 100), Vector2(200, 200), 0, button()});
    slider = new Widget_Slider(9, Vector2(160, 100), Vector2(200, 40));
    slider->mOrientation = orientation;
    slider->setHandleSize(Vector2(40, 40));
    rig.manager.addWidget(slider, 0);
  }
  // Each down or move is followed by one update, so a single call gives the slider one chance to
  // place the handle and to report.
  void down(float x, float y = 100) {
    rig.manager.touchDown(1, Vector2(x, y));
    rig.manager.update(1.0f / 60);
  }
  void moveTo(float x, float y = 100) {
    rig.manager.touchMoved(1, Vector2(x, y), Vector2());
    rig.manager.update(1.0f / 60);
  }
  // No row expects -1, so a report that never came fails the comparison instead of passing as a
  // start of 0.
  float lastReport() const { return rig.handler.mEvents.empty() ? -1 : rig.handler.mEvents.back().float1; }

  Rig rig;
  Widget_Slider* slider;
};

// With the travel from 80 to 240, the expected fraction is (x - 80) / 160, held within 0 and 1. A
// touch at 140 gives 60 / 160 = 0.375, while 280 stays at 1 and 40 stays at 0.
TEST(Widget_SliderTest, TheFingerPlacesTheHandleAlongTheTravel) {
  const struct {
    const char* name;
    std::vector<float> xs;  // the down, then moves
    float fraction;
  } cases[] = {
      {"80 right of the centre is the end", {240}, 1},
      {"120 right is still the end", {240, 280}, 1},
      {"the centre is the middle", {160}, 0.5f},
      {"80 left is the start", {80}, 0},
      {"past the start", {70, 40}, 0},
      {"a touch off the handle", {140}, 0.375f},
  };
  for (const auto& c : cases) {
    // A new rig for each row puts the handle back at fraction 0 and leaves no finger or report
    // from the row before.
    SliderRig s;
    s.down(c.xs[0]);
    for (size_t i = 1; i < c.xs.size(); ++i) s.moveTo(c.xs[i]);
    EXPECT_FLOAT_EQ(s.slider->mFraction, c.fraction) << c.name;
    EXPECT_NEAR(s.lastReport(), c.fraction, 0.001f) << c.name;
    // The drag goes on outside the rectangle: the slider keeps the finger.
    EXPECT_TRUE(s.slider->isHoldingFinger()) << c.name;
  }
}

TEST(Widget_SliderTest, AGrabNearTheHandleKeepsItsOffsetAndAFarTouchJumps) {
  // Whole quarters, so the stepped handle stands exactly at the fraction.
  SliderRig s;
  s.slider->mStep = 0.25f;
  s.slider->mFraction = 0.5f;
  // Fraction 0.5 puts the handle's centre at 160 and its edges at 140 and 180, so a finger at 150
  // lands on it. The offset is 150 - 160 = -10, and the handle must not move yet.
  s.down(150);
  EXPECT_EQ(s.slider->mGrabOffset, Vector2(-10, 0));
  EXPECT_FLOAT_EQ(s.slider->mFraction, 0.5f);
  s.moveTo(190);
  // The handle's centre stays 10 pixels right of the finger.
  EXPECT_FLOAT_EQ(s.slider->mFraction, 0.75f);
  // The release takes effect within touchUp itself: no update runs before the check that the
  // finger is gone.
  s.rig.manager.touchUp(1, Vector2());
  EXPECT_FALSE(s.slider->isHoldingFinger());

  SliderRig far;
  far.slider->mStep = 0.25f;
  far.slider->mFraction = 0.5f;
  // 220 is 60 pixels from the handle's centre, beyond its half width of 20, so the handle jumps
  // under the finger with no offset: (220 - 80) / 160 = 0.875. That is no whole quarter, which
  // shows that mFraction keeps the unsnapped place.
  far.down(220);
  EXPECT_EQ(far.slider->mGrabOffset, Vector2(0, 0));
  EXPECT_FLOAT_EQ(far.slider->mFraction, 0.875f);
}

TEST(Widget_SliderTest, AFingerAtRestStillReportsEveryFrame) {
  SliderRig s;
  s.slider->mStep = 0.25f;
  s.down(200);
  // The down already ran one update, so three more make four reports, although the finger never
  // moves. Each carries (200 - 80) / 160 = 0.75, and the update after the release must add none.
  for (int i = 0; i < 3; ++i) s.rig.manager.update(1.0f / 60);
  ASSERT_EQ(s.rig.handler.mEvents.size(), 4u);
  for (const auto& ret : s.rig.handler.mEvents) EXPECT_FLOAT_EQ(ret.float1, 0.75f);
  s.rig.manager.touchUp(1, Vector2());
  s.rig.manager.update(1.0f / 60);
  EXPECT_EQ(s.rig.handler.mEvents.size(), 4u);
}

// The raw value is minimum + fraction * (maximum - minimum), cut to whole steps towards zero. In
// the fourth row -1 + 0.1 * 2 = -0.8 becomes -0.5, and in the last -0.4 becomes 0; rounding down
// would give -1 and -0.5 instead.
TEST(Widget_SliderTest, TheValueIsSnappedTowardsZeroToWholeSteps) {
  const struct {
    float minimum, maximum, step, fraction, value;
  } cases[] = {
      {0, 1, 0.25f, 0.6f, 0.5f},  {0, 1, 0.25f, 0.75f, 0.75f}, {0, 10, 1, 0.55f, 5},
      {-1, 1, 0.5f, 0.1f, -0.5f}, {-1, 1, 0.5f, 0.3f, 0},
  };
  for (const auto& c : cases) {
    Widget_Slider slider(9, Vector2(160, 100), Vector2(200, 40));
    slider.mMinimum = c.minimum;
    slider.mMaximum = c.maximum;
    slider.mStep = c.step;
    slider.mFraction = c.fraction;
    EXPECT_FLOAT_EQ(slider.getValue(), c.value) << c.fraction;
    // Half a step above a value of 0 or more is cut back to that value, as 0.625 goes to 0.5.
    // Above a negative value the cut goes the other way: -0.5 + 0.25 = -0.25 becomes 0, one whole
    // step higher.
    slider.setValue(c.value + c.step * 0.5f);
    EXPECT_FLOAT_EQ(slider.getValue(), c.value + (c.value >= 0 ? 0 : c.step)) << c.fraction;
  }
}

TEST(Widget_SliderTest, WithoutAPositiveStepOrARangeTheValueIsNotSnappedOrDivided) {
  Widget_Slider slider(9, Vector2(160, 100), Vector2(200, 40));
  // A step of 0 turns the snapping off, so 0.37 comes back unchanged rather than being divided by
  // the step.
  slider.mStep = 0;
  slider.setValue(0.37f);
  EXPECT_FLOAT_EQ(slider.mFraction, 0.37f);
  EXPECT_FLOAT_EQ(slider.getValue(), 0.37f);
  // With both limits equal the range is 0 and no fraction can be worked out from it. Comparing
  // with exactly 0 also rules out NaN, which equals nothing.
  slider.mMaximum = slider.mMinimum;
  slider.setValue(0.5f);
  EXPECT_EQ(slider.mFraction, 0);
  EXPECT_EQ(slider._steppedFraction(), 0);
}

TEST(Widget_SliderTest, AStepperSliderDrawsTheHandleAtTheSteppedValue) {
  Widget_Slider slider(9, Vector2(160, 100), Vector2(200, 40));
  slider.setHandleSize(Vector2(40, 30));
  slider.mHandleTexture = testTexture(kHandle);
  slider.mBGTexture = testTexture(kWidgetSliderBackground);
  slider.mStep = 0.25f;
  // 0.6 is drawn at the stepped 0.5, so the handle's centre is at 160. Unsnapped it would be at 80
  // + 0.6 * 160 = 176. The draw offset of 5 moves the handle and the background down together.
  slider.mFraction = 0.6f;
  slider.mDrawOffset = Vector2(0, 5);
  const std::vector<QueuedQuad> quads = drawnQuads(slider);
  const std::vector<QueuedQuad> handle = quadsOf(quads, kHandle);
  ASSERT_EQ(handle.size(), 1u);
  EXPECT_NEAR(handle[0].centre.x, 160, 1e-3);
  EXPECT_NEAR(handle[0].centre.y, 105, 1e-3);
  EXPECT_EQ(handle[0].size, Vector2(40, 30));
  const std::vector<QueuedQuad> background = quadsOf(quads, kWidgetSliderBackground);
  ASSERT_EQ(background.size(), 1u);
  EXPECT_EQ(background[0].centre, Vector2(160, 105));
  EXPECT_EQ(background[0].size, Vector2(200, 40));
  EXPECT_TRUE(colorIs(background[0].color, Color::White));
}

TEST(Widget_SliderTest, ADisabledSliderTakesNoFingerAndDrawsGreyAndTranslucent) {
  SliderRig s;
  s.slider->setEnabled(false);
  s.down(200);
  s.rig.manager.touchUp(1, Vector2());
  s.rig.manager.update(1.0f / 60);
  // The journal names only widget 8: the disabled slider refuses the finger, and the button below
  // gets the whole conversation.
  EXPECT_EQ(reportsOnly(s.rig.journal), Journal({"FE_DOWN 8", "FE_UP 8", "event 8"}));
  EXPECT_EQ(s.slider->mFraction, 0);
  s.slider->mHandleTexture = testTexture(kHandle);
  const std::vector<QueuedQuad> handle = quadsOf(drawnQuads(*s.slider), kHandle);
  ASSERT_EQ(handle.size(), 1u);
  EXPECT_TRUE(colorIs(handle[0].color, Color(96, 96, 96, 96)));
}

TEST(Widget_SliderTest, AFingerStartedElsewhereNeverReachesIt) {
  SliderRig s;
  // The finger starts at y 300, below the slider and below the button, which ends at 200. Moving
  // onto them later must not hand it over, and the empty event list covers both widgets.
  s.rig.manager.touchDown(1, Vector2(160, 300));
  s.rig.manager.update(1.0f / 60);
  s.moveTo(200);
  EXPECT_FALSE(s.slider->isHoldingFinger());
  EXPECT_TRUE(s.rig.handler.mEvents.empty());
}

TEST(Widget_SliderTest, ALandscapeTrackRunsDownTheScreen) {
  SliderRig s(Orvane::WO_LANDSCAPE_UP);
  // Its rectangle stands 40 wide and 200 tall now.
  s.down(165, 180);
  // The travel now runs along y from 20 to 180, so 180 is the end and 60 gives 40 / 160 = 0.25.
  // The 5 pixels sideways in the down at x 165 do not count.
  EXPECT_FLOAT_EQ(s.slider->mFraction, 1);
  s.moveTo(160, 60);
  EXPECT_FLOAT_EQ(s.slider->mFraction, 0.25f);
  s.slider->mHandleTexture = testTexture(kHandle);
  // A quarter step leaves 0.25 as it is, so the drawn handle stands exactly at y 60.
  s.slider->mStep = 0.25f;
  const std::vector<QueuedQuad> handle = quadsOf(drawnQuads(*s.slider), kHandle);
  ASSERT_EQ(handle.size(), 1u);
  // Turned by 90 degrees, its box is still 40 x 40, 40 pixels above the centre.
  EXPECT_NEAR(handle[0].centre.x, 160, 1e-3);
  EXPECT_NEAR(handle[0].centre.y, 60, 1e-3);
}

// A handle of 200 in a slider of 200 leaves a travel of 0, which cannot be divided by. The
// fraction becomes 0.5 wherever the finger is, even 80 pixels right of the centre.
TEST(Widget_SliderTest, AHandleAsWideAsTheSliderStaysCentred) {
  SliderRig s;
  s.slider->setHandleSize(Vector2(200, 40));
  EXPECT_EQ(s.slider->mTravelLength, 0);
  s.down(240);
  EXPECT_FLOAT_EQ(s.slider->mFraction, 0.5f);
  EXPECT_NEAR(s.lastReport(), 0.5f, 0.001f);
}

TEST(Widget_SliderTest, TheFractionMovesAtMostTheMaximumChangePerStep) {
  SliderRig s;
  // The finger asks for fraction 1 at once, but each update may add no more than 0.25. The second
  // update brings 0.5 with the finger at rest, so the handle goes on catching up without a move.
  s.slider->mMaxChange = 0.25f;
  s.down(240);
  EXPECT_FLOAT_EQ(s.slider->mFraction, 0.25f);
  s.rig.manager.update(1.0f / 60);
  EXPECT_FLOAT_EQ(s.slider->mFraction, 0.5f);
}

// A count of n divides the travel into n parts and needs n + 1 marks, so 4 gives five marks 40
// pixels apart. Above 1000 parts no more marks are added, and 0 or a negative count gives none,
// though the line is still drawn.
TEST(Widget_SliderTest, StepMarksSpanTheTravelAndTheirCountIsCappedForDrawing) {
  const struct {
    int count;
    size_t marks;
  } cases[] = {{4, 5}, {1, 2}, {1000, 1001}, {5000, 1001}, {0, 0}, {-3, 0}};
  for (const auto& c : cases) {
    Widget_Slider slider(9, Vector2(160, 100), Vector2(200, 40));
    slider.setHandleSize(Vector2(40, 40));
    slider.setStepSize(Vector2(6, 12));
    slider.mStepTexture = testTexture(kStep);
    slider.mLineTexture = testTexture(kLine);
    slider.mDrawSteps = true;
    slider.mStepMarkCount = c.count;
    // An offset of 50 would put the marks and the line at y 150 if they followed it; both are
    // expected at 100.
    slider.mDrawOffset = Vector2(0, 50);
    const std::vector<QueuedQuad> quads = drawnQuads(slider);
    const std::vector<QueuedQuad> marks = quadsOf(quads, kStep);
    ASSERT_EQ(marks.size(), c.marks) << c.count;
    if (!marks.empty()) {
      // From one end of the travel to the other, not following the draw offset.
      EXPECT_NEAR(marks.front().centre.x, 80, 1e-3) << c.count;
      EXPECT_NEAR(marks.back().centre.x, 240, 1e-3) << c.count;
      EXPECT_NEAR(marks.front().centre.y, 100, 1e-3) << c.count;
      EXPECT_EQ(marks.front().size, Vector2(6, 12)) << c.count;
    }
    const std::vector<QueuedQuad> line = quadsOf(quads, kLine);
    ASSERT_EQ(line.size(), 1u) << c.count;
    EXPECT_EQ(line[0].centre, Vector2(160, 100)) << c.count;
    EXPECT_NEAR(line[0].size.x, 160, 1e-3) << c.count;
    EXPECT_NEAR(line[0].size.y, 4, 1e-3) << c.count;
  }
  // Without a step texture given there are no marks and no line.
  Widget_Slider plain(9, Vector2(160, 100), Vector2(200, 40));
  // The two textures are set straight into their fields, but mDrawSteps keeps its default and
  // nothing is drawn. With no handle or background texture either, the list of quads must be
  // empty.
  plain.mStepTexture = testTexture(kStep);
  plain.mLineTexture = testTexture(kLine);
  EXPECT_TRUE(drawnQuads(plain).empty());
  EXPECT_EQ(plain.mStepMarkCount, 1000);
}

TEST(Widget_SliderTest, ResetForgetsTheFinger) {
  SliderRig s;
  s.down(200);
  s.rig.manager._clearFingers();
  EXPECT_FALSE(s.slider->isHoldingFinger());
  // An update with no finger left must simply run through; nothing is checked after it.
  s.rig.manager.update(1.0f / 60);
}

}  // namespace
