// The per-type readers of the layout loader: which attribute wins, what an absent one does, and the
// malformed padding set.
#include <gtest/gtest.h>

#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/TextureManager.h"
#include "LayoutTestSupport.h"
#include "Text/TextManager.h"
#include "WidgetDrawTestSupport.h"

namespace {

using namespace LayoutTest;
using Orvane::Color;
using Orvane::Vector2;

// Checks how the layout loader turns attributes into fields for push buttons, labels, progress
// bars and canvases. Tests load short texts into a Target, through build() for a single widget or
// through file() directly when several share one layout. Tables of cases pair an attribute string
// with the expected fields, mostly to settle which of two competing attributes wins. SetUp puts
// one entry in the static text dictionary so that a looked-up caption differs from its key, and
// TearDown clears the dictionary again.
class WidgetHelperReadersTest : public LayoutFixture {
protected:
  void SetUp() override {
    LayoutFixture::SetUp();
    // The entry goes under the current language, the one a lookup uses. The value differs from
    // "KEY", so a caption that was not looked up is noticed.
    Orvane::TextManager::mDictionary[Orvane::TextManager::mCurrentLanguage]["KEY"] = "from the table";
  }
  void TearDown() override {
    // The dictionary is static and would carry the entry into later tests. It is cleared as a
    // whole, for every language.
    Orvane::TextManager::mDictionary.clear();
    LayoutFixture::TearDown();
  }
  // Builds one widget of id 1 from the attributes, after the prototypes given.
  template <class T>
  T* build(Target& target, const std::string& type, const std::string& attributes,
           const std::string& prototypes = "", const std::string& root = "") {
    // The path is rewritten on each call, which lets a loop build case after case with a fresh
    // Target. The root attributes are empty by default, so no texturePath is set.
    file("/r.xml", prototypes + "<Widget type=\"" + type + "\" id=\"1\" " + attributes + "/>", root);
    target.load("/r.xml");
    return target.widget<T>(1);
  }
};

TEST_F(WidgetHelperReadersTest, ButtonCaptionsColoursAndPaddings) {
  // Relative paddings are shares of the 100 by 40 button: 0.5 gives 50 and 20, and 0.25 for V
  // gives 10. An absolute edgePadding beats the relative one, and the H or V form then replaces
  // its own axis alone. Colour parts above 255 are cut to 255, as 300 shows. A default Color() in
  // a row is a filler and is not compared.
  const struct {
    const char* name;
    std::string attributes;
    std::string text;
    Color hilight, textHilight;
    // -1: the constructor's.
    float paddingH, paddingV;
  } cases[] = {
      {"text looked up", "text=\"KEY\"", "from the table", Color(), Color(), 0, 0},
      {"textNT wins over text", "text=\"KEY\" textNT=\"literal\"", "literal", Color(), Color(), 0, 0},
      {"hilight sets both", "hilightColorRGB=\"10 20 300\"", "", Color(10, 20, 255, 255),
       Color(10, 20, 255, 255), 0, 0},
      {"caption hilight after it", "hilightColorRGB=\"10 20 30\" textHilightColorRGB=\"1 2 3\"", "",
       Color(10, 20, 30, 255), Color(1, 2, 3, 255), 0, 0},
      {"edgePadding over relative", "edgePadding=\"6\" edgePaddingRelative=\"0.5\"", "", Color(), Color(), 6,
       6},
      {"relative of the size", "edgePaddingRelative=\"0.5\"", "", Color(), Color(), 50, 20},
      {"H after edgePadding", "edgePadding=\"6\" edgePaddingH=\"2\"", "", Color(), Color(), 2, 6},
      {"relative V", "edgePaddingRelativeV=\"0.25\"", "", Color(), Color(), -1, 10},
  };
  for (const auto& c : cases) {
    Target target;
    // The size stands in front of the case's attributes, because the relative paddings are worked
    // out from it.
    Orvane::Widget_PushButton* button =
        build<Orvane::Widget_PushButton>(target, "WT_PUSH_BUTTON", "size=\"0 0 100 40\" " + c.attributes);
    ASSERT_NE(button, nullptr) << c.name;
    // Colours the case does not give keep the constructor's.
    Orvane::Widget_PushButton fresh(2, Vector2(), Vector2());
    EXPECT_EQ(button->mText, c.text) << c.name;
    // The search is case-sensitive, so "textHilightColorRGB" alone would not match. A row giving
    // just that attribute would land in the other branch, where the caption's colour is not
    // checked.
    if (c.attributes.find("hilightColorRGB") != std::string::npos) {
      EXPECT_EQ(button->mHilightColor, c.hilight) << c.name;
      EXPECT_EQ(button->mTextHilightColor, c.textHilight) << c.name;
    } else {
      EXPECT_EQ(button->mHilightColor, fresh.mHilightColor) << c.name;
    }
    // Matches every spelling of the padding attributes, relative or per axis. In rows without one
    // the two zeros in the table are not compared.
    if (c.attributes.find("dgePadding") != std::string::npos) {
      // A negative entry stands for the value of a freshly constructed button, so the test does
      // not repeat that number.
      EXPECT_FLOAT_EQ(button->mEdgePaddingH, c.paddingH < 0 ? fresh.mEdgePaddingH : c.paddingH) << c.name;
      EXPECT_FLOAT_EQ(button->mEdgePaddingV, c.paddingV) << c.name;
    }
  }
}

TEST_F(WidgetHelperReadersTest, ButtonOffsetsAndFlags) {
  Target target;
  auto* button = build<Orvane::Widget_PushButton>(
      target, "WT_PUSH_BUTTON",
      "size=\"0 0 100 40\" textOffsetRelative=\"0.1 0.5\" textHilightOffset=\"3 4\" "
      "textHilightOffsetRelative=\"9 9\" reactOnDown=\"YES\" angleDegrees=\"90\" disabledColorRGB=\"1 2 3\"");
  ASSERT_NE(button, nullptr);
  // Shares of the button's size: 0.1 * 100 = 10 and 0.5 * 40 = 20.
  EXPECT_EQ(button->mTextOffset, Vector2(10, 20));
  // The absolute offset wins over the relative one given beside it, which would have come to 900
  // and 360.
  EXPECT_EQ(button->mTextHilightOffset, Vector2(3, 4));
  EXPECT_TRUE(button->mReactOnDown);
  // The layout gives degrees and the widget holds radians; 90 degrees is half of pi. The tolerance
  // covers the float conversion.
  EXPECT_NEAR(button->getLocalAngle(), 1.5707963f, 1e-5f);
  EXPECT_EQ(button->mDisabledColor, Color(1, 2, 3, 255));
}

TEST_F(WidgetHelperReadersTest, LabelPaddingsAlignmentAndText) {
  // Label paddings are fractions of the 100 by 40 box, so textPadding 0.1 becomes 10 at the sides
  // but 4 at top and bottom. A side's own attribute beats textPadding: paddingL 0.2 gives 20. The
  // order is the reverse for paddingV, which overrides paddingT: 0.25 * 40 = 10, not 20.
  const struct {
    const char* name;
    std::string attributes;
    float left, right, top, bottom;
  } paddings[] = {
      {"paddingH only", "paddingH=\"0.1\"", 10, 10, 0, 0},
      {"textPadding for every side", "textPadding=\"0.1\"", 10, 10, 4, 4},
      {"own sides over textPadding", "textPadding=\"0.1\" paddingL=\"0.2\" paddingB=\"0.5\"", 20, 10, 4, 20},
      {"paddingV over T and B", "paddingT=\"0.5\" paddingV=\"0.25\"", 0, 0, 10, 10},
  };
  for (const auto& c : paddings) {
    Target target;
    auto* label = build<Orvane::Widget_Label>(target, "WT_LABEL", "size=\"0 0 100 40\" " + c.attributes);
    ASSERT_NE(label, nullptr) << c.name;
    EXPECT_FLOAT_EQ(label->mPaddingLeft, c.left) << c.name;
    EXPECT_FLOAT_EQ(label->mPaddingRight, c.right) << c.name;
    EXPECT_FLOAT_EQ(label->mPaddingTop, c.top) << c.name;
    EXPECT_FLOAT_EQ(label->mPaddingBottom, c.bottom) << c.name;
  }
  // Letter case does not matter, and a word that is neither top nor bottom means centre.
  const struct {
    const char* valign;
    Orvane::Widget_Label::VAlign expected;
  } aligns[] = {{"Bottom", Orvane::Widget_Label::VA_BOTTOM},
                {"TOP", Orvane::Widget_Label::VA_TOP},
                {"middle", Orvane::Widget_Label::VA_CENTRE}};
  for (const auto& c : aligns) {
    Target target;
    auto* label = build<Orvane::Widget_Label>(target, "WT_LABEL", std::string("valign=\"") + c.valign + "\"");
    EXPECT_EQ(label->mVAlign, c.expected) << c.valign;
  }
  Target target;
  auto* label = build<Orvane::Widget_Label>(
      target, "WT_LABEL",
      "text=\"KEY\" halign=\"Right\" textColorRGB=\"1 2 3\" bgBlendColorRGBA=\"4 5 6 7\" textScale=\"0.5\"");
  EXPECT_EQ(label->mText, "from the table");
  EXPECT_EQ(label->mHAlign, Orvane::Widget_Label::HA_RIGHT);
  // The RGB form fills in an alpha of 255, while the RGBA form on the next line takes its fourth
  // number as given.
  EXPECT_EQ(label->mTextColor, Color(1, 2, 3, 255));
  EXPECT_EQ(label->mBGColor, Color(4, 5, 6, 7));
  EXPECT_FLOAT_EQ(label->mTextScale, 0.5f);
  // The scale is held twice, and the reader has to set both.
  EXPECT_FLOAT_EQ(label->mBaseTextScale, 0.5f);
}

// Texture names are put behind the file's texturePath; the textures are already in the cache.
TEST_F(WidgetHelperReadersTest, TexturesComeFromTheFilesTexturePath) {
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  // The two textures are told apart by pointer, so their GL names serve just as labels.
  const Orvane::SharedPtr<Orvane::Texture> background = WidgetTest::testTexture(5);
  const Orvane::SharedPtr<Orvane::Texture> fill = WidgetTest::testTexture(6);
  textures->mTextures[textures->resolveFileName("/T/bg.png")] = background;
  textures->mTextures[textures->resolveFileName("/T/fill.png")] = fill;
  Target target;
  // An empty texHilightName must leave the button without a highlight texture rather than look up
  // the bare directory "/T/". The progress bar takes texName0 as background and texName1 as fill.
  file("/t.xml",
       "<Widget type=\"WT_LABEL\" id=\"1\" texBGName=\"bg.png\"/>"
       "<Widget type=\"WT_PROGRESS_BAR\" id=\"2\" texName0=\"bg.png\" texName1=\"fill.png\" texName3=\"x\"/>"
       "<Widget type=\"WT_PUSH_BUTTON\" id=\"3\" texNormalName=\"bg.png\" texHilightName=\"\"/>",
       "texturePath=\"/T/\"");
  target.load("/t.xml");
  EXPECT_EQ(target.widget<Orvane::Widget_Label>(1)->mBGTexture, background);
  EXPECT_EQ(target.widget<Orvane::Widget_ProgressBar>(2)->mBGTexture, background);
  EXPECT_EQ(target.widget<Orvane::Widget_ProgressBar>(2)->mFillTexture, fill);
  EXPECT_EQ(target.widget<Orvane::Widget_PushButton>(3)->mTexture, background);
  EXPECT_FALSE(target.widget<Orvane::Widget_PushButton>(3)->mHilightTexture);
  // The fixture's own TearDown code clears the dictionary but not the texture cache, so this test
  // removes its entries itself.
  textures->mTextures.clear();
}

TEST_F(WidgetHelperReadersTest, ProgressBarModesStepsAndPaddings) {
  // The prototype sets stretch and a padding of 0.3, and neither is inherited: without fillMode
  // the mode is FM_CUT, and without paddings the scale is 1. The fill scale is what the paddings
  // leave over, for instance 1 - 0.1 - 0.2 = 0.7 across. The mode words are case-sensitive, unlike
  // a label's alignment.
  const struct {
    const char* name;
    std::string attributes;
    Orvane::Widget_ProgressBar::FillMode mode;
    float step;
    Vector2 fillScale;
    bool error;
  } cases[] = {
      {"Repeat is not repeat", "fillMode=\"Repeat\"", Orvane::Widget_ProgressBar::FM_CUT, 0.1f, Vector2(1, 1),
       false},
      {"repeat", "fillMode=\"repeat\" repeatStep=\"0.25\"", Orvane::Widget_ProgressBar::FM_REPEAT, 0.25f,
       Vector2(1, 1), false},
      {"stretch, one padding", "fillMode=\"stretch\" fillPadding=\"0.1\"",
       Orvane::Widget_ProgressBar::FM_STRETCH, 0.1f, Vector2(0.8f, 0.8f), false},
      {"all four sides",
       "fillPaddingL=\"0.1\" fillPaddingR=\"0.2\" fillPaddingT=\"0.1\" fillPaddingB=\"0.1\"",
       Orvane::Widget_ProgressBar::FM_CUT, 0.1f, Vector2(0.7f, 0.8f), false},
      // The prototype's padding does not survive half a set: every side is 0.
      {"a side missing", "fillPaddingL=\"0.1\" fillPaddingR=\"0.2\" fillPaddingT=\"0.1\"",
       Orvane::Widget_ProgressBar::FM_CUT, 0.1f, Vector2(1, 1), true},
  };
  for (const auto& c : cases) {
    Target target;
    // Capturing starts before the load, since the padding error is printed while the attributes
    // are read.
    testing::internal::CaptureStderr();
    auto* bar = build<Orvane::Widget_ProgressBar>(
        target, "WT_PROGRESS_BAR", "prototype=\"padded\" " + c.attributes,
        "<WidgetPrototype name=\"padded\" type=\"WT_PROGRESS_BAR\" size=\"0 0 100 50\" fillPadding=\"0.3\" "
        "fillMode=\"stretch\"/>");
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_NE(bar, nullptr) << c.name;
    EXPECT_EQ(bar->mFillMode, c.mode) << c.name;
    EXPECT_FLOAT_EQ(bar->mRepeatStep, c.step) << c.name;
    // A tolerance is used because 0.1 and 0.2 have no exact float form, so the subtraction need
    // not land on 0.7.
    EXPECT_NEAR(bar->mFillScale.x, c.fillScale.x, 1e-5f) << c.name;
    EXPECT_NEAR(bar->mFillScale.y, c.fillScale.y, 1e-5f) << c.name;
    EXPECT_EQ(printed.find("ERROR: To use separate padding for each side") != std::string::npos, c.error)
        << c.name;
  }
}

TEST_F(WidgetHelperReadersTest, CanvasLimitsOnlyWhenGiven) {
  Target target;
  file("/c.xml",
       "<Widget type=\"WT_CANVAS\" id=\"1\" tapDuration=\"0.5\" tapDistance=\"3\"/>"
       "<Widget type=\"WT_CANVAS\" id=\"2\"/><Widget type=\"WT_FINGER_CATCHER\" id=\"3\" size=\"1 1\"/>");
  target.load("/c.xml");
  EXPECT_FLOAT_EQ(target.widget<Orvane::Widget_Canvas>(1)->mTapDuration, 0.5f);
  EXPECT_FLOAT_EQ(target.widget<Orvane::Widget_Canvas>(1)->mTapDistance, 3);
  // Widget 2 gives neither limit and keeps the canvas's starting values, 0.25 and 10.
  EXPECT_FLOAT_EQ(target.widget<Orvane::Widget_Canvas>(2)->mTapDuration, 0.25f);
  EXPECT_FLOAT_EQ(target.widget<Orvane::Widget_Canvas>(2)->mTapDistance, 10);
  EXPECT_EQ(target.manager.getWidget(3)->mWidgetType, static_cast<unsigned>(Orvane::WT_FINGER_CATCHER));
  // The two numbers of "1 1" are shares of the 320 by 480 screen, not pixels, so the catcher
  // covers all of it.
  EXPECT_EQ(target.manager.getWidget(3)->mBaseSize, Vector2(320, 480));
}

}  // namespace
