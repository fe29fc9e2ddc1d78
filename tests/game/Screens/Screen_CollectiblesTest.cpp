// The collectibles gallery over CollectibleInfo: found and missing buttons, the chapter titles of
// the first storyline, the page it scrolls, the collectible dialogue and the tap guard, and back.
#include "screens/meta/Screen_Collectibles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "ListScreenFixture.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Zelvo::GameSettings;
using Zelvo::Screen_Collectibles;

// Fixture that fills CollectibleInfo with four known rows and opens the gallery through the screen
// stack, so each test meets the screen as loaded from its layout and the table. The helpers look
// widgets up by id, hand events straight to the handler and count the dialogues on the stack.
class CollectiblesTest : public ListScreenTest {
protected:
  void SetUp() override {
    ListScreenTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the statements below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    sql("DELETE FROM CollectibleInfo");
    // The rows go in out of ID order, with ID 1 the one still locked. Types 0 and 1 have their own
    // text prefixes; type 7 has none, so row 4 covers the fallback to the bare name.
    sql("INSERT INTO CollectibleInfo (ID, Unlocked, Type, IconTexture, FullTexture, BaseName) VALUES "
        "(2, 1, 0, 'collectible_duck_icon', 'collectible_duck_full', 'col_duck'),"
        "(1, 0, 1, 'collectible_boot_icon', 'collectible_boot_full', 'col_boot'),"
        "(3, 1, 1, 'collectible_clock_icon', 'collectible_clock_full', 'col_clock'),"
        "(4, 1, 7, 'collectible_gear_icon', 'collectible_gear_full', 'col_gear')");
  }

  // The frame after the push lets the gallery be set up before it is looked up. Tests check the
  // result for null, and ask for a new pointer after popping the screens.
  Screen_Collectibles* open() {
    push({Zelvo::ST_Collectibles});
    frame();
    return screen<Screen_Collectibles>(Zelvo::ST_Collectibles);
  }
  // The cast is unchecked, so W must match the widget's real type. An id that is not in the layout
  // gives null, which the cast keeps, so callers can compare the result with nullptr.
  template <typename W>
  static W* widget(Screen_Collectibles* gallery, int id) {
    return static_cast<W*>(gallery->mWidgetMgr->getWidget(id));
  }
  // Calls the handler directly with a pressed result, without going through touch input. A
  // disabled button's event therefore arrives too, which is how the missing collectible's case is
  // reached.
  static void tap(Screen_Collectibles* gallery, int id) {
    Orvane::Widget::WidgetActionRet pressed = {true, 0, 0, 0, 0};
    gallery->handleEvent(id, pressed, gallery->mWidgetMgr->getWidget(id));
  }
  static int dialogues(const std::vector<unsigned int>& names) {
    int count = 0;
    for (unsigned int name : names) count += name == Zelvo::ST_Dialogue;
    return count;
  }
};

// Type 1 gives a PURPOSE_ body and type 0 a PERSONALITY_ body, both under a NAME_ header. Values
// on either side of that range, 2 and -1, must return the base name unchanged for both keys.
TEST_F(CollectiblesTest, TheTextIdsFollowTheType) {
  const struct {
    int type;
    const char* name;
    const char* body;
  } cases[] = {{1, "NAME_gear", "PURPOSE_gear"},
               {0, "NAME_gear", "PERSONALITY_gear"},
               {2, "gear", "gear"},
               {-1, "gear", "gear"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const auto keys = Screen_Collectibles::textKeys(c.type, "gear");
    EXPECT_EQ(keys.first, c.name);
    EXPECT_EQ(keys.second, c.body);
  }
}

TEST_F(CollectiblesTest, FoundCollectiblesShowTheirIconAndMissingOnesAQuestionMark) {
  Screen_Collectibles* gallery = open();
  ASSERT_NE(gallery, nullptr);
  const struct {
    int id;
    bool found;
    const char* icon;
    const char* nameKey;
  } cases[] = {{1, false, "collectible_boot_icon", "NAME_col_boot"},
               {2, true, "collectible_duck_icon", "NAME_col_duck"},
               {3, true, "collectible_clock_icon", "NAME_col_clock"},
               {4, true, "collectible_gear_icon", "col_gear"}};
  // Row 1's button is the size reference for the others. It is also the first case, so the null
  // check in the first pass covers this pointer before it is read.
  auto* model = widget<Orvane::Widget_PushButton>(gallery, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    auto* button = widget<Orvane::Widget_PushButton>(gallery, c.id);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->mTexture);
    // Searches for the icon name inside the file name, so a folder or an extension around it does
    // not matter.
    EXPECT_NE(button->mTexture->getFileName().find(c.icon), std::string::npos);
    EXPECT_EQ(button->mEnabled, c.found);
    EXPECT_EQ(button->mText, c.found ? "" : "?");
    if (!c.found) {
      EXPECT_EQ(button->mDisabledTextColor, Orvane::Color::White);
    }
    // The count comes first so that the two lookups below read an entry the gallery made itself.
    ASSERT_EQ(gallery->mButtons.count(c.id), 1u);
    EXPECT_EQ(gallery->mButtons[c.id].found, c.found);
    EXPECT_EQ(gallery->mButtons[c.id].nameKey, c.nameKey);
    // Every row's button takes the first row's size, whatever the layout gave it.
    EXPECT_EQ(button->mBaseSize, model->mBaseSize);
    EXPECT_TRUE(button->mVisible);
  }
  // The layout's place for collectible 7, which this table lacks, shows no empty frame.
  auto* unfilled = widget<Orvane::Widget_PushButton>(gallery, 7);
  ASSERT_NE(unfilled, nullptr);
  EXPECT_FALSE(unfilled->mVisible);
  EXPECT_EQ(gallery->mButtons.count(7), 0u);
}

// The expected packs stay the same when the current storyline is the second one: labels 300 to 302
// must show the first storyline's titles in both passes.
TEST_F(CollectiblesTest, ChapterTitlesListTheFirstStorylinesPacksInEitherStoryline) {
  for (int storyline : {ZC::SL_ZELVO, ZC::SL_VROON}) {
    SCOPED_TRACE(storyline);
    GameSettings::currentStoryline = storyline;
    Screen_Collectibles* gallery = open();
    ASSERT_NE(gallery, nullptr);
    const char* packs[] = {"LP_ONE", "LP_ZELVO_2", "LP_ZELVO_EXTRAS"};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(widget<Orvane::Widget_Label>(gallery, 300 + i)->mText,
                GameSettings::getChapterTitle(packs[i]));
    // Clears the stack so that the next pass builds a new gallery under the other storyline.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

// Three packs with IDs 40 to 42 join those already in the table, while the title labels end at
// 302. The last label must keep its title, so the added packs are dropped rather than shifting the
// others.
TEST_F(CollectiblesTest, MorePacksThanLabelsLeaveTheRestOut) {
  for (int i = 0; i < 3; ++i)
    sql("INSERT INTO LevelPackInfo (ID, Storyline, PackName, SubtitleText) VALUES (" +
        std::to_string(40 + i) + ", 1000, 'LP_MORE_" + std::to_string(i) + "', 'LP_ZELVO_1_SUBTITLE')");
  Screen_Collectibles* gallery = open();
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(widget<Orvane::Widget>(gallery, 303), nullptr);
  EXPECT_EQ(widget<Orvane::Widget_Label>(gallery, 302)->mText,
            GameSettings::getChapterTitle("LP_ZELVO_EXTRAS"));
}

// The height is the lowest bottom edge plus a quarter of the screen height, less the anchor's
// position. With a bottom edge at 900, a screen 640 high and the anchor at 50, it would be 900 +
// 160 - 50 = 1010. The second pass repeats this with no collectibles.
TEST_F(CollectiblesTest, ThePageSpansFromItsAnchorToAQuarterScreenBelowTheLowestWidget) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty);
    if (empty) sql("DELETE FROM CollectibleInfo");
    Screen_Collectibles* gallery = open();
    ASSERT_NE(gallery, nullptr);
    auto* page = widget<Orvane::Widget_Group>(gallery, 400);
    auto* scroller = widget<Orvane::Widget_ScrollableGroup>(gallery, 401);
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->mGroup, page);
    // A zero in x and a one in y leave only vertical scrolling.
    EXPECT_EQ(scroller->mDirectionMask, Orvane::Vector2(0, 1));
    // Measured from the layout as loaded: the page's members moved with it since.
    float bottom = -1e9f;
    // Ids missing from the layout are skipped. Positions are centres, hence the added half height,
    // and subtracting the page's position cancels its own movement. The range stops before 400 and
    // 401, so the page and its scroller do not count towards their own height.
    for (int id = 1; id <= 306; ++id)
      if (Orvane::Widget* w = gallery->mWidgetMgr->getWidget(id))
        bottom =
            std::max(bottom, w->getLocalPosition().y - page->getLocalPosition().y + w->mBaseSize.y * 0.5f);
    const float top =
        widget<Orvane::Widget>(gallery, 2003)->getLocalPosition().y - page->getLocalPosition().y;
    EXPECT_NEAR(page->mBaseSize.y, bottom + 0.25f * Orvane::ScreenCoord::sScreenSize.y - top, 1e-3f);
    // The same nine members are expected with rows and without, so emptying the table must not
    // take widgets out of the page.
    EXPECT_EQ(page->mWidgets.size(), static_cast<size_t>(5 + 3 + 1));
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

// Follows the guard through a full cycle: a missing collectible opens nothing, the first found one
// opens a dialogue, a second tap is ignored, and once the dialogue is popped a tap works again.
TEST_F(CollectiblesTest, AFoundCollectibleOpensItsDialogueOnceUntilTheGalleryIsBackOnTop) {
  for (int storyline : {ZC::SL_ZELVO, ZC::SL_VROON}) {
    SCOPED_TRACE(storyline);
    GameSettings::currentStoryline = storyline;
    // Created before open() so that it catches the event sent on opening, and inside the loop so
    // that each pass counts from zero.
    MessageLog analytics(Zelvo::MSG_ANALYTICS_EVENT);
    Screen_Collectibles* gallery = open();
    ASSERT_NE(gallery, nullptr);
    tap(gallery, 1);
    settle();
    EXPECT_EQ(dialogues(stackNames()), 0) << "a missing collectible opens nothing";
    EXPECT_EQ(gallery->mJiggles.count(1), 0u);
    // Two taps with no frame between them. Only the first may count, which the duck's header and
    // body confirm below.
    tap(gallery, 2);
    tap(gallery, 3);
    settle();
    EXPECT_EQ(dialogues(stackNames()), 1);
    KeyRecorder* dialogue = recorder(Zelvo::ST_Dialogue);
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->mKeys["DialogueType"].asInt(), 2);
    EXPECT_EQ(dialogue->mKeys["Header"].asString(), Orvane::TextManager::getString("NAME_col_duck"));
    EXPECT_EQ(dialogue->mKeys["Body"].asString(), Orvane::TextManager::getString("PERSONALITY_col_duck"));
    EXPECT_EQ(dialogue->mKeys["Image"].asString(), "/Zelvo/Textures/collectible_duck_full");
    // The key must be present for the second storyline and absent for the first; its value is not
    // checked.
    EXPECT_EQ(dialogue->mKeys.keyExists("ChangeTexture"), storyline == ZC::SL_VROON);
    EXPECT_GT(gallery->mJiggles[2], 0);
    // One event for the opening and one for the duck. The taps on 1 and 3 must add none.
    ASSERT_EQ(analytics.mCount, 2);
    EXPECT_EQ(analytics.mLists[0]["location"].asString(), "screen_collectibles");
    EXPECT_EQ(analytics.mLists[1]["action"].asString(), "view_collectible");
    EXPECT_EQ(analytics.mLists[1]["context"].asString(), "collectible_duck_full");
    Orvane::ScreenManager::popScreen(false);
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    tap(gallery, 3);
    settle();
    ASSERT_NE(recorder(Zelvo::ST_Dialogue), nullptr);
    EXPECT_EQ(recorder(Zelvo::ST_Dialogue)->mKeys["Body"].asString(),
              Orvane::TextManager::getString("PURPOSE_col_clock"));
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

// The served layout builds on the common one and adds label 5555 as a marker. The marker may
// appear only in the second storyline, while scroller 401 must exist in both, showing that the
// base layout's widgets are kept.
TEST_F(CollectiblesTest, TheSecondStorylineLoadsItsOwnLayout) {
  serveLayout("/Zelvo/Data/SN_Collectibles_vroon.xml",
              "<Widgets baseLayoutFile=\"/Zelvo/Data/SN_Collectibles.xml\">"
              "<Widget type=\"WT_LABEL\" id=\"5555\" pos=\"0.5 0.5\" size=\"0.1 0.1\"/></Widgets>");
  for (int storyline : {ZC::SL_ZELVO, ZC::SL_VROON}) {
    SCOPED_TRACE(storyline);
    GameSettings::currentStoryline = storyline;
    Screen_Collectibles* gallery = open();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(widget<Orvane::Widget>(gallery, 5555) != nullptr, storyline == ZC::SL_VROON);
    EXPECT_NE(widget<Orvane::Widget>(gallery, 401), nullptr);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(CollectiblesTest, ThePageFadesInFromTransparentToItsOwnColours) {
  Screen_Collectibles* gallery = open();
  ASSERT_NE(gallery, nullptr);
  auto* button = widget<Orvane::Widget_PushButton>(gallery, 2);
  ASSERT_EQ(gallery->mRememberedColours.count(button), 1u);
  // The button's own colour comes from the remembered entry, since its current colour may still be
  // part of the fade.
  const Orvane::Color own = gallery->mRememberedColours[button].first;
  // Twenty frames of 0.01 make 0.2 seconds, by which time the fade must be over.
  for (int i = 0; i < 20; ++i) frame(0.01f);
  EXPECT_EQ(button->mColor, own);
  EXPECT_FLOAT_EQ(gallery->mFadeTimer, 0);
}

// The tap on a found collectible and the back key both arrive before the screen change settles, so
// they test that leaving blocks further input.
TEST_F(CollectiblesTest, BackLeavesForTheChaptersAndIgnoresLaterTaps) {
  Screen_Collectibles* gallery = open();
  ASSERT_NE(gallery, nullptr);
  tap(gallery, Screen_Collectibles::W_Back);
  tap(gallery, 2);
  gallery->backKeyPressed();
  settle();
  EXPECT_EQ(dialogues(stackNames()), 0);
  EXPECT_EQ(topName(), static_cast<unsigned int>(Zelvo::ST_WorldSelect));
}

}  // namespace
}  // namespace ZelvoTest
