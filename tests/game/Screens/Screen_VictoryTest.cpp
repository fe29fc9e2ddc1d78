// The level-results screen on the screen bench: its coin table, the timed sequence (flights,
// pops, slides, fades), leaving by each button and the back key, the borrowed character, and
// its music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "IO/PlatformManager.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "screens/ingame/Screen_Victory.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "VictoryFixture.h"

namespace ZelvoTest {
namespace {

// The expected delays follow one pattern: the first coin waits 0.5, 0.9 or 1.3 s for one, two or
// three stars, whatever the earlier result was, and each further coin waits 0.3 s more. So 30
// coins with three stars give 1.3, 1.6 and 1.9, while 20 coins with an earlier star give 1.3 and
// 1.6 on the second and third coin. The ids form pairs, 130 with 131, 132 with 133 and 134 with
// 135, and flights are looked up on the even ones.
TEST_F(VictoryTest, TheCoinTableShowsHidesAndFliesTheCoinsOfTheResult) {
  struct Case {
    int coins, stars, prev;
    std::vector<int> shown;           // of 130 to 135
    std::vector<float> flightDelays;  // of 130, 132, 134; negative: no flight
  };
  // Zero coins do not mean one fixed picture: three stars with none before show nothing of the
  // six, two stars repeated show 135, and no stars at all show the three odd widgets.
  const std::vector<Case> cases = {
      {30, 3, 0, {130, 132, 134}, {1.3f, 1.6f, 1.9f}},
      {20, 3, 1, {132, 134}, {-1, 1.3f, 1.6f}},
      {10, 3, 2, {134}, {-1, -1, 1.3f}},
      {10, 1, 0, {130, 133, 135}, {0.5f, -1, -1}},
      {20, 2, 0, {130, 132, 135}, {0.9f, 1.2f, -1}},
      {0, 2, 3, {}, {-1, -1, -1}},
      {0, 2, 2, {135}, {-1, -1, -1}},
      {0, 0, 0, {131, 133, 135}, {-1, -1, -1}},
      {0, 3, 0, {}, {-1, -1, -1}},
      // No result gives these: the layout's own visibility stays.
      {40, 3, 0, {130, 131, 132, 133, 134, 135}, {-1, -1, -1}},
      {20, 1, 0, {130, 131, 132, 133, 134, 135}, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("coins " + std::to_string(c.coins) + " stars " + std::to_string(c.stars) + " prev " +
                 std::to_string(c.prev));
    // The helper takes the stars first and the coins second, the reverse of the table's columns;
    // both are plain ints, so swapping them would still compile.
    Screen_Victory& v = open(results(c.stars, c.coins, c.prev));
    // All six ids are compared, so a widget that should be hidden but stays visible fails the case
    // just like a missing one.
    for (int id = 130; id <= 135; ++id)
      EXPECT_EQ(widget(v, id)->mVisible, std::count(c.shown.begin(), c.shown.end(), id) == 1) << id;
    for (int j = 0; j < 3; ++j) {
      // The lookup uses find, so asking about a coin without a flight leaves the screen's own map
      // as it was.
      auto flight = v.mCoinFlights.find(widget(v, 130 + 2 * j));
      if (c.flightDelays[j] < 0) {
        EXPECT_EQ(flight, v.mCoinFlights.end()) << 130 + 2 * j;
        continue;
      }
      // This has to be an assertion, since the next line reads through the iterator and must not
      // do so at the end of the map.
      ASSERT_NE(flight, v.mCoinFlights.end()) << 130 + 2 * j;
      EXPECT_NEAR(flight->second.delay, c.flightDelays[j], 1e-4f) << 130 + 2 * j;
    }
    // With a balance of 200, a result of 30 coins starts at 170. The subtraction holds for amounts
    // outside the table too: 40 gives 160, although no coin will fly.
    EXPECT_EQ(counter(v), std::to_string(200 - c.coins)) << "the counter starts below the balance";
    // Each round takes its screen off the stack and lets the change settle before the next open,
    // so that the cases do not pile up on each other. The reference v must not be used after this.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// B = 0.9 s: the coins set off at 1.6, 1.9 and 2.2 s and land one second later each.
TEST_F(VictoryTest, ThreeCoinsLandInTurnAndTheCounterEndsAtTheBalance) {
  Screen_Victory& v = open(results(3, 30));
  const float arrivals[] = {2.6f, 2.9f, 3.2f};
  // A value of -1 marks a coin that has not landed yet, which also makes sure that each landing is
  // recorded once.
  std::vector<float> landed(3, -1);
  std::vector<std::string> counts;
  float t = 0;
  // Four seconds outlast the last landing at 3.2 s, so a coin that is merely late still gets a
  // time and fails on the comparison below.
  while (t < 4.0f) {
    v.update(kFrame, true);
    t += kFrame;
    for (int j = 0; j < 3; ++j)
      if (landed[j] < 0 && !widget(v, 130 + 2 * j)->mVisible) {
        // A coin counts as landed in the frame in which its widget turns invisible. The counter is
        // read in that same frame, so a counter that lags behind its coin would show up in the
        // list.
        landed[j] = t;
        counts.push_back(counter(v));
      }
  }
  // Time is sampled at frame ends, so a landing is seen up to a frame late; half a frame more
  // covers the rounding of the summed steps.
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(landed[j], arrivals[j], 1.5f * kFrame) << j;
  // The counter starts at 200 - 30 = 170 and gains 10 per landing. The landings are 0.3 s apart,
  // many frames, so the list is in landing order.
  EXPECT_EQ(counts, (std::vector<std::string>{"180", "190", "200"}));
  EXPECT_EQ(counter(v), std::to_string(Zelvo::GameSettings::getCoins()));
}

TEST_F(VictoryTest, MoreCoinsThanTheTableKnowsFlyNowhere) {
  Screen_Victory& v = open(results(3, 40));
  // Five seconds is well past 3.2 s, when the last coin of a full result would have landed, so the
  // 160 below is the final value and not a stage on the way.
  run(v, 5.0f);
  EXPECT_EQ(counter(v), "160");
}

TEST_F(VictoryTest, StarsOutsideTheirRangeAreClamped) {
  struct Case {
    int given, kept;
  };
  // One value above the range, one below and one inside; the same number goes in as the earlier
  // stars, so both fields have to be clamped on their own.
  for (const Case& c : {Case{7, 3}, Case{-2, 0}, Case{2, 2}}) {
    // The screen is not pushed here: reading the property list alone must already clamp, without a
    // layout or an update.
    Screen_Victory v;
    v.loadPropertyList(results(c.given, 0, c.given));
    EXPECT_EQ(v.mStars, c.kept) << c.given;
    EXPECT_EQ(v.mPrevStars, c.kept) << c.given;
  }
}

// A star's ring comes once, whether its pop's peak lasts several frames or one long frame
// jumps past the whole pop.
TEST_F(VictoryTest, AStarPopsWithOneRingAtAnyFrameRate) {
  // At 0.45 s the loop makes just two updates, at t = 0 and t = 0.45, so the first one covers
  // nearly half a second at once. At 1/60 s the same stretch takes about thirty updates.
  for (float step : {1.0f / 60.0f, 1.0f / 30.0f, 0.45f}) {
    SCOPED_TRACE(step);
    Screen_Victory& v = open(results(1, 0));
    ASSERT_EQ(v.mParticles->mLiveCount, 0);
    int rings = 0;
    for (float t = 0; t < 0.5f; t += step) {
      const int before = v.mParticles->mLiveCount;
      v.update(step, true);
      // Only rises of the live count are added up. Particles that expire lower the count, and
      // without the clamp to 0 their end would cancel the ring that was counted before.
      rings += std::max(0, v.mParticles->mLiveCount - before);
    }
    EXPECT_EQ(rings, 1);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(VictoryTest, ADecorationThatEndsBeforeItStartsShowsItsEndState) {
  Screen_Victory& v = open(results(2, 0));
  // No update is made between opening and these checks, so the end state has to be in place as
  // soon as the screen is up. A widget whose timer has already run out gets no later step that
  // could correct its opacity.
  for (int id : {100, 101, 113}) {
    SCOPED_TRACE(id);
    EXPECT_LE(v.mWidgetAnimations[widget(v, id)].timer, 0.0f);
    EXPECT_FLOAT_EQ(widget(v, id)->mFade, 1.0f) << "shown, not left at opacity 0";
  }
  // 114 still runs the last part of its fade-in, and ends opaque.
  EXPECT_GT(v.mWidgetAnimations[widget(v, 114)].timer, 0.0f);
  EXPECT_LT(widget(v, 114)->mFade, 1.0f);
  // Three seconds are ample for what is left of the fade; the value must then be exactly opaque
  // and not stop one step short.
  run(v, 3.0f);
  EXPECT_FLOAT_EQ(widget(v, 114)->mFade, 1.0f);
}

TEST_F(VictoryTest, ButtonsSlideInFromTheirNearestEdge) {
  Screen_Victory& v = open(results(3, 0));
  const Orvane::Vector2 screenSize = Orvane::ScreenCoord::sScreenSize;
  struct Case {
    int id;
    Orvane::Vector2 away;  // start position minus home, in half screens
  };
  // The offsets count half screens: 300 starts half a width to the left of home and 302 half a
  // width to the right, while 301 and 304 start 1.5 halves, or three quarters of the height, away
  // along y.
  const std::vector<Case> cases = {{300, {-1, 0}}, {302, {1, 0}}, {301, {0, 1.5f}}, {304, {0, 1.5f}}};
  std::vector<Orvane::Vector2> homes;
  // The homes come from the animation entries and not from the widgets, whose own positions are
  // moved by the slide from the first update on.
  for (const Case& c : cases) homes.push_back(v.mWidgetAnimations[widget(v, c.id)].home);
  // One frame is far shorter than the wait before the slide, so it puts the buttons at their start
  // positions without yet moving them towards home.
  v.update(kFrame, true);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Orvane::Vector2 at = widget(v, cases[i].id)->getLocalPosition();
    EXPECT_NEAR(at.x - homes[i].x, cases[i].away.x * screenSize.x / 2, 0.01f) << cases[i].id;
    EXPECT_NEAR(at.y - homes[i].y, cases[i].away.y * screenSize.y / 2, 0.01f) << cases[i].id;
  }
  // B + 0.7 + 0.3 s of slide after the 0.3 s of slack: 2.2 s.
  run(v, 2.1f);
  EXPECT_GT(std::fabs(widget(v, 300)->getLocalPosition().x - homes[0].x), 0.0f) << "still on its way";
  run(v, 0.2f);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_NEAR(widget(v, cases[i].id)->getLocalPosition().x, homes[i].x, 1e-3f) << cases[i].id;
    EXPECT_NEAR(widget(v, cases[i].id)->getLocalPosition().y, homes[i].y, 1e-3f) << cases[i].id;
  }
}

// The four score labels carry the result's numbers and come in with their captions.
TEST_F(VictoryTest, ScoreLabelsShowTheResultAndFadeInWithTheCaptions) {
  // The three parts are set apart from each other in size, so a label showing the wrong part
  // cannot pass; the total must be 1250 + 2000 + 35 = 3285.
  Orvane::PropertyList list = results(2, 20);
  list.setValueForKey("ScoreTime", Orvane::Property(1250));
  list.setValueForKey("ScoreStars", Orvane::Property(2000));
  list.setValueForKey("ScoreOverflow", Orvane::Property(35));
  Screen_Victory& v = open(list);
  const struct {
    int id;
    const char* text;
  } cases[] = {{150, "1250"}, {151, "2000"}, {152, "35"}, {153, "3285"}};
  for (const auto& c : cases) {
    auto* label = static_cast<Orvane::Widget_Label*>(widget(v, c.id));
    ASSERT_NE(label, nullptr) << c.id;
    EXPECT_EQ(label->mText, c.text) << c.id;
  }
  // B = 0.1 * 2 + 0.3 = 0.5, the delay B + 0.4: the fade starts 1.2 s after loading (delay + 0.3)
  // and lasts 0.3 s.
  run(v, 1.1f);
  for (int id : {140, 150, 153}) EXPECT_NEAR(widget(v, id)->mFade, 0.0f, 1e-4f) << id;
  run(v, 0.5f);
  for (int id : {140, 150, 153}) EXPECT_NEAR(widget(v, id)->mFade, 1.0f, 1e-4f) << id;
}

TEST_F(VictoryTest, ScoreTextsAreLowerInTheLanguagesThatNeedIt) {
  struct Case {
    Orvane::Language language;
    float factor;
  };
  // The sizes measured here, before the language is changed, are the reference for the loop below.
  // Two captions and two numbers are taken, in the same id order there.
  std::vector<Orvane::Vector2> english;
  {
    Screen_Victory& v = open(results(1, 0));
    for (int id : {140, 143, 150, 153}) english.push_back(widget(v, id)->mBaseSize);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
  // Only the height shrinks: a label 100 high must become 67.5 high at the same width. The last
  // case has the factor 1 and shows that a change of language alone does not alter the size.
  for (const Case& c : {Case{Orvane::JAPANESE, 0.675f}, Case{Orvane::CZECH, 0.675f},
                        Case{Orvane::CHINESE_TRADITIONAL, 0.675f}, Case{Orvane::FRENCH_NTSC, 1.0f}}) {
    SCOPED_TRACE(c.language);
    // The language must be set before the screen opens, because the sizes are compared right after
    // opening, with no update in between.
    Orvane::TextManager::mCurrentLanguage = c.language;
    Screen_Victory& v = open(results(1, 0));
    int i = 0;
    for (int id : {140, 143, 150, 153}) {
      EXPECT_NEAR(widget(v, id)->mBaseSize.y, english[i].y * c.factor, 0.01f) << id;
      EXPECT_NEAR(widget(v, id)->mBaseSize.x, english[i].x, 0.01f) << id;
      ++i;
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(VictoryTest, ALayoutThatFailsLeavesNothingRunningButTheBackKeyLeaves) {
  // The markup breaks off inside a tag, so it cannot be parsed and the screen has to come up
  // without its widgets.
  serveLayout(kLayoutPath, "<Widgets><Widget");
  Zelvo::GameSettings::currentLevelPackName = "LP_VROON_1";
  // Three stars and 30 coins would start three flights with a working layout, so the empty maps
  // below are due to the failed one and not to a poor result.
  Screen_Victory& v = open(results(3, 30));
  EXPECT_TRUE(v.mWidgetAnimations.empty());
  EXPECT_TRUE(v.mCoinFlights.empty());
  v.backKeyPressed();
  settle();
  EXPECT_TRUE(asked(Zelvo::ST_LevelSelect)) << "the second storyline's first pack is open";
}

TEST_F(VictoryTest, OnlyTheFirstBackPressLeavesAndWhereToDependsOnTheLevel) {
  struct Case {
    const char* name;
    bool bonus, weekly, secret;
    const char* pack;
    unsigned int expected;  // 0: stays
  };
  // The bonus and weekly flags travel in the property list, the secret flag and the pack name in
  // the global settings. The pack name of the last case, quotes included, matches no pack, so
  // there is nowhere to go and the results stay on top.
  const std::vector<Case> cases = {
      {"bonus", true, false, false, "LP_ONE", Zelvo::ST_LevelSelect},
      {"weekly", false, true, false, "LP_ONE", Zelvo::ST_LevelSelect},
      {"secret", false, false, true, "LP_ONE", Zelvo::ST_MainMenu},
      {"no such pack", false, false, false, "x' OR '1'='1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mLoads.clear();
    Zelvo::GameSettings::currentLevelIsSecret = c.secret;
    Zelvo::GameSettings::currentLevelPackName = c.pack;
    Orvane::PropertyList list = results(1, 0);
    list.setValueForKey("IsBonus", Orvane::Property(c.bonus ? 1 : 0));
    list.setValueForKey("IsWeekly", Orvane::Property(c.weekly ? 1 : 0));
    Screen_Victory& v = open(list);
    // Opening the results may itself record loads, so the list is emptied again just before the
    // presses. Both presses come before anything settles, which is when a second request could
    // slip in.
    mLoads.clear();
    v.backKeyPressed();
    v.backKeyPressed();
    settle();
    if (c.expected == 0) {
      EXPECT_TRUE(mLoads.empty());
      EXPECT_EQ(stackNames().back(), static_cast<unsigned int>(Zelvo::ST_Victory));
    } else {
      // A count of exactly 1 covers both halves of the rule: the first press navigates and the
      // second adds nothing.
      EXPECT_EQ(std::count(mLoads.begin(), mLoads.end(), c.expected), 1);
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// An unlocked pack leads back to its levels, a locked one to the chapters.
TEST_F(VictoryTest, TheBackKeyAsksThePackWhetherItIsUnlocked) {
  struct Case {
    int unlocked;
    unsigned int expected;
  };
  for (const Case& c : {Case{1, Zelvo::ST_LevelSelect}, Case{0, Zelvo::ST_WorldSelect}}) {
    SCOPED_TRACE(c.unlocked);
    // The row is written before the screen opens, so the result is the same whether the pack is
    // asked at opening or at the key press.
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "UPDATE LevelPackInfo SET Unlocked = " + std::to_string(c.unlocked) +
                            " WHERE PackName = 'LP_VROON_1'"));
    Zelvo::GameSettings::currentLevelPackName = "LP_VROON_1";
    Screen_Victory& v = open(results(1, 0));
    mLoads.clear();
    v.backKeyPressed();
    settle();
    EXPECT_EQ(std::count(mLoads.begin(), mLoads.end(), c.expected), 1);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(VictoryTest, TheCharacterComesOnlyInTheFirstStorylineOutsideBonusLevels) {
  struct Case {
    const char* name;
    int storyline;
    bool bonus;
    bool withRunIn;  // the animation list has the results' run-in
    bool character;
    int checksAtEnter;
    float tileFactor;
  };
  // The check is due at entering when no run-in will be shown: in the bonus level, which has no
  // character, and with the list that lacks the run-in. The second storyline has no character
  // either, yet expects no check at entering.
  const std::vector<Case> cases = {
      {"zelvo level", ZC::SL_ZELVO, false, true, true, 0, 1.0f},
      {"zelvo bonus", ZC::SL_ZELVO, true, true, false, 1, 0.25f},
      {"no run-in", ZC::SL_ZELVO, false, false, true, 1, 1.0f},
      {"vroon level", ZC::SL_VROON, false, true, false, 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Actor 0 lives in the manager and not in the screen, so one left by an earlier case would
    // hide whether this case makes its own.
    Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(0);
    // The replacement list keeps the LevelResults scene but offers a single resting animation in
    // the Idle group. A replacement left from an earlier case has to be erased, or the next case
    // would run with it.
    if (c.withRunIn)
      mFiles->mFiles.erase("/Zelvo/Animations/KIV_InGame.xml");
    else
      mFiles->mFiles["/Zelvo/Animations/KIV_InGame.xml"] =
          "<AnimationList><Scenes><Scene name=\"LevelResults\"/></Scenes><Groups><Group "
          "name=\"Idle\"/></Groups>"
          "<Animations><Animation name=\"Rest\" armatureName=\"rest\"><Groups><Group name=\"Idle\"/></Groups>"
          "</Animation></Animations></AnimationList>";
    Zelvo::GameSettings::currentStoryline = c.storyline;
    // The log must exist before the screen opens, because the first count is taken for messages
    // sent while entering.
    MessageLog checks(Zelvo::MSG_CHECK_ACHIEVEMENTS);
    Orvane::PropertyList list = results(2, 0);
    list.setValueForKey("IsBonus", Orvane::Property(c.bonus ? 1 : 0));
    Screen_Victory& v = open(list);
    EXPECT_EQ(checks.mCount, c.checksAtEnter);
    EXPECT_EQ(v.mHasCharacter, c.character);
    auto* tiles = static_cast<Orvane::Widget_Label*>(widget(v, 10));
    // The layout speed is scaled by 1.2, and in a bonus level by a quarter of that: 1.2 x 0.25 =
    // 0.3 of the constant.
    EXPECT_NEAR(tiles->mTileAnimation.x, Screen_Victory::TUBE_TILE_SPEED.x * 1.2f * c.tileFactor, 1e-6f);
    run(v, 3.0f);
    EXPECT_LE(checks.mCount, 1) << "asked once at most";
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// A bonus level loaded below deletes actor 0; the screen asks the manager at each use.
TEST_F(VictoryTest, TheCharacterDeletedWhileTheScreenRunsIsNeverReachedAgain) {
  Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
  Screen_Victory& v = open(results(3, 30));
  ASSERT_TRUE(v.mHasCharacter);
  ASSERT_NE(Orvane::CharacterManager::getInstancePtr()->getSkeletonActorWithID(0), nullptr);
  run(v, 0.5f);
  // The actor goes away behind the screen's back, in the middle of its sequence. The event, the
  // updates and the drawing that follow have no expectations of their own; getting through them
  // without touching the deleted actor is the test.
  Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(0);
  Orvane::Widget::WidgetActionRet ret = {};
  v.handleEvent(30, ret, widget(v, 30));
  run(v, 0.5f);
  drawFrame();
  // Once handed back, a new actor 0 (the next level's) is neither moved nor drawn by this screen.
  v.mDrawCharacter = false;
  // The new actor has the same id as the deleted one, so the id alone cannot tell the screen that
  // this one is not its own; the cleared flag has to.
  Orvane::SkeletonActor* next = Orvane::CharacterManager::getInstancePtr()->createSkeletonActorWithID(0);
  ASSERT_NE(next, nullptr);
  next->loadSkeletonWithAnimationDescriptions("KIV", "/Zelvo/Skeletons/KIV_InGame.skeleton",
                                              "/Zelvo/Animations/KIV_InGame.xml");
  ASSERT_NE(next->getSkeleton(), nullptr);
  next->setPosition(Orvane::Vector2(-50, -50));
  // Button 300 starts the leaving sequence, which is the part that would otherwise still move the
  // character.
  v.handleEvent(300, ret, widget(v, 300));
  run(v, 0.5f);
  drawFrame();
  // The comparison is exact on purpose: any step applied by the screen, however small, would shift
  // the position from -50.
  EXPECT_EQ(next->getSkeleton()->getLocalPosition().x, -50.0f);
  EXPECT_EQ(next->getSkeleton()->getLocalPosition().y, -50.0f);
}

TEST_F(VictoryTest, TheResultsMusicStartsOnceAndIsRetriedWhenItCannot) {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  // A failed assertion in this lambda returns from the lambda only; the test is marked as failed
  // but goes on.
  auto musicOn = [](int on) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "UPDATE Settings SET Value = " + std::to_string(on) + " WHERE Name = 'MusicOn'"));
  };
  // The second storyline's music is group 5; one already playing goes on.
  Zelvo::GameSettings::currentStoryline = ZC::SL_VROON;
  musicOn(1);
  sound->stopMusic();
  {
    Screen_Victory& v = open(results(1, 0));
    EXPECT_EQ(sound->getCurrentMusicGroup(), 5);
    EXPECT_FALSE(v.mMusicRetry);
    // The group number would be the same after a restart. The stream pointer is kept to tell music
    // that went on from music that was started again.
    const Orvane::AudioSound* playing = sound->mMusicStream;
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    open(results(1, 0));
    EXPECT_EQ(sound->mMusicStream, playing) << "not restarted";
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
  // Music off: none starts.
  musicOn(0);
  sound->stopMusic();
  // Stopping need not reset the group number, so the value after stopping is the reference, not an
  // assumed one.
  const int before = sound->getCurrentMusicGroup();
  {
    Screen_Victory& v = open(results(1, 0));
    EXPECT_EQ(sound->getCurrentMusicGroup(), before);
    // Music switched off by the player is not a failure, so nothing may be left to retry.
    EXPECT_FALSE(v.mMusicRetry);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
  // The bench has no group 9: the first storyline's music fails, is tried each frame, said once.
  musicOn(1);
  Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
  // The threshold is global. It is set to let warnings through for the capture and put back before
  // the count is checked.
  const int severity = Orvane::Logger::mMinimalSeverityToLog;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  ::testing::internal::CaptureStderr();
  Screen_Victory& v = open(results(1, 0));
  EXPECT_TRUE(v.mMusicRetry);
  run(v, 5 * kFrame);
  EXPECT_TRUE(v.mMusicRetry) << "still trying";
  const std::string log = ::testing::internal::GetCapturedStderr();
  Orvane::Logger::mMinimalSeverityToLog = severity;
  size_t said = 0;
  // Searching on from one character after each match counts every occurrence, so a line repeated
  // by the later frames would give more than 1.
  for (size_t at = log.find("results music"); at != std::string::npos; at = log.find("results music", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << log;
}

// Next level: on when the next level can be opened (the level screen then loads it), else a
// menu; the last level of a pack also opens the story entry after the pack once loaded.
TEST_F(VictoryTest, NextLevelLeavesOrGoesToTheMenuThatFollows) {
  struct Case {
    const char* name;
    int levelIndex;
    bool weekly;  // never unlocks a next level
    bool leaving;
    unsigned int menu;  // 0: none
    const char* storyUnlocked;
  };
  const std::vector<Case> cases = {
      {"next level opens", 0, false, true, 0, "0"},
      {"not unlockable", 0, true, false, Zelvo::ST_LevelSelect, "0"},
      {"last of the pack", 2, true, false, Zelvo::ST_WorldSelect, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case unlocks a story entry, so all of them are locked again first and the value
    // read at the end belongs to this case.
    ASSERT_TRUE(
        Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, "UPDATE IntroStoryInfo SET Unlocked = 0"));
    Zelvo::GameSettings::currentLevelPackName = "LP_VROON_1";
    Zelvo::GameSettings::currentLevelIndex = c.levelIndex;
    Zelvo::GameSettings::currentLevelIsLOTW = c.weekly;
    // The flag starts as true in every case, or its clearing on the way to the next level could
    // not be seen.
    Zelvo::GameSettings::currentLevelIsChallenge = true;
    MessageLog shown(Zelvo::MSG_SCREEN_SHOWN);
    Screen_Victory& v = open(results(2, 0));
    mLoads.clear();
    Orvane::Widget::WidgetActionRet ret = {};
    v.handleEvent(302, ret, widget(v, 302));
    EXPECT_EQ(v.mLeaving, c.leaving);
    EXPECT_FLOAT_EQ(v.mLeaveTimer, 1.5f);
    // The first message belongs to opening the screen and the second to the button. The size is
    // asserted because the next lines index the second entry.
    ASSERT_EQ(shown.mLists.size(), 2u);
    EXPECT_EQ(shown.mLists[1].getValueForKey("GameWin")->asInt(), 1);
    EXPECT_EQ(shown.mLists[1].getValueForKey("LeveLInfo")->asInt(), 1);
    EXPECT_EQ(Zelvo::GameSettings::currentLevelIsChallenge, !c.leaving) << "cleared only when leaving";
    settle();
    if (c.menu != 0) {
      EXPECT_EQ(std::count(mLoads.begin(), mLoads.end(), c.menu), 1);
    }
    if (c.menu == 0) {
      EXPECT_TRUE(mLoads.empty());
    }
    Orvane::DatabaseIterator story(ZC::GAME_DB_ID, "SELECT Unlocked FROM IntroStoryInfo WHERE ID = 2");
    ASSERT_TRUE(story.next());
    EXPECT_EQ(story.getStringAtIndex(0), c.storyUnlocked);
    // This is a global setting that outlives the screen; left on, it would reach whatever runs
    // next.
    Zelvo::GameSettings::currentLevelIsLOTW = false;
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// The level screen below, loaded from a real level, for the leaving sequence.
class VictoryOverLevelTest : public VictoryTest {
protected:
  // Pushes the real level screen and runs frames until it has loaded, giving up after 400. The
  // method returns a value, so it can only use EXPECT; callers therefore have to assert that the
  // pointer is not null before using it.
  Zelvo::Screen_Game* openLevel() {
    Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
    Orvane::PropertyList level;
    level.setValueForKey("Level", Orvane::Property(std::string("/Zelvo/Levels/hud_test.png")));
    push({Zelvo::ST_Game}, level);
    auto* game = screen<Zelvo::Screen_Game>(Zelvo::ST_Game);
    for (int i = 0; i < 400 && game != nullptr && !game->finishedLoading(); ++i) frame();
    EXPECT_TRUE(game != nullptr && game->finishedLoading());
    return game;
  }
};

TEST_F(VictoryOverLevelTest, ReplayFadesReloadsTheLevelAndReturnsToIt) {
  Zelvo::Screen_Game* game = openLevel();
  ASSERT_NE(game, nullptr);
  Screen_Victory& v = open(results(2, 0));
  EXPECT_FALSE(game->mIsDrawPause);
  // The level below must go on drawing while the results are still coming in, so the pause is
  // checked once before and once after these frames.
  for (int i = 0; i < 31; ++i) frame();
  EXPECT_TRUE(game->mIsDrawPause) << "the level stops drawing once covered";
  Orvane::Widget::WidgetActionRet ret = {};
  v.handleEvent(300, ret, widget(v, 300));
  EXPECT_TRUE(v.mLeaving);
  // The leave replaces what the label was doing: its entry holds a fade-out and nothing else, even
  // though the fade-in may not have been finished.
  EXPECT_EQ(v.mWidgetAnimations[widget(v, 150)].kinds,
            std::vector<Screen_Victory::AnimationType>{Screen_Victory::AT_FadeOut});
  EXPECT_NEAR(v.mWidgetAnimations[widget(v, 150)].timer, 1.55f, 1e-5f);
  // Later presses are ignored while leaving.
  mLoads.clear();
  v.handleEvent(303, ret, widget(v, 303));
  for (int i = 0; i < 80; ++i) frame();
  EXPECT_TRUE(mLoads.empty());
  EXPECT_TRUE(v.mDrawCharacter) << "1.33 s: not yet handed back";
  EXPECT_EQ(stackNames().back(), static_cast<unsigned int>(Zelvo::ST_Victory));
  // The wait ends as soon as the results are no longer on top, with 400 frames as the limit if
  // they stay.
  for (int i = 0; i < 400 && stackNames().back() == Zelvo::ST_Victory; ++i) frame();
  settle();
  EXPECT_EQ(stackNames().back(), static_cast<unsigned int>(Zelvo::ST_Game));
  EXPECT_FALSE(game->mIsDrawPause);
  // Being on top is not enough: the level was reloaded in the meantime and must have finished
  // before the results give way.
  EXPECT_TRUE(game->finishedLoading());
}

TEST_F(VictoryOverLevelTest, ABackPressDuringTheLeaveStillNavigates) {
  Zelvo::Screen_Game* game = openLevel();
  ASSERT_NE(game, nullptr);
  // The secret flag gives the back key a target of its own, the main menu, which cannot be
  // confused with the level that the replay leads to.
  Zelvo::GameSettings::currentLevelIsSecret = true;
  Screen_Victory& v = open(results(2, 0));
  Orvane::Widget::WidgetActionRet ret = {};
  v.handleEvent(300, ret, widget(v, 300));
  mLoads.clear();
  // Unlike another button, which is ignored during the leave, the back key must still get through,
  // and its request must be made once.
  v.backKeyPressed();
  settle();
  EXPECT_EQ(std::count(mLoads.begin(), mLoads.end(), static_cast<unsigned int>(Zelvo::ST_MainMenu)), 1);
}

}  // namespace
}  // namespace ZelvoTest
