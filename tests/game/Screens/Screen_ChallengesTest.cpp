// The challenge list built from a table of challenges in the shipped database: rows of three, the
// bonus level of a finished row, the text fitting of its labels, and what a tap starts.
#include "screens/meta/Screen_Challenges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "ListScreenFixture.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Orvane::Vector2;
using Zelvo::GameSettings;
using Zelvo::Screen_Challenges;

// Levels that are not the first of their pack, so that starting one plays it at once.
const char* const kLevels[] = {"/Zelvo/Levels/vroon/v1-2", "/Zelvo/Levels/vroon/v1-3",
                               "/Zelvo/Levels/vroon/v2-1", "/Zelvo/Levels/zelvo/1-2",
                               "/Zelvo/Levels/zelvo/1-3",  "/Zelvo/Levels/zelvo/2-2",
                               "/Zelvo/Levels/zelvo/1-5"};

// Every test starts from an empty challenge table, the storyline whose challenges are listed, and
// cleared flags. The flags and the language are static and outlive a test, so SetUp sets them
// explicitly instead of relying on what the last test left.
class ChallengesTest : public ListScreenTest {
protected:
  void SetUp() override {
    ListScreenTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // before going on.
    if (HasFatalFailure()) return;
    mLanguage = Orvane::TextManager::mCurrentLanguage;
    GameSettings::currentStoryline = ZC::SL_VROON;
    // With -1 no earlier tap is remembered, so the list opens at its top.
    GameSettings::lastChallengeAttempt = -1;
    GameSettings::challenge2game = false;
    GameSettings::currentLevelIsChallenge = false;
    GameSettings::zelvoLevel2Challenge = false;
    GameSettings::going2ChallengeScreen = false;
    sql("DELETE FROM VroonChallengeInfo");
  }
  void TearDown() override {
    Orvane::TextManager::mCurrentLanguage = mLanguage;
    GameSettings::lastChallengeAttempt = -1;
    ListScreenTest::TearDown();
  }

  // count challenges on kLevels in turn, with IDs 11, 12, ...; those in completed are done.
  void addChallenges(int count, const std::vector<int>& completed = {}) {
    for (int i = 0; i < count; ++i) {
      bool done = false;
      // completed holds places counted from 0, not IDs: {3, 4, 5} marks the challenges with IDs
      // 14, 15 and 16, which form the second row.
      for (int c : completed) done = done || c == i;
      // Past seven challenges the level names repeat: place 7 uses the first one again, while the
      // IDs go on counting.
      sql("INSERT INTO VroonChallengeInfo (ID, Available, Completed, LevelName, LevelRequirements, Desc) "
          "VALUES (" +
          std::to_string(11 + i) + ", 1, " + (done ? "1" : "0") + ", '" + kLevels[i % 7] + "', 'rule" +
          std::to_string(i) + "', 'CHALLENGE_1_DESC')");
    }
  }
  void addBonusLevels(int count) {
    // Clears the pack first, so that it holds exactly count levels afterwards. All of them start
    // locked, and only the first has been finished once.
    sql("DELETE FROM LevelInfo WHERE PackName = 'LP_BONUS_VROON'");
    for (int i = 0; i < count; ++i)
      sql("INSERT INTO LevelInfo (ID, Name, Filename, PackName, Unlocked, TimesFinished) VALUES (" +
          std::to_string(900 + i) + ", 'VB" + std::to_string(i) + "', '/Zelvo/Levels/bonus_" +
          std::to_string(i) + "', 'LP_BONUS_VROON', 0, " + (i == 0 ? "1" : "0") + ")");
  }
  Screen_Challenges* open() {
    push({Zelvo::ST_Challenges});
    // The frame lets the pushed screen come up before it is looked for. The result can be null, so
    // callers assert on it.
    frame();
    return screen<Screen_Challenges>(Zelvo::ST_Challenges);
  }
  template <typename W>
  static W* widget(Screen_Challenges* list, int id) {
    // The cast is unchecked, so W must be the real type behind the id. An unknown id stays null,
    // which the tests use to show that a widget was not made.
    return static_cast<W*>(list->mWidgetMgr->getWidget(id));
  }
  static std::string textureOf(Orvane::Widget_PushButton* button) {
    return button->mTexture ? button->mTexture->getFileName() : "";
  }
  void tap(Screen_Challenges* list, int id) {
    Orvane::Widget::WidgetActionRet pressed = {true, 0, 0, 0, 0};
    // The event goes straight to the screen with a pressed result, so where the button stands and
    // whether it is visible make no difference. settle() then lets a requested change of screen
    // finish.
    list->handleEvent(id, pressed, list->mWidgetMgr->getWidget(id));
    settle();
  }

  Orvane::Language mLanguage;
};

TEST_F(ChallengesTest, ThreeChallengesMakeARowAndTheRestAreLeftOut) {
  // Rows are the challenges divided by three, rounded down: 7 give two rows and the seventh is
  // dropped, while 2 give none.
  const struct {
    int challenges;
    int rows;
  } cases[] = {{7, 2}, {6, 2}, {3, 1}, {2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.challenges);
    sql("DELETE FROM VroonChallengeInfo");
    addChallenges(c.challenges);
    Screen_Challenges* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mChallengeButtons.size(), static_cast<size_t>(3 * c.rows));
    for (int r = 0; r < c.rows; ++r)
      for (int col = 0; col < 3; ++col) {
        // Button ids run on from 8600, three to a row: row 1, column 2 is 8600 + 3 + 2 = 8605, and
        // its challenge is 11 + 3 + 2 = 16.
        auto* button = widget<Orvane::Widget_PushButton>(list, 8600 + 3 * r + col);
        ASSERT_NE(button, nullptr);
        // Checked before the lookup below, because operator[] would quietly add a missing button
        // with the value 0.
        ASSERT_EQ(list->mChallengeButtons.count(button), 1u);
        // Template plus the row's index: the tap finds the challenge of that place in the table.
        EXPECT_EQ(list->mChallengeButtons[button], 11 + 3 * r + col);
        EXPECT_TRUE(button->mVisible);
      }
    // Past the last row only the hidden templates answer.
    Orvane::Widget* pastLast = widget<Orvane::Widget>(list, 8100 + c.rows);
    // With two rows 8102 does not exist. With none, 8100 is the template itself, which is still
    // there but hidden.
    if (c.rows > 0)
      EXPECT_EQ(pastLast, nullptr);
    else
      EXPECT_FALSE(pastLast->mVisible);
    // Starts three ids further on so that the case without rows looks past the templates 8600 to
    // 8602: there it asks for 8603, with two rows for 8609.
    EXPECT_EQ(widget<Orvane::Widget>(list, 8600 + 3 * c.rows + 3), nullptr);
    // Rows stand one row step apart: the panel template's height (0.4 of the screen) plus a
    // quarter of its y (0.34 of the screen).
    if (c.rows == 2) {
      auto* first = widget<Orvane::Widget_Label>(list, 8100);
      auto* second = widget<Orvane::Widget_Label>(list, 8101);
      // On a screen 480 high that is (0.4 + 0.085) x 480 = 232.8.
      EXPECT_NEAR(second->getWorldPosition().y - first->getWorldPosition().y,
                  (0.4f + 0.25f * 0.34f) * Orvane::ScreenCoord::sScreenSize.y, 0.01f);
    }
    // Even without a row the content scrolls, holding the layout's own widgets.
    ASSERT_NE(widget<Orvane::Widget>(list, 13001), nullptr);
    EXPECT_EQ(widget<Orvane::Widget_ScrollableGroup>(list, 13001)->mGroup,
              widget<Orvane::Widget_Group>(list, 13000));
    // Close the list so that the next case builds a new one from its own table.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(ChallengesTest, TheFirstStorylineAndAnEmptyTableBuildNothing) {
  // The first case has enough challenges for two rows, so only the storyline can keep them out;
  // the second has the right storyline but no challenges.
  const struct {
    int storyline;
    int challenges;
  } cases[] = {{ZC::SL_ZELVO, 6}, {ZC::SL_VROON, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storyline);
    sql("DELETE FROM VroonChallengeInfo");
    addChallenges(c.challenges);
    GameSettings::currentStoryline = c.storyline;
    Screen_Challenges* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->mChallengeButtons.empty());
    // Not even the scrolling group is made, unlike with two challenges, where it exists without
    // any rows.
    EXPECT_EQ(widget<Orvane::Widget>(list, 13001), nullptr);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(ChallengesTest, AFinishedRowUnlocksItsBonusLevelAndAnOpenRowDoesNot) {
  // Place 2 is missing, so the first row stays open; places 3, 4 and 5 complete the second.
  addChallenges(6, {0, 1, 3, 4, 5});
  addBonusLevels(2);
  Screen_Challenges* list = open();
  ASSERT_NE(list, nullptr);
  // Row 1 goes with the second level of the bonus pack, bonus_1, and its caption counts from one,
  // hence "2".
  struct {
    int row;
    bool complete;
    const char* status;
    const char* caption;
  } cases[] = {{0, false, "BONUS_LEVEL_LOCKED", ""}, {1, true, "CHALLENGE_COMPLETE", "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    auto* status = widget<Orvane::Widget_Label>(list, 8400 + c.row);
    auto* bonus = widget<Orvane::Widget_PushButton>(list, 8700 + c.row);
    auto* badge = widget<Orvane::Widget_Label>(list, 9200 + c.row);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(bonus, nullptr);
    ASSERT_NE(badge, nullptr);
    // Wrapped, so compare without the line breaks.
    std::string shown = status->mText;
    for (char& ch : shown)
      if (ch == '\n') ch = ' ';
    EXPECT_EQ(shown, Orvane::TextManager::getString(c.status));
    EXPECT_EQ(bonus->mText, c.caption);
    // Only the button of a finished row is entered in the map from button to level.
    EXPECT_EQ(list->mBonusLevelButtons.count(bonus), c.complete ? 1u : 0u);
    const std::string badgeTexture = badge->mBGTexture ? badge->mBGTexture->getFileName() : "";
    EXPECT_EQ(badgeTexture.find("vroon_badge_challenge_unlocked") != std::string::npos, c.complete);
  }
  auto* bonus = widget<Orvane::Widget_PushButton>(list, 8701);
  EXPECT_EQ(list->mBonusLevelButtons[bonus], "/Zelvo/Levels/bonus_1");
  EXPECT_NE(textureOf(bonus).find("vroon_ui_lev_icon_0_bloatle"), std::string::npos);
  // Building the list also writes the unlock to the database. bonus_0 stays locked although it has
  // been finished once, because its row is still open.
  EXPECT_EQ(number("SELECT Unlocked FROM LevelInfo WHERE Filename = '/Zelvo/Levels/bonus_1'"), 1);
  EXPECT_EQ(number("SELECT Unlocked FROM LevelInfo WHERE Filename = '/Zelvo/Levels/bonus_0'"), 0);
  // Completed challenges wear the completed look of their column; open ones their template's.
  auto* done = widget<Orvane::Widget_PushButton>(list, 8600 + 3 + 1);
  auto* open = widget<Orvane::Widget_PushButton>(list, 8600 + 2);
  auto* look = widget<Orvane::Widget_Label>(list, 9101);
  EXPECT_EQ(done->mTexture.get(), look->mBGTexture.get());
  EXPECT_NE(open->mTexture.get(), look->mBGTexture.get());
}

TEST_F(ChallengesTest, AFinishedRowPastTheBonusPackHasNoLevel) {
  // The finished row is row 1 and needs a second bonus level. With one level in the pack its
  // button is shown without a level; with none it is hidden.
  const struct {
    int bonusLevels;
    bool visible;
  } cases[] = {{1, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bonusLevels);
    sql("DELETE FROM VroonChallengeInfo");
    addChallenges(6, {3, 4, 5});
    addBonusLevels(c.bonusLevels);
    Screen_Challenges* list = open();
    ASSERT_NE(list, nullptr);
    auto* bonus = widget<Orvane::Widget_PushButton>(list, 8701);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->mVisible, c.visible);
    EXPECT_EQ(list->mBonusLevelButtons.count(bonus), 0u);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(ChallengesTest, TitlesNameTheLevelAndTheRule) {
  sql("DELETE FROM VroonChallengeInfo");
  // Three rows in the table, since fewer would build no row at all. The middle one names a level
  // that cannot be found.
  sql("INSERT INTO VroonChallengeInfo (ID, Completed, LevelName, Desc) VALUES "
      "(1, 0, '/Zelvo/Levels/vroon/v1-2', 'CHALLENGE_2_DESC'), (2, 0, '/Zelvo/Levels/nowhere', "
      "'CHALLENGE_3_DESC'),"
      " (3, 0, '/Zelvo/Levels/vroon/v1-3', 'CHALLENGE_1_DESC')");
  Screen_Challenges* list = open();
  ASSERT_NE(list, nullptr);
  auto* known = widget<Orvane::Widget_PushButton>(list, 8600);
  auto* missing = widget<Orvane::Widget_PushButton>(list, 8601);
  EXPECT_EQ(known->mText, GameSettings::levelShorthand("/Zelvo/Levels/vroon/v1-2", false));
  EXPECT_EQ(missing->mText, "ERR");
  auto* title = widget<Orvane::Widget_Label>(list, 8301);
  std::string flat = title->mText;
  for (char& ch : flat)
    if (ch == '\n') ch = ' ';
  // A title opens with the level's label, a colon and a blank, then the level's name. For an
  // unknown level both parts read ERR, and find() returning 0 means the text begins with them.
  EXPECT_EQ(flat.find("ERR: ERR"), 0u)
      << "[" << flat << "] [" << Orvane::TextManager::getString("CHALLENGE_TITLE") << "]";
  // The fitted scale of the list: 21 / 21 x 0.7 (English) x 1 (a narrow screen).
  EXPECT_FLOAT_EQ(title->mTextScale, 0.7f);
}

// A challenge on a level of a pack kept out of the lists has no level number: its caption and
// its title's label are the pack's title, never blank and never a title opening with ": ".
TEST_F(ChallengesTest, ALevelWithoutANumberIsLabelledWithItsPack) {
  sql("DELETE FROM VroonChallengeInfo");
  // The level without a number sits in the middle column, between two ordinary challenges that
  // fill up the row.
  sql("INSERT INTO VroonChallengeInfo (ID, Completed, LevelName, Desc) VALUES "
      "(1, 0, '/Zelvo/Levels/vroon/v1-2', 'CHALLENGE_2_DESC'), "
      "(2, 0, '/Zelvo/Levels/vroon/v1-bonus1', 'CHALLENGE_6_DESC'), "
      "(3, 0, '/Zelvo/Levels/vroon/v1-3', 'CHALLENGE_1_DESC')");
  // The test means nothing if this level has a shorthand, so that is settled before the list
  // opens.
  ASSERT_EQ(GameSettings::levelShorthand("/Zelvo/Levels/vroon/v1-bonus1", false), "")
      << "the fixture's bonus level is meant to be in a pack kept out of the lists";
  Screen_Challenges* list = open();
  ASSERT_NE(list, nullptr);
  const struct {
    int column;
    std::string label;
    const char* name;
  } cases[] = {
      {0, GameSettings::levelShorthand("/Zelvo/Levels/vroon/v1-2", true), "V1-2"},
      {1, Orvane::TextManager::getString("LP_BONUS_VROON_TITLE"), "V1-B1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.label.empty());
    auto* button = widget<Orvane::Widget_PushButton>(list, 8600 + c.column);
    auto* title = widget<Orvane::Widget_Label>(list, 8300 + c.column);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(button->mText.empty());
    std::string flat = title->mText;
    for (char& ch : flat)
      if (ch == '\n' || ch == ' ') ch = '_';
    // The title may be broken at any blank, and the label or the name may hold blanks of their
    // own. Turning blanks and line breaks into underscores on both sides makes the comparison
    // independent of where the lines break.
    std::string label = c.label, name = Orvane::TextManager::getString(c.name);
    for (std::string* text : {&label, &name})
      for (char& ch : *text)
        if (ch == ' ') ch = '_';
    EXPECT_EQ(flat.find(label + ":_" + name), 0u) << flat;
  }
  EXPECT_EQ(widget<Orvane::Widget_PushButton>(list, 8601)->mText,
            Orvane::TextManager::getString("LP_BONUS_VROON_TITLE"));
}

TEST_F(ChallengesTest, FittingScalesByLanguageAndScreenWidth) {
  const Vector2 screenSize = Orvane::ScreenCoord::sScreenSize;
  // Line height 42 halves the base scale.
  addNormalFont(42);
  // Words are 20 x scale wide and a blank 5 x scale: a 40-pixel label holds three words up to a
  // scale of 4/7, two up to 8/9, then one.
  const struct {
    // The Japanese cases differ only in width: from 320 to 768 the scale doubles from 0.25 to 0.5.
    // The Russian ones at 320 differ only in the kind of text: 0.3 for a title, 0.5 for a status.
    // At scale 0.6 three words need 70 x 0.6 = 42 pixels, just over the 40 there are, so the text
    // takes two lines; at 1.0 even two words need 45, which makes three.
    Orvane::Language language;
    float width;
    bool status;
    float scale;
    int lines;
  } cases[] = {
      {Orvane::ENGLISH_NTSC, 320, false, 0.35f, 1},
      {Orvane::JAPANESE, 320, false, 0.25f, 1},
      {Orvane::JAPANESE, 768, false, 0.5f, 1},
      {Orvane::CHINESE_SIMPLIFIED, 544, false, 0.45f, 1},
      {Orvane::CHINESE_TRADITIONAL, 1024, false, 0.6f, 2},
      {Orvane::KOREAN, 320, false, 0.3f, 1},
      {Orvane::RUSSIAN, 320, false, 0.3f, 1},
      {Orvane::RUSSIAN, 320, true, 0.5f, 1},
      {Orvane::ENGLISH_NTSC, 768, true, 0.7f, 2},
      {Orvane::RUSSIAN, 1024, true, 1.0f, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + " at " + std::to_string(c.width));
    Orvane::TextManager::mCurrentLanguage = c.language;
    // Language and screen size are static: TearDown restores the language, the end of this test
    // the size.
    Orvane::ScreenCoord::sScreenSize = Vector2(c.width, 480);
    Orvane::Widget_Label label(5, Vector2(100, 100), Vector2(40, 40), Orvane::SharedPtr<Orvane::Texture>(),
                               "aa aa aa", "normal", 0, Orvane::Widget_Label::VA_CENTRE,
                               Orvane::Widget_Label::HA_LEFT);
    // Status lines and titles each have their own factor for the current language, so it must be
    // asked for after the language is set.
    const float factor =
        c.status ? Screen_Challenges::statusLanguageFactor() : Screen_Challenges::titleLanguageFactor();
    Screen_Challenges::fitListText(&label, factor);
    EXPECT_FLOAT_EQ(label.mTextScale, c.scale);
    // One line more than there are line breaks in the fitted text.
    int lines = 1;
    for (char ch : label.mText) lines += ch == '\n';
    EXPECT_EQ(lines, c.lines) << label.mText;
  }
  // The fixture does not save the screen size, so later tests would run at the last case's 1024 by
  // 480 without this.
  Orvane::ScreenCoord::sScreenSize = screenSize;
}

TEST_F(ChallengesTest, TappingAChallengeStartsItsLevelWithItsRules) {
  addChallenges(6);
  // Both flags start out true so that the checks below show the tap clearing them.
  GameSettings::zelvoLevel2Challenge = true;
  GameSettings::going2ChallengeScreen = true;
  Screen_Challenges* list = open();
  ASSERT_NE(list, nullptr);
  // Row 1, column 2 is button 8605, the challenge at place 5 with ID 16, on kLevels[5].
  const int tapped = 8600 + 3 * 1 + 2;
  tap(list, tapped);
  // A recorder stands in for the game screen and keeps the keys it was opened with.
  KeyRecorder* game = recorder(Zelvo::ST_Game);
  ASSERT_NE(game, nullptr);
  // The table holds the level's name without an extension; the tap adds it.
  EXPECT_EQ(game->mKeys["Level"].asString(), std::string(kLevels[5]) + ".png");
  EXPECT_EQ(game->mKeys["LevelRequirements"].asString(),
            GameSettings::getChallengeRequirements(16, kLevels[5]));
  EXPECT_EQ(GameSettings::currentLevelChallengeID, 16);
  EXPECT_TRUE(GameSettings::challenge2game);
  EXPECT_TRUE(GameSettings::currentLevelIsChallenge);
  EXPECT_FALSE(GameSettings::zelvoLevel2Challenge);
  EXPECT_FALSE(GameSettings::going2ChallengeScreen);
  // What is remembered is the id of the tapped button, not the ID of the challenge, since the list
  // uses it to find its place again.
  EXPECT_EQ(GameSettings::lastChallengeAttempt, tapped);
}

TEST_F(ChallengesTest, ALockedBonusButtonStartsNothingButIsRemembered) {
  // Two of three challenges are done, so the row is unfinished and its bonus button has no level.
  addChallenges(3, {0, 1});
  addBonusLevels(1);
  Screen_Challenges* list = open();
  ASSERT_NE(list, nullptr);
  tap(list, 8700);
  EXPECT_EQ(recorder(Zelvo::ST_Game), nullptr);
  // The tap is recorded although no game starts: both the flag and the button's id are set.
  EXPECT_TRUE(GameSettings::challenge2game);
  EXPECT_EQ(GameSettings::lastChallengeAttempt, 8700);
}

TEST_F(ChallengesTest, AnUnlockedBonusButtonStartsItsLevelAsNoChallenge) {
  addChallenges(3, {0, 1, 2});
  addBonusLevels(1);
  // Set beforehand, so that starting the bonus level has to clear it.
  GameSettings::currentLevelIsChallenge = true;
  Screen_Challenges* list = open();
  ASSERT_NE(list, nullptr);
  tap(list, 8700);
  KeyRecorder* game = recorder(Zelvo::ST_Game);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->mKeys["Level"].asString(), "/Zelvo/Levels/bonus_0.png");
  // A bonus level has no rules of its own to pass on, so the key must be absent, not just blank.
  EXPECT_FALSE(game->mKeys.keyExists("LevelRequirements"));
  EXPECT_FALSE(GameSettings::currentLevelIsChallenge);
}

TEST_F(ChallengesTest, TheListReturnsToTheLastTapOutsideTheFirstRow) {
  // Five rows: more than the small screen shows.
  addChallenges(15);
  Screen_Challenges* top = open();
  ASSERT_NE(top, nullptr);
  // No tap is remembered yet, so this is the resting offset that the cases below are measured
  // against.
  const Vector2 atTop = widget<Orvane::Widget_ScrollableGroup>(top, 13001)->mOffset;
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  frame();
  // 8601 is a challenge of the first row and 8700 the first row's bonus button; 8011 lies outside
  // both ranges. Only 8610, row 3, column 1, makes the list scroll.
  const struct {
    int last;
    bool moved;
  } cases[] = {{8601, false}, {8700, false}, {8011, false}, {8600 + 3 * 3 + 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    GameSettings::lastChallengeAttempt = c.last;
    Screen_Challenges* list = open();
    ASSERT_NE(list, nullptr);
    Vector2 expected = atTop;
    if (c.moved) {
      // The group works out the offset for that button and writes it into expected, so the test
      // does not depend on pixel values.
      ASSERT_TRUE(
          widget<Orvane::Widget_ScrollableGroup>(list, 13001)->_widgetPositionToOffset(c.last, expected));
    }
    const Vector2 offset = widget<Orvane::Widget_ScrollableGroup>(list, 13001)->mOffset;
    EXPECT_EQ(offset, expected);
    // Without this the last case would also pass if the computed offset happened to equal the one
    // at the top.
    EXPECT_EQ(offset != atTop, c.moved);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(ChallengesTest, BackRestoresTheFirstStorylineAndPausesTheMusicItResumed) {
  addChallenges(3);
  // In the first case both flags are set, so going back must restore the first storyline and leave
  // the music paused. In the second neither is, and storyline and music stay as they are.
  const struct {
    bool fromZelvoLevel;
    bool fromPauseMenu;
    int storyline;
  } cases[] = {{true, true, ZC::SL_ZELVO}, {false, false, ZC::SL_VROON}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fromZelvoLevel);
    GameSettings::currentStoryline = ZC::SL_VROON;
    GameSettings::zelvoLevel2Challenge = c.fromZelvoLevel;
    GameSettings::going2ChallengeScreen = c.fromPauseMenu;
    Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
    // The music is playing before the list opens, so if it is paused at the end, that happened
    // while the list was in use.
    sound->playMusicFromGroup(1, true);
    // Something has to lie under the list for the back button to uncover.
    push({kProbe});
    Screen_Challenges* list = open();
    ASSERT_NE(list, nullptr);
    tap(list, Screen_Challenges::W_Back);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(GameSettings::currentStoryline, c.storyline);
    EXPECT_FALSE(GameSettings::zelvoLevel2Challenge);
    EXPECT_FALSE(GameSettings::going2ChallengeScreen);
    EXPECT_EQ(sound->isMusicPaused(), c.fromPauseMenu);
    EXPECT_EQ(topName(), kProbe) << "the list closed itself";
    // The sound manager is shared, so a pause left by the first case would carry over into the
    // second.
    sound->resumeMusic();
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

}  // namespace
}  // namespace ZelvoTest
