/*
 * Tests the overlays that sell help inside a level (hints, power-ups and the level menu), together
 * with the hint book page and the sound switches. A purchase takes coins from GameSettings and
 * leaves a pending row in the database. Closing the overlay in the ordinary way hands the bought
 * kinds to mGame and clears the rows, while leaving the level's current try pays the coins back.
 * The tutorial gives one kind away against an allowance and writes no row. Prices, coins and the
 * level's flags are set before an overlay opens, and the loops clear what a purchase leaves behind
 * before the next row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Graphics/GUI/Widget_Toggle.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/DatabaseIterator.h"
#include "OverlayFixture.h"
#include "screens/ingame/Screen_HintBookShowOverlay.h"
#include "screens/ingame/Screen_HintsOverlay.h"
#include "screens/ingame/Screen_MenuOverlay.h"
#include "screens/ingame/Screen_PowerUpOverlay.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"

namespace ZelvoTest {

using Zelvo::Screen_Overlay;

namespace {
// One sale on one of the three selling screens.
struct BuyCase {
  const char* name;
  unsigned int screen;
  // 1 is hints, 2 the magnet, 3 prefill and 4 immunity; the same number indexes the level's
  // mPropsUnlocked and mPropsHasUse.
  int kind;
  // Id of the button that buys the kind. It follows the kind: 1399 + kind on the hint and power-up
  // overlays, 504 + kind in the menu.
  int useWidget;
  int balance;
  const char* cost;  // as written into CostNum
  bool tutorial;
  bool unlocked;  // the level reports the kind unlocked
  // Whether the purchase goes through. It also decides whether the bought state shows and whether
  // the level gets the kind on leaving.
  bool taken;
  int balanceAfter;
  // Whether a dialogue opens over the overlay, which happens when the kind could be bought but the
  // coins fall short.
  bool dialogue;
  const char* shown;  // the balance caption afterwards
};

// The rows sit on the borders of a sale: 20 coins buy at a cost of 20, 19 do not and open the
// dialogue. Costs that are negative, not a plain number ('12abc' included) or above 99999 refuse
// the sale without a dialogue, since more coins would not help. In the tutorial the caption shows
// 100 whatever the balance, and a cost of 100 is still free. Hints ignore the locked flag; the
// magnet and immunity obey it.
const BuyCase kBuyCases[] = {
    {"hints at exactly the cost", Zelvo::ST_HintsOverlay, 1, 1400, 20, "20", false, true, true, 0, false,
     "0"},
    {"hints one coin short", Zelvo::ST_HintsOverlay, 1, 1400, 19, "20", false, true, false, 19, true, "19"},
    {"hints free in the tutorial", Zelvo::ST_HintsOverlay, 1, 1400, 0, "100", true, true, true, 0, false,
     "100"},
    {"hints of a cost that is no number", Zelvo::ST_HintsOverlay, 1, 1400, 50, "'many'", false, true, false,
     50, false, "50"},
    {"hints above the largest balance", Zelvo::ST_HintsOverlay, 1, 1400, 99999, "100000", false, true, false,
     99999, false, "99999"},
    {"magnet at exactly the cost", Zelvo::ST_PowerUpOverlay, 2, 1401, 30, "30", false, true, true, 0, false,
     "0"},
    {"prefill one coin short", Zelvo::ST_PowerUpOverlay, 3, 1402, 39, "40", false, true, false, 39, true,
     "39"},
    {"magnet free in the tutorial", Zelvo::ST_PowerUpOverlay, 2, 1401, 0, "30", true, true, true, 0, false,
     "100"},
    {"locked immunity", Zelvo::ST_PowerUpOverlay, 4, 1403, 99, "50", false, false, false, 99, false, "99"},
    {"immunity of a negative cost", Zelvo::ST_PowerUpOverlay, 4, 1403, 99, "-5", false, true, false, 99,
     false, "99"},
    {"menu hints reported locked", Zelvo::ST_MenuOverlay, 1, 505, 20, "20", false, false, true, 0, false,
     "0"},
    {"menu magnet one coin short", Zelvo::ST_MenuOverlay, 2, 506, 29, "30", false, true, false, 29, true,
     "29"},
    {"menu prefill of an unknown cost", Zelvo::ST_MenuOverlay, 3, 507, 99, "'12abc'", false, true, false, 99,
     false, "99"},
    {"menu locked immunity", Zelvo::ST_MenuOverlay, 4, 508, 99, "50", false, false, false, 99, false, "99"},
};

// Any screen other than the two overlays counts as the menu, so the argument must be one of the
// three selling screens.
int balanceWidget(unsigned int screen) {
  if (screen == Zelvo::ST_HintsOverlay) return Zelvo::Screen_HintsOverlay::W_Balance;
  if (screen == Zelvo::ST_PowerUpOverlay) return Zelvo::Screen_PowerUpOverlay::W_Balance;
  return Zelvo::Screen_MenuOverlay::W_Balance;
}

// The first widget of the bought state.
int boughtWidget(unsigned int screen, int kind) {
  if (screen == Zelvo::ST_HintsOverlay) return Zelvo::Screen_HintsOverlay::W_BoughtCoin;
  if (screen == Zelvo::ST_PowerUpOverlay) return kind + Zelvo::Screen_PowerUpOverlay::KO_Bought;
  return Zelvo::Screen_MenuOverlay::kindBase(kind) + 4;
}

// The menu has no tutorial, so this must not be asked for it: any screen but the hint overlay gets
// the power-up overlay's id.
int tutorialClose(unsigned int screen) {
  if (screen == Zelvo::ST_HintsOverlay) return Zelvo::Screen_HintsOverlay::W_TutorialClose;
  return Zelvo::Screen_PowerUpOverlay::W_TutorialClose;
}

// Covers the hint and power-up overlays; the menu is left by other widgets and must not be passed
// here.
int closeWidget(unsigned int screen) {
  if (screen == Zelvo::ST_HintsOverlay) return Zelvo::Screen_HintsOverlay::W_Close;
  return Zelvo::Screen_PowerUpOverlay::W_Close;
}

// The text without its line breaks; where a font breaks a line after a space or in its place
// depends on the font a test loaded before, so runs of spaces count as one.
std::string unwrapped(std::string text) {
  // Line breaks become spaces first, so a break after a space and a break in place of one give the
  // same text: "a \nb" and "a\nb" both end as "a b". A space at the very start is dropped because
  // nothing has been joined yet, and one left at the end is popped.
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::string joined;
  for (char ch : text)
    if (ch != ' ' || (!joined.empty() && joined.back() != ' ')) joined += ch;
  while (!joined.empty() && joined.back() == ' ') joined.pop_back();
  return joined;
}
}  // namespace

// Follows each row through the whole life of a sale: the press, the state shown straight
// afterwards, the dialogue if one is due, and the handover on leaving.
TEST_F(LevelOverlayTest, SellsAKindOnlyWhenItCanBeTaken) {
  for (const BuyCase& c : kBuyCases) {
    SCOPED_TRACE(c.name);
    setCost(c.kind, c.cost);
    ASSERT_TRUE(GameSettings::setCoins(c.balance));
    mGame->mPropsUnlocked[c.kind] = c.unlocked;
    Orvane::PropertyList list;
    if (c.tutorial) list = tutorialList();
    Orvane::GameScreen* overlay = open<Orvane::GameScreen>(c.screen, list);
    ASSERT_NE(overlay, nullptr);

    // Two taps in one update sell the kind once.
    press(overlay, c.useWidget);
    // Pressed again before any frame has run. The second tap must find the kind already bought, or
    // the coins would be taken twice and a second row written.
    if (c.taken) press(overlay, c.useWidget);
    EXPECT_EQ(GameSettings::getCoins(), c.balanceAfter);
    // A tutorial purchase costs nothing, so there is nothing to refund later and no row is
    // written.
    EXPECT_EQ(pendingRows(), c.taken && !c.tutorial ? 1 : 0);
    EXPECT_EQ(visible(overlay, boughtWidget(c.screen, c.kind)), c.taken);
    EXPECT_EQ(caption(overlay, balanceWidget(c.screen)), c.shown);
    // The dialogue is pushed as a screen of its own, so it is looked for after the screen changes
    // have settled.
    settle();
    EXPECT_EQ(dialogueOnTop(), c.dialogue);
    if (c.tutorial) {
      EXPECT_TRUE(enabled(overlay, tutorialClose(c.screen)));
    }
    // Has to go first, so that the back key below reaches the overlay and not the dialogue on top
    // of it.
    if (c.dialogue) closeDialogue();

    // Leaving by the back key hands the kind over.
    if (c.tutorial)
      press(overlay, tutorialClose(c.screen));
    else
      back(overlay);
    settle();
    EXPECT_EQ(Orvane::ScreenManager::peekTop(), mGame);
    EXPECT_EQ(mGame->isPropsHasUseAtIndex(c.kind), c.taken);
    // Once handed over, the purchase is final. A row left behind could be refunded later although
    // the level already has the kind.
    EXPECT_EQ(pendingRows(), 0);
    EXPECT_EQ(GameSettings::getCoins(), c.balanceAfter);
    // The same level serves all rows, and a kind still in use could not be bought by the next one.
    mGame->mPropsHasUse[c.kind] = false;
  }
}

// The tutorial can always be left: its close button is enabled whenever its kind cannot be taken.
TEST_F(LevelOverlayTest, TutorialCloseIsEnabledWhenTheKindCannotBeTaken) {
  struct Case {
    const char* name;
    unsigned int screen;
    int kind;
    const char* cost;
    bool unlocked;
    bool inUse;
    bool closeEnabled;
  };
  const Case cases[] = {
      {"hints within the allowance", Zelvo::ST_HintsOverlay, 1, "100", true, false, false},
      {"hints over the allowance", Zelvo::ST_HintsOverlay, 1, "101", true, false, true},
      {"hints of no cost", Zelvo::ST_HintsOverlay, 1, "'x'", true, false, true},
      {"hints in use", Zelvo::ST_HintsOverlay, 1, "20", true, true, true},
      {"magnet within the allowance", Zelvo::ST_PowerUpOverlay, 2, "30", true, false, false},
      {"magnet locked", Zelvo::ST_PowerUpOverlay, 2, "30", false, false, true},
      {"magnet over the allowance", Zelvo::ST_PowerUpOverlay, 2, "150", true, false, true},
      {"magnet bought", Zelvo::ST_PowerUpOverlay, 2, "30", true, true, true},
  };
  // No coins at all, so a kind that can be taken owes this to the tutorial's allowance and not to
  // the balance.
  ASSERT_TRUE(GameSettings::setCoins(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setCost(c.kind, c.cost);
    mGame->mPropsUnlocked[c.kind] = c.unlocked;
    mGame->mPropsHasUse[c.kind] = c.inUse;
    Orvane::GameScreen* overlay = open<Orvane::GameScreen>(c.screen, tutorialList());
    EXPECT_EQ(enabled(overlay, tutorialClose(c.screen)), c.closeEnabled);
    if (!c.closeEnabled) {
      // Taking the kind is the step the tutorial waits for, and it must enable the close button at
      // once, without a frame in between.
      press(overlay, c.kind == 1 ? 1400 : 1401);
      EXPECT_TRUE(enabled(overlay, tutorialClose(c.screen)));
    }
    // The power-up tutorial ignores the back key and its close button.
    if (c.screen == Zelvo::ST_PowerUpOverlay) {
      // Both ordinary ways out are tried, and the overlay must still be on top after the frames
      // have run.
      back(overlay);
      press(overlay, Zelvo::Screen_PowerUpOverlay::W_Close);
      settle();
      EXPECT_EQ(Orvane::ScreenManager::peekTop(), overlay);
    }
    press(overlay, tutorialClose(c.screen));
    settle();
    EXPECT_EQ(Orvane::ScreenManager::peekTop(), mGame);
    mGame->mPropsHasUse[c.kind] = false;
  }
}

// The tutorial's own close shows only in the tutorial: outside it the overlay shows its ordinary
// close alone.
TEST_F(LevelOverlayTest, OnlyTheTutorialShowsItsOwnClose) {
  ASSERT_TRUE(GameSettings::setCoins(0));
  for (unsigned int screen : {Zelvo::ST_HintsOverlay, Zelvo::ST_PowerUpOverlay}) {
    for (bool tutorial : {false, true}) {
      SCOPED_TRACE(std::to_string(screen) + (tutorial ? " tutorial" : " regular"));
      Orvane::GameScreen* overlay =
          open<Orvane::GameScreen>(screen, tutorial ? tutorialList() : Orvane::PropertyList());
      ASSERT_NE(overlay, nullptr);
      EXPECT_EQ(visible(overlay, tutorialClose(screen)), tutorial);
      const int close = closeWidget(screen);
      // The ordinary close stays visible in the tutorial too, even on the power-up overlay, where
      // it does nothing then.
      EXPECT_TRUE(visible(overlay, close));
      if (tutorial) {
        // The free kind is taken first, because the tutorial's close button is disabled until
        // then.
        press(overlay, screen == Zelvo::ST_HintsOverlay ? 1400 : 1401);
        press(overlay, tutorialClose(screen));
      } else {
        press(overlay, close);
      }
      settle();
      EXPECT_EQ(Orvane::ScreenManager::peekTop(), mGame);
    }
  }
}

TEST_F(LevelOverlayTest, TheTutorialHandMovesToTheCloseButtonOnceTheKindIsTaken) {
  ASSERT_TRUE(GameSettings::setCoins(0));
  auto* overlay = open<Zelvo::Screen_HintsOverlay>(Zelvo::ST_HintsOverlay, tutorialList());
  ASSERT_NE(overlay->mHandWidget, nullptr);
  // Copied by value, as the purchase below moves mHandStart to the close button.
  const Orvane::Vector2 onUse = overlay->mHandStart;
  // The hand sits half its own width to the right of the button's centre, which places its left
  // edge on that centre.
  EXPECT_NEAR(onUse.x, widget(overlay, 1400)->getLocalPosition().x + overlay->mHandWidget->getSize().x / 2,
              1e-3);
  press(overlay, Zelvo::Screen_HintsOverlay::W_Use);
  const Orvane::Vector2 onClose = overlay->mHandStart;
  EXPECT_NEAR(onClose.x, widget(overlay, 2002)->getLocalPosition().x + overlay->mHandWidget->getSize().x / 2,
              1e-3);
  // The tap travels 5 units to the left of the start. The loop below watches for the smallest x,
  // because the hand comes back and a single look could miss the turning point.
  EXPECT_NEAR(overlay->mHandEnd.x, onClose.x - 5, 1e-4);
  EXPECT_EQ(caption(overlay, 4001), Orvane::TextManager::getString("HINTS_THIRD_TAP"));
  // The tap: from the start towards the end and back.
  float nearest = 1e9f;
  // Thirty frames have to be long enough for the hand to reach its far end once; the half unit of
  // tolerance allows for the turn falling between two frames.
  for (int i = 0; i < 30; ++i) {
    frame();
    nearest = std::min(nearest, overlay->mHandWidget->getLocalPosition().x);
  }
  EXPECT_NEAR(nearest, overlay->mHandEnd.x, 0.5f);
  // The free hints turn the level's hint button into the free one at once.
  EXPECT_TRUE(visible(mGame, Screen_Game::W_FreeHint));
  EXPECT_FALSE(visible(mGame, Screen_Game::W_Hints));
}

// Prefill is bought before the magnet, against the order of their kinds and widget ids. The
// messages and the cut-in list must both follow the order of purchase, which a loop over the kinds
// would get wrong.
TEST_F(LevelOverlayTest, HandsOverInTheOrderBoughtAndShowsThemBoughtOnTheNextVisit) {
  MessageOrder messages;
  ASSERT_TRUE(GameSettings::setCoins(100));
  mGame->mPropsUnlocked[2] = mGame->mPropsUnlocked[3] = true;
  auto* overlay = open<Zelvo::Screen_PowerUpOverlay>(Zelvo::ST_PowerUpOverlay);
  press(overlay, 1402);
  press(overlay, 1401);
  // The two kinds cost 70 together, 40 for prefill and 30 for the magnet.
  EXPECT_EQ(GameSettings::getCoins(), 30);
  EXPECT_EQ(pendingRows(), 2);
  // Nothing reaches the level before the overlay closes.
  EXPECT_FALSE(mGame->isPropsHasUseAtIndex(2));
  back(overlay);
  EXPECT_EQ(messages.only(Zelvo::MSG_POWERUP_ABSORBER_USED, Zelvo::MSG_POWERUP_VACUUM_USED),
            (std::vector<int>{Zelvo::MSG_POWERUP_DROPPER_USED, Zelvo::MSG_POWERUP_VACUUM_USED}));
  EXPECT_EQ(mGame->mCutinKinds, (std::vector<ZC::PropsType>{ZC::PT_PREFILL, ZC::PT_METALLIC}));
  EXPECT_TRUE(mGame->isPropsHasUseAtIndex(2));
  EXPECT_TRUE(mGame->isPropsHasUseAtIndex(3));
  EXPECT_EQ(pendingRows(), 0);

  overlay = open<Zelvo::Screen_PowerUpOverlay>(Zelvo::ST_PowerUpOverlay);
  EXPECT_TRUE(visible(overlay, 1501));
  EXPECT_FALSE(visible(overlay, 1401));
  // The button is hidden now, and pressing it all the same must not sell the magnet a second time.
  press(overlay, 1401);
  EXPECT_EQ(GameSettings::getCoins(), 30);
  // Leaving without buying hands an empty list.
  messages.mIds.clear();
  // A stale entry is planted so that the check can tell a list that was replaced by an empty one
  // from a list that was never touched.
  mGame->mCutinKinds = {ZC::PT_HITS};
  back(overlay);
  EXPECT_TRUE(mGame->mCutinKinds.empty());
  EXPECT_TRUE(messages.only(Zelvo::MSG_POWERUP_ABSORBER_USED, Zelvo::MSG_POWERUP_VACUUM_USED).empty());
}

// Kind 2 is unlocked and kind 4 is not, so one visit compares both states. The last digit of a
// widget id selects the kind, counted from the magnet at 1: 1403 and 1803 belong to immunity, 1401
// to the magnet.
TEST_F(LevelOverlayTest, ALockedPowerUpOffersNeitherItsDescriptionNorItsUseButton) {
  mGame->mPropsUnlocked[2] = true;
  auto* overlay = open<Zelvo::Screen_PowerUpOverlay>(Zelvo::ST_PowerUpOverlay);
  EXPECT_FALSE(visible(overlay, 1403));
  EXPECT_FALSE(enabled(overlay, 1003));
  EXPECT_FALSE(visible(overlay, 1103));
  EXPECT_TRUE(visible(overlay, 1803));
  EXPECT_TRUE(visible(overlay, 1401));
  EXPECT_EQ(caption(overlay, 2001), Orvane::TextManager::getString("PT_METALLIC_NAME"));
  EXPECT_EQ(caption(overlay, 1301), "30");
  EXPECT_FALSE(visible(overlay, Screen_Overlay::kDeveloperButton));
  // For the unlocked magnet this button opens a dialogue, and closing that dialogue must come back
  // to the overlay instead of ending it. The matching button 1003 of the locked kind is disabled.
  press(overlay, 1001);
  settle();
  EXPECT_TRUE(dialogueOnTop());
  closeDialogue();
  EXPECT_EQ(Orvane::ScreenManager::peekTop(), overlay);
}

// Any way out but the overlay's own close refunds what this visit bought, once.
TEST_F(LevelOverlayTest, LeavingTheTryRefundsOnce) {
  struct Case {
    const char* name;
    int widget;
  };
  const Case cases[] = {{"level select", Zelvo::Screen_MenuOverlay::W_LevelSelect},
                        {"next level", Zelvo::Screen_MenuOverlay::W_Next},
                        {"resume onto a level still loading", Zelvo::Screen_MenuOverlay::W_Resume}};
  // The next-level button needs a level it may go to.
  exec("UPDATE LevelInfo SET Unlocked = 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier row may have left the level, in which case a new one is started before the next
    // purchase.
    mGame = screen<Screen_Game>(Zelvo::ST_Game);
    if (mGame == nullptr) mGame = startLevel(levelList(kFirstLevel));
    ASSERT_NE(mGame, nullptr);
    ASSERT_TRUE(GameSettings::setCoins(100));
    mGame->mPropsUnlocked[2] = true;
    Orvane::GameScreen* menu = open<Orvane::GameScreen>(Zelvo::ST_MenuOverlay);
    press(menu, 505);
    press(menu, 506);
    // Hints at 20 and the magnet at 30 leave 50 of the 100 coins, with a pending row for each.
    ASSERT_EQ(GameSettings::getCoins(), 50);
    ASSERT_EQ(pendingRows(), 2);
    // Resuming would normally hand the purchases over. A level that is not ready cannot take them,
    // so this way out has to refund as well.
    if (c.widget == Zelvo::Screen_MenuOverlay::W_Resume) mGame->mIsReady = false;
    press(menu, c.widget);
    settle();
    EXPECT_EQ(screen<Orvane::GameScreen>(Zelvo::ST_MenuOverlay), nullptr);
    EXPECT_EQ(GameSettings::getCoins(), 100);
    EXPECT_EQ(pendingRows(), 0);
    // After the way to the level select there may be no level on the stack, and its flags are
    // checked only if one is found.
    if (Screen_Game* game = screen<Screen_Game>(Zelvo::ST_Game)) {
      EXPECT_FALSE(game->isPropsHasUseAtIndex(1));
      game->mIsReady = true;
    }
    // Calling it with no rows left still reports success and must not pay the 50 coins a second
    // time.
    EXPECT_TRUE(Screen_Overlay::refundPendingPurchases());
    EXPECT_EQ(GameSettings::getCoins(), 100);
  }
}

TEST_F(LevelOverlayTest, AFailedLayoutSellsNothingAndTheBackKeyStillCloses) {
  // The XML breaks off inside a tag, so the layout cannot be parsed and the overlay opens without
  // its widgets. The press then finds no button, and the back key is the way out.
  serveLayout("/Zelvo/Data/SN_HintsOverlay.xml", "<Widgets><Widget");
  ASSERT_TRUE(GameSettings::setCoins(100));
  Orvane::GameScreen* overlay = open<Orvane::GameScreen>(Zelvo::ST_HintsOverlay);
  press(overlay, Zelvo::Screen_HintsOverlay::W_Use);
  EXPECT_EQ(GameSettings::getCoins(), 100);
  back(overlay);
  EXPECT_EQ(Orvane::ScreenManager::peekTop(), mGame);
}

// Most of the overlay's widgets are missing from this layout, and the sale must still work from
// the use button alone: 100 coins less 20 leaves 80.
TEST_F(LevelOverlayTest, AWidgetOfAnotherTypeCountsAsAbsentAndPushKeysTakeTheirDefaults) {
  serveLayout("/Zelvo/Data/SN_HintsOverlay.xml",
              "<Widgets>"
              "<Widget type=\"WT_PUSH_BUTTON\" id=\"1400\" pos=\"0.5 0.5\" size=\"0.2 0.1\"/>"
              "<Widget type=\"WT_LABEL\" id=\"2001\" pos=\"0.5 0.2\" size=\"0.2 0.1\" text=\"layout\"/>"
              "</Widgets>");
  ASSERT_TRUE(GameSettings::setCoins(100));
  Orvane::PropertyList list;
  // The key is present but holds a string, not a flag. It must count as not given, which leaves
  // the tutorial off.
  list.setValueForKey("isTutorial", Orvane::Property(std::string("yes")));
  auto* overlay = open<Zelvo::Screen_HintsOverlay>(Zelvo::ST_HintsOverlay, list);
  EXPECT_FALSE(overlay->mIsTutorial);
  // The label still shows the layout's own text, so the overlay has not written its caption into a
  // widget of a type it does not expect there.
  EXPECT_EQ(caption(overlay, 2001), Orvane::TextManager::getString("layout"));
  press(overlay, Zelvo::Screen_HintsOverlay::W_Use);
  EXPECT_EQ(GameSettings::getCoins(), 80);
  back(overlay);
  EXPECT_TRUE(mGame->isPropsHasUseAtIndex(1));
}

TEST_F(LevelOverlayTest, TheHintBookShowsItsPageAndHandsTheTipOnlyOnConfirm) {
  struct Case {
    const char* tip;
    const char* caption;
    const char* picture;  // null: the layout's
    int handed;
  };
  // The tip arrives as text. One that is no number ("tip") counts as 0, while an unknown number
  // such as 7 keeps the layout's picture and the default caption but is still handed on as 7.
  const Case cases[] = {{"0", "POWERUPTIPS_AVAILABLE", "/Zelvo/Textures/UI_Powerup_Tut_Pic_Vacuum.png", 0},
                        {"1", "POWERUPTIPS_AVAILABLE", "/Zelvo/Textures/UI_Powerup_Tut_Pic_Vacuum.png", 1},
                        {"2", "PREFILLTIPS_AVAILABLE", "/Zelvo/Textures/UI_Powerup_Tut_Pic_Dropper.png", 2},
                        {"3", "IMMUNITYIPS_AVAILABLE", "/Zelvo/Textures/UI_Powerup_Tut_Pic_Absorber.png", 3},
                        {"4", "HINTSTIPS_AVAILABLE", "/Zelvo/Textures/UI_Powerup_Tut_Pic_hint.png", 4},
                        {"7", "POWERUPTIPS_AVAILABLE", nullptr, 7},
                        {"tip", "POWERUPTIPS_AVAILABLE", "/Zelvo/Textures/UI_Powerup_Tut_Pic_Vacuum.png", 0}};
  for (const Case& c : cases) {
    for (bool confirm : {true, false}) {
      SCOPED_TRACE(std::string("TipType ") + c.tip + (confirm ? " confirmed" : " backed out"));
      // Marks that nothing was handed over, since 0 is itself a valid tip. Backing out must leave
      // it at -1.
      mGame->mTutorialType = -1;
      Orvane::PropertyList list;
      list.setValueForKey("TipType", Orvane::Property(std::string(c.tip)));
      Orvane::GameScreen* book = open<Orvane::GameScreen>(Zelvo::ST_HintBookShowOverlay, list);
      EXPECT_EQ(unwrapped(caption(book, 101)), Orvane::TextManager::getString(c.caption));
      auto* picture = static_cast<Orvane::Widget_Label*>(widget(book, 102));
      ASSERT_NE(picture, nullptr);
      // For the row without a picture the default page stands in, and the comparison below is
      // expected to fail: the label must not have been given that texture.
      const std::string page =
          c.picture != nullptr ? c.picture : "/Zelvo/Textures/UI_Powerup_Tut_Pic_Vacuum.png";
      // The comparison is by pointer, so it relies on the texture manager giving out the same
      // texture again for the same path.
      const Orvane::SharedPtr<Orvane::Texture> pageTexture = Orvane::TextureManager::getManager()->getTexture(
          page, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false);
      EXPECT_EQ(picture->mBGTexture.get() == pageTexture.get(), c.picture != nullptr);
      if (confirm)
        press(book, Zelvo::Screen_HintBookShowOverlay::W_Confirm);
      else
        back(book);
      settle();
      EXPECT_EQ(Orvane::ScreenManager::peekTop(), mGame);
      EXPECT_EQ(mGame->mTutorialType, confirm ? c.handed : -1);
    }
  }
}

namespace {

std::string storedSetting(const char* name) {
  // The name is bound as a parameter. "missing" keeps an absent row apart from one holding an
  // empty value.
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "Value", "Settings", "Name = ?", "",
                               Orvane::SQLBindings{name});
  return row.next() ? row.getStringAtIndex(0) : "missing";
}

bool toggleOn(Orvane::GameScreen* overlay, int id) {
  Orvane::Widget* w = overlay->mWidgetMgr->getWidget(id);
  // A widget that is absent or of another type also reads as off. The test below therefore sees
  // both switches on at some point as well, which proves they exist.
  return w != nullptr && w->mWidgetType == Orvane::WT_TOGGLE && static_cast<Orvane::Widget_Toggle*>(w)->mOn;
}

}  // namespace

// The pause menu and the two selling overlays carry the settings screen's sound and music
// switches: they open showing the volumes, and a tap flips the volume and its stored row; over a
// level the music is not started.
TEST_F(LevelOverlayTest, TheSoundAndMusicSwitchesFlipTheVolumesAndTheirStoredRows) {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  // The volumes, flags and stored rows are shared with other tests, so they are saved here and put
  // back at the end.
  const float soundVolume = sound->getSoundVolume();
  const float musicVolume = sound->getMusicVolume();
  const int soundOn = GameSettings::soundOn;
  const int musicOn = GameSettings::musicOn;
  const std::string audioRow = storedSetting("AudioOn");
  const std::string musicRow = storedSetting("MusicOn");
  const unsigned int overlays[] = {Zelvo::ST_MenuOverlay, Zelvo::ST_HintsOverlay, Zelvo::ST_PowerUpOverlay};
  for (unsigned int type : overlays) {
    SCOPED_TRACE(type);
    // Sound starts on and music off, so the first tap on one tests switching off and the first tap
    // on the other tests switching on. The state is set anew for each overlay and before it opens,
    // since the switches take their position from the volumes then.
    sound->setSoundVolume(ZC::SFX_VOL);
    sound->setMusicVolume(0.0f);
    Orvane::GameScreen* overlay = open<Screen_Overlay>(type);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(toggleOn(overlay, 110)) << "sound is on";
    EXPECT_FALSE(toggleOn(overlay, 111)) << "music is off";
    EXPECT_EQ(caption(overlay, 310), Orvane::TextManager::getString("ON"));

    press(overlay, 110);
    EXPECT_EQ(sound->getSoundVolume(), 0.0f);
    EXPECT_EQ(GameSettings::soundOn, 0);
    EXPECT_EQ(storedSetting("AudioOn"), "0");
    EXPECT_FALSE(toggleOn(overlay, 110));
    EXPECT_EQ(caption(overlay, 310), Orvane::TextManager::getString("OFF"));

    press(overlay, 111);
    EXPECT_EQ(sound->getMusicVolume(), ZC::MUSIC_VOL);
    EXPECT_NE(GameSettings::musicOn, 0);
    EXPECT_EQ(storedSetting("MusicOn"), "1");
    EXPECT_TRUE(toggleOn(overlay, 111));

    // A second tap must bring back the full sound volume and the stored "1", not merely leave the
    // muted state.
    press(overlay, 110);
    EXPECT_EQ(sound->getSoundVolume(), ZC::SFX_VOL);
    EXPECT_EQ(storedSetting("AudioOn"), "1");
    back(overlay);
  }
  sound->setSoundVolume(soundVolume);
  sound->setMusicVolume(musicVolume);
  GameSettings::soundOn = soundOn;
  GameSettings::musicOn = musicOn;
  // Writing the volumes back does not touch the database, so the two rows are restored separately.
  exec("UPDATE Settings SET Value = '" + audioRow + "' WHERE Name = 'AudioOn'");
  exec("UPDATE Settings SET Value = '" + musicRow + "' WHERE Name = 'MusicOn'");
}

}  // namespace ZelvoTest
