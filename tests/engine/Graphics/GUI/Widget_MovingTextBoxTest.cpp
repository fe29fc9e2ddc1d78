// The ticker: where a text enters for each direction, when it has left and the next one comes, the
// tap it reports, the grey background while held, the printed finger traces, and a missing font.
#include "Graphics/GUI/Widget_MovingTextBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Color;
using Orvane::Vector2;
using Orvane::Widget_MovingTextBox;
using namespace WidgetTest;

// Kept apart from the background's id, so that quadsOf can separate the glyphs from the box behind
// them.
const unsigned kWidgetMovingTextBoxPage = 901;
const unsigned kWidgetMovingTextBoxBackground = 8;

// The text box frame's finger trace out of the log, without the logger's prefixes.
std::string frameTrace(const std::string& logged) {
  // Matched against the start of a message, so the spelling must equal what the widget prints,
  // "Movinx" included.
  static const char* const kTraces[] = {"MovinxBox::", "accepted.", "setting touched flag!", "released!",
                                        "firing touch event"};
  std::string trace;
  size_t start = 0;
  while (start < logged.size()) {
    size_t end = logged.find('\n', start);
    // A last line without a newline ends at the end of the text. start then moves one past the
    // size, which ends the loop.
    if (end == std::string::npos) end = logged.size();
    const std::string line = logged.substr(start, end - start);
    const size_t colon = line.find("DEBUG:");
    // Six is the length of "DEBUG:". A line without that mark is compared whole.
    const std::string text = colon == std::string::npos ? line : line.substr(colon + 6);
    for (const char* kind : kTraces)
      if (text.compare(0, std::strlen(kind), kind) == 0) {
        trace += text + "\n";
        // One match is enough; without the break, a line matching two prefixes would be added
        // twice.
        break;
      }
    start = end + 1;
  }
  return trace;
}

class Widget_MovingTextBoxTest : public ::testing::Test {
protected:
  // Needed before box() and addText, because texts are measured with the font when they are added.
  void SetUp() override { mFonts.add("normal", testTexture(kWidgetMovingTextBoxPage)); }

  // 200 x 40 at (160, 100), no paddings: the text area is 60..260 by 80..120.
  static Widget_MovingTextBox* box() {
    Widget_MovingTextBox* widget = new Widget_MovingTextBox(6, Vector2(160, 100), Vector2(200, 40));
    widget->setFont("normal");
    // Needed even with zeros: this call works out the text area. A box that skips it has an unset
    // area and draws no text.
    widget->setPadding(0, 0, 0, 0);
    return widget;
  }

  MetricFonts mFonts;
};

// Along its path the offset is the text's centre, and across it the top or left edge, both from
// the widget's centre. Moving left, it starts at 100 + 20 = 120 and has left at -120: 240 pixels
// at 40 per second take 6 seconds. Moving up, it goes from 30 to -30 in 1.5.
TEST_F(Widget_MovingTextBoxTest, ATextEntersBesideItsSideAndComesBackAfterLeaving) {
  const struct {
    int direction;
    Vector2 start;
    // Seconds at 40 pixels per second until the 40 x 20 text has wholly left the area.
    float crossing;
  } cases[] = {
      {Widget_MovingTextBox::D_LEFT, Vector2(120, -10), 6},
      {Widget_MovingTextBox::D_RIGHT, Vector2(-120, -10), 6},
      {Widget_MovingTextBox::D_UP, Vector2(-20, 30), 1.5f},
      {Widget_MovingTextBox::D_DOWN, Vector2(-20, -30), 1.5f},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Widget_MovingTextBox> ticker(box());
    ticker->mDirection = c.direction;
    ticker->addText("aaaa");
    EXPECT_EQ(ticker->mTexts[0].size, Vector2(40, 20)) << c.direction;
    EXPECT_EQ(ticker->mTextOffset, c.start) << c.direction;
    Orvane::Widget::WidgetActionRet ret{};
    float seconds = 0;
    // Re-entering puts it back at the start, the only time it moves against its direction.
    Vector2 before = ticker->mTextOffset;
    // While the text crosses, its distance from the start never shrinks, so the first drop marks
    // the re-entry. The limit of 20 seconds ends the loop if it never comes back.
    for (; seconds < 20 && ticker->mTextOffset.distance(c.start) >= before.distance(c.start);
         seconds += 0.25f) {
      before = ticker->mTextOffset;
      EXPECT_FALSE(ticker->update(0.25f, ret));
    }
    EXPECT_EQ(ticker->mTextOffset, c.start) << c.direction;
    // At the end of the crossing the text just touches the edge and still counts as inside. The
    // next update, a quarter second later, sends it back to the start.
    EXPECT_FLOAT_EQ(seconds, c.crossing + 0.25f) << c.direction;
  }
}

TEST_F(Widget_MovingTextBoxTest, TheQueueCyclesAndAnEmptyOneStillReportsTaps) {
  std::unique_ptr<Widget_MovingTextBox> ticker(box());
  // 50 pixels per update, so sixteen updates are enough to show both texts twice.
  ticker->mSpeed = 1000;
  ticker->addText("aa");
  ticker->addText("bb");
  EXPECT_EQ(ticker->mCurrentText, 0);
  Orvane::Widget::WidgetActionRet ret{};
  std::vector<int> shown;
  for (int i = 0; i < 16; ++i) {
    ticker->update(0.05f, ret);
    // Only changes are recorded, which makes the check about the order and not about how many
    // updates each text takes.
    if (shown.empty() || shown.back() != ticker->mCurrentText) shown.push_back(ticker->mCurrentText);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1}));

  Rig rig;
  Widget_MovingTextBox* empty = box();
  rig.manager.addWidget(empty, 0);
  testing::internal::CaptureStderr();
  rig.manager.touchDown(1, Vector2(100, 100));
  rig.manager.update(0.1f);
  rig.manager.touchUp(1, Vector2());
  rig.manager.update(0.1f);
  // One more update after the tap, to show that the event is not sent again.
  rig.manager.update(0.1f);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(empty->mTextOffset, Vector2(0, 0));
  ASSERT_EQ(rig.handler.mEvents.size(), 1u);
  EXPECT_TRUE(rig.handler.mEvents[0].flag);
  // The id is -1 while no finger is held. The release only sets a flag, and the event is fired
  // from it afterwards, hence the order of the last two lines.
  EXPECT_EQ(frameTrace(printed),
            "MovinxBox::acceptfinger( 1 )  mFingerId[-1]\naccepted.\n"
            "MovinxBox::releaseFingerUp( 1 )  mFingerId[1]\nsetting touched flag!\nfiring touch event\n");
  EXPECT_TRUE(drawnQuads(*empty).empty());
}

TEST_F(Widget_MovingTextBoxTest, ASecondFingerIsRefusedAndALeavingFingerGivesNoTap) {
  Rig rig;
  // With several touches allowed, the second finger is turned away by the box itself: it stays in
  // the manager's list without an owner.
  rig.manager.mMultiTouch = true;
  Widget_MovingTextBox* ticker = box();
  rig.manager.addWidget(ticker, 0);
  testing::internal::CaptureStderr();
  rig.manager.touchDown(1, Vector2(100, 100));
  rig.manager.touchDown(2, Vector2(120, 100));
  rig.manager.update(0.1f);
  EXPECT_EQ(ticker->mFrame.mFingerId, 1);
  EXPECT_EQ(rig.manager.getFingers().at(2)->owner, nullptr);
  rig.manager.touchUp(1, Vector2());
  rig.manager.update(0.1f);
  EXPECT_EQ(rig.handler.mEvents.size(), 1u);
  rig.manager.touchUp(2, Vector2());
  // Finger 3 slides off the box before it is lifted.
  rig.manager.touchDown(3, Vector2(100, 100));
  rig.manager.update(0.1f);
  // The text box spans 80 to 120 vertically, so 300 is well outside. The finger is let go through
  // releaseFingerLeft, which does not set the touched flag.
  rig.manager.touchMoved(3, Vector2(100, 300), Vector2());
  rig.manager.update(0.1f);
  rig.manager.touchUp(3, Vector2());
  rig.manager.update(0.1f);
  const std::string printed = testing::internal::GetCapturedStderr();
  // Still the one event from finger 1: neither the refused finger 2 nor finger 3, which slid off,
  // adds another.
  EXPECT_EQ(rig.handler.mEvents.size(), 1u);
  EXPECT_NE(frameTrace(printed).find("MovinxBox::releaseFingerLeft( 3 )  mFingerId[3]\nreleased!\n"),
            std::string::npos);
}

TEST_F(Widget_MovingTextBoxTest, TheBackgroundTurnsGreyWhileHeldAndADisabledTextIsTranslucentBlack) {
  Widget_MovingTextBox* ticker = box();
  ticker->setBGTexture(testTexture(kWidgetMovingTextBoxBackground));
  ticker->mFrame.mBGBlendColor = Color(10, 20, 30, 255);
  ticker->mTextColor = Color(200, 0, 0, 255);
  ticker->addText("aaaa");
  // addText places the text outside the area, where nothing of it would be drawn. This centres it:
  // x is the text's middle, and y is its top, half of 20 above the centre.
  ticker->mTextOffset = Vector2(0, -10);
  // Moves background and text together, so both centres become (160 + 3, 100 + 4).
  ticker->mDrawOffset = Vector2(3, 4);
  std::vector<QueuedQuad> quads = drawnQuads(*ticker);
  std::vector<QueuedQuad> background = quadsOf(quads, kWidgetMovingTextBoxBackground);
  ASSERT_EQ(background.size(), 1u);
  EXPECT_TRUE(colorIs(background[0].color, Color(10, 20, 30, 255)));
  EXPECT_EQ(background[0].centre, Vector2(163, 104));
  std::vector<QueuedQuad> text = quadsOf(quads, kWidgetMovingTextBoxPage);
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(text[0].layer, background[0].layer + 1);
  EXPECT_EQ(boundsOf(text).centre, Vector2(163, 104));
  EXPECT_TRUE(colorIs(text[0].color, Color(200, 0, 0, 255)));

  Rig rig;
  rig.manager.addWidget(ticker, 0);
  rig.manager.touchDown(1, Vector2(100, 100));
  testing::internal::CaptureStderr();
  // The update hands the finger to the box, and with no time passing the text stays in view for
  // the next draw.
  rig.manager.update(0.0f);
  testing::internal::GetCapturedStderr();
  ticker->setEnabled(false);
  quads = drawnQuads(*ticker);
  // The grey replaces the blend colour while the finger is held, and disabling the box changes the
  // text but not this.
  EXPECT_TRUE(colorIs(quadsOf(quads, kWidgetMovingTextBoxBackground)[0].color, Color(128, 128, 128, 255)));
  EXPECT_TRUE(colorIs(quadsOf(quads, kWidgetMovingTextBoxPage)[0].color, Color(0, 0, 0, 96)));
}

// A text added without a font is kept with size 0 x 0. reloadFont measures the stored texts again,
// 3 x 10 = 30 wide, and setTextScale does the same at half size.
TEST_F(Widget_MovingTextBoxTest, WithoutAFontTextsMeasureNothingUntilTheFontIsThere) {
  std::unique_ptr<Widget_MovingTextBox> ticker(
      new Widget_MovingTextBox(6, Vector2(160, 100), Vector2(200, 40)));
  ticker->setFont("late");
  ticker->addText("aaa");
  EXPECT_EQ(ticker->mTexts[0].size, Vector2(0, 0));
  EXPECT_TRUE(drawnQuads(*ticker).empty());
  mFonts.add("late", testTexture(kWidgetMovingTextBoxPage));
  ticker->reloadFont();
  EXPECT_EQ(ticker->mTexts[0].size, Vector2(30, 20));
  ticker->setTextScale(0.5f);
  EXPECT_EQ(ticker->mTexts[0].size, Vector2(15, 10));
  EXPECT_EQ(quadsOf(drawnQuads(*ticker), kWidgetMovingTextBoxPage).size(), 0u)
      << "still outside the unset text area";
}

// Paddings are pixels here, not fractions: 60 + 5 = 65 and 200 - 5 - 10 = 185. The area is held in
// absolute coordinates, so moving the widget leaves it in place until the next sizing.
TEST_F(Widget_MovingTextBoxTest, TheTextAreaIsWhereTheWidgetStoodWhenItWasSized) {
  std::unique_ptr<Widget_MovingTextBox> ticker(box());
  ticker->setPadding(5, 10, 2, 4);
  EXPECT_EQ(ticker->mFrame.mTextArea, Orvane::Rect(65, 82, 185, 34));
  ticker->setLocalPosition(Vector2(0, 0));
  EXPECT_EQ(ticker->mFrame.mTextArea, Orvane::Rect(65, 82, 185, 34));
  ticker->setBaseSize(Vector2(100, 20));
  // Sizing uses the new position too: the left edge is 0 - 50 + 5 = -45 and the top 0 - 10 + 2 =
  // -8.
  EXPECT_EQ(ticker->mFrame.mTextArea, Orvane::Rect(-45, -8, 85, 14));
}

}  // namespace
