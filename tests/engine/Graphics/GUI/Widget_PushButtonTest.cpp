// Push buttons: the finger conversation through a real manager as scenario rows, the caption fit,
// what each state draws, the extra labels that follow the button, and copies.
#include "Graphics/GUI/Widget_PushButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Color;
using Orvane::Rect;
using Orvane::Vector2;
using Orvane::Widget_Label;
using Orvane::Widget_PushButton;
using namespace WidgetTest;

// Caption glyphs are drawn from this page, so quadsOf can separate them from the button's own
// quad, which uses one of the two ids below.
const unsigned kWidgetPushButtonPage = 900;
const unsigned kMain = 7;
const unsigned kHilight = 8;

// One row of the finger table: how the button is set up, the steps played through the manager, and
// what must come out of it. The reports list finger calls and events in order; the flags hold one
// entry for each event, so their number has to match the events in the reports.
struct ButtonScenario {
  const char* name;
  bool enabled;
  bool reactOnDown;
  bool acceptEntered;
  bool textured;
  std::vector<Step> steps;
  Journal reports;
  std::vector<bool> flags;
  // A scripted button (id 8) under the push button (id 5), added before it.
  bool widgetBelow = false;
};

// Builds a manager with the button, plays the steps and compares both the journal and the flags.
// The checks are EXPECTs, so a wrong journal does not hide wrong flags, and the trace names the
// row that failed.
void runButtonScenario(const ButtonScenario& s) {
  SCOPED_TRACE(s.name);
  Rig rig;
  // Some rows put a second finger down while the first is still held.
  rig.manager.mMultiTouch = true;
  // It covers the same box as the push button, 50 to 150 across and 80 to 120 down. Being added
  // first, it is offered a finger after the push button, so it gets just those that the push
  // button refuses.
  if (s.widgetBelow) rig.add(WidgetSpec{8, Vector2(100, 100), Vector2(100, 40), 0, button()});
  Widget_PushButton* widget = new Widget_PushButton(
      5, Vector2(100, 100), Vector2(100, 40),
      s.textured ? testTexture(kMain) : Orvane::SharedPtr<Orvane::Texture>(), s.reactOnDown);
  widget->setEnabled(s.enabled);
  widget->mAcceptEntered = s.acceptEntered;
  // The manager takes the button over; nothing here deletes it.
  rig.manager.addWidget(widget, 0);
  rig.run(s.steps);
  EXPECT_EQ(reportsOnly(rig.journal), s.reports);
  std::vector<bool> flags;
  for (const Orvane::Widget::WidgetActionRet& ret : rig.handler.mEvents) flags.push_back(ret.flag);
  EXPECT_EQ(flags, s.flags);
}

// A plain button reports at the update after the lift, and only if it still holds the finger:
// sliding to (300, 400) leaves the box and cancels the click. With react on down there are two
// events, true for the press and false for the release, and leaving counts as a release. A
// disabled button goes on taking fingers, which keeps them from the widget below, but reports no
// event.
TEST(Widget_PushButtonTest, FingerScenarios) {
  // The four bools in a row are enabled, reactOnDown, acceptEntered and textured, followed by
  // steps, reports, flags and, where given, widgetBelow. Fingers that go down at (10, 10) start
  // outside the button's box, so their move to (100, 100) makes them enter it.
  const ButtonScenario scenarios[] = {
      {"press and lift",
       true,
       false,
       false,
       true,
       {down(1, 100, 100), update(), up(1), update(), update()},
       {"FE_DOWN 5", "FE_UP 5", "event 5"},
       {true}},
      {"press, slide off, lift",
       true,
       false,
       false,
       true,
       {down(1, 100, 100), update(), move(1, 300, 400), update(), up(1), update()},
       {"FE_DOWN 5", "FE_LEFT 5"},
       {}},
      {"a tap shorter than a frame",
       true,
       false,
       false,
       true,
       {down(1, 100, 100), up(1), update()},
       {"FE_DOWN 5", "FE_UP 5", "event 5"},
       {true}},
      {"disabled: takes the finger from the widget below, reports nothing",
       false,
       false,
       false,
       true,
       {down(1, 100, 100), update(), up(1), update()},
       {"FE_DOWN 5", "FE_UP 5"},
       {},
       true},
      {"react on down: true after the down, false after the lift",
       true,
       true,
       false,
       true,
       {down(1, 100, 100), update(), up(1), update()},
       {"FE_DOWN 5", "event 5", "FE_UP 5", "event 5"},
       {true, false}},
      {"react on down: every finger presses",
       true,
       true,
       false,
       true,
       {down(1, 100, 100), update(), down(2, 110, 100), update()},
       {"FE_DOWN 5", "event 5", "FE_DOWN 5", "event 5"},
       {true, true}},
      {"react on down: leaving releases",
       true,
       true,
       false,
       true,
       {down(1, 100, 100), update(), move(1, 300, 400), update()},
       {"FE_DOWN 5", "event 5", "FE_LEFT 5", "event 5"},
       {true, false}},
      {"disabled react on down: a second finger reports nothing",
       false,
       true,
       false,
       true,
       {down(1, 100, 100), update(), down(2, 110, 100), update(), up(2), update(), up(1), update()},
       {"FE_DOWN 5", "FE_DOWN 5", "FE_UP 5", "FE_UP 5"},
       {}},
      {"disabled react on down: an entered finger reports nothing",
       false,
       true,
       true,
       true,
       {down(1, 10, 10), update(), move(1, 100, 100), update(), up(1), update()},
       {"FE_ENTERED 5", "FE_UP 5"},
       {}},
      {"entered fingers are refused unless accepted",
       true,
       false,
       false,
       true,
       {down(1, 10, 10), update(), move(1, 100, 100), update(), up(1), update()},
       {},
       {}},
      {"an accepted entered finger clicks when lifted",
       true,
       false,
       true,
       true,
       {down(1, 10, 10), update(), move(1, 100, 100), update(), up(1), update()},
       {"FE_ENTERED 5", "FE_UP 5", "event 5"},
       {true}},
      {"a second finger goes to the next candidate",
       true,
       false,
       false,
       true,
       {down(1, 100, 100), update(), down(2, 110, 100), update(), up(2), up(1), update()},
       {"FE_DOWN 5", "FE_DOWN 8", "FE_UP 8", "FE_UP 5", "event 5", "event 8"},
       {true, true},
       true},
      {"no texture: still clicks",
       true,
       false,
       false,
       false,
       {down(1, 100, 100), update(), up(1), update()},
       {"FE_DOWN 5", "FE_UP 5", "event 5"},
       {true}},
  };
  for (const ButtonScenario& s : scenarios) runButtonScenario(s);
}

TEST(Widget_PushButtonTest, PressComesBeforeReleaseOneEventPerUpdate) {
  // No manager here: the two pending marks are set by hand, as if press and release had both come
  // before one update.
  Widget_PushButton widget(5, Vector2(100, 100), Vector2(100, 40), testTexture(kMain), true);
  widget.mPressPending = true;
  widget.mReleasePending = true;
  Orvane::Widget::WidgetActionRet ret = {};
  // update fills a single ret and returns whether it did, so two pending events need two calls.
  // Were the release reported first, a listener would be left believing the button is still
  // pressed.
  ASSERT_TRUE(widget.update(0, ret));
  EXPECT_TRUE(ret.flag);
  ASSERT_TRUE(widget.update(0, ret));
  EXPECT_FALSE(ret.flag);
  // Both marks are used up, so nothing is reported again.
  EXPECT_FALSE(widget.update(0, ret));
}

TEST(Widget_PushButtonTest, LostFingersAndResetCancelThePress) {
  Widget_PushButton widget(5, Vector2(100, 100), Vector2(100, 40), testTexture(kMain), false);
  // Accepting the finger stores its id and highlights the button; the losses below have to undo
  // both.
  ASSERT_TRUE(widget.acceptNewFingerDown(1, nullptr));
  EXPECT_TRUE(widget.mHighlighted);
  widget.notifyFingerLost(1, nullptr);
  EXPECT_EQ(widget.mFingerId, -1);
  EXPECT_FALSE(widget.mHighlighted);
  // The button no longer holds finger 1, so a late lift must not turn into a click.
  widget.releaseFingerUp(1, nullptr);
  Orvane::Widget::WidgetActionRet ret = {};
  EXPECT_FALSE(widget.update(0, ret));

  ASSERT_TRUE(widget.acceptNewFingerDown(2, nullptr));
  // The press is marked by hand because this button does not react on down; reset must drop a
  // pending event as well as the finger.
  widget.mPressPending = true;
  widget.reset();
  EXPECT_EQ(widget.mFingerId, -1);
  EXPECT_FALSE(widget.mHighlighted);
  EXPECT_FALSE(widget.update(0, ret));
}

// Gives the drawing tests a font named "normal" whose glyphs measure 10 x 20, so caption sizes can
// be worked out by counting letters.
class Widget_PushButtonDrawTest : public ::testing::Test {
protected:
  void SetUp() override { mFonts.add("normal", testTexture(kWidgetPushButtonPage)); }
  MetricFonts mFonts;
};

// The scale is the smaller of room over caption size on the two axes, held between 0 and 1. The
// edge paddings take 20 off the width and 5 off the height: 360 in 200 - 20 = 180 gives 0.5, and
// 40 in 25 - 5 = 20 gives 0.5.
TEST_F(Widget_PushButtonDrawTest, CaptionShrinksToTheRoomInsideTheEdgePaddings) {
  const struct {
    const char* name;
    Vector2 size;
    std::string caption;
    float expected;
  } cases[] = {
      {"360 x 40 in 200 x 60", Vector2(200, 60), as(36, 2), 0.5f},
      {"fits", Vector2(200, 60), as(5), 1},
      {"too tall", Vector2(200, 25), as(5, 2), 0.5f},
      {"empty", Vector2(200, 60), "", 1},
      {"paddings wider than the button", Vector2(10, 60), as(1), 0},
      {"paddings taller than the button", Vector2(200, 4), as(1), 0},
  };
  for (const auto& c : cases) {
    // The constructor already fits the caption. The empty one must not divide by its zero size,
    // and a button smaller than its paddings gives 0, not a negative scale that would mirror the
    // text.
    Widget_PushButton widget(5, Vector2(100, 100), c.size, testTexture(kMain), false, c.caption, "normal");
    EXPECT_FLOAT_EQ(widget.mFontScale, c.expected) << c.name;
  }
}

TEST_F(Widget_PushButtonDrawTest, ScalingRefitsTheCaption) {
  Widget_PushButton widget(5, Vector2(100, 100), Vector2(200, 60), testTexture(kMain), false, as(36),
                           "normal");
  EXPECT_FLOAT_EQ(widget.mFontScale, 0.5f);
  // Doubling the button makes room for all 360 pixels of the caption, so the scale returns to 1
  // and stops there instead of growing the letters.
  widget.setLocalScale(Vector2(2, 2));
  EXPECT_FLOAT_EQ(widget.mFontScale, 1);
}

TEST_F(Widget_PushButtonDrawTest, EachStateDrawsItsTextureColourAndCaptionColour) {
  Widget_PushButton widget(5, Vector2(100, 100), Vector2(100, 40), testTexture(kMain), false, as(2),
                           "normal");
  widget.mHilightTexture = testTexture(kHilight, Vector2(0.5f, 0), Vector2(1, 0.5f));
  // The highlight texture was assigned straight to the field, so its UV rectangle has to be worked
  // out by hand before drawing.
  widget._applyTile();
  widget.mColor = Color(10, 20, 30, 255);
  widget.mHilightColor = Color(40, 50, 60, 255);
  widget.mDisabledColor = Color(70, 80, 90, 255);
  widget.mTextColor = Color(1, 2, 3, 255);
  widget.mTextHilightColor = Color(4, 5, 6, 255);
  widget.mDisabledTextColor = Color(7, 8, 9, 255);
  // A zero normal offset leaves the plain caption exactly centred, so the 3 and 4 in the
  // highlighted rows come from the highlight offset alone.
  widget.mTextOffset = Vector2(0, 0);
  widget.mTextHilightOffset = Vector2(3, 4);
  // Two choices are made separately: the highlight picks the texture, the UVs and the caption
  // offset, while being disabled overrides both colours. The last row shows them together, with
  // the highlight texture and the shifted caption in the disabled colours.
  const struct {
    const char* name;
    bool highlighted, enabled;
    unsigned texture;
    Rect uv;
    Color quad, caption;
    float captionLeft, captionTop;
  } cases[] = {
      {"normal", false, true, kMain, Rect(0, 0, 1, 1), Color(10, 20, 30, 255), Color(1, 2, 3, 255), 90, 90},
      {"highlighted", true, true, kHilight, Rect(0.5f, 0, 0.5f, 0.5f), Color(40, 50, 60, 255),
       Color(4, 5, 6, 255), 93, 94},
      {"disabled", false, false, kMain, Rect(0, 0, 1, 1), Color(70, 80, 90, 255), Color(7, 8, 9, 255), 90,
       90},
      {"disabled and highlighted", true, false, kHilight, Rect(0.5f, 0, 0.5f, 0.5f), Color(70, 80, 90, 255),
       Color(7, 8, 9, 255), 93, 94},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    widget.mHighlighted = c.highlighted;
    widget.setEnabled(c.enabled);
    const std::vector<QueuedQuad> quads = drawnQuads(widget);
    const std::vector<QueuedQuad> quad = quadsOf(quads, c.texture);
    ASSERT_EQ(quad.size(), 1u);
    EXPECT_EQ(quad[0].layer, 1);
    // Rect holds the upper left corner and the size, so the texture running from (0.5, 0) to (1,
    // 0.5) reads as (0.5, 0, 0.5, 0.5).
    EXPECT_EQ(quad[0].uv, c.uv);
    EXPECT_EQ(quad[0].size, Vector2(100, 40));
    EXPECT_TRUE(colorIs(quad[0].color, c.quad));
    const std::vector<QueuedQuad> glyphs = quadsOf(quads, kWidgetPushButtonPage);
    ASSERT_EQ(glyphs.size(), 2u);
    // The caption is one layer above the button's quad.
    EXPECT_EQ(glyphs[0].layer, 2);
    EXPECT_TRUE(colorIs(glyphs[0].color, c.caption));
    // The 20 x 20 caption centred on the centre plus the offset.
    EXPECT_NEAR(boundsOf(glyphs).left(), c.captionLeft, 1e-3);
    EXPECT_NEAR(boundsOf(glyphs).top(), c.captionTop, 1e-3);
  }
}

TEST_F(Widget_PushButtonDrawTest, FadeMultipliesQuadAndCaption) {
  Widget_PushButton widget(5, Vector2(100, 100), Vector2(100, 40), testTexture(kMain), false, as(1),
                           "normal");
  widget.mColor = Color(255, 101, 3, 255);
  widget.mTextColor = Color(255, 255, 255, 255);
  widget.mFade = 0.5f;
  const std::vector<QueuedQuad> quads = drawnQuads(widget);
  EXPECT_TRUE(colorIs(quadsOf(quads, kMain)[0].color, Color(127, 50, 1, 127)));
  EXPECT_TRUE(colorIs(quadsOf(quads, kWidgetPushButtonPage)[0].color, Color(127, 127, 127, 127)));
}

// The main texture decides whether the button draws at all: without it the caption and the
// highlight stay away too, though such a button still takes clicks.
TEST_F(Widget_PushButtonDrawTest, WithoutAMainTextureNothingIsDrawnEvenWithAHighlight) {
  Widget_PushButton widget(5, Vector2(100, 100), Vector2(100, 40), Orvane::SharedPtr<Orvane::Texture>(),
                           false, as(3), "normal");
  widget.mHilightTexture = testTexture(kHilight);
  widget.mHighlighted = true;
  EXPECT_TRUE(drawnQuads(widget).empty());
}

TEST_F(Widget_PushButtonDrawTest, TileAnimationScrollsBothUVRectanglesPerUpdate) {
  Widget_PushButton widget(5, Vector2(100, 100), Vector2(100, 40), testTexture(kMain), false);
  widget.mHilightTexture = testTexture(kHilight);
  widget.mTiles = Vector2(2, 3);
  // Fields set directly do not reach the UV rectangles until this call, which stretches both of
  // them to 2 x 3 textures.
  widget._applyTile();
  EXPECT_EQ(widget.mUVRect, Rect(0, 0, 2, 3));
  EXPECT_EQ(widget.mHilightUVRect, Rect(0, 0, 2, 3));
  widget.mTileAnimation = Vector2(0, 0.25f);
  Orvane::Widget::WidgetActionRet ret = {};
  // Two updates of 1 move the rectangles by 0.25 each, to 0.5. Scrolling is no event, so update
  // returns false; both rectangles move together so that the pattern does not jump when the
  // highlight changes.
  EXPECT_FALSE(widget.update(1, ret));
  EXPECT_FALSE(widget.update(1, ret));
  EXPECT_EQ(widget.mUVRect.upperLeft, Vector2(0, 0.5f));
  EXPECT_EQ(widget.mHilightUVRect.upperLeft, Vector2(0, 0.5f));
}

TEST_F(Widget_PushButtonDrawTest, ReloadKeepsTheDefaultFontAndRefits) {
  // Neither caption nor font is given, so the font name is the constructor's default.
  Widget_PushButton widget(5, Vector2(100, 100), Vector2(100, 40), testTexture(kMain), false);
  EXPECT_EQ(widget.mFontName, "normal");
  // Setting the field does not fit the caption; reloadFont does. 160 pixels in a room of 100 - 20
  // = 80 give 0.5.
  widget.mText = as(16);
  widget.reloadFont();
  EXPECT_EQ(widget.mFontName, "normal");
  EXPECT_FLOAT_EQ(widget.mFontScale, 0.5f);
}

// Extra labels: they follow the button, take its caption colour (unfaded) and offset.
class Widget_PushButtonLabelTest : public Widget_PushButtonDrawTest {
protected:
  // The base SetUp comes first because the button measures its caption in the constructor and
  // needs the font by then. The label sits at (30, -10) from the button, a distance that every
  // move below has to keep.
  void SetUp() override {
    Widget_PushButtonDrawTest::SetUp();
    mButton.reset(new Widget_PushButton(5, Vector2(100, 100), Vector2(100, 40), testTexture(kMain), false,
                                        as(1), "normal"));
    mLabel.reset(new Widget_Label(6, Vector2(130, 90), Vector2(40, 20)));
    mButton->addLabel(mLabel.get());
  }
  // The labels belong to the manager; here to the test, and they outlive the button.
  std::unique_ptr<Widget_Label> mLabel;
  // Declared after the label and so destroyed before it, which keeps the pointer held by the
  // button valid for the button's whole life.
  std::unique_ptr<Widget_PushButton> mButton;
};

// The label's position is not relative to the button; the button has to pass its own moves on.
// (10, 20) + (30, -10) = (40, 10), and the offset (5, -5) then takes it to (45, 5).
TEST_F(Widget_PushButtonLabelTest, LabelsFollowTheButtonsMoves) {
  // The first added label creates the group. Its name is -1, so it cannot be mistaken for the
  // button's id 5.
  ASSERT_NE(mButton->mLabelGroup, nullptr);
  EXPECT_EQ(mButton->mLabelGroup->getWidgetNameAsInt(), -1);
  mButton->setLocalPosition(Vector2(10, 20));
  EXPECT_EQ(mButton->getLocalPosition(), Vector2(10, 20));
  EXPECT_EQ(mLabel->getLocalPosition(), Vector2(40, 10));
  mButton->applyPositionOffset(Vector2(5, -5));
  EXPECT_EQ(mButton->getLocalPosition(), Vector2(15, 15));
  EXPECT_EQ(mLabel->getLocalPosition(), Vector2(45, 5));
  // Through the base pointer, as the manager and groups move widgets.
  static_cast<Orvane::Widget*>(mButton.get())->setLocalPosition(Vector2(100, 100));
  // The call has to be virtual: an override reached just through Widget_PushButton would move the
  // button and leave its label behind.
  EXPECT_EQ(mLabel->getLocalPosition(), Vector2(130, 90));
}

// The button hands colour and offset to its labels while it draws, so a changed state shows on a
// label after the next draw and not before.
TEST_F(Widget_PushButtonLabelTest, LabelsTakeTheCaptionColourAndOffsetWhenTheButtonDraws) {
  mButton->mTextColor = Color(200, 10, 10, 255);
  mButton->mTextHilightColor = Color(10, 200, 10, 255);
  mButton->mTextHilightOffset = Vector2(2, 3);
  mButton->mFade = 0.5f;
  // Drawn for its effect on the label; the quads are not needed. The label keeps 200 although the
  // button's fade of 0.5 would make it 100.
  drawnQuads(*mButton);
  EXPECT_TRUE(colorIs(mLabel->mTextColor, Color(200, 10, 10, 255)));
  EXPECT_EQ(mLabel->mDrawOffset, Vector2(0, 0));
  mButton->mHighlighted = true;
  drawnQuads(*mButton);
  EXPECT_TRUE(colorIs(mLabel->mTextColor, Color(10, 200, 10, 255)));
  EXPECT_EQ(mLabel->mDrawOffset, Vector2(2, 3));
}

// A label follows one button. If a copy shared the pointers, both buttons would move it, and a
// shared group would be deleted twice.
TEST_F(Widget_PushButtonLabelTest, ACopyStartsWithoutLabelsAndEachOwnsItsGroup) {
  std::unique_ptr<Widget_PushButton> copy(new Widget_PushButton(*mButton));
  EXPECT_TRUE(copy->mLabels.empty());
  EXPECT_EQ(copy->mLabelGroup, nullptr);
  EXPECT_EQ(copy->mText, mButton->mText);
  EXPECT_EQ(copy->mTexture, mButton->mTexture);
  // Moving the copy must leave the original's label where it was.
  copy->setLocalPosition(Vector2(0, 0));
  EXPECT_EQ(mLabel->getLocalPosition(), Vector2(130, 90));

  Widget_PushButton assigned(9, Vector2(0, 0), Vector2(10, 10));
  Widget_Label other(10, Vector2(0, 0), Vector2(10, 10));
  // The target has a label of its own first, so the assignment must both drop what it had and take
  // nothing from the source.
  assigned.addLabel(&other);
  assigned = *mButton;
  EXPECT_TRUE(assigned.mLabels.empty());
  EXPECT_EQ(assigned.mLabelGroup, nullptr);

  // The original's group is its own: deleting the copy first leaves it whole (the sanitizer
  // watches the rest), and the original still moves its label.
  copy.reset();
  // The distance of (30, -10) has survived the copy, the assignment and the deletion.
  mButton->setLocalPosition(Vector2(0, 0));
  EXPECT_EQ(mLabel->getLocalPosition(), Vector2(30, -10));
}

}  // namespace
