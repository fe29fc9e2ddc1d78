// The debug menu: its option texts by storyline and switches on their lines, the version text
// from the shell's answer, the panel's slide in and out, and what apply and next language do to
// the game database, the settings and the stack.
#include "screens/editor/Screen_DebugMenu.h"

#include <functional>
#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "settings/ScreenSettings.h"
#include "SettingsFixture.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_DebugMenu;

// Answers the build-information query inside its delivery, as the shell does.
class BuildInfoShell : public Orvane::MessageReceiver {
public:
  // Joins the game category, the one the menu's query is sent in and the answer goes out in.
  BuildInfoShell() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId != Zelvo::MSG_QUERY_BUILD_INFO) return false;
    // Tells a query without the verbose key (-1) from no query at all (-2, the initial value of
    // mVerbose).
    const Orvane::Property* verbose = message.mProperties.getValueForKey(Zelvo::KEY_VERBOSE);
    mVerbose = verbose != nullptr ? verbose->asInt() : -1;
    Orvane::PropertyList answer;
    answer.setValueForKey(Zelvo::KEY_BUILD_INFO, Orvane::Property("Build 7"));
    answer.setValueForKey(Zelvo::KEY_VERSION, Orvane::Property("Version: 1.0"));
    // The answer goes out before the query call has returned, so the menu must be ready to take it
    // while it is still asking.
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_BUILD_INFO_TEXT, answer));
    return true;
  }
  int mVerbose = -2;
};

// A screen below the menu that keeps the lists it is rebuilt with.
class ListProbe : public ProbeScreen {
public:
  // The lists are kept by reference in the fixture, so they can still be read after this screen
  // has been popped or rebuilt.
  ListProbe(unsigned int name, std::vector<std::string>& log, std::vector<Orvane::PropertyList>& lists)
      : ProbeScreen(name, log), mLists(lists) {}
  void loadPropertyList(const Orvane::PropertyList& list) override { mLists.push_back(list); }

private:
  std::vector<Orvane::PropertyList>& mLists;
};

class DebugMenuTest : public SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    mFinger = Zelvo::GameSettings::showFingerTexture;
    mLanguage = Orvane::TextManager::mCurrentLanguage;
    addBonusRows();
  }
  // Bonus packs and a pack below 0, which the shipped data lacks.
  static void addBonusRows() {
    // The pack at -9 must stay locked when all packs are unlocked. The other two are bonus packs
    // of different storylines, so a test can see that completing one storyline's bonus levels
    // leaves the other's alone.
    sql("INSERT OR IGNORE INTO LevelPackInfo (ID, Storyline, PackName, Hidden, Unlocked, StarsRequired, "
        "IsLevelPack) "
        "VALUES "
        "(-9, 1000, 'LP_TEST_BELOW_ZERO', 0, 0, 0, 1), (9090, 1000, 'LP_BONUS', 0, 0, 0, 1), "
        "(9091, 1001, 'LP_BONUS_VROON', 0, 0, 0, 1)");
    // One level for each bonus pack with all counters at 0, so any change made by the menu shows
    // up directly in the numbers.
    sql("INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished) "
        "VALUES "
        "(9900, 'B1', '/b/1', 'LP_BONUS', 0, 0, 0, 0), (9901, 'V1', '/v/1', 'LP_BONUS_VROON', 0, 0, 0, 0)");
  }
  void TearDown() override {
    Zelvo::GameSettings::showFingerTexture = mFinger;
    // A language change rebuilt the fonts: the tests after this one get theirs back.
    if (Orvane::TextManager::mCurrentLanguage != mLanguage) {
      // The language goes back before the fonts are reloaded, so that the reload runs with the
      // restored language.
      Orvane::TextManager::mCurrentLanguage = mLanguage;
      Zelvo::GameSettings::reloadGameFonts();
    }
    SettingsTest::TearDown();
  }
  Orvane::GameScreen* standIn(unsigned int name) override {
    if (name == Zelvo::ST_Hub) return new ListProbe(name, mLog, mHubLists);
    return SettingsTest::standIn(name);
  }

  static void sql(const std::string& statement) {
    // A failed assertion here leaves only this helper. The test is marked as failed, but the
    // caller goes on with its next statement.
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, statement)) << statement;
  }
  static int number(const std::string& query) {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, query);
    // No row gives -100, which cannot be mistaken for the 0 or -1 that some checks expect as real
    // values.
    return row.next() ? row.getIntAtIndex(0) : -100;
  }
  void open(bool showVersion = false) {
    // The hub goes on first, so the menu has a screen below it to return to and to rebuild.
    push({Zelvo::ST_Hub});
    Zelvo::ScreenSettings::goDebugMenu(showVersion);
    frame();
    // After these two frames the menu exists but is still sliding in. The test of the early back
    // press depends on that.
    frame();
    ASSERT_NE(menu(), nullptr);
  }
  static void clearStack() {
    // The pop is only queued until it is committed, and the frame lets it take effect. Loops call
    // this so that each case opens a new menu.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
  // Gives null once the menu has left the stack, which the tests use to see that it closed.
  Screen_DebugMenu* menu() { return screen<Screen_DebugMenu>(Zelvo::ST_DebugMenu); }
  Orvane::Widget_Label* label(int id) { return widgetOf<Orvane::Widget_Label>(Zelvo::ST_DebugMenu, id); }
  Orvane::Widget_Toggle* toggle(int id) { return widgetOf<Orvane::Widget_Toggle>(Zelvo::ST_DebugMenu, id); }
  void apply(const std::vector<int>& on) {
    // The switches are set directly, not tapped, and can only be turned on here. Those not named
    // keep the state the menu opened with.
    for (int id : on) toggle(id)->mOn = true;
    tap(menu(), Screen_DebugMenu::W_Apply);
    // Apply closes the menu with its slide, so the results are read only after everything has
    // settled.
    settle();
  }

  BuildInfoShell mBuildInfo;
  std::vector<Orvane::PropertyList> mHubLists;
  bool mFinger = false;
  Orvane::Language mLanguage = Orvane::ENGLISH_NTSC;
};

TEST_F(DebugMenuTest, OptionTextsFollowTheStorylineAndSwitchesSitOnTheirLines) {
  const struct {
    int storyline;
    std::string storylineText;
    std::string rewardsText;
  } cases[] = {
      {ZC::SL_ZELVO, "Unlock all collectibles.", "Unlock all achievements."},
      {ZC::SL_VROON, "Complete all challenges and unlock bonus levels.", "Unlock all evil objects."},
      // Any other storyline keeps the layout's texts.
      {7, Orvane::TextManager::getString("DEBUG_STORYLINE_OPTION"),
       Orvane::TextManager::getString("DEBUG_REWARDS_OPTION")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storyline);
    // Set before the menu opens, because the option texts are expected to match the storyline at
    // opening.
    Zelvo::GameSettings::currentStoryline = c.storyline;
    open();
    EXPECT_EQ(label(440)->mText, "Reset Database.");
    EXPECT_EQ(label(442)->mText, "Zodedez all levels.");
    EXPECT_EQ(label(443)->mText, c.storylineText);
    EXPECT_EQ(label(444)->mText, c.rewardsText);
    EXPECT_EQ(label(446)->mText, "Complete all bonus levels");
    for (int id = 420; id <= 430; ++id) {
      SCOPED_TRACE(id);
      EXPECT_FLOAT_EQ(toggle(id)->getLocalPosition().y, label(id + 20)->getLocalPosition().y);
      const bool shown = id != 427 && id != 428;
      EXPECT_EQ(toggle(id)->mVisible, shown);
      EXPECT_EQ(label(id + 20)->mVisible, shown);
    }
    // One text scale for all option texts.
    EXPECT_FLOAT_EQ(label(440)->mTextScale, label(446)->mTextScale);
    clearStack();
  }
}

TEST_F(DebugMenuTest, TheVersionLabelShowsTheBuildAndTheDatabaseVersion) {
  // The second case deletes a row and nothing puts it back within the test, so the case with the
  // shipped database must come first.
  const struct {
    const char* name;
    const char* prepare;
    const char* text;
  } cases[] = {
      {"shipped database", nullptr, "Build 7\nVersion: 1.0\nDB Version: 10"},
      {"no version row", "DELETE FROM Settings WHERE Name = 'DatabaseVersion'",
       "Build 7\nVersion: 1.0\nDB Version: -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.prepare != nullptr) sql(c.prepare);
    open(true);
    EXPECT_TRUE(menu()->mShowVersion);
    // A value of 1 shows both that the menu asked for the build information and that it asked for
    // the verbose form.
    EXPECT_EQ(mBuildInfo.mVerbose, 1);
    // The first two lines come from the shell's answer, build before version. The third is read
    // from the Settings table and becomes -1 when the row is gone.
    EXPECT_EQ(label(500)->mText, c.text);
    EXPECT_TRUE(label(500)->mVisible);
    clearStack();
  }
}

TEST_F(DebugMenuTest, TheEaseRunsFromRestToAWholeSlide) {
  // A whole slide lasts 0.25 seconds, and the sign of the timer does not matter. The curve is half
  // a cosine wave: at a quarter of the way, 0.0625, it gives 0.5 - 0.5 * cos(45 degrees), about
  // 0.146. Times beyond the slide stay at 1.
  const struct {
    float timer;
    float ease;
  } cases[] = {
      {0.0f, 0.0f}, {0.25f, 1.0f}, {-0.25f, 1.0f}, {0.125f, 0.5f}, {-0.0625f, 0.5f - 0.5f * 0.70710678f},
      {1.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(Screen_DebugMenu::slideEase(c.timer), c.ease, 1e-5f) << c.timer;
}

TEST_F(DebugMenuTest, ThePanelSlidesUpByItsHeightAndBackBeforeThePop) {
  const Orvane::Vector2 screenSize = Orvane::ScreenCoord::sScreenSize;
  open();
  // At rest the whole panel has moved up by its own height, 0.62 of the screen. The panel goes
  // from 1.31 to 0.69 and the first text from 1.05 to 0.43, while x stays the same.
  const float panelHeight = 0.62f * screenSize.y;
  // A second of frames: the slide is long over.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(menu()->mSlideTimer, 0.0f);
  Orvane::Widget* panel = menu()->mWidgetMgr->getWidget(Screen_DebugMenu::W_Panel);
  EXPECT_NEAR(panel->getLocalPosition().y, 1.31f * screenSize.y - panelHeight, 0.01f);
  EXPECT_NEAR(label(440)->getLocalPosition().y, 1.05f * screenSize.y - panelHeight, 0.01f);
  EXPECT_NEAR(panel->getLocalPosition().x, 0.5f * screenSize.x, 0.01f);

  menu()->backKeyPressed();
  // A negative timer means the menu is leaving; it counts up from -0.25 to 0, and the pop follows.
  EXPECT_FLOAT_EQ(menu()->mSlideTimer, -0.25f);
  // Ten frames are about 0.17 seconds, less than the slide, so the menu must still be there. Ten
  // more make about 0.33, and by then it must be gone.
  for (int i = 0; i < 10; ++i) frame();
  ASSERT_NE(menu(), nullptr) << "still sliding out";
  EXPECT_LT(menu()->mSlideTimer, 0.0f);
  // On the way out the texts move down again, so y is already larger than at rest.
  EXPECT_GT(label(440)->getLocalPosition().y, 1.05f * screenSize.y - panelHeight);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_Hub});
}

TEST_F(DebugMenuTest, ABackPressWhileSlidingInIsUsedUp) {
  open();
  // Makes sure the press really falls into the slide in; after it, the test would prove nothing.
  ASSERT_GT(menu()->mSlideTimer, 0.0f);
  menu()->backKeyPressed();
  for (int i = 0; i < 60; ++i) frame();
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(menu()->mSlideTimer, 0.0f);
  // The early press has used up the menu's single way back, so this tap is expected to do nothing
  // either.
  tap(menu(), Screen_DebugMenu::W_Back);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NE(menu(), nullptr);
  // Apply still leaves.
  apply({});
  EXPECT_EQ(menu(), nullptr);
}

TEST_F(DebugMenuTest, ApplyRewritesWhatItsSwitchesSayAndRebuildsTheScreensBelow) {
  // The shipped database earns nothing; one earned achievement shows that only the others are told.
  sql("UPDATE Achievements SET PercentComplete = 100 WHERE ID = (SELECT MIN(ID) FROM Achievements)");
  Orvane::AchievementManager* achievements = Orvane::AchievementManager::getInstancePtr();
  // The manager works on its own list in memory, so it is read again after the table was changed.
  // That change is made outside the transactions below and holds for all cases.
  achievements->loadAchievements(ZC::GAME_DB_ID, "Achievements");
  ASSERT_FALSE(achievements->mAchievements.empty());
  const int lockedBefore = number("SELECT COUNT(*) FROM LevelInfo WHERE Unlocked = 0");
  ASSERT_GT(lockedBefore, 1);
  // Only the ones not yet at 100 percent are announced.
  int notEarned = 0;
  for (const Orvane::Achievement& achievement : achievements->mAchievements)
    notEarned += achievement.percentComplete < 100.0f ? 1 : 0;
  ASSERT_GT(notEarned, 0);
  // With at least one achievement earned and at least one open, the message count can tell
  // announcing the open ones from announcing all of them.
  ASSERT_LT(notEarned, static_cast<int>(achievements->mAchievements.size()));
  const int collectiblesBefore = number("SELECT COUNT(*) FROM CollectibleInfo WHERE Unlocked = 1");
  const int evilObjectsBefore = number("SELECT COUNT(*) FROM EvilObjectInfo WHERE Unlocked = 1");
  // Some evil object must still be locked, or the case that unlocks them could pass without any
  // work done.
  ASSERT_LT(evilObjectsBefore, number("SELECT COUNT(*) FROM EvilObjectInfo"));
  const struct {
    const char* name;
    int storyline;
    std::vector<int> on;
    const char* prepare;
    // Runs after apply and before the rollback, so its queries see what the menu wrote.
    std::function<void()> check;
  } cases[] = {
      {"nothing on",
       ZC::SL_ZELVO,
       {},
       nullptr,
       [&] {
         EXPECT_EQ(number("SELECT COUNT(*) FROM LevelInfo WHERE Unlocked = 0"), lockedBefore);
         EXPECT_EQ(mShell.count(Zelvo::MSG_RESET_DATABASE), 0);
         // The screens below are rebuilt even when no switch is on, but without being told to
         // reload fonts.
         EXPECT_FALSE(mHubLists.back().keyExists("ReloadFonts"));
       }},
      {"unlock levels and packs",
       ZC::SL_ZELVO,
       {421},
       nullptr,
       [&] {
         // Of the two added bonus levels only the one in LP_BONUS is left out here; the one in
         // LP_BONUS_VROON is expected to be unlocked with the rest.
         EXPECT_EQ(number("SELECT COUNT(*) FROM LevelInfo WHERE PackName <> 'LP_BONUS' AND "
                          "(Unlocked <> 1 OR TimesPlayed <> 1)"),
                   0);
         EXPECT_EQ(number("SELECT Unlocked + TimesPlayed FROM LevelInfo WHERE ID = 9900"), 0);
         EXPECT_EQ(number("SELECT COUNT(*) FROM LevelPackInfo WHERE ID >= 0 AND Unlocked <> 1"), 0);
         EXPECT_EQ(number("SELECT Unlocked FROM LevelPackInfo WHERE ID = -9"), 0);
       }},
      {"three stars with nothing finished",
       ZC::SL_ZELVO,
       {422},
       "UPDATE LevelInfo SET TimesFinished = 0",
       [&] {
         EXPECT_EQ(number("SELECT COUNT(*) FROM LevelInfo WHERE Stars <> 3"), 0);
         EXPECT_EQ(number("SELECT EventValue FROM PlayerData WHERE EventName = 'RateMePromptEligible'"), 1);
         // The number is the sum of all finished counts minus one, so with nothing finished it is
         // 0 - 1 = -1.
         EXPECT_EQ(number("SELECT EventValue FROM PlayerData WHERE EventName = 'RateMePromptNumToPrompt'"),
                   -1);
       }},
      {"three stars counts the finished levels",
       ZC::SL_ZELVO,
       {422},
       "UPDATE LevelInfo SET TimesFinished = 2",
       [&] {
         // With each level finished twice the sum is twice the number of levels: 100 levels would
         // give 200 - 1 = 199.
         EXPECT_EQ(number("SELECT EventValue FROM PlayerData WHERE EventName = 'RateMePromptNumToPrompt'"),
                   2 * number("SELECT COUNT(*) FROM LevelInfo") - 1);
       }},
      {"collectibles",
       ZC::SL_ZELVO,
       {423},
       nullptr,
       [&] { EXPECT_EQ(number("SELECT COUNT(*) FROM CollectibleInfo WHERE Unlocked <> 1"), 0); }},
      {"achievements",
       ZC::SL_ZELVO,
       {424},
       nullptr,
       [&] {
         // One message for each achievement that was below 100 percent; the one already earned
         // stays silent.
         EXPECT_EQ(mShell.count(Zelvo::MSG_ACHIEVEMENT_UNLOCKED), notEarned);
         EXPECT_EQ(number("SELECT COUNT(*) FROM Achievements WHERE PercentComplete < 100"), 0);
       }},
      {"bonus levels",
       ZC::SL_ZELVO,
       {426},
       nullptr,
       [&] {
         // Packs two counters into one number: 11 means finished once and played once.
         EXPECT_EQ(number("SELECT TimesFinished * 10 + TimesPlayed FROM LevelInfo WHERE ID = 9900"), 11);
         EXPECT_EQ(number("SELECT TimesFinished FROM LevelInfo WHERE ID = 9901"), 0);
       }},
      {"challenges and vroon bonus levels once",
       ZC::SL_VROON,
       {423, 426},
       nullptr,
       [&] {
         EXPECT_EQ(number("SELECT COUNT(*) FROM VroonChallengeInfo WHERE Completed <> 1"), 0);
         // Switches 423 and 426 both complete the bonus levels in this storyline. With both on,
         // the counters must still be 1 and 1, not 2 and 2.
         EXPECT_EQ(number("SELECT TimesFinished * 10 + TimesPlayed FROM LevelInfo WHERE ID = 9901"), 11);
         EXPECT_EQ(number("SELECT TimesFinished FROM LevelInfo WHERE ID = 9900"), 0);
       }},
      {"evil objects",
       ZC::SL_VROON,
       {424},
       nullptr,
       [&] {
         EXPECT_EQ(number("SELECT COUNT(*) FROM EvilObjectInfo WHERE Unlocked <> 1"), 0);
         // In this storyline switch 424 stands for the evil objects, so no achievement may be
         // announced.
         EXPECT_EQ(mShell.count(Zelvo::MSG_ACHIEVEMENT_UNLOCKED), 0);
       }},
      {"another storyline changes no storyline table",
       7,
       {423, 424, 426},
       nullptr,
       [&] {
         // The three switches that depend on the storyline must all do nothing here, so the counts
         // are compared with those taken before the cases ran.
         EXPECT_EQ(number("SELECT COUNT(*) FROM CollectibleInfo WHERE Unlocked = 1"), collectiblesBefore);
         EXPECT_EQ(number("SELECT COUNT(*) FROM EvilObjectInfo WHERE Unlocked = 1"), evilObjectsBefore);
         EXPECT_EQ(number("SELECT SUM(TimesFinished + TimesPlayed) FROM LevelInfo WHERE ID IN (9900, 9901)"),
                   0);
         EXPECT_EQ(mShell.count(Zelvo::MSG_ACHIEVEMENT_UNLOCKED), 0);
       }},
      {"reset",
       ZC::SL_ZELVO,
       {420},
       nullptr,
       [&] {
         // The order matters here: the reset has to be sent before the language change.
         EXPECT_EQ(mShell.sentAmong({Zelvo::MSG_RESET_DATABASE, Zelvo::MSG_LANGUAGE_CHANGED}),
                   (std::vector<int>{Zelvo::MSG_RESET_DATABASE, Zelvo::MSG_LANGUAGE_CHANGED}));
         // A reset also returns the language to the system's, and so the hub is told to reload its
         // fonts.
         EXPECT_EQ(Orvane::TextManager::mCurrentLanguage, Zelvo::GameSettings::systemLanguage);
         EXPECT_EQ(mHubLists.back()["ReloadFonts"].asInt(), 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case's changes are rolled back after it.
    sql("BEGIN");
    // The rollback restores the tables but not the manager's list in memory. Without this reload,
    // achievements earned in one case would still count as earned in the next.
    achievements->loadAchievements(ZC::GAME_DB_ID, "Achievements");
    if (c.prepare != nullptr) sql(c.prepare);
    Zelvo::GameSettings::currentStoryline = c.storyline;
    open();
    // Cleared after opening, so the checks see only what apply itself sent and rebuilt.
    mShell.clear();
    mHubLists.clear();
    apply(c.on);
    EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_Hub});
    // The checks call back() on this list, which is not allowed on an empty vector.
    ASSERT_FALSE(mHubLists.empty());
    c.check();
    clearStack();
    sql("ROLLBACK");
  }
}

TEST_F(DebugMenuTest, TheFingerDotFollowsItsSwitchEitherWay) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    // The setting starts as true in both rounds, so one round has to change it and the other has
    // to leave it.
    Zelvo::GameSettings::showFingerTexture = true;
    open();
    EXPECT_TRUE(toggle(Screen_DebugMenu::W_FingerToggle)->mOn) << "starts as the setting stands";
    // Set by hand because apply() can only turn switches on.
    toggle(Screen_DebugMenu::W_FingerToggle)->mOn = on;
    apply({});
    EXPECT_EQ(Zelvo::GameSettings::showFingerTexture, on);
    clearStack();
  }
}

TEST_F(DebugMenuTest, NextLanguageRebuildsEveryScreenWithThePlainMenu) {
  // Opened with the version shown, so that its absence at the end proves the menu was rebuilt
  // without it.
  open(true);
  const Orvane::Language before = Orvane::TextManager::mCurrentLanguage;
  mHubLists.clear();
  tap(menu(), Screen_DebugMenu::W_NextLanguage);
  settle();
  EXPECT_NE(Orvane::TextManager::mCurrentLanguage, before);
  // The menu does not close on a language change: it is back on top of the hub.
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_Hub, Zelvo::ST_DebugMenu}));
  ASSERT_FALSE(mHubLists.empty());
  EXPECT_EQ(mHubLists.back()["ReloadFonts"].asInt(), 1);
  EXPECT_FALSE(menu()->mShowVersion);
  EXPECT_FALSE(label(500)->mVisible);
}

}  // namespace
}  // namespace ZelvoTest
