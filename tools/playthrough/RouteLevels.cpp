// The levels: each played with its hint strokes to its win, results and Next, with the restart,
// the loss on purpose and the buying the walk tries on the way.
#include "Route.h"
#include "RouteShared.h"

#include <cstdlib>

#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/Subtexture.h"
#include "Graphics/Textures/Texture2D.h"
#include "grid/Grid.h"
#include "IO/DatabaseIterator.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_HintsOverlay.h"
#include "screens/ingame/Screen_PowerUpOverlay.h"
#include "screens/ingame/Screen_Results.h"
#include "game/SharedConstants.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"
#include "game/ZC.h"

namespace ZelvoTools {

namespace {

// Added to mLastHintFrame for the limits on both the win and the loss on purpose. With the last
// stroke at frame 300 of the step, the level has until frame 1500.
constexpr int kLevelRunOut = 1200;  // frames after the last stroke for the fluid to finish the level
// The results screen's coin counter, a push button whose text is the balance.
constexpr int kVictoryCounter = 170;
// The longest wait for the counter to reach the balance; after it the results are read whatever
// the counter shows.
constexpr int kCoinsCountedFrames = 600;
constexpr int kGameRestart = 210;
// The order matters: _resultsShown adds up the first three and takes the last, 153, as the total.
constexpr int kScoreLabels[] = {150, 151, 152, 153};
constexpr int kWholeImageCells = 90;  // a shipped level image's width

// Tells whether a texture is missing or is the engine's error picture. A null pointer counts as an
// error, so a caller needs no check of its own before asking.
bool isErrorStandIn(const Orvane::Texture* texture) {
  if (texture == nullptr) return true;
  // A subtexture is judged by the texture it is cut from, so the call repeats on the parent until
  // it meets a null or a texture that is no subtexture.
  if (texture->mType == Orvane::TT_SUBTEXTURE)
    return isErrorStandIn(static_cast<const Orvane::Subtexture*>(texture)->mParent.get());
  return texture->getFileName() == Orvane::Texture2D::ERROR_TEXTURE_FILE_NAME;
}

// Refuses the empty text as well as signs, spaces and separators: "1200" passes, "-5" and "1,200"
// do not. The score labels must pass it before atol reads them.
bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The price is read from the game's own database at each call, with the power-up kind as the row's
// ID. A missing row gives -1: the player then seems able to pay, but the check after buying asks
// for one coin more than before.
int costOf(int kind) {
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "CostNum", "PowerUpInfo", "ID = ?", "", Orvane::SQLBindings{kind});
  return row.next() ? row.getIntAtIndex(0) : -1;
}

}  // namespace

// Queues the steps of one level. _afterResults calls it again when a further level is to be
// played, so the queue grows as the walk goes and is not laid out for all levels at the start.
void Route::_addLevelSteps() {
  mSteps.push_back({"level", [this](std::string& detail) { return _levelReady(detail); },
                    [this]() {
                      // Looked up when the action runs and not captured when the step is queued,
                      // since the game screen may be another one by then.
                      Zelvo::Screen_Game* game = gameScreen();
                      if (game == nullptr) return;
                      // Each branch returns, so a level takes one detour at most and the next
                      // detour waits for a later level. With buying on and no level to lose, the
                      // first level buys, the second is restarted and the third goes straight to
                      // its strokes.
                      if (mOptions.buy && !mBuyingAdded) {
                        _addBuying();
                        return;
                      }
                      // Compared by base name, so loseLevel is given without the folder and
                      // extension that mLevelPath may carry. The flag keeps the level from being
                      // lost twice.
                      if (!mLostOnPurpose && !mOptions.loseLevel.empty() &&
                          Zelvo::Screen_Game::levelBaseName(game->mLevelPath) == mOptions.loseLevel) {
                        _addLoseAndRetry();
                        return;
                      }
                      // A run that wants its picture after the dig leaves the restart out and goes
                      // straight to the strokes.
                      if (!mRestarted && mOptions.shotAfterDig.empty()) {
                        _addRestart();
                        return;
                      }
                      _scheduleHints(*game);
                    },
                    kMenuTimeout});
  // For such a picture the level's steps end with the dig: no win or results step is queued, and
  // so no further level or menu follows from here.
  if (!mOptions.shotAfterDig.empty()) {
    mSteps.push_back({"dig", [this](std::string& detail) { return _dug(detail); }, nullptr, kMenuTimeout});
    return;
  }
  // The step's own limit is 0 because _levelWon works out its limit from the last stroke, which is
  // not known when the step is queued.
  mSteps.push_back({"win", [this](std::string& detail) { return _levelWon(detail); }, nullptr, 0});
  mSteps.push_back({"results", [this](std::string& detail) { return _resultsCounted(detail); },
                    [this]() {
                      // Must come before the tap on Next, while the results screen is still on
                      // top: _checkCoinFigure returns without a word when another screen is there.
                      _checkCoinFigure(Zelvo::ST_Victory, kVictoryCounter, 0);
                      _tapWidget(kVictoryNext);
                    },
                    kMenuTimeout});
  mSteps.push_back(
      {"next", [this](std::string& detail) { return _afterResults(detail); }, nullptr, kMenuTimeout});
}

// The first level walked is started again with its restart button before it is played: the
// button must be there, and the level must come back untouched and playable.
void Route::_addRestart() {
  // Set before the tap, so a level without the button is reported once and the restart is not
  // tried again on the next level.
  mRestarted = true;
  if (!_tapWidget(kGameRestart)) {
    _fault("the level shows no restart button");
    // Without a restart the level still has to be won, so its strokes are scheduled at once;
    // otherwise the win step already queued would wait for a level nobody plays.
    if (Zelvo::Screen_Game* game = gameScreen()) _scheduleHints(*game);
    return;
  }
  // Goes to the front, ahead of this level's win step. The strokes are scheduled in its action,
  // once the fresh level is there, and not on the level about to be replaced.
  mSteps.push_front({"restarted",
                     [this](std::string& detail) {
                       const Zelvo::Screen_Game* game = gameScreen();
                       // The restart count tells the new level from the old one: just after the
                       // tap the old level may still be in play, with no transition begun, and
                       // would pass the other checks.
                       if (game == nullptr || game->mRestartTransition != nullptr || game->mRestartCount < 1)
                         return Status::Wait;
                       if (!levelInPlay() || _reached(Zelvo::ST_Game, kSettle) != Status::Done) return Status::Wait;
                       detail = mCurrentLevel + " started again";
                       return Status::Done;
                     },
                     [this]() {
                       if (Zelvo::Screen_Game* game = gameScreen()) _scheduleHints(*game);
                     },
                     kMenuTimeout});
}

// The level lost on purpose along its losing route: the game replays it by itself (a lost level
// has no screen of its own), and the retry is won with the level's hint strokes.
void Route::_addLoseAndRetry() {
  // Set first, so that the flag holds even when the route is missing and the level action does not
  // come back here.
  mLostOnPurpose = true;
  const std::string route = std::string(ZELVO_PLAYTHROUGH_LOSING_ROUTES) + "/" + mOptions.loseLevel + "_wrong.xml";
  // Must run before the steps are built, because the limit of the "lost" step is worked out from
  // mLastHintFrame at that moment.
  if (!_scheduleStrokes(route)) {
    _fault("no losing route " + route);
    return;
  }
  std::vector<Step> steps;
  steps.push_back({"lost",
                   [this](std::string& detail) {
                     const Zelvo::Screen_Game* game = gameScreen();
                     if (game != nullptr && game->mIsLost) {
                       detail = mCurrentLevel + " lost along its losing route";
                       return Status::Done;
                     }
                     // A win here fails the step: the losing route no longer loses the level, so
                     // the loss and the replay cannot be tried with it.
                     if (topName() == Zelvo::ST_Victory) {
                       detail = mCurrentLevel + " was won along its losing route";
                       return Status::Failed;
                     }
                     return Status::Wait;
                   },
                   nullptr, mLastHintFrame + kLevelRunOut});
  // The replay is recognised by a level no longer lost and a world with no stroke dug. Without the
  // stroke count the world of the lost attempt could be taken for the new one, and the hint
  // strokes would go into ground already cut.
  steps.push_back({"replayed after the loss",
                   [this](std::string& detail) {
                     const Zelvo::Screen_Game* game = gameScreen();
                     if (game == nullptr || game->mIsLost) return Status::Wait;
                     if (game->mWorld == nullptr || game->mWorld->mDigStrokeCount != 0) return Status::Wait;
                     return _levelReady(detail);
                   },
                   [this]() {
                     if (Zelvo::Screen_Game* game = gameScreen()) _scheduleHints(*game);
                   },
                   kMenuTimeout});
  // Pushing to the front turns the order round, so the list is walked from its end: the replay
  // goes in first, then "lost" before it. The test reads i before lowering it, so the unsigned
  // index ends cleanly at 0.
  for (size_t i = steps.size(); i-- > 0;) mSteps.push_front(steps[i]);
}

// What a player buys in a level: the hints from their overlay, then the first power-up that
// can be bought; with too few coins for it the dialogue that says so. Both are taken into the
// level when the overlays close, and the level is then played to its win.
void Route::_addBuying() {
  // Set before anything else, so the next level's action passes on to the other detours.
  mBuyingAdded = true;
  // A missing button is recorded, yet the steps are still queued; the first of them then waits for
  // an overlay that did not open.
  if (!_tapWidget(kGameHints)) _fault("the level shows no hints button");
  std::vector<Step> steps = _hintsBuyingSteps();
  for (Step& step : _powerUpBuyingSteps()) steps.push_back(std::move(step));
  // Last step first, as in _addLoseAndRetry, so that the hints' steps come before the power-ups'
  // and both before the win.
  for (size_t i = steps.size(); i-- > 0;) mSteps.push_front(steps[i]);
}

// The hints bought from their overlay and taken into the level, whose power-up button then opens
// that overlay.
std::vector<Route::Step> Route::_hintsBuyingSteps() {
  using Hints = Zelvo::Screen_HintsOverlay;
  std::vector<Step> steps;
  steps.push_back({"hints overlay",
                   [this](std::string& detail) {
                     if (_reached(Zelvo::ST_HintsOverlay, kSettle) != Status::Done) return Status::Wait;
                     // The balance is kept before the tap on the use button, as the next step
                     // measures the price paid against it.
                     mCoinsBefore = Zelvo::GameSettings::getCoins();
                     detail = std::to_string(mCoinsBefore) + " coins, the hints cost " + std::to_string(costOf(1));
                     // Too few coins fail the step here. For the power-up the same case is an
                     // accepted outcome, but the later steps need the level to hold the hints.
                     if (mCoinsBefore < costOf(1)) {
                       detail += ": the walk's player cannot buy them";
                       return Status::Failed;
                     }
                     return Status::Done;
                   },
                   [this]() {
                     if (!_tapWidget(Hints::W_Use)) _fault("the hints overlay shows no use button");
                   },
                   kMenuTimeout});
  steps.push_back({"hints bought",
                   [this](std::string& detail) {
                     // The purchase shows as one button taking the other's place. Both halves are
                     // asked for, so the coins are not read while the overlay is still changing.
                     if (!_shown(Hints::W_BoughtUse) || _shown(Hints::W_Use)) return Status::Wait;
                     const int coins = Zelvo::GameSettings::getCoins();
                     detail = std::to_string(mCoinsBefore) + " -> " + std::to_string(coins) + " coins";
                     // The price must leave the balance exactly once: with 500 coins and a price
                     // of 120, only 380 passes.
                     return coins == mCoinsBefore - costOf(1) ? Status::Done : Status::Failed;
                   },
                   [this]() {
                     if (!_tapWidget(Hints::W_Close)) _fault("the hints overlay shows no close button");
                   },
                   120});
  steps.push_back({"hints taken",
                   [this](std::string& detail) {
                     const Zelvo::Screen_Game* game = gameScreen();
                     // Being back in the level is not enough: the hints must have arrived in it.
                     // Until then the step waits, and the power-ups button is not tapped.
                     if (topName() != Zelvo::ST_Game || game == nullptr || !game->isPropsHasUseAtIndex(ZC::PT_HITS))
                       return Status::Wait;
                     if (!levelInPlay() || game->mIsPaused) return Status::Wait;
                     if (_reached(Zelvo::ST_Game, kSettle) != Status::Done) return Status::Wait;
                     detail = "the level holds the hints";
                     return Status::Done;
                   },
                   [this]() {
                     if (!_tapWidget(kGamePowerUps)) _fault("the level shows no power-ups button");
                   },
                   kMenuTimeout * 2});
  return steps;
}

// The first power-up on offer bought, or with too few coins the dialogue that says so; then back in
// the level holding what was bought, which is played with its hint strokes.
std::vector<Route::Step> Route::_powerUpBuyingSteps() {
  using PowerUps = Zelvo::Screen_PowerUpOverlay;
  std::vector<Step> steps;
  steps.push_back({"power-up overlay",
                   [this](std::string& detail) {
                     if (_reached(Zelvo::ST_PowerUpOverlay, kSettle) != Status::Done) return Status::Wait;
                     mCoinsBefore = Zelvo::GameSettings::getCoins();
                     // Goes through the kinds in number order and takes the first whose use button
                     // is visible; kinds without that button are passed over.
                     for (int kind = ZC::PT_METALLIC; kind <= ZC::PT_IMMUNITY; ++kind) {
                       if (!_shown(kind + PowerUps::KO_Use)) continue;
                       // 0 stands for "too dear" and steers the three steps that follow. With 100
                       // coins and a price of 300 mBoughtKind becomes 0; with 300 coins it is the
                       // kind itself, as an exact balance is enough.
                       mBoughtKind = mCoinsBefore >= costOf(kind) ? kind : 0;
                       detail = std::to_string(mCoinsBefore) + " coins, power-up " + std::to_string(kind) +
                                " costs " + std::to_string(costOf(kind));
                       // Tapped even when the coins are too few, since that tap is what brings the
                       // dialogue. It sits in the check and not in an action because the kind is
                       // found here.
                       if (!_tapWidget(kind + PowerUps::KO_Use)) return Status::Failed;
                       return Status::Done;
                     }
                     detail = "no power-up can be bought";
                     return Status::Failed;
                   },
                   nullptr, kMenuTimeout});
  steps.push_back({"power-up bought or too dear",
                   [this](std::string& detail) {
                     const int coins = Zelvo::GameSettings::getCoins();
                     if (mBoughtKind == 0) {
                       if (_reached(Zelvo::ST_Dialogue, kSettle) != Status::Done) return Status::Wait;
                       detail = "the dialogue says the coins are too few; " + std::to_string(coins) + " coins";
                       // A refused purchase must leave the balance as it was.
                       return coins == mCoinsBefore ? Status::Done : Status::Failed;
                     }
                     if (!_shown(mBoughtKind + PowerUps::KO_Bought)) return Status::Wait;
                     detail = "power-up " + std::to_string(mBoughtKind) + " bought: " + std::to_string(mCoinsBefore) +
                              " -> " + std::to_string(coins) + " coins";
                     return coins == mCoinsBefore - costOf(mBoughtKind) ? Status::Done : Status::Failed;
                   },
                   [this]() {
                     // The dialogue lies over the overlay, so going back removes the dialogue
                     // alone and the next step closes the overlay. After a purchase there is no
                     // dialogue and the overlay is closed here.
                     if (mBoughtKind == 0) {
                       _back();
                     } else if (!_tapWidget(PowerUps::W_Close)) {
                       _fault("the power-up overlay shows no close button");
                     }
                   },
                   kMenuTimeout});
  steps.push_back({"power-up overlay closed",
                   [this](std::string&) {
                     // After a purchase the overlay has already been told to close, so waiting for
                     // it would hold up the walk.
                     if (mBoughtKind != 0) return Status::Skip;
                     return _reached(Zelvo::ST_PowerUpOverlay, kSettle);
                   },
                   [this]() {
                     if (!_tapWidget(PowerUps::W_Close)) _fault("the power-up overlay shows no close button");
                   },
                   kMenuTimeout});
  steps.push_back({"back in the level with what was bought",
                   [this](std::string& detail) {
                     const Zelvo::Screen_Game* game = gameScreen();
                     if (topName() != Zelvo::ST_Game || game == nullptr) return Status::Wait;
                     if (!levelInPlay() || game->mIsPaused) return Status::Wait;
                     if (_reached(Zelvo::ST_Game, kSettle) != Status::Done) return Status::Wait;
                     detail = mBoughtKind == 0 ? "the hints" : "the hints and power-up " + std::to_string(mBoughtKind);
                     // Judged once the level has settled, so something missing is a failure and no
                     // longer a reason to wait. The kind is asked for only when one was bought.
                     const bool held = game->isPropsHasUseAtIndex(ZC::PT_HITS) &&
                                       (mBoughtKind == 0 || game->isPropsHasUseAtIndex(mBoughtKind));
                     return held ? Status::Done : Status::Failed;
                   },
                   [this]() {
                     if (Zelvo::Screen_Game* game = gameScreen()) _scheduleHints(*game);
                   },
                   kMenuTimeout * 2});
  return steps;
}

Route::Status Route::_levelReady(std::string& detail) {
  // Shared by the steps that wait for a playable level. It also sets mCurrentLevel, which the win,
  // the results and the pause menu's title are later checked against.
  Zelvo::Screen_Game* game = gameScreen();
  // Still for a moment: a tutorial's button may have queued an overlay.
  if (!levelInPlay() || _reached(Zelvo::ST_Game, kSettle) != Status::Done) return Status::Wait;
  mCurrentLevel = game->mLevelPath;
  detail = mCurrentLevel;
  const Zelvo::World* world = game->mWorld;
  // A missing backdrop is recorded as a fault but does not stop the step, so the level is still
  // played.
  if (world == nullptr || isErrorStandIn(world->mBackdropTexture.get()))
    _fault("level " + mCurrentLevel + " has no backdrop (chapter " +
           Zelvo::GameSettings::currentLevelPackName + ")");
  // Counted when the level is ready and not when it is won; _afterResults compares the count with
  // maxLevels.
  ++mLevelsPlayed;
  return Status::Done;
}

Route::Status Route::_levelWon(std::string& detail) {
  Zelvo::Screen_Game* game = gameScreen();
  // The win is asked for first, so that a level won in time is not failed by one of the tests
  // below.
  if (topName() == Zelvo::ST_Victory) {
    detail = mCurrentLevel;
    return Status::Done;
  }
  // A text here is the reason why there are no strokes to play; it ends the step at once, without
  // waiting for the run-out.
  if (!mNoHints.empty()) {
    detail = mNoHints;
    return Status::Failed;
  }
  if (game != nullptr && game->mIsLost) {
    detail = mCurrentLevel + " was lost with its hint strokes";
    return Status::Failed;
  }
  // Both sides count from the start of the step. With the last stroke at frame 400 the step still
  // waits at 1600 and fails at 1601.
  if (mFrame - mStepStart > mLastHintFrame + kLevelRunOut) {
    detail = mCurrentLevel + " is not won " + std::to_string(mLastHintFrame + kLevelRunOut) +
             " frames after its hint strokes began";
    // A level image wider than the view's grid is cropped on both sides: its physics is not the
    // whole image's, so a route found on the whole image may not win here.
    const Zelvo::World* world = game != nullptr ? game->mWorld : nullptr;
    if (world != nullptr && world->mGrid != nullptr && world->mGrid->mCellCountX < kWholeImageCells)
      detail += " (the grid is " + std::to_string(world->mGrid->mCellCountX) +
                " cells wide: level_sim --grid-width " + std::to_string(world->mGrid->mCellCountX) +
                " runs the level as this view does)";
    return Status::Failed;
  }
  return Status::Wait;
}

// Every score label shows its number, fully faded in, and the total adds up.
// The results are read once the level's coins have flown into the counter, which then shows the
// player's balance (checked as Next is pressed).
Route::Status Route::_resultsCounted(std::string& detail) {
  const Orvane::GameScreen* top = topScreen();
  const Orvane::Widget* counter = top != nullptr && top->mName == Zelvo::ST_Victory && top->mWidgetMgr != nullptr
                                      ? top->mWidgetMgr->getWidget(kVictoryCounter)
                                      : nullptr;
  // Waits while the counter's text differs from the balance, but for less than 600 frames. A
  // counter that is missing or no push button causes no wait, and a figure still wrong at the end
  // is left to _checkCoinFigure.
  if (counter != nullptr && counter->mWidgetType == Orvane::WT_PUSH_BUTTON &&
      static_cast<const Orvane::Widget_PushButton*>(counter)->mText !=
          std::to_string(Zelvo::GameSettings::getCoins()) &&
      mFrame - mStepStart < kCoinsCountedFrames)
    return Status::Wait;
  return _resultsShown(detail);
}

Route::Status Route::_resultsShown(std::string& detail) {
  // Asks for no settling time, since the labels' fade and the Next button's rest are measured
  // below.
  if (_reached(Zelvo::ST_Victory, 0) != Status::Done) return Status::Wait;
  Orvane::WidgetManager* widgets = topScreen()->mWidgetMgr;
  // Starts at -1, which no sum of digit-only scores can equal.
  long sum = 0, total = -1;
  for (int id : kScoreLabels) {
    const Orvane::Widget* widget = widgets != nullptr ? widgets->getWidget(id) : nullptr;
    if (widget == nullptr || widget->mWidgetType != Orvane::WT_LABEL) {
      detail = "the results screen has no score label " + std::to_string(id);
      return mFrame - mStepStart > 300 ? Status::Failed : Status::Wait;
    }
    const auto* label = static_cast<const Orvane::Widget_Label*>(widget);
    // The fade is compared with 0.99 and not 1, so a rounding remainder at its end does not count
    // as unfinished.
    const bool shown = label->mVisible && label->mFade >= 0.99f && allDigits(label->mText) && label->mFont;
    if (!shown) {
      detail = "score label " + std::to_string(id) + " shows \"" + label->mText + "\" at opacity " +
               std::to_string(label->mFade);
      return mFrame - mStepStart > 300 ? Status::Failed : Status::Wait;
    }
    // With labels 100, 250, 50 and 400, the first three make the sum 400 and the last is the total
    // it must equal.
    if (id == kScoreLabels[3])
      total = std::atol(label->mText.c_str());
    else
      sum += std::atol(label->mText.c_str());
    detail += (detail.empty() ? "" : " ") + label->mText;
  }
  if (total != sum) {
    detail = "the total " + std::to_string(total) + " is not the sum " + std::to_string(sum);
    return Status::Failed;
  }
  // The buttons slide in last; Next is pressed once it has come to rest on the screen.
  const Orvane::Widget* next = widgets->getWidget(kVictoryNext);
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const Orvane::Vector2 at = next != nullptr ? next->mAABB.getCenter() : Orvane::Vector2(-1, -1);
  // Still means the same centre as at the previous call, which mNextButtonAt keeps between frames.
  // While the button slides the two differ, and a tap could miss it.
  const bool still = at.x == mNextButtonAt.x && at.y == mNextButtonAt.y;
  mNextButtonAt = at;
  if (next == nullptr || !still || at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) {
    detail = "the Next button is not on the screen";
    return mFrame - mStepStart > 300 ? Status::Failed : Status::Wait;
  }
  // Reached once all the checks above have passed, so a level whose results fail is not recorded
  // as won here.
  LevelRecord record;
  record.file = Orvane::StringHelper::removeExtension(mCurrentLevel);
  record.stars = static_cast<const Zelvo::Screen_Results*>(topScreen())->mStars;
  record.won = true;
  mLevels.push_back(record);
  detail = mCurrentLevel + ": " + detail;
  return Status::Done;
}

// Next either loads the following level under the results, or ends the chapter in a menu.
Route::Status Route::_afterResults(std::string& detail) {
  const unsigned int top = topName();
  Zelvo::Screen_Game* game = gameScreen();
  const bool inGame =
      top == Zelvo::ST_Game || top == Zelvo::ST_HintBookShowOverlay || top == Zelvo::ST_PowerUpOverlay;
  // The results may still lie over the level just won, so a new path is what proves that Next has
  // loaded another level. An overlay opened by that level on its start counts as being in it.
  if (inGame && game != nullptr && game->mLevelPath != mCurrentLevel) {
    detail = "to " + game->mLevelPath;
    // With maxLevels 3, a count of 2 queues another level and a count of 3 turns to the menus.
    if (mLevelsPlayed < mOptions.maxLevels)
      _addLevelSteps();
    else
      _addEndOfRoute();
    return Status::Done;
  }
  if ((top == Zelvo::ST_WorldSelect || top == Zelvo::ST_LevelSelect) &&
      !Orvane::ScreenManager::isTransitioning()) {
    detail = "the chapter ends in screen " + std::to_string(top);
    // The challenges must be queued before the end of the route, because both append to the same
    // queue and the second one finishes by quitting the game.
    if (mOptions.challenges && mWalkedStoryline == ZC::SL_VROON) _addSecondStorylineChallenges();
    _addEndOfRoute();
    return Status::Done;
  }
  return Status::Wait;
}

Route::Status Route::_dug(std::string& detail) {
  Zelvo::Screen_Game* game = gameScreen();
  if (game == nullptr || game->mWorld == nullptr) return Status::Wait;
  if (game->mWorld->mDigStrokeCount == 0) return Status::Wait;
  // Negative means no stroke seen yet, so the frame of the first one is kept and later strokes do
  // not move it. Seen at frame 500, the step is done at 590.
  if (mDugAt < 0) mDugAt = mFrame;
  // Long enough for the water to start down the cut.
  if (mFrame - mDugAt < 90) return Status::Wait;
  detail = std::to_string(game->mWorld->mDigStrokeCount) + " strokes dug";
  return Status::Done;
}

}  // namespace ZelvoTools
