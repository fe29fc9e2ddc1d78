/*
 * Exercises the menu opened over a running level: its choice of layout, its title, the slide of
 * its widgets, and what its buttons do to the level, the coins and the sound. Most tests first set
 * the static GameSettings fields or the fields of mGame, then open the menu, press widgets by id
 * and read captions, visibility or the screen stack. The menu takes up the level's state as it
 * opens, so that state has to be in place beforehand. GameSettings and the text language outlive a
 * menu, which is why the tests put back what they change between rows. The layout choice and the
 * unlocking of story entries are static functions, called without a menu.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "IO/DatabaseIterator.h"
#include "OverlayFixture.h"
#include "screens/ingame/Screen_MenuOverlay.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {

using Zelvo::Screen_MenuOverlay;

// The rows fix an order of precedence. Weekly beats everything, secret beats both bonus and
// storyline, and the bonus layout belongs to the main storyline alone: a bonus level of the second
// one keeps that storyline's ordinary layout.
TEST(MenuOverlayLayout, FollowsTheStorylineAndTheLevelsKind) {
  struct Case {
    const char* name;
    int storyline;
    bool bonus, secret, challenge, weekly;
    const char* layout;
  };
  const Case cases[] = {
      {"main storyline", ZC::SL_ZELVO, false, false, false, false, "/Zelvo/Data/SN_MenuOverlay.xml"},
      {"second storyline", ZC::SL_VROON, false, false, false, false, "/Zelvo/Data/SN_MenuOverlay_vroon.xml"},
      {"bonus zelvo", ZC::SL_ZELVO, true, false, false, false, "/Zelvo/Data/SN_MenuOverlay_Bonus.xml"},
      {"bonus vroon", ZC::SL_VROON, true, false, false, false, "/Zelvo/Data/SN_MenuOverlay_vroon.xml"},
      {"secret vroon", ZC::SL_VROON, false, true, false, false, "/Zelvo/Data/SN_MenuOverlay_Secret.xml"},
      {"secret bonus vroon", ZC::SL_VROON, true, true, false, false, "/Zelvo/Data/SN_MenuOverlay_Secret.xml"},
      {"challenge", ZC::SL_ZELVO, false, false, true, false, "/Zelvo/Data/SN_MenuOverlay_Challenges.xml"},
      {"weekly", ZC::SL_ZELVO, false, false, false, true, "/Zelvo/Data/SN_MenuOverlay_Weekly.xml"},
      {"weekly bonus secret challenge", ZC::SL_VROON, true, true, true, true,
       "/Zelvo/Data/SN_MenuOverlay_Weekly.xml"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Screen_MenuOverlay::layoutFor(c.storyline, c.bonus, c.secret, c.challenge, c.weekly), c.layout)
        << c.name;
}

class MenuOverlayTest : public LevelOverlayTest {
protected:
  // Without an argument the menu opens with an empty property list, so its keys are absent.
  Screen_MenuOverlay* openMenu(const Orvane::PropertyList& list = Orvane::PropertyList()) {
    return open<Screen_MenuOverlay>(Zelvo::ST_MenuOverlay, list);
  }
};

// The title is the shorthand, a separator that depends on the language, and the name. A level name
// of "NULL" is the text, not a null pointer, and stands for a level without a name: the title then
// falls back on the file name, so 1-1.png gives "1-1".
TEST_F(MenuOverlayTest, TitleShowsTheShorthandAndTheName) {
  struct Case {
    const char* name;
    const char* levelName;
    int language;
    const char* separator;
  };
  const Case cases[] = {{"named level", "Z1-1", Orvane::ENGLISH_NTSC, ": "},
                        {"unnamed level", "NULL", Orvane::ENGLISH_NTSC, ": "},
                        {"french separator", "Z1-1", 3, " : "}};
  // A single entry, matching the level index 0 passed to levelShorthand() below.
  GameSettings::mLevelList = {"/Zelvo/Levels/zelvo/1-1.png"};
  const Orvane::Language language = Orvane::TextManager::mCurrentLanguage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings::currentLevelName = c.levelName;
    // Set before both the expected name is looked up and the menu opens, so that the two are built
    // in the same language.
    Orvane::TextManager::mCurrentLanguage = static_cast<Orvane::Language>(c.language);
    const std::string name =
        std::string(c.levelName) == "NULL" ? "1-1" : Orvane::TextManager::getString(c.levelName);
    const std::string shorthand = GameSettings::levelShorthand(0, 0, ZC::SL_ZELVO, false, false);
    Screen_MenuOverlay* menu = openMenu();
    // Put back at once, ahead of the assertion: a failed ASSERT leaves the test and would
    // otherwise leave the language changed for later tests.
    Orvane::TextManager::mCurrentLanguage = language;
    ASSERT_FALSE(shorthand.empty());
    EXPECT_EQ(caption(menu, Screen_MenuOverlay::W_Title), shorthand + c.separator + name);
    // Closed so that the next row's title is built afresh under its own name and language.
    back(menu);
  }
}

// The mining laser is no level of the database: its menu names it by its file, not as the level
// played before it, and Levels leads back to the challenge list it was started from, in the
// storyline the list was in, though the level switched to the second one as it loaded.
TEST_F(MenuOverlayTest, ALevelOfNoPackIsNamedByItsFileAndItsLevelsButtonGoesBackToTheChallengeList) {
  // An empty pack and level name with indices of -1 describe a level outside the database, leaving
  // mLevelPath as the source of a title.
  GameSettings::currentLevelPackName.clear();
  GameSettings::currentLevelName.clear();
  GameSettings::currentLevelPackIndex = -1;
  GameSettings::currentLevelIndex = -1;
  GameSettings::currentLevelIsChallenge = false;
  // The two storylines differ on purpose: the button must go back to the one the level was started
  // from, not the current one.
  GameSettings::levelStartStoryline = ZC::SL_ZELVO;
  GameSettings::currentStoryline = ZC::SL_VROON;
  mGame->mLevelPath = "/Zelvo/Levels/mining_lazer.png";
  Screen_MenuOverlay* menu = openMenu();
  // The directory and the extension are dropped, and neither shorthand nor separator is put in
  // front.
  EXPECT_EQ(caption(menu, Screen_MenuOverlay::W_Title), "mining_lazer");
  press(menu, Screen_MenuOverlay::W_LevelSelect);
  settle();
  const std::vector<unsigned int> names = stackNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), Zelvo::ST_LevelSelect), 0);
  // Either screen on the stack will do, as the list may be shown through its scroll group or
  // directly.
  EXPECT_TRUE(std::count(names.begin(), names.end(), Zelvo::ST_ScrollGroup) +
                  std::count(names.begin(), names.end(), Zelvo::ST_Challenges) >
              0);
  EXPECT_EQ(GameSettings::currentStoryline, ZC::SL_ZELVO);
  // Repeated as a reset: a failed EXPECT does not stop the test, and the storyline would leak into
  // later ones.
  GameSettings::currentStoryline = ZC::SL_ZELVO;
}

// A widget at the top slides down from a screen height above, one in the bottom fifth up from
// below, both on the cosine ease, home in 0.5 s.
TEST_F(MenuOverlayTest, WidgetsSlideHomeInHalfASecond) {
  Screen_MenuOverlay* menu = openMenu();
  Orvane::Widget* top = widget(menu, Screen_MenuOverlay::W_Title);
  Orvane::Widget* bottom = widget(menu, Screen_MenuOverlay::W_Hub);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  // The offset factors count half screen heights. A factor of -2 therefore starts one whole height
  // above home, and 1.5 starts three quarters of a height below it.
  const float half = Orvane::ScreenCoord::sScreenSize.y / 2;
  const auto& topSlide = menu->mAnimations.at(top);
  const auto& bottomSlide = menu->mAnimations.at(bottom);
  EXPECT_FLOAT_EQ(topSlide.offsetFactors.y, -2.0f);
  EXPECT_FLOAT_EQ(bottomSlide.offsetFactors.y, 1.5f);
  // Widget 10 has no entry in the map and so stays where the layout puts it.
  EXPECT_EQ(menu->mAnimations.count(widget(menu, 10)), 0u);
  // Opening the menu already runs some of the slide, so the time gone is worked out from what is
  // left. It has to be under 0.1 s for the check at 0.25 s to lie ahead.
  const float elapsed = Screen_MenuOverlay::kSlideDuration - topSlide.timeLeft;
  ASSERT_GE(elapsed, 0.0f);
  ASSERT_LT(elapsed, 0.1f);
  // Times from the opening, and how far from home the widgets are then.
  struct Step {
    float at;
    float away;
  };
  const Step steps[] = {
      {elapsed, Screen_MenuOverlay::slideEase(topSlide.timeLeft, 0.5f, true)}, {0.25f, 0.5f}, {0.5f, 0.0f}};
  float now = elapsed;
  for (const Step& step : steps) {
    SCOPED_TRACE("at " + std::to_string(step.at) + " s");
    // Advances by the difference, since the step times count from the opening and not from the
    // previous step.
    if (step.at > now) menu->update(step.at - now, true);
    now = step.at;
    EXPECT_NEAR(top->getLocalPosition().y, topSlide.homePosition.y - 2.0f * half * step.away, 1e-3);
    EXPECT_NEAR(bottom->getLocalPosition().y, bottomSlide.homePosition.y + 1.5f * half * step.away, 1e-3);
    EXPECT_FLOAT_EQ(top->getLocalPosition().x, topSlide.homePosition.x);
  }
  EXPECT_NEAR(Screen_MenuOverlay::slideEase(0.5f, 0.5f, true), 1.0f, 1e-6);
  // A time left below zero, as after an update that overshoots the end, must give exactly home and
  // not follow the cosine back out.
  EXPECT_FLOAT_EQ(Screen_MenuOverlay::slideEase(-0.01f, 0.5f, true), 0.0f);
}

TEST_F(MenuOverlayTest, NextTwiceNavigatesOnceAndClearsTheChallengeBothTimes) {
  // The next level must be unlocked, or the button would have nowhere to go; the two assertions
  // below confirm this starting point.
  exec("UPDATE LevelInfo SET Unlocked = 1");
  ASSERT_TRUE(GameSettings::nextLevelUnlockable());
  ASSERT_FALSE(GameSettings::onLastLevelInPack());
  Screen_MenuOverlay* menu = openMenu();
  // A second next level would end the first one's fade and start its own.
  std::vector<Orvane::Transition*> fades;
  for (int i = 0; i < 2; ++i) {
    // Set again before each press, so that the second press has something to clear although it
    // must not navigate.
    GameSettings::currentLevelIsChallenge = true;
    GameSettings::currentLevelChallengeID = 3;
    press(menu, Screen_MenuOverlay::W_Next);
    EXPECT_FALSE(GameSettings::currentLevelIsChallenge);
    EXPECT_EQ(GameSettings::currentLevelChallengeID, -1);
    fades.push_back(mGame->mRestartTransition);
  }
  // Needed besides the comparison below: two null pointers would be equal as well and would hide
  // that no fade had started.
  EXPECT_NE(fades[0], nullptr);
  EXPECT_EQ(fades[1], fades[0]);
  settle();
  EXPECT_EQ(screen<Orvane::GameScreen>(Zelvo::ST_MenuOverlay), nullptr);
}

// On the last level of pack p the storyline chooser's entries 2p + 2 and, while p is below the
// pack count minus 2, 2p + 3 are unlocked.
TEST_F(MenuOverlayTest, TheLastLevelOfAPackUnlocksTheStoryEntriesThatFollow) {
  const int packs = Orvane::DatabaseManager::numResults(ZC::GAME_DB_ID, "ID", "LevelPackInfo", "");
  // Keeps packs - 3 from going negative. With exactly three packs that row repeats pack 0, and
  // both expect entries 2 and 3.
  ASSERT_GE(packs, 3);
  struct Case {
    int pack;
    std::vector<int> unlocked;
  };
  // With 5 packs, pack 2 unlocks 6 and 7, pack 3 is no longer below 5 - 2 and unlocks just 8, and
  // pack 4 unlocks 10.
  const Case cases[] = {{0, {2, 3}},
                        {packs - 3, {2 * packs - 4, 2 * packs - 3}},
                        {packs - 2, {2 * packs - 2}},
                        {packs - 1, {2 * packs}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pack " + std::to_string(c.pack));
    exec("DELETE FROM IntroStoryInfo");
    // The ids run past 2 * packs, the highest one expected, so an unlock too many finds a row and
    // shows up in the result.
    for (int id = 1; id <= 2 * packs + 3; ++id)
      exec("INSERT INTO IntroStoryInfo (ID, Unlocked) VALUES (" + std::to_string(id) + ", 0)");
    Screen_MenuOverlay::unlockStoryEntriesAfter(c.pack);
    std::vector<int> unlocked;
    // Sorted by ID, because the comparison with the expected list depends on order.
    Orvane::DatabaseIterator it(ZC::GAME_DB_ID, "ID", "IntroStoryInfo", "Unlocked=1", "ID");
    while (it.next()) unlocked.push_back(it.getIntAtIndex(0));
    EXPECT_EQ(unlocked, c.unlocked);
  }
}

// Kind 1 is offered even when the level reports it locked, while the other kinds show their locked
// widget instead. A kind in use loses its buy button. In a bonus level the buy button stays
// visible but takes no coins.
TEST_F(MenuOverlayTest, OffersEachKindByItsStateAndNothingInABonusLevel) {
  struct Case {
    const char* name;
    bool bonus;
    int kind;
    bool unlocked, inUse;
    bool buyShown;
    bool lockedShown;
  };
  const Case cases[] = {
      {"hints reported locked", false, 1, false, false, true, false},
      {"hints in use", false, 1, false, true, false, false},
      {"magnet unlocked", false, 2, true, false, true, false},
      {"magnet locked", false, 2, false, false, false, true},
      {"prefill in use", false, 3, true, true, false, false},
      {"hints in a bonus level", true, 1, true, false, true, false},
  };
  ASSERT_TRUE(GameSettings::setCoins(500));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings::currentLevelIsBonus = c.bonus;
    // The level's arrays are indexed by the kind itself, from 1, whereas the menu's buy buttons
    // and mCosts start at kind - 1.
    mGame->mPropsUnlocked[c.kind] = c.unlocked;
    mGame->mPropsHasUse[c.kind] = c.inUse;
    Screen_MenuOverlay* menu = openMenu();
    const int b = Screen_MenuOverlay::kindBase(c.kind);
    EXPECT_EQ(visible(menu, Screen_MenuOverlay::W_BuyFirst + c.kind - 1), c.buyShown);
    EXPECT_EQ(visible(menu, b + 7), c.lockedShown);
    EXPECT_EQ(visible(menu, b + 4), c.inUse && !c.bonus);
    // Pressed even where the button is hidden, to show that a hidden button sells nothing.
    press(menu, Screen_MenuOverlay::W_BuyFirst + c.kind - 1);
    // A bonus level reads no costs: nothing is sold.
    const bool sold = c.buyShown && !c.bonus;
    EXPECT_EQ(GameSettings::getCoins(), sold ? 500 - menu->mCosts[c.kind - 1] : 500);
    EXPECT_EQ(menu->mButtonInfos.count(b), c.bonus ? 0u : 1u);
    back(menu);
    // Closing with the back key has handed a bought kind to the level, so its use is cleared and
    // the coins refilled before the next row.
    mGame->mPropsHasUse[c.kind] = false;
    ASSERT_TRUE(GameSettings::setCoins(500));
  }
  GameSettings::currentLevelIsBonus = false;
}

TEST_F(MenuOverlayTest, TheBackKeyResumesEverySoundGroupAsTheButtonsDo) {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  for (bool byButton : {false, true}) {
    SCOPED_TRACE(byButton ? "resume button" : "back key");
    Screen_MenuOverlay* menu = openMenu();
    EXPECT_TRUE(sound->isMusicPaused());
    // Tried while the menu is up: a sound group that is paused must play nothing, which
    // soundHeard() reports as -1.
    sound->playSoundFromGroup(Zelvo::QSScreen::kFocusDownSoundGroup, 1, 1);
    EXPECT_EQ(soundHeard(), -1);
    if (byButton)
      press(menu, Screen_MenuOverlay::W_Resume);
    else
      back(menu);
    // Closing takes effect over the following frames, so the sound state is read after they have
    // run.
    settle();
    EXPECT_FALSE(sound->isMusicPaused());
    sound->playSoundFromGroup(Zelvo::QSScreen::kFocusDownSoundGroup, 1, 1);
    EXPECT_EQ(soundHeard(), static_cast<int>(Zelvo::QSScreen::kFocusDownSoundGroup));
  }
}

// The share text is never used as a format: its first "%s" takes the title, other signs stay.
TEST_F(MenuOverlayTest, ShareFillsTheTitleIntoTheText) {
  // Created before the press, because it collects the messages sent while it exists.
  Messages shares(Zelvo::MSG_WEIBO_SHARE);
  Screen_MenuOverlay* menu = openMenu();
  press(menu, Screen_MenuOverlay::W_Share);
  ASSERT_EQ(shares.mLists.size(), 1u);
  const std::string text = shares.mLists[0][Zelvo::KEY_SHARE_MESSAGE].asString();
  EXPECT_NE(text.find(Orvane::TextManager::getString(GameSettings::currentLevelName)), std::string::npos)
      << text;
  EXPECT_EQ(text.find("%s"), std::string::npos) << text;
  EXPECT_EQ(shares.mLists[0][Zelvo::KEY_TITLE].asString(), Orvane::TextManager::getString("WEIBO_SHARE"));
}

}  // namespace ZelvoTest
