// The score counter: the order in which positions roll, brake and settle, the number of positions,
// the braking time, the refusals and the at-once fallback, and where the digits are drawn.
#include "Graphics/GUI/Widget_ScoreCounter.h"

#include <gtest/gtest.h>

#include <climits>

#include "Text/TextManager.h"
#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Vector2;
using Orvane::Widget_ScoreCounter;
using namespace WidgetTest;

// Digit glyphs are drawn from this page, which is how the drawing tests find them among the queued
// quads.
const unsigned kWidgetScoreCounterPage = 902;

// Makes every digit look the same to the font, so positions on screen depend on the layout and not
// on which digit is shown.
class Widget_ScoreCounterTest : public ::testing::Test {
protected:
  void SetUp() override {
    mFonts.add("normal", testTexture(kWidgetScoreCounterPage));
    // Every digit is one 10 x 20 glyph.
    for (char n = '0'; n <= '9'; ++n)
      Orvane::TextManager::mDictionary[Orvane::TextManager::mCurrentLanguage][std::string(1, n)] = "a";
  }
  // The dictionary is static and would otherwise carry these entries into later tests.
  void TearDown() override { Orvane::TextManager::mDictionary.clear(); }

  // 90 x 40 at (160, 100): a text area 40 high, 100 pixels per second.
  static std::unique_ptr<Widget_ScoreCounter> counter(int value, int mode) {
    // These counters never join a manager, so the caller owns them and drives update itself.
    std::unique_ptr<Widget_ScoreCounter> widget(
        new Widget_ScoreCounter(9, Vector2(160, 100), Vector2(90, 40)));
    // Mode, font and area are set before the value because setValue starts the count: the first
    // position to roll is already chosen when it returns.
    widget->setFont("normal");
    widget->setBaseSize(Vector2(90, 40));
    widget->setMode(mode);
    EXPECT_TRUE(widget->setValue(value));
    return widget;
  }

  // "position digit phase" each time one of them changes, until the counter rests.
  static std::vector<std::string> run(Widget_ScoreCounter& widget, float step = 0.01f) {
    // Indexed by mPhase, so the order of the names has to follow the order of the enum.
    static const char* const phases[] = {"rolling", "braking", "settling"};
    std::vector<std::string> seen;
    Orvane::Widget::WidgetActionRet ret{};
    // The limit ends the loop if a counter never comes to rest. At the default step and 100 pixels
    // per second the text moves one pixel per step, small enough that no digit or phase is jumped
    // over.
    for (int i = 0; i < 10000; ++i) {
      std::string now = "rest";
      if (widget._counting())
        now = std::to_string(widget.mPosition) + " " + std::to_string(widget.mDigits[widget.mPosition]) +
              " " + phases[widget.mPhase];
      // The state is noted before the update, so the first entry is the one setValue left behind.
      // Repeated states are dropped, which makes the list independent of how many steps each one
      // lasts.
      if (seen.empty() || seen.back() != now) seen.push_back(now);
      if (now == "rest") break;
      // Counting is no event; update returns false all the way.
      EXPECT_FALSE(widget.update(step, ret));
    }
    return seen;
  }

  MetricFonts mFonts;
};

TEST_F(Widget_ScoreCounterTest, ModesCountThePositionsFromEitherEnd) {
  // Positions are numbered from the left, so in 305 the 5 is position 2. A position rolls up from
  // 0 and brakes when its target digit comes up; the 0 in the middle is already there and brakes
  // without rolling. The next position starts once the one before has settled.
  std::unique_ptr<Widget_ScoreCounter> lastFirst = counter(305, Widget_ScoreCounter::M_LAST_FIRST);
  EXPECT_EQ(run(*lastFirst), (std::vector<std::string>{
                                 "2 0 rolling", "2 1 rolling", "2 2 rolling", "2 3 rolling", "2 4 rolling",
                                 "2 5 braking", "2 5 settling", "1 0 braking", "1 0 settling", "0 0 rolling",
                                 "0 1 rolling", "0 2 rolling", "0 3 braking", "0 3 settling", "rest"}));
  EXPECT_EQ(lastFirst->mDigits, (std::vector<int>{3, 0, 5}));
  std::unique_ptr<Widget_ScoreCounter> firstLast = counter(305, Widget_ScoreCounter::M_FIRST_LAST);
  EXPECT_EQ(run(*firstLast), (std::vector<std::string>{
                                 "0 0 rolling", "0 1 rolling", "0 2 rolling", "0 3 braking", "0 3 settling",
                                 "1 0 braking", "1 0 settling", "2 0 rolling", "2 1 rolling", "2 2 rolling",
                                 "2 3 rolling", "2 4 rolling", "2 5 braking", "2 5 settling", "rest"}));
  EXPECT_EQ(firstLast->mDigits, (std::vector<int>{3, 0, 5}));
  // A new value counts again from zeros.
  ASSERT_TRUE(firstLast->setValue(21));
  // The number of positions follows the new value, so the third digit of 305 is gone before the
  // count starts.
  EXPECT_EQ(firstLast->mDigits, (std::vector<int>{0, 0}));
  EXPECT_EQ(run(*firstLast).front(), "0 0 rolling");
  EXPECT_EQ(firstLast->mDigits, (std::vector<int>{2, 1}));
}

TEST_F(Widget_ScoreCounterTest, OnePositionPerDecimalDigit) {
  // The sign takes no position. INT_MIN is the hard case: its ten digits have to be counted
  // although its positive counterpart does not fit into an int.
  const struct {
    int value;
    int lastPosition;
  } cases[] = {{0, 0}, {9, 0}, {-9, 0}, {10, 1}, {-10, 1}, {305, 2}, {99999, 4}, {INT_MAX, 9}, {INT_MIN, 9}};
  for (const auto& c : cases)
    EXPECT_EQ(Widget_ScoreCounter::_lastPositionOf(c.value), c.lastPosition) << c.value;
  EXPECT_EQ(counter(10, 0)->mDigits.size(), 2u);
  EXPECT_EQ(counter(7, 0)->mDigits.size(), 1u);
}

TEST_F(Widget_ScoreCounterTest, BrakingCoversTheAreaIn2AOverSpeed) {
  std::unique_ptr<Widget_ScoreCounter> widget = counter(1, 0);
  // The speed may change after the value is set; the braking below uses the new one.
  widget->setSpeed(200);
  Orvane::Widget::WidgetActionRet ret{};
  while (widget->mPhase != Widget_ScoreCounter::P_BRAKING) widget->update(0.001f, ret);
  // Stopping from speed v over the area height A takes v x v / 2A: 200 x 200 / 80 = 500. The time
  // is then v divided by that, 200 / 500 = 0.4 seconds, which is the same as 2A / v.
  EXPECT_FLOAT_EQ(widget->mBraking, 200.0f * 200 / 80);
  // From half the area below the centre to half above it.
  widget->update(0.0f, ret);
  // An update of no time moves nothing but works out the offset, so the start of the braking can
  // be read exactly.
  EXPECT_NEAR(widget->mTextOffset.y, 20, 1e-4f);
  float braking = 0;
  while (widget->mPhase == Widget_ScoreCounter::P_BRAKING) {
    widget->update(0.001f, ret);
    braking += 0.001f;
  }
  // The time is summed in steps of 0.001, hence the tolerance of two steps.
  EXPECT_NEAR(braking, 2 * 40.0f / 200, 0.002f);
  EXPECT_NEAR(widget->mTextOffset.y, -20, 0.1f);
  while (widget->_counting()) widget->update(0.001f, ret);
  EXPECT_EQ(widget->mDigits[0], 1);
}

TEST_F(Widget_ScoreCounterTest, NegativeValuesAreRefusedAndNoRoomOrNoSpeedShowsTheTargetsAtOnce) {
  std::unique_ptr<Widget_ScoreCounter> widget = counter(42, 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(widget->setValue(-5));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("-5 refused"), std::string::npos);
  // A refused value must leave the running count untouched: still 42, still two positions.
  EXPECT_EQ(widget->mValue, 42);
  EXPECT_EQ(widget->mDigits.size(), 2u);

  Orvane::Widget::WidgetActionRet ret{};
  // Never sized: the text area has no height.
  Widget_ScoreCounter unsized(9, Vector2(160, 100), Vector2(90, 40));
  ASSERT_TRUE(unsized.setValue(305));
  // With no height there is no distance to roll or brake over, so one update puts all the digits
  // on their targets and ends the count.
  unsized.update(0.01f, ret);
  EXPECT_FALSE(unsized._counting());
  EXPECT_EQ(unsized.mDigits, (std::vector<int>{3, 0, 5}));
  std::unique_ptr<Widget_ScoreCounter> still = counter(58, 1);
  // At speed 0 the digits would never arrive, so here too the targets appear at once.
  still->setSpeed(0);
  still->update(0.01f, ret);
  EXPECT_EQ(still->mDigits, (std::vector<int>{5, 8}));
  EXPECT_FALSE(still->_counting());
}

TEST_F(Widget_ScoreCounterTest, DigitsRestInOneRowSpacedByThePaddings) {
  std::unique_ptr<Widget_ScoreCounter> widget = counter(305, 0);
  widget->setPadding(5, 3, 0, 0);
  run(*widget);
  const std::vector<QueuedQuad> glyphs = quadsOf(drawnQuads(*widget), kWidgetScoreCounterPage);
  ASSERT_EQ(glyphs.size(), 3u);
  // The row starts at the left edge of the 90 wide area: 160 - 45 = 115, plus the left padding of
  // 5 and half a glyph gives 125. Each further position is 5 + 10 + 3 = 18 to the right.
  const float expectedX[] = {160 - 35, 160 - 17, 160 + 1};
  for (size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_FLOAT_EQ(glyphs[i].centre.x, expectedX[i]) << i;
    EXPECT_FLOAT_EQ(glyphs[i].centre.y, 100) << i;
  }
  // Mid-roll only the rolling position is off its place.
  ASSERT_TRUE(widget->setValue(305));
  Orvane::Widget::WidgetActionRet ret{};
  widget->update(0.1f, ret);
  const std::vector<QueuedQuad> rolling = quadsOf(drawnQuads(*widget), kWidgetScoreCounterPage);
  ASSERT_EQ(rolling.size(), 3u);
  EXPECT_FLOAT_EQ(rolling[0].centre.y, 100);
  // 0.1 seconds at 100 pixels per second lift the glyph by 10, from 100 to 90. It then reaches
  // from 80 to 100, still inside the area, so its height is not cut.
  EXPECT_FLOAT_EQ(rolling[2].centre.y, 90);
  EXPECT_FLOAT_EQ(rolling[2].size.y, 20);
}

TEST_F(Widget_ScoreCounterTest, ATapIsReportedOnceAndTheCounterWithoutAFontDrawsNothing) {
  Rig rig;
  Widget_ScoreCounter* widget = new Widget_ScoreCounter(9, Vector2(160, 100), Vector2(90, 40));
  // The manager takes the counter over, and the touches go through it as real ones do.
  rig.manager.addWidget(widget, 0);
  testing::internal::CaptureStderr();
  rig.manager.touchDown(1, Vector2(160, 100));
  rig.manager.update(0.1f);
  rig.manager.touchUp(1, Vector2());
  rig.manager.update(0.1f);
  // One more update after the tap was reported, to show that the report is not repeated.
  rig.manager.update(0.1f);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("firing touch event"), std::string::npos);
  ASSERT_EQ(rig.handler.mEvents.size(), 1u);
  EXPECT_TRUE(rig.handler.mEvents[0].flag);
  // Without a font the digit text has no size and queues no glyphs, while the tap above was still
  // reported.
  EXPECT_EQ(widget->mDigitTexts[0].size, Vector2(0, 0));
  EXPECT_TRUE(drawnQuads(*widget).empty());
  widget->setFont("normal");
  // setFont lays out the digit that is already there; the value need not be set again.
  EXPECT_EQ(widget->mDigitTexts[0].size, Vector2(10, 20));
}

}  // namespace
