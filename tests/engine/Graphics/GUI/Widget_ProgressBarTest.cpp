// Progress bars: where the fill sits for paddings and values, how its UVs follow the fill mode,
// one event per change, and bars that are missing textures or size.
#include "Graphics/GUI/Widget_ProgressBar.h"

#include <gtest/gtest.h>

#include <limits>

#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Rect;
using Orvane::SharedPtr;
using Orvane::Texture;
using Orvane::Vector2;
using Orvane::Widget_ProgressBar;
using namespace WidgetTest;

// quadsOf picks quads out of the draw queue by texture id, so background and fill need different
// ids to be told apart.
const unsigned kWidgetProgressBarBackground = 7;
const unsigned kFill = 8;

// 200 x 50 at (160, 100), laid out as the layout loader does.
Widget_ProgressBar layoutBar(Widget_ProgressBar::FillMode mode = Widget_ProgressBar::FM_CUT) {
  // The bar spans 60 to 260 across and 75 to 125 down; the expected edges and centres below are
  // counted from those numbers.
  Widget_ProgressBar bar(4, Vector2(160, 100), Vector2(200, 50));
  bar.setBGTexture(testTexture(kWidgetProgressBarBackground));
  // The fill uses one quarter of its page, from (0, 0.5) to (0.5, 1), so a fill that ignored its
  // texture's own UV rectangle would show in the UV test.
  bar.setFillTexture(testTexture(kFill, Vector2(0, 0.5f), Vector2(0.5f, 1)));
  bar.mFillMode = mode;
  return bar;
}

// Draws the bar and picks out its one fill quad. The count is an EXPECT because ASSERT cannot be
// used in a function that returns a value; with no fill the caller gets a default quad instead of
// reading past an empty vector.
QueuedQuad fillOf(Widget_ProgressBar& bar) {
  const std::vector<QueuedQuad> fill = quadsOf(drawnQuads(bar), kFill);
  EXPECT_EQ(fill.size(), 1u);
  return fill.empty() ? QueuedQuad() : fill[0];
}

TEST(Widget_ProgressBarTest, EqualPaddingsCentreTheFillAndItGrowsFromTheLeft) {
  Widget_ProgressBar bar = layoutBar();
  // Paddings are fractions of the bar's size, so each axis keeps 1 - 0.1 - 0.1 = 0.8 of it.
  bar.setPadding(0.1f, 0.1f, 0.1f, 0.1f);
  EXPECT_FLOAT_EQ(bar.mFillScale.x, 0.8f);
  EXPECT_FLOAT_EQ(bar.mFillScale.y, 0.8f);
  bar.updateValue(0.5f);
  const QueuedQuad fill = fillOf(bar);
  EXPECT_EQ(fill.layer, 2);
  // Half of the padded width: 200 x 0.8 x 0.5 = 80. The value does not touch the height, which
  // stays 50 x 0.8 = 40.
  EXPECT_NEAR(fill.size.x, 80, 1e-3);
  EXPECT_NEAR(fill.size.y, 40, 1e-3);
  EXPECT_NEAR(fill.centre.x, 120, 1e-3);
  EXPECT_NEAR(fill.centre.y, 100, 1e-3);
  // From the padded area's left edge (80 = 60 + 20) to its middle.
  EXPECT_NEAR(fill.left(), 80, 1e-3);

  const std::vector<QueuedQuad> background = quadsOf(drawnQuads(bar), kWidgetProgressBarBackground);
  ASSERT_EQ(background.size(), 1u);
  EXPECT_EQ(background[0].layer, 1);
  EXPECT_EQ(background[0].centre, Vector2(160, 100));
  EXPECT_EQ(background[0].size, Vector2(200, 50));
}

TEST(Widget_ProgressBarTest, UnequalPaddingsShiftTheFillByTheirFullDifference) {
  Widget_ProgressBar bar = layoutBar();
  // The first two paddings are horizontal and the last two vertical: 1 - 0.1 - 0.3 = 0.6 across
  // and 1 - 0 - 0.2 = 0.8 down.
  bar.setPadding(0.1f, 0.3f, 0, 0.2f);
  EXPECT_FLOAT_EQ(bar.mFillScale.x, 0.6f);
  EXPECT_FLOAT_EQ(bar.mFillScale.y, 0.8f);
  bar.updateValue(1);
  const QueuedQuad fill = fillOf(bar);
  // Equal paddings would centre it on 160: 0.2 x 200 to the left, and 0.2 x 50 up.
  EXPECT_NEAR(fill.centre.x, 120, 1e-3);
  // The padding difference is 0 - 0.2, so the centre goes from 100 to 100 - 0.2 x 50 = 90.
  EXPECT_NEAR(fill.centre.y, 90, 1e-3);
  EXPECT_NEAR(fill.size.x, 120, 1e-3);
}

TEST(Widget_ProgressBarTest, ValuesAreLimitedToZeroToOne) {
  const struct {
    float value, stored;
  } cases[] = {
      {0.35f, 0.35f},
      {1.7f, 1},
      {-0.2f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 1},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  // NaN has to end up as 0 and the infinities at the nearer end. A stored NaN would fail the
  // comparison below, since NaN equals nothing.
  for (const auto& c : cases) {
    Widget_ProgressBar bar = layoutBar();
    bar.setPadding(0, 0, 0, 0);
    bar.updateValue(c.value);
    EXPECT_EQ(bar.mValue, c.stored) << c.value;
    // fillOf expects one quad for the zero rows too: an empty bar still queues its fill, with no
    // width.
    const QueuedQuad fill = fillOf(bar);
    EXPECT_NEAR(fill.size.x, 200 * c.stored, 1e-3) << c.value;
    // With no padding the left edge stays at 160 - 100 = 60 whatever the value; the right edge is
    // the one that moves.
    EXPECT_NEAR(fill.left(), 60, 1e-3) << c.value;
  }
}

TEST(Widget_ProgressBarTest, FillUVsFollowTheFillMode) {
  const struct {
    Widget_ProgressBar::FillMode mode;
    float value;
    float uvWidth;
  } cases[] = {
      {Widget_ProgressBar::FM_STRETCH, 0.35f, 0.5f},
      {Widget_ProgressBar::FM_CUT, 0.35f, 0.5f * 0.35f},
      // A texture half a UV wide, repeated 3.5 times.
      {Widget_ProgressBar::FM_REPEAT, 0.35f, 0.5f * 3.5f},
  };
  // The fill texture is 0.5 wide in UV. At 0.35, stretching keeps all 0.5, cutting shows 0.5 x
  // 0.35 = 0.175 and repeating runs to 0.5 x 3.5 = 1.75.
  for (const auto& c : cases) {
    Widget_ProgressBar bar = layoutBar(c.mode);
    bar.updateValue(c.value);
    const QueuedQuad fill = fillOf(bar);
    EXPECT_NEAR(fill.uv.size.x, c.uvWidth, 1e-5) << "mode " << c.mode;
    // The mode and the value change the UV width alone; the height and the upper left corner stay
    // those of the texture.
    EXPECT_NEAR(fill.uv.size.y, 0.5f, 1e-6) << "mode " << c.mode;
    EXPECT_EQ(fill.uv.upperLeft, Vector2(0, 0.5f)) << "mode " << c.mode;
  }
}

TEST(Widget_ProgressBarTest, TheTextureConstructorPadsEverySideAndCentres) {
  Widget_ProgressBar bar(4, Vector2(160, 100), Vector2(200, 50), testTexture(kWidgetProgressBarBackground),
                         testTexture(kFill), 0.1f, Widget_ProgressBar::FM_STRETCH);
  // The constructor's single padding is taken off an axis once, 1 - 0.1 = 0.9, while setPadding
  // with 0.1 on all four sides leaves 0.8.
  EXPECT_FLOAT_EQ(bar.mFillScale.x, 0.9f);
  EXPECT_FLOAT_EQ(bar.mFillScale.y, 0.9f);
  EXPECT_EQ(bar.mPaddingOffset, Vector2(0, 0));
  EXPECT_EQ(bar.mBGUVRect, Rect(0, 0, 1, 1));
  bar.updateValue(1);
  EXPECT_EQ(fillOf(bar).centre, Vector2(160, 100));
}

TEST(Widget_ProgressBarTest, TwoValuesInOneFrameGiveOneEventWithTheLater) {
  Rig rig;
  Widget_ProgressBar* bar = new Widget_ProgressBar(4, Vector2(160, 100), Vector2(200, 50));
  rig.manager.addWidget(bar, 0);
  bar->updateValue(0.25f);
  bar->updateValue(0.75f);
  // The first update reports the change and the second must stay silent, so the pending change is
  // cleared once it has been reported.
  rig.run({update(), update()});
  ASSERT_EQ(rig.handler.mEvents.size(), 1u);
  EXPECT_FLOAT_EQ(rig.handler.mEvents[0].float1, 0.75f);
  // Setting the value it already has still gives an event: the report follows the call, not a
  // difference in value.
  bar->updateValue(0.75f);
  rig.run(update());
  EXPECT_EQ(rig.handler.mEvents.size(), 2u);
  EXPECT_EQ(reportsOnly(rig.journal), Journal({"event 4", "event 4"}));
}

TEST(Widget_ProgressBarTest, AMissingTextureSkipsItsQuad) {
  Widget_ProgressBar bare(4, Vector2(160, 100), Vector2(200, 50));
  bare.updateValue(0.5f);
  EXPECT_TRUE(drawnQuads(bare).empty());

  Widget_ProgressBar fillOnly(4, Vector2(160, 100), Vector2(200, 50));
  fillOnly.setFillTexture(testTexture(kFill));
  // A null texture may be set explicitly and counts like one that was never given; the fill is
  // still drawn without a background.
  fillOnly.setBGTexture(SharedPtr<Texture>());
  const std::vector<QueuedQuad> quads = drawnQuads(fillOnly);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture, kFill);
}

TEST(Widget_ProgressBarTest, ABarOfNoSizeDrawsEmptyQuads) {
  Widget_ProgressBar bar(4, Vector2(160, 100), Vector2(0, 0), testTexture(kWidgetProgressBarBackground),
                         testTexture(kFill), 0.1f, Widget_ProgressBar::FM_REPEAT);
  // The paddings are unequal on purpose: as fractions of a zero size they must still come to
  // nothing.
  bar.setPadding(0.1f, 0.2f, 0.3f, 0.4f);
  bar.updateValue(0.5f);
  for (const QueuedQuad& quad : drawnQuads(bar)) EXPECT_EQ(quad.size, Vector2(0, 0));
  EXPECT_FALSE(bar.acceptNewFingerDown(1, nullptr));
}

}  // namespace
