// The credits over the settings backdrop: what they ask of the shell, the version line, the four
// links, the achievement of the first frame and the way back to the settings.
#include "screens/meta/Screen_Credits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "MetaScreenFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "settings/ScreenSettings.h"
#include "game/SharedConstants.h"
#include "Utilities/AchievementManager.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_Credits;

// Runs the real credits screen on top of the settings screens, with the shipped database behind
// it. The helpers ask for the screen by its name at each use instead of keeping a pointer, so they
// may only be used while the credits are on the stack.
class CreditsTest : public MetaScreenTest {
protected:
  void SetUp() override {
    MetaScreenTest::SetUp();
    // The database has to be loaded before the next line, which fills the achievement list from
    // one of its tables.
    loadShippedDatabase();
    Orvane::AchievementManager::getInstancePtr()->loadAchievements(ZC::GAME_DB_ID, "Achievements");
  }
  Screen_Credits* open() {
    Zelvo::ScreenSettings::goCredits(false);
    settle();
    // Only the screen log is cleared, so it holds what happens after opening. mMessages keeps what
    // was sent during the opening, which the first test reads.
    mLog.clear();
    return credits();
  }
  static Screen_Credits* credits() { return screen<Screen_Credits>(Zelvo::ST_Credits); }
  static Orvane::Widget_Label* versionLabel() {
    return static_cast<Orvane::Widget_Label*>(credits()->mWidgetMgr->getWidget(Screen_Credits::W_Version));
  }
  static void press(int widgetId) {
    // The handler is called directly with a made-up action and no widget, so a press here tests
    // the reaction to an id and not the touch path.
    const Orvane::Widget::WidgetActionRet ret = {true, 0, 0, 0, 0};
    credits()->handleEvent(widgetId, ret, nullptr);
  }
  // Plays the shell's part. Nothing answers the version query by itself in these tests, so the
  // label keeps its layout text until this is called.
  static void answerVersion(const std::string& version) {
    Orvane::PropertyList keys;
    keys.setValueForKey(Zelvo::KEY_VERSION, Orvane::Property(version));
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_VERSION_TEXT, keys));
  }
  static float percentOf(const std::string& id) {
    for (const Orvane::Achievement& achievement : Orvane::AchievementManager::getInstancePtr()->mAchievements)
      if (achievement.id == id) return achievement.percentComplete;
    // An unknown id gives -1, so a check for 0 percent also proves that the achievement exists.
    return -1;
  }
};

TEST_F(CreditsTest, AsksForTheVersionAndHidesTheAdsOnEnter) {
  open();
  ASSERT_NE(credits(), nullptr);
  std::vector<int> asked;
  for (int id : mMessages.mIds)
    if (id == Zelvo::MSG_ANALYTICS_EVENT || id == Zelvo::MSG_QUERY_SIBLING_APP ||
        id == Zelvo::MSG_QUERY_VERSION || id == Zelvo::MSG_HIDE_ADS)
      asked.push_back(id);
  // The settings backdrop hides the ads too; the credits' own four come in this order at the end.
  ASSERT_GE(asked.size(), 4u);
  // Counting back four from the end is valid only because of the size assertion above.
  const std::vector<int> last(asked.end() - 4, asked.end());
  EXPECT_EQ(last, (std::vector<int>{Zelvo::MSG_ANALYTICS_EVENT, Zelvo::MSG_QUERY_SIBLING_APP,
                                    Zelvo::MSG_QUERY_VERSION, Zelvo::MSG_HIDE_ADS}));
  // first() takes the earliest analytics event of the whole opening, so the credits' page view has
  // to be the first one sent.
  const Orvane::PropertyList* pageView = mMessages.first(Zelvo::MSG_ANALYTICS_EVENT);
  ASSERT_NE(pageView, nullptr);
  EXPECT_EQ((*pageView)[Zelvo::KEY_METHOD].asString(), "page_view");
  EXPECT_EQ((*pageView)[Zelvo::KEY_LOCATION].asString(), "screen_credits");
}

TEST_F(CreditsTest, TheVersionAnswerFillsTheVersionLine) {
  open();
  // The raw placeholder must still be there before the answer; otherwise the final text would not
  // prove that the answer filled it in.
  const std::string layoutLine = versionLabel()->mText;
  ASSERT_NE(layoutLine.find("%s"), std::string::npos);
  answerVersion("1.4 (212) Dec 16 2026");
  EXPECT_EQ(versionLabel()->mText, "Version 1.4 (212) Dec 16 2026");
}

TEST_F(CreditsTest, TheVersionLineIsCutToItsBufferOnACharacterBoundary) {
  const std::string longVersion(200, 'v');
  // Two-byte and three-byte characters straddling the 127th byte.
  const std::string accents = std::string(125, 'a') + "\xC3\xA9\xC3\xA9";
  // The limit is 127 bytes. For the accents, 125 + 2 = 127, so the first one just fits and the
  // second is dropped. For the ideographs, 126 + 3 = 129, so even the first is dropped whole and
  // 126 bytes remain.
  const std::string ideographs = std::string(126, 'a') + "\xE7\x89\x88\xE7\x89\x88";
  // Only the first %s is replaced, and other percent signs pass through as plain text. In the long
  // case "V " takes 2 bytes, which leaves 125 of the 200 for the version.
  const struct {
    const char* name;
    std::string line;
    std::string version;
    std::string expected;
  } cases[] = {
      {"placeholder", "Version %s", "2.0", "Version 2.0"},
      {"placeholder first of two", "%s and %s", "2.0", "2.0 and %s"},
      {"no placeholder", "Version", "2.0", "Version"},
      {"printf directives stay text", "%d%n %s", "2.0", "%d%n 2.0"},
      {"long version", "V %s", longVersion, "V " + longVersion.substr(0, 125)},
      {"exactly full", std::string(127, 'x'), "", std::string(127, 'x')},
      {"two-byte character across the end", accents, "", std::string(125, 'a') + "\xC3\xA9"},
      {"three-byte character across the end", ideographs, "", std::string(126, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = Screen_Credits::versionLine(c.line, c.version);
    EXPECT_EQ(line, c.expected);
    EXPECT_LE(line.size(), Screen_Credits::kVersionBufferSize - 1);
  }
}

TEST_F(CreditsTest, EachLinkOpensItsPageOnEveryTap) {
  open();
  const struct {
    int button;
    int page;
  } links[] = {{Screen_Credits::W_Terms, 5},
               {Screen_Credits::W_Privacy, 6},
               {Screen_Credits::W_Support, 7},
               {Screen_Credits::W_Home, 8}};
  for (const auto& link : links) {
    SCOPED_TRACE(link.button);
    mMessages.clear();
    press(link.button);
    // The second press comes before any settling, and both must count: a link is not used up by
    // its first tap.
    press(link.button);
    settle();
    ASSERT_EQ(mMessages.count(Zelvo::MSG_OPEN_NAMED_URL), 2);
    EXPECT_EQ((*mMessages.first(Zelvo::MSG_OPEN_NAMED_URL))[Zelvo::KEY_URL_NAME].asInt(), link.page);
    // Opening a page leaves the credits on top of the stack.
    EXPECT_EQ(top(), unsigned(Zelvo::ST_Credits));
  }
  mMessages.clear();
  // Ids that belong to none of the four links must open no page.
  press(401);
  press(100);
  EXPECT_EQ(mMessages.count(Zelvo::MSG_OPEN_NAMED_URL), 0);
}

TEST_F(CreditsTest, TheFirstFrameEarnsTheAchievementOnce) {
  // Without this starting value, the 100 percent below could have come from the database and not
  // from the screen.
  ASSERT_FLOAT_EQ(percentOf("ACH_DEDODO_CHINA"), 0);
  open();
  EXPECT_FLOAT_EQ(percentOf("ACH_DEDODO_CHINA"), 100);
  EXPECT_EQ(mMessages.count(Zelvo::MSG_ACHIEVEMENT_UNLOCKED), 1);
  EXPECT_TRUE(credits()->mAchievementReported);
  // Half a second of further frames must not report the achievement again.
  run(0.5f);
  EXPECT_EQ(mMessages.count(Zelvo::MSG_ACHIEVEMENT_UNLOCKED), 1);
}

TEST_F(CreditsTest, BackButtonThenBackKeyReturnsToTheSettingsOnce) {
  open();
  press(Screen_Credits::W_Back);
  // The key arrives before the button's way back has settled, so two requests to leave overlap. If
  // both took effect, a settings screen would be popped as well.
  backKey();
  settle();
  EXPECT_EQ(stackNames(), (std::vector<unsigned>{Zelvo::ST_SettingsBackground, Zelvo::ST_Settings}));
  int settingsEntered = 0;
  // open() cleared the log, so this counts only entries made on the way back.
  for (const std::string& line : mLog) settingsEntered += line == "enter 526" ? 1 : 0;
  EXPECT_EQ(settingsEntered, 1);
}

}  // namespace
}  // namespace ZelvoTest
