// After the levels: the pause menu, the settings in two languages, the credits' links, the
// chapter select's galleries and challenges, and Quit; and the coin figures the menus show.
#include "Route.h"
#include "RouteShared.h"

#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseIterator.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/meta/Screen_Challenges.h"
#include "screens/ingame/Screen_HintsOverlay.h"
#include "screens/menus/Screen_Hub.h"
#include "screens/menus/Screen_LevelSelect.h"
#include "screens/ingame/Screen_MenuOverlay.h"
#include "screens/ingame/Screen_PowerUpOverlay.h"
#include "screens/menus/Screen_WorldSelect.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "game/ZC.h"

namespace ZelvoTools {

namespace {

// These numbers are widget ids and belong to one screen each: 300 is Yes in the dialogue and the
// terms of use in the credits. A tap therefore makes sense only once its screen is on top.
constexpr int kMainMenuSettings = 202;
constexpr int kMainMenuQuit = 206;
constexpr int kMainMenuSocialPage = 231;
constexpr int kDialogueYes = 300;
constexpr int kSettingsCredits = 122;
constexpr int kSettingsLanguage = 120;
constexpr int kLanguagesConfirm = 1;
// The row's index is added to this, so the list's first row is 101 and its second 102.
constexpr int kLanguagesFirstRow = 101;
constexpr int kPauseMainMenu = 502;
constexpr int kChapterCollectibles = 210;
constexpr int kChallengesBack = 150;
// The first challenge in the list; _addSecondStorylineChallenges later looks for its completion in
// the database row with ID 1.
constexpr int kChallengesFirstLevel = 8600;
constexpr int kPauseTitle = 100;
constexpr int kPauseLevels = 501;
constexpr int kCreditsTerms = 300;
constexpr int kCreditsPrivacy = 301;
constexpr int kCreditsSupport = 402;
constexpr int kCreditsHome = 404;
constexpr int kMainMenuMicroblog = 230;
constexpr int kMainMenuShortPosts = 232;
constexpr int kChapterAchievements = 211;

}  // namespace

// From wherever the levels ended: back into a level, its pause menu, the main menu, the
// settings and their credits, and the chapter select's two galleries.
void Route::_addEndOfRoute() {
  // Without the menus option nothing is queued, not even Quit, so the walk has no steps after the
  // levels.
  if (!mOptions.menus) return;
  // The levels may have ended in another level, on the results or in a menu, so _towardsLevel
  // finds the way and the limit is doubled for it.
  mSteps.push_back({"back in a level", [this](std::string& detail) { return _towardsLevel(detail); },
                    [this]() {
                      if (!_tapWidget(kGamePause)) _fault("the level shows no pause button");
                    },
                    kMenuTimeout * 2});
  _addMenuTap("pause menu", Zelvo::ST_MenuOverlay, 60, kPauseMainMenu,
              "the pause menu shows no main menu button");
  // No fault text is given for this tap: a missing button shows only in the settings not coming up
  // in the next step.
  _addMenuTap("main menu", Zelvo::ST_MainMenu, 90, kMainMenuSettings, nullptr);
  _addMenuTap("settings", Zelvo::ST_Settings, kSettle, kSettingsCredits,
              "the settings show no credits button");
  // Four links in a row without leaving the credits: each one's alert must have been seen before
  // the next link's button is tapped.
  _addLink("credits' terms of use", Zelvo::ST_Credits, kCreditsTerms, false);
  _addLink("credits' privacy policy", Zelvo::ST_Credits, kCreditsPrivacy, false);
  _addLink("credits' support", Zelvo::ST_Credits, kCreditsSupport, false);
  _addLink("credits' home page", Zelvo::ST_Credits, kCreditsHome, false);
  _addMenuBack("credits", Zelvo::ST_Credits);
  // Begins and ends with the settings on top, which the step back to the main menu just after it
  // relies on.
  _addSettingsInChinese();
  _addMenuBack("settings", Zelvo::ST_Settings);
  _addMenuTap("main menu", Zelvo::ST_MainMenu, 90, kMainMenuPlay, nullptr);
  mSteps.push_back({"hub", [this](std::string&) { return _reached(Zelvo::ST_Hub, kSettle); },
                    [this]() {
                      // Taps the first card that can be tapped and stops there, so a card that is
                      // missing does not end the walk.
                      for (int id = kHubFirstCard; id <= kLastHubCard; ++id)
                        if (_tapWidget(id)) return;
                    },
                    kMenuTimeout});
  // The chapter select is visited once for each gallery: the tap opens it and the following step
  // goes back, which the next step then waits for.
  _addMenuTap("chapter select", Zelvo::ST_WorldSelect, kSettle, kChapterAchievements,
              "the chapter select shows no achievements button");
  _addMenuBack("achievements", Zelvo::ST_Achievements);
  _addMenuTap("chapter select", Zelvo::ST_WorldSelect, kSettle, kChapterCollectibles,
              "the chapter select shows no collectibles button");
  _addMenuBack("collectibles", Zelvo::ST_Collectibles);
  // Leaves from the chapter select and ends by tapping a hub card, so the chapter select comes up
  // again for the step that follows.
  _addChallenges();
  _addMenuTap("chapter select after the challenges", Zelvo::ST_WorldSelect, kSettle, kChapterOpen,
              "the chapter select shows no chapter to open");
  _addMenuTap("level select", Zelvo::ST_LevelSelect, kSettle, kFirstLevelButton,
              "the level select shows no level button");
  // Goes through _levelReady like any other level, so it gets the backdrop check too, but it is
  // paused and not played.
  mSteps.push_back({"level from the level select",
                    [this](std::string& detail) { return _levelReady(detail); },
                    [this]() {
                      if (!_tapWidget(kGamePause)) _fault("the level shows no pause button");
                    },
                    kMenuTimeout});
  _addMenuTap("pause menu again", Zelvo::ST_MenuOverlay, 60, kPauseMainMenu,
              "the pause menu shows no main menu button");
  // Must stay last: once the game has been asked to end, no later step could reach a screen.
  _addQuit();
}

// The first storyline's challenges: the list is built in the second storyline only, so it offers
// the mining laser alone. That level is the second storyline's: its pause menu names it, its
// Levels leads back to the list, whose Back returns to that pause menu; its Main menu leaves.
void Route::_addChallenges() {
  _addMenuTap("chapter select before the challenges", Zelvo::ST_WorldSelect, kSettle, kChapterChallenges,
              "the chapter select shows no challenges button");
  mSteps.push_back({"challenges",
                    [this](std::string& detail) {
                      // The list gets twice the usual settling time before its buttons are
                      // counted.
                      if (_reached(Zelvo::ST_Challenges, kSettle * 2) != Status::Done) return Status::Wait;
                      const auto* list = static_cast<const Zelvo::Screen_Challenges*>(topScreen());
                      detail = std::to_string(list->mChallengeButtons.size()) + " challenges in storyline " +
                               std::to_string(Zelvo::GameSettings::currentStoryline);
                      // An empty list is the right outcome here: a single challenge button in this
                      // storyline fails the step.
                      return list->mChallengeButtons.empty() ? Status::Done : Status::Failed;
                    },
                    [this]() {
                      if (!_tapWidget(kChallengesMiningLaser)) _fault("the challenge list offers no mining laser");
                    },
                    kMenuTimeout});
  // Comes between the tap on the mining laser and its pause menu, and has to leave mCurrentLevel
  // naming that level, because the title is compared with it next.
  _addMiningLaserSwitch();
  mSteps.push_back({"mining laser's pause menu",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_MenuOverlay, 60) != Status::Done) return Status::Wait;
                      const Orvane::Widget* title = topScreen()->mWidgetMgr->getWidget(kPauseTitle);
                      // A title that is missing or no label reads as empty text, so it fails with
                      // the level's name in the detail instead of being cast to the wrong type.
                      const std::string text = title != nullptr && title->mWidgetType == Orvane::WT_LABEL
                                                   ? static_cast<const Orvane::Widget_Label*>(title)->mText
                                                   : std::string();
                      detail = "title \"" + text + "\"";
                      const std::string level = Zelvo::Screen_Game::levelBaseName(mCurrentLevel);
                      // The name need only occur somewhere in the title, so the menu may put other
                      // words around it.
                      if (text.find(level) == std::string::npos) {
                        detail += ", not the level's " + level;
                        return Status::Failed;
                      }
                      return Status::Done;
                    },
                    [this]() {
                      if (!_tapWidget(kPauseLevels)) _fault("the pause menu shows no Levels button");
                    },
                    kMenuTimeout});
  // Going to the list and back proves that the list remembers where it was opened from: its Back
  // must return to the pause menu and not to the chapter select.
  _addMenuTap("challenges again", Zelvo::ST_Challenges, kSettle * 2, kChallengesBack,
              "the challenge list shows no Back");
  _addMenuTap("back in the mining laser's pause menu", Zelvo::ST_MenuOverlay, 60, kPauseMainMenu,
              "the pause menu shows no main menu button");
  _addMenuTap("main menu after the challenges", Zelvo::ST_MainMenu, 90, kMainMenuPlay, nullptr);
  mSteps.push_back({"hub after the challenges",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_Hub, kSettle) != Status::Done) return Status::Wait;
                      // Only reported, for whoever reads the walk's output; the step does not
                      // depend on which storyline it is.
                      detail = "storyline " + std::to_string(Zelvo::GameSettings::currentStoryline);
                      return Status::Done;
                    },
                    [this]() {
                      for (int id = kHubFirstCard; id <= kLastHubCard; ++id)
                        if (_tapWidget(id)) return;
                    },
                    kMenuTimeout});
}

// The second storyline's challenge list: its rows of three, and the first challenge played to its
// results.
void Route::_addSecondStorylineChallenges() {
  mSteps.push_back({"second storyline's chapter select",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_WorldSelect, kSettle) != Status::Done) return Status::Wait;
                      // The cast relies on the check above, which has made sure that the chapter
                      // select is the top screen.
                      if (static_cast<const Zelvo::Screen_WorldSelect*>(topScreen())->mInputBlocked)
                        return Status::Wait;
                      detail = "storyline " + std::to_string(Zelvo::GameSettings::currentStoryline);
                      // Checked before the list is opened, since the counts in the next step hold
                      // for this storyline alone.
                      return Zelvo::GameSettings::currentStoryline == ZC::SL_VROON ? Status::Done
                                                                                   : Status::Failed;
                    },
                    [this]() {
                      if (!_tapWidget(kChapterChallenges)) _fault("the chapter select shows no challenges button");
                    },
                    kMenuTimeout * 2});
  mSteps.push_back({"second storyline's challenges",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_Challenges, kSettle * 2) != Status::Done) return Status::Wait;
                      const auto* list = static_cast<const Zelvo::Screen_Challenges*>(topScreen());
                      // The number to expect is counted from the database, so a challenge added
                      // there needs no change here.
                      Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, "ID", "VroonChallengeInfo");
                      size_t count = 0;
                      while (rows.next()) ++count;
                      detail = std::to_string(list->mChallengeButtons.size()) + " challenges listed of " +
                               std::to_string(count);
                      // Whole-number division keeps full rows of three: 10 challenges in the table
                      // give 9 buttons, 12 give 12. An empty table is refused, as its 0 would
                      // otherwise match an empty list.
                      return count > 0 && list->mChallengeButtons.size() == count / 3 * 3 ? Status::Done
                                                                                           : Status::Failed;
                    },
                    [this]() {
                      if (!_tapWidget(kChallengesFirstLevel)) _fault("the challenge list shows no first challenge");
                    },
                    kMenuTimeout});
  mSteps.push_back({"challenge",
                    [this](std::string& detail) {
                      // Sets mCurrentLevel to the challenge's level, so the win and results steps
                      // below report the right name. A wait is handed on as it is.
                      const Status ready = _levelReady(detail);
                      if (ready != Status::Done) return ready;
                      detail += ", challenge " + std::to_string(Zelvo::GameSettings::currentLevelChallengeID);
                      // The level could be playable and yet have been opened as an ordinary one,
                      // so the game's own flag is asked as well.
                      return Zelvo::GameSettings::currentLevelIsChallenge ? Status::Done : Status::Failed;
                    },
                    [this]() {
                      // Schedules the strokes directly, so none of the detours in _addLevelSteps
                      // is taken in a challenge.
                      if (Zelvo::Screen_Game* game = gameScreen()) _scheduleHints(*game);
                    },
                    kMenuTimeout * 2});
  mSteps.push_back({"challenge won", [this](std::string& detail) { return _levelWon(detail); }, nullptr, 0});
  mSteps.push_back({"challenge's results",
                    [this](std::string& detail) {
                      // Calls _resultsShown and not _resultsCounted: the scores are checked
                      // without waiting for the coin counter.
                      const Status shown = _resultsShown(detail);
                      if (shown != Status::Done) return shown;
                      Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "Completed", "VroonChallengeInfo", "ID = ?", "",
                                                   Orvane::SQLBindings{1});
                      // A missing row fails like an unmarked one. The database is read after the
                      // results have been accepted, when the win has already been added to
                      // mLevels.
                      if (!row.next() || !row.getBoolAtIndex(0)) {
                        detail += "; the challenge is not marked completed";
                        return Status::Failed;
                      }
                      // No action follows, so Next is not pressed; the end of the route finds its
                      // own way on from the results.
                      return Status::Done;
                    },
                    nullptr, kMenuTimeout});
}

// Queues a tap on a link and the wait for its alert, with the question and its Yes between them
// when confirmed is set. The link passes by showing the message that it is unavailable, not by
// opening a page.
void Route::_addLink(const char* name, unsigned int screen, int button, bool confirmed) {
  mSteps.push_back({name,
                    [this, screen](std::string&) { return _reached(screen, kSettle); },
                    [this, button]() {
                      // Read just before the tap, so that only an alert shown after it counts. The
                      // number is kept in a member because the check that needs it belongs to a
                      // later step.
                      mAlertsBefore = mAlerts != nullptr ? mAlerts->shownCount() : 0;
                      if (!_tapWidget(button)) _fault("no link button " + std::to_string(button));
                    },
                    kMenuTimeout});
  if (confirmed)
    _addMenuTap("leaving the game for the page", Zelvo::ST_Dialogue, kSettle, kDialogueYes,
                "the question before the page shows no Yes");
  mSteps.push_back({std::string(name) + ": alert",
                    [this](std::string& detail) {
                      // Without the alerts object the outcome cannot be seen, so the step fails at
                      // once instead of waiting out its limit.
                      if (mAlerts == nullptr) {
                        detail = "the walk cannot see the shell's alerts";
                        return Status::Failed;
                      }
                      // The count must have grown: the links expect the same message, so the text
                      // left by the link before would pass at once.
                      if (mAlerts->shownCount() <= mAlertsBefore) return Status::Wait;
                      detail = "\"" + mAlerts->lastMessage() + "\"";
                      // Looked up through the text manager, so the comparison holds in the
                      // language the game is set to.
                      return mAlerts->lastMessage() == Orvane::TextManager::getString("LINK_UNAVAILABLE")
                                 ? Status::Done
                                 : Status::Failed;
                    },
                    nullptr, 120});
}

// The settings as a Chinese reader meets them: from the settings through the language list to
// simplified Chinese, the settings shown in it (every text with its glyphs, checked every frame),
// and back to English the same way.
void Route::_addSettingsInChinese() {
  // The row is the language's place in the list. English comes last, so the walk goes on in the
  // language it returns to.
  const struct {
    const char* name;
    int row;
  } turns[] = {{"settings in Chinese", 1}, {"settings in English again", 0}};
  for (const auto& turn : turns) {
    // Row 1 gives widget 102 and row 0 gives 101. The lambdas capture this number by value,
    // because they run long after the loop has ended.
    const int row = kLanguagesFirstRow + turn.row;
    mSteps.push_back({std::string("languages for the ") + turn.name,
                      [this](std::string&) { return _reached(Zelvo::ST_Settings, kSettle); },
                      [this]() {
                        if (!_tapWidget(kSettingsLanguage)) _fault("the settings show no language button");
                      },
                      kMenuTimeout});
    mSteps.push_back({std::string("language list before the ") + turn.name,
                      [this](std::string&) { return _reached(Zelvo::ST_Languages, kSettle); },
                      [this, row]() {
                        if (!_tapWidget(row)) _fault("the language list shows no row " + std::to_string(row));
                      },
                      kMenuTimeout});
    // The list is still on top after the row was tapped, so two frames are enough before
    // confirming. Without the confirm tap the choice would not be taken over.
    mSteps.push_back({std::string("language chosen for the ") + turn.name,
                      [this](std::string&) { return _reached(Zelvo::ST_Languages, 2); },
                      [this]() {
                        if (!_tapWidget(kLanguagesConfirm)) _fault("the language list shows no confirm button");
                      },
                      kMenuTimeout});
    // The same row decides which language to expect, so a new entry in turns needs its case here
    // as well.
    const Orvane::Language wanted = turn.row == 1 ? Orvane::CHINESE_SIMPLIFIED : Orvane::ENGLISH_NTSC;
    mSteps.push_back({turn.name,
                      [this, wanted](std::string& detail) {
                        // The language is asked for before the screen: settings still shown in the
                        // old one must not pass for the result.
                        if (Orvane::TextManager::mCurrentLanguage != wanted) return Status::Wait;
                        if (_reached(Zelvo::ST_Settings, kSettle) != Status::Done) return Status::Wait;
                        // The detail shows the language's own name from the texts now loaded,
                        // which makes a wrong set of texts visible in the output.
                        detail = Orvane::TextManager::getString("LANGUAGE_NAME");
                        return Status::Done;
                      },
                      nullptr, kMenuTimeout * 2});
  }
}

// Links the build has no address for, then Quit and its Yes: the run must end there, as when the
// window is closed.
void Route::_addQuit() {
  // The first two links show their alert directly, while the third asks before leaving the game
  // and so passes true.
  _addLink("main menu's social page", Zelvo::ST_MainMenu, kMainMenuSocialPage, false);
  _addLink("main menu's news", Zelvo::ST_MainMenu, kMainMenuShortPosts, false);
  _addLink("main menu's microblog", Zelvo::ST_MainMenu, kMainMenuMicroblog, true);
  // A short wait of 30 frames is asked for, so the quit button is not tapped while the alert's
  // step has only just ended.
  _addMenuTap("main menu after the link", Zelvo::ST_MainMenu, 30, kMainMenuQuit,
              "the main menu shows no quit button");
  // The quit question is the same dialogue screen as the one before a page, so the same Yes button
  // answers it.
  _addMenuTap("quit question", Zelvo::ST_Dialogue, kSettle, kDialogueYes, "the quit question shows no Yes");
  mSteps.push_back({"quit",
                    [this](std::string& detail) {
                      // Yes only asks for the end; the step is done when the view reports that
                      // request, and has 300 frames for it.
                      if (!mView->quitRequested()) return Status::Wait;
                      detail = "the game ends";
                      return Status::Done;
                    },
                    nullptr, 300});
}

// The usual menu step: wait until the screen has been on top for settleFrames, then tap one
// button. The text in missing is kept as a pointer, so it must outlive the step, as the string
// literals passed here do.
void Route::_addMenuTap(const char* name, unsigned int screen, int settleFrames, int button,
                        const char* missing) {
  mSteps.push_back({name,
                    [this, screen, settleFrames](std::string&) { return _reached(screen, settleFrames); },
                    [this, button, missing]() {
                      // A null text means that a missed tap is not recorded here and shows only
                      // when the next step's screen does not come.
                      if (!_tapWidget(button) && missing != nullptr) _fault(missing);
                    },
                    kMenuTimeout});
}

// The counterpart of _addMenuTap for screens that are left by going back instead of by a button of
// their own.
void Route::_addMenuBack(const char* name, unsigned int screen) {
  mSteps.push_back({name, [this, screen](std::string&) { return _reached(screen, kSettle); },
                    [this]() { _back(); }, kMenuTimeout});
}

// The chapter select takes no tap while it glides to a chapter the player has just opened and
// plays its unlock: a tap then is lost, and the pages move on under the finger by themselves.
Route::Status Route::_reached(unsigned int screen, int settleFrames) {
  const Orvane::GameScreen* top = topScreen();
  const bool blocked = top != nullptr && top->mName == Zelvo::ST_WorldSelect &&
                       static_cast<const Zelvo::Screen_WorldSelect*>(top)->mInputBlocked;
  // Any interruption starts the count again, so the frames must be unbroken. A transition counts
  // as one even when the wanted screen is already on top.
  if (topName() != screen || Orvane::ScreenManager::isTransitioning() || blocked) {
    // The mark is shared by all callers, so asking for two different screens in one frame would
    // clear it each time and neither would settle.
    mSettledSince = -1;
    return Status::Wait;
  }
  if (mSettledSince < 0) mSettledSince = mFrame;
  // With settleFrames 60 and the screen first seen at frame 500, the answer is Done from frame 560
  // on. With 0 it is Done in the first frame. Failure is not an answer here; giving up is left to
  // the step's limit.
  return mFrame - mSettledSince >= settleFrames ? Status::Done : Status::Wait;
}

// The coin balance a screen shows is the player's, whichever screen shows it (an overlay in its
// tutorial adds the coins of the power-up it gives away, as it is told to).
void Route::_checkCoinFigure(unsigned int screen, int widgetId, int extra) {
  const Orvane::GameScreen* top = topScreen();
  // Another screen on top means there is nothing to compare, so no fault is recorded; the same
  // goes for a counter that is absent or hidden.
  if (top == nullptr || top->mName != screen || top->mWidgetMgr == nullptr) return;
  const Orvane::Widget* widget = top->mWidgetMgr->getWidget(widgetId);
  if (widget == nullptr || !widget->mVisible) return;
  // A widget that is neither button nor label leaves this empty, which matches no balance and is
  // reported.
  std::string shown;
  if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON)
    shown = static_cast<const Orvane::Widget_PushButton*>(widget)->mText;
  else if (widget->mWidgetType == Orvane::WT_LABEL)
    shown = static_cast<const Orvane::Widget_Label*>(widget)->mText;
  // With 500 coins and an extra of 0 the text must be exactly "500"; a sign or separator in it
  // would count as a wrong figure.
  const std::string balance = std::to_string(Zelvo::GameSettings::getCoins() + extra);
  if (shown == balance) return;
  const std::string fault = "screen " + std::to_string(screen) + " shows " + shown + " coins where the player has " +
                            balance;
  // The set lets each fault text through once, so a wrong figure that stays on the screen is not
  // reported again at each check. A different wrong figure makes a new text and is reported too.
  if (mCoinFaults.insert(fault).second) _fault(fault);
}

void Route::_checkCoinFigures() {
  const Orvane::GameScreen* top = topScreen();
  // During a transition the figures are not compared, as the screen may not have been brought up
  // to date yet.
  if (top == nullptr || Orvane::ScreenManager::isTransitioning()) return;
  // The results screen is left out on purpose of its counter, which is still rising while the
  // coins fly in; it is checked when Next is pressed.
  switch (top->mName) {
    case Zelvo::ST_MenuOverlay:
      _checkCoinFigure(top->mName, Zelvo::Screen_MenuOverlay::W_Balance, 0);
      break;
    case Zelvo::ST_HintsOverlay:
    case Zelvo::ST_PowerUpOverlay: {
      const auto* overlay = static_cast<const Zelvo::Screen_Overlay*>(top);
      if (overlay->leaving()) break;  // closing: its figure is no longer read
      // The two ids come from different enums, so both are turned into int to give the expression
      // one type.
      const int id = top->mName == Zelvo::ST_HintsOverlay ? int(Zelvo::Screen_HintsOverlay::W_Balance)
                                                          : int(Zelvo::Screen_PowerUpOverlay::W_Balance);
      // With a balance of 500, an overlay in its tutorial must show 500 plus POWERUP_COST; outside
      // the tutorial it must show 500.
      _checkCoinFigure(top->mName, id, overlay->mIsTutorial ? ZC::POWERUP_COST : 0);
      break;
    }
    case Zelvo::ST_WorldSelect:
      _checkCoinFigure(top->mName, Zelvo::Screen_WorldSelect::W_Coins, 0);
      break;
    case Zelvo::ST_Hub:
      _checkCoinFigure(top->mName, Zelvo::Screen_Hub::W_Coins, 0);
      break;
    case Zelvo::ST_LevelSelect:
      _checkCoinFigure(top->mName, Zelvo::Screen_LevelSelect::W_Coins, 0);
      break;
    default:
      break;
  }
}

// Once the chapter select has finished its unlocks, every chapter the player's stars open is
// drawn open: no locked look, no stars still needed.
void Route::_checkOpenedChapters() {
  const Orvane::GameScreen* top = topScreen();
  if (top == nullptr || top->mName != Zelvo::ST_WorldSelect || Orvane::ScreenManager::isTransitioning()) return;
  const auto* chapters = static_cast<const Zelvo::Screen_WorldSelect*>(top);
  // While input is blocked a chapter may be in the middle of its unlock and still rightly look
  // locked, so it is judged later.
  if (chapters->mInputBlocked || chapters->mWidgetMgr == nullptr) return;
  for (const auto& pack : chapters->mButtonInfos) {
    // Entries that are no chapter, and chapters not yet opened, may look locked and are passed
    // over.
    if (!pack.second.isLevelPack || !pack.second.unlocked) continue;
    // A chapter's widgets are found by adding its key to a base id, one base for the locked look
    // and one for the stars.
    const Orvane::Widget* locked = chapters->mWidgetMgr->getWidget(Zelvo::Screen_WorldSelect::W_LockedLook + pack.first);
    const Orvane::Widget* stars = chapters->mWidgetMgr->getWidget(Zelvo::Screen_WorldSelect::W_StarsNeeded + pack.first);
    // One of the two being visible is enough for a fault. A widget that does not exist counts as
    // not drawn.
    if ((locked != nullptr && locked->mVisible) || (stars != nullptr && stars->mVisible)) {
      const std::string fault = "the open chapter " + pack.second.packName + " is drawn locked";
      // Uses the same set as the coin figures, so a chapter is named once however often the check
      // runs.
      if (mCoinFaults.insert(fault).second) _fault(fault);
    }
  }
}

// Looks in the top screen alone, so a widget with the same id on a screen below is not found. It
// tells that the widget exists and is visible, not that it has stopped moving or can be tapped.
bool Route::_shown(int id) const {
  const Orvane::GameScreen* top = topScreen();
  const Orvane::Widget* widget =
      top != nullptr && top->mWidgetMgr != nullptr ? top->mWidgetMgr->getWidget(id) : nullptr;
  return widget != nullptr && widget->mVisible;
}

}  // namespace ZelvoTools
