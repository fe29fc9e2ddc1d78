// The layout readers of the gesture controls, the ticker, the colour picker and the icon list: which
// attributes are always applied, their absent values, and the factory building every type.
#include <gtest/gtest.h>

#include "Graphics/GUI/Widget_ClassicControls.h"
#include "Graphics/GUI/Widget_ColorPicker.h"
#include "Graphics/GUI/Widget_IconList.h"
#include "Graphics/GUI/Widget_MovingTextBox.h"
#include "Graphics/GUI/Widget_ScoreCounter.h"
#include "Graphics/GUI/Widget_ScrollableCamera.h"
#include "Graphics/GUI/Widget_SlideWheel.h"
#include "Graphics/GUI/Widget_Spinner.h"
#include "Graphics/Textures/TextureManager.h"
#include "LayoutTestSupport.h"
#include "WidgetDrawTestSupport.h"

namespace {

using namespace LayoutTest;
using Orvane::Color;
using Orvane::SharedPtr;
using Orvane::Texture;
using Orvane::Vector2;

// Loads short layout texts and checks the fields of the widgets that come out. SetUp plants four
// textures in the texture manager's cache under the names the layouts use, so a test can compare a
// widget's texture pointer with mTextures. build() writes a layout holding one widget, loads it
// into a Target and hands the widget back; the test that needs several widgets writes its file
// itself. Where a prototype is involved, the expected values show whether an absent attribute
// keeps the inherited value or falls back to a default. The cache outlives a test, so TearDown
// empties it.
class WidgetHelperControlReadersTest : public LayoutFixture {
protected:
  // The cache is keyed by the resolved file name, so each name goes through resolveFileName()
  // first. With texturePath "/T/", a layout's "t2.png" then finds the texture with GL name 62.
  void SetUp() override {
    LayoutFixture::SetUp();
    Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
    for (int n = 0; n < 4; ++n) {
      const std::string name = "/T/t" + std::to_string(n) + ".png";
      mTextures.push_back(WidgetTest::testTexture(60 + n));
      textures->mTextures[textures->resolveFileName(name)] = mTextures.back();
    }
  }
  // The manager is reached through a global accessor, so entries left behind would be found by
  // later tests. The cache is emptied before the base fixture is torn down.
  void TearDown() override {
    Orvane::TextureManager::getManager()->mTextures.clear();
    LayoutFixture::TearDown();
  }
  // The widget gets id 1 and the lookup uses the same id, so the attributes must not bring an id
  // or a type. The path is the same on every call, so a new call replaces the earlier text; pass a
  // fresh Target to keep the results apart.
  template <class T>
  T* build(Target& target, const std::string& type, const std::string& attributes,
           const std::string& prototypes = "") {
    file("/r.xml", prototypes + "<Widget type=\"" + type + "\" id=\"1\" " + attributes + "/>",
         "texturePath=\"/T/\"");
    target.load("/r.xml");
    return target.widget<T>(1);
  }

  // Indexed by the digit in the file name: mTextures[3] is the texture cached for "/T/t3.png".
  std::vector<SharedPtr<Texture> > mTextures;
};

TEST_F(WidgetHelperControlReadersTest, EveryTypeIsBuilt) {
  // One row per type name in the layout and the type code that the built widget must report.
  const struct {
    const char* type;
    Orvane::WidgetType code;
  } cases[] = {
      {"WT_CLASSIC_CONTROLS", Orvane::WT_CLASSIC_CONTROLS},
      {"WT_SPINNER", Orvane::WT_SPINNER},
      {"WT_SLIDEWHEEL", Orvane::WT_SLIDEWHEEL},
      {"WT_MOVING_TEXT_BOX", Orvane::WT_MOVING_TEXT_BOX},
      {"WT_SCORE_COUNTER", Orvane::WT_SCORE_COUNTER},
      {"WT_COLOR_PICKER", Orvane::WT_COLOR_PICKER},
      {"WT_SCROLLABLE_CAMERA", Orvane::WT_SCROLLABLE_CAMERA},
      {"WT_ICON_LIST", Orvane::WT_ICON_LIST},
  };
  for (const auto& c : cases) {
    Target target;
    // Output is captured and dropped, since some types complain about such a bare layout: an icon
    // list without iconsPerRow prints a warning.
    testing::internal::CaptureStderr();
    // The prototype has the widget's own type and is the sole source of layer 3, so the layer
    // check proves that it was applied. Size and position come from the widget.
    Orvane::Widget* widget = build<Orvane::Widget>(
        target, c.type, "size=\"0 0 40 30\" pos=\"0 0 20 30\" prototype=\"p\"",
        std::string("<WidgetPrototype name=\"p\" type=\"") + c.type + "\" layer=\"3\"/>");
    testing::internal::GetCapturedStderr();
    ASSERT_NE(widget, nullptr) << c.type;
    EXPECT_EQ(widget->mWidgetType, static_cast<unsigned>(c.code)) << c.type;
    EXPECT_EQ(widget->getLayer(), 3) << c.type;
    // An icon list works out its box from icon size, icons per row, paddings and list height, so
    // the plain size given here does not apply to it.
    if (c.code != Orvane::WT_ICON_LIST) {
      EXPECT_EQ(widget->mBaseSize, Vector2(40, 30)) << c.type;
      EXPECT_EQ(widget->getLocalPosition(), Vector2(20, 30)) << c.type;
    }
  }
}

TEST_F(WidgetHelperControlReadersTest, SpinnerAndWheelTexturesScalesAndPaddings) {
  Target target;
  // The prototype "wheel" stands after the widget that uses it, and the checks on widget 3 still
  // expect its UV scale. Moving it to the front would lose that case.
  file("/w.xml",
       "<Widget type=\"WT_SPINNER\" id=\"1\" texName=\"t1.png\"/>"
       "<Widget type=\"WT_SLIDEWHEEL\" id=\"2\" texName=\"t2.png\" uv_scale=\"0.5 2\" warp_uv=\"no\" "
       "paddingL=\"4\" paddingT=\"6\"/>"
       "<Widget type=\"WT_SLIDEWHEEL\" id=\"3\" prototype=\"wheel\"/>"
       "<WidgetPrototype name=\"wheel\" type=\"WT_SLIDEWHEEL\" texName=\"t2.png\" uv_scale=\"3 3\" "
       "paddingR=\"9\"/>",
       "texturePath=\"/T/\"");
  target.load("/w.xml");
  auto* spinner = target.widget<Orvane::Widget_Spinner>(1);
  EXPECT_EQ(spinner->mTexture, mTextures[1]);
  auto* wheel = target.widget<Orvane::Widget_SlideWheel>(2);
  EXPECT_EQ(wheel->mTexture, mTextures[2]);
  EXPECT_EQ(wheel->mUVScale, Vector2(0.5f, 2));
  EXPECT_FALSE(wheel->mWarpUV);
  // The total adds opposite sides, and an absent side counts as 0: 4 + 0 across and 6 + 0 down.
  // The offset checked next is half of that, as the padding is on one side only.
  EXPECT_EQ(wheel->mPaddingTotal, Vector2(4, 6));
  EXPECT_EQ(wheel->mPaddingOffset, Vector2(2, 3));
  // Paddings and texture are always read, so the prototype's right padding and texture are gone;
  // the UV scale is read only when given and stays the prototype's.
  auto* copied = target.widget<Orvane::Widget_SlideWheel>(3);
  EXPECT_FALSE(copied->mTexture);
  EXPECT_EQ(copied->mUVScale, Vector2(3, 3));
  EXPECT_EQ(copied->mPaddingTotal, Vector2(0, 0));
  // Neither the widget nor its prototype gives warp_uv, so this is the value without the
  // attribute.
  EXPECT_TRUE(copied->mWarpUV);
}

TEST_F(WidgetHelperControlReadersTest, PickerGridTexturesAndMode) {
  Target target;
  auto* picker = build<Orvane::Widget_ColorPicker>(
      target, "WT_COLOR_PICKER",
      "size=\"0 0 110 70\" columnCount=\"5\" rowCount=\"3\" edgeAmount=\"0.5\" edgePadding=\"5.9\" "
      "texSwatchName=\"t0.png\" texSwatchHilightName=\"t3.png\" fireOnUp=\"yes\"");
  ASSERT_NE(picker, nullptr);
  // The fraction of 5.9 is dropped, not rounded. The swatch size follows from 5: (110 - 2 * 5) / 5
  // columns = 20 and (70 - 2 * 5) / 3 rows = 20. With 6 the swatches would not be 20 by 20.
  EXPECT_EQ(picker->mEdgePadding, 5);
  EXPECT_EQ(picker->mSwatchSize, Vector2(20, 20));
  EXPECT_EQ(picker->mSwatchColors.size(), 15u);
  // The edgeAmount of 0.5 turns up as the second argument of fromHSV for the first swatch.
  EXPECT_EQ(picker->mSwatchColors[0], Color::fromHSV(0, 0.5f, 1));
  EXPECT_FALSE(picker->mBGTexture);
  EXPECT_EQ(picker->mSwatchTexture, mTextures[0]);
  EXPECT_EQ(picker->mHilightTexture, mTextures[3]);
  EXPECT_TRUE(picker->mFireOnUp);
  Target bare;
  // Without columnCount and rowCount the picker has a size but no grid: the column count stays -1
  // and no swatch colours are made.
  auto* empty = build<Orvane::Widget_ColorPicker>(bare, "WT_COLOR_PICKER", "size=\"0 0 110 70\"");
  EXPECT_EQ(empty->mColumns, -1);
  EXPECT_TRUE(empty->mSwatchColors.empty());
}

TEST_F(WidgetHelperControlReadersTest, IconListSizesPlacementAndNumberedIcons) {
  Target target;
  auto* list = build<Orvane::Widget_IconList>(
      target, "WT_ICON_LIST",
      "iconSizeMM=\"5 5\" iconsPerRow=\"3\" listHeightMM=\"14\" edgePadding=\"10\" iconPadding=\"10\" "
      "pos=\"0 0 100 50\" icon0=\"t0.png\" icon1=\"t1.png\" icon3=\"t3.png\" texBGName=\"t2.png\"");
  ASSERT_NE(list, nullptr);
  // Sizes in millimetres count 10 pixels each here, so 5 mm gives 50. The width is three icons,
  // two gaps and two edges: 3 * 50 + 2 * 10 + 2 * 10 = 190. The height is the 14 mm of the list,
  // not a sum over icons.
  EXPECT_EQ(list->mIconSize, Vector2(50, 50));
  EXPECT_EQ(list->mBaseSize, Vector2(190, 140));
  EXPECT_EQ(list->getLocalPosition(), Vector2(100, 50));
  // Numbered icons are read from icon0 up to the first gap. There is no icon2, so icon3 is not
  // taken although its texture is in the cache.
  ASSERT_EQ(list->mIcons.size(), 2u);
  EXPECT_EQ(list->mIcons[0].value, 0);
  EXPECT_EQ(list->mIcons[1].value, 1);
  EXPECT_EQ(list->mIcons[1].texture, mTextures[1]);
  EXPECT_EQ(list->mBGTexture, mTextures[2]);
  EXPECT_FALSE(list->mScrollBarTexture);

  // A screen-coordinate icon size with a forced aspect, a list height as a share of the screen,
  // and no icons per row (taken as one).
  Target other;
  testing::internal::CaptureStderr();
  auto* shared = build<Orvane::Widget_IconList>(
      other, "WT_ICON_LIST",
      "iconSize=\"0.25 0\" forceIconAspect=\"2:1\" listHeight=\"0.5\" edgePadding=\"0\" iconPadding=\"0\"");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("icons per row taken as 1"), std::string::npos);
  // The screen is 320 by 480. A quarter of 320 is 80, and the 2:1 aspect replaces the given height
  // of 0 by 80 / 2 = 40. The list height is 0.5 * 480 = 240, and one icon without paddings makes
  // the list 80 wide.
  EXPECT_EQ(shared->mIconSize, Vector2(80, 40));
  EXPECT_EQ(shared->mIconsPerRow, 1);
  EXPECT_EQ(shared->mBaseSize, Vector2(80, 240));
  EXPECT_TRUE(shared->mIcons.empty());
}

TEST_F(WidgetHelperControlReadersTest, TickerSpeedColoursDirectionAndPaddings) {
  // Each value here differs from what the reader falls back to, so the table can tell an inherited
  // value from a reset one. The speed of 70 survives, while the red text, the "down" direction and
  // the padding of 3 do not.
  const std::string prototype =
      "<WidgetPrototype name=\"red\" type=\"WT_MOVING_TEXT_BOX\" size=\"0 0 200 40\" textColorRGB=\"255 0 "
      "0\" "
      "speed=\"70\" textMoveDirection=\"down\" textPadding=\"3\"/>";
  // The direction is compared as a number: 0 is the result for an absent or unknown word, 2 for
  // "up" in any letter case. A speed of 0.5 is ignored but -2 is taken, so being negative is no
  // ground for refusal.
  const struct {
    const char* name;
    std::string attributes;
    float speed;
    int direction;
    Color text;
    float paddingLeft, paddingBottom;
    bool error;
  } cases[] = {
      {"speed 0.5 leaves the prototype's", "speed=\"0.5\"", 70, 0, Color::Black, 0, 0, false},
      {"speed -2 is taken", "speed=\"-2\"", -2, 0, Color::Black, 0, 0, false},
      {"own colour and direction", "textColorRGB=\"1 2 3\" textMoveDirection=\"Up\"", 70, 2,
       Color(1, 2, 3, 255), 0, 0, false},
      {"unknown direction is left", "textMoveDirection=\"sideways\"", 70, 0, Color::Black, 0, 0, false},
      {"four sides", "textPaddingL=\"1\" textPaddingR=\"2\" textPaddingT=\"3\" textPaddingB=\"4\"", 70, 0,
       Color::Black, 1, 4, false},
      {"a side missing", "textPaddingL=\"1\" textPaddingR=\"2\" textPaddingT=\"3\"", 70, 0, Color::Black, 0,
       0, true},
  };
  for (const auto& c : cases) {
    Target target;
    testing::internal::CaptureStderr();
    auto* box = build<Orvane::Widget_MovingTextBox>(target, "WT_MOVING_TEXT_BOX",
                                                    "prototype=\"red\" " + c.attributes, prototype);
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_FLOAT_EQ(box->mSpeed, c.speed) << c.name;
    EXPECT_EQ(box->mDirection, c.direction) << c.name;
    EXPECT_EQ(box->mTextColor, c.text) << c.name;
    EXPECT_FLOAT_EQ(box->mFrame.mPaddingLeft, c.paddingLeft) << c.name;
    EXPECT_FLOAT_EQ(box->mFrame.mPaddingBottom, c.paddingBottom) << c.name;
    EXPECT_EQ(box->mFontName, "normal") << c.name;
    // Separate paddings need all four sides. With one missing the error is printed and the sides
    // already given are dropped too, so the left padding is 0 and not 1.
    EXPECT_EQ(printed.find("ERROR: To use separate padding for each side") != std::string::npos, c.error)
        << c.name;
  }
  Target target;
  auto* box = build<Orvane::Widget_MovingTextBox>(target, "WT_MOVING_TEXT_BOX",
                                                  "size=\"0 0 200 40\" font=\"outlined\" bgBlendColorRGB=\"9 "
                                                  "8 7\" textScale=\"0.5\" texBGName=\"t1.png\"");
  EXPECT_EQ(box->mFontName, "outlined");
  EXPECT_EQ(box->mFrame.mBGBlendColor, Color(9, 8, 7, 255));
  EXPECT_FLOAT_EQ(box->mTextScale, 0.5f);
  EXPECT_EQ(box->mFrame.mBGTexture, mTextures[1]);
  // Neither a prototype nor a speed attribute is present, so this is the ticker's own starting
  // speed.
  EXPECT_FLOAT_EQ(box->mSpeed, 40);
}

}  // namespace
