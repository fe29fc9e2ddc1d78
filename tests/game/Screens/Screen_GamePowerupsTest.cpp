// The power-ups of a level over the shipped game database: the bought and unlocked flags and their
// queries, the unlocks read at every load, and what the level title decides: the dialogue that
// offers power-ups after every third won replay, and the tip that unlocks a power-up on the level
// that introduces it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Animation/AnimationTypes.h"
#include "game/GameMessages.h"
#include "GameResultsFixture.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "LevelScreenFixture.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/Screen_Dialogue.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "world/World.h"

namespace ZelvoTest {

namespace {
constexpr float kScreenGamePowerupsFrame = 1.0f / 60.0f;
const char* const kHudKey = "/Zelvo/Levels/hud_test";

void exec(const std::string& sql) {
  EXPECT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql)) << sql;
}

int storedUnlock(int kind) {
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "Unlock", "PowerUpInfo", "ID = ?", "",
                               Orvane::SQLBindings{kind});
  return row.next() ? row.getIntAtIndex(0) : -1;
}
}  // namespace

class PowerupTest : public LevelScreenTest {
protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(loadShippedDatabase());
    exec("CREATE TABLE PowerUpShipped AS SELECT * FROM PowerUpInfo");
  }
  void TearDown() override {
    Zelvo::GameSettings::currentLevelPackIndex = 0;
    Zelvo::GameSettings::currentLevelIndex = 0;
    LevelScreenTest::TearDown();
  }

  // The level's row, as the title reads it.
  static void levelRow(const std::string& key, int stars, int timesPlayed) {
    dropLevelRow(key);
    EXPECT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID,
        "INSERT INTO LevelInfo (Name, Filename, PackName, Stars, TimesPlayed) VALUES (?, ?, 'LP_TEST', ?, ?)",
        Orvane::SQLBindings{std::string("TEST_") + key, key, stars, timesPlayed}));
  }
  static void dropLevelRow(const std::string& key) {
    EXPECT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "DELETE FROM LevelInfo WHERE Filename = ?", Orvane::SQLBindings{key}));
  }

  // The title's first frame; the screens it pushed are let in, remembered and popped again.
  void titleFrame(OpenLevelScreen& game) {
    ASSERT_FALSE(game.mCameraController->isAnimating());
    mHintBooks.clear();
    mDialogue = Dialogue();
    game.mTitleTime = Zelvo::Screen_Game::TITLE_DURATION;
    game._updateTitleWidgets(kScreenGamePowerupsFrame);
    settle();
    if (const auto* dialogue = screen<Zelvo::Screen_Dialogue>(Zelvo::ST_Dialogue))
      mDialogue = {true, dialogue->mID, dialogue->mDialogueType, dialogue->mHeader, dialogue->mBody};
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }

  struct Dialogue {
    bool shown = false;
    int id = 0;
    int type = 0;
    std::string header;
    std::string body;
  };
  Dialogue mDialogue;
  std::vector<Orvane::PropertyList> mHintBooks;

private:
  // The hint book records what it was opened with.
  Orvane::GameScreen* standIn(unsigned int name) override {
    return name == Zelvo::ST_HintBookShowOverlay ? new ResultsScreen(mLog, mHintBooks, name) : nullptr;
  }
};

// A kind is bought for 1 to 4 only; 0 takes the flag but reads as not bought; unlocks read for the
// three power-ups only.
TEST_F(PowerupTest, FlagQueries) {
  OpenLevelScreen& game = start(kHudLevel);
  for (int set = -1; set <= 5; ++set) {
    SCOPED_TRACE(set);
    for (bool& bought : game.mPropsHasUse) bought = false;
    game.setPropsHasUseAtIndex(set);
    for (int kind = -1; kind <= 5; ++kind)
      EXPECT_EQ(game.isPropsHasUseAtIndex(kind), kind == set && kind >= 1 && kind <= 4) << kind;
    EXPECT_EQ(game.mPropsHasUse[0], set == 0);
  }
  for (bool& unlocked : game.mPropsUnlocked) unlocked = true;
  for (int kind = -1; kind <= 5; ++kind)
    EXPECT_EQ(game.isPropsUnlockedAtIndex(kind), kind >= 2 && kind <= 4) << kind;
}

// The unlocks come from the power-up rows at every load; only a whole 1 unlocks, and the hint's
// row (type 0) is no power-up.
TEST_F(PowerupTest, UnlocksReadAtLoad) {
  struct Case {
    const char* name;
    std::vector<std::string> sql;
    bool unlocked[5];
  };
  const Case cases[] = {
      {"as shipped", {}, {false, false, false, false, false}},
      {"magnet and immunity",
       {"UPDATE PowerUpInfo SET Unlock = 1 WHERE ID IN (2, 4)"},
       {false, false, true, false, true}},
      {"the hint's row", {"UPDATE PowerUpInfo SET Unlock = 1"}, {false, false, true, true, true}},
      {"NULL, text and 2",
       {"UPDATE PowerUpInfo SET Unlock = NULL WHERE ID = 2",
        "UPDATE PowerUpInfo SET Unlock = 'yes' WHERE ID = 3",
        "UPDATE PowerUpInfo SET Unlock = 2 WHERE ID = 4",
        "INSERT INTO PowerUpInfo (ID, Type, Unlock) VALUES (7, 1, 1), (-1, 1, 1)"},
       {false, false, false, false, false}},
      {"no rows", {"DELETE FROM PowerUpInfo"}, {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DROP TABLE PowerUpInfo");
    exec("CREATE TABLE PowerUpInfo AS SELECT * FROM PowerUpShipped");
    for (const std::string& sql : c.sql) exec(sql);
    OpenLevelScreen& game = start(kHudLevel);
    for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(game.mPropsUnlocked[kind], c.unlocked[kind]) << kind;
  }
}

// Every third won replay offers the power-ups while the level lacks stars: the analytics event,
// then dialogue 24 of type 8 with the text and no header. Never on a bonus level, without the row,
// with all stars, or between the thirds.
TEST_F(PowerupTest, DialogueAfterEveryThirdWonReplay) {
  struct Case {
    const char* name;
    int replays;
    int stars;  // -1: no row
    bool bonus;
    bool offered;
  };
  const Case cases[] = {
      {"third replay, two stars", 3, 2, false, true},
      {"sixth replay, no star", 6, 0, false, true},
      {"all stars", 3, 3, false, false},
      {"no row", 3, -1, false, false},
      {"no replay", 0, 2, false, false},
      {"second replay", 2, 2, false, false},
      {"a bonus level", 3, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenLevelScreen& game = start(kHudLevel);
    dropLevelRow(kHudKey);
    if (c.stars >= 0) levelRow(kHudKey, c.stars, 5);
    game.mWorld->mIsBonusLevel = c.bonus;
    game.mWinReplayCount = c.replays;
    MessageLog events(Zelvo::MSG_ANALYTICS_EVENT);
    titleFrame(game);
    int asked = 0;
    for (const Orvane::PropertyList& event : events.mLists) {
      if (event["method"].asString() != "is_need_power") continue;
      ++asked;
      EXPECT_EQ(event["button_pressed"].asString(), "NONE");
      EXPECT_EQ(event["from_location"].asString(), "screen_game");
    }
    EXPECT_EQ(asked, c.offered ? 1 : 0);
    ASSERT_EQ(mDialogue.shown, c.offered);
    if (!c.offered) continue;
    EXPECT_EQ(mDialogue.id, 24);
    EXPECT_EQ(mDialogue.type, Zelvo::DT_UsePowerup);
    EXPECT_EQ(mDialogue.header, "");
    EXPECT_EQ(mDialogue.body, Orvane::TextManager::getString("POWERUP_LOST_THREETIME"));
    EXPECT_NE(mDialogue.body, "");
  }
}

// The first play of the level that introduces a power-up unlocks it, stores the unlock and opens
// the hint book on its tip; a stored unlock is never lowered, and a key with a quote finds its row.
TEST_F(PowerupTest, UnlockTipOnTheIntroducingLevel) {
  struct Case {
    const char* name;
    int pack;
    int level;
    int timesPlayed;
    const char* key;
    bool bonus;
    int tip;  // 0: none; else the TipType and the kind tip + 1
  };
  const Case cases[] = {
      {"magnet, first play", 0, 1, 1, kHudKey, false, 1},
      {"magnet, second play", 0, 1, 2, kHudKey, false, 0},
      {"magnet, never played", 0, 1, 0, kHudKey, false, 0},
      {"prefill", 0, 7, 1, kHudKey, false, 2},
      {"immunity", 1, 0, 1, kHudKey, false, 3},
      {"another level", 0, 2, 1, kHudKey, false, 0},
      {"a bonus level", 1, 0, 1, kHudKey, true, 0},
      {"a key with a quote", 0, 1, 1, "/Zelvo/Levels/it's", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("UPDATE PowerUpInfo SET Unlock = 0");
    OpenLevelScreen& game = start(kHudLevel);
    // Unlocked earlier, but not known to this screen: the write-back must keep it.
    exec("UPDATE PowerUpInfo SET Unlock = 1 WHERE ID = 4");
    levelRow(c.key, 0, c.timesPlayed);
    game.mLevelPath = std::string(c.key) + ".png";
    game.mWorld->mIsBonusLevel = c.bonus;
    Zelvo::GameSettings::currentLevelPackIndex = c.pack;
    Zelvo::GameSettings::currentLevelIndex = c.level;
    titleFrame(game);
    ASSERT_EQ(mHintBooks.size(), c.tip == 0 ? 0u : 1u);
    for (int kind = 2; kind <= 4; ++kind) {
      const bool unlocked = kind == c.tip + 1 || kind == 4;
      EXPECT_EQ(storedUnlock(kind), unlocked ? 1 : 0) << kind;
      EXPECT_EQ(game.isPropsUnlockedAtIndex(kind), c.tip != 0 && kind == c.tip + 1) << kind;
    }
    if (c.tip != 0) {
      EXPECT_EQ(mHintBooks[0]["TipType"].asInt(), c.tip);
    }
  }
}

// A power-up the player has already met is not introduced again where another storyline's level
// stands at the same place (the second storyline's 1-2 is pack 0, level 1 too): no hint book, no
// tutorial, the stored unlock kept.
TEST_F(PowerupTest, AKnownPowerUpIsNotIntroducedAgain) {
  exec("UPDATE PowerUpInfo SET Unlock = 0");
  exec("UPDATE PowerUpInfo SET Unlock = 1 WHERE ID = 2");
  OpenLevelScreen& game = start(kHudLevel);
  levelRow(kHudKey, 0, 1);
  game.mLevelPath = std::string(kHudKey) + ".png";
  Zelvo::GameSettings::currentLevelPackIndex = 0;
  Zelvo::GameSettings::currentLevelIndex = 1;
  titleFrame(game);
  EXPECT_TRUE(mHintBooks.empty());
  EXPECT_FALSE(game.mIsTutorial);
  EXPECT_EQ(storedUnlock(2), 1);
  EXPECT_TRUE(game.isPropsUnlockedAtIndex(2));
}

// What was bought reads as bought until the level is tried again; the hints stay owned, with the
// free-hint button, through a restart and a replay after a loss.
TEST_F(PowerupTest, BoughtUntilTheNextTry) {
  struct Case {
    const char* name;
    bool restartButton;
  };
  for (const Case& c : {Case{"restart button", true}, Case{"replay after a loss", false}}) {
    SCOPED_TRACE(c.name);
    OpenLevelScreen& game = start(kHudLevel);
    for (int kind : {1, 2, 3, 4}) game.setPropsHasUseAtIndex(kind);
    game.showFreeButton();
    for (int kind : {1, 2, 3, 4}) EXPECT_TRUE(game.isPropsHasUseAtIndex(kind)) << kind;
    if (c.restartButton)
      game._restartPressed();
    else
      game.replayLevel(false);
    for (int kind : {2, 3, 4}) EXPECT_FALSE(game.isPropsHasUseAtIndex(kind)) << kind;
    for (int i = 0; i < 400 && (game.mRestartTransition != nullptr || !game.finishedLoading()); ++i)
      game.update(kScreenGamePowerupsFrame, true);
    ASSERT_TRUE(game.finishedLoading());
    EXPECT_TRUE(game.isPropsHasUseAtIndex(1));
    for (int kind : {2, 3, 4}) EXPECT_FALSE(game.isPropsHasUseAtIndex(kind)) << kind;
    const Orvane::Widget* hints = game.mWidgetMgr->getWidget(Zelvo::Screen_Game::W_Hints);
    const Orvane::Widget* freeHint = game.mWidgetMgr->getWidget(Zelvo::Screen_Game::W_FreeHint);
    ASSERT_NE(hints, nullptr);
    ASSERT_NE(freeHint, nullptr);
    EXPECT_FALSE(hints->mVisible);
    EXPECT_TRUE(freeHint->mVisible);
    EXPECT_TRUE(freeHint->mEnabled);
  }
}

// A screen without a world or a layout takes the power-up messages and a whole cut-in group: the
// prefill's end fills no world, and the group still ends with its last kind.
TEST_F(PowerupTest, NoWorldNoLayout) {
  OpenLevelScreen bare;
  for (int id :
       {Zelvo::MSG_POWERUP_VACUUM_USED, Zelvo::MSG_POWERUP_ABSORBER_USED, Zelvo::MSG_POWERUP_DROPPER_USED})
    EXPECT_FALSE(bare.messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, Orvane::PropertyList()))) << id;
  bare.showCutinAnimaiton({ZC::PT_PREFILL, ZC::PT_METALLIC});
  for (int i = 0; i < 30; ++i) bare._updateCutin(kScreenGamePowerupsFrame);
  ASSERT_TRUE(bare.mCutinStarted[ZC::PT_PREFILL]);
  ASSERT_TRUE(bare.mCutinStarted[ZC::PT_METALLIC]);
  EXPECT_TRUE(bare.mIsPaused);
  Orvane::AnimationCallbackParameters done = {nullptr, -1, Orvane::AET_Finished};
  bare._animationPowerupCallback3(&done);
  EXPECT_TRUE(bare.mIsPaused);
  bare._animationPowerupCallback2(&done);
  EXPECT_FALSE(bare.mIsPaused);
  EXPECT_TRUE(bare.mCutinKinds.empty());
}

}  // namespace ZelvoTest
