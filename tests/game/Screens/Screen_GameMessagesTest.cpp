// The level screen's buttons, back key, focus sounds and broadcast answers on the screen bench,
// with real fingers on the stack. The overlays the buttons open are not built yet: a recording
// loader stands in for them and keeps what each push carried.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "world/objects/StarSeed.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "screens/Screen_Dialogue.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "world/World.h"

namespace ZelvoTest {

namespace {

// standIn compares a screen's name against this list, so an overlay named here is recorded.
// ST_Dialogue is left out because the banner test reads the members of a Screen_Dialogue.
const unsigned int kRecorded[] = {Zelvo::ST_MenuOverlay, Zelvo::ST_PowerUpOverlay, Zelvo::ST_HintsOverlay};
// The power-up test needs a level with at least one star seed in it; the other tests run on levels
// without that demand.
const char* const kSeedLevel = "/Zelvo/Levels/zelvo/extras-seed.png";

// What a recorded screen was pushed with.
struct GameMessagesPush {
  unsigned int name;
  Orvane::PropertyList list;
};

// Holds references to the fixture's two vectors, so that the records outlive the screen when it is
// popped and deleted.
class ScreenGameMessagesRecordedScreen : public ProbeScreen {
public:
  ScreenGameMessagesRecordedScreen(unsigned int name, std::vector<std::string>& log,
                                   std::vector<GameMessagesPush>& pushes, std::vector<std::string>& order)
      : ProbeScreen(name, log), mPushes(pushes), mOrder(order) {}
  // The record is made here and not in the constructor, because this is where the pushed keys
  // arrive. One push adds one entry to each vector.
  void loadPropertyList(const Orvane::PropertyList& list) override {
    mPushes.push_back({mName, list});
    // The name goes in as a decimal number: ST_HintsOverlay becomes "push 542", the text the tests
    // compare with.
    mOrder.push_back("push " + std::to_string(mName));
  }

private:
  std::vector<GameMessagesPush>& mPushes;
  std::vector<std::string>& mOrder;
};

// Keeps the order in which analytics and pushes happen.
class AnalyticsLog : public Orvane::MessageReceiver {
public:
  // The hint test passes mOrder as the log, the same vector the recorded screens write to, so one
  // sequence shows whether the event or the push came first.
  AnalyticsLog(std::vector<std::string>& log, std::vector<Orvane::PropertyList>& lists)
      : MessageReceiver(Zelvo::MSG_CATEGORY_GAME), mLog(log), mLists(lists) {}
  // Returns false for its own event as well, so that listening does not consume the message.
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId != Zelvo::MSG_ANALYTICS_EVENT) return false;
    mLog.push_back("analytics");
    mLists.push_back(message.mProperties);
    return false;
  }

private:
  std::vector<std::string>& mLog;
  std::vector<Orvane::PropertyList>& mLists;
};

}  // namespace

// The level flags in GameSettings are static and outlive a test, so the fixture has to clear what
// its tests set. leaveLevel does not touch them: between two cases of one test they keep their
// values unless the next case sets them.
class GameMessagesTest : public GameScreenTest {
protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    GameSettings::currentLevelIsSecret = false;
  }
  void TearDown() override {
    // The base takes the screens down first, so the flags end up clear even if leaving a level
    // writes to them.
    GameScreenTest::TearDown();
    GameSettings::currentLevelIsSecret = false;
    GameSettings::currentLevelIsLOTW = false;
    GameSettings::currentLevelIsChallenge = false;
    GameSettings::currentLevelChallengeID = 0;
  }

  // The overlays are recorders here, in place of the real ones the bench would make.
  Orvane::GameScreen* standIn(unsigned int name) override {
    for (unsigned int recorded : kRecorded)
      if (name == recorded) return new ScreenGameMessagesRecordedScreen(name, mLog, mPushes, mOrder);
    return nullptr;
  }

  // A finger down and up on the middle of a widget.
  void tap(int widgetId) {
    // An ASSERT in this helper returns from tap alone and the test goes on, so callers still check
    // what the tap was to bring about.
    Screen_Game* game = screen<Screen_Game>(Zelvo::ST_Game);
    ASSERT_NE(game, nullptr);
    Orvane::Widget* widget = game->mWidgetMgr->getWidget(widgetId);
    ASSERT_NE(widget, nullptr);
    // Shown by force so that a button the level keeps hidden can be touched too. mEnabled stays as
    // the level set it.
    widget->mVisible = true;
    const Orvane::Vector2 at = widget->getWorldPosition();
    fingerDown(at);
    fingerUp(at);
    // The touch is handled and the screen change it asked for is carried out before the caller
    // checks the records.
    frame();
  }

  // Ends one case of a table: the next level starts on an empty stack and with empty records,
  // which is why each case can expect exactly one push.
  void leaveLevel() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    // Cleared after settle, so that anything recorded while the level goes away is dropped as
    // well.
    mPushes.clear();
    mOrder.clear();
  }

  static Orvane::Message message(int id, const Orvane::PropertyList& list = Orvane::PropertyList()) {
    return Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, list);
  }

  std::vector<GameMessagesPush> mPushes;
  std::vector<std::string> mOrder;
};

// The pause button opens the pause menu with the level's kind, as ints.
TEST_F(GameMessagesTest, PausePushesTheMenuWithTheLevelsKind) {
  // The bonus kind comes from the level's meta file, the other two from GameSettings, so a case
  // needs both sources.
  struct Case {
    const char* name;
    const char* meta;
    bool secret;
    bool weekly;
    int isBonus;
  };
  const Case cases[] = {
      {"plain", "", false, false, 0},
      {"secret of the week", "", true, true, 0},
      {"bonus", kBonusMeta, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Orvane::PropertyList list = levelList(kTall);
    // An empty meta leaves the key out of the list altogether, rather than passing an empty file
    // name.
    if (*c.meta) list.setValueForKey("MetaFile", Orvane::Property(std::string(c.meta)));
    ASSERT_NE(startLevel(list), nullptr);
    // Set once the level has started, so that starting it cannot overwrite them before the tap.
    GameSettings::currentLevelIsSecret = c.secret;
    GameSettings::currentLevelIsLOTW = c.weekly;
    tap(Screen_Game::W_Pause);
    ASSERT_EQ(mPushes.size(), 1u);
    EXPECT_EQ(mPushes[0].name, unsigned(Zelvo::ST_MenuOverlay));
    const Orvane::PropertyList& keys = mPushes[0].list;
    // The type is checked apart from the value, so that a flag stored as another type fails even
    // where it converts to the right number.
    for (const char* key : {"IsBonus", "IsSecret", "IsWeekly"}) {
      ASSERT_TRUE(keys.keyExists(key)) << key;
      EXPECT_EQ(keys[key].getType(), Orvane::Property::PT_Int) << key;
    }
    EXPECT_EQ(keys["IsBonus"].asInt(), c.isBonus);
    EXPECT_EQ(keys["IsSecret"].asInt(), c.secret ? 1 : 0);
    EXPECT_EQ(keys["IsWeekly"].asInt(), c.weekly ? 1 : 0);
    leaveLevel();
  }
}

// The pause menu silences the level's object sounds: a spout's sound, still timed to run, is
// stopped and its time cleared, so that it does not play on under the menu.
TEST_F(GameMessagesTest, PausingStopsTheObjectSounds) {
  Screen_Game* game = startLevel(levelList(kTall));
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->mWorld, nullptr);
  // The level may have no spout. One empty slot makes index 0 valid without needing a real sound.
  if (game->mWorld->mSpoutSounds.empty()) game->mWorld->mSpoutSounds.resize(1);
  // The two vectors run in parallel, one time for each sound, so they must have the same length.
  // With the rest at zero, only slot 0 is left running.
  game->mWorld->mSpoutSoundVolumes.assign(game->mWorld->mSpoutSounds.size(), 0.0f);
  game->mWorld->mSpoutSoundVolumes[0] = 30.0f;
  tap(Screen_Game::W_Pause);
  ASSERT_EQ(mPushes.size(), 1u);
  EXPECT_EQ(game->mWorld->mSpoutSoundVolumes[0], 0.0f);
  leaveLevel();
}

// The back key does nothing a second time while the menu opens, nor during a restart fade; from
// the editor it leaves straight back.
TEST_F(GameMessagesTest, BackKeyGuardsAndEditorExit) {
  {
    SCOPED_TRACE("twice");
    Screen_Game* game = startLevel(levelList(kShort));
    ASSERT_NE(game, nullptr);
    // No frame runs between the two calls, so the second comes before the first push has been
    // carried out and has to be stopped by the screen itself.
    game->backKeyPressed();
    game->backKeyPressed();
    frame();
    EXPECT_EQ(mPushes.size(), 1u);
    leaveLevel();
  }
  {
    SCOPED_TRACE("during a restart fade");
    Screen_Game* game = startLevel(levelList(kShort));
    ASSERT_NE(game, nullptr);
    game->replayLevel(true);
    // Without a running fade the back key would open the menu, and the case would test nothing.
    ASSERT_NE(game->mRestartTransition, nullptr);
    game->backKeyPressed();
    frame();
    EXPECT_TRUE(mPushes.empty());
    leaveLevel();
  }
  {
    SCOPED_TRACE("from the editor");
    // A screen below the level gives the editor's exit something to return to; the stack must hold
    // just this one afterwards.
    push({kProbe});
    Orvane::PropertyList list = levelList(kShort);
    list.setValueForKey("CameFromEditor", Orvane::Property(1));
    ASSERT_NE(startLevel(list), nullptr);
    tap(Screen_Game::W_Pause);
    settle();
    EXPECT_TRUE(mPushes.empty());
    EXPECT_EQ(stackNames(), std::vector<unsigned int>{kProbe});
    leaveLevel();
  }
}

// Restart: during a fade it only lets the cut-in go; otherwise it replays behind a fade, counts,
// rewinds the banner and disables pause.
TEST_F(GameMessagesTest, RestartReplaysOnceAFade) {
  for (bool fading : {false, true}) {
    SCOPED_TRACE(fading ? "during a fade" : "playing");
    Screen_Game* game = startLevel(levelList(kShort));
    ASSERT_NE(game, nullptr);
    if (fading) game->replayLevel(true);
    // Fade and count are read after replayLevel, so that whatever that call changed is outside the
    // comparison and the differences below come from the tap.
    const Orvane::Transition* fade = game->mRestartTransition;
    const int restarts = game->mRestartCount;
    // Both are set to values that the restart changes: the hold must go in either case, the
    // banner's 0.5 must become -1 when playing and stay 0.5 during a fade.
    game->mCutinHoldsPause = true;
    game->mBannerTimer = 0.5f;
    tap(Screen_Game::W_Restart);
    EXPECT_FALSE(game->mCutinHoldsPause);
    if (fading) {
      EXPECT_EQ(game->mRestartCount, restarts);
      // The same pointer means that the running fade was kept and no second one was started.
      EXPECT_EQ(game->mRestartTransition, fade);
      EXPECT_EQ(game->mBannerTimer, 0.5f);
    } else {
      EXPECT_EQ(game->mRestartCount, restarts + 1);
      EXPECT_NE(game->mRestartTransition, nullptr);
      EXPECT_EQ(game->mBannerTimer, -1);
      EXPECT_FALSE(game->mWidgetMgr->getWidget(Screen_Game::W_Pause)->mEnabled);
    }
    leaveLevel();
  }
}

// Hints tells analytics first, then opens its overlay; power-ups opens its own; both carry
// "isTutorial".
TEST_F(GameMessagesTest, HintAndPowerUpButtonsOpenTheirOverlays) {
  struct Case {
    int widget;
    unsigned int overlay;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {Screen_Game::W_Hints, Zelvo::ST_HintsOverlay, {"analytics", "push 542"}},
      {Screen_Game::W_PowerUp, Zelvo::ST_PowerUpOverlay, {"push 538"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    ASSERT_NE(startLevel(levelList(kShort)), nullptr);
    std::vector<Orvane::PropertyList> events;
    // Made after the level has started, so that events sent during the start stay out of the
    // order. It refers to events, which must therefore be declared before it.
    AnalyticsLog analytics(mOrder, events);
    tap(c.widget);
    EXPECT_EQ(mOrder, c.order);
    ASSERT_EQ(mPushes.size(), 1u);
    EXPECT_EQ(mPushes[0].name, c.overlay);
    ASSERT_TRUE(mPushes[0].list.keyExists("isTutorial"));
    EXPECT_EQ(mPushes[0].list["isTutorial"].asInt(), 0);
    // For power-ups there is nothing to read: the expected order without "analytics" has already
    // shown that no event came.
    if (!events.empty()) {
      EXPECT_EQ(events[0]["method"].asString(), "navigation_action");
      EXPECT_EQ(events[0]["button_pressed"].asString(), "hint_button");
      EXPECT_EQ(events[0]["from_location"].asString(), "screen_game");
    }
    leaveLevel();
  }
}

// Focus sounds: pressed 140, left or lifted 141, nothing else; never for the character button,
// a disabled button, a react-on-down button or a label.
TEST_F(GameMessagesTest, FocusSoundsOfPlainButtonsOnly) {
  Screen_Game* game = startLevel(levelList(kShort));
  ASSERT_NE(game, nullptr);
  // The level's sound list has no focus sounds; these two tell pressed from released.
  Orvane::SoundManager::teardown();
  // The teardown drops the sound manager's state, so the test's kit has to be set again before the
  // new list is loaded.
  Orvane::SoundManager::setAudioKit(mKit.get());
  ASSERT_TRUE(
      initWith("<SoundList>"
               "<Group id=\"140\"><Sound filename=\"/Test/down.wav\"/></Group>"
               "<Group id=\"141\"><Sound filename=\"/Test/up.wav\"/></Group>"
               "</SoundList>"));
  // mReactOnDown belongs to the push button, hence the cast. It is not checked at run time, so
  // W_Pause has to stay a push button in the layout.
  auto* pause = static_cast<Orvane::Widget_PushButton*>(game->mWidgetMgr->getWidget(Screen_Game::W_Pause));
  Orvane::Widget* character = game->mWidgetMgr->getWidget(Screen_Game::W_CharacterButton);
  Orvane::Widget* label = game->mWidgetMgr->getWidget(Screen_Game::W_Title);
  ASSERT_NE(pause, nullptr);
  ASSERT_NE(character, nullptr);
  ASSERT_NE(label, nullptr);
  pause->setEnabled(true);
  // Enabled, so that its silence can only come from being the character button.
  character->setEnabled(true);
  struct Case {
    const char* name;
    Orvane::Widget* widget;
    bool enabled;
    bool reactOnDown;
    Orvane::FocusEvent event;
    int heard;
  };
  const Case cases[] = {
      {"pressed", pause, true, false, Orvane::FE_DOWN, 140},
      {"left", pause, true, false, Orvane::FE_LEFT, 141},
      {"lifted", pause, true, false, Orvane::FE_UP, 141},
      {"entered", pause, true, false, Orvane::FE_ENTERED, -1},
      {"released still", pause, true, false, Orvane::FE_RELEASED_STAYED, -1},
      {"lost", pause, true, false, Orvane::FE_LOST, -1},
      {"disabled", pause, false, false, Orvane::FE_DOWN, -1},
      {"react on down", pause, true, true, Orvane::FE_DOWN, -1},
      {"character button", character, true, false, Orvane::FE_DOWN, -1},
      {"label", label, true, false, Orvane::FE_DOWN, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each row, so that the disabled row does not silence those after it.
    pause->setEnabled(c.enabled);
    pause->mReactOnDown = c.reactOnDown;
    game->handleFocus(c.widget, c.event);
    // -1 means nothing was heard since the last call: "entered" expects it right after "lifted"
    // gave 141, so an old sound must not be reported again.
    EXPECT_EQ(soundHeard(), c.heard);
  }
}

// Every row of the message table, and a message the screen does not know.
TEST_F(GameMessagesTest, MessageTableEffectsAndResults) {
  Orvane::AchievementManager* achievements = Orvane::AchievementManager::getInstancePtr();
  achievements->loadAchievements(ZC::GAME_DB_ID, "Achievements");
  auto withId = [](const Orvane::Property& id) {
    Orvane::PropertyList list;
    list.setValueForKey("ID", id);
    return list;
  };
  // An empty pushed means no overlay; counters means that the fail and replay counts go back to 0;
  // shared means that the share achievement reaches 100.
  struct Case {
    const char* name;
    int id;
    Orvane::PropertyList list;
    bool consumed;
    int switchCountdown;
    const char* pushed;
    bool counters;
    bool shared;
  };
  // The id may be a number or text, but text counts only when all of it is a number: "11" starts
  // the countdown, "11 then" does nothing.
  const Case cases[] = {
      {"yes to the challenge", Zelvo::MSG_DIALOGUE_YES, withId(Orvane::Property(11)), true, 5, "", false,
       false},
      {"yes to the challenge, as text", Zelvo::MSG_DIALOGUE_YES, withId(Orvane::Property("11")), true, 5, "",
       false, false},
      {"yes with a word", Zelvo::MSG_DIALOGUE_YES, withId(Orvane::Property("11 then")), false, 0, "", false,
       false},
      {"yes without an id", Zelvo::MSG_DIALOGUE_YES, Orvane::PropertyList(), false, 0, "", false, false},
      {"yes to hints", Zelvo::MSG_DIALOGUE_YES, withId(Orvane::Property(23)), false, 0, "push 542", false,
       false},
      {"yes to power-ups", Zelvo::MSG_DIALOGUE_YES, withId(Orvane::Property(24)), false, 0, "push 538", false,
       false},
      {"yes to another", Zelvo::MSG_DIALOGUE_YES, withId(Orvane::Property(17)), false, 0, "", false, false},
      {"no", Zelvo::MSG_DIALOGUE_NO, withId(Orvane::Property(17)), false, 0, "", true, false},
      {"sent", Zelvo::MSG_WEIBO_SENT, Orvane::PropertyList(), false, 0, "", false, true},
      {"shared", Zelvo::MSG_SHARE_DONE, Orvane::PropertyList(), false, 0, "", false, true},
      {"level ready", Zelvo::MSG_LEVEL_READY, Orvane::PropertyList(), false, 0, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen_Game* game = startLevel(levelList(kShort));
    ASSERT_NE(game, nullptr);
    // Put back to 0 and loaded again for each row. Otherwise the 100 left by "sent" would let
    // "shared" pass without doing anything and would fail "level ready".
    achievements->_setDBPercentComplete("ACH_SHARE_WEIBO_CHINA", 0);
    achievements->loadAchievements(ZC::GAME_DB_ID, "Achievements");
    game->mFailCount = 3;
    game->mWinReplayCount = 2;
    mOrder.clear();
    EXPECT_EQ(game->messageRx(message(c.id, c.list)), c.consumed);
    // Read before frame, as an unpaused frame counts it down from 5.
    EXPECT_EQ(game->mLevelSwitchCountdown, c.switchCountdown);
    frame();
    EXPECT_EQ(mOrder, *c.pushed ? std::vector<std::string>{c.pushed} : std::vector<std::string>{});
    if (*c.pushed) {
      EXPECT_EQ(mPushes.at(0).list["isTutorial"].asInt(), 0);
    }
    EXPECT_EQ(game->mFailCount, c.counters ? 0 : 3);
    EXPECT_EQ(game->mWinReplayCount, c.counters ? 0 : 2);
    // Looked up in each pass, because the load above may have replaced the map's entries.
    const auto share = achievements->mAchievementMap.find("ACH_SHARE_WEIBO_CHINA");
    ASSERT_NE(share, achievements->mAchievementMap.end());
    EXPECT_EQ(share->second->percentComplete, c.shared ? 100 : 0);
    leaveLevel();
  }
}

// The power-up answers reach the world's star seeds and magnets.
TEST_F(GameMessagesTest, PowerUpMessagesReachTheWorld) {
  Screen_Game* game = startLevel(levelList(kSeedLevel));
  ASSERT_NE(game, nullptr);
  std::vector<Zelvo::StarSeed*> seeds;
  for (Zelvo::InteractiveObject* object : game->mWorld->mObjects)
    if (object->mType == Zelvo::IOT_StarSeed) seeds.push_back(static_cast<Zelvo::StarSeed*>(object));
  // With no seeds the loop below would check nothing and the test would pass empty.
  ASSERT_FALSE(seeds.empty());
  EXPECT_FALSE(game->messageRx(message(Zelvo::MSG_POWERUP_ABSORBER_USED)));
  for (const Zelvo::StarSeed* seed : seeds) EXPECT_TRUE(seed->mFilmPowerup);
  // Emptied so that the size below counts what the vacuum message added: one for each seed.
  game->mWorld->mPowerups.clear();
  EXPECT_FALSE(game->messageRx(message(Zelvo::MSG_POWERUP_VACUUM_USED)));
  EXPECT_EQ(game->mWorld->mPowerups.size(), seeds.size());
}

// Yes to the challenge switches to its level after five unpaused frames, and never to a
// challenge that is not available or not there.
TEST_F(GameMessagesTest, ChallengeYesSwitchesAfterFiveFrames) {
  struct Case {
    const char* name;
    int challenge;
    bool switches;
  };
  const Case cases[] = {{"available", 1, true}, {"unavailable", 3, false}, {"missing", 99, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen_Game* game = startLevel(levelList(kShort));
    ASSERT_NE(game, nullptr);
    GameSettings::currentLevelChallengeID = c.challenge;
    GameSettings::currentLevelIsChallenge = false;
    Orvane::PropertyList list;
    list.setValueForKey("ID", Orvane::Property(11));
    EXPECT_TRUE(game->messageRx(message(Zelvo::MSG_DIALOGUE_YES, list)));
    // Ten paused frames are twice the countdown, so a countdown that ran during a pause would have
    // switched by now.
    game->mIsPaused = true;
    for (int i = 0; i < 10; ++i) game->update(1.0f / 60, true);
    EXPECT_FALSE(GameSettings::currentLevelIsChallenge);
    game->mIsPaused = false;
    // Four unpaused frames take the countdown from 5 to 1; the single update after them is the
    // fifth and makes the switch.
    for (int i = 0; i < 4; ++i) game->update(1.0f / 60, true);
    EXPECT_FALSE(GameSettings::currentLevelIsChallenge);
    game->update(1.0f / 60, true);
    EXPECT_EQ(GameSettings::currentLevelIsChallenge, c.switches);
    leaveLevel();
  }
}

// The banner offers an available challenge in a dialogue; a missing or unavailable one is not
// offered.
TEST_F(GameMessagesTest, BannerOffersOnlyAnAvailableChallenge) {
  struct Case {
    const char* name;
    int challenge;
    bool offered;
  };
  const Case cases[] = {{"available", 2, true}, {"unavailable", 3, false}, {"missing", 99, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen_Game* game = startLevel(levelList(kShort));
    ASSERT_NE(game, nullptr);
    GameSettings::currentLevelChallengeID = c.challenge;
    Orvane::Widget::WidgetActionRet ret{};
    // Called directly, so the case does not depend on the banner being on view at that moment.
    game->handleEvent(Screen_Game::W_ChallengeBanner, ret,
                      game->mWidgetMgr->getWidget(Screen_Game::W_ChallengeBanner));
    frame();
    auto* dialogue = screen<Zelvo::Screen_Dialogue>(Zelvo::ST_Dialogue);
    // Stops the case when the dialogue is missing, so the pointer is not null in the block below.
    ASSERT_EQ(dialogue != nullptr, c.offered);
    if (c.offered) {
      // The same id that the message table answers with the switch, which is how a yes in this
      // dialogue leads to the challenge.
      EXPECT_EQ(dialogue->mID, 11);
      EXPECT_EQ(dialogue->mHeader, Orvane::TextManager::getString("CHALLENGE_AVAILABLE"));
      EXPECT_EQ(dialogue->mYesText, Orvane::TextManager::getString("TRY_NOW"));
      EXPECT_EQ(dialogue->mNoText, Orvane::TextManager::getString("LITE_UPSELL_MAYBELATER"));
      // The text's key carries the challenge's number, here the 2 of the one case that is offered;
      // another offered case would need its own key.
      EXPECT_EQ(dialogue->mBody, Orvane::TextManager::getString("CHALLENGE_2_DESC"));
    }
    leaveLevel();
  }
}

}  // namespace ZelvoTest
