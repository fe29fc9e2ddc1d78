// Navigation commits behind the engine's own fade: the stack changes only once the fade covers.
#include "settings/ScreenSettings.h"

#include <functional>

#include "DeferredFileHandler.h"
#include "NavigationFixture.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenManagement/Transition.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

// goGame is called with two menu screens on the stack, and the stack is read twice: while the fade
// is still covering, when it must be unchanged, and after settle, when the game screen alone must
// be left.
TEST_F(NavigationTest, GoGameRunsTheFadeAndChangesTheStackWhenCovered) {
  startWith({Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect});
  Orvane::PropertyList props;
  props.setValueForKey("Level", Orvane::Property("one_1.png"));
  Zelvo::ScreenSettings::goGame(props);
  // This is an ASSERT because the frame loop below proves nothing unless a fade is running.
  ASSERT_TRUE(Orvane::ScreenManager::isTransitioning());
  // Half of the default fade is a quarter of a second: fifteen frames still covering.
  for (int i = 0; i < 15; ++i) Orvane::ScreenManager::update(1.0f / 60);
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect}));
  settle();
  EXPECT_FALSE(Orvane::ScreenManager::isTransitioning());
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_Game});
}

using Zelvo::ScreenSettings;
using Names = std::vector<unsigned int>;

// Returns a list with a single integer key by value, so a test can build its argument inside the
// call and later find that key on the screen that received it.
Orvane::PropertyList listWith(const char* key, int value) {
  Orvane::PropertyList list;
  list.setValueForKey(key, Orvane::Property(value));
  return list;
}

// The static_cast checks nothing at run time, so the named screen has to be a RecordingScreen. The
// reference points into that screen, so read it before the stack is popped.
const Orvane::PropertyList& propertiesOf(unsigned int name) {
  return static_cast<RecordingScreen*>(Orvane::ScreenManager::getScreenWithName(name))->mProperties;
}

// Leaving the second storyline for the hub switches currentStoryline back to SL_ZELVO, so the menu
// background cannot be carried over: it is loaded again beneath the hub and is handed the caller's
// properties too.
TEST_F(NavigationTest, HubFromTheSecondStorylineRebuildsTheWholeStack) {
  Zelvo::GameSettings::currentStoryline = ZC::SL_VROON;
  startWith({Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect});
  // Forget the loads startWith caused, so that the comparison below sees only what goHub loaded.
  mLoads.clear();
  ScreenSettings::goHub(false, listWith("Hub", 4));
  settle();
  EXPECT_EQ(Zelvo::GameSettings::currentStoryline, ZC::SL_ZELVO);
  EXPECT_FALSE(Zelvo::GameSettings::changeStoryline);
  EXPECT_EQ(mLoads, (Names{Zelvo::ST_MenuBackground, Zelvo::ST_Hub}));
  EXPECT_EQ(stackNames(), (Names{Zelvo::ST_MenuBackground, Zelvo::ST_Hub}));
  EXPECT_EQ(propertiesOf(Zelvo::ST_MenuBackground)["Hub"].asInt(), 4);
}

// The counterpart of the test above. The final stack is the same, so only mLoads tells the two
// apart: with ST_Hub as its single entry, the background on the stack must be the one that was
// already running.
TEST_F(NavigationTest, HubInTheFirstStorylineKeepsTheRunningBackground) {
  startWith({Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect});
  mLoads.clear();
  ScreenSettings::goHub(false, Orvane::PropertyList());
  settle();
  EXPECT_EQ(mLoads, Names{Zelvo::ST_Hub});
  EXPECT_EQ(stackNames(), (Names{Zelvo::ST_MenuBackground, Zelvo::ST_Hub}));
}

// The caller's properties go to the settings screen only; the background pushed beneath it gets a
// list without them. The single MSG_HIDE_ADS shows that pushing two screens still costs one fade.
TEST_F(NavigationTest, SettingsWithoutTheirBackgroundPushItEmptyBehindOneFade) {
  startWith({Zelvo::ST_MenuBackground, Zelvo::ST_MainMenu});
  ScreenSettings::goSettings(false, listWith("Tab", 2));
  settle();
  EXPECT_EQ(stackNames(), (Names{Zelvo::ST_SettingsBackground, Zelvo::ST_Settings}));
  EXPECT_FALSE(propertiesOf(Zelvo::ST_SettingsBackground).keyExists("Tab"));
  EXPECT_EQ(propertiesOf(Zelvo::ST_Settings)["Tab"].asInt(), 2);
  EXPECT_EQ(mBroadcasts.count(Zelvo::MSG_HIDE_ADS), 1);
}

TEST_F(NavigationTest, MainMenuFirstLoadIsPlainOtherwiseACaptionedFade) {
  startWith({Zelvo::ST_Splash});
  ScreenSettings::goMainMenu(true);
  EXPECT_FALSE(Orvane::ScreenManager::isTransitioning());
  // Without a fade there is nothing to wait out, so a single frame is enough for the new stack to
  // be in place.
  Orvane::ScreenManager::update(1.0f / 60);
  EXPECT_EQ(stackNames(), Names{Zelvo::ST_MainMenu});
  EXPECT_EQ(topProperties()["FirstLoad"].asInt(), 1);
  EXPECT_EQ(mBroadcasts.count(Zelvo::MSG_HIDE_ADS), 0);

  // The stack holds ST_MainMenu both before and after this call, so the names cannot show a
  // change. The missing FirstLoad key does: the screen on top is no longer the one loaded above.
  ScreenSettings::goMainMenu(false);
  EXPECT_TRUE(Orvane::ScreenManager::isTransitioning());
  settle();
  EXPECT_EQ(stackNames(), Names{Zelvo::ST_MainMenu});
  EXPECT_FALSE(topProperties().keyExists("FirstLoad"));
  EXPECT_EQ(mBroadcasts.count(Zelvo::MSG_HIDE_ADS), 1);
}

// keepTop counts the screens at the top that do not come back; those below are rebuilt. Of three
// screens, 1 leaves 3 - 1 = 2 and 0 leaves all three. Values out of range are clamped: 7 leaves
// none, just as 3 does, and -2 acts as 0.
TEST_F(NavigationTest, RefreshRebuildsFreshScreensBelowTheKeptTop) {
  struct Case {
    int keepTop;
    Names left;
  } cases[] = {{1, {Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect}},
               {0, {Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect, Zelvo::ST_MenuOverlay}},
               {3, {}},
               {7, {}},
               {-2, {Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect, Zelvo::ST_MenuOverlay}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keepTop);
    startWith({Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect, Zelvo::ST_MenuOverlay});
    mLoads.clear();
    ScreenSettings::refreshStack(listWith("Fresh", 1), c.keepTop, false);
    settle();
    EXPECT_EQ(stackNames(), c.left);
    // The loads must match the remaining stack, in order from the bottom up, which shows that each
    // screen left was loaded anew and none that was dropped was loaded on the way.
    EXPECT_EQ(mLoads, c.left);
    for (unsigned int name : c.left) EXPECT_EQ(propertiesOf(name)["Fresh"].asInt(), 1);
    // Empty the stack and let the change finish, so the next case does not start on this one's
    // screens.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// The scale is 0.5 up to a width of 320 and 1 from 768 on, and rises in a straight line between.
// At 544 that is 0.5 + 0.5 * (544 - 320) / (768 - 320) = 0.5 + 0.5 * 224 / 448 = 0.75.
TEST_F(NavigationTest, CaptionGrowsWithTheScreenWidth) {
  // sScreenSize is static and outlives this test, so it is put back at the end. The checks between
  // are all EXPECTs, which do not return early, so a failed one still reaches that line.
  const Orvane::Vector2 saved = Orvane::ScreenCoord::sScreenSize;
  const struct {
    float width;
    float scale;
  } cases[] = {{200, 0.5f}, {320, 0.5f}, {544, 0.75f}, {768, 1.0f}, {1024, 1.0f}};
  for (const auto& c : cases) {
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(c.width, 480);
    // A new list for each width, so a scale written in an earlier round cannot satisfy this one.
    Orvane::PropertyList list;
    ScreenSettings::_setDefaultTransitionProperties(list, true);
    EXPECT_NEAR(list[Orvane::Transition::tk_fontScale].asFloat(), c.scale, 1e-5f) << c.width;
    EXPECT_EQ(list[Orvane::Transition::tk_fontName].asString(), "outlined");
  }
  // Without a caption the font keys are left out, but the timing of the fade is still set.
  Orvane::PropertyList plain;
  ScreenSettings::_setDefaultTransitionProperties(plain, false);
  EXPECT_FALSE(plain.keyExists(Orvane::Transition::tk_fontScale));
  EXPECT_TRUE(plain.keyExists(Orvane::Transition::tk_pauseLength));
  Orvane::ScreenCoord::sScreenSize = saved;
}

// The shell hides the banner before the fade starts, every time.
TEST_F(NavigationTest, EveryFadeHidesAdsBeforeItStarts) {
  startWith({Zelvo::ST_MenuBackground});
  ScreenSettings::goLevelSelect(false);
  // Each fade has to end before the next call; otherwise that call's broadcast would be recorded
  // as sent during a transition, and the last check would fail.
  settle();
  ScreenSettings::refreshStack(Orvane::PropertyList(), 0, false);
  settle();
  ScreenSettings::goStory(Orvane::PropertyList());
  settle();
  // One broadcast for each of the three calls. It is an ASSERT so that the loop below cannot pass
  // merely because it found no message to look at.
  ASSERT_EQ(mBroadcasts.count(Zelvo::MSG_HIDE_ADS), 3);
  // mIds and mWhileTransitioning run in parallel: the same index gives a message and whether a
  // transition was running when it was sent.
  for (size_t i = 0; i < mBroadcasts.mIds.size(); ++i)
    if (mBroadcasts.mIds[i] == Zelvo::MSG_HIDE_ADS) {
      EXPECT_FALSE(mBroadcasts.mWhileTransitioning[i]);
    }
}

TEST_F(NavigationTest, GameStartsOneFadeAlsoOverTheResults) {
  const Names starts[] = {{Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect},
                          {Zelvo::ST_Game, Zelvo::ST_Victory},
                          {Zelvo::ST_Victory}};
  for (const Names& start : starts) {
    // Comparing addresses picks out the third start by its place in the array, so the flag is true
    // only for the round with ST_Victory alone on the stack.
    Zelvo::GameSettings::challenge2game = &start == &starts[2];
    for (unsigned int name : start) Orvane::ScreenManager::pushScreen(name);
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    // Drop what building the start stack may have sent, so the count below belongs to goGame
    // alone.
    mBroadcasts.mIds.clear();
    ScreenSettings::goGame(Orvane::PropertyList());
    EXPECT_EQ(mBroadcasts.count(Zelvo::MSG_HIDE_ADS), 1);
    settle();
    EXPECT_EQ(stackNames(), Names{Zelvo::ST_Game});
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
  // The last round leaves this static flag true, so it has to be cleared for the tests that
  // follow.
  Zelvo::GameSettings::challenge2game = false;
}

// Each operation's target, keys and commit, from a stack of the menu background and a menu.
TEST_F(NavigationTest, OperationsPushTheirScreenWithTheirKeys) {
  // One row per operation. stack is the whole stack expected at the end, key and value are looked
  // up on the top screen, a null key means no property is checked, and fades says whether a
  // transition is running as soon as go returns.
  struct Case {
    const char* name;
    std::function<void()> go;
    Names stack;
    const char* key;
    int value;
    bool fades;
  };
  // The rows that do not fade leave both starting screens in place and add one on top. The rows
  // that fade replace them, except for the results, which fade and still keep both. Challenges and
  // achievements share ST_ScrollGroup, so NextScreen is what tells them apart.
  const Case cases[] = {
      {"collectibles", [] { ScreenSettings::goCollectibles(3); }, {Zelvo::ST_Collectibles}, nullptr, 0, true},
      {"intro title",
       [] { ScreenSettings::goIntroTitle(listWith("X", 5)); },
       {Zelvo::ST_IntroTitle},
       "X",
       5,
       true},
      {"challenges",
       [] { ScreenSettings::goChallenges(0); },
       {Zelvo::ST_MenuBackground, Zelvo::ST_MainMenu, Zelvo::ST_ScrollGroup},
       "NextScreen",
       Zelvo::ST_Challenges,
       false},
      {"achievements",
       [] { ScreenSettings::goAchievements(0); },
       {Zelvo::ST_ScrollGroup},
       "NextScreen",
       Zelvo::ST_Achievements,
       true},
      {"game menu",
       [] { ScreenSettings::goGameMenu(listWith("X", 1)); },
       {Zelvo::ST_MenuBackground, Zelvo::ST_MainMenu, Zelvo::ST_MenuOverlay},
       "X",
       1,
       false},
      {"hint book",
       [] { ScreenSettings::goHitBookShow(listWith("X", 2)); },
       {Zelvo::ST_MenuBackground, Zelvo::ST_MainMenu, Zelvo::ST_HintBookShowOverlay},
       "X",
       2,
       false},
      {"power-up",
       [] { ScreenSettings::goPowerUp(Orvane::PropertyList()); },
       {Zelvo::ST_MenuBackground, Zelvo::ST_MainMenu, Zelvo::ST_PowerUpOverlay},
       nullptr,
       0,
       false},
      {"hints",
       [] { ScreenSettings::goHints(Orvane::PropertyList()); },
       {Zelvo::ST_MenuBackground, Zelvo::ST_MainMenu, Zelvo::ST_HintsOverlay},
       nullptr,
       0,
       false},
      {"story", [] { ScreenSettings::goStory(listWith("X", 3)); }, {Zelvo::ST_Story}, "X", 3, true},
      {"results",
       [] { ScreenSettings::goLevelResults(listWith("Stars", 2)); },
       {Zelvo::ST_MenuBackground, Zelvo::ST_MainMenu, Zelvo::ST_Victory},
       "Stars",
       2,
       true},
      {"dialogue",
       [] { ScreenSettings::goDialogue(listWith("ID", 17)); },
       {Zelvo::ST_MenuBackground, Zelvo::ST_MainMenu, Zelvo::ST_Dialogue},
       "ID",
       17,
       false},
      {"profile",
       [] { ScreenSettings::goSettingsProfile(true); },
       {Zelvo::ST_SettingsBackground, Zelvo::ST_SettingsProfile},
       nullptr,
       0,
       true},
      {"reset",
       [] { ScreenSettings::goSettingsReset(true); },
       {Zelvo::ST_SettingsBackground, Zelvo::ST_SettingsReset},
       nullptr,
       0,
       true},
      {"credits",
       [] { ScreenSettings::goCredits(true); },
       {Zelvo::ST_SettingsBackground, Zelvo::ST_Credits},
       nullptr,
       0,
       true},
      {"languages",
       [] { ScreenSettings::goLanguages(); },
       {Zelvo::ST_SettingsBackground, Zelvo::ST_Languages},
       nullptr,
       0,
       true},
      {"editor levels",
       [] { ScreenSettings::goEditorLevelSelect(listWith("X", 4)); },
       {Zelvo::ST_EditorLevelSelect},
       "X",
       4,
       true},
      {"debug menu",
       [] { ScreenSettings::goDebugMenu(true); },
       {Zelvo::ST_MenuBackground, Zelvo::ST_MainMenu, Zelvo::ST_DebugMenu},
       "ShowVersion",
       1,
       false},
      {"performance",
       [] { ScreenSettings::goPerformanceTest(); },
       {Zelvo::ST_MenuBackground, Zelvo::ST_MainMenu, Zelvo::ST_PerformanceTest},
       nullptr,
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWith({Zelvo::ST_MenuBackground, Zelvo::ST_MainMenu});
    c.go();
    // This has to be read before settle, which runs a fade to its end.
    EXPECT_EQ(Orvane::ScreenManager::isTransitioning(), c.fades);
    settle();
    EXPECT_EQ(stackNames(), c.stack);
    if (c.key != nullptr) {
      EXPECT_EQ(topProperties()[c.key].asInt(), c.value);
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// From the menus the same call fades, as the table above has it. Here ST_EditorLevelSelect is
// already on the stack, so the editor above it goes without a fade and a single frame completes
// the change.
TEST_F(NavigationTest, EditorLevelSelectOverItselfCommitsPlain) {
  startWith({Zelvo::ST_EditorLevelSelect, Zelvo::ST_Editor});
  ScreenSettings::goEditorLevelSelect(Orvane::PropertyList());
  EXPECT_FALSE(Orvane::ScreenManager::isTransitioning());
  Orvane::ScreenManager::update(1.0f / 60);
  EXPECT_EQ(stackNames(), Names{Zelvo::ST_EditorLevelSelect});
}

// Pack indices count from 0 and film names from 1, so index 2 looks for 3_pack_outro.mp4. The film
// put in place here is numbered 2: using the index unshifted would find it and play it instead of
// opening the menu.
TEST_F(NavigationTest, PayoffWithoutTheFilmOpensAFirstLoadMainMenuAtOnce) {
  startWith({Zelvo::ST_MenuBackground, Zelvo::ST_Game});
  addContentFile("/Zelvo/Movies/2_pack_outro.mp4");
  ScreenSettings::goPayoff(2, Zelvo::ST_MainMenu, Zelvo::ST_MainMenu);
  EXPECT_FALSE(Orvane::ScreenManager::isTransitioning());
  Orvane::ScreenManager::update(1.0f / 60);
  EXPECT_EQ(stackNames(), Names{Zelvo::ST_MainMenu});
  EXPECT_EQ(topProperties()["FirstLoad"].asInt(), 1);
}

// A chapter of the second storyline opens and closes with its own films, not the first's.
TEST_F(NavigationTest, TheSecondStorylinesChaptersPlayTheirOwnFilms) {
  Zelvo::GameSettings::currentStoryline = ZC::SL_VROON;
  const struct {
    bool opening;
    const char* film;
  } cases[] = {{true, "/Zelvo/Movies/vroon_1_pack_intro.mp4"}, {false, "/Zelvo/Movies/vroon_1_pack_outro.mp4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.film);
    // The film's path starts with a slash, so it is appended as a string; joining it with the path
    // operator / would discard mContent.
    const std::filesystem::path full = mContent + c.film;
    std::filesystem::create_directories(full.parent_path());
    // An empty file will do, since only its presence decides whether the video screen opens.
    std::ofstream(full).flush();
    startWith({Zelvo::ST_MenuBackground, Zelvo::ST_Game});
    // Both calls pass pack index 0, which becomes the 1 in the film names; the vroon_ prefix comes
    // from the storyline set above.
    if (c.opening)
      ScreenSettings::goPreoff(0, Zelvo::ST_Game, Zelvo::ST_Game);
    else
      ScreenSettings::goPayoff(0, Zelvo::ST_MainMenu, Zelvo::ST_MainMenu);
    settle();
    EXPECT_EQ(stackNames(), Names{Zelvo::ST_Video});
    EXPECT_EQ(topProperties()["MovieURL"].asString(), c.film);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
  // The storyline is static as well; left on SL_VROON it would change what goHub does in a later
  // test.
  Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
}

// The film is looked up twice: once answered directly, and once through a handler that holds its
// answer back. Both rounds must end on the same video screen with the same properties.
TEST_F(NavigationTest, PayoffWithTheFilmPlaysItFirst) {
  const std::string film = "/Zelvo/Movies/3_pack_outro.mp4";
  const std::filesystem::path full = mContent + film;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full).flush();
  for (bool deferred : {false, true}) {
    SCOPED_TRACE(deferred);
    DeferredFileHandler files(true);
    files.mFiles[film] = "";
    if (deferred) Orvane::FileManager::getInstancePtr()->addFileHandler(10, &files);
    startWith({Zelvo::ST_MenuBackground, Zelvo::ST_Game});
    ScreenSettings::goPayoff(2, Zelvo::ST_MainMenu, Zelvo::ST_MainMenu);
    if (deferred) {
      // While the answer is pending, no amount of waiting may move the stack: the choice between
      // film and menu has not been made yet.
      settle();
      EXPECT_EQ(stackNames(), (Names{Zelvo::ST_MenuBackground, Zelvo::ST_Game}));
      files.answerPending();
      // The handler is local to this round and the file manager was given its address, so it has
      // to be unregistered before it goes out of scope.
      Orvane::FileManager::getInstancePtr()->removeFileHandler(&files);
    }
    EXPECT_TRUE(Orvane::ScreenManager::isTransitioning());
    settle();
    EXPECT_EQ(stackNames(), Names{Zelvo::ST_Video});
    EXPECT_EQ(topProperties()["PackIndex"].asInt(), 2);
    // The video screen carries the screen to open after the film, so the caller's target is not
    // lost while it plays.
    EXPECT_EQ(topProperties()["NextScreen"].asInt(), static_cast<int>(Zelvo::ST_MainMenu));
    EXPECT_EQ(topProperties()["Intro"].asInt(), 0);
    EXPECT_EQ(topProperties()["MovieURL"].asString(), film);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// No intro film is put in place here, so the call goes straight to the world select, over the same
// menu background and with the first pack as its target.
TEST_F(NavigationTest, IntroStoryWithoutTheFilmGoesToTheChapters) {
  startWith({Zelvo::ST_MenuBackground, Zelvo::ST_Hub});
  ScreenSettings::goIntroStory(Zelvo::ST_WorldSelect, Zelvo::ST_WorldSelect);
  settle();
  EXPECT_EQ(stackNames(), (Names{Zelvo::ST_MenuBackground, Zelvo::ST_WorldSelect}));
  EXPECT_EQ(topProperties()["DollyToPackIndex"].asInt(), 0);
}

// Level file names arrive with downloaded packs: one holding a quote must still be looked up.
TEST_F(NavigationTest, BonusLevelTypeIsTheLastCollectibleOfTheLevel) {
  // In SQL a doubled quote inside a string stands for one, so the stored file name is o'bonus.
  exec(
      "INSERT INTO LevelInfo (ID, Name, Filename, PackName, IsBonus) VALUES (40, 'QB', 'o''bonus', 'LP_ONE', "
      "1)");
  // Two collectibles share the quoted level, with types 2 and 5, so a lookup that takes the first
  // row gives a different answer from one that takes the last.
  exec(
      "INSERT INTO CollectibleInfo (ID, Type, BaseName, LevelFile) VALUES (50, 2, 'Cog', 'o''bonus'),"
      " (51, 5, 'Hat', 'o''bonus'), (52, 7, 'Pin', 'one_bonus')");
  // QB leads to o'bonus, whose last collectible, row 51, has type 5; B1 gives 7, the type of the
  // one_bonus row. A level without a bonus type and a name that matches no level both give 0.
  const struct {
    const char* level;
    int type;
  } cases[] = {{"QB", 5}, {"B1", 7}, {"L2", 0}, {"nowhere", 0}};
  for (const auto& c : cases) {
    Zelvo::GameSettings::currentLevelName = c.level;
    ScreenSettings::goCollectiblesWithType(0, true);
    Orvane::ScreenManager::update(1.0f / 60);
    EXPECT_EQ(topProperties()["BonusLevelType"].asInt(), c.type) << c.level;
    EXPECT_EQ(topProperties()["NextScreen"].asInt(), static_cast<int>(Zelvo::ST_Collectibles));
  }
  // With the flag off the key is absent altogether, which is not the same as the 0 reported for a
  // level that has no type.
  ScreenSettings::goCollectiblesWithType(0, false);
  Orvane::ScreenManager::update(1.0f / 60);
  EXPECT_FALSE(topProperties().keyExists("BonusLevelType"));
}

}  // namespace
}  // namespace ZelvoTest
