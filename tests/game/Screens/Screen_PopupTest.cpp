// The result popup on the results bench, with the shipped popup layouts: the layout chosen by
// storyline and level kind, the reveal (slides, pops, counters, buttons), the collectible and
// challenge set-ups, leaving by each button and the back key, the screens covering it, its
// publishing queue and like label, and the scenes beside the results.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Animation/Animation.h"
#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "screens/ingame/Screen_Popup.h"
#include "screens/meta/Screen_ScrollGroup.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/ScreenCoord.h"
#include "VictoryFixture.h"

namespace ZelvoTest {
namespace {

using Zelvo::GameSettings;
using Zelvo::Screen_Popup;

// Fixture for the popup tests. A test sets the static GameSettings first, builds a property list
// with popupResults, opens the popup with openPopup and then reads the widgets and animation
// records by numeric id. Time is driven in two ways: run and runUntil update the popup alone,
// while settle and frame go through the bench, which the tests need when other screens open or
// close.
class PopupTest : public VictoryTest {
protected:
  // Screen name for the covering list. It travels to the scroll group as NextScreen and comes back
  // through standIn, so both places must use the same number.
  static constexpr unsigned int kList = 950;

  // Loads the English script because several tests compare labels with TextManager strings. The
  // challenge id starts at -1 so that only the challenge test, which sets it to 1, has one
  // selected.
  void SetUp() override {
    VictoryTest::SetUp();
    std::vector<Orvane::Language> english{Orvane::ENGLISH_NTSC};
    Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", english);
    GameSettings::currentLevelChallengeID = -1;
  }
  // The screens go first, because an open popup holds pointers to skeleton actors and must not
  // outlive them. The challenge flags are static and would otherwise carry over into the next
  // test's choice of layout and buttons.
  void TearDown() override {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    for (int id : {1002, 1003, 1005})
      Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(id);
    GameSettings::currentLevelIsChallenge = false;
    GameSettings::going2ChallengeFromResult = false;
    GameSettings::zelvoLevel2Challenge = false;
    VictoryTest::TearDown();
  }

  // A list of the scroll-group kind stands in for the challenges, which close as it does.
  Orvane::GameScreen* standIn(unsigned int name) override {
    // Only the list is built here; every other name falls through to the base fixture, whose
    // record of loads the tests read with asked and mLoads.
    if (name == kList) return new Zelvo::Screen_ScrollGroup(kList);
    return VictoryTest::standIn(name);
  }
  // The star score is 100 a star, so the expected total can be worked out by hand: 3 stars with a
  // time score of 360 give 300 + 360 = 660. Bonus, secret and collectible keys are left out, and a
  // test adds the ones it needs before opening.
  static Orvane::PropertyList popupResults(int stars, int scoreTime = 0) {
    Orvane::PropertyList list;
    list.setValueForKey("Stars", Orvane::Property(stars));
    list.setValueForKey("ScoreTime", Orvane::Property(scoreTime));
    list.setValueForKey("ScoreStars", Orvane::Property(100 * stars));
    list.setValueForKey("ScoreOverflow", Orvane::Property(0));
    return list;
  }
  // The push already lets some frames pass, so animations may have advanced a little when the
  // reference comes back. Tests that depend on exact times therefore measure with elapsed. Take a
  // new reference for each opening and drop it at closeAll.
  Screen_Popup& openPopup(const Orvane::PropertyList& list) {
    push({Zelvo::ST_Popup}, list);
    Screen_Popup* popup = screen<Screen_Popup>(Zelvo::ST_Popup);
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  // Lets one test open several popups in turn, each starting from an empty stack and reading the
  // settings and property list afresh.
  void closeAll() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
  // Gives null for an id the loaded layout does not contain; the layout test relies on this to
  // tell the layouts apart.
  static Orvane::Widget* at(Screen_Popup& p, int id) { return p.mWidgetMgr->getWidget(id); }
  // The cast is unchecked, so the id has to belong to a label or a widget derived from it.
  static std::string text(Screen_Popup& p, int id) {
    return static_cast<Orvane::Widget_Label*>(at(p, id))->mText;
  }
  // Steps the popup directly, without the screen manager. The 1e-4 margin keeps rounding in the
  // summed time from adding a step: two frames' worth of seconds gives exactly two updates. Other
  // lengths round up to the next whole step, and zero or negative lengths do nothing.
  static void run(Screen_Popup& p, float seconds, float step = kFrame) {
    for (float t = 0; t < seconds - 1e-4f; t += step) p.update(step, true);
  }
  // Seconds since the widget's record was armed.
  static float elapsed(Screen_Popup& p, int id) {
    // The record's timer counts down from delay + duration, so the time already spent is that sum
    // minus what is left. With a delay of 1.3 s, a result below 1.3 means the widget is still
    // waiting.
    const Screen_Popup::AnimationInformation& record = p.mWidgetAnimations[at(p, id)];
    return record.delay + record.duration - record.timer;
  }
  // The time is counted from when the widget's record was armed, not from now. If 0.05 s have
  // passed and 1.25 is asked for, 1.2 s are run; a moment already past runs nothing.
  static void runUntil(Screen_Popup& p, int id, float seconds) { run(p, seconds - elapsed(p, id)); }
  // Hands the event straight to the popup's handler, so a button can be pressed while it is still
  // sliding or hidden. The returned action is not looked at.
  static void press(Screen_Popup& p, int id) {
    Orvane::Widget::WidgetActionRet ret = {};
    p.handleEvent(id, ret, at(p, id));
  }
};

// Each of the seven layout files is replaced by a stub holding a single label with its own id, 400
// to 406. Which id exists after opening then tells which file the popup loaded.
TEST_F(PopupTest, TheLayoutFollowsTheStorylineAndTheLevelKind) {
  struct Case {
    int storyline;
    bool bonus, secret, challenge;
    const char* layout;
  };
  // The rows fix the precedence. Secret wins over bonus; for SL_ZELVO a challenge wins over both,
  // while for SL_VROON the secret layout stays even when the challenge flag is set. Storyline 1002
  // gets the plain layout despite its challenge flag.
  const std::vector<Case> cases = {
      {ZC::SL_ZELVO, false, false, false, "SN_PopupTest"},
      {ZC::SL_ZELVO, true, false, false, "SN_Popup_Bonus"},
      {ZC::SL_ZELVO, true, true, false, "SN_Popup_Secret"},
      {ZC::SL_ZELVO, true, true, true, "SN_Popup_vroon_challenge"},
      {ZC::SL_VROON, false, false, false, "SN_Popup_vroon"},
      {ZC::SL_VROON, true, false, false, "SN_Popup_Bonus_vroon"},
      {ZC::SL_VROON, true, true, true, "SN_Popup_Secret_vroon"},
      {1002, false, false, true, "SN_PopupTest"},
  };
  const std::vector<std::string> all = {
      "SN_PopupTest",   "SN_Popup_Bonus",       "SN_Popup_Secret",      "SN_Popup_vroon_challenge",
      "SN_Popup_vroon", "SN_Popup_Bonus_vroon", "SN_Popup_Secret_vroon"};
  for (size_t i = 0; i < all.size(); ++i)
    serveLayout("/Zelvo/Data/" + all[i] + ".xml", "<Widgets><Widget type=\"WT_LABEL\" id=\"" +
                                                      std::to_string(400 + i) +
                                                      "\" pos=\"0.5 0.5\"/></Widgets>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    GameSettings::currentStoryline = c.storyline;
    GameSettings::currentLevelIsChallenge = c.challenge;
    Orvane::PropertyList list = popupResults(1);
    list.setValueForKey("IsBonus", Orvane::Property(c.bonus ? 1 : 0));
    list.setValueForKey("IsSecret", Orvane::Property(c.secret ? 1 : 0));
    Screen_Popup& p = openPopup(list);
    // Checks all seven ids, so a popup that loaded the right layout and a second one as well would
    // fail too.
    for (size_t i = 0; i < all.size(); ++i)
      EXPECT_EQ(at(p, 400 + int(i)) != nullptr, all[i] == c.layout) << all[i];
    closeAll();
  }
}

// Two stars: 130 and 131 pop from scale 0 at 1.25 s and 1.275 s, 132 stays hidden; the buttons
// start sliding at 1.3 s from their nearest side.
TEST_F(PopupTest, TheRevealPopsTheEarnedStarsAndSlidesEverythingIn) {
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  Screen_Popup& p = openPopup(popupResults(2));
  EXPECT_TRUE(at(p, 130)->mVisible);
  EXPECT_TRUE(at(p, 131)->mVisible);
  EXPECT_FALSE(at(p, 132)->mVisible);
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  // Home is the resting place stored in the record. The widgets themselves are already displaced
  // at this point, so their current position cannot serve as the reference.
  const Orvane::Vector2 captionHome = p.mWidgetAnimations[at(p, 100)].home;
  const Orvane::Vector2 replayHome = p.mWidgetAnimations[at(p, 300)].home;
  const Orvane::Vector2 menuHome = p.mWidgetAnimations[at(p, 304)].home;
  EXPECT_NEAR(p.mWidgetAnimations[at(p, 300)].delay, 1.3f, 1e-5f);
  // The start position can only be checked while the slide has barely begun. If opening took
  // longer than this, the 2 % tolerance below would fail for the wrong reason, so the test stops
  // here.
  ASSERT_LT(elapsed(p, 100), 0.1f);
  EXPECT_NEAR(at(p, 100)->getLocalPosition().y, captionHome.y - screen.y, 0.02f * screen.y)
      << "one screen above";
  EXPECT_NEAR(at(p, 300)->getLocalPosition().x, replayHome.x - screen.x * 0.5f, 1e-3f) << "from the left";
  EXPECT_NEAR(at(p, 304)->getLocalPosition().y, menuHome.y + screen.y * 0.75f, 1e-3f) << "from below";
  // One frame past 1.25 s falls between two events: the caption has landed and the first star has
  // only just begun to pop, but the buttons wait until 1.3 s and must still be at their starting
  // offset.
  runUntil(p, 100, 1.25f + kFrame);
  EXPECT_NEAR(at(p, 100)->getLocalPosition().y, captionHome.y, 1e-3f);
  EXPECT_NEAR(at(p, 130)->getLocalScale().x, 0, 0.01f) << "the pops start at 1.25 s";
  EXPECT_NEAR(at(p, 300)->getLocalPosition().x, replayHome.x - screen.x * 0.5f, 1e-3f) << "still waiting";
  runUntil(p, 100, 2.6f);
  EXPECT_FLOAT_EQ(at(p, 130)->getLocalScale().x, 1);
  EXPECT_FLOAT_EQ(at(p, 131)->getLocalScale().y, 1);
  EXPECT_NEAR(at(p, 300)->getLocalPosition().x, replayHome.x, 1e-3f);
  EXPECT_NEAR(at(p, 304)->getLocalPosition().y, menuHome.y, 1e-3f);
}

// Label 150 counts the time score, 151 the star score, 152 the overflow and 153 the total.
// Counting is tied to the end of the slide at 1.25 s, so every check is timed from there.
TEST_F(PopupTest, TheCountersCountUpOnceTheyHaveLanded) {
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  Orvane::PropertyList list = popupResults(3, 360);
  list.setValueForKey("ScoreOverflow", Orvane::Property(0));
  Screen_Popup& p = openPopup(list);
  runUntil(p, 150, 1.25f);
  run(p, 2 * kFrame);
  // Reaching 360 within 0.36 s means about 1000 points a second, so two frames after landing only
  // some 33 points may show. A larger number would mean that counting began during the slide.
  EXPECT_LE(std::stoi(text(p, 150)), 34) << "counting starts once the slide is over";
  EXPECT_EQ(text(p, 152), "0") << "a target of 0 shows 0 when the slide ends";
  // Halfway through the 0.36 s the counter should be near 180. The wide bounds leave room for
  // whole-frame stepping, yet still catch a counter that jumps to its target.
  runUntil(p, 150, 1.25f + 0.18f);
  const int half = std::stoi(text(p, 150));
  EXPECT_GT(half, 150);
  EXPECT_LT(half, 220);
  runUntil(p, 150, 1.25f + 0.36f + kFrame);
  EXPECT_EQ(text(p, 150), "360");
  EXPECT_EQ(text(p, 151), "300");
  EXPECT_EQ(text(p, 153), "660") << "the total at 1750 a second is there by 1.25 + 0.38 s";
}

// Covers three openings. With nothing found, 303 is hidden and 301 moves to the middle of the
// screen; with a collectible, 303 appears with its picture in 310; on a bonus level without one,
// 303 stays but the picture is hidden.
TEST_F(PopupTest, TheCollectibleButtonShowsTheFoundCollectibleOrStepsAside) {
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  {
    Screen_Popup& p = openPopup(popupResults(1));
    EXPECT_FALSE(at(p, 303)->mVisible);
    EXPECT_FALSE(at(p, 310)->mVisible);
    EXPECT_FLOAT_EQ(p.mWidgetAnimations[at(p, 301)].home.x, Orvane::ScreenCoord::sScreenSize.x * 0.5f);
    closeAll();
  }
  {
    Orvane::PropertyList list = popupResults(1);
    list.setValueForKey("CollectibleID", Orvane::Property(std::string("col_boot")));
    Screen_Popup& p = openPopup(list);
    EXPECT_TRUE(at(p, 303)->mVisible);
    auto* picture = static_cast<Orvane::Widget_Label*>(at(p, 310));
    // Checked first because the next comparison is by pointer, and two labels without a texture
    // would also compare equal.
    EXPECT_TRUE(picture->mBGTexture);
    EXPECT_EQ(picture->mBGTexture.get(), static_cast<Orvane::Widget_Label*>(at(p, 312))->mBGTexture.get())
        << "the boot is the second collectible";
    closeAll();
  }
  {
    Orvane::PropertyList list = popupResults(1);
    list.setValueForKey("IsBonus", Orvane::Property(1));
    Screen_Popup& p = openPopup(list);
    EXPECT_TRUE(at(p, 303)->mVisible);
    EXPECT_FALSE(at(p, 310)->mVisible);
  }
}

// The score widgets and 302 are hidden, and 303 takes over the place of 302 with the challenges
// caption. Pressing it also switches the storyline to SL_VROON and raises two flags.
TEST_F(PopupTest, AChallengeLevelShowsItsChallengeInsteadOfTheScores) {
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  GameSettings::currentLevelIsChallenge = true;
  GameSettings::currentLevelChallengeID = 1;
  Screen_Popup& p = openPopup(popupResults(3));
  for (int id : {120, 130, 140, 153, 302}) EXPECT_FALSE(at(p, id)->mVisible) << id;
  EXPECT_TRUE(at(p, 191)->mVisible);
  EXPECT_TRUE(at(p, 192)->mVisible);
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix: the title and a line break, with whatever challenge text follows left open.
  EXPECT_EQ(text(p, 192).rfind(Orvane::TextManager::getString("VROON_CHALLENGE") + "\n", 0), 0u);
  EXPECT_EQ(p.mWidgetAnimations[at(p, 303)].home, p.mWidgetAnimations[at(p, 302)].home);
  EXPECT_EQ(static_cast<Orvane::Widget_PushButton*>(at(p, 303))->mText,
            Orvane::TextManager::getString("CHALLENGES"));
  // Opening the popup may have been recorded as a load itself; clearing here leaves only what the
  // press causes.
  mLoads.clear();
  press(p, 303);
  settle();
  EXPECT_EQ(GameSettings::currentStoryline, ZC::SL_VROON);
  EXPECT_TRUE(GameSettings::zelvoLevel2Challenge);
  EXPECT_TRUE(GameSettings::going2ChallengeFromResult);
  EXPECT_TRUE(asked(Zelvo::ST_Challenges)) << "the challenges open through the in-between screen";
}

TEST_F(PopupTest, ReplaySendsTheWidgetsOutAndIgnoresEverythingAfter) {
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  Screen_Popup& p = openPopup(popupResults(2));
  // Three seconds outlast the whole reveal, so the position read next is the resting place from
  // which the way out is measured.
  run(p, 3);
  const Orvane::Vector2 replayHome = at(p, 300)->getLocalPosition();
  press(p, 300);
  EXPECT_TRUE(p.mLeaving);
  EXPECT_TRUE(p.mReplayChosen);
  EXPECT_FLOAT_EQ(p.mLeaveTimer, 1.5f);
  const Screen_Popup::AnimationInformation& out = p.mWidgetAnimations[at(p, 300)];
  EXPECT_FALSE(out.animatingIn);
  // Leaving re-arms the same record with a slide alone, so nothing from the reveal, such as a pop,
  // is played again. The offset gives the direction; the distance for this button is half a screen
  // width, as checked below.
  EXPECT_EQ(out.kinds, std::vector<Screen_Popup::AnimationType>{Screen_Popup::AT_Slide});
  EXPECT_EQ(out.offset, Orvane::Vector2(-1, 0)) << "the buttons leave through their side";
  mLoads.clear();
  press(p, 304);
  press(p, 301);
  settle();
  EXPECT_TRUE(mLoads.empty()) << "buttons do nothing while leaving";
  // The slide out takes 1.25 s but the leave timer 1.5 s. At this point the button is gone while
  // the character is still drawn; another 0.3 s passes the 1.5 s mark and ends the drawing.
  run(p, 1.25f + kFrame);
  EXPECT_NEAR(at(p, 300)->getLocalPosition().x, replayHome.x - Orvane::ScreenCoord::sScreenSize.x * 0.5f,
              1e-3f);
  EXPECT_TRUE(p.mDrawCharacter);
  run(p, 0.3f);
  EXPECT_FALSE(p.mDrawCharacter) << "the character stops being drawn once the leave timer ran out";
}

TEST_F(PopupTest, NextWithoutAPlayableNextLevelOpensTheChapters) {
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  GameSettings::currentLevelPackName = "LP_ONE";
  GameSettings::currentLevelIndex = 99;
  Screen_Popup& p = openPopup(popupResults(2));
  // Index 99 is chosen so that no next level exists. Were one playable, the press would take
  // another path and the checks below would say nothing about the chapters.
  ASSERT_FALSE(GameSettings::nextLevelUnlockable());
  mLoads.clear();
  press(p, 302);
  // Unlike replay, this path starts the leave timer without setting mLeaving, so the two must not
  // be treated as one state.
  EXPECT_FALSE(p.mLeaving);
  EXPECT_FLOAT_EQ(p.mLeaveTimer, 1.5f) << "the widgets slide out while the chapters open";
  settle();
  EXPECT_TRUE(asked(Zelvo::ST_WorldSelect));
}

// The level kind is looked at before the pack: bonus goes to the world select and secret to the
// main menu, while an ordinary level goes to the level select of its pack. The last name contains
// quotes and must be compared as plain text, so it matches no pack and the popup stays.
TEST_F(PopupTest, OnlyTheFirstBackPressLeavesAndWhereToDependsOnTheLevel) {
  struct Case {
    const char* name;
    bool bonus, secret;
    const char* pack;
    unsigned int expected;  // 0: stays
  };
  const std::vector<Case> cases = {
      {"bonus", true, false, "LP_ONE", Zelvo::ST_WorldSelect},
      {"secret", false, true, "LP_ONE", Zelvo::ST_MainMenu},
      {"unlocked pack", false, false, "LP_ONE", Zelvo::ST_LevelSelect},
      {"no such pack", false, false, "x' OR '1'='1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings::currentStoryline = ZC::SL_ZELVO;
    GameSettings::currentLevelPackName = c.pack;
    Orvane::PropertyList list = popupResults(1);
    list.setValueForKey("IsBonus", Orvane::Property(c.bonus ? 1 : 0));
    list.setValueForKey("IsSecret", Orvane::Property(c.secret ? 1 : 0));
    Screen_Popup& p = openPopup(list);
    mLoads.clear();
    p.backKeyPressed();
    p.backKeyPressed();
    settle();
    if (c.expected == 0) {
      EXPECT_TRUE(mLoads.empty());
      EXPECT_EQ(stackNames().back(), static_cast<unsigned int>(Zelvo::ST_Popup));
    } else {
      // Counting exactly one load for two presses shows that the second press was ignored; merely
      // finding the screen in the list would not.
      EXPECT_EQ(std::count(mLoads.begin(), mLoads.end(), c.expected), 1);
    }
    closeAll();
  }
}

TEST_F(PopupTest, ACoveringListStopsItsUpdatesAndDrawingUntilItLeaves) {
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  Screen_Popup& p = openPopup(popupResults(2));
  // The scroll group is pushed first and opens the screen named by NextScreen itself, which is why
  // the test later waits for the list to appear.
  Orvane::PropertyList next;
  next.setValueForKey("NextScreen", Orvane::Property(static_cast<int>(kList)));
  push({Zelvo::ST_ScrollGroup}, next);
  // The frame limits in this test keep a popup that never changes state from hanging the run; the
  // expectations after each loop then report it.
  for (int i = 0; i < 60 && p.mUpdateEnabled; ++i) frame();
  EXPECT_FALSE(p.mUpdateEnabled);
  EXPECT_FALSE(p.mDrawEnabled);
  const float covered = p.mWidgetAnimations[at(p, 100)].timer;
  // Calls update directly with a large step, so an unchanged timer proves that the popup itself
  // refuses to advance while covered, not just that the manager stopped calling it.
  p.update(0.5f, false);
  EXPECT_FLOAT_EQ(p.mWidgetAnimations[at(p, 100)].timer, covered) << "no update while covered";
  for (int i = 0; i < 60 && Orvane::ScreenManager::getScreenWithName(kList) == nullptr; ++i) frame();
  Orvane::GameScreen* list = Orvane::ScreenManager::getScreenWithName(kList);
  ASSERT_NE(list, nullptr);
  list->backKeyPressed();
  for (int i = 0; i < 120 && !p.mUpdateEnabled; ++i) frame();
  EXPECT_TRUE(p.mUpdateEnabled) << "the list gives the popup back when it closes";
  EXPECT_TRUE(p.mDrawEnabled);
}

// The queue is filled while the popup opens, so publishing has to be allowed and the level name
// set beforehand. The collectible comes first, the three-star action second, and anything later
// has to be an achievement.
TEST_F(PopupTest, TheCollectibleFoundIsPublishedFirst) {
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  GameSettings::setAllowFacebookPublishing(1);
  GameSettings::currentLevelName = "LEVEL";
  Orvane::PropertyList list = popupResults(3);
  list.setValueForKey("CollectibleID", Orvane::Property(std::string("col_clock")));
  list.setValueForKey("IsFirstTrignome", Orvane::Property(1));
  Screen_Popup& p = openPopup(list);
  // Achievements earned on the way (a late cloud merge, say) may follow; none comes first.
  ASSERT_GE(p.mFacebookActions.size(), 2u);
  for (size_t i = 2; i < p.mFacebookActions.size(); ++i)
    EXPECT_EQ(p.mFacebookActions[i].getValueForKey("ActionType")->asString(), "succeed_in");
  const Orvane::PropertyList& find = p.mFacebookActions[0];
  EXPECT_EQ(find.getValueForKey("ActionType")->asString(), "find");
  EXPECT_EQ(find.getValueForKey("ObjectType")->asString(), "collectible");
  EXPECT_EQ(find.getValueForKey("ObjectTitle")->asString(), "Pocket Clock");
  EXPECT_EQ(find.getValueForKey("AlbumName")->asString(), "Secret Files");
  EXPECT_EQ(find.getValueForKey("PhotoCaption")->asInt(), 3);
  EXPECT_EQ(p.mFacebookActions[1].getValueForKey("ActionType")->asString(), "tri_gnome");
  // The name is static and the fixture's own clean-up does not reset it.
  GameSettings::currentLevelName.clear();
}

// Counts below 10000 are written in full. From there they are divided by a thousand with one
// decimal, and a zero decimal is dropped: 12345 gives 12.3K and 10000 gives 10K. The unit is
// chosen before rounding, so 999999 is still counted in thousands and becomes 1000K, not 1M.
TEST_F(PopupTest, TheLikeLabelShortensLargeCounts) {
  struct Case {
    int likes;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {0, "0"},          {9999, "9999"},    {10000, "10K"},  {12345, "12.3K"},
      {999999, "1000K"}, {1500000, "1.5M"}, {2000000, "2M"},
  };
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  Screen_Popup& p = openPopup(popupResults(1));
  for (const Case& c : cases) {
    p.mLikeCount = c.likes;
    p._updateFacebookLikeLabel("");
    EXPECT_EQ(p.mLikeLabelText, c.expected) << c.likes;
  }
  // Hiding the like button moves its caption into the label, in front of the shortened count.
  p.mLikeCount = 10000;
  p._hideLikeAndEnlargenLikeLabel();
  EXPECT_EQ(p.mLikeLabelText, Orvane::TextManager::getString("FB_POST_LIKE") + " 10K");
}

TEST_F(PopupTest, TheCharacterRunsInTakesOneTapAtATimeAndIsNotDrawnAfterLeaving) {
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  Screen_Popup& p = openPopup(popupResults(2));
  ASSERT_NE(p.mCharacter, nullptr);
  // The popup uses the actor registered under id 0 rather than one of its own, so other code
  // asking the manager for that id gets the same character.
  EXPECT_EQ(p.mCharacter, Orvane::CharacterManager::getInstancePtr()->getSkeletonActorWithID(0));
  EXPECT_EQ(p.mCharacter->getCurrentAnimationName(), "Run_In");
  press(p, 30);
  EXPECT_TRUE(p.mTapPlaying);
  EXPECT_EQ(p.mCharacter->getCurrentAnimationName(), "Tap");
  // The tap flag is cleared by the end of the animation, not by a fixed time, so the loop waits
  // for it with an upper limit of 600 frames.
  for (int i = 0; i < 600 && p.mTapPlaying; ++i) p.update(kFrame, true);
  EXPECT_FALSE(p.mTapPlaying) << "a finished move frees the tap";
  EXPECT_EQ(p.mCharacter->getCurrentAnimationName(), "SimpleRun");
  GameSettings::currentLevelIndex = 0;
  press(p, 300);
  // Just longer than the 1.5 s leave timer, after which the character is no longer drawn.
  run(p, 1.6f);
  EXPECT_FALSE(p.mDrawCharacter);
}

TEST_F(PopupTest, ABonusBalloonWobblesOnceThenBobsAgain) {
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  Orvane::PropertyList list = popupResults(1);
  list.setValueForKey("IsBonus", Orvane::Property(1));
  Screen_Popup& p = openPopup(list);
  ASSERT_NE(p.mBalloon, nullptr);
  ASSERT_NE(p.mBloatle, nullptr);
  EXPECT_NE(p.mBalloonString, nullptr) << "the string hangs from the balloon's bone";
  EXPECT_TRUE(p.mRenderBuffer);
  EXPECT_EQ(p.mCharacter, nullptr);
  EXPECT_EQ(p.mBalloon->getCurrentAnimationName(), "BALLOON_IDLE");
  run(p, 1.2f);
  EXPECT_EQ(p.mBalloon->getCurrentAnimationName(), "BALLOON_IDLE");
  run(p, 0.1f);
  const std::string wobble = p.mBalloon->getCurrentAnimationName();
  ASSERT_EQ(wobble.rfind("BALLOON_", 0), 0u);
  // The wobble is one of ten numbered animations and the test does not depend on which is picked:
  // it cuts off the eight characters of the prefix and checks that the number lies between 1 and
  // 10.
  const int n = std::stoi(wobble.substr(8));
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 10);
  for (int i = 0; i < 600 && p.mBalloon->getCurrentAnimationName() != "BALLOON_IDLE"; ++i)
    p.update(kFrame, true);
  EXPECT_EQ(p.mBalloon->getCurrentAnimationName(), "BALLOON_IDLE");
  // A negative timer marks the wobble as spent; the return to idle must not arm it again.
  EXPECT_LT(p.mBalloonTimer, 0) << "the wobble came once";
  drawFrame();
}

TEST_F(PopupTest, TheTubeTilesWrapAndTheTallScreenLowersTheResultsFigure) {
  GameSettings::currentStoryline = ZC::SL_VROON;
  Orvane::PropertyList list = popupResults(1);
  list.setValueForKey("EvilAgentName", Orvane::Property(std::string("evil_lamp")));
  Screen_Popup& p = openPopup(list);
  ASSERT_TRUE(p.mTubeMode);
  ASSERT_EQ(p.mTubeTiles.size(), 12u);
  EXPECT_EQ(p.mTubeTileKinds[0], 1);
  EXPECT_EQ(p.mTubeTileKinds[1], 2);
  EXPECT_EQ(p.mTubeTileKinds[4], 1);
  ASSERT_NE(p.mEvilAgent, nullptr);
  ASSERT_NE(p.mBird, nullptr);
  ASSERT_NE(p.mResultsActor, nullptr);
  // Height of a tile as it appears on screen, so the base size has to be multiplied by the world
  // scale.
  const float h = p.mTubeTileWidgetA->mBaseSize.y * p.mTubeTileWidgetA->getWorldScale().y;
  // Puts the tile a hair below the point where it is fully out at the top, so one frame of upward
  // drift carries it over. Twelve tiles lower means about -h + 12h = 11h, hence the check for more
  // than 10h; the odd x of 5 shows that wrapping also resets the column to 0.
  p.mTubeTiles[0] = Orvane::Vector2(5, -h + 1e-4f);
  run(p, kFrame);
  EXPECT_EQ(p.mTubeTiles[0].x, 0);
  EXPECT_GT(p.mTubeTiles[0].y, 10 * h) << "it reappears twelve tiles lower";
  drawFrame();
  closeAll();
  // A 640 x 1136 screen puts the figure lower and squashes it.
  const Orvane::Vector2 size = Orvane::ScreenCoord::sScreenSize;
  // Removes the figure placed for the first screen size, so that the second popup has to set up
  // its own for the tall one.
  Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(1005);
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(640, 1136);
  Screen_Popup& tall = openPopup(list);
  ASSERT_NE(tall.mResultsActor, nullptr);
  const Orvane::Widget* anchor = at(tall, 33);
  // On this screen the figure sits 0.275 of the height below its anchor, 0.275 * 1136 = 312.4
  // pixels. The tolerance of 10 covers the drift during the opening frames.
  EXPECT_NEAR(tall.mResultsActor->getSkeleton()->getWorldPosition().y,
              anchor->getLocalPosition().y + 0.275f * 1136, 10)
      << "it drifts up a few pixels a frame";
  // The screen size is static and shared with the tests that follow.
  Orvane::ScreenCoord::sScreenSize = size;
}

}  // namespace
}  // namespace ZelvoTest
