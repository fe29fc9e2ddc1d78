// Labels: fitting and placing the text between the paddings, the background choices, colours under
// the fade and when disabled, tiling, and fonts that come and go.
#include "Graphics/GUI/Widget_Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Graphics/GUI/WidgetManager.h"
#include "WidgetDrawTestSupport.h"

namespace {

using Orvane::Color;
using Orvane::Rect;
using Orvane::Vector2;
using Orvane::Widget_Label;
using namespace WidgetTest;

// The ids given to testTexture let quadsOf pick out one kind of quad from the queue: 900 for
// glyphs, 7 for a textured background, and 0 for quads without a texture.
const unsigned kPage = 900;
const unsigned kBackground = 7;

class Widget_LabelTest : public ::testing::Test {
protected:
  // The font has to be registered before a test builds its label, because the label looks it up by
  // name while it is being constructed.
  void SetUp() override { mFonts.add("normal", testTexture(kPage)); }

  // Padding is zero and both alignments are centred, so the room for text is the whole size, 100 x
  // 40 unless a test passes another.
  static Widget_Label label(
      const std::string& text, Vector2 size = Vector2(100, 40),
      Orvane::SharedPtr<Orvane::Texture> background = Orvane::SharedPtr<Orvane::Texture>()) {
    return Widget_Label(3, Vector2(160, 100), size, background, text, "normal", 0, Widget_Label::VA_CENTRE,
                        Widget_Label::HA_CENTRE);
  }
  // The box of the text's glyphs as queued.
  static QueuedQuad ink(Widget_Label& widget) { return boundsOf(quadsOf(drawnQuads(widget), kPage)); }

  MetricFonts mFonts;
};

// The fit compares the text's size at scale 1 with the room. 200 wide in 100 gives 0.5, and 60
// high in 40 gives 40 / 60. In the last row 125 wide in 100 gives 0.8, which is larger than the
// base of 0.3 it replaces.
TEST_F(Widget_LabelTest, TextShrinksToFitAndOtherwiseKeepsItsBaseScale) {
  const struct {
    const char* name;
    std::string text;
    float baseScale;
    float expected;
  } cases[] = {
      {"200 x 20: too wide", as(20), 1, 0.5f},
      {"50 x 60: too tall", as(5, 3), 1, 40.0f / 60},
      {"50 x 20: fits", as(5), 1, 1},
      {"50 x 20 from a base of 0.7: fits", as(5), 0.7f, 0.7f},
      // The width test replaces the scale even when the base was already smaller.
      {"125 wide from a base of 0.3", "bbbbb", 0.3f, 0.8f},
  };
  for (const auto& c : cases) {
    // The label starts empty and gets its base scale before its text, since setText is the call
    // that measures and fits. A base changed afterwards would not show in mTextScale here.
    Widget_Label widget = label("");
    widget.mBaseTextScale = c.baseScale;
    widget.setText(c.text);
    EXPECT_FLOAT_EQ(widget.mTextScale, c.expected) << c.name;
  }
}

// Worked positions: the padded width runs from 80 to 250, so the left edge is 80, the centred one
// 165 - 25 = 140 and the right-aligned one 250 - 50 = 200. Bottom alignment gives 130 - 12 - 20 =
// 98. The vertical centre is 100 - 10 = 90, where centring between the paddings would give 87.
TEST_F(Widget_LabelTest, TextOriginFollowsBothAlignmentsAndThePaddings) {
  // 200 x 60 centred at (160, 100): edges 60..260 and 70..130. Paddings: left 20, right 10, top 6,
  // bottom 12. The text "aaaaa" is 50 x 20 at scale 1.
  const struct {
    Widget_Label::VAlign v;
    Widget_Label::HAlign h;
    float left, top;
  } cases[] = {
      {Widget_Label::VA_TOP, Widget_Label::HA_LEFT, 80, 76},
      {Widget_Label::VA_TOP, Widget_Label::HA_CENTRE, 140, 76},
      {Widget_Label::VA_TOP, Widget_Label::HA_RIGHT, 200, 76},
      // Centred vertically on the label whatever the paddings.
      {Widget_Label::VA_CENTRE, Widget_Label::HA_LEFT, 80, 90},
      {Widget_Label::VA_CENTRE, Widget_Label::HA_CENTRE, 140, 90},
      {Widget_Label::VA_CENTRE, Widget_Label::HA_RIGHT, 200, 90},
      {Widget_Label::VA_BOTTOM, Widget_Label::HA_LEFT, 80, 98},
      {Widget_Label::VA_BOTTOM, Widget_Label::HA_CENTRE, 140, 98},
      {Widget_Label::VA_BOTTOM, Widget_Label::HA_RIGHT, 200, 98},
  };
  for (const auto& c : cases) {
    // The four-padding constructor takes the right padding first.
    Widget_Label widget(3, Vector2(160, 100), Vector2(200, 60), Orvane::SharedPtr<Orvane::Texture>(), as(5),
                        "normal", 0.05f, 0.1f, 0.1f, 0.2f, c.v, c.h);
    // The origin is read from the queued glyphs rather than from a field, so both the alignment
    // and the drawing have to agree with the table.
    const QueuedQuad box = ink(widget);
    SCOPED_TRACE(testing::Message() << "valign " << c.v << ", halign " << c.h);
    EXPECT_NEAR(box.left(), c.left, 1e-3);
    EXPECT_NEAR(box.top(), c.top, 1e-3);
    EXPECT_NEAR(box.size.x, 50, 1e-3);
    EXPECT_NEAR(box.size.y, 20, 1e-3);
  }
}

// Overlapping paddings make the room negative: 100 - 60 - 60 = -20 for a text 50 wide would be a
// scale of -0.4 and flip the glyphs. The scale must stop at 0, also when the room is exactly 0.
TEST_F(Widget_LabelTest, PaddingsThatLeaveNoRoomGiveScaleZero) {
  const struct {
    const char* name;
    float left, right, top, bottom;
  } cases[] = {
      {"sides overlap", 0.6f, 0.6f, 0, 0},
      {"top and bottom overlap", 0, 0, 0.5f, 0.7f},
      {"exactly no room", 0.5f, 0.5f, 0, 0},
  };
  for (const auto& c : cases) {
    Widget_Label widget = label(as(5));
    // The order here is left, right, top, bottom, unlike the constructor, which starts with the
    // right. The call refits the text itself, so no setText has to follow.
    widget.setPadding(c.left, c.right, c.top, c.bottom);
    EXPECT_EQ(widget.mTextScale, 0) << c.name;
  }
}

// Fractions turn into pixels once, when the padding is set: 0.2 of 100 is 20 across, and 0.5 of 40
// is 20 down. Later size changes do not scale those pixels.
TEST_F(Widget_LabelTest, PaddingsAreFractionsOfTheSizeAndSetBaseSizeKeepsTheirPixels) {
  Widget_Label widget = label(as(5), Vector2(100, 40));
  widget.setPadding(0.1f, 0.2f, 0.25f, 0.5f);
  EXPECT_FLOAT_EQ(widget.mPaddingLeft, 10);
  EXPECT_FLOAT_EQ(widget.mPaddingRight, 20);
  EXPECT_FLOAT_EQ(widget.mPaddingTop, 10);
  EXPECT_FLOAT_EQ(widget.mPaddingBottom, 20);
  // 70 x 10 of room: the 20-high text shrinks to 0.5.
  EXPECT_FLOAT_EQ(widget.mTextScale, 0.5f);

  // The room is now 170 x 50, ample for a 50 x 20 text. The left padding is still 10 pixels,
  // though that is now 0.05 of the width.
  widget.setBaseSize(Vector2(200, 80));
  EXPECT_FLOAT_EQ(widget.mPaddingLeft, 10);
  EXPECT_FLOAT_EQ(widget.mPaddingBottom, 20);
  // A text that fits keeps the scale it had: the fit only ever shrinks.
  EXPECT_FLOAT_EQ(widget.mTextScale, 0.5f);

  // Only stored, not refitted.
  widget.setTextEdgePaddingPercentSize(0.45f);
  // 0.45 of 200 and of 80. That leaves 20 x 8 of room, for which a refit would give 0.4, so the
  // 0.5 below shows that none took place.
  EXPECT_FLOAT_EQ(widget.mPaddingLeft, 90);
  EXPECT_FLOAT_EQ(widget.mPaddingTop, 36);
  EXPECT_FLOAT_EQ(widget.mTextScale, 0.5f);
}

// White with no texture is the label's sign for no background. The layer of the text depends on
// that choice, so both cases check it.
TEST_F(Widget_LabelTest, DefaultWhiteDrawsNoBackgroundAndAnyOtherColourAQuadBelowTheText) {
  Widget_Label plain = label(as(3));
  std::vector<QueuedQuad> quads = drawnQuads(plain);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quadsOf(quads, kPage).size(), 3u);
  // With no background to sit on, the glyphs take the layer a background would have used.
  EXPECT_EQ(quads[0].layer, 1);

  Widget_Label shaded = label(as(3));
  shaded.mBGColor = Color(0, 0, 0, 128);
  quads = drawnQuads(shaded);
  const std::vector<QueuedQuad> background = quadsOf(quads, 0);
  ASSERT_EQ(background.size(), 1u);
  EXPECT_EQ(background[0].layer, 1);
  EXPECT_EQ(background[0].centre, Vector2(160, 100));
  EXPECT_EQ(background[0].size, Vector2(100, 40));
  EXPECT_TRUE(colorIs(background[0].color, Color(0, 0, 0, 128)));
  for (const QueuedQuad& glyph : quadsOf(quads, kPage)) EXPECT_EQ(glyph.layer, 2);
}

// The texture covers u from 0.25 to 0.75, and the quad must carry that part as origin and size,
// hence a width of 0.5. At a fade of 0.5, 101 becomes 50.5 and is stored as 50, and 3 becomes 1.
TEST_F(Widget_LabelTest, TexturedBackgroundIsTintedByTheBackgroundColourUnderTheFade) {
  Widget_Label widget =
      label(as(1), Vector2(100, 40), testTexture(kBackground, Vector2(0.25f, 0), Vector2(0.75f, 1)));
  widget.mBGColor = Color(255, 101, 3, 200);
  widget.mFade = 0.5f;
  const std::vector<QueuedQuad> quads = drawnQuads(widget);
  const std::vector<QueuedQuad> background = quadsOf(quads, kBackground);
  ASSERT_EQ(background.size(), 1u);
  EXPECT_EQ(background[0].layer, 1);
  EXPECT_EQ(background[0].uv, Rect(0.25f, 0, 0.5f, 1));
  // Each channel times the fade, truncated.
  EXPECT_TRUE(colorIs(background[0].color, Color(127, 50, 1, 100)));
  ASSERT_EQ(quadsOf(quads, kPage).size(), 1u);
  EXPECT_EQ(quadsOf(quads, kPage)[0].layer, 2);
  EXPECT_TRUE(colorIs(quadsOf(quads, kPage)[0].color, Color(0, 0, 0, 127)));
}

// The limit applies to each channel after the multiplication, not to the fade itself. At a fade of
// 2, 200 and 128 stop at 255 while 20 doubles to 40. Negative products become 0, and so does a
// product that is not a number.
TEST_F(Widget_LabelTest, FadeOutsideZeroToOneClampsAndNotANumberDrawsNothingVisible) {
  const struct {
    float fade;
    Color expected;
  } cases[] = {
      {2, Color(255, 255, 40, 255)},
      {-1, Color(0, 0, 0, 0)},
      {std::numeric_limits<float>::quiet_NaN(), Color(0, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    Widget_Label widget = label(as(1));
    widget.mTextColor = Color(200, 128, 20, 255);
    widget.mFade = c.fade;
    const std::vector<QueuedQuad> glyphs = quadsOf(drawnQuads(widget), kPage);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_TRUE(colorIs(glyphs[0].color, c.expected)) << "fade " << c.fade;
  }
}

// Disabling replaces the text colour instead of dimming it: nothing of the red is left, and the
// alpha is 96.
TEST_F(Widget_LabelTest, DisabledTextIsTranslucentBlackWhateverItsColour) {
  Widget_Label widget = label(as(2));
  widget.mTextColor = Color(255, 0, 0, 255);
  widget.setEnabled(false);
  for (const QueuedQuad& glyph : quadsOf(drawnQuads(widget), kPage))
    EXPECT_TRUE(colorIs(glyph.color, Color(0, 0, 0, 96)));
}

// mUVRect holds what is drawn: its size comes from the tiles and its origin from the offset or the
// animation.
TEST_F(Widget_LabelTest, TilesMultiplyTheTexturesUVExtentAndAnimationScrollsPerUpdate) {
  Widget_Label widget = label("", Vector2(100, 40), testTexture(kBackground));
  widget.setTile(Vector2(3, 1));
  EXPECT_EQ(widget.mUVRect, Rect(0, 0, 3, 1));
  EXPECT_EQ(widget.getTextureTile(), Vector2(3, 1));
  // Two tiles across keep a square shape on a 100 x 40 label: 0.8 down.
  widget.setTile(Vector2(2, 5), 1);
  // With a tile shape given, the count down is derived and the 5 passed in is ignored: two tiles
  // across 100 are 50 wide, so 40 of height holds 40 / 50 = 0.8 of one.
  EXPECT_FLOAT_EQ(widget.mUVRect.size.x, 2);
  EXPECT_FLOAT_EQ(widget.mUVRect.size.y, 0.8f);

  widget.setTileOffset(Vector2(0.5f, 0.5f));
  EXPECT_EQ(widget.mUVRect.upperLeft, Vector2(0.5f, 0.5f));
  // Applying the tiles rebuilds the whole rectangle and drops the offset, so an offset has to be
  // set after the tiles.
  widget._applyTile();
  EXPECT_EQ(widget.mUVRect.upperLeft, Vector2(0, 0));

  widget.setTileAnimation(Vector2(0.01f, 0));
  Orvane::Widget::WidgetActionRet ret = {};
  // Once per update, whatever the time that passed.
  EXPECT_FALSE(widget.update(1.0f / 60, ret));
  // The second step is thirty times as long as the first, yet both move the texture by 0.01.
  EXPECT_FALSE(widget.update(0.5f, ret));
  EXPECT_FLOAT_EQ(widget.mUVRect.upperLeft.x, 0.02f);
  EXPECT_EQ(widget.mUVRect.upperLeft.y, 0);
  EXPECT_FLOAT_EQ(quadsOf(drawnQuads(widget), kBackground)[0].uv.upperLeft.x, 0.02f);
}

// Taking the smaller component keeps the glyphs in proportion when the node is stretched along one
// axis.
TEST_F(Widget_LabelTest, TextScaleUnderNodeScaleUsesTheSmallerComponent) {
  Widget_Label widget = label(as(5));
  widget.setLocalScale(Vector2(2, 1));
  // 50 x 20 at mTextScale 1 times min(2, 1).
  const QueuedQuad box = ink(widget);
  EXPECT_NEAR(box.size.x, 50, 1e-3);
  EXPECT_NEAR(box.size.y, 20, 1e-3);
  // Written directly to skip the fit, so the drawn width is 50 x 0.5 x min(2, 1) = 25.
  widget.mTextScale = 0.5f;
  EXPECT_NEAR(ink(widget).size.x, 25, 1e-3);
}

// An empty text is not measured, so mTextSize and mTextScale still describe the twenty letters
// before it. Code that reads them must check the text as well.
TEST_F(Widget_LabelTest, AnEmptyTextDrawsNothingAndKeepsTheEarlierMeasure) {
  Widget_Label widget = label(as(20));
  widget.setText("");
  EXPECT_EQ(widget.mTextSize, Vector2(200, 20));
  EXPECT_FLOAT_EQ(widget.mTextScale, 0.5f);
  EXPECT_TRUE(drawnQuads(widget).empty());
}

// The label keeps its text and font name while mFont is null, which is what lets reloadFont pick
// up, measure and fit the text later. Drawing and reloading must both cope with the null until
// then.
TEST_F(Widget_LabelTest, AnUnregisteredFontShowsNoTextUntilReloadFontFindsIt) {
  Widget_Label widget(3, Vector2(160, 100), Vector2(100, 40), Orvane::SharedPtr<Orvane::Texture>(), as(20),
                      "later", 0, Widget_Label::VA_CENTRE, Widget_Label::HA_CENTRE);
  EXPECT_EQ(widget.mFont, nullptr);
  EXPECT_EQ(widget.mText, as(20));
  EXPECT_TRUE(drawnQuads(widget).empty());
  widget.reloadFont();
  EXPECT_TRUE(drawnQuads(widget).empty());

  mFonts.add("later", testTexture(kPage));
  widget.reloadFont();
  EXPECT_EQ(widget.mTextSize, Vector2(200, 20));
  EXPECT_FLOAT_EQ(widget.mTextScale, 0.5f);
  EXPECT_EQ(quadsOf(drawnQuads(widget), kPage).size(), 20u);
}

// The short constructor names no font, so the name has to come from the label's default and
// survive the reload, which looks fonts up by it.
TEST_F(Widget_LabelTest, ManagerReloadKeepsTheDefaultFontName) {
  Orvane::WidgetManager manager(nullptr, Vector2(320, 480));
  Widget_Label* widget = new Widget_Label(3, Vector2(50, 50), Vector2(100, 40));
  manager.addWidget(widget, 0);
  EXPECT_EQ(widget->mFontName, "normal");
  manager.reloadFonts();
  EXPECT_EQ(widget->mFontName, "normal");
  EXPECT_EQ(widget->mFont, Orvane::FontManager::getInstancePtr()->getFont("normal"));
  manager.clearAndDestroyAllWidgets();
}

// Zero width and height would make the tile shape 0 / 0 and leave the fit no room. The tile extent
// must stay a number and the text scale must be 0, not negative.
TEST_F(Widget_LabelTest, ALabelOfNoSizeNeitherCrashesNorMirrorsItsText) {
  Widget_Label widget = label(as(5), Vector2(0, 0), testTexture(kBackground));
  widget.setTile(Vector2(2, 2), 1.5f);
  widget.setPadding(0.1f, 0.1f, 0.1f, 0.1f);
  widget.setText("bb");
  EXPECT_EQ(widget.mTextScale, 0);
  EXPECT_FALSE(std::isnan(widget.mUVRect.size.y));
  // Quads may still be queued, but each must have no extent.
  for (const QueuedQuad& quad : drawnQuads(widget)) EXPECT_EQ(quad.size, Vector2(0, 0));
}

// The finger is passed as null, so the label must refuse without looking at it.
TEST_F(Widget_LabelTest, NeverTakesAFinger) {
  Widget_Label widget = label(as(1));
  EXPECT_FALSE(widget.acceptNewFingerDown(1, nullptr));
  EXPECT_FALSE(widget.acceptNewFingerEntered(1, nullptr));
  EXPECT_EQ(widget.mWidgetType, unsigned(Orvane::WT_LABEL));
}

}  // namespace
