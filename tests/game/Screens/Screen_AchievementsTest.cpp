// The achievements gallery over the achievement manager's list and the Achievements table: the
// grid of buttons under chapter headers, the detail dialogue (ID 20) and its answers, the level
// start three frames after a yes, and the platform's own view.
#include "screens/meta/Screen_Achievements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "ListScreenFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Orvane::Vector2;
using Zelvo::GameSettings;
using Zelvo::Screen_Achievements;

// Three to a row, this makes two full rows and a last one with a single button.
const int kCount = 7;

// Replaces the achievement manager's list with made-up records and empties the Achievements table,
// so that each test adds just the rows it needs. The widgets are reached by number, and most taps
// and answers are handed straight to the gallery's handlers.
class AchievementsTest : public ListScreenTest {
protected:
  void SetUp() override {
    ListScreenTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    // A copy by value, because the manager's own list is overwritten below.
    mSaved = Orvane::AchievementManager::getInstancePtr()->mAchievements;
    GameSettings::shouldIgnoreFingure = false;
    sql("DELETE FROM Achievements");
    std::vector<Orvane::Achievement>& list = Orvane::AchievementManager::getInstancePtr()->mAchievements;
    list.clear();
    for (int i = 0; i < kCount; ++i) {
      Orvane::Achievement a;
      a.id = "ACH_T" + std::to_string(i);
      a.preEarnedDescription = a.id + "_PRE";
      a.earnedDescription = a.id + "_DONE";
      a.imagePath = "/Zelvo/Textures/Achievements/ach_t" + std::to_string(i) + ".png";
      // Even indexes are earned. The odd ones stop at 99.9, so a gallery that rounded would
      // wrongly show them as earned.
      a.percentComplete = i % 2 == 0 ? 100.0f : 99.9f;
      list.push_back(a);
    }
    // Done after the last record is in: a growing vector moves its elements and would leave
    // earlier pointers stale.
    remap();
  }
  void TearDown() override {
    Orvane::AchievementManager::getInstancePtr()->mAchievements = mSaved;
    remap();
    GameSettings::shouldIgnoreFingure = false;
    ListScreenTest::TearDown();
  }
  // The manager's map points into its list: a list replaced here is mapped again, or the map
  // would point at freed records.
  static void remap() {
    Orvane::AchievementManager* manager = Orvane::AchievementManager::getInstancePtr();
    manager->mAchievementMap.clear();
    manager->mCompletedAchievementsToPublishToFacebook.clear();
    // Taken by reference, so the map gets the address of the element in the list and not that of a
    // loop copy.
    for (Orvane::Achievement& achievement : manager->mAchievements)
      manager->mAchievementMap[achievement.id] = &achievement;
  }

  // More of the same achievements, to count in all.
  static void addAchievements(int count) {
    std::vector<Orvane::Achievement>& list = Orvane::AchievementManager::getInstancePtr()->mAchievements;
    // Only adds up to the count asked for: from 7 to 16 it makes nine more, and a count already
    // reached changes nothing. Each copy keeps the descriptions, image and progress of record i %
    // 7, so index 7 is earned like index 0 although 7 is odd.
    for (int i = static_cast<int>(list.size()); i < count; ++i) {
      Orvane::Achievement a = list[i % kCount];
      a.id = "ACH_T" + std::to_string(i);
      list.push_back(a);
    }
    remap();
  }
  // An empty levelFile stands for an achievement without a level to try, and viewed 0 makes an
  // earned one count as new. An achievement without a row is still listed.
  static void row(int i, const std::string& levelFile, int viewed) {
    sql("INSERT INTO Achievements (ID, LevelFile, HasViewed) VALUES ('ACH_T" + std::to_string(i) + "', '" +
        levelFile + "', " + std::to_string(viewed) + ")");
  }
  Screen_Achievements* open() {
    push({Zelvo::ST_Achievements});
    // Past the fade-in: the widgets wear their own colours again.
    for (int i = 0; i < 10; ++i) frame();
    return screen<Screen_Achievements>(Zelvo::ST_Achievements);
  }
  template <typename W>
  static W* widget(Screen_Achievements* gallery, int id) {
    return static_cast<W*>(gallery->mWidgetMgr->getWidget(id));
  }
  // Calls the handler directly, so neither hit testing nor the touch path can hold the tap back;
  // whatever ignores it must be the gallery itself.
  static void tap(Screen_Achievements* gallery, int id) {
    Orvane::Widget::WidgetActionRet pressed = {true, 0, 0, 0, 0};
    gallery->handleEvent(id, pressed, gallery->mWidgetMgr->getWidget(id));
  }
  // Goes out as a broadcast, so it also proves that the gallery is listening; tests that need the
  // return value call messageRx instead.
  static void send(int id, const Orvane::PropertyList& keys = Orvane::PropertyList()) {
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, keys));
  }
  static Orvane::PropertyList withId(int id) {
    Orvane::PropertyList keys;
    keys.setValueForKey("ID", Orvane::Property(id));
    return keys;
  }
  // Leaves an empty stack, so that the next open() builds a new gallery that reads the table
  // again.
  static void closeAll() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }

  std::vector<Orvane::Achievement> mSaved;
};

TEST_F(AchievementsTest, SevenAchievementsMakeThreeRowsUnderChapterHeaders) {
  Screen_Achievements* gallery = open();
  ASSERT_NE(gallery, nullptr);
  // A button's id is 1000 * (column + 2) + index + 1: index 4 is in column 1 and gives 3005, index
  // 5 in column 2 gives 4006.
  const int buttons[kCount] = {2001, 3002, 4003, 2004, 3005, 4006, 2007};
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    auto* button = widget<Orvane::Widget_PushButton>(gallery, buttons[i]);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->mVisible);
    // The count comes first, because looking up a missing id with [] would add an empty row and
    // hide the fault.
    ASSERT_EQ(gallery->mRows.count(buttons[i]), 1u);
    EXPECT_EQ(gallery->mRows[buttons[i]].mIndex, i);
    EXPECT_EQ(gallery->mRows[buttons[i]].mText1, "ACH_T" + std::to_string(i));
    EXPECT_EQ(gallery->mRows[buttons[i]].mText3, "ach_t" + std::to_string(i) + ".png");
  }
  // Rows stand a row step apart, columns as their templates.
  const float step = widget<Orvane::Widget>(gallery, 2004)->getWorldPosition().y -
                     widget<Orvane::Widget>(gallery, 2001)->getWorldPosition().y;
  EXPECT_GT(step, 0);
  EXPECT_NEAR(widget<Orvane::Widget>(gallery, 2007)->getWorldPosition().y -
                  widget<Orvane::Widget>(gallery, 2004)->getWorldPosition().y,
              step, 1e-3f);
  EXPECT_NEAR(widget<Orvane::Widget>(gallery, 3005)->getWorldPosition().y,
              widget<Orvane::Widget>(gallery, 2004)->getWorldPosition().y, 1e-3f);
  // Headers are 1001 + 3 * row and separators 1501 + 3 * row. The first row has no separator above
  // it, and ids between those of two rows do not exist.
  const struct {
    int id;
    bool exists;
    int row;
  } heads[] = {{1001, true, 0},  {1004, true, 1}, {1007, true, 2}, {1002, false, 0},
               {1501, false, 0}, {1504, true, 1}, {1507, true, 2}, {1505, false, 0}};
  for (const auto& h : heads) {
    SCOPED_TRACE(h.id);
    Orvane::Widget* head = widget<Orvane::Widget>(gallery, h.id);
    ASSERT_EQ(head != nullptr, h.exists);
    // Separators carry no title, so only the headers go on to the text check.
    if (!h.exists || h.id >= 1500) continue;
    EXPECT_EQ(static_cast<Orvane::Widget_Label*>(head)->mText, GameSettings::getChapterTitle(h.row));
  }
  auto* separator = widget<Orvane::Widget_Label>(gallery, 1504);
  ASSERT_TRUE(separator->mBGTexture);
  EXPECT_EQ(separator->mBGTexture->getFileName().find("/Zelvo/Textures/ach_separator"), 0u);
  EXPECT_FALSE(widget<Orvane::Widget>(gallery, 10000)->mVisible);
}

// Four rows do not fit the scroll area: whatever of a row stands outside it, at either end of the
// list, lies under an opaque textured widget drawn above the row and its caption; also on the
// gallery's first frames, while its widgets fade in (no row below the frame shows through).
TEST_F(AchievementsTest, RowsOutsideTheScrollAreaAreCovered) {
  // Ten make four rows, the last with the single button 2010.
  addAchievements(10);
  // Pushed here instead of through open(), whose ten extra frames would run past the fade-in that
  // the first pass looks at.
  push({Zelvo::ST_Achievements});
  frame();
  Screen_Achievements* gallery = screen<Screen_Achievements>(Zelvo::ST_Achievements);
  ASSERT_NE(gallery, nullptr);
  auto* scroller = widget<Orvane::Widget_ScrollableGroup>(gallery, 7001);
  Orvane::Widget* area = widget<Orvane::Widget>(gallery, 200);
  ASSERT_NE(scroller, nullptr);
  ASSERT_NE(area, nullptr);
  // Positions are centres, so the edges lie half a size away.
  const float areaTop = area->getWorldPosition().y - area->getSize().y / 2;
  const float areaBottom = area->getWorldPosition().y + area->getSize().y / 2;
  const int rowIds[] = {1001, 1004, 1007, 1010, 1504, 1507, 1510, 2001, 3002, 4003, 2004, 3005, 4006, 2007, 2010};
  // Looks for one widget that hides the whole stretch alone; two that cover it between them do not
  // count. It must lie more than one layer above the row, since the row's caption is drawn above
  // the row too, and have a texture at full alpha. Half a unit is allowed for rounding.
  auto covered = [&](const Orvane::Widget& row, float top, float bottom) {
    const float left = row.getWorldPosition().x - row.getSize().x / 2;
    const float right = row.getWorldPosition().x + row.getSize().x / 2;
    for (Orvane::Widget* w = gallery->mWidgetMgr->_firstWidget(); w != nullptr;
         w = gallery->mWidgetMgr->_nextWidget(w)) {
      if (!w->mVisible || w->getLayer() <= row.getLayer() + 1 || w->mWidgetType != Orvane::WT_LABEL ||
          !static_cast<Orvane::Widget_Label*>(w)->mBGTexture ||
          static_cast<Orvane::Widget_Label*>(w)->mBGColor.a != 255)
        continue;
      const Vector2 at = w->getWorldPosition(), half = w->getSize() * 0.5f;
      if (at.x - half.x <= left + 0.5f && at.x + half.x >= right - 0.5f && at.y - half.y <= top + 0.5f &&
          at.y + half.y >= bottom - 0.5f)
        return true;
    }
    return false;
  };
  bool outside = false;
  // Pass 0 takes the list as it first appears, pass 1 scrolls to the bottom and pass 2 back to the
  // top.
  for (int pass = 0; pass < 3; ++pass) {
    const bool fading = pass == 0;
    const Vector2 end(0, pass == 1 ? 1.0f : -1.0f);
    if (!fading) {
      scroller->snapTo(end);
      // A second of frames lets the scroll and the fade come to rest before anything is measured.
      for (int i = 0; i < 60; ++i) frame();
    }
    for (int id : rowIds) {
      SCOPED_TRACE(std::to_string(id) + (fading ? " fading in" : end.y < 0 ? " at the top" : " at the bottom"));
      Orvane::Widget* row = widget<Orvane::Widget>(gallery, id);
      ASSERT_NE(row, nullptr);
      // What lies off the screen needs no cover.
      const float top = std::max(0.0f, row->getWorldPosition().y - row->getSize().y / 2);
      const float bottom =
          std::min(Orvane::ScreenCoord::sScreenSize.y, row->getWorldPosition().y + row->getSize().y / 2);
      if (top < areaTop - 0.5f) {
        outside = true;
        // Only the part above the area needs cover, so a row that straddles the edge is cut off at
        // areaTop; the check at the lower edge mirrors this.
        EXPECT_TRUE(covered(*row, top, std::min(bottom, areaTop))) << top << " above " << areaTop;
      }
      if (bottom > areaBottom + 0.5f) {
        outside = true;
        EXPECT_TRUE(covered(*row, std::max(top, areaBottom), bottom)) << bottom << " below " << areaBottom;
      }
    }
  }
  // Without this, a layout in which no row leaves the area would pass without a single check.
  EXPECT_TRUE(outside) << "the rows all fit: the case shows nothing";
}

TEST_F(AchievementsTest, EarnedAndUnearnedLookAndAnswerDifferently) {
  row(0, "", 1);
  row(1, "/Zelvo/Levels/zelvo/1-2", 1);
  row(2, "/Zelvo/Levels/zelvo/1-2", 1);
  Screen_Achievements* gallery = open();
  ASSERT_NE(gallery, nullptr);
  // Earned gives dialogue type 2 with a picture, unearned type 9. A try-now choice needs both an
  // unearned achievement and a level: index 2 has the level but is earned, index 3 is unearned but
  // has no row.
  const struct {
    int index;
    int button;
    const char* caption;
    int dialogueType;
    bool tryNow;
    const char* body;
  } cases[] = {
      {0, 2001, "", 2, false, "ACH_T0_DONE"},
      {1, 3002, "?", 9, true, "ACH_T1_PRE"},
      {2, 4003, "", 2, false, "ACH_T2_DONE"},
      {3, 2004, "?", 9, false, "ACH_T3_PRE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    auto* button = widget<Orvane::Widget_PushButton>(gallery, c.button);
    EXPECT_EQ(button->mText, c.caption);
    const bool dark = std::string(c.caption) == "?";
    EXPECT_EQ(button->mColor == Orvane::Color(25, 25, 25, 255), dark);
    EXPECT_EQ(gallery->mRows[c.button].mText2, c.body);
    tap(gallery, c.button);
    EXPECT_EQ(gallery->mSelectedButton, &gallery->mRows[c.button]);
    EXPECT_FLOAT_EQ(gallery->mJiggles[c.button], ZC::JIGGLE_DURATION);
    settle();
    KeyRecorder* dialogue = recorder(Zelvo::ST_Dialogue);
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->mKeys["DialogueType"].asInt(), c.dialogueType);
    EXPECT_EQ(dialogue->mKeys["ID"].asInt(), 20);
    EXPECT_EQ(dialogue->mKeys["Header"].asString(),
              Orvane::TextManager::getString("ACH_T" + std::to_string(c.index)));
    EXPECT_EQ(dialogue->mKeys["Body"].asString(), Orvane::TextManager::getString(c.body));
    EXPECT_EQ(dialogue->mKeys.keyExists("YesText"), c.tryNow);
    EXPECT_EQ(dialogue->mKeys.keyExists("NoText"), c.tryNow);
    EXPECT_EQ(dialogue->mKeys.keyExists("Image"), c.dialogueType == 2);
    if (c.dialogueType == 2) {
      // The detail picture is looked for directly under Textures, not in the Achievements folder
      // of the record's imagePath.
      EXPECT_EQ(dialogue->mKeys["Image"].asString(),
                "/Zelvo/Textures/ach_t" + std::to_string(c.index) + "_Detail.png");
    }
    // The answer clears shouldIgnoreFingure, without which the next tap would open no dialogue;
    // the dialogue screen itself is then popped by hand.
    send(Zelvo::MSG_DIALOGUE_BACK, withId(20));
    Orvane::ScreenManager::popScreen(false);
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(AchievementsTest, TheDetailImageNameTakesItsSuffixBeforeTheExtension) {
  // The suffix goes in front of ".png", so "ach.png" becomes "ach_Detail.png". A name as short as
  // "abc" gets it at the very front.
  const struct {
    const char* image;
    const char* path;
  } cases[] = {{"ach.png", "/Zelvo/Textures/ach_Detail.png"},
               {"ach_first_level.png", "/Zelvo/Textures/ach_first_level_Detail.png"},
               {"abc", "/Zelvo/Textures/_Detailabc"}};
  for (const auto& c : cases) EXPECT_EQ(Screen_Achievements::detailImagePath(c.image), c.path) << c.image;
}

TEST_F(AchievementsTest, ANewBadgeGoesAfterOneLookForGood) {
  // Both are unseen, but index 1 stands at 99.9 percent, so only index 0 may get a badge. Badge
  // ids are 6001 + index.
  row(0, "", 0);
  row(1, "", 0);
  Screen_Achievements* gallery = open();
  ASSERT_NE(gallery, nullptr);
  // Only earned and unseen: the second is not earned.
  auto* badge = widget<Orvane::Widget_Label>(gallery, 6001);
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->mVisible);
  EXPECT_EQ(widget<Orvane::Widget>(gallery, 6002), nullptr);
  EXPECT_TRUE(gallery->mRows[2001].mFlag2);
  EXPECT_FLOAT_EQ(badge->getLocalScale().x, 2.2f);
  tap(gallery, 2001);
  EXPECT_FALSE(badge->mVisible);
  // Written at the tap itself, before any answer to the dialogue.
  EXPECT_EQ(number("SELECT HasViewed FROM Achievements WHERE ID = 'ACH_T0'"), 1);
  settle();
  send(Zelvo::MSG_DIALOGUE_THIRD_BUTTON, withId(20));
  closeAll();
  ASSERT_TRUE(stackNames().empty());
  gallery = open();
  ASSERT_NE(gallery, nullptr);
  // In the new gallery the badge is not made at all, whereas after the tap it was only hidden.
  EXPECT_EQ(widget<Orvane::Widget>(gallery, 6001), nullptr);
  EXPECT_FALSE(gallery->mRows[2001].mFlag2);
}

TEST_F(AchievementsTest, ATapWhileADialogueShowsOpensNoSecond) {
  row(0, "", 0);
  Screen_Achievements* gallery = open();
  ASSERT_NE(gallery, nullptr);
  // Set by hand in place of an open dialogue. The tap still selects the row, starts the jiggle and
  // marks the achievement as viewed; only the dialogue is held back.
  GameSettings::shouldIgnoreFingure = true;
  tap(gallery, 2001);
  EXPECT_EQ(gallery->mSelectedButton, &gallery->mRows[2001]);
  EXPECT_FLOAT_EQ(gallery->mJiggles[2001], ZC::JIGGLE_DURATION);
  settle();
  EXPECT_EQ(recorder(Zelvo::ST_Dialogue), nullptr);
  EXPECT_EQ(number("SELECT HasViewed FROM Achievements WHERE ID = 'ACH_T0'"), 1);
  EXPECT_TRUE(GameSettings::shouldIgnoreFingure);
}

TEST_F(AchievementsTest, DialogueAnswersActOnlyOnTheirId) {
  // A yes counts only with ID 20 and a selected row: it then reports the message as handled, lets
  // touches through and starts the countdown at 3. A no leaves touches blocked, while back and the
  // third button free them whatever the ID, as 7 and 15 show, yet report the message as unhandled.
  const struct {
    int message;
    int id;
    bool selected;
    bool handled;
    bool ignoring;
    int countdown;
  } cases[] = {
      {Zelvo::MSG_DIALOGUE_YES, 20, true, true, false, 3},
      {Zelvo::MSG_DIALOGUE_YES, 4, true, false, true, 0},
      {Zelvo::MSG_DIALOGUE_YES, 20, false, false, true, 0},
      {Zelvo::MSG_DIALOGUE_NO, 20, true, false, true, 0},
      {Zelvo::MSG_DIALOGUE_BACK, 7, true, false, false, 0},
      {Zelvo::MSG_DIALOGUE_THIRD_BUTTON, 15, false, false, false, 0},
  };
  Screen_Achievements* gallery = open();
  ASSERT_NE(gallery, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + " ID " + std::to_string(c.id));
    GameSettings::shouldIgnoreFingure = true;
    // One gallery serves all the cases, so what the previous one left behind is overwritten first.
    gallery->mLaunchCountdown = 0;
    gallery->mSelectedButton = c.selected ? &gallery->mRows[2001] : nullptr;
    EXPECT_EQ(gallery->messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, c.message, withId(c.id))),
              c.handled);
    EXPECT_EQ(GameSettings::shouldIgnoreFingure, c.ignoring);
    EXPECT_EQ(gallery->mLaunchCountdown, c.countdown);
  }
}

TEST_F(AchievementsTest, YesStartsTheLevelThreeFramesLaterOrOpensTheChapters) {
  // One level is locked and one unlocked, because a yes leads to the game only for an unlocked
  // level and to the chapters otherwise.
  sql("UPDATE LevelInfo SET Unlocked = 0 WHERE Filename = '/Zelvo/Levels/zelvo/1-5'");
  sql("UPDATE LevelInfo SET Unlocked = 1 WHERE Filename = '/Zelvo/Levels/zelvo/1-3'");
  const struct {
    const char* level;
    unsigned int opened;
  } cases[] = {{"/Zelvo/Levels/zelvo/1-3", Zelvo::ST_Game},
               {"/Zelvo/Levels/zelvo/1-5", Zelvo::ST_WorldSelect}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Both turns insert ACH_T1, so the row of the first has to go before the second.
    sql("DELETE FROM Achievements");
    row(1, c.level, 1);
    Screen_Achievements* gallery = open();
    ASSERT_NE(gallery, nullptr);
    tap(gallery, 3002);
    settle();
    ASSERT_NE(recorder(Zelvo::ST_Dialogue), nullptr);
    send(Zelvo::MSG_DIALOGUE_YES, withId(20));
    EXPECT_EQ(gallery->mLaunchCountdown, 3);
    // Inert meanwhile: a tap on another achievement changes nothing.
    tap(gallery, 2001);
    EXPECT_EQ(gallery->mSelectedButton, &gallery->mRows[3002]);
    // Two frames take the countdown from 3 to 1 and nothing may open yet; the third brings it to
    // 0.
    frame();
    frame();
    EXPECT_EQ(recorder(c.opened), nullptr);
    frame();
    settle();
    EXPECT_NE(recorder(c.opened), nullptr);
    if (c.opened == Zelvo::ST_Game) {
      EXPECT_EQ(recorder(Zelvo::ST_Game)->mKeys["Level"].asString(), std::string(c.level) + ".png");
    }
    closeAll();
  }
}

TEST_F(AchievementsTest, ThePlatformViewButtonShowsOnlyWhenThePlatformHasOne) {
  // The logs have to exist before the gallery opens, since it sends its query and its analytics
  // event while opening.
  MessageLog queries(Zelvo::MSG_QUERY_ACHIEVEMENTS_UI);
  MessageLog views(Zelvo::MSG_SHOW_PLATFORM_ACHIEVEMENTS);
  MessageLog analytics(Zelvo::MSG_ANALYTICS_EVENT);
  Screen_Achievements* gallery = open();
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(queries.mCount, 1);
  ASSERT_EQ(analytics.mCount, 1);
  EXPECT_EQ(analytics.mLists[0]["location"].asString(), "screen_achievements");
  Orvane::Widget* button = widget<Orvane::Widget>(gallery, Screen_Achievements::W_PlatformView);
  ASSERT_NE(button, nullptr);
  // Hidden first and then shown, so the test sees the button change both ways and ends with it
  // visible for the tap.
  for (int has : {0, 1}) {
    Orvane::PropertyList keys;
    keys.setValueForKey("hasAchievementsUI", Orvane::Property(has));
    EXPECT_TRUE(gallery->messageRx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_ACHIEVEMENTS_UI_STATE, keys)));
    EXPECT_EQ(button->mVisible, has == 1);
  }
  tap(gallery, Screen_Achievements::W_PlatformView);
  EXPECT_EQ(views.mCount, 1);
}

TEST_F(AchievementsTest, BackLeavesForTheChaptersOnce) {
  Screen_Achievements* gallery = open();
  ASSERT_NE(gallery, nullptr);
  // The single tab's button does nothing.
  tap(gallery, 701);
  settle();
  EXPECT_EQ(topName(), static_cast<unsigned int>(Zelvo::ST_Achievements));
  tap(gallery, Screen_Achievements::W_Back);
  // Comes before any frame has run, while the first request to leave is still under way; a second
  // one must not stack the chapters twice.
  gallery->backKeyPressed();
  settle();
  EXPECT_EQ(topName(), static_cast<unsigned int>(Zelvo::ST_WorldSelect));
  int chapters = 0;
  for (unsigned int name : stackNames()) chapters += name == Zelvo::ST_WorldSelect;
  EXPECT_EQ(chapters, 1);
}


// At each end of the list its end row shows whole, clear of the frame's bars, header and footer,
// and a "new" badge sits on its own button, not on a chapter header, at every screen size the game
// runs at, with three rows and with the shipped number (the first header was half under the
// header, the last row under the footer, and the badges on the headers of the row below).
TEST_F(AchievementsTest, EndRowsShowWholeAndBadgesStayOnTheirButtons) {
  const int kShipped = 16;
  // Rows for all sixteen go in at once and unseen, so each earned achievement wears a badge in
  // either count.
  for (int i = 0; i < kShipped; ++i) row(i, "", 0);
  // setMetrics below overwrites these statics, and they come back when the test ends, also after a
  // failed assertion. sScreenSize is put back by TearDown.
  ScopedRestore<Vector2> design{Orvane::ScreenCoord::sDesignRes}, convert{Orvane::ScreenCoord::sResConvert},
      real{Orvane::ScreenCoord::sRealScreenConvert}, realSize{Orvane::ScreenCoord::sRealScreenSize};
  // The header, then a button and a badge for each achievement in the row: row 1 gives 1004, 2004,
  // 6004, 3005, 6005, 4006, 6006. A short last row stops at the count, so row 2 of seven is 1007,
  // 2007, 6007.
  auto rowIds = [](int row, int count) {
    std::vector<int> ids{1001 + 3 * row};
    for (int c = 0; c < 3 && 3 * row + c < count; ++c) {
      ids.push_back(2000 + 1000 * c + 3 * row + c + 1);
      ids.push_back(6001 + 3 * row + c);
    }
    return ids;
  };
  struct Size {
    float width, height;
  };
  // The smaller count has to come first: addAchievements only lets the list grow.
  for (const int count : {kCount, kShipped})
  for (const Size size : {Size{320, 480}, Size{320, 568}, Size{768, 1024}}) {
    SCOPED_TRACE(std::to_string(count) + " at " + std::to_string(static_cast<int>(size.width)) + "x" +
                 std::to_string(static_cast<int>(size.height)));
    addAchievements(count);
    const int lastRow = (count - 1) / 3;
    // Set before the gallery opens, so that its widgets are laid out for this size.
    Orvane::ScreenCoord::setMetrics(Vector2(size.width, size.height), 160 / 25.4f);
    Screen_Achievements* gallery = open();
    ASSERT_NE(gallery, nullptr);
    auto* scroller = widget<Orvane::Widget_ScrollableGroup>(gallery, 7001);
    ASSERT_NE(scroller, nullptr);
    // Left, top, right, bottom. The absolute values keep the box the right way round for a widget
    // with a negative size.
    auto box = [](const Orvane::Widget& w) {
      const Vector2 at = w.getWorldPosition();
      const Vector2 half(std::abs(w.getSize().x) * 0.5f, std::abs(w.getSize().y) * 0.5f);
      return std::vector<float>{at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y};
    };
    // Both axes must overlap by more than half a unit, so boxes that merely touch do not count.
    auto overlap = [&](const Orvane::Widget& a, const Orvane::Widget& b) {
      const std::vector<float> p = box(a), q = box(b);
      return std::min(p[2], q[2]) - std::max(p[0], q[0]) > 0.5f && std::min(p[3], q[3]) - std::max(p[1], q[1]) > 0.5f;
    };
    for (const Vector2 end : {Vector2(0, -1), Vector2(0, 1)}) {
      scroller->snapTo(end);
      for (int i = 0; i < 30; ++i) frame();
      for (int id : rowIds(end.y < 0 ? 0 : lastRow, count)) {
        SCOPED_TRACE(std::to_string(id) + (end.y < 0 ? " at the top" : " at the bottom"));
        Orvane::Widget* shown = widget<Orvane::Widget>(gallery, id);
        // Only the earned ones wear a badge.
        if (shown == nullptr && id > 6000) continue;
        ASSERT_NE(shown, nullptr);
        for (Orvane::Widget* w = gallery->mWidgetMgr->_firstWidget(); w != nullptr;
             w = gallery->mWidgetMgr->_nextWidget(w)) {
          // Ids under 1000 are the frame's own parts, while the list's widgets start at 1001. Only
          // a visible, textured label on a higher layer can hide a row.
          const bool drawnOver = w->mVisible && w->getLayer() > shown->getLayer() && w->mWidgetType == Orvane::WT_LABEL &&
                                 static_cast<Orvane::Widget_Label*>(w)->mBGTexture && w->getWidgetNameAsInt() < 1000;
          EXPECT_FALSE(drawnOver && overlap(*w, *shown)) << "under " << w->getWidgetNameAsInt();
        }
      }
    }
    for (int i = 0; i < count; ++i) {
      Orvane::Widget* badge = widget<Orvane::Widget>(gallery, 6001 + i);
      if (badge == nullptr) continue;
      // The badge is matched with the button of the same index: badge 6005 is index 4 and belongs
      // to 3005. Both scroll together, so the check holds wherever the list stands.
      EXPECT_TRUE(overlap(*badge, *widget<Orvane::Widget>(gallery, 2000 + 1000 * (i % 3) + i + 1))) << i;
      for (int r = 0; r <= lastRow; ++r)
        EXPECT_FALSE(overlap(*badge, *widget<Orvane::Widget>(gallery, 1001 + 3 * r))) << "badge " << i << " on header " << r;
    }
    closeAll();
  }
}

}  // namespace
}  // namespace ZelvoTest
