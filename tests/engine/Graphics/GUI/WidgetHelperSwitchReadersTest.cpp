// The layout readers of toggles, timed buttons and sliders, and the scrollers built from the
// common attributes alone: which attribute sets what, what an absent one does, and the refusals.
#include <gtest/gtest.h>

#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/GUI/Widget_TimedButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "Graphics/Textures/TextureManager.h"
#include "LayoutTestSupport.h"
#include "WidgetDrawTestSupport.h"

namespace {

using namespace LayoutTest;
using Orvane::Color;
using Orvane::Vector2;

// Checks the layout readers of toggles, timed buttons and sliders, and that the two scroller types
// can be built from a layout. Each test writes one or more widgets into a layout text, loads it
// into a Target and compares fields; two of them also send a touch and advance the manager to see
// which events reach the handler. Prototypes and a base layout show which values are inherited and
// which are reset when an attribute is absent. The two textures that the layouts name are planted
// in the shared cache by SetUp and removed by TearDown.
class WidgetHelperSwitchReadersTest : public LayoutFixture {
protected:
  void SetUp() override {
    LayoutFixture::SetUp();
    Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
    // The UV corners cover only part of the texture, so a widget that copies them can be told from
    // one that uses the full 0 to 1 range.
    mOne = WidgetTest::testTexture(5, Vector2(0, 0), Vector2(0.5f, 0.25f));
    mTwo = WidgetTest::testTexture(6);
    textures->mTextures[textures->resolveFileName("/T/one.png")] = mOne;
    textures->mTextures[textures->resolveFileName("/T/two.png")] = mTwo;
  }
  void TearDown() override {
    // The manager's cache is shared between tests, so the planted entries must go before the next
    // one plants its own.
    Orvane::TextureManager::getManager()->mTextures.clear();
    LayoutFixture::TearDown();
  }
  // The widgets of one file whose root gives texturePath "/T/".
  void load(Target& target, const std::string& widgets) {
    file("/r.xml", widgets, "texturePath=\"/T/\"");
    target.load("/r.xml");
    // One result of 1 is expected for the load. A failed ASSERT leaves just this helper and not
    // the calling test, which is why callers check a widget for null before using it.
    ASSERT_EQ(target.results, std::vector<int>({1}));
  }

  // Cached as "/T/one.png"; the tests compare widget textures with this pointer.
  Orvane::SharedPtr<Orvane::Texture> mOne;
  Orvane::SharedPtr<Orvane::Texture> mTwo;
};

TEST_F(WidgetHelperSwitchReadersTest, ToggleAttributes) {
  // An alignment that is empty or not known falls back to right. A text scale of 0 is replaced by
  // 1, so a caption does not shrink to nothing.
  const struct {
    const char* name;
    std::string attributes;
    int align;
    float scale;
    bool on;
  } cases[] = {
      {"defaults", "", Orvane::Widget_Toggle::TA_RIGHT, 1, false},
      {"leftright in any case", "align=\"LeftRight\"", Orvane::Widget_Toggle::TA_LEFT_RIGHT, 1, false},
      {"another word", "align=\"left\"", Orvane::Widget_Toggle::TA_RIGHT, 1, false},
      {"an empty alignment", "align=\"\"", Orvane::Widget_Toggle::TA_RIGHT, 1, false},
      {"a scale of 0 is 1", "textScale=\"0\"", Orvane::Widget_Toggle::TA_RIGHT, 1, false},
      {"a scale", "textScale=\"0.5\" startOn=\"true\"", Orvane::Widget_Toggle::TA_RIGHT, 0.5f, true},
  };
  for (const auto& c : cases) {
    Target target;
    load(target, "<Widget type=\"WT_TOGGLE\" id=\"1\" " + c.attributes + "/>");
    Orvane::Widget_Toggle* toggle = target.widget<Orvane::Widget_Toggle>(1);
    ASSERT_NE(toggle, nullptr) << c.name;
    EXPECT_EQ(toggle->mWidgetType, static_cast<unsigned>(Orvane::WT_TOGGLE)) << c.name;
    EXPECT_EQ(toggle->mAlign, c.align) << c.name;
    EXPECT_FLOAT_EQ(toggle->mTextScale, c.scale) << c.name;
    EXPECT_EQ(toggle->mOn, c.on) << c.name;
  }
}

TEST_F(WidgetHelperSwitchReadersTest, ToggleCaptionsTexturesAndColour) {
  Target target;
  // Both toggles share prototype "p". The first overrides some of its values; the second gives
  // empty strings, which count as given and are not the same as leaving the attribute out.
  load(target,
       "<WidgetPrototype name=\"p\" type=\"WT_TOGGLE\" textOn=\"ON\" textOff=\"OFF\" texOffName=\"two.png\"/>"
       "<Widget type=\"WT_TOGGLE\" id=\"1\" prototype=\"p\" textOn=\"yes\" texOnName=\"one.png\" "
       "textColorRGB=\"1 2 300\"/>"
       "<Widget type=\"WT_TOGGLE\" id=\"2\" prototype=\"p\" texOffName=\"\" font=\"\"/>");
  Orvane::Widget_Toggle* first = target.widget<Orvane::Widget_Toggle>(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mTextOn, "yes");
  // textOff is absent on the widget, so the prototype's caption stays.
  EXPECT_EQ(first->mTextOff, "OFF");
  EXPECT_EQ(first->mTextureOn, mOne);
  // The rectangle follows from the corners of mOne: origin 0, 0 with width 0.5 and height 0.25.
  EXPECT_EQ(first->mOnUVRect, Orvane::Rect(0, 0, 0.5f, 0.25f));
  EXPECT_EQ(first->mTextureOff, mTwo);
  // 300 is cut to 255, and the RGB form adds an alpha of 255.
  EXPECT_EQ(first->mTextColor, Color(1, 2, 255, 255));
  Orvane::Widget_Toggle* second = target.widget<Orvane::Widget_Toggle>(2);
  ASSERT_NE(second, nullptr);
  // An empty name given clears the prototype's texture; an empty font is set too.
  EXPECT_FALSE(second->mTextureOff);
  EXPECT_EQ(second->mFontName, "");
  EXPECT_EQ(second->mTextColor, Color::Black);
}

TEST_F(WidgetHelperSwitchReadersTest, ATimedButtonsMaxTimeArmsItsCountdown) {
  Target target;
  // Three ways to lay out a countdown: a usable time, a time on a button that is switched off, and
  // a negative time, which does not arm the button.
  load(target,
       "<Widget type=\"WT_TIMED_BUTTON\" id=\"1\" pos=\"0 0 100 100\" size=\"0 0 60 60\" maxTime=\"10\" "
       "texActiveName=\"one.png\" texInactiveName=\"two.png\"/>"
       "<Widget type=\"WT_TIMED_BUTTON\" id=\"2\" maxTime=\"5\" enabled=\"false\"/>"
       "<Widget type=\"WT_TIMED_BUTTON\" id=\"3\" maxTime=\"-1\"/>");
  Orvane::Widget_TimedButton* armed = target.widget<Orvane::Widget_TimedButton>(1);
  ASSERT_NE(armed, nullptr);
  EXPECT_FLOAT_EQ(armed->mMaxTime, 10);
  EXPECT_FLOAT_EQ(armed->mTimeLeft, 10);
  EXPECT_TRUE(armed->mActive);
  // Being active means ready to be pressed. The countdown does not run until the touch below.
  EXPECT_FALSE(armed->mRunning);
  EXPECT_EQ(armed->mActiveTexture, mOne);
  EXPECT_EQ(armed->mInactiveTexture, mTwo);
  // A press starts the laid-out countdown.
  target.manager.touchDown(1, Vector2(100, 100));
  // Two steps of half a second bring the time left from 10 to 9.5 and then to 9, with one event
  // for each step. The press itself adds none, which the count of two confirms.
  target.manager.update(0.5f);
  target.manager.update(0.5f);
  ASSERT_EQ(target.handler.mEvents.size(), 2u);
  EXPECT_FLOAT_EQ(target.handler.mEvents[0].float1, 9.5f);
  EXPECT_FLOAT_EQ(target.handler.mEvents[1].float1, 9);
  EXPECT_EQ(target.handler.mEvents[1].int1, 1);
  // The common "enabled", read after maxTime, still switches it off.
  EXPECT_FALSE(target.widget<Orvane::Widget_TimedButton>(2)->mActive);
  // Switching the button off leaves the time from maxTime in place.
  EXPECT_FLOAT_EQ(target.widget<Orvane::Widget_TimedButton>(2)->mTimeLeft, 5);
  EXPECT_FALSE(target.widget<Orvane::Widget_TimedButton>(3)->mActive);
}

TEST_F(WidgetHelperSwitchReadersTest, UpdatingATimedButtonWithoutMaxTimeEmptiesIt) {
  // The second layout names this one as its base and repeats id 1, so its entry updates the
  // existing button instead of making a new one.
  file("/base.xml",
       "<Widget type=\"WT_TIMED_BUTTON\" id=\"1\" maxTime=\"10\" texActiveName=\"one.png\" "
       "texInactiveName=\"two.png\"/>",
       "texturePath=\"/T/\"");
  file("/r.xml", "<Widget type=\"WT_TIMED_BUTTON\" id=\"1\"/>",
       "baseLayoutFile=\"/base.xml\" texturePath=\"/T/\"");
  Target target;
  target.load("/r.xml");
  Orvane::Widget_TimedButton* button = target.widget<Orvane::Widget_TimedButton>(1);
  ASSERT_NE(button, nullptr);
  // maxTime and both texture names are applied even when absent, so an update must repeat them to
  // keep them. Leaving them out resets the time to 0, disarms the button and drops its textures.
  EXPECT_EQ(button->mMaxTime, 0);
  EXPECT_EQ(button->mTimeLeft, 0);
  EXPECT_FALSE(button->mActive);
  EXPECT_FALSE(button->mActiveTexture);
  EXPECT_FALSE(button->mInactiveTexture);
}

TEST_F(WidgetHelperSwitchReadersTest, SliderAttributes) {
  Target target;
  // Slider 1 gives every attribute under test, slider 2 sets two competing handle sizes, and
  // slider 3 gives none, to show the defaults.
  load(
      target,
      "<Widget type=\"WT_SLIDER\" id=\"1\" size=\"0 0 200 40\" texBGName=\"one.png\" "
      "texHandleName=\"two.png\" "
      "texStepName=\"one.png\" texLineName=\"two.png\" minSlideVal=\"2\" maxSlideVal=\"4\" slideStep=\"0.5\" "
      "handleSize=\"0 0 40 10\" forceHandleAspect=\"2:1\" stepSizeMM=\"1 2\" handleAngle=\"90\"/>"
      "<Widget type=\"WT_SLIDER\" id=\"2\" size=\"0 0 200 40\" handleSizeMM=\"3 4\" handleSize=\"0 0 9 9\" "
      "texStepName=\"\"/>"
      "<Widget type=\"WT_SLIDER\" id=\"3\"/>");
  Orvane::Widget_Slider* slider = target.widget<Orvane::Widget_Slider>(1);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->mBGTexture, mOne);
  EXPECT_EQ(slider->mHandleTexture, mTwo);
  EXPECT_EQ(slider->mStepTexture, mOne);
  EXPECT_EQ(slider->mLineTexture, mTwo);
  EXPECT_TRUE(slider->mDrawSteps);
  EXPECT_FLOAT_EQ(slider->mMinimum, 2);
  EXPECT_FLOAT_EQ(slider->mMaximum, 4);
  EXPECT_FLOAT_EQ(slider->mStep, 0.5f);
  // The count is the range divided by the step: (4 - 2) / 0.5 = 4.
  EXPECT_EQ(slider->mStepMarkCount, 4);
  // The forced 2:1 aspect keeps the width of 40 and replaces the height of 10 by 40 / 2 = 20.
  EXPECT_EQ(slider->mHandleSize, Vector2(40, 20));
  // The handle stays within the slider, so its travel is the slider's width less the handle's: 200
  // - 40 = 160.
  EXPECT_FLOAT_EQ(slider->mTravelLength, 160);
  // 10 pixels per millimetre.
  EXPECT_EQ(slider->mStepSize, Vector2(10, 20));
  EXPECT_NEAR(slider->mHandleAngle, 1.5707963f, 1e-6);

  // Millimetres win over the screen coordinate; an empty step name still shows the (missing) marks.
  Orvane::Widget_Slider* second = target.widget<Orvane::Widget_Slider>(2);
  // 3 and 4 mm at 10 pixels each; the 9 by 9 of handleSize is ignored.
  EXPECT_EQ(second->mHandleSize, Vector2(30, 40));
  EXPECT_TRUE(second->mDrawSteps);
  EXPECT_FALSE(second->mStepTexture);

  Orvane::Widget_Slider* defaults = target.widget<Orvane::Widget_Slider>(3);
  EXPECT_FALSE(defaults->mDrawSteps);
  // A step of 0.001 with 1000 marks means a default range that is 1 long.
  EXPECT_EQ(defaults->mStepMarkCount, 1000);
  EXPECT_FLOAT_EQ(defaults->mStep, 0.001f);
}

TEST_F(WidgetHelperSwitchReadersTest, ASliderRangeWithoutValuesKeepsTheEarlierOne) {
  // The prototype's range is 0 to 10 in steps of 2, which makes 5 marks. A refused row keeps all
  // of that, not just the value it got wrong. An accepted row mixes its own value with the
  // inherited ones: a maximum of 20 with the step of 2 gives 10 marks, and a step of 0.001 over 10
  // gives 10000.
  const struct {
    const char* name;
    std::string attributes;
    bool refused;
    float minimum, maximum, step;
    int marks;
  } cases[] = {
      {"maximum equal to the minimum", "minSlideVal=\"3\" maxSlideVal=\"3\"", true, 0, 10, 2, 5},
      {"a step of 0", "slideStep=\"0\"", true, 0, 10, 2, 5},
      {"a negative step", "slideStep=\"-1\"", true, 0, 10, 2, 5},
      {"a step that is no number", "slideStep=\"x\"", true, 0, 10, 2, 5},
      {"only the maximum", "maxSlideVal=\"20\"", false, 0, 20, 2, 10},
      {"many steps", "slideStep=\"0.001\"", false, 0, 10, 0.001f, 10000},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    Target again;
    load(again,
         "<WidgetPrototype name=\"p\" type=\"WT_SLIDER\" minSlideVal=\"0\" maxSlideVal=\"10\" "
         "slideStep=\"2\"/>"
         "<Widget type=\"WT_SLIDER\" id=\"1\" prototype=\"p\" " +
             c.attributes + "/>");
    // The text is taken after the load and before the checks, and is added to the last check's
    // message so that a failure shows what the loader printed.
    const std::string log = ::testing::internal::GetCapturedStderr();
    Orvane::Widget_Slider* slider = again.widget<Orvane::Widget_Slider>(1);
    ASSERT_NE(slider, nullptr) << c.name;
    EXPECT_FLOAT_EQ(slider->mMinimum, c.minimum) << c.name;
    EXPECT_FLOAT_EQ(slider->mMaximum, c.maximum) << c.name;
    EXPECT_FLOAT_EQ(slider->mStep, c.step) << c.name;
    EXPECT_EQ(slider->mStepMarkCount, c.marks) << c.name;
    // The message has to appear for the refused rows and be absent for the others, so a needless
    // refusal fails as well.
    EXPECT_EQ(log.find("has no values") != std::string::npos, c.refused) << c.name << ": " << log;
  }
}

TEST_F(WidgetHelperSwitchReadersTest, ScrollersTakeTheCommonAttributesOnly) {
  Target target;
  // maxTime is an attribute of timed buttons. It stands on the group to show that a foreign
  // attribute does not stop the load.
  load(target,
       "<Widget type=\"WT_SCROLLABLE_GROUP\" id=\"1\" pos=\"0 0 160 240\" size=\"0 0 200 300\" "
       "priority=\"0\" maxTime=\"4\"/>"
       "<Widget type=\"WT_SCROLLABLE_SET\" id=\"2\" pos=\"0 0 160 200\" size=\"0 0 300 100\" layer=\"3\"/>");
  Orvane::Widget_ScrollableGroup* group = target.widget<Orvane::Widget_ScrollableGroup>(1);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->mWidgetType, static_cast<unsigned>(Orvane::WT_SCROLLABLE_GROUP));
  EXPECT_EQ(group->mOrigin, Vector2(160, 240));
  EXPECT_EQ(group->getSize(), Vector2(200, 300));
  // A layout builds the scroller alone. No group of content is attached to it, so code that uses
  // mGroup has to expect null here.
  EXPECT_EQ(group->mGroup, nullptr);
  Orvane::Widget_ScrollableSet* set = target.widget<Orvane::Widget_ScrollableSet>(2);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->mWidgetType, static_cast<unsigned>(Orvane::WT_SCROLLABLE_SET));
  // A page is narrower than the set itself, 210 against a width of 300.
  EXPECT_FLOAT_EQ(set->mPageWidth, 210);
  EXPECT_EQ(set->getLayer(), 3);
  // Neither reports or draws anything, with or without pages.
  target.manager.touchDown(1, Vector2(160, 240));
  target.manager.update(0.1f);
  // The touch lands on the group's position and time advances, yet with no content nothing reaches
  // the handler.
  EXPECT_TRUE(target.handler.mEvents.empty());
}

}  // namespace
