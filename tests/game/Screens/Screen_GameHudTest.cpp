// The level screen's head-up display on the screen bench, with the build's levels: the title's
// fade, the bells, the flight of a dug-out collectible, a bonus level's countdown and clock, and
// the first level's tip.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "LevelScreenFixture.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/PropertyList.h"
#include "world/World.h"

namespace ZelvoTest {

namespace {

using Zelvo::GameSettings;
using Zelvo::Screen_Game;

// A sixteenth is exact in binary floating point, so summed steps land on limits such as 2.5 s (40
// steps) or 8 s (128 steps) without rounding, and the tests can name the very step on which
// something changes.
constexpr float kScreenGameHudStep = 1.0f / 16.0f;

}  // namespace

// Calls the screen's separate update methods with chosen time steps, so one clock can be moved
// while the others stand still.
class HudTest : public LevelScreenTest {
protected:
  // Advances the bonus timer alone; the title's clock and the world do not move, so a test must
  // set mTitleTime itself.
  static void runBonus(OpenLevelScreen& game, int steps) {
    for (int i = 0; i < steps; ++i) game._updateBonusTimer(kScreenGameHudStep);
  }
  // Compares by address: two textures with the same picture would still count as different.
  static bool holds(const std::vector<Orvane::SharedPtr<Orvane::Texture> >& list, const Orvane::Texture* t) {
    for (const auto& entry : list)
      if (entry.get() == t) return true;
    return false;
  }
};

// The title fades in over 0.15 s and out over the last 0.15 s of its three, waits while the camera
// moves, and hides the title labels when it ends, starting the tip's fade.
TEST_F(HudTest, TitleFadesInHoldsAndFadesOut) {
  OpenLevelScreen& game = start(kHudLevel);
  ASSERT_FLOAT_EQ(game.mTitleTime, Screen_Game::TITLE_DURATION);
  Orvane::Widget_Label* title = game.label(Screen_Game::W_Title);
  Orvane::Widget_Label* shorthand = game.label(Screen_Game::W_Shorthand);
  ASSERT_NE(title, nullptr);
  ASSERT_NE(shorthand, nullptr);
  struct Sample {
    float at;
    int value;
  };
  // Times since the title appeared. At 0.075 s half of the fade has passed, and at 2.925 s half of
  // it is left; 255 / 2 = 127.5 is cut to 127.
  const Sample samples[] = {{0.075f, 127}, {1.5f, 255}, {2.925f, 127}};
  float elapsed = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.at);
    // The method takes a time step, so the time already run is subtracted from the sample's.
    game._updateTitleWidgets(s.at - elapsed);
    elapsed = s.at;
    EXPECT_TRUE(title->mVisible);
    EXPECT_TRUE(shorthand->mVisible);
    // The colour channel fades along with the alpha, not the alpha alone.
    EXPECT_EQ(title->mTextColor.r, s.value);
    EXPECT_EQ(alpha(title->mTextColor), s.value);
    EXPECT_EQ(alpha(shorthand->mTextColor), s.value);
  }
  EXPECT_FALSE(game.mWidgetMgr->getWidget(Screen_Game::W_LevelNumber)->mVisible);

  // The movement has to be queued and then updated once before the controller reports that it is
  // animating.
  game.mCameraController->queueMovement(Orvane::Vector2(0, 0), game.mCamera->getSize(), 1.0f, 0, 0, false);
  game.mCameraController->update(kScreenGameHudStep);
  ASSERT_TRUE(game.mCameraController->isAnimating());
  const float held = game.mTitleTime;
  // With 0.075 s left, a step of 0.5 s would end the title if its clock were running.
  game._updateTitleWidgets(0.5f);
  EXPECT_EQ(game.mTitleTime, held);
  // Both the current movement and the queue must go, or the next title update would be held as
  // well.
  game.mCameraController->endMovement(true);
  game.mCameraController->clearQueue();
  ASSERT_FALSE(game.mCameraController->isAnimating());

  // Cleared first, so that the 0.25 s found below must have been set by the title's end.
  game.mTipFadeTime = 0;
  // Longer than the 0.075 s that remain, so the clock may pass zero; hence the check for at most
  // 0.
  game._updateTitleWidgets(0.1f);
  EXPECT_LE(game.mTitleTime, 0);
  for (int id : {int(Screen_Game::W_Title), int(Screen_Game::W_Shorthand), int(Screen_Game::W_LevelNumber),
                 int(Screen_Game::W_LevelNumberShadow)})
    EXPECT_FALSE(game.mWidgetMgr->getWidget(id)->mVisible) << id;
  EXPECT_FLOAT_EQ(game.mTipFadeTime, 0.25f);
}

// Successes ring from the first bell, failures from the last goal bell; a bell past the goals is
// never touched.
TEST_F(HudTest, BellsCountFromBothEnds) {
  OpenLevelScreen& game = start(kHudLevel);
  Zelvo::GameState* state = game.mWorld->mGameState;
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(state->mStarGoals.size(), 3u);
  // A full copy, because each case cuts the state's own list down to its number of goals.
  const std::vector<Zelvo::GameState::SecondaryGoal> goals = state->mStarGoals;
  struct Case {
    int goals;
    int successes;
    int failures;
    const char* bells;  // per bell: blank, full, destroyed
  };
  // Example: 3 goals with 2 met and 1 failed marks goals 0 and 1 as successes and goal 2 (2 >= 3 -
  // 1) as a failure, giving "ffd". With 2 goals and 1 failed, the second bell breaks and the
  // third, which has no goal, stays blank: "bdb".
  const Case cases[] = {
      {3, 0, 2, "bdd"}, {2, 0, 1, "bdb"}, {3, 2, 1, "ffd"},
      {3, 3, 0, "fff"}, {2, 0, 2, "ddb"}, {1, 1, 0, "fbb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.goals) + " goals, " + std::to_string(c.successes) + " met, " +
                 std::to_string(c.failures) + " failed");
    state->mStarGoals.assign(goals.begin(), goals.begin() + c.goals);
    for (int i = 0; i < c.goals; ++i) {
      state->mStarGoals[size_t(i)].success = i < c.successes;
      state->mStarGoals[size_t(i)].failure = i >= c.goals - c.failures;
    }
    // The same screen serves all the cases, so a bell without a goal would otherwise still show
    // the picture of the case before.
    for (int i = 0; i < 3; ++i)
      game.label(Screen_Game::W_GoalIcon + i)->setBGTexture(game.mGoalIconsBlank[0]);
    game.mStarsCollected = 0;
    game.mGoalFailures = 0;
    game._updateStarCounter();
    for (int i = 0; i < 3; ++i) {
      // A texture found in none of the three lists gives '?', which matches no expected letter and
      // so fails the check.
      const Orvane::Texture* shown = game.label(Screen_Game::W_GoalIcon + i)->mBGTexture.get();
      const char kind = holds(game.mGoalIconsFull, shown)        ? 'f'
                        : holds(game.mGoalIconsDestroyed, shown) ? 'd'
                        : holds(game.mGoalIconsBlank, shown)     ? 'b'
                                                                 : '?';
      EXPECT_EQ(kind, c.bells[i]) << "bell " << i;
    }
    EXPECT_EQ(game.mStarsCollected, c.successes);
    EXPECT_EQ(game.mGoalFailures, c.failures);
  }
  state->mStarGoals = goals;
}

// A collectible dug out at the screen's centre holds there at its size on screen for half a
// second, then flies to the flash and takes the icon's layout size as its two seconds end. Its
// name is logged as text.
TEST_F(HudTest, CollectibleFliesFromWhereItWasDugToTheFlash) {
  struct Case {
    int storyline;
    float lift;
  };
  // The second storyline's flight ends at 1.1 times the flash's y position; x is the same for
  // both.
  const Case cases[] = {{ZC::SL_ZELVO, 1.0f}, {ZC::SL_VROON, 1.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storyline);
    OpenLevelScreen& game = start(kHudLevel);
    // The level's goal sets the storyline as it loads.
    GameSettings::currentStoryline = c.storyline;
    Orvane::Widget_Label* icon = game.label(Screen_Game::W_CollectibleIcon);
    Orvane::Widget_Label* flash = game.label(Screen_Game::W_CollectibleFlash);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(flash, nullptr);
    // Read before the callback, since the flight writes to the icon's mBaseSize and ends at this
    // size.
    const Orvane::Vector2 layoutSize = icon->mBaseSize;
    const Orvane::Vector2 cameraSize = game.mCamera->getSize();
    // The name carries printf conversions: used as a format string it would be altered or read
    // arguments that do not exist. The find lies at the camera's position, which is the screen's
    // centre.
    Zelvo::World::CollectibleCallbackData found = {
        "duck%s%n", game.mCamera->getPosition(), {8, 4}, Orvane::Color(200, 100, 50, 255)};
    // The message must pass the severity filter to reach stderr. The old level is kept and put
    // back, as the setting is static and would outlast this test.
    const int severity = Orvane::Logger::mMinimalSeverityToLog;
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::DEBUG;
    testing::internal::CaptureStderr();
    game._collectibleCallback(&found);
    const std::string log = testing::internal::GetCapturedStderr();
    Orvane::Logger::mMinimalSeverityToLog = severity;
    EXPECT_NE(log.find("GOT COLLECTIBLE 'duck%s%n' !!"), std::string::npos) << log;
    EXPECT_EQ(game.mCollectibleFound, "duck%s%n");
    EXPECT_TRUE(icon->mVisible);
    EXPECT_EQ(icon->mBGColor.g, 100);

    const Orvane::Vector2 centre(kWidth / 2.0f, kHeight / 2.0f);
    // World units become pixels through the camera's view size, with the vertical scale negated.
    const Orvane::Vector2 onScreen(8 / cameraSize.x * kWidth, -4 / cameraSize.y * kHeight);
    const Orvane::Vector2 target(flash->getLocalPosition().x, flash->getLocalPosition().y * c.lift);
    struct Sample {
      float at;
      // The share of the way still to go: 1 where it was dug out, 0 at the flash. Position and
      // size use the same share.
      float p;
      int flashValue;
    };
    // At 1.25 s half of the 1.5 s flight is over. 1 - cos(45°) is about 0.29, so the icon has
    // already covered some 71% of the way.
    const float quarter = 1 - std::cos(float(M_PI) / 4);
    const Sample samples[] = {{0.25f, 1, 127}, {0.5f, 1, 0}, {1.25f, quarter, 0}, {2.0f, 0, 0}};
    float elapsed = 0;
    for (const Sample& s : samples) {
      SCOPED_TRACE(s.at);
      game._updateCollectibleAnimation(s.at - elapsed);
      elapsed = s.at;
      const Orvane::Vector2 at = target + (centre - target) * s.p;
      const Orvane::Vector2 size = layoutSize + (onScreen - layoutSize) * s.p;
      EXPECT_NEAR(icon->getLocalPosition().x, at.x, 0.01f);
      EXPECT_NEAR(icon->getLocalPosition().y, at.y, 0.01f);
      EXPECT_NEAR(icon->mBaseSize.x, size.x, 0.01f);
      EXPECT_NEAR(icon->mBaseSize.y, size.y, 0.01f);
      EXPECT_EQ(alpha(flash->mBGColor), s.flashValue);
    }
    EXPECT_FALSE(flash->mVisible);
    // The four steps (0.25, 0.25, 0.75 and 0.75 s) are exact in binary, so they add up to exactly
    // two seconds and the clock can be compared with 0.
    EXPECT_EQ(game.mCollectibleTime, 0);
  }
}

// "BonusTimer" 7: 3, 2, 1 and "GO" with no digging until 2.5 s, then the clock from 0:07, and time
// is up when eight whole seconds have passed.
TEST_F(HudTest, BonusCountsDownThenRunsTheClock) {
  OpenLevelScreen& game = startBonus();
  game.mBonusTimer = 7;
  Orvane::Widget* catcher = game.mWidgetMgr->getWidget(Screen_Game::W_FingerCatcher);
  Orvane::Widget_Label* title = game.label(Screen_Game::W_Title);
  Orvane::Widget_Label* clock = game.label(Screen_Game::W_BonusClock);
  ASSERT_NE(catcher, nullptr);
  ASSERT_NE(title, nullptr);
  ASSERT_NE(clock, nullptr);

  // While the title still has time left the countdown waits, but digging is already blocked.
  game.mTitleTime = 1;
  game._updateBonusTimer(kScreenGameHudStep);
  EXPECT_FALSE(catcher->mVisible);
  EXPECT_EQ(game.mBonusClock, 0);
  game.mTitleTime = 0;
  struct Sample {
    int steps;  // of 1/16 s
    std::string text;
  };
  // Steps are counted from the countdown's start: 3, 11, 19 and 26 are 0.1875, 0.6875, 1.1875 and
  // 1.625 s.
  const Sample samples[] = {{3, "3"}, {11, "2"}, {19, "1"}, {26, Orvane::TextManager::getString("GO")}};
  int done = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.text);
    runBonus(game, s.steps - done);
    done = s.steps;
    EXPECT_EQ(title->mText, s.text);
    EXPECT_TRUE(title->mVisible);
    EXPECT_FALSE(catcher->mVisible);
  }
  // Step 39 is 2.4375 s, the last one before the limit; the next reaches 2.5 s and opens the
  // level. That step belongs to the countdown, so the clock still reads 0 after it.
  runBonus(game, 39 - done);
  EXPECT_FALSE(catcher->mVisible);
  EXPECT_TRUE(game.mBonusCountdown);
  runBonus(game, 1);
  EXPECT_TRUE(catcher->mVisible);
  EXPECT_FALSE(title->mVisible);
  EXPECT_FALSE(game.mBonusCountdown);
  EXPECT_TRUE(game.mHurryMusicPending);
  EXPECT_EQ(game.mBonusClock, 0);

  // The clock's first step writes its text while the label is still hidden; it shows from the
  // second step on.
  runBonus(game, 1);
  EXPECT_EQ(clock->mText, "0:07");
  EXPECT_FALSE(clock->mVisible);
  runBonus(game, 1);
  EXPECT_TRUE(clock->mVisible);
  // Two steps have already run, so this makes 127, or 7.9375 s. Seven whole seconds are gone and 7
  // - 7 leaves "0:00", yet time is not up until the whole seconds exceed the timer, at step 128.
  runBonus(game, 8 * 16 - 3);
  EXPECT_FLOAT_EQ(game.mBonusClock, 7.9375f);
  EXPECT_FALSE(game.mForceWin);
  EXPECT_EQ(clock->mText, "0:00");
  runBonus(game, 1);
  EXPECT_TRUE(game.mForceWin);
  // The result takes its play time from the clock and its par time from the timer.
  EXPECT_FLOAT_EQ(game.mPlayTime, 8.0f);
  EXPECT_EQ(game.mParTime, 7);
}

// A bonus level the game state calls lost ends as a win, timed by its clock, which then stops.
TEST_F(HudTest, BonusLossEndsAsAWin) {
  OpenLevelScreen& game = startBonus();
  // Skips the countdown, so the clock runs from the first update.
  game.mBonusCountdown = false;
  game.mBonusClock = 3.0f;
  ASSERT_NE(game.mWorld->mGameState, nullptr);
  game.mWorld->mGameState->mLost = true;
  game.update(kScreenGameHudStep, true);
  EXPECT_TRUE(game.mIsWon);
  EXPECT_FALSE(game.mIsLost);
  // The clock takes this update's step before the win is timed, hence 3.0625 s and not 3.
  EXPECT_FLOAT_EQ(game.mPlayTime, 3.0f + kScreenGameHudStep);
  EXPECT_FLOAT_EQ(game.mPlayTime, game.mBonusClock);
  // Further updates after the win must not add to the time.
  for (int i = 0; i < 4; ++i) game.update(kScreenGameHudStep, true);
  EXPECT_FLOAT_EQ(game.mPlayTime, 3.0f + kScreenGameHudStep);
}

// Out-of-range timers end as their numbers say; a huge one shows 1000 minutes.
TEST_F(HudTest, BonusTimerExtremes) {
  struct Case {
    int timer;
    int stepsToEnd;  // -1: not within ten seconds
    const char* firstText;
  };
  // Time is up once the whole seconds passed exceed the timer: for 0 that is 1 > 0 at step 16, for
  // -5 it is 0 > -5 at the first step.
  const Case cases[] = {{0, 16, "0:00"}, {-5, 1, "0:00"}, {1000000000, -1, "1000:40"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    OpenLevelScreen& game = startBonus();
    game.mBonusCountdown = false;
    game.mBonusTimer = c.timer;
    int steps = 0;
    // 160 steps are ten seconds; the bound keeps the huge timer from looping on.
    while (!game.mForceWin && steps < 160) {
      game._updateBonusTimer(kScreenGameHudStep);
      ++steps;
      if (steps == 1) {
        EXPECT_EQ(game.label(Screen_Game::W_BonusClock)->mText, c.firstText);
      }
    }
    EXPECT_EQ(game.mForceWin ? steps : -1, c.stepsToEnd);
  }
}

TEST(BonusClockText, MinutesAndTwoDigitSeconds) {
  struct Case {
    int left;
    const char* text;
  };
  // Negative time shows as zero. Minutes stop at 1000 while the seconds stay the true remainder:
  // 1000000000 s is 16666666 min 40 s, shown as "1000:40".
  const Case cases[] = {
      {75, "1:15"}, {7, "0:07"},       {59, "0:59"},       {60, "1:00"},  {0, "0:00"},
      {-1, "0:00"}, {59999, "999:59"}, {60000, "1000:00"}, {-61, "0:00"}, {1000000000, "1000:40"}};
  for (const Case& c : cases) EXPECT_EQ(Screen_Game::formatBonusClock(c.left), c.text) << c.left;
}

TEST(BonusTimerSetting, WholeNumbersOnly) {
  struct Case {
    const char* value;  // null: absent
    int timer;
  };
  // An absent value or one with other characters in it, such as "12s", gives the default of 7. A
  // whole number out of range is held to plus or minus 1000000000 instead, even one too big for a
  // 32-bit int.
  const Case cases[] = {{nullptr, 7},
                        {"12", 12},
                        {"0", 0},
                        {"-5", -5},
                        {"1000000000", 1000000000},
                        {"abc", 7},
                        {"12s", 7},
                        {"", 7},
                        {"99999999999", 1000000000},
                        {"-99999999999", -1000000000}};
  for (const Case& c : cases) {
    Orvane::PropertyList list;
    if (c.value != nullptr) list.setValueForKey("BonusTimer", Orvane::Property(std::string(c.value)));
    // Streaming a null char pointer is undefined, so the absent case gets a name of its own.
    EXPECT_EQ(Screen_Game::bonusTimerSetting(list), c.timer) << (c.value ? c.value : "absent");
  }
}

// The first level's tip fades in after the title, then the hand goes from its place to the target
// in cycles of 3.75 s, three times; a win fades the tip out.
TEST_F(HudTest, FirstLevelTipCyclesThriceAndFadesOnAWin) {
  OpenLevelScreen& game = start(kHudLevel);
  Orvane::Widget_Label* tip = game.label(Screen_Game::W_Tip);
  Orvane::Widget_Label* hand = game.label(Screen_Game::W_Hand);
  ASSERT_NE(tip, nullptr);
  ASSERT_NE(hand, nullptr);
  ASSERT_TRUE(tip->mVisible);
  ASSERT_TRUE(hand->mVisible);
  EXPECT_EQ(alpha(hand->mBGColor), 0);
  // The first cycle starts 0.625 s in, with 3.125 s of its 3.75 s left.
  EXPECT_FLOAT_EQ(game.mTipTime, 3.125f);
  const Orvane::Vector2 from = game.mTipFrom;
  const Orvane::Vector2 to = game.mTipTo;
  // If both places had the same x, the horizontal checks below would pass without any movement.
  EXPECT_NE(from.x, to.x);

  // Sets by hand the state in which the title has gone and the tip's 0.25 s fade is about to
  // begin.
  game.mTitleTime = 0;
  game.mPlayTime = 2;
  game.mTipFadeTime = 0.25f;
  game._updateSpecialAnimations(0.125f);
  EXPECT_EQ(alpha(tip->mTextColor), 127);
  EXPECT_EQ(alpha(hand->mBGColor), 127);
  game._updateSpecialAnimations(0.125f);
  EXPECT_EQ(alpha(tip->mTextColor), 255);
  // The hand's cycle does not run while the tip fades in.
  EXPECT_FLOAT_EQ(game.mTipTime, 3.125f);

  // The cycle's clock restarts at 3.75 s once it has run out.
  struct Sample {
    float dt;
    float tipTime;
    int handAlpha;
    float p;  // from the target (0) to the hand's place (1)
    int cycles;
  };
  // The move takes the 2 s between 2.875 and 0.875 s left, with a cosine ease. At 2.5 s left, (2.5
  // - 0.875) / 2 = 0.8125 of it remains, which the ease turns into about 0.92 of the distance. The
  // fourth step overshoots zero by 0.125 s; the overshoot is dropped, not carried into the next
  // cycle.
  const Sample samples[] = {
      {0.625f, 2.5f, 255, 0.5f - 0.5f * std::cos(0.8125f * float(M_PI)), 0},
      {0.625f, 1.875f, 255, 0.5f, 0},
      {1.5f, 0.375f, 127, 0, 0},
      {0.5f, 3.75f, 0, 1, 1},
      {0.375f, 3.375f, 128, 1, 1},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.tipTime);
    game._updateSpecialAnimations(s.dt);
    EXPECT_NEAR(game.mTipTime, s.tipTime, 1e-4f);
    EXPECT_EQ(alpha(hand->mBGColor), s.handAlpha);
    EXPECT_NEAR(hand->getLocalPosition().x, to.x + (from.x - to.x) * s.p, 0.01f);
    EXPECT_NEAR(hand->getLocalPosition().y, to.y + (from.y - to.y) * s.p, 0.01f);
    EXPECT_EQ(game.mTipCycles, s.cycles);
  }
  // The limit of 400 steps, 25 s, makes a counter that stands still fail the check below rather
  // than hang the test.
  for (int i = 0; i < 400 && game.mTipCycles < 3; ++i) game._updateSpecialAnimations(kScreenGameHudStep);
  EXPECT_EQ(game.mTipCycles, 3);
  // The step that completes the third cycle leaves the hand up; the update after it hides both
  // widgets.
  EXPECT_TRUE(hand->mVisible);
  game._updateSpecialAnimations(kScreenGameHudStep);
  EXPECT_FALSE(tip->mVisible);
  EXPECT_FALSE(hand->mVisible);
  const float stopped = game.mTipTime;
  // A whole second, to show that the clock has stopped for good.
  game._updateSpecialAnimations(1.0f);
  EXPECT_EQ(game.mTipTime, stopped);

  // With the cycles back at 0 the tip counts as unfinished again, so the win is what ends it. The
  // same 0.25 s fade now runs downwards.
  game.mTipCycles = 0;
  game.mIsWon = true;
  game.mTipFadeTime = 0.25f;
  game._updateSpecialAnimations(0.125f);
  EXPECT_EQ(alpha(tip->mTextColor), 127);
  game._updateSpecialAnimations(0.125f);
  EXPECT_EQ(alpha(tip->mTextColor), 0);
  EXPECT_EQ(alpha(hand->mBGColor), 0);
}

// Only the first storyline's first pack teaches, on its levels 0 and 20.
TEST_F(HudTest, TipShowsOnlyOnTheTeachingLevels) {
  struct Case {
    int storyline;
    int pack;
    int level;
    bool shown;
  };
  const Case cases[] = {{ZC::SL_ZELVO, 0, 0, true},
                        {ZC::SL_ZELVO, 0, 20, true},
                        {ZC::SL_ZELVO, 0, 1, false},
                        {ZC::SL_ZELVO, 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.storyline) + " " + std::to_string(c.pack) + "-" + std::to_string(c.level));
    // The tip follows these settings and not the level file, which is the same in each case. They
    // must be set before the level opens, as the checks come with no update in between.
    GameSettings::currentStoryline = c.storyline;
    GameSettings::currentLevelPackIndex = c.pack;
    GameSettings::currentLevelIndex = c.level;
    OpenLevelScreen& game = start(kHudLevel);
    EXPECT_EQ(game.mWidgetMgr->getWidget(Screen_Game::W_Tip)->mVisible, c.shown);
    EXPECT_EQ(game.mWidgetMgr->getWidget(Screen_Game::W_Hand)->mVisible, c.shown);
    EXPECT_EQ(game.mTipTime > 0, c.shown);
  }
}

}  // namespace ZelvoTest
