// The colour picker: the swatch colours of a grid and of single rows and columns, the swatch under
// a finger, final and provisional picks, and the refused grid.
#include "Graphics/GUI/Widget_ColorPicker.h"

#include <gtest/gtest.h>

#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Color;
using Orvane::Vector2;
using Orvane::Widget_ColorPicker;
using namespace WidgetTest;

// The helper builds a picker by hand; the tests compare its swatch colours or, through PickRig,
// feed it fingers and read which swatch was picked. The grid's fields are set before
// _setupColorSwatches() because that call fills the colours from them. Colours and picks share one
// numbering, row * columns + column. The helper returns a bare new pointer: the colour tests wrap
// it in a unique_ptr, the finger tests hand it to a manager.
Widget_ColorPicker* picker(int columns, int rows, Vector2 size = Vector2(100, 60), int padding = 0,
                           float edge = 0.5f) {
  Widget_ColorPicker* widget = new Widget_ColorPicker(5, Vector2(160, 240), size);
  widget->mColumns = columns;
  widget->mRows = rows;
  widget->mEdgeAmount = edge;
  widget->mEdgePadding = padding;
  widget->_setupColorSwatches();
  return widget;
}

TEST(Widget_ColorPickerTest, SwatchesRunFromPaleThroughPureToDarkWithAGreyColumn) {
  std::unique_ptr<Widget_ColorPicker> grid(picker(5, 3));
  EXPECT_EQ(grid->mSwatchSize, Vector2(20, 20));
  ASSERT_EQ(grid->mSwatchColors.size(), 15u);
  const struct {
    int column, row;
    float hue, saturation, value;
  } cases[] = {
      {0, 0, 0, 0.5f, 1},   {0, 1, 0, 1, 1},  {0, 2, 0, 1, 0.5f}, {3, 0, 270, 0.5f, 1}, {3, 1, 270, 1, 1},
      {3, 2, 270, 1, 0.5f}, {1, 1, 90, 1, 1}, {4, 0, 0, 0, 1},    {4, 1, 0, 0, 0.5f},   {4, 2, 0, 0, 0},
  };
  // Four hue columns share the circle, 360 / 4 = 90 degrees each, so column 3 is 270. The fifth
  // column has no saturation and runs from white to black.
  for (const auto& c : cases)
    EXPECT_EQ(grid->mSwatchColors[c.row * 5 + c.column], Color::fromHSV(c.hue, c.saturation, c.value))
        << c.column << ", " << c.row;
  // The loop has fromHSV on both sides, so these two lines pin real channel values: half of 255 is
  // 127.5, which is cut to 127.
  EXPECT_EQ(grid->mSwatchColors[0], Color(255, 127, 127, 255));
  EXPECT_EQ(grid->mSwatchColors[14], Color::Black);
}

TEST(Widget_ColorPickerTest, OneRowShowsPureHuesAndOneColumnGreys) {
  std::unique_ptr<Widget_ColorPicker> row(picker(3, 1));
  // The last of the three columns is the grey one, which leaves two hues 180 degrees apart. A lone
  // row takes the middle shade, so its grey is 0.5.
  EXPECT_EQ(row->mSwatchColors, (std::vector<Color>{Color::fromHSV(0, 1, 1), Color::fromHSV(180, 1, 1),
                                                    Color::fromHSV(0, 0, 0.5f)}));
  std::unique_ptr<Widget_ColorPicker> column(picker(1, 3));
  EXPECT_EQ(column->mSwatchColors,
            (std::vector<Color>{Color::White, Color::fromHSV(0, 0, 0.5f), Color::Black}));
  std::unique_ptr<Widget_ColorPicker> single(picker(1, 1));
  EXPECT_EQ(single->mSwatchColors, (std::vector<Color>{Color::fromHSV(0, 0, 0.5f)}));
}

TEST(Widget_ColorPickerTest, GridsOverSixtyFourASideAreRefused) {
  const Vector2 counts[] = {Vector2(65, 3), Vector2(3, 65), Vector2(1000000, 1000000)};
  for (const Vector2& count : counts) {
    // Capturing starts before picker() because the refusal is written while the swatches are set
    // up.
    testing::internal::CaptureStderr();
    std::unique_ptr<Widget_ColorPicker> big(picker(int(count.x), int(count.y)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("swatches refused"), std::string::npos);
    EXPECT_TRUE(big->mSwatchColors.empty());
    EXPECT_FALSE(big->_hasSwatches());
    Orvane::FingerInfo finger{Orvane::FingerInfo::FS_NEW, Vector2(161, 241), Vector2(), nullptr};
    // A picker without swatches still takes the finger but marks no change, as there is no swatch
    // to select.
    EXPECT_TRUE(big->acceptNewFingerDown(1, &finger));
    EXPECT_FALSE(big->mChanged);
  }
  std::unique_ptr<Widget_ColorPicker> edge(picker(64, 64));
  EXPECT_EQ(edge->mSwatchColors.size(), 64u * 64u);
  std::unique_ptr<Widget_ColorPicker> none(picker(-1, 3));
  EXPECT_TRUE(none->mSwatchColors.empty());
}

struct PickRig : Rig {
  explicit PickRig(Widget_ColorPicker* widget) : picker(widget) { manager.addWidget(widget, 0); }
  // The picks of one update as "final 7" or "provisional 7".
  std::vector<std::string> update() {
    handler.mEvents.clear();
    manager.update(0.1f);
    std::vector<std::string> picks;
    for (const auto& ret : handler.mEvents)
      picks.push_back(std::string(ret.flag ? "final " : "provisional ") + std::to_string(ret.int1));
    return picks;
  }
  Widget_ColorPicker* picker;
};

typedef std::vector<std::string> Picks;

TEST(Widget_ColorPickerTest, TheSwatchUnderTheFingerIsPicked) {
  PickRig rig(picker(5, 3));
  // The grid starts at (110, 210), so (115, 215) is column 0, row 0. The later (160, 240) is 50 /
  // 20 = column 2 and 30 / 20 = row 1, which makes 1 * 5 + 2 = 7.
  rig.manager.touchDown(1, Vector2(115, 215));
  EXPECT_EQ(rig.update(), Picks{"final 0"});
  rig.manager.touchMoved(1, Vector2(160, 240), Vector2());
  EXPECT_EQ(rig.update(), Picks{"final 7"});
  EXPECT_EQ(rig.update(), Picks{});
  rig.manager.touchUp(1, Vector2());
  EXPECT_EQ(rig.update(), Picks{});
}

TEST(Widget_ColorPickerTest, FireOnUpGivesProvisionalPicksThenOneFinal) {
  // The grid sits 30 pixels inside the widget: 20-pixel swatches in a 160 x 120 box.
  PickRig rig(picker(5, 3, Vector2(160, 120), 30));
  rig.picker->mFireOnUp = true;
  rig.manager.touchDown(1, Vector2(160, 240));
  EXPECT_EQ(rig.update(), Picks{"provisional 7"});
  rig.manager.touchMoved(1, Vector2(205, 265), Vector2());
  EXPECT_EQ(rig.update(), Picks{"provisional 14"});
  rig.manager.touchUp(1, Vector2());
  EXPECT_EQ(rig.update(), Picks{"final 14"});
  // Less than a swatch beside the grid still counts as its first column; further out nothing.
  rig.manager.touchDown(2, Vector2(95, 215));
  EXPECT_EQ(rig.update(), Picks{"provisional 0"});
  rig.manager.touchUp(2, Vector2());
  EXPECT_EQ(rig.update(), Picks{"final 0"});
  // The finger at 82 is inside the widget, which starts at 80, but -28 / 20 cuts to column -1, so
  // nothing is picked. The lift then reports the selection as it stands: column 3, set here, in
  // row 0.
  rig.picker->mSelectedColumn = 3;
  rig.manager.touchDown(3, Vector2(82, 215));
  EXPECT_EQ(rig.update(), Picks{});
  rig.manager.touchUp(3, Vector2());
  EXPECT_EQ(rig.update(), Picks{"final 3"});
  // A finger that leaves the widget is let go: its lift reports nothing.
  rig.manager.touchDown(4, Vector2(160, 240));
  rig.update();
  rig.manager.touchMoved(4, Vector2(160, 400), Vector2());
  EXPECT_EQ(rig.update(), Picks{});
  rig.manager.touchUp(4, Vector2());
  EXPECT_EQ(rig.update(), Picks{});
}

TEST(Widget_ColorPickerTest, ALandscapePickerIsReadInItsOwnFrame) {
  // Turned a quarter: the grid's columns run down the screen.
  PickRig rig(picker(5, 3));
  rig.picker->mOrientation = Orvane::WO_LANDSCAPE_UP;
  // The offset (25, -45) from the centre reads as (-45, -25) in the picker's own frame, 5 px into
  // column 0 and row 0. At +45 the same sum gives 95 / 20 = column 4.
  rig.manager.touchDown(1, Vector2(160 + 25, 240 - 45));
  EXPECT_EQ(rig.update(), Picks{"final 0"});
  rig.manager.touchMoved(1, Vector2(160 + 25, 240 + 45), Vector2());
  EXPECT_EQ(rig.update(), Picks{"final 4"});
}

}  // namespace
