// The main menu: the first load's stages against a shell that answers the database count and
// runs the upgrade steps on the bench's shipped database, a visit without the first load, the
// buttons' ways on, the shell's answers (which ones it keeps), the back key's quit question,
// the rate-me prompt and the build-information dialogue.
#include "screens/menus/Screen_MainMenu.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/Sprite.h"
#include "Graphics/SpriteAnimation.h"
#include "IO/DatabaseManager.h"
#include "IO/PlatformManager.h"
#include "ScreenFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/NotificationSingleton.h"
#include "screens/Screen_Dialogue.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_MainMenu;

// These two ids bound a span of the message enum, and the load tests compare every recorded id
// inside it with an exact list. A message added to the enum between them would therefore show up
// in those comparisons as soon as the menu or the shell sends it.
const int kFirstDatabaseMessage = Zelvo::MSG_QUERY_DB_UPDATE_STEPS;
const int kLastDatabaseMessage = Zelvo::MSG_REGISTER_CLOUD_NOTIFICATIONS;

// The shell's side: it answers the step count during the query, as the bridge does, runs each
// upgrade step on the database (one version up) and, when asked to, answers the network query.
class ShellDouble : public Orvane::MessageReceiver {
public:
  ShellDouble() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  // The message is recorded before it is answered. The answers go out from inside this call and
  // come back to this same receiver, so recording first keeps the order query, then answer, that
  // the first-load test expects. Returning false leaves the message unconsumed.
  bool messageRx(const Orvane::Message& message) override {
    mIds.push_back(message.mId);
    mLists.push_back(message.mProperties);
    // Zero is a real answer, meaning that the database is current, so silence needs a negative
    // value. With mSteps at -1 the query is recorded and nothing is sent back.
    if (message.mId == Zelvo::MSG_QUERY_DB_UPDATE_STEPS && mSteps >= 0) {
      Orvane::PropertyList count;
      count.setValueForKey(Zelvo::KEY_NUM_STEPS, Orvane::Property(mSteps));
      send(Zelvo::MSG_DB_UPDATE_STEPS, count);
    }
    if (message.mId == Zelvo::MSG_RUN_DB_UPDATE_STEP)
      Orvane::DatabaseManager::queryDatabase(
          ZC::GAME_DB_ID, "UPDATE Settings SET Value = Value + 1 WHERE Name = 'DatabaseVersion'");
    // The connection flag goes out as the number it was set to, and the wifi flag is 0 in both
    // cases. A connected answer here is thus a connection without wifi.
    if (message.mId == Zelvo::MSG_QUERY_NETWORK && mConnected >= 0) {
      Orvane::PropertyList status;
      status.setValueForKey(Zelvo::KEY_IS_CONNECTED, Orvane::Property(mConnected));
      status.setValueForKey(Zelvo::KEY_IS_CONNECTED_TO_WIFI, Orvane::Property(0));
      send(Zelvo::MSG_NETWORK_STATUS, status);
    }
    return false;
  }
  // Static, so that a test can also broadcast an answer that nobody asked for. Without a list the
  // message goes out with no keys at all.
  static void send(int id, const Orvane::PropertyList& list = Orvane::PropertyList()) {
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, list));
  }
  int count(int id) const { return static_cast<int>(std::count(mIds.begin(), mIds.end(), id)); }
  // The ids seen, only those in first..last.
  std::vector<int> idsWithin(int first, int last) const {
    std::vector<int> out;
    for (int id : mIds)
      if (id >= first && id <= last) out.push_back(id);
    return out;
  }
  // The keys of the last message of that id; empty when none came.
  Orvane::PropertyList last(int id) const {
    // The test compares i with zero and then lowers it, so the unsigned index never wraps: three
    // entries are looked at as 2, 1, 0, and an empty record skips the loop. Going backwards makes
    // the newest message of that id the one returned.
    for (size_t i = mIds.size(); i-- > 0;)
      if (mIds[i] == id) return mLists[i];
    return Orvane::PropertyList();
  }
  void clear() {
    mIds.clear();
    mLists.clear();
  }

  // Steps answered to the count query; negative: no answer.
  int mSteps = 0;
  // 1 or 0 answered to the network query; negative: no answer.
  int mConnected = -1;
  // Entry i of mIds and entry i of mLists belong to the same message. messageRx appends to both
  // and clear empties both; changing one alone would make last return the keys of a different
  // message.
  std::vector<int> mIds;
  std::vector<Orvane::PropertyList> mLists;
};

std::string text(const Orvane::PropertyList& list, const char* key) {
  const Orvane::Property* value = list.getValueForKey(key);
  return value != nullptr ? value->asString() : "<none>";
}

// A probe that keeps the list it was opened with.
class KeptListProbe : public ProbeScreen {
public:
  using ProbeScreen::ProbeScreen;
  // Replaces the probe's own handling and copies the list, so a test can look at what the menu
  // handed over after the screen change is complete.
  void loadPropertyList(const Orvane::PropertyList& list) override { mList = list; }
  Orvane::PropertyList mList;
};

class MainMenuTest : public ScreenTest {
protected:
  // The memory class, device type, language and notify count live in statics or singletons that
  // outlast a test, so they are saved here and put back in TearDown. The test then starts from a
  // phone of memory class 512; tests that need another device change these values before they push
  // the menu.
  void SetUp() override {
    ScreenTest::SetUp();
    loadShippedDatabase();
    mMemoryClass = Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
    mDeviceType = Orvane::PlatformManager::getInstancePtr()->mDeviceType;
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
    Orvane::PlatformManager::getInstancePtr()->mDeviceType = Orvane::PlatformManager::kDevicePhone;
    mLanguage = Orvane::TextManager::mCurrentLanguage;
    // Both statics survive a menu, which is what lets a second first load skip the query. Clearing
    // them here makes the first load of each test ask the shell again, whatever the test before it
    // left behind.
    Screen_MainMenu::mGotNumUpdateSteps = false;
    Screen_MainMenu::mNumUpdateSteps = 0;
    mNotifyTimes = Zelvo::GameSettings::mZEPTHDNotifyTimes;
    mShell = new ShellDouble();
  }
  // The screens go first, while the shell still listens, because leaving the menu sends messages
  // of its own. Only then is the shell deleted and the saved state put back, and the base fixture
  // is taken down last, the reverse of SetUp.
  void TearDown() override {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    delete mShell;
    Orvane::TextManager::mCurrentLanguage = mLanguage;
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = mMemoryClass;
    Orvane::PlatformManager::getInstancePtr()->mDeviceType = mDeviceType;
    Zelvo::GameSettings::mZEPTHDNotifyTimes = mNotifyTimes;
    ScreenTest::TearDown();
  }
  // The other menus as plain probes: only where the menu leads is looked at.
  Orvane::GameScreen* standIn(unsigned int name) override {
    if (name == Zelvo::ST_MainMenu || name == Zelvo::ST_Dialogue) return nullptr;
    if (name == Zelvo::ST_Game) return new KeptListProbe(name, mLog);
    return new ProbeScreen(name, mLog);
  }
  // 'Graphics' as the frame-rate check leaves it (-1: it has not run).
  static void storeGraphics(int level) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "UPDATE Settings SET Value = ? WHERE Name = 'Graphics'",
        Orvane::SQLBindings{std::to_string(level)}));
  }

  Screen_MainMenu* menu() { return screen<Screen_MainMenu>(Zelvo::ST_MainMenu); }
  Zelvo::Screen_Dialogue* dialogue() { return screen<Zelvo::Screen_Dialogue>(Zelvo::ST_Dialogue); }

  // The push runs one frame itself, so the step-count query has already happened when this
  // returns. The shell's answer must be set before the call.
  void openFirstLoad() {
    Orvane::PropertyList first;
    first.setValueForKey("FirstLoad", Orvane::Property(1));
    push({Zelvo::ST_MainMenu}, first);
  }
  // Frames until the menu is interactive; the count, or -1 when it never is.
  int framesToLoad(int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      frame();
      if (menu()->mLoaded) return i;
    }
    return -1;
  }
  void openLoaded() {
    openFirstLoad();
    ASSERT_GT(framesToLoad(), 0);
  }
  // The version starts at -1, a value no real count of upgrades gives, and settingValue writes the
  // stored one over it through the reference.
  int databaseVersion() {
    int version = -1;
    Screen_MainMenu::settingValue("DatabaseVersion", version);
    return version;
  }
  // Reads the position at the moment of the call. The layout moves after a first load, so a point
  // kept from an earlier frame could miss the widget.
  Orvane::Vector2 at(int id) { return menu()->mWidgetMgr->getWidget(id)->getWorldPosition(); }
  // The point is read once and used for both halves of the tap, so finger down and finger up land
  // on the same spot even if the widget moves in between.
  void tap(int id) {
    const Orvane::Vector2 where = at(id);
    fingerDown(where);
    fingerUp(where);
  }

  // Owned by the fixture: made at the end of SetUp and deleted in TearDown once the screens are
  // gone.
  ShellDouble* mShell = nullptr;

private:
  int mMemoryClass = 0;
  unsigned mDeviceType = 0;
  int mNotifyTimes = 0;
  Orvane::Language mLanguage = Orvane::ENGLISH_NTSC;
};

// Walks the whole first load twice, without and with upgrade steps, and checks the frame count,
// the message order and what the load leaves behind in the managers.
TEST_F(MainMenuTest, TheFirstLoadUpgradesTheDatabaseThenRunsEveryStageInOrder) {
  const struct {
    const char* name;
    int steps;
  } cases[] = {{"database already current", 0}, {"three upgrade steps", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves this flag set, and with it set the second menu would skip the query
    // and run no upgrade steps.
    Screen_MainMenu::mGotNumUpdateSteps = false;
    mShell->clear();
    mShell->mSteps = c.steps;
    // The version is compared with its value before this pass, not with a fixed number, so the
    // test holds whichever version the shipped database carries and whatever the case before it
    // added.
    const int versionBefore = databaseVersion();
    openFirstLoad();
    ASSERT_NE(nullptr, menu());
    EXPECT_FALSE(menu()->mLoaded);
    const int frames = framesToLoad();
    // The first push frame ran the query; then the steps, the closing frame, 17 atlases, 6 stages.
    EXPECT_EQ(c.steps + 24, frames);
    // The bar's total counts the atlases and the upgrade steps, 17 or 20 here. The closing frame
    // and the six later stages add nothing to it.
    EXPECT_EQ(17 + c.steps, menu()->mLoadProgressTotal);
    EXPECT_EQ(versionBefore + c.steps, databaseVersion());

    std::vector<int> expected = {Zelvo::MSG_QUERY_DB_UPDATE_STEPS, Zelvo::MSG_DB_UPDATE_STEPS};
    // Inserts the step message as often as there are steps, so the list for a current database has
    // none between the answer and the key check.
    expected.insert(expected.end(), c.steps, Zelvo::MSG_RUN_DB_UPDATE_STEP);
    for (int id :
         {Zelvo::MSG_VERIFY_DB_KEY, Zelvo::MSG_DB_UPDATE_DONE, Zelvo::MSG_REGISTER_CLOUD_NOTIFICATIONS})
      expected.push_back(id);
    EXPECT_EQ(expected, mShell->idsWithin(kFirstDatabaseMessage, kLastDatabaseMessage));
    // Content downloads start between the key check and the upgrade's end.
    const auto& ids = mShell->mIds;
    // A message that never came gives end(). A missing key check or download start then fails the
    // comparison below, since end() is not before anything; a missing end of the upgrade is caught
    // by the exact list above.
    const auto verify = std::find(ids.begin(), ids.end(), Zelvo::MSG_VERIFY_DB_KEY);
    const auto downloads = std::find(ids.begin(), ids.end(), Zelvo::MSG_INIT_CONTENT_DOWNLOADS);
    const auto done = std::find(ids.begin(), ids.end(), Zelvo::MSG_DB_UPDATE_DONE);
    EXPECT_TRUE(verify < downloads && downloads < done);
    EXPECT_EQ(1, mShell->count(Zelvo::MSG_SYNC_PLAYER_DATA));

    EXPECT_EQ(Screen_MainMenu::mAtlasesToLoadCount, Screen_MainMenu::mCurrentAtlas);
    EXPECT_FALSE(Orvane::AchievementManager::getInstancePtr()->mAchievements.empty());
    EXPECT_EQ("/Zelvo/Textures/Achievements/",
              Orvane::AchievementManager::getInstancePtr()->mTextureBasePath);
    ASSERT_TRUE(Zelvo::NotificationSingleton::instanceExists());
    EXPECT_TRUE(static_cast<bool>(Orvane::ScreenManager::mPostUpdateCallback));
    EXPECT_TRUE(static_cast<bool>(Orvane::ScreenManager::mPostDrawCallback));
    EXPECT_FALSE(Screen_MainMenu::mFirstLoadWidgets);
    auto* bar =
        static_cast<Orvane::Widget_ProgressBar*>(menu()->mWidgetMgr->getWidget(Screen_MainMenu::W_Progress));
    ASSERT_NE(nullptr, bar);
    // The bar finishes full and is then hidden, so both are checked: a bar hidden too early would
    // still pass on visibility alone.
    EXPECT_FLOAT_EQ(1.0f, bar->mValue);
    EXPECT_FALSE(bar->mVisible);
    // The menu is taken off the stack so that the next case opens a new one, with its own load
    // steps and progress.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// With two steps the total is 2 + 17 = 19. The steps are already counted when the first atlas
// frame ends, so the bar starts at (2 + 1) / 19, about 0.16, and the seventeenth atlas brings it
// to 19 / 19.
TEST_F(MainMenuTest, TheProgressBarFillsWithTheAtlasesAndIsFullWhenTheyAreDone) {
  mShell->mSteps = 2;
  openFirstLoad();
  // Stage 0 runs its two steps and its closing frame; the layout arrives with the atlas stage.
  for (int i = 0; i < 3; ++i) frame();
  std::vector<float> seen;
  for (int i = 0; i < 17; ++i) {
    frame();
    auto* bar =
        static_cast<Orvane::Widget_ProgressBar*>(menu()->mWidgetMgr->getWidget(Screen_MainMenu::W_Progress));
    ASSERT_NE(nullptr, bar);
    seen.push_back(bar->mValue);
  }
  // Strictly greater, so a frame in which the bar stands still fails as well as one in which it
  // falls back.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "atlas frame " << i;
  EXPECT_FLOAT_EQ(1.0f, seen.back());
  EXPECT_FLOAT_EQ(3.0f / 19.0f, seen.front());
}

TEST_F(MainMenuTest, WithoutAnAnswerToTheStepCountTheLoadWaitsAndAsksEveryFrame) {
  mShell->mSteps = -1;
  openFirstLoad();
  for (int i = 0; i < 9; ++i) frame();
  // One query from the frame the push runs and nine from the loop. The load stays on step 0 and
  // goes no further, so the key check that closes the upgrade is not sent.
  EXPECT_EQ(10, mShell->count(Zelvo::MSG_QUERY_DB_UPDATE_STEPS));
  EXPECT_EQ(0, mShell->count(Zelvo::MSG_VERIFY_DB_KEY));
  EXPECT_FALSE(menu()->mLoaded);
  EXPECT_EQ(0, menu()->mCurrentLoadStep);
}

// The statics that SetUp cleared are left alone between the two loads, so the second one finds the
// step count already known. The closing messages and the atlas stage still run in full; only the
// query, its answer and the steps are absent from the list.
TEST_F(MainMenuTest, ASecondFirstLoadDoesNotAskForTheStepCountAgain) {
  openLoaded();
  // Taken before the record is cleared. The checks at the end allow at most one such message in
  // the first load and none in the second.
  const int shownWhileLoading = mShell->count(Zelvo::MSG_SCREEN_SHOWN);
  mShell->clear();
  Zelvo::ScreenSettings::goMainMenu(true);
  settle();
  ASSERT_NE(nullptr, menu());
  ASSERT_GT(framesToLoad(), 0);
  const std::vector<int> closing = {Zelvo::MSG_VERIFY_DB_KEY, Zelvo::MSG_DB_UPDATE_DONE,
                                    Zelvo::MSG_REGISTER_CLOUD_NOTIFICATIONS};
  EXPECT_EQ(closing, mShell->idsWithin(kFirstDatabaseMessage, kLastDatabaseMessage));
  EXPECT_EQ(Screen_MainMenu::mAtlasesToLoadCount, Screen_MainMenu::mCurrentAtlas);
  // Once per process: the load's screen-shown message does not come back.
  EXPECT_LE(shownWhileLoading, 1);
  EXPECT_EQ(0, mShell->count(Zelvo::MSG_SCREEN_SHOWN));
}

// The stored number decides whether a language was chosen, and -1 means none, even when a valid
// name stands beside it. A name that matches no language leaves the current one in place. The
// change message goes out only if the language really differs from the one before.
TEST_F(MainMenuTest, ThePreferredLanguageIsAppliedWhenTheUpgradeEnds) {
  const struct {
    const char* name;
    int value;
    const char* stored;
    Orvane::Language before;
    Orvane::Language after;
    int changedMessages;
  } cases[] = {
      {"another language", 0, "CHINESE - SIMPLIFIED", Orvane::ENGLISH_NTSC, Orvane::CHINESE_SIMPLIFIED, 1},
      {"the current one", 0, "ENGLISH_NTSC", Orvane::ENGLISH_NTSC, Orvane::ENGLISH_NTSC, 0},
      {"none chosen", -1, "CHINESE - SIMPLIFIED", Orvane::ENGLISH_NTSC, Orvane::ENGLISH_NTSC, 0},
      {"unknown text", 0, "KLINGON", Orvane::CHINESE_TRADITIONAL, Orvane::CHINESE_TRADITIONAL, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "UPDATE PlayerData SET EventValue = " + std::to_string(c.value) +
                            ", EventStringValue = '" + c.stored + "' WHERE EventName = 'PreferredLanguage'"));
    // Set anew for each case, because the first leaves Simplified Chinese behind. Without this the
    // second case would start from that language and see a change where it expects none.
    Orvane::TextManager::mCurrentLanguage = c.before;
    mShell->clear();
    openLoaded();
    EXPECT_EQ(c.after, Orvane::TextManager::mCurrentLanguage);
    EXPECT_EQ(c.changedMessages, mShell->count(Zelvo::MSG_LANGUAGE_CHANGED));
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// Without the FirstLoad key the menu is ready straight after the push. It has no load steps and
// sends none of the database messages, but it still reports itself as shown and to analytics.
TEST_F(MainMenuTest, AnOrdinaryVisitSkipsTheLoadAndStandsInItsFinalPlace) {
  push({Zelvo::ST_MainMenu});
  ASSERT_NE(nullptr, menu());
  EXPECT_TRUE(menu()->mLoaded);
  EXPECT_TRUE(menu()->mLoadSteps.empty());
  EXPECT_TRUE(mShell->idsWithin(kFirstDatabaseMessage, kLastDatabaseMessage).empty());
  EXPECT_EQ(0, mShell->count(Zelvo::MSG_INIT_CONTENT_DOWNLOADS));
  EXPECT_EQ(std::to_string(Zelvo::ST_MainMenu),
            text(mShell->last(Zelvo::MSG_SCREEN_SHOWN), Zelvo::KEY_SCREEN_NAME));
  EXPECT_EQ("page_view", text(mShell->last(Zelvo::MSG_ANALYTICS_EVENT), Zelvo::KEY_METHOD));
  EXPECT_EQ("screen_main_menu", text(mShell->last(Zelvo::MSG_ANALYTICS_EVENT), Zelvo::KEY_LOCATION));
  const float drop = menu()->mDropDistance;
  EXPECT_GT(drop, 0);
  for (int id : {Screen_MainMenu::W_Play, Screen_MainMenu::W_Title, Screen_MainMenu::W_Snail}) {
    SCOPED_TRACE(id);
    // The home position is where the layout puts a widget, and the final place lies one drop
    // distance below it in y. On an ordinary visit the widgets stand there at once, with no drop
    // to wait for.
    EXPECT_NEAR(menu()->mHomePositions[menu()->mWidgetMgr->getWidget(id)].y + drop, at(id).y, 0.01f);
  }
  // The developer buttons are never offered.
  EXPECT_FALSE(menu()->mWidgetMgr->getWidget(Screen_MainMenu::W_AnimationTest)->mVisible);
  EXPECT_FALSE(menu()->mWidgetMgr->getWidget(Screen_MainMenu::W_AchievementsTest)->mVisible);
}

TEST_F(MainMenuTest, OnATabletTheTapAreasMoveClearOfTheBanner) {
  // Set before the push, because the positions are read right after it and the shifts must already
  // be in them.
  Orvane::PlatformManager::getInstancePtr()->mDeviceType = Orvane::PlatformManager::kDeviceTablet;
  push({Zelvo::ST_MainMenu});
  const float drop = menu()->mDropDistance;
  const struct {
    int id;
    // Added on top of the drop, in the same units as the widget positions. The heroes' areas move
    // by +60 in y, the spider's by -60 and the snail's by half of that.
    float shift;
  } cases[] = {{Screen_MainMenu::W_Brellow, 60},
               {Screen_MainMenu::W_Grimbo, 60},
               {Screen_MainMenu::W_Spider, -60},
               {Screen_MainMenu::W_Snail, -30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_NEAR(menu()->mHomePositions[menu()->mWidgetMgr->getWidget(c.id)].y + drop + c.shift, at(c.id).y,
                0.01f);
  }
}

// Both cases start at the home position when loading ends. The large device plays the quake, waits
// 1 second and drops for 1.5; the small one drops for 0.8 seconds with nothing before it.
TEST_F(MainMenuTest, AfterTheFirstLoadTheLayoutDropsIntoPlace) {
  const struct {
    const char* name;
    int memoryClass;
    bool quake;           // the earthquake sprite plays first
    float secondsToLand;  // after loading ends (and after the quake)
  } cases[] = {{"large device: the quake, its delay, then the drop", 512, true, 1.0f + 1.5f},
               {"small device: the short drop at once", 128, false, 0.8f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = c.memoryClass;
    openLoaded();
    Screen_MainMenu* m = menu();
    Orvane::Widget* play = m->mWidgetMgr->getWidget(Screen_MainMenu::W_Play);
    const float home = m->mHomePositions[play].y;
    EXPECT_NEAR(home, play->getWorldPosition().y, 0.01f);
    float quake = 0;
    if (c.quake) {
      ASSERT_NE(m->mEarthquakeSprite, nullptr);
      // The length of the quake is read from the sprite and not written down here, so the time to
      // landing follows the shipped animation.
      const Orvane::SharedPtr<Orvane::SpriteAnimation> start = m->mEarthquakeSprite->getAnimation("START");
      ASSERT_FALSE(start.isNull()) << "the shipped earthquake sprite has its START";
      quake = start->getDuration();
      EXPECT_GT(quake, 0.0f);
    }
    const float step = 0.05f;
    float elapsed = 0;
    // Stops about 0.15 seconds before the landing, where the widget must still be short of its
    // place. The eight frames after it add 0.4 seconds and pass the landing. On the small device
    // that means a look at about 0.65 and another at about 1.05 seconds, around a drop of 0.8.
    while (elapsed < quake + c.secondsToLand - 0.15f) {
      frame(step);
      elapsed += step;
    }
    EXPECT_LT(play->getWorldPosition().y, home + m->mDropDistance - 0.01f);
    for (int i = 0; i < 8; ++i) frame(step);
    EXPECT_NEAR(home + m->mDropDistance, play->getWorldPosition().y, 0.01f);
    EXPECT_EQ("1", text(mShell->last(Zelvo::MSG_SCREEN_SHOWN), Zelvo::KEY_PRE_ADS_SHOW));
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// The share is 1 - cos of the elapsed part of a quarter turn. Halfway through 1.5 seconds the
// angle is 0.785398 and the share 1 - 0.7071, about 0.293, so the first half of the time covers
// less than a third of the way. Past the end the share stays at 1, and a duration of zero gives 1
// at once, with no division by it.
TEST_F(MainMenuTest, TheDropEasesOutOverAQuarterTurn) {
  const struct {
    float elapsed;
    float duration;
    float share;
  } cases[] = {
      {0, 1.5f, 0}, {0.75f, 1.5f, 1 - std::cos(0.785398f)}, {1.5f, 1.5f, 1}, {3, 1.5f, 1}, {0.1f, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elapsed);
    EXPECT_NEAR(c.share, Screen_MainMenu::dropShare(c.elapsed, c.duration), 1e-5f);
  }
}

TEST_F(MainMenuTest, TapsWaitUntilTheLoadHasFinished) {
  openFirstLoad();
  // Into the atlas stage: the layout stands, the load goes on.
  for (int i = 0; i < 5; ++i) frame();
  ASSERT_FALSE(menu()->mLoaded);
  ASSERT_NE(nullptr, menu()->mWidgetMgr->getWidget(Screen_MainMenu::W_Settings));
  // The button already has a position, so the finger really lands on it, and an unchanged stack
  // shows that the menu ignored the tap. The same tap after the load opens the settings.
  tap(Screen_MainMenu::W_Settings);
  settle();
  EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_MainMenu}, stackNames());
  ASSERT_GT(framesToLoad(), 0);
  tap(Screen_MainMenu::W_Settings);
  settle();
  EXPECT_EQ((std::vector<unsigned int>{Zelvo::ST_SettingsBackground, Zelvo::ST_Settings}), stackNames());
}

// Play, settings and story replace the menu on the stack, whereas the two questions open a
// dialogue above it and leave it standing.
TEST_F(MainMenuTest, EachButtonLeadsWhereItSays) {
  // With a stored frame-rate result play goes to the hub. Without one it would start the
  // measurement, which has its own test below.
  storeGraphics(4);
  const struct {
    const char* name;
    int widget;
    std::vector<unsigned int> stack;
    int dialogueId;  // of the dialogue on top, or -1
  } cases[] = {
      {"play", Screen_MainMenu::W_Play, {Zelvo::ST_MenuBackground, Zelvo::ST_Hub}, -1},
      {"settings", Screen_MainMenu::W_Settings, {Zelvo::ST_SettingsBackground, Zelvo::ST_Settings}, -1},
      {"story scenes", Screen_MainMenu::W_Story, {Zelvo::ST_Story}, -1},
      {"quit", Screen_MainMenu::W_Quit, {Zelvo::ST_MainMenu, Zelvo::ST_Dialogue}, Screen_MainMenu::D_Quit},
      {"microblog",
       Screen_MainMenu::W_Microblog,
       {Zelvo::ST_MainMenu, Zelvo::ST_Dialogue},
       Screen_MainMenu::D_Microblog},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    push({Zelvo::ST_MainMenu});
    settle();
    tap(c.widget);
    settle();
    EXPECT_EQ(c.stack, stackNames());
    if (c.dialogueId >= 0) {
      ASSERT_NE(nullptr, dialogue());
      EXPECT_EQ(c.dialogueId, dialogue()->mID);
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// These buttons leave the menu where it is, so one push serves both cases, and clearing the shell
// separates their messages. The button and target texts are compared exactly as the menu sends
// them, and the page goes out as a number in text form.
TEST_F(MainMenuTest, TheLinkButtonsSendTheirPageAndAnalytics) {
  const struct {
    const char* name;
    int widget;
    const char* button;
    const char* url;
  } cases[] = {{"social page", Screen_MainMenu::W_SocialPage, "facebook", "0"},
               {"short posts", Screen_MainMenu::W_ShortPosts, "tweeter", "1"}};
  push({Zelvo::ST_MainMenu});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mShell->clear();
    tap(c.widget);
    const Orvane::PropertyList event = mShell->last(Zelvo::MSG_ANALYTICS_EVENT);
    EXPECT_EQ("navigation_action", text(event, Zelvo::KEY_METHOD));
    EXPECT_EQ(c.button, text(event, Zelvo::KEY_BUTTON_PRESSED));
    EXPECT_EQ(c.button, text(event, Zelvo::KEY_TARGET_URL));
    EXPECT_EQ("screen_main_menu", text(event, Zelvo::KEY_FROM_LOCATION));
    EXPECT_EQ(c.url, text(mShell->last(Zelvo::MSG_OPEN_NAMED_URL), Zelvo::KEY_URL_NAME));
    EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_MainMenu}, stackNames());
  }
}

// The button asks for the network state first and the answer decides what follows: the store
// message when connected, a dialogue with a single OK when not.
TEST_F(MainMenuTest, TheStoreOpensOnlyWithANetworkAndOtherwiseSaysWhy) {
  const struct {
    const char* name;
    int connected;
    int storeMessages;
    std::vector<unsigned int> stack;
  } cases[] = {{"connected", 1, 1, {Zelvo::ST_MainMenu}},
               {"offline", 0, 0, {Zelvo::ST_MainMenu, Zelvo::ST_Dialogue}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mShell->mConnected = c.connected;
    push({Zelvo::ST_MainMenu});
    settle();
    // Cleared after the menu has settled, so that whatever opening it sent is not counted for the
    // button.
    mShell->clear();
    tap(Screen_MainMenu::W_ReferralStore);
    settle();
    EXPECT_EQ("referral_store", text(mShell->last(Zelvo::MSG_ANALYTICS_EVENT), Zelvo::KEY_BUTTON_PRESSED));
    EXPECT_EQ(c.storeMessages, mShell->count(Zelvo::MSG_SHOW_REFERRAL_STORE));
    EXPECT_EQ(c.stack, stackNames());
    if (c.connected == 0) {
      ASSERT_NE(nullptr, dialogue());
      EXPECT_EQ(Screen_MainMenu::D_NetworkError, dialogue()->mID);
      EXPECT_EQ(Zelvo::DT_Ok, dialogue()->mDialogueType);
    }
    // The flag marks a network answer as the one the store button waits for. It must be down again
    // after either answer, or the unasked status sent next would open the store or a second
    // dialogue.
    EXPECT_FALSE(menu()->mReferralStorePending);
    // A later answer not asked for by the store button shows nothing.
    mShell->clear();
    ShellDouble::send(Zelvo::MSG_NETWORK_STATUS);
    settle();
    EXPECT_EQ(0, mShell->count(Zelvo::MSG_SHOW_REFERRAL_STORE));
    // In the offline case the stack still holds the one dialogue from before, so this also shows
    // that no further one was opened.
    EXPECT_EQ(c.stack, stackNames());
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// Starting from a count of 0, the first press sends the catalogue request and the next three do
// not; the fifth sends it again. The banner is dismissed on each of the five presses.
TEST_F(MainMenuTest, PlayAsksForTheContentCatalogEveryFourthPress) {
  storeGraphics(4);
  push({Zelvo::ST_MainMenu});
  Zelvo::GameSettings::NUM_ZEPT_Notify = 3;
  Zelvo::GameSettings::mZEPTHDNotifyTimes = 0;
  const bool expected[] = {true, false, false, false, true};
  for (size_t press = 0; press < sizeof(expected) / sizeof(expected[0]); ++press) {
    SCOPED_TRACE(press);
    mShell->clear();
    // Calls the handler directly and runs no frame between presses. The screen change that play
    // asks for is therefore not carried out, and the same menu can be pressed five times.
    menu()->handleEvent(Screen_MainMenu::W_Play, Orvane::Widget::WidgetActionRet(), nullptr);
    EXPECT_EQ(expected[press] ? 1 : 0, mShell->count(Zelvo::MSG_CHECK_CONTENT_CATALOG));
    EXPECT_EQ(1, mShell->count(Zelvo::MSG_DISMISS_DOWNLOAD_BANNER));
  }
  // The fifth press started the count again.
  EXPECT_EQ(1, Zelvo::GameSettings::mZEPTHDNotifyTimes);
}

// Until the frame-rate check has stored a result, play runs it over the test level; the check
// itself goes on to the hub. Once it has, play leads to the hub.
TEST_F(MainMenuTest, PlayMeasuresTheDeviceFirstOnAFreshInstall) {
  ASSERT_TRUE(Zelvo::GameSettings::graphicsTestPending());
  push({Zelvo::ST_MainMenu});
  settle();
  tap(Screen_MainMenu::W_Play);
  settle();
  ASSERT_EQ(std::vector<unsigned int>{Zelvo::ST_Game}, stackNames());
  // A reference into the probe screen, valid while that screen is on the stack. It is not used
  // after the pop further down.
  const Orvane::PropertyList& list = screen<KeptListProbe>(Zelvo::ST_Game)->mList;
  ASSERT_TRUE(list.keyExists("PerformanceTest"));
  EXPECT_EQ(1, list.getValueForKey("PerformanceTest")->asInt());
  // The menu names no level. It only asks for the performance test and leaves the choice to the
  // game screen.
  EXPECT_FALSE(list.keyExists("Level"));
  EXPECT_EQ(0, mShell->count(Zelvo::MSG_DISMISS_DOWNLOAD_BANNER));

  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  settle();
  // Zero is a stored result like any other; only -1 stands for a check that has not run. A test of
  // the value for being non-zero would send the player through the measurement again.
  storeGraphics(0);
  push({Zelvo::ST_MainMenu});
  settle();
  tap(Screen_MainMenu::W_Play);
  settle();
  EXPECT_EQ((std::vector<unsigned int>{Zelvo::ST_MenuBackground, Zelvo::ST_Hub}), stackNames());
  // The shell was not cleared in between, so this one message covers both halves, and the check
  // above found none in the first.
  EXPECT_EQ(1, mShell->count(Zelvo::MSG_DISMISS_DOWNLOAD_BANNER));
}

// The dialogue id in the answer decides. A yes to the microblog question opens a page and a yes to
// the quit question ends the application, while a no, the rate dialogue's id and an id of 0 lead
// to neither. The menu returns false throughout, so other receivers get the answers too.
TEST_F(MainMenuTest, ItActsOnlyOnTheAnswersOfItsOwnDialogues) {
  push({Zelvo::ST_MainMenu});
  const struct {
    int message;
    int id;
    int urlMessages;
    int quitMessages;
  } cases[] = {{Zelvo::MSG_DIALOGUE_YES, Screen_MainMenu::D_Microblog, 1, 0},
               {Zelvo::MSG_DIALOGUE_YES, Screen_MainMenu::D_Quit, 0, 1},
               {Zelvo::MSG_DIALOGUE_NO, Screen_MainMenu::D_Quit, 0, 0},
               {Zelvo::MSG_DIALOGUE_YES, Screen_MainMenu::D_Rate, 0, 0},
               {Zelvo::MSG_DIALOGUE_YES, 0, 0, 0},
               {Zelvo::MSG_DIALOGUE_NO, Screen_MainMenu::D_Microblog, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + " id " + std::to_string(c.id));
    mShell->clear();
    Orvane::PropertyList answer;
    answer.setValueForKey(Zelvo::KEY_DIALOGUE_ID, Orvane::Property(c.id));
    EXPECT_FALSE(menu()->messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, c.message, answer)));
    EXPECT_EQ(c.urlMessages, mShell->count(Zelvo::MSG_OPEN_NAMED_URL));
    EXPECT_EQ(c.quitMessages, mShell->count(Zelvo::MSG_QUIT_APPLICATION));
    // The page and analytics checks apply to the one case that opens a page; in the others last
    // would return an empty list.
    if (c.urlMessages == 0) continue;
    EXPECT_EQ("2", text(mShell->last(Zelvo::MSG_OPEN_NAMED_URL), Zelvo::KEY_URL_NAME));
    EXPECT_EQ("SinaWeibo", text(mShell->last(Zelvo::MSG_ANALYTICS_EVENT), Zelvo::KEY_BUTTON_PRESSED));
  }
  settle();
  EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_MainMenu}, stackNames());
}

// The messages go straight to the menu's handler, because the returned flag is what tells whether
// it keeps them. They carry no keys, so the handler also has to cope with an empty list.
TEST_F(MainMenuTest, KeepsTheAnswersThatAreItsAloneAndPassesTheRestOn) {
  push({Zelvo::ST_MainMenu});
  const struct {
    int message;
    bool consumed;
    int replyId;  // sent in answer, or -1
  } cases[] = {
      {Zelvo::MSG_PLATFORM_PLAYER_AUTHENTICATED, true, Zelvo::MSG_REGISTER_PUSH},
      {Zelvo::MSG_PUSH_REGISTERED, true, -1},
      {Zelvo::MSG_NETWORK_STATUS, true, -1},
      {Zelvo::MSG_DEVICE_MODEL, true, -1},
      {Zelvo::MSG_LEVEL_OF_WEEK_DOWNLOAD_FAILED, true, -1},
      {Zelvo::MSG_DB_UPDATE_STEPS, false, -1},
      {Zelvo::MSG_DB_UPDATE_DONE, false, -1},
      {Zelvo::MSG_AD_HEIGHT, false, -1},
      {Zelvo::MSG_FEATURE_AVAILABILITY, false, -1},
      {Zelvo::MSG_DIALOGUE_NO, false, -1},
      {Zelvo::MSG_HIDE_ADS, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    mShell->clear();
    EXPECT_EQ(c.consumed, menu()->messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, c.message)));
    if (c.replyId >= 0) {
      // Checked only where a reply is named. A replyId of -1 leaves open whether the menu sends
      // something.
      EXPECT_EQ(1, mShell->count(c.replyId));
    }
  }
}

TEST_F(MainMenuTest, TheBuildInformationCountsTheMainChaptersAndTheDatabaseVersion) {
  // The shipped chapters would be counted along with the test's own. Of the six rows inserted
  // next, only 1 and 2 count: 0 and -2 are not above zero, 3 belongs to another storyline and 4 is
  // not a level pack.
  ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, "DELETE FROM LevelPackInfo"));
  ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
      ZC::GAME_DB_ID,
      "INSERT INTO LevelPackInfo (ID, Storyline, PackName, IsLevelPack) VALUES (1, 1000, 'A', 1), (2, 1000, "
      "'B', 1),"
      " (0, 1000, 'C', 1), (3, 1001, 'D', 1), (4, 1000, 'E', 0), (-2, 1000, 'F', 1)"));
  const struct {
    const char* name;
    const char* versionSql;
    const char* body;
  } cases[] = {
      {"stored version", "UPDATE Settings SET Value = 7 WHERE Name = 'DatabaseVersion'",
       "1.2 (34)\n2 Mudlo Chapters\nDB Version: 7"},
      {"no version row", "DELETE FROM Settings WHERE Name = 'DatabaseVersion'",
       "1.2 (34)\n2 Mudlo Chapters\nDB Version: -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, c.versionSql));
    push({Zelvo::ST_MainMenu});
    Orvane::PropertyList info;
    // The build text becomes the dialogue's header, and the version text the first line of its
    // body, above the chapter count and the database version.
    info.setValueForKey(Zelvo::KEY_BUILD_INFO, Orvane::Property(std::string("build 34")));
    info.setValueForKey(Zelvo::KEY_VERSION, Orvane::Property(std::string("1.2 (34)")));
    EXPECT_TRUE(
        menu()->messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_BUILD_INFO_TEXT, info)));
    settle();
    ASSERT_NE(nullptr, dialogue());
    EXPECT_EQ(c.body, dialogue()->mBody);
    EXPECT_EQ("build 34", dialogue()->mHeader);
    EXPECT_EQ(Zelvo::DT_Ok, dialogue()->mDialogueType);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// The finishes are counted with each level's count read within its range, as the shell has the
// database read them: a hand-edited or broken row neither overflows the total nor takes from it.
TEST_F(MainMenuTest, TheRatePromptComesOnlyPastTheThresholdAndRaisesIt) {
  // The limits belong to the database layer and would outlast the test. The destructor takes them
  // off on every way out, including an ASSERT that returns early.
  struct LimitsInstalled {
    LimitsInstalled() { Zelvo::GameSettings::limitStoredValues(); }
    ~LimitsInstalled() { Orvane::DatabaseManager::setColumnLimits(ZC::GAME_DB_ID, {}); }
  } limits;
  const int most = Zelvo::GameSettings::maxStoredCount;
  const struct {
    const char* name;
    int eligible;
    int available;
    // Kept as SQL text because some of the values fit no int and one is a quoted word that the
    // database stores as text.
    const char* first;  // the stored TimesFinished of the first and the last level
    const char* last;
    int threshold;
    bool prompt;
    int thresholdAfter;
  } cases[] = {
      {"past the threshold", 1, 1, "7", "1", 5, true, 18},
      {"at the threshold", 1, 1, "4", "1", 5, false, 5},
      {"not eligible", 0, 1, "7", "1", 5, false, 5},
      {"rating unavailable", 1, 0, "7", "1", 5, false, 5},
      {"a negative count takes no finish away", 1, 1, "-1000", "1", 0, true, 11},
      {"a count past an int is the most a count holds", 1, 1, "3000000000", "1", 5, true, most + 10},
      {"counts whose sum overflows", 1, 1, "9000000000000000000", "9000000000000000000", 5, true, most + 10},
      {"a count that is no number is none", 1, 1, "'many'", "1", 0, true, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An ASSERT in a lambda leaves the lambda, not the test. The failed statement is printed, and
    // the case goes on with the values the database had before.
    auto exec = [](const std::string& sql) {
      ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql)) << sql;
    };
    exec("UPDATE PlayerData SET EventValue = " + std::to_string(c.eligible) +
         " WHERE EventName = 'RateMePromptEligible'");
    exec("UPDATE PlayerData SET EventValue = " + std::to_string(c.threshold) +
         " WHERE EventName = 'RateMePromptNumToPrompt'");
    exec("UPDATE Settings SET Value = " + std::to_string(c.available) + " WHERE Name = 'RateAppAvailable'");
    // Clears the finishes of the whole table, so the total comes from the first and the last level
    // alone.
    exec("UPDATE LevelInfo SET TimesFinished = 0");
    exec(std::string("UPDATE LevelInfo SET TimesFinished = ") + c.first +
         " WHERE ID = (SELECT MIN(ID) FROM LevelInfo)");
    exec(std::string("UPDATE LevelInfo SET TimesFinished = ") + c.last +
         " WHERE ID = (SELECT MAX(ID) FROM LevelInfo)");
    // The network answer must be in place before the push, because the prompt is expected to
    // appear once the menu has settled, without a tap.
    mShell->mConnected = 1;
    push({Zelvo::ST_MainMenu});
    settle();
    EXPECT_EQ(c.prompt, dialogue() != nullptr);
    if (c.prompt && dialogue() != nullptr) {
      EXPECT_EQ(Screen_MainMenu::D_Rate, dialogue()->mID);
      EXPECT_EQ(Zelvo::DT_Rate, dialogue()->mDialogueType);
    }
    int threshold = -1;
    // Reads the threshold back from the database, which shows that a raised value was stored and
    // that a visit without a prompt left it alone.
    Screen_MainMenu::playerDataEvent("RateMePromptNumToPrompt", threshold, nullptr);
    EXPECT_EQ(c.thresholdAfter, threshold);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(MainMenuTest, TheBackKeyAsksWhetherToQuitOnlyWhenTheMenuIsReadyAndOnTop) {
  // Without an answer the load never gets past its first step, which holds the menu in the loading
  // state for as long as the test needs it.
  mShell->mSteps = -1;
  openFirstLoad();
  menu()->backKeyPressed();
  settle();
  EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_MainMenu}, stackNames()) << "while loading";
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  settle();

  push({Zelvo::ST_MainMenu});
  settle();
  // Only asks for the change to the settings. The back key arrives before another frame runs, so
  // the menu still exists but a transition is under way.
  Zelvo::ScreenSettings::goSettings(true, Orvane::PropertyList());
  menu()->backKeyPressed();
  EXPECT_EQ(nullptr, dialogue()) << "during a transition";
  settle();
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  settle();

  push({Zelvo::ST_MainMenu});
  settle();
  menu()->backKeyPressed();
  settle();
  ASSERT_NE(nullptr, dialogue());
  EXPECT_EQ(Screen_MainMenu::D_Quit, dialogue()->mID);
  EXPECT_EQ(Zelvo::DT_YesNo, dialogue()->mDialogueType);
  EXPECT_EQ(Orvane::TextManager::getString("QUIT_APP"), dialogue()->mBody);
  // The menu is still loaded here but no longer on top. A second quit question would appear as
  // another dialogue on the stack.
  menu()->backKeyPressed();
  settle();
  EXPECT_EQ((std::vector<unsigned int>{Zelvo::ST_MainMenu, Zelvo::ST_Dialogue}), stackNames())
      << "under a dialogue";
}

// The tapped hero alone decides. At rest, the tap starts that hero's animation on both, Water for
// Brellow and Flying_pan for Grimbo, even while the other is playing. If the tapped one is busy,
// both keep what they have.
TEST_F(MainMenuTest, TappingAHeroStartsTheTapOnBothUnlessTheTappedOneIsBusy) {
  const struct {
    const char* name;
    int widget;
    const char* brellowBefore;
    const char* grimboBefore;
    const char* brellowAfter;
    const char* grimboAfter;
  } cases[] = {
      {"Brellow at rest", Screen_MainMenu::W_Brellow, "normal", "normal", "Water", "Water"},
      {"Grimbo at rest", Screen_MainMenu::W_Grimbo, "normal", "normal", "Flying_pan", "Flying_pan"},
      {"Brellow while Grimbo plays", Screen_MainMenu::W_Brellow, "normal", "Water", "Water", "Water"},
      {"Brellow busy", Screen_MainMenu::W_Brellow, "Flying_pan", "normal", "Flying_pan", "normal"},
      {"Grimbo busy", Screen_MainMenu::W_Grimbo, "normal", "Water", "normal", "Water"},
  };
  push({Zelvo::ST_MainMenu});
  Screen_MainMenu* m = menu();
  ASSERT_NE(nullptr, m->mBrellowActor);
  ASSERT_NE(nullptr, m->mGrimboActor);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both starting states are set for each case, since the tap before it left the actors in other
    // animations. No frame runs before the check, so an animation cannot finish in between.
    ASSERT_TRUE(m->mBrellowActor->playAnimation(c.brellowBefore, 0, Orvane::APM_Loop, -1, false));
    ASSERT_TRUE(m->mGrimboActor->playAnimation(c.grimboBefore, 0, Orvane::APM_Loop, -1, false));
    m->handleEvent(c.widget, Orvane::Widget::WidgetActionRet(), nullptr);
    EXPECT_EQ(c.brellowAfter, m->mBrellowActor->getCurrentAnimationName());
    EXPECT_EQ(c.grimboAfter, m->mGrimboActor->getCurrentAnimationName());
  }
}

// The rest animation is called normal for the heroes, default for the spider and Default for the
// snail. The names differ in case and are compared exactly.
TEST_F(MainMenuTest, TapAnimationsReturnToRestWhenTheyFinish) {
  push({Zelvo::ST_MainMenu});
  Screen_MainMenu* m = menu();
  ASSERT_NE(nullptr, m->mSpiderActor);
  ASSERT_NE(nullptr, m->mSnailActor);
  m->handleEvent(Screen_MainMenu::W_Brellow, Orvane::Widget::WidgetActionRet(), nullptr);
  m->handleEvent(Screen_MainMenu::W_Spider, Orvane::Widget::WidgetActionRet(), nullptr);
  m->handleEvent(Screen_MainMenu::W_Snail, Orvane::Widget::WidgetActionRet(), nullptr);
  EXPECT_EQ("Water", m->mBrellowActor->getCurrentAnimationName());
  EXPECT_EQ("click", m->mSpiderActor->getCurrentAnimationName());
  EXPECT_EQ("Click", m->mSnailActor->getCurrentAnimationName());
  // A second tap while the first plays changes nothing.
  m->handleEvent(Screen_MainMenu::W_Spider, Orvane::Widget::WidgetActionRet(), nullptr);
  EXPECT_EQ("click", m->mSpiderActor->getCurrentAnimationName());
  // 300 frames of 0.05 seconds make 15 seconds, time for the tap animations to run out. Grimbo is
  // checked as well, because the tap on Brellow started him too.
  for (int i = 0; i < 300; ++i) frame(0.05f);
  EXPECT_EQ("normal", m->mBrellowActor->getCurrentAnimationName());
  EXPECT_EQ("normal", m->mGrimboActor->getCurrentAnimationName());
  EXPECT_EQ("default", m->mSpiderActor->getCurrentAnimationName());
  EXPECT_EQ("Default", m->mSnailActor->getCurrentAnimationName());
}

// Where the actor's visible sprites are drawn now, as x0, y0, x1, y1 in screen pixels: each
// frame's quad as the sprite's draw projects it, turned by its angle.
std::vector<float> drawnBox(const Orvane::SkeletonActor* actor) {
  // The box starts inside out, so the first sprite sets all four sides. If nothing is drawn it
  // stays that way, with its left side beyond its right, and the caller recognises an empty result
  // by that.
  std::vector<float> box = {1e9f, 1e9f, -1e9f, -1e9f};
  if (actor == nullptr || actor->getSkeleton() == nullptr) return box;
  for (const auto& entry : actor->getSkeleton()->getSprites()) {
    const Orvane::Sprite* sprite = entry.second;
    const auto& animation = sprite->getCurrentAnimation();
    if (!sprite->isVisible() || !animation || animation->getFrames().empty()) continue;
    Orvane::Vector2 centre, size;
    float angle = 0;
    Orvane::Rect uvs;
    animation->projectCurrentFrame(sprite->getWorldPosition(), sprite->getWorldAngle(), sprite->getWorldScale(),
                                   centre, angle, size, uvs, true);
    // Half the extent of a turned rectangle along each axis. A quad of 40 by 20 at a quarter turn
    // gives 10 across and 20 down. The absolute values keep a negative size or a negative sine
    // from shrinking the box.
    const float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
    const float hx = (c * std::fabs(size.x) + s * std::fabs(size.y)) / 2;
    const float hy = (s * std::fabs(size.x) + c * std::fabs(size.y)) / 2;
    box = {std::min(box[0], centre.x - hx), std::min(box[1], centre.y - hy), std::max(box[2], centre.x + hx),
           std::max(box[3], centre.y + hy)};
  }
  return box;
}

// The heroes and the critters show whole at every view size the game runs at, at rest and through
// the animation a tap plays: the spider's glove stood past the right edge of a phone's screen.
TEST_F(MainMenuTest, EveryCharacterShowsWholeAtEveryViewSize) {
  // setMetrics changes these four statics for the whole process, so they are kept here and written
  // back after the last size.
  const Orvane::Vector2 design = Orvane::ScreenCoord::sDesignRes, convert = Orvane::ScreenCoord::sResConvert;
  const Orvane::Vector2 real = Orvane::ScreenCoord::sRealScreenConvert, realSize = Orvane::ScreenCoord::sRealScreenSize;
  const struct {
    const char* name;
    float width, height;
    unsigned device;
  } sizes[] = {{"phone", 320, 480, Orvane::PlatformManager::kDevicePhone},
               {"tall phone", 320, 568, Orvane::PlatformManager::kDevicePhone},
               {"tablet", 768, 1024, Orvane::PlatformManager::kDeviceTablet}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.name);
    // The metrics and the device type are set before the push, so the menu lays itself out for
    // this size from the start.
    Orvane::ScreenCoord::setMetrics(Orvane::Vector2(size.width, size.height), 160 / 25.4f);
    Orvane::PlatformManager::getInstancePtr()->mDeviceType = size.device;
    push({Zelvo::ST_MainMenu});
    Screen_MainMenu* m = menu();
    ASSERT_NE(nullptr, m);
    const struct {
      const char* name;
      Orvane::SkeletonActor* actor;
      int tap;
    } characters[] = {{"Brellow", m->mBrellowActor, Screen_MainMenu::W_Brellow},
                      {"Grimbo", m->mGrimboActor, Screen_MainMenu::W_Grimbo},
                      {"the spider", m->mSpiderActor, Screen_MainMenu::W_Spider},
                      {"the snail", m->mSnailActor, Screen_MainMenu::W_Snail}};
    // One box per character, which grows over all the frames looked at. A single frame outside the
    // screen is enough to fail, even if the character comes back afterwards.
    std::vector<std::vector<float>> seen(4, {1e9f, 1e9f, -1e9f, -1e9f});
    auto look = [&] {
      for (size_t i = 0; i < 4; ++i) {
        const std::vector<float> box = drawnBox(characters[i].actor);
        for (int k = 0; k < 2; ++k) seen[i][k] = std::min(seen[i][k], box[k]);
        for (int k = 2; k < 4; ++k) seen[i][k] = std::max(seen[i][k], box[k]);
      }
    };
    // look stands in the loop's step, so it runs after each frame and sees what that frame drew.
    // These 60 frames are 3 seconds at rest, and the 200 after the taps are 10 seconds.
    for (int i = 0; i < 60; ++i, look()) frame(0.05f);
    for (const auto& character : characters)
      m->handleEvent(character.tap, Orvane::Widget::WidgetActionRet(), nullptr);
    for (int i = 0; i < 200; ++i, look()) frame(0.05f);
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(characters[i].name);
      ASSERT_NE(nullptr, characters[i].actor);
      // An empty box would also satisfy the four limits below, since its left side is huge and its
      // right side far below zero. This check rules that out first.
      ASSERT_LT(seen[i][0], seen[i][2]) << "nothing drawn";
      EXPECT_GE(seen[i][0], 0);
      EXPECT_GE(seen[i][1], 0);
      EXPECT_LE(seen[i][2], size.width);
      EXPECT_LE(seen[i][3], size.height);
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
  Orvane::ScreenCoord::sDesignRes = design;
  Orvane::ScreenCoord::sResConvert = convert;
  Orvane::ScreenCoord::sRealScreenConvert = real;
  Orvane::ScreenCoord::sRealScreenSize = realSize;
}

// The characters are held by the character manager, which outlives the menu. The menu has to
// remove them itself, or the actors would still be found under their ids after it has gone.
TEST_F(MainMenuTest, LeavingTheMenuRemovesItsCharacters) {
  push({Zelvo::ST_MainMenu});
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  for (int id : {Screen_MainMenu::A_Brellow, Screen_MainMenu::A_Grimbo, Screen_MainMenu::A_Spider,
                 Screen_MainMenu::A_Snail})
    EXPECT_NE(nullptr, characters->getSkeletonActorWithID(id)) << id;
  // Cleared after the menu is open, so the single hide-ads message counted at the end comes from
  // leaving it.
  mShell->clear();
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  settle();
  for (int id : {Screen_MainMenu::A_Brellow, Screen_MainMenu::A_Grimbo, Screen_MainMenu::A_Spider,
                 Screen_MainMenu::A_Snail})
    EXPECT_EQ(nullptr, characters->getSkeletonActorWithID(id)) << id;
  EXPECT_EQ(1, mShell->count(Zelvo::MSG_HIDE_ADS));
}

// Each visit reads the subtitles switch into the game settings, a missing row reading as on, and
// clears the voice-over check on a device that asks for the network.
TEST_F(MainMenuTest, EnteringReadsTheSubtitlesSwitchAndClearsTheVoiceOverCheck) {
  // The fixture does not save these two settings, so the test keeps them and puts them back at the
  // end.
  const bool subtitles = Zelvo::GameSettings::subtitlesOn;
  const bool check = Zelvo::GameSettings::checkForZEPTVO;
  struct Case {
    const char* name;
    const char* sql;
    int memoryClass;
    bool subtitlesOn;
    bool checkAfter;
  } cases[] = {
      {"switched off", "UPDATE Settings SET Value = 0 WHERE Name = 'SubtitlesOn'", 512, false, false},
      {"switched on", "UPDATE Settings SET Value = 1 WHERE Name = 'SubtitlesOn'", 512, true, false},
      {"low memory keeps the check", "UPDATE Settings SET Value = 0 WHERE Name = 'SubtitlesOn'", 128, false,
       true},
      // Last: the row is gone for good.
      {"no row", "DELETE FROM Settings WHERE Name = 'SubtitlesOn'", 512, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, c.sql));
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = c.memoryClass;
    // Starts from the opposite of the expected value, so the check passes only if entering the
    // menu wrote the setting. The voice-over check is set for the same reason: its clearing would
    // not show if it were already off.
    Zelvo::GameSettings::subtitlesOn = !c.subtitlesOn;
    Zelvo::GameSettings::checkForZEPTVO = true;
    push({Zelvo::ST_MainMenu});
    ASSERT_NE(nullptr, menu());
    EXPECT_EQ(c.subtitlesOn, Zelvo::GameSettings::subtitlesOn);
    EXPECT_EQ(c.checkAfter, Zelvo::GameSettings::checkForZEPTVO);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
  Zelvo::GameSettings::subtitlesOn = subtitles;
  Zelvo::GameSettings::checkForZEPTVO = check;
}

}  // namespace
}  // namespace ZelvoTest
