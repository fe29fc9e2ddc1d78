// The full-screen alert over a probe screen: its text swings and grows in on the ease-in-out
// curve, the close button or the back key swings it out once, and it pops itself.
#include "screens/Screen_FullScreenAlert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Animation/CurveManager.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "MetaScreenFixture.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_FullScreenAlert;

// The path the alert's layout is served under. Only the first test puts its own layout there with
// serveLayout.
const char* const kLayout = "/Zelvo/Data/SN_FullScreenAlert.xml";
// A turned text label with a small scale of its own, a plain caption and a picture.
const char* const kTurnedLayout =
    "<Widgets texturePath=\"/Zelvo/Textures/UI/\">"
    "<Widget type=\"WT_LABEL\" id=\"100\" pos=\"0.5 0.5\" size=\"0.9 0.3\" font=\"normal\" text=\"CLOSE\" "
    "textScale=\"0.4\" angleDegrees=\"10\" textColorRGB=\"200 100 50\"/>"
    "<Widget type=\"WT_LABEL\" id=\"110\" pos=\"0.5 0.8\" size=\"0.5 0.1\" font=\"normal\" text=\"OK\"/>"
    "<Widget type=\"WT_LABEL\" id=\"120\" pos=\"0.5 0.2\" size=\"0.5 0.1\" texBGName=\"panel.png\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"200\" pos=\"0.5 0.9\" size=\"0.5 0.1\" "
    "texNormalName=\"button.png\"/>"
    "</Widgets>";
// An eighth of a second is exact in binary, so four steps add up to exactly 0.5 and the alert's
// timer can be compared with zero.
const float kStep = 0.125f;

class FullScreenAlertTest : public MetaScreenTest {
protected:
  // Pushes the probe only if none is on the stack, so a test can prepare its own first or open the
  // alert repeatedly over the same one. A null text leaves the "Text" property out altogether,
  // which is not the same as passing an empty one.
  Screen_FullScreenAlert* open(const char* text) {
    if (probe(kProbe) == nullptr) push({kProbe});
    Orvane::PropertyList props;
    if (text != nullptr) props.setValueForKey("Text", Orvane::Property(std::string(text)));
    Orvane::ScreenManager::pushScreen(Zelvo::ST_FullScreenAlert, props);
    Orvane::ScreenManager::commitScreenChanges();
    Orvane::ScreenManager::update(0);
    return alert();
  }
  static Screen_FullScreenAlert* alert() { return screen<Screen_FullScreenAlert>(Zelvo::ST_FullScreenAlert); }
  // The cast is unchecked: the alert must be open and the ID must belong to a label of its layout.
  static Orvane::Widget_Label* label(int id) {
    return static_cast<Orvane::Widget_Label*>(alert()->mWidgetMgr->getWidget(id));
  }
  // Hands the close action straight to the screen, so no time passes, unlike a press played
  // through frames.
  static void close() {
    const Orvane::Widget::WidgetActionRet ret = {true, 0, 0, 0, 0};
    alert()->handleEvent(Screen_FullScreenAlert::W_Close, ret, nullptr);
  }
  // Reads the open alert's own curve, so expectations follow its keys instead of repeating them
  // here.
  static float ease(float x) { return alert()->mCurve->evaluate(x); }
};

TEST_F(FullScreenAlertTest, TheTextSwingsAndGrowsInOnTheCurve) {
  serveLayout(kLayout, kTurnedLayout);
  Screen_FullScreenAlert* shown = open(nullptr);
  ASSERT_NE(shown->mLabel, nullptr);
  ASSERT_GT(shown->mCurve->getKeyCount(), 0u);
  const float layoutAngle = shown->mLabelAngle;
  EXPECT_NEAR(layoutAngle, 10 * 3.14159265f / 180, 1e-4);
  // Without a text of its own the label keeps the layout's, animated against scale 1.
  EXPECT_EQ(label(100)->mText, "Close");
  EXPECT_FLOAT_EQ(shown->mLabelTextScale, 1.0f);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    frame(kStep);
    // The timer counts down from 0.5, so this is the progress from 0 to 1: after the first step it
    // is 0.375 and the progress 0.25.
    const float c = ease(2 * (0.5f - shown->mTimer));
    // The scale goes through the curve twice, the angle and colours only once.
    const float e = ease(c);
    EXPECT_NEAR(label(100)->getLocalAngle(), layoutAngle - 0.3f + c * 0.3f, 1e-5);
    EXPECT_NEAR(label(100)->getLocalScale().x, 0.5f + 0.5f * e, 1e-5);
    EXPECT_NEAR(label(100)->mTextScale, 0.5f + 0.5f * e, 1e-5);
    // Colours are cut to whole numbers, not rounded: c = 0.5 gives 127.
    const int k = c >= 1 ? 255 : int(255 * c);
    EXPECT_EQ(label(120)->mBGColor.r, k);
    EXPECT_EQ(label(120)->mBGColor.a, k);
    // Every label takes the text's colour.
    EXPECT_EQ(label(110)->mTextColor.r, int(std::min(c, 1.0f) * 200));
    EXPECT_EQ(label(110)->mTextColor.g, int(std::min(c, 1.0f) * 100));
  }
  EXPECT_FLOAT_EQ(shown->mTimer, 0);
  EXPECT_NEAR(label(100)->getLocalAngle(), layoutAngle, 1e-5);
  EXPECT_NEAR(label(100)->getLocalScale().x, 1.0f, 1e-5);
  // Shown, it waits: nothing moves and the screen stays.
  run(2.0f);
  EXPECT_EQ(top(), unsigned(Zelvo::ST_FullScreenAlert));
  EXPECT_NEAR(label(100)->getLocalAngle(), layoutAngle, 1e-5);
}

TEST_F(FullScreenAlertTest, ALongTextIsWrappedAndGrowsFromHalfItsScale) {
  const std::string text = "The level of the week opens on Monday morning, come back then to dig it";
  Screen_FullScreenAlert* shown = open(text.c_str());
  ASSERT_NE(shown->mLabel, nullptr);
  EXPECT_NE(label(100)->mText.find('\n'), std::string::npos);
  const float wrapped = shown->mLabelTextScale;
  EXPECT_GT(wrapped, 0);
  // One step in, the scale must lie between half and the full wrapped scale.
  frame(kStep);
  EXPECT_LT(label(100)->mTextScale, wrapped);
  EXPECT_GE(label(100)->mTextScale, wrapped / 2);
  run(0.5f, kStep);
  EXPECT_NEAR(label(100)->mTextScale, wrapped, 1e-5);
}

TEST_F(FullScreenAlertTest, TheCloseButtonAndTheBackKeyHideItOnce) {
  const struct {
    const char* name;
    bool button;
    float shownFor;  // seconds after the push before the close
  } cases[] = {{"button when shown", true, 1.0f},
               {"back key when shown", false, 1.0f},
               {"back key while it grows", false, 0.25f},
               {"button while it grows", true, 0.125f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case ends with the alert popped, so this opens a new one over the same probe.
    Screen_FullScreenAlert* shown = open("Soon");
    run(c.shownFor, kStep);
    if (c.button) {
      close();
    } else {
      backKey();
    }
    EXPECT_TRUE(shown->mHiding);
    // The hide runs from the fully shown state, whatever the show had reached.
    EXPECT_FLOAT_EQ(shown->mTimer, c.button ? 0.5f : 0.5f - 1.0f / 60);
    // A second close or back key during the hide changes nothing.
    frame(kStep);
    const float left = shown->mTimer;
    close();
    backKey();
    // Only the back key's own frame has passed: 0.375 becomes about 0.358 for the button cases. A
    // restarted hide would be back near 0.5.
    EXPECT_FLOAT_EQ(shown->mTimer, left - 1.0f / 60);
    // Longer than what is left of the hide, so the alert pops here and shown must not be used
    // afterwards.
    run(0.5f, kStep);
    EXPECT_EQ(stackNames(), std::vector<unsigned>{kProbe});
  }
}

// Two steps of 0.25 use up the 0.5 s hide without going below zero. The alert is still on the
// stack at exactly 0, and the next frame removes it.
TEST_F(FullScreenAlertTest, AHideThatEndsExactlyOnZeroStillPops) {
  open("Soon");
  run(1.0f, kStep);
  close();
  frame(0.25f);
  EXPECT_EQ(top(), unsigned(Zelvo::ST_FullScreenAlert));
  frame(0.25f);
  EXPECT_FLOAT_EQ(alert()->mTimer, 0);
  frame();
  EXPECT_EQ(stackNames(), std::vector<unsigned>{kProbe});
}

TEST_F(FullScreenAlertTest, TheScreenBelowKeepsRunningButGetsNoFingers) {
  push({kProbe});
  // The button covers the whole screen, so a finger in the middle would reach it if the alert let
  // touches through.
  auto* button = new Orvane::Widget_PushButton(5, Orvane::Vector2(kWidth / 2, kHeight / 2),
                                               Orvane::Vector2(kWidth, kHeight),
                                               Orvane::SharedPtr<Orvane::Texture>(), false, "", "normal");
  probe(kProbe)->mWidgetMgr->addWidget(button, 0);
  open("Soon");
  run(1.0f);
  fingerDown(Orvane::Vector2(kWidth / 2, kHeight / 2));
  fingerUp(Orvane::Vector2(kWidth / 2, kHeight / 2));
  // An empty log shows that neither the press nor the release reached the probe.
  EXPECT_TRUE(mLog.empty());
}

}  // namespace
}  // namespace ZelvoTest
