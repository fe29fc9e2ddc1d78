// The language picker over the shipped layout: the marked row, the staged switch (texts, the
// shell's message, the stored row, the fonts) and the way back to the options screen.
#include "screens/menus/Screen_Languages.h"

#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "SettingsFixture.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_Languages;

const char* const kSelected = "/Zelvo/Textures/UI_btn_big_on_normal.png";
// The look of a row the mark has moved away from. Rows that were never marked are compared with
// the hidden template's own picture instead.
const char* const kUnselected = "/Zelvo/Textures/UI_Setting_btn_big_normal.png";

// Opens the picker over the settings background and reads its widgets by id: 100 and 200 are the
// hidden templates, 101 to 103 the rows, and a row's id plus 100 is its picture.
class LanguagesTest : public SettingsTest {
protected:
  // One key with a different text in the two languages, so getString tells which language is in
  // force.
  void SetUp() override {
    SettingsTest::SetUp();
    Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["GREETING"] = "Hello";
    Orvane::TextManager::mDictionary[Orvane::CHINESE_SIMPLIFIED]["GREETING"] = "Ni hao";
  }
  // The flag is static and backing out of the picker clears it, so it is set again here, last, for
  // whichever test runs next.
  void TearDown() override {
    SettingsTest::TearDown();
    Zelvo::GameSettings::finishChangingLanguage = true;
  }
  Screen_Languages* picker() { return screen<Screen_Languages>(Zelvo::ST_Languages); }
  // The language has to be set before the push, because the picker marks its row on entry. The
  // background goes in first and stays below whatever replaces the picker.
  void open(Orvane::Language current) {
    Orvane::TextManager::mCurrentLanguage = current;
    push({Zelvo::ST_SettingsBackground});
    push({Zelvo::ST_Languages});
  }
  // A missing button or texture reads as "none", so a comparison fails with a readable text
  // instead of crashing.
  std::string textureOf(int id) {
    auto* button = widgetOf<Orvane::Widget_PushButton>(Zelvo::ST_Languages, id);
    return button == nullptr || !button->mTexture ? "none" : button->mTexture->getFileName();
  }
  // The id must exist: the widget is used without a null check.
  Orvane::Vector2 centreOf(int id) {
    return widgetOf<Orvane::Widget>(Zelvo::ST_Languages, id)->getWorldPosition();
  }
};

// Russian has no row, so nothing is marked (0) and all three rows must keep the template's look.
TEST_F(LanguagesTest, OneRowPerLanguageWithItsPictureAndTheCurrentOneMarked) {
  const struct {
    Orvane::Language current;
    int marked;
  } cases[] = {
      {Orvane::ENGLISH_NTSC, 101},
      {Orvane::CHINESE_SIMPLIFIED, 102},
      {Orvane::CHINESE_TRADITIONAL, 103},
      {Orvane::RUSSIAN, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    open(c.current);
    // Read anew for each case from template 100, which is hidden but still holds the picture the
    // unmarked rows share.
    const std::string layoutLook =
        widgetOf<Orvane::Widget_PushButton>(Zelvo::ST_Languages, 100)->mTexture->getFileName();
    EXPECT_EQ(picker()->mRowCount, 3);
    EXPECT_EQ(picker()->mSelectedButton, c.marked);
    EXPECT_FALSE(widgetOf<Orvane::Widget>(Zelvo::ST_Languages, 100)->mVisible);
    EXPECT_FALSE(widgetOf<Orvane::Widget>(Zelvo::ST_Languages, 200)->mVisible);
    const float template_y = centreOf(100).y;
    for (int i = 0; i < 3; ++i) {
      const int id = 101 + i;
      SCOPED_TRACE(id);
      EXPECT_EQ(textureOf(id), id == c.marked ? kSelected : layoutLook);
      auto* picture = widgetOf<Orvane::Widget_Label>(Zelvo::ST_Languages, id + 100);
      ASSERT_NE(picture, nullptr);
      // Row i must show the picture of entry i in mLanguageList, so the rows follow the order of
      // that list.
      EXPECT_EQ(
          picture->mBGTexture->getFileName(),
          "/Zelvo/Textures/" + Screen_Languages::_getTextureNameForLanguages(
                                   static_cast<Orvane::Language>(Zelvo::GameSettings::mLanguageList[i])));
      // Rows are an eighth of the screen height apart, counted from the template: 101 lies one
      // step from it, 103 three steps, or 3 * kHeight / 8.
      EXPECT_NEAR(centreOf(id).y - template_y, (i + 1) * kHeight / 8.0f, 1e-3f);
      EXPECT_EQ(centreOf(id + 100), centreOf(id));
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
  // A language without a row still gets a picture name, the English one.
  EXPECT_EQ(Screen_Languages::_getTextureNameForLanguages(Orvane::RUSSIAN), "KTB_UI_lg_english.png");
}

TEST_F(LanguagesTest, TapsMoveTheMarkAndConfirmingWithoutAChangeLeavesAtOnce) {
  const struct {
    const char* name;
    Orvane::Language entry;
    std::vector<int> taps;
    // The row marked after the taps, not on entry. Entered in Russian, the picker has no mark, and
    // tapping 101 leaves it at 0, so confirming counts as no change and Russian stays.
    int marked;
  } cases[] = {
      {"traditional, unchanged", Orvane::CHINESE_TRADITIONAL, {}, 103},
      {"there and back", Orvane::ENGLISH_NTSC, {102, 101}, 101},
      {"not in the list, English tapped", Orvane::RUSSIAN, {101}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.entry);
    // Cleared after opening, so that only messages caused by the taps and the confirmation are
    // counted.
    mShell.clear();
    for (int id : c.taps) tap(picker(), id);
    EXPECT_EQ(picker()->mSelectedButton, c.marked);
    // Only "there and back" has two taps: 102 is marked and then left, 101 ends up marked again.
    if (c.taps.size() == 2) {
      EXPECT_EQ(textureOf(c.taps[0]), kUnselected) << "the mark moved away";
      EXPECT_EQ(textureOf(c.taps[1]), kSelected);
    }
    tap(picker(), Screen_Languages::W_Confirm);
    EXPECT_TRUE(picker()->mLeaving) << "leaves in the tap's own frame";
    settle();
    EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_SettingsBackground, Zelvo::ST_Settings}));
    EXPECT_EQ(mShell.count(Zelvo::MSG_LANGUAGE_CHANGED), 0);
    EXPECT_EQ(Orvane::TextManager::mCurrentLanguage, c.entry);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(LanguagesTest, AConfirmedChangeSwitchesTheTextsOneFrameLaterAndLeavesTheFrameAfter) {
  open(Orvane::ENGLISH_NTSC);
  // Puts a known "normal" font in place before the switch. The later check that its face name is
  // no longer "Fit" relies on it.
  addNormalFont(21);
  const std::string before = Orvane::TextManager::getString("GREETING");
  mShell.clear();
  tap(picker(), 102);
  EXPECT_EQ(Orvane::TextManager::mCurrentLanguage, Orvane::ENGLISH_NTSC) << "a tap only marks";
  tap(picker(), Screen_Languages::W_Confirm);
  EXPECT_FALSE(picker()->mWidgetMgr->mEnabled) << "no further taps";

  // The picker is updated directly, one step at a time, so each stage can be checked alone: the
  // first update changes nothing, the second switches, the third leaves.
  picker()->update(0.016f, true);
  EXPECT_EQ(Orvane::TextManager::mCurrentLanguage, Orvane::ENGLISH_NTSC) << "nothing in the tap's frame";
  EXPECT_EQ(mShell.count(Zelvo::MSG_LANGUAGE_CHANGED), 0);

  picker()->update(0.016f, true);
  EXPECT_EQ(Orvane::TextManager::mCurrentLanguage, Orvane::CHINESE_SIMPLIFIED);
  EXPECT_EQ(mShell.count(Zelvo::MSG_LANGUAGE_CHANGED), 1);
  EXPECT_EQ(preferredLanguage(), Orvane::TextManager::languageToString(Orvane::CHINESE_SIMPLIFIED));
  EXPECT_NE(Orvane::FontManager::getInstancePtr()->getFont("normal")->mFaceName, "Fit") << "fonts rebuilt";
  EXPECT_EQ(before, "Hello");
  EXPECT_EQ(Orvane::TextManager::getString("GREETING"), "Ni hao");
  EXPECT_FALSE(picker()->mLeaving);

  picker()->update(0.016f, true);
  EXPECT_TRUE(picker()->mLeaving);
  // One more update while already leaving must repeat neither the language message nor the hiding
  // of the banner.
  picker()->update(0.016f, true);
  EXPECT_EQ(mShell.count(Zelvo::MSG_LANGUAGE_CHANGED), 1) << "sent once";
  EXPECT_EQ(mShell.count(Zelvo::MSG_HIDE_DOWNLOAD_BANNER), 1);
  settle();
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_SettingsBackground, Zelvo::ST_Settings}));
  EXPECT_EQ(mShell.count(Zelvo::MSG_SHOW_DOWNLOAD_BANNER), 1) << "the options screen shows the banner again";
  EXPECT_TRUE(Zelvo::GameSettings::finishChangingLanguage);
}

TEST_F(LanguagesTest, WhileFadingOutThePickerShowsItsTextsInTheNewLanguageWithTheNewFonts) {
  auto& english = Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC];
  auto& chinese = Orvane::TextManager::mDictionary[Orvane::CHINESE_SIMPLIFIED];
  const std::string keys[] = {"LANGUAGES_TITLE", "LANGUAGES_CONFIRM"};
  // The dictionary is static and outlives the test, so the four texts are copied here and put back
  // at the end.
  const std::string kept[] = {english[keys[0]], english[keys[1]], chinese[keys[0]], chinese[keys[1]]};
  english[keys[0]] = "Language";
  english[keys[1]] = "Confirm";
  chinese[keys[0]] = "\xe8\xaf\xad\xe8\xa8\x80";
  chinese[keys[1]] = "\xe7\xa1\xae\xe8\xae\xa4";
  // Opened after the texts are in place, since the title takes its text on entry. This switch runs
  // from Chinese to English, the opposite way to the test above.
  open(Orvane::CHINESE_SIMPLIFIED);
  // Both pointers are taken before the switch and read after it, so the switch has to refresh
  // these same widgets in place.
  auto* title = widgetOf<Orvane::Widget_Label>(Zelvo::ST_Languages, Screen_Languages::W_Title);
  auto* confirm = widgetOf<Orvane::Widget_PushButton>(Zelvo::ST_Languages, Screen_Languages::W_Confirm);
  ASSERT_NE(title, nullptr);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(title->mText, chinese[keys[0]]);
  tap(picker(), 101);
  tap(picker(), Screen_Languages::W_Confirm);
  // The second update does the switch. The picker has not begun to leave yet, so its widgets can
  // still be read.
  picker()->update(0.016f, true);
  picker()->update(0.016f, true);
  ASSERT_EQ(Orvane::TextManager::mCurrentLanguage, Orvane::ENGLISH_NTSC);
  EXPECT_EQ(title->mText, "Language");
  EXPECT_EQ(confirm->mText, "Confirm");
  // Fetched only after the switch, because the rebuild replaces the font object and an earlier
  // pointer would be stale.
  const Orvane::BitmapFont* normal = Orvane::FontManager::getInstancePtr()->getFont("normal");
  EXPECT_EQ(title->mFont, normal) << "not the font freed by the switch";
  EXPECT_EQ(confirm->mFont, normal);
  english[keys[0]] = kept[0];
  english[keys[1]] = kept[1];
  chinese[keys[0]] = kept[2];
  chinese[keys[1]] = kept[3];
}

TEST_F(LanguagesTest, PressingARowDropsItsPictureAndLiftingRaisesItBack) {
  open(Orvane::ENGLISH_NTSC);
  // 202 is the picture lying on row 102. Its resting place is measured before the press, as the
  // press shifts it by kPressDrop.
  const Orvane::Vector2 resting = centreOf(202);
  const Orvane::Vector2 at = centreOf(102);
  fingerDown(at);
  EXPECT_NEAR(centreOf(202).y - resting.y, Screen_Languages::kPressDrop, 1e-4f);
  fingerUp(at);
  EXPECT_NEAR(centreOf(202).y, resting.y, 1e-4f);
  // Entered in English, the mark stood on 101, so the press and release also worked as a full tap.
  EXPECT_EQ(picker()->mSelectedButton, 102) << "the tap went through";
}

TEST_F(LanguagesTest, BackLeavesOnceForTheOptionsWithTheirFontsRebuilt) {
  open(Orvane::ENGLISH_NTSC);
  mShell.clear();
  addNormalFont(21);
  picker()->backKeyPressed();
  // The second press comes before any update and must be ignored; otherwise the banner would be
  // hidden twice.
  picker()->backKeyPressed();
  EXPECT_EQ(mShell.count(Zelvo::MSG_HIDE_DOWNLOAD_BANNER), 1);
  EXPECT_FALSE(Zelvo::GameSettings::finishChangingLanguage);
  settle();
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_SettingsBackground, Zelvo::ST_Settings}));
  EXPECT_EQ(mShell.count(Zelvo::MSG_SHOW_DOWNLOAD_BANNER), 1) << "the banner comes back once";
  // The fonts are rebuilt on this way out too, although the language never changed.
  EXPECT_NE(Orvane::FontManager::getInstancePtr()->getFont("normal")->mFaceName, "Fit");
}

}  // namespace
}  // namespace ZelvoTest
