// Text fitting and template clones, with a font whose metrics the cases are worked out from.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "settings/ScreenSettings.h"
#include "Text/TextManager.h"
#include "TextFitFixture.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Orvane::Vector2;
using Orvane::Widget_Label;
using Orvane::Widget_PushButton;
using Zelvo::ScreenSettings;

// The caller owns the result: a test either wraps it in a unique_ptr or hands it to a manager. The
// fixed place (100, 100) is what the expected clone positions are worked out from, and the empty
// texture lets a test see whether a clone got its own.
Widget_Label* label(int id, const Vector2& size, const std::string& text, float padding = 0) {
  return new Widget_Label(id, Vector2(100, 100), size, Orvane::SharedPtr<Orvane::Texture>(), text, "normal",
                          padding, Widget_Label::VA_CENTRE, Widget_Label::HA_CENTRE);
}

Widget_PushButton* button(int id, const Vector2& size, const std::string& caption) {
  return new Widget_PushButton(id, Vector2(100, 100), size, Orvane::SharedPtr<Orvane::Texture>(), false,
                               caption, "normal");
}

// Adds to the text fixture a screen width that each case can choose, and a widget manager borrowed
// from a probe screen.
class ScreenSettingsTextTest : public TextFitTest {
protected:
  void SetUp() override {
    TextFitTest::SetUp();
    // Taken after the base SetUp, so it is the size the base works with; TearDown puts it back
    // before the base cleans up.
    mWidth = Orvane::ScreenCoord::sScreenSize;
  }
  void TearDown() override {
    Orvane::ScreenCoord::sScreenSize = mWidth;
    TextFitTest::TearDown();
  }
  void screenWidth(float width) { Orvane::ScreenCoord::sScreenSize = Vector2(width, 480); }
  // The first call in a test pushes the probe screen and later ones return the same manager,
  // widgets included. The screen owns it, so it lasts no longer than the stack.
  Orvane::WidgetManager* manager() {
    if (probe(kProbe) == nullptr) push({kProbe});
    return probe(kProbe)->mWidgetMgr;
  }
  Vector2 mWidth;
};

// A short text in a roomy box keeps the start scale: 21 / 21 times the device factor.
TEST_F(ScreenSettingsTextTest, StartScaleFollowsTheDeviceAndTheLineFactor) {
  // The device factor runs from 1 at width 320 to 2 at 768 and is held at both ends: 544 lies
  // halfway, (544 - 320) / 448 = 0.5, and gives 1.5, while 1000 stays at 2. Width 200 still counts
  // as 1, so its line factor of 0.5 gives 0.5.
  const struct {
    float width;
    float lineFactor;
    float scale;
  } cases[] = {{320, 1, 1.0f},  {768, 1, 2.0f}, {544, 1, 1.5f},
               {1000, 1, 2.0f}, {320, 2, 2.0f}, {200, 0.5f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    screenWidth(c.width);
    std::unique_ptr<Widget_Label> text(label(1, Vector2(300, 200), "aa"));
    ScreenSettings::wrapTextInLabel(text.get(), c.lineFactor);
    EXPECT_FLOAT_EQ(text->mTextScale, c.scale);
    EXPECT_FLOAT_EQ(text->mBaseTextScale, c.scale);
    EXPECT_EQ(text->mText, "aa");
    std::unique_ptr<Widget_PushButton> caption(button(2, Vector2(300, 200), "aa"));
    ScreenSettings::wrapTextInButton(caption.get(), c.lineFactor);
    EXPECT_FLOAT_EQ(caption->mFontScale, c.scale);
  }
}

TEST_F(ScreenSettingsTextTest, LongTextIsWrappedAndShrunkToTheBox) {
  // At this width and a line factor of 1 the start scale is 1, so any scale below 1 later on means
  // that the text was shrunk.
  screenWidth(320);
  const std::string words = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
  std::unique_ptr<Widget_Label> text(label(1, Vector2(100, 60), words));
  ScreenSettings::wrapTextInLabel(text.get(), 1);
  EXPECT_LT(text->mTextScale, 1.0f);
  EXPECT_GT(text->mTextScale, 0.0f);
  EXPECT_EQ(text->mBaseTextScale, text->mTextScale);
  EXPECT_NE(text->mText.find('\n'), std::string::npos);
  // mTextSize is unscaled, so it is multiplied by the scale before it is held against the box
  // height of 60, with 5 to spare.
  EXPECT_LE(text->mTextSize.y * text->mTextScale, 60 + 5);

  std::unique_ptr<Widget_PushButton> caption(button(2, Vector2(120, 60), words));
  ScreenSettings::wrapTextInButton(caption.get(), 1);
  EXPECT_LT(caption->mFontScale, 1.0f);
  EXPECT_NE(caption->mText.find('\n'), std::string::npos);
}

// Nothing to wrap with, or nothing to wrap into: the widget stays as it was, with one log line.
TEST_F(ScreenSettingsTextTest, NoFontOrNoRoomLeavesTheWidgetAlone) {
  screenWidth(320);
  const std::string words = "aaaa aaaa aaaa aaaa aaaa aaaa";
  // Each case blocks the wrapping in one way. The last has a usable line height again, so only the
  // padding can stop it: the label takes its padding when built, the button gets an mEdgePaddingH
  // of 100, its whole width.
  struct Case {
    const char* name;
    int lineHeight;  // -1: no font at all
    float padding;
  } cases[] = {{"no font", -1, 0}, {"line height 0", 0, 0}, {"paddings fill the box", 21, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Widget_Label> text(label(1, Vector2(100, 60), words, c.padding));
    // Three different values, none of them 1, so that a scale that was reset or copied from
    // another field shows up.
    text->mTextScale = 0.9f;
    text->mBaseTextScale = 0.8f;
    std::unique_ptr<Widget_PushButton> caption(button(2, Vector2(100, 60), words));
    caption->mEdgePaddingH = c.padding > 0 ? 100 : caption->mEdgePaddingH;
    caption->mFontScale = 0.6f;
    if (c.lineHeight < 0)
      Orvane::FontManager::getInstancePtr()->removeAllFonts();
    else
      addNormalFont(c.lineHeight);
    // Label and button are captured apart, so that each has to write its own line.
    testing::internal::CaptureStderr();
    ScreenSettings::wrapTextInLabel(text.get(), 1);
    const std::string labelLog = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    ScreenSettings::wrapTextInButton(caption.get(), 1);
    const std::string buttonLog = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text->mText, words);
    EXPECT_FLOAT_EQ(text->mTextScale, 0.9f);
    EXPECT_FLOAT_EQ(text->mBaseTextScale, 0.8f);
    EXPECT_EQ(caption->mText, words);
    EXPECT_FLOAT_EQ(caption->mFontScale, 0.6f);
    for (const std::string& log : {labelLog, buttonLog}) {
      EXPECT_NE(log.find("[ScreenSettings] ERROR"), std::string::npos) << log;
      // The first line break must be the last character, which means exactly one line. An empty
      // log would pass this check as well, since npos equals 0 - 1, so it is the search above that
      // rules it out.
      EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
    }
  }
}

// Three labels at 1.0, 0.8 and 0.9, a button at 0.7 and an empty label: the empty one takes no
// part in the minimum but receives it.
TEST_F(ScreenSettingsTextTest, SmallestScaleGoesToEveryAdmittedWidget) {
  // Filter -1 admits all of them: the minimum of 1.0, 0.8, 0.9 and 0.7 is 0.7. Filter 10 admits
  // the labels but not the button, so the minimum is 0.8 and the button keeps 0.7. Under 1 and 5
  // no label changes. A -1 in the expected columns means that the widget keeps its own scale.
  const struct {
    int filter;
    float labels;
    float button;
    float empty;
  } cases[] = {{-1, 0.7f, 0.7f, 0.7f}, {10, 0.8f, 0.7f, 0.8f}, {1, -1, 0.7f, -1}, {5, -1, 0.7f, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    Orvane::WidgetManager* widgets = manager();
    // The manager is the same one in every case, so it is emptied before the ids are used again.
    widgets->clearAndDestroyAllWidgets();
    const float scales[] = {1.0f, 0.8f, 0.9f};
    for (int i = 0; i < 3; ++i) {
      Widget_Label* text = label(400 + i, Vector2(300, 100), "aa");
      text->mTextScale = scales[i];
      widgets->addWidget(text, 0);
    }
    Widget_PushButton* caption = button(403, Vector2(300, 100), "aa");
    caption->mFontScale = 0.7f;
    widgets->addWidget(caption, 0);
    Widget_Label* empty = label(404, Vector2(300, 100), "");
    // Smaller than the other scales in the range: if the empty label took part, the minimum would
    // be 0.3.
    empty->mTextScale = 0.3f;
    widgets->addWidget(empty, 0);
    // Id 405 lies just past the range 400 to 404, and its 0.2 would win if the upper end were
    // overrun.
    Widget_Label* outside = label(405, Vector2(300, 100), "aa");
    outside->mTextScale = 0.2f;
    widgets->addWidget(outside, 0);

    ScreenSettings::setTextToSmallestScale(widgets, 400, 404, c.filter);
    for (int i = 0; i < 3; ++i) {
      auto* text = static_cast<Widget_Label*>(widgets->getWidget(400 + i));
      const float expected = c.labels < 0 ? scales[i] : c.labels;
      EXPECT_FLOAT_EQ(text->mTextScale, expected) << 400 + i;
      // The base scale is checked only where a new scale was handed out, because the set-up above
      // writes mTextScale alone.
      if (c.labels >= 0) {
        EXPECT_FLOAT_EQ(text->mBaseTextScale, expected) << 400 + i;
      }
    }
    EXPECT_FLOAT_EQ(caption->mFontScale, c.button);
    EXPECT_FLOAT_EQ(empty->mTextScale, c.empty < 0 ? 0.3f : c.empty);
    EXPECT_FLOAT_EQ(outside->mTextScale, 0.2f);
  }
}

TEST_F(ScreenSettingsTextTest, LabelClonesLieIndexOffsetsFromTheTemplate) {
  std::unique_ptr<Widget_Label> templ(label(50, Vector2(80, 30), "aa"));
  // A clone stands at the template's position plus index times offset: 100 + 3 * 40 = 220 in the
  // second case, (100 - 10, 100 + 2) in the third. Index 0 lies on the template itself.
  const struct {
    int index;
    Vector2 offset;
    Vector2 at;
  } cases[] = {{0, Vector2(0, 40), Vector2(100, 100)},
               {3, Vector2(0, 40), Vector2(100, 220)},
               {2, Vector2(-5, 1), Vector2(90, 102)}};
  for (const auto& c : cases) {
    std::unique_ptr<Widget_Label> copy(
        ScreenSettings::copyAndFormatLabel(templ.get(), 61, c.index, c.offset, "", "", false, false, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getLocalPosition(), c.at) << c.index;
    EXPECT_STREQ(copy->getName(), "61");
    EXPECT_EQ(copy->mText, "aa");
  }
  EXPECT_EQ(templ->getLocalPosition(), Vector2(100, 100));

  // The three flags ask in turn for a text of its own, a background texture of its own, and the
  // text looked up as a string key.
  std::unique_ptr<Widget_Label> own(
      ScreenSettings::copyAndFormatLabel(templ.get(), 62, 1, Vector2(0, 40), "aaa", "", true, false, false));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->mText, "aaa");
  std::unique_ptr<Widget_Label> localised(
      ScreenSettings::copyAndFormatLabel(templ.get(), 63, 1, Vector2(0, 40), "OK", "", true, false, true));
  EXPECT_EQ(localised->mText, Orvane::TextManager::getString("OK"));
  std::unique_ptr<Widget_Label> textured(ScreenSettings::copyAndFormatLabel(
      templ.get(), 64, 1, Vector2(0, 40), "", "checker.png", false, true, false));
  ASSERT_NE(textured, nullptr);
  EXPECT_TRUE(textured->mBGTexture);
  EXPECT_FALSE(templ->mBGTexture);

  // A flag that asks for a text or a texture whose string is empty gives null rather than a
  // half-made clone, and so does a null template.
  EXPECT_EQ(
      ScreenSettings::copyAndFormatLabel(templ.get(), 65, 0, Vector2(), "", "x.png", true, false, false),
      nullptr);
  EXPECT_EQ(ScreenSettings::copyAndFormatLabel(templ.get(), 66, 0, Vector2(), "aa", "", false, true, false),
            nullptr);
  EXPECT_EQ(ScreenSettings::copyAndFormatLabel(nullptr, 67, 0, Vector2(), "aa", "", false, false, false),
            nullptr);
}

TEST_F(ScreenSettingsTextTest, ButtonClonesTakeTheirCaptionAndTextures) {
  std::unique_ptr<Widget_PushButton> templ(button(70, Vector2(80, 30), "aa"));
  // A caption of its own is asked for but empty, so there is no clone; without the flag, as below,
  // the template's caption is kept.
  EXPECT_EQ(ScreenSettings::copyAndFormatButton(templ.get(), 71, 0, Vector2(), "", "", "", true, false),
            nullptr);
  std::unique_ptr<Widget_PushButton> same(
      ScreenSettings::copyAndFormatButton(templ.get(), 72, 3, Vector2(0, 40), "", "", "", false, false));
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->mText, "aa");
  EXPECT_EQ(same->getLocalPosition(), Vector2(100, 220));
  EXPECT_STREQ(same->getName(), "72");
  // Sixteen letters do not fit a button 80 wide at the template's scale, so the clone's caption is
  // shrunk. The textures need no flag here: a name is enough.
  std::unique_ptr<Widget_PushButton> own(ScreenSettings::copyAndFormatButton(
      templ.get(), 73, 1, Vector2(0, 40), "aaaaaaaaaaaaaaaa", "checker.png", "checker.png", true, false));
  EXPECT_EQ(own->mText, "aaaaaaaaaaaaaaaa");
  EXPECT_LT(own->mFontScale, templ->mFontScale);
  EXPECT_TRUE(own->mTexture);
  EXPECT_TRUE(own->mHilightTexture);
  EXPECT_FALSE(templ->mTexture);
}

// Clones of templates living in a manager, with a child widget and extra labels, all handed to
// the manager: each widget is freed once when it empties.
TEST_F(ScreenSettingsTextTest, ClonesShareNoChildrenOrLabelGroup) {
  Orvane::WidgetManager* widgets = manager();
  Widget_PushButton* templ = button(80, Vector2(80, 30), "aa");
  widgets->addWidget(templ, 0);
  Widget_Label* extra = label(81, Vector2(20, 10), "a");
  widgets->addWidget(extra, 0);
  // The extra label belongs to the manager and is also in the button's label group, whereas the
  // child below hangs on the button alone.
  templ->addLabel(extra);
  Widget_Label* child = label(82, Vector2(20, 10), "a");
  templ->addChild(child);
  Widget_Label* labelTempl = label(83, Vector2(80, 30), "aa");
  widgets->addWidget(labelTempl, 0);
  labelTempl->addChild(label(84, Vector2(20, 10), "a"));

  Widget_PushButton* copy =
      ScreenSettings::copyAndFormatButton(templ, 90, 1, Vector2(0, 40), "", "", "", false, false);
  Widget_Label* labelCopy =
      ScreenSettings::copyAndFormatLabel(labelTempl, 91, 1, Vector2(0, 40), "", "", false, false, false);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(labelCopy, nullptr);
  // A clone that kept the group or the children would share them with its template, and emptying
  // the manager would then delete them twice.
  EXPECT_EQ(copy->mLabelGroup, nullptr);
  EXPECT_TRUE(copy->mLabels.empty());
  EXPECT_NE(templ->mLabelGroup, nullptr);
  EXPECT_EQ(copy->getFirstChild(), nullptr);
  EXPECT_EQ(labelCopy->getFirstChild(), nullptr);
  // The manager takes over the clones here, so the clean-up below deletes them along with their
  // templates.
  widgets->addWidget(copy, 0);
  widgets->addWidget(labelCopy, 0);
  EXPECT_EQ(widgets->getWidget(90), copy);
  EXPECT_EQ(widgets->getWidget(91), labelCopy);
  widgets->clearAndDestroyAllWidgets();
  EXPECT_EQ(widgets->getWidget(80), nullptr);
}

}  // namespace
}  // namespace ZelvoTest
