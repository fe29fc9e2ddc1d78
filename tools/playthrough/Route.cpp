#include "Route.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "settings/GameSettings.h"
#include "Graphics/Camera.h"
#include "Graphics/CameraController.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/Subtexture.h"
#include "Graphics/Textures/Texture2D.h"
#include "grid/Grid.h"
#include "world/objects/InteractiveObject.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/meta/Screen_Challenges.h"
#include "screens/editor/Screen_Editor.h"
#include "screens/editor/Screen_EditorLevelSelect.h"
#include "screens/editor/Screen_EditorObjectSelect.h"
#include "screens/ingame/Screen_HintsOverlay.h"
#include "screens/menus/Screen_Hub.h"
#include "screens/menus/Screen_IntroTitle.h"
#include "screens/menus/Screen_LevelSelect.h"
#include "screens/menus/Screen_MainMenu.h"
#include "screens/ingame/Screen_MenuOverlay.h"
#include "screens/ingame/Screen_PowerUpOverlay.h"
#include "screens/ingame/Screen_Results.h"
#include "screens/meta/Screen_Video.h"
#include "screens/menus/Screen_WorldSelect.h"
#include "game/SharedConstants.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"
#include "Text/TextManager.h"
#include "game/ZC.h"
#include "gl/Image.h"

namespace ZelvoTools {

namespace {

// "film", "2 films, the chapter select": each run of one kind of screen once.
std::string passedText(const std::vector<std::string>& passed) {
  std::string text;
  for (size_t i = 0; i < passed.size();) {
    size_t run = 1;
    while (i + run < passed.size() && passed[i + run] == passed[i]) ++run;
    if (!text.empty()) text += ", ";
    text += run == 1 ? "the " + passed[i] : std::to_string(run) + " " + passed[i] + "s";
    i += run;
  }
  return text;
}

constexpr int kSettle = 20;         // frames a menu stands still before the finger comes
constexpr int kMenuTimeout = 900;   // frames to reach a menu
constexpr int kLevelRunOut = 1200;  // frames after the last stroke for the fluid to finish the level
constexpr int kVictoryNext = 302;
constexpr int kVictoryReplay = 300;
constexpr int kVictoryCounter = 170;
constexpr int kCoinsCountedFrames = 600;
constexpr int kMainMenuPlay = 200;
constexpr int kMainMenuSettings = 202;
constexpr int kMainMenuQuit = 206;
constexpr int kMainMenuSocialPage = 231;
constexpr int kDialogueYes = 300;
constexpr int kEditorFirstButton = 401;
constexpr int kEditorPlaySwitch = 300;
constexpr int kEditorPlay = 2;
constexpr int kEditorAdd = 10;
constexpr int kEditorSave = 14;
constexpr int kEditorReload = 15;
constexpr const char* kEditorStoryline = "zelvo";
constexpr const char* kEditorPortalFile = "/Zelvo/Objects/portal.hs";
constexpr const char* kEditorSeedFile = "/Zelvo/Objects/star.hs";
constexpr int kSettingsCredits = 122;
constexpr int kGamePause = 200;
constexpr int kGameRestart = 210;
constexpr int kSettingsLanguage = 120;
constexpr int kLanguagesConfirm = 1;
constexpr int kLanguagesFirstRow = 101;
constexpr int kPauseMainMenu = 502;
constexpr int kChapterOpen = 1000;
constexpr int kChapterCollectibles = 210;
constexpr int kChapterChallenges = 221;
constexpr int kChallengesBack = 150;
constexpr int kChallengesMiningLaser = 8011;
constexpr int kChallengesFirstLevel = 8600;
constexpr int kPauseTitle = 100;
constexpr int kPauseLevels = 501;
constexpr int kPauseNext = 504;
constexpr int kCreditsTerms = 300;
constexpr int kCreditsPrivacy = 301;
constexpr int kCreditsSupport = 402;
constexpr int kCreditsHome = 404;
constexpr int kMainMenuMicroblog = 230;
constexpr int kMainMenuShortPosts = 232;
constexpr int kVictoryChapterSelect = 304;
constexpr int kLevelSelectFirstBonus = 7000;
constexpr int kChapterAchievements = 211;
constexpr int kFirstLevelButton = 300;
constexpr int kHubFirstCard = 2000;  // the play action of the hub's cards, plus the card's row
constexpr int kLastHubCard = 2099;
constexpr int kScoreLabels[] = {150, 151, 152, 153};
constexpr int kWholeImageCells = 90;  // a shipped level image's width
constexpr int kTipConfirm = 500;
constexpr int kGameHints = 500;
constexpr int kGamePowerUps = 501;
constexpr int kTakeMagnet = ZC::PT_METALLIC + Zelvo::Screen_PowerUpOverlay::KO_Use;

Orvane::GameScreen* topScreen() {
  const int count = Orvane::ScreenManager::getScreenCount();
  return count > 0 ? Orvane::ScreenManager::getScreenAt(count - 1) : nullptr;
}

unsigned int topName() {
  const Orvane::GameScreen* top = topScreen();
  return top != nullptr ? top->mName : 0;
}

Zelvo::Screen_Game* gameScreen() {
  return static_cast<Zelvo::Screen_Game*>(Orvane::ScreenManager::getScreenWithName(Zelvo::ST_Game));
}

// Loaded, its title gone and the intro pan over: the player's fingers now dig.
bool levelInPlay() {
  const Zelvo::Screen_Game* game = gameScreen();
  // A bonus level counts down "3, 2, 1, Go" first, and takes no stroke until it has.
  return topName() == Zelvo::ST_Game && game != nullptr && game->finishedLoading() && game->mTitleTime <= 0 &&
         !game->mBonusCountdown && !game->mIsTutorial && !game->mCameraController->isAnimating() &&
         !Orvane::ScreenManager::isTransitioning();
}

bool isErrorStandIn(const Orvane::Texture* texture) {
  if (texture == nullptr) return true;
  if (texture->mType == Orvane::TT_SUBTEXTURE)
    return isErrorStandIn(static_cast<const Orvane::Subtexture*>(texture)->mParent.get());
  return texture->getFileName() == Orvane::Texture2D::ERROR_TEXTURE_FILE_NAME;
}

bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// What keeps a level on the stack from taking strokes, when that is what the walk waits for.
std::string levelState() {
  const Zelvo::Screen_Game* game = gameScreen();
  if (game == nullptr) return "";
  std::string state;
  if (!game->finishedLoading()) state += " loading";
  if (game->mTitleTime > 0) state += " title " + std::to_string(game->mTitleTime);
  if (game->mBonusCountdown) state += " counting down";
  if (game->mIsTutorial) state += " tutorial";
  if (game->mCameraController->isAnimating()) state += " camera moving";
  if (Orvane::ScreenManager::isTransitioning()) state += " transition";
  return state.empty() ? "" : "; level:" + state;
}

std::string stackText() {
  std::string text;
  for (int i = 0; i < Orvane::ScreenManager::getScreenCount(); ++i)
    text += (text.empty() ? "" : " ") + std::to_string(Orvane::ScreenManager::getScreenAt(i)->mName);
  return text.empty() ? "empty" : text;
}

std::string hintFileFor(const std::string& level) {
  return "/Zelvo/Hints/" + Zelvo::Screen_Game::levelBaseName(level) + "_hints.xml";
}

}  // namespace

Route::Route(const RouteOptions& options) : mOptions(options) {
  std::string error;
  if (options.realMouse && !mXMouse.open(error)) {
    _fault(error);
    return;
  }
  if (options.editor)
    _buildEditorRoute();
  else
    _buildStartOfRoute();
}

// ---- the route -------------------------------------------------------------------------------

void Route::_buildStartOfRoute() {
  mSteps.push_back({"title",
                    [](std::string&) {
                      auto* title = static_cast<Zelvo::Screen_IntroTitle*>(
                          Orvane::ScreenManager::getScreenWithName(Zelvo::ST_IntroTitle));
                      return title != nullptr && topName() == Zelvo::ST_IntroTitle && title->mHolding
                                 ? Status::Done
                                 : Status::Wait;
                    },
                    nullptr, kMenuTimeout});
  // The first launch plays the intro film before the menu; a finger skips it.
  mSteps.push_back({"intro film",
                    [this](std::string&) {
                      if (topName() == Zelvo::ST_MainMenu) return Status::Skip;
                      return _reached(Zelvo::ST_Video, kSettle);
                    },
                    [this]() { _tapAt(mView->boundsWidth() / 2.0f, mView->boundsHeight() / 2.0f); },
                    kMenuTimeout});
  // The first tap only shows the film's skip prompt; a second one skips it. Without it the walk
  // waits for the film's own end, which runs on the clock while undrawn frames race ahead of it.
  mSteps.push_back({"film skipped",
                    [this](std::string&) {
                      auto* film = static_cast<Zelvo::Screen_Video*>(
                          Orvane::ScreenManager::getScreenWithName(Zelvo::ST_Video));
                      if (film == nullptr || topName() != Zelvo::ST_Video) return Status::Skip;
                      return film->mPromptShown ? Status::Done : Status::Wait;
                    },
                    [this]() { _tapAt(mView->boundsWidth() / 2.0f, mView->boundsHeight() / 2.0f); },
                    kMenuTimeout});
  mSteps.push_back({"first launch",
                    [this](std::string& detail) {
                      auto* menu = static_cast<Zelvo::Screen_MainMenu*>(
                          Orvane::ScreenManager::getScreenWithName(Zelvo::ST_MainMenu));
                      if (menu == nullptr || !menu->mLoaded) return Status::Wait;
                      if (_reached(Zelvo::ST_MainMenu, 1) != Status::Done) return Status::Wait;
                      Orvane::DatabaseIterator version(ZC::GAME_DB_ID, "Value", "Settings",
                                                       "Name = 'DatabaseVersion'");
                      if (!version.next()) {
                        detail = "the player's database is not open";
                        return Status::Failed;
                      }
                      detail = "database version " + std::to_string(version.getIntAtIndex(0));
                      _makeReturningPlayer(detail);
                      _snapshotLevels();
                      _addWayIn();
                      return Status::Done;
                    },
                    nullptr, kMenuTimeout * 2});
}

void Route::_addWayIn() {
  _addMenuTap("main menu", Zelvo::ST_MainMenu, 90, kMainMenuPlay, nullptr);
  // The hub builds its cards from its layout in the frame it comes in, so a settled hub without a
  // card to tap is the fault itself (its layout or its card rows could not be read), not a wait.
  mSteps.push_back({"hub",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_Hub, kSettle) != Status::Done) return Status::Wait;
                      for (int id = kHubFirstCard; id <= kLastHubCard; ++id)
                        if (_tappable(id)) return Status::Done;
                      const auto* hub = static_cast<const Zelvo::Screen_Hub*>(topScreen());
                      detail = "the hub shows no card to play (" + std::to_string(hub->mCardCount) +
                               " cards built)";
                      return Status::Failed;
                    },
                    [this]() {
                      for (int id = kHubFirstCard; id <= kLastHubCard; ++id)
                        if (_tapWidget(id)) return;
                      _fault("the hub shows no card to play");
                    },
                    kMenuTimeout});
  if (mOptions.bonus) {
    _addBonusLevel();
    return;
  }
  if (mWalkedStoryline == ZC::SL_VROON) {
    _addSecondStorylineWayIn();
  } else {
    // A player without a star is sent into the first chapter's first level at once (through the
    // chapter's intro film when it has one); with stars the way runs through the chapter select
    // and the level select.
    mSteps.push_back({"into the first chapter", [this](std::string& detail) { return _towardsLevel(detail); },
                      nullptr, kMenuTimeout * 2});
  }
  _addLevelSteps();
}

void Route::_addLevelSteps() {
  mSteps.push_back({"level", [this](std::string& detail) { return _levelReady(detail); },
                    [this]() {
                      Zelvo::Screen_Game* game = gameScreen();
                      if (game == nullptr) return;
                      if (mOptions.buy && !mBuyingAdded) {
                        _addBuying();
                        return;
                      }
                      if (!mLostOnPurpose && !mOptions.loseLevel.empty() &&
                          Zelvo::Screen_Game::levelBaseName(game->mLevelPath) == mOptions.loseLevel) {
                        _addLoseAndRetry();
                        return;
                      }
                      if (!mRestarted && mOptions.shotAfterDig.empty()) {
                        _addRestart();
                        return;
                      }
                      _scheduleHints(*game);
                    },
                    kMenuTimeout});
  if (!mOptions.shotAfterDig.empty()) {
    mSteps.push_back({"dig", [this](std::string& detail) { return _dug(detail); }, nullptr, kMenuTimeout});
    return;
  }
  mSteps.push_back({"win", [this](std::string& detail) { return _levelWon(detail); }, nullptr, 0});
  mSteps.push_back({"results", [this](std::string& detail) { return _resultsCounted(detail); },
                    [this]() {
                      _checkCoinFigure(Zelvo::ST_Victory, kVictoryCounter, 0);
                      _tapWidget(kVictoryNext);
                    },
                    kMenuTimeout});
  mSteps.push_back(
      {"next", [this](std::string& detail) { return _afterResults(detail); }, nullptr, kMenuTimeout});
}

// From wherever the levels ended: back into a level, its pause menu, the main menu, the
// settings and their credits, and the chapter select's two galleries.
void Route::_addEndOfRoute() {
  if (!mOptions.menus) return;
  mSteps.push_back({"back in a level", [this](std::string& detail) { return _towardsLevel(detail); },
                    [this]() {
                      if (!_tapWidget(kGamePause)) _fault("the level shows no pause button");
                    },
                    kMenuTimeout * 2});
  _addMenuTap("pause menu", Zelvo::ST_MenuOverlay, 60, kPauseMainMenu,
              "the pause menu shows no main menu button");
  _addMenuTap("main menu", Zelvo::ST_MainMenu, 90, kMainMenuSettings, nullptr);
  _addMenuTap("settings", Zelvo::ST_Settings, kSettle, kSettingsCredits,
              "the settings show no credits button");
  _addLink("credits' terms of use", Zelvo::ST_Credits, kCreditsTerms, false);
  _addLink("credits' privacy policy", Zelvo::ST_Credits, kCreditsPrivacy, false);
  _addLink("credits' support", Zelvo::ST_Credits, kCreditsSupport, false);
  _addLink("credits' home page", Zelvo::ST_Credits, kCreditsHome, false);
  _addMenuBack("credits", Zelvo::ST_Credits);
  _addSettingsInChinese();
  _addMenuBack("settings", Zelvo::ST_Settings);
  _addMenuTap("main menu", Zelvo::ST_MainMenu, 90, kMainMenuPlay, nullptr);
  mSteps.push_back({"hub", [this](std::string&) { return _reached(Zelvo::ST_Hub, kSettle); },
                    [this]() {
                      for (int id = kHubFirstCard; id <= kLastHubCard; ++id)
                        if (_tapWidget(id)) return;
                    },
                    kMenuTimeout});
  _addMenuTap("chapter select", Zelvo::ST_WorldSelect, kSettle, kChapterAchievements,
              "the chapter select shows no achievements button");
  _addMenuBack("achievements", Zelvo::ST_Achievements);
  _addMenuTap("chapter select", Zelvo::ST_WorldSelect, kSettle, kChapterCollectibles,
              "the chapter select shows no collectibles button");
  _addMenuBack("collectibles", Zelvo::ST_Collectibles);
  _addChallenges();
  _addMenuTap("chapter select after the challenges", Zelvo::ST_WorldSelect, kSettle, kChapterOpen,
              "the chapter select shows no chapter to open");
  _addMenuTap("level select", Zelvo::ST_LevelSelect, kSettle, kFirstLevelButton,
              "the level select shows no level button");
  mSteps.push_back({"level from the level select",
                    [this](std::string& detail) { return _levelReady(detail); },
                    [this]() {
                      if (!_tapWidget(kGamePause)) _fault("the level shows no pause button");
                    },
                    kMenuTimeout});
  _addMenuTap("pause menu again", Zelvo::ST_MenuOverlay, 60, kPauseMainMenu,
              "the pause menu shows no main menu button");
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
                      if (_reached(Zelvo::ST_Challenges, kSettle * 2) != Status::Done) return Status::Wait;
                      const auto* list = static_cast<const Zelvo::Screen_Challenges*>(topScreen());
                      detail = std::to_string(list->mChallengeButtons.size()) + " challenges in storyline " +
                               std::to_string(Zelvo::GameSettings::currentStoryline);
                      return list->mChallengeButtons.empty() ? Status::Done : Status::Failed;
                    },
                    [this]() {
                      if (!_tapWidget(kChallengesMiningLaser)) _fault("the challenge list offers no mining laser");
                    },
                    kMenuTimeout});
  _addMiningLaserSwitch();
  mSteps.push_back({"mining laser's pause menu",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_MenuOverlay, 60) != Status::Done) return Status::Wait;
                      const Orvane::Widget* title = topScreen()->mWidgetMgr->getWidget(kPauseTitle);
                      const std::string text = title != nullptr && title->mWidgetType == Orvane::WT_LABEL
                                                   ? static_cast<const Orvane::Widget_Label*>(title)->mText
                                                   : std::string();
                      detail = "title \"" + text + "\"";
                      const std::string level = Zelvo::Screen_Game::levelBaseName(mCurrentLevel);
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
  _addMenuTap("challenges again", Zelvo::ST_Challenges, kSettle * 2, kChallengesBack,
              "the challenge list shows no Back");
  _addMenuTap("back in the mining laser's pause menu", Zelvo::ST_MenuOverlay, 60, kPauseMainMenu,
              "the pause menu shows no main menu button");
  _addMenuTap("main menu after the challenges", Zelvo::ST_MainMenu, 90, kMainMenuPlay, nullptr);
  mSteps.push_back({"hub after the challenges",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_Hub, kSettle) != Status::Done) return Status::Wait;
                      detail = "storyline " + std::to_string(Zelvo::GameSettings::currentStoryline);
                      return Status::Done;
                    },
                    [this]() {
                      for (int id = kHubFirstCard; id <= kLastHubCard; ++id)
                        if (_tapWidget(id)) return;
                    },
                    kMenuTimeout});
}

// The second storyline's own way in: the first storyline's chapter select, its challenge list,
// the mining laser (the level whose goal switches the game to the second storyline), its pause
// menu's Next, which leads to the level select of no chapter, and the back key to the second
// storyline's chapter select, where the walked pack is opened.
// The mining laser's goal switches the game to the second storyline; its pause button leads on.
void Route::_addMiningLaserSwitch() {
  mSteps.push_back({"mining laser",
                    [this](std::string& detail) {
                      const Status ready = _levelReady(detail);
                      if (ready != Status::Done) return ready;
                      detail += ", storyline " + std::to_string(Zelvo::GameSettings::currentStoryline);
                      return Zelvo::GameSettings::currentStoryline == ZC::SL_VROON ? Status::Done
                                                                                   : Status::Failed;
                    },
                    [this]() {
                      if (!_tapWidget(kGamePause)) _fault("the mining laser shows no pause button");
                    },
                    kMenuTimeout * 2});
}

void Route::_addSecondStorylineWayIn() {
  mSteps.push_back({"first storyline's chapter select",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_WorldSelect, kSettle) != Status::Done) return Status::Wait;
                      if (static_cast<const Zelvo::Screen_WorldSelect*>(topScreen())->mInputBlocked)
                        return Status::Wait;
                      detail = "storyline " + std::to_string(Zelvo::GameSettings::currentStoryline);
                      return Status::Done;
                    },
                    [this]() {
                      if (!_tapWidget(kChapterChallenges)) _fault("the chapter select shows no challenges button");
                    },
                    kMenuTimeout * 2});
  _addMenuTap("challenges", Zelvo::ST_Challenges, kSettle * 2, kChallengesMiningLaser,
              "the challenge list offers no mining laser");
  _addMiningLaserSwitch();
  _addMenuTap("mining laser's pause menu", Zelvo::ST_MenuOverlay, 60, kPauseNext,
              "the mining laser's pause menu shows no Next");
  mSteps.push_back({"level select of no chapter",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_LevelSelect, kSettle) != Status::Done) return Status::Wait;
                      detail = "storyline " + std::to_string(Zelvo::GameSettings::currentStoryline);
                      return Zelvo::GameSettings::currentStoryline == ZC::SL_VROON ? Status::Done
                                                                                   : Status::Failed;
                    },
                    [this]() { _back(); }, kMenuTimeout});
  mSteps.push_back({"into the second storyline", [this](std::string& detail) { return _towardsLevel(detail); },
                    nullptr, kMenuTimeout * 2});
}

// The second storyline's challenge list: its rows of three, and the first challenge played to its
// results.
void Route::_addSecondStorylineChallenges() {
  mSteps.push_back({"second storyline's chapter select",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_WorldSelect, kSettle) != Status::Done) return Status::Wait;
                      if (static_cast<const Zelvo::Screen_WorldSelect*>(topScreen())->mInputBlocked)
                        return Status::Wait;
                      detail = "storyline " + std::to_string(Zelvo::GameSettings::currentStoryline);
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
                      Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, "ID", "VroonChallengeInfo");
                      size_t count = 0;
                      while (rows.next()) ++count;
                      detail = std::to_string(list->mChallengeButtons.size()) + " challenges listed of " +
                               std::to_string(count);
                      return count > 0 && list->mChallengeButtons.size() == count / 3 * 3 ? Status::Done
                                                                                           : Status::Failed;
                    },
                    [this]() {
                      if (!_tapWidget(kChallengesFirstLevel)) _fault("the challenge list shows no first challenge");
                    },
                    kMenuTimeout});
  mSteps.push_back({"challenge",
                    [this](std::string& detail) {
                      const Status ready = _levelReady(detail);
                      if (ready != Status::Done) return ready;
                      detail += ", challenge " + std::to_string(Zelvo::GameSettings::currentLevelChallengeID);
                      return Zelvo::GameSettings::currentLevelIsChallenge ? Status::Done : Status::Failed;
                    },
                    [this]() {
                      if (Zelvo::Screen_Game* game = gameScreen()) _scheduleHints(*game);
                    },
                    kMenuTimeout * 2});
  mSteps.push_back({"challenge won", [this](std::string& detail) { return _levelWon(detail); }, nullptr, 0});
  mSteps.push_back({"challenge's results",
                    [this](std::string& detail) {
                      const Status shown = _resultsShown(detail);
                      if (shown != Status::Done) return shown;
                      Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "Completed", "VroonChallengeInfo", "ID = ?", "",
                                                   Orvane::SQLBindings{1});
                      if (!row.next() || !row.getBoolAtIndex(0)) {
                        detail += "; the challenge is not marked completed";
                        return Status::Failed;
                      }
                      return Status::Done;
                    },
                    nullptr, kMenuTimeout});
}

void Route::_addLink(const char* name, unsigned int screen, int button, bool confirmed) {
  mSteps.push_back({name,
                    [this, screen](std::string&) { return _reached(screen, kSettle); },
                    [this, button]() {
                      mAlertsBefore = mAlerts != nullptr ? mAlerts->shownCount() : 0;
                      if (!_tapWidget(button)) _fault("no link button " + std::to_string(button));
                    },
                    kMenuTimeout});
  if (confirmed)
    _addMenuTap("leaving the game for the page", Zelvo::ST_Dialogue, kSettle, kDialogueYes,
                "the question before the page shows no Yes");
  mSteps.push_back({std::string(name) + ": alert",
                    [this](std::string& detail) {
                      if (mAlerts == nullptr) {
                        detail = "the walk cannot see the shell's alerts";
                        return Status::Failed;
                      }
                      if (mAlerts->shownCount() <= mAlertsBefore) return Status::Wait;
                      detail = "\"" + mAlerts->lastMessage() + "\"";
                      return mAlerts->lastMessage() == Orvane::TextManager::getString("LINK_UNAVAILABLE")
                                 ? Status::Done
                                 : Status::Failed;
                    },
                    nullptr, 120});
}

// The level lost on purpose along its losing route: the game replays it by itself (a lost level
// has no screen of its own), and the retry is won with the level's hint strokes.
// The first level walked is started again with its restart button before it is played: the
// button must be there, and the level must come back untouched and playable.
void Route::_addRestart() {
  mRestarted = true;
  if (!_tapWidget(kGameRestart)) {
    _fault("the level shows no restart button");
    if (Zelvo::Screen_Game* game = gameScreen()) _scheduleHints(*game);
    return;
  }
  mSteps.push_front({"restarted",
                     [this](std::string& detail) {
                       const Zelvo::Screen_Game* game = gameScreen();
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

// The settings as a Chinese reader meets them: from the settings through the language list to
// simplified Chinese, the settings shown in it (every text with its glyphs, checked every frame),
// and back to English the same way.
void Route::_addSettingsInChinese() {
  const struct {
    const char* name;
    int row;
  } turns[] = {{"settings in Chinese", 1}, {"settings in English again", 0}};
  for (const auto& turn : turns) {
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
    mSteps.push_back({std::string("language chosen for the ") + turn.name,
                      [this](std::string&) { return _reached(Zelvo::ST_Languages, 2); },
                      [this]() {
                        if (!_tapWidget(kLanguagesConfirm)) _fault("the language list shows no confirm button");
                      },
                      kMenuTimeout});
    const Orvane::Language wanted = turn.row == 1 ? Orvane::CHINESE_SIMPLIFIED : Orvane::ENGLISH_NTSC;
    mSteps.push_back({turn.name,
                      [this, wanted](std::string& detail) {
                        if (Orvane::TextManager::mCurrentLanguage != wanted) return Status::Wait;
                        if (_reached(Zelvo::ST_Settings, kSettle) != Status::Done) return Status::Wait;
                        detail = Orvane::TextManager::getString("LANGUAGE_NAME");
                        return Status::Done;
                      },
                      nullptr, kMenuTimeout * 2});
  }
}

// The coin balance a screen shows is the player's, whichever screen shows it (an overlay in its
// tutorial adds the coins of the power-up it gives away, as it is told to).
void Route::_checkCoinFigure(unsigned int screen, int widgetId, int extra) {
  const Orvane::GameScreen* top = topScreen();
  if (top == nullptr || top->mName != screen || top->mWidgetMgr == nullptr) return;
  const Orvane::Widget* widget = top->mWidgetMgr->getWidget(widgetId);
  if (widget == nullptr || !widget->mVisible) return;
  std::string shown;
  if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON)
    shown = static_cast<const Orvane::Widget_PushButton*>(widget)->mText;
  else if (widget->mWidgetType == Orvane::WT_LABEL)
    shown = static_cast<const Orvane::Widget_Label*>(widget)->mText;
  const std::string balance = std::to_string(Zelvo::GameSettings::getCoins() + extra);
  if (shown == balance) return;
  const std::string fault = "screen " + std::to_string(screen) + " shows " + shown + " coins where the player has " +
                            balance;
  if (mCoinFaults.insert(fault).second) _fault(fault);
}

void Route::_checkCoinFigures() {
  const Orvane::GameScreen* top = topScreen();
  if (top == nullptr || Orvane::ScreenManager::isTransitioning()) return;
  switch (top->mName) {
    case Zelvo::ST_MenuOverlay:
      _checkCoinFigure(top->mName, Zelvo::Screen_MenuOverlay::W_Balance, 0);
      break;
    case Zelvo::ST_HintsOverlay:
    case Zelvo::ST_PowerUpOverlay: {
      const auto* overlay = static_cast<const Zelvo::Screen_Overlay*>(top);
      if (overlay->leaving()) break;  // closing: its figure is no longer read
      const int id = top->mName == Zelvo::ST_HintsOverlay ? int(Zelvo::Screen_HintsOverlay::W_Balance)
                                                          : int(Zelvo::Screen_PowerUpOverlay::W_Balance);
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
  if (chapters->mInputBlocked || chapters->mWidgetMgr == nullptr) return;
  for (const auto& pack : chapters->mButtonInfos) {
    if (!pack.second.isLevelPack || !pack.second.unlocked) continue;
    const Orvane::Widget* locked = chapters->mWidgetMgr->getWidget(Zelvo::Screen_WorldSelect::W_LockedLook + pack.first);
    const Orvane::Widget* stars = chapters->mWidgetMgr->getWidget(Zelvo::Screen_WorldSelect::W_StarsNeeded + pack.first);
    if ((locked != nullptr && locked->mVisible) || (stars != nullptr && stars->mVisible)) {
      const std::string fault = "the open chapter " + pack.second.packName + " is drawn locked";
      if (mCoinFaults.insert(fault).second) _fault(fault);
    }
  }
}

void Route::_addLoseAndRetry() {
  mLostOnPurpose = true;
  const std::string route = std::string(ZELVO_PLAYTHROUGH_LOSING_ROUTES) + "/" + mOptions.loseLevel + "_wrong.xml";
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
                     if (topName() == Zelvo::ST_Victory) {
                       detail = mCurrentLevel + " was won along its losing route";
                       return Status::Failed;
                     }
                     return Status::Wait;
                   },
                   nullptr, mLastHintFrame + kLevelRunOut});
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
  for (size_t i = steps.size(); i-- > 0;) mSteps.push_front(steps[i]);
}

bool Route::_shown(int id) const {
  const Orvane::GameScreen* top = topScreen();
  const Orvane::Widget* widget =
      top != nullptr && top->mWidgetMgr != nullptr ? top->mWidgetMgr->getWidget(id) : nullptr;
  return widget != nullptr && widget->mVisible;
}

namespace {

int costOf(int kind) {
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "CostNum", "PowerUpInfo", "ID = ?", "", Orvane::SQLBindings{kind});
  return row.next() ? row.getIntAtIndex(0) : -1;
}

}  // namespace

// What a player buys in a level: the hints from their overlay, then the first power-up that
// can be bought; with too few coins for it the dialogue that says so. Both are taken into the
// level when the overlays close, and the level is then played to its win.
void Route::_addBuying() {
  mBuyingAdded = true;
  using Hints = Zelvo::Screen_HintsOverlay;
  using PowerUps = Zelvo::Screen_PowerUpOverlay;
  if (!_tapWidget(kGameHints)) _fault("the level shows no hints button");
  std::vector<Step> steps;
  steps.push_back({"hints overlay",
                   [this](std::string& detail) {
                     if (_reached(Zelvo::ST_HintsOverlay, kSettle) != Status::Done) return Status::Wait;
                     mCoinsBefore = Zelvo::GameSettings::getCoins();
                     detail = std::to_string(mCoinsBefore) + " coins, the hints cost " + std::to_string(costOf(1));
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
                     if (!_shown(Hints::W_BoughtUse) || _shown(Hints::W_Use)) return Status::Wait;
                     const int coins = Zelvo::GameSettings::getCoins();
                     detail = std::to_string(mCoinsBefore) + " -> " + std::to_string(coins) + " coins";
                     return coins == mCoinsBefore - costOf(1) ? Status::Done : Status::Failed;
                   },
                   [this]() {
                     if (!_tapWidget(Hints::W_Close)) _fault("the hints overlay shows no close button");
                   },
                   120});
  steps.push_back({"hints taken",
                   [this](std::string& detail) {
                     const Zelvo::Screen_Game* game = gameScreen();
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
  steps.push_back({"power-up overlay",
                   [this](std::string& detail) {
                     if (_reached(Zelvo::ST_PowerUpOverlay, kSettle) != Status::Done) return Status::Wait;
                     mCoinsBefore = Zelvo::GameSettings::getCoins();
                     for (int kind = ZC::PT_METALLIC; kind <= ZC::PT_IMMUNITY; ++kind) {
                       if (!_shown(kind + PowerUps::KO_Use)) continue;
                       mBoughtKind = mCoinsBefore >= costOf(kind) ? kind : 0;
                       detail = std::to_string(mCoinsBefore) + " coins, power-up " + std::to_string(kind) +
                                " costs " + std::to_string(costOf(kind));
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
                       return coins == mCoinsBefore ? Status::Done : Status::Failed;
                     }
                     if (!_shown(mBoughtKind + PowerUps::KO_Bought)) return Status::Wait;
                     detail = "power-up " + std::to_string(mBoughtKind) + " bought: " + std::to_string(mCoinsBefore) +
                              " -> " + std::to_string(coins) + " coins";
                     return coins == mCoinsBefore - costOf(mBoughtKind) ? Status::Done : Status::Failed;
                   },
                   [this]() {
                     if (mBoughtKind == 0) {
                       _back();
                     } else if (!_tapWidget(PowerUps::W_Close)) {
                       _fault("the power-up overlay shows no close button");
                     }
                   },
                   kMenuTimeout});
  steps.push_back({"power-up overlay closed",
                   [this](std::string&) {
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
                     const bool held = game->isPropsHasUseAtIndex(ZC::PT_HITS) &&
                                       (mBoughtKind == 0 || game->isPropsHasUseAtIndex(mBoughtKind));
                     return held ? Status::Done : Status::Failed;
                   },
                   [this]() {
                     if (Zelvo::Screen_Game* game = gameScreen()) _scheduleHints(*game);
                   },
                   kMenuTimeout * 2});
  for (size_t i = steps.size(); i-- > 0;) mSteps.push_front(steps[i]);
}

// The chapter's bonus level: the level select offers it once the chapter's first three
// collectibles are found.
void Route::_addBonusLevel() {
  mSteps.push_back({"the walked chapter", [this](std::string& detail) { return _openWalkedChapter(detail); },
                    nullptr, kMenuTimeout * 2});
  mSteps.push_back({"level select's bonus level",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_LevelSelect, kSettle) != Status::Done) return Status::Wait;
                      Orvane::DatabaseIterator found(ZC::GAME_DB_ID, "BaseName", "CollectibleInfo", "Unlocked = 1");
                      std::string names;
                      while (found.next()) names += (names.empty() ? "" : ", ") + found.getStringAtIndex(0);
                      detail = "collectibles found: " + (names.empty() ? std::string("none") : names);
                      const auto* select = static_cast<const Zelvo::Screen_LevelSelect*>(topScreen());
                      const auto bonus = select->mColButtonInfos.find(kLevelSelectFirstBonus);
                      if (bonus == select->mColButtonInfos.end() || !bonus->second.mUnlocked) {
                        detail += "; the bonus level is not offered";
                        return Status::Failed;
                      }
                      return Status::Done;
                    },
                    [this]() {
                      if (!_tapWidget(kLevelSelectFirstBonus)) _fault("the level select shows no bonus level button");
                    },
                    kMenuTimeout});
  mSteps.push_back({"bonus level",
                    [this](std::string& detail) {
                      const Status ready = _levelReady(detail);
                      if (ready != Status::Done) return ready;
                      return Zelvo::GameSettings::currentLevelIsBonus ? Status::Done : Status::Failed;
                    },
                    [this]() {
                      if (Zelvo::Screen_Game* game = gameScreen()) _scheduleHints(*game);
                    },
                    kMenuTimeout * 2});
  mSteps.push_back({"win", [this](std::string& detail) { return _levelWon(detail); }, nullptr, 0});
  mSteps.push_back({"results", [this](std::string& detail) { return _resultsShown(detail); },
                    [this]() { _tapWidget(kVictoryNext); }, kMenuTimeout});
  mSteps.push_back(
      {"next", [this](std::string& detail) { return _afterResults(detail); }, nullptr, kMenuTimeout});
}

Route::Status Route::_openWalkedChapter(std::string& detail) {
  const unsigned int top = topName();
  if (top == Zelvo::ST_LevelSelect) {
    detail = "pack " + Zelvo::GameSettings::currentLevelPackName;
    return Status::Done;
  }
  if (top != Zelvo::ST_WorldSelect || _reached(top, kSettle) != Status::Done) return Status::Wait;
  const auto* chapters = static_cast<const Zelvo::Screen_WorldSelect*>(topScreen());
  if (chapters->mInputBlocked) return Status::Wait;
  const int open = kChapterOpen + mWalkedPackId;
  const Orvane::Widget* button = chapters->mWidgetMgr != nullptr ? chapters->mWidgetMgr->getWidget(open) : nullptr;
  bool tapped;
  if (_onScreen(open))
    tapped = _tapWidget(open);
  else
    tapped = button != nullptr && button->mAABB.getCenter().x > Orvane::ScreenCoord::sScreenSize.x
                 ? _swipe(0.8f, 0.2f)
                 : _swipe(0.2f, 0.8f);
  if (!tapped) {
    detail = "the chapter select shows no chapter " + std::to_string(mWalkedPackId);
    return Status::Failed;
  }
  mSettledSince = -1;
  return Status::Wait;
}

// Links the build has no address for, then Quit and its Yes: the run must end there, as when the
// window is closed.
void Route::_addQuit() {
  _addLink("main menu's social page", Zelvo::ST_MainMenu, kMainMenuSocialPage, false);
  _addLink("main menu's news", Zelvo::ST_MainMenu, kMainMenuShortPosts, false);
  _addLink("main menu's microblog", Zelvo::ST_MainMenu, kMainMenuMicroblog, true);
  _addMenuTap("main menu after the link", Zelvo::ST_MainMenu, 30, kMainMenuQuit,
              "the main menu shows no quit button");
  _addMenuTap("quit question", Zelvo::ST_Dialogue, kSettle, kDialogueYes, "the quit question shows no Yes");
  mSteps.push_back({"quit",
                    [this](std::string& detail) {
                      if (!mView->quitRequested()) return Status::Wait;
                      detail = "the game ends";
                      return Status::Done;
                    },
                    nullptr, 300});
}

// `zelvo --editor`: the level browser switched from playing to editing, a storyline folder and
// its first level, then the walk of the level editor.
void Route::_buildEditorRoute() {
  _addMenuTap("level browser", Zelvo::ST_EditorLevelSelect, kSettle, kEditorPlaySwitch,
              "the level browser has no play switch");
  mSteps.push_back({"storyline folder",
                    [this](std::string&) { return _reached(Zelvo::ST_EditorLevelSelect, kSettle); },
                    [this]() {
                      if (!_tapEditorRow(kEditorStoryline))
                        _fault(std::string("the level browser lists no folder ") + kEditorStoryline);
                    },
                    kMenuTimeout});
  mSteps.push_back({"storyline level",
                    [this](std::string& detail) {
                      const Orvane::GameScreen* top = topScreen();
                      if (_reached(Zelvo::ST_EditorLevelSelect, kSettle) != Status::Done) return Status::Wait;
                      const auto* browser = static_cast<const Zelvo::Screen_EditorLevelSelect*>(top);
                      if (browser->mFolderStack != std::vector<std::string>{kEditorStoryline}) {
                        detail = "the browser did not open the folder " + std::string(kEditorStoryline);
                        return Status::Failed;
                      }
                      if (Zelvo::GameSettings::mLevelList.empty()) {
                        detail = "the storyline folder lists no level";
                        return Status::Failed;
                      }
                      detail = std::to_string(Zelvo::GameSettings::mLevelList.size()) + " levels, the first " +
                               Zelvo::GameSettings::mLevelList.front();
                      return Status::Done;
                    },
                    [this]() {
                      const std::string first = Orvane::StringHelper::removeExtension(
                          Orvane::StringHelper::removePath(Zelvo::GameSettings::mLevelList.front()));
                      if (!_tapEditorRow(first.c_str())) _fault("the first level's row cannot be tapped");
                    },
                    kMenuTimeout});
  _addEditorWalk();
}

// The level editor as a person uses it: a portal and a seed picked and placed, the level saved,
// reloaded (the saved file is what comes back) and played.
void Route::_addEditorWalk() {
  mSteps.push_back({"level editor",
                    [this](std::string& detail) {
                      const Status reached = _reached(Zelvo::ST_Editor, kSettle * 3);
                      const auto* editor = static_cast<const Zelvo::Screen_Editor*>(topScreen());
                      if (reached == Status::Done) {
                        mEditorObjectsAtOpen = editor->mObjects.size();
                        detail = editor->mLevelPath + ", " + std::to_string(mEditorObjectsAtOpen) + " objects";
                      }
                      return reached;
                    },
                    [this]() {
                      if (!_tapWidget(kEditorAdd)) _fault("the level editor shows no Add");
                    },
                    kMenuTimeout});
  _addEditorPick("portal", kEditorPortalFile);
  _addEditorPick("seed", kEditorSeedFile);
  mSteps.push_back({"editor saved",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_Editor, kSettle) != Status::Done) return Status::Wait;
                      const auto* editor = static_cast<const Zelvo::Screen_Editor*>(topScreen());
                      if (editor->mNotice.rfind("saved ", 0) != 0) return Status::Wait;
                      const std::string saved = Zelvo::GameSettings::UserStoreBasePath +
                                                "/CloudFolder/Content/Zelvo/Levels/" + kEditorStoryline + "/" +
                                                Orvane::StringHelper::removePath(Orvane::StringHelper::changeExtension(
                                                    editor->mLevelPath, ".xml"));
                      std::ifstream file(saved);
                      if (!file) {
                        detail = "the save reached no " + saved;
                        return Status::Failed;
                      }
                      detail = "\"" + editor->mNotice + "\", uploaded to " + saved;
                      return Status::Done;
                    },
                    [this]() {
                      if (!_tapWidget(kEditorReload)) _fault("the level editor shows no Reload");
                    },
                    kMenuTimeout});
  mSteps.push_back({"editor reloaded",
                    [this](std::string& detail) {
                      if (_reached(Zelvo::ST_Editor, kSettle * 3) != Status::Done) return Status::Wait;
                      // The editor before the reload said it saved; the fresh one has told nothing.
                      const auto* editor = static_cast<const Zelvo::Screen_Editor*>(topScreen());
                      if (!editor->mNotice.empty() || !editor->mLevelLoaded) return Status::Wait;
                      _writePNG("editor reloaded");
                      for (const std::string& name : mEditorAdded) {
                        if (const_cast<Zelvo::Screen_Editor*>(editor)->getObjectByName(name) == nullptr) {
                          detail = "the reloaded level lacks " + name + ": the save was not read back";
                          return Status::Failed;
                        }
                      }
                      detail = std::to_string(editor->mObjects.size()) + " objects, with the portal and the seed";
                      return Status::Done;
                    },
                    [this]() {
                      if (!_tapWidget(kEditorPlay)) _fault("the level editor shows no Play");
                    },
                    kMenuTimeout});
  mSteps.push_back({"editor play",
                    [this](std::string& detail) {
                      if (topName() != Zelvo::ST_Game || !levelInPlay()) {
                        mSettledSince = -1;
                        return Status::Wait;
                      }
                      if (_reached(Zelvo::ST_Game, kSettle * 3) != Status::Done) return Status::Wait;
                      const Zelvo::Screen_Game* game = gameScreen();
                      const Zelvo::World* world = game != nullptr ? game->mWorld : nullptr;
                      size_t found = 0;
                      for (const Zelvo::InteractiveObject* object : world ? world->mObjects
                                                                          : std::vector<Zelvo::InteractiveObject*>())
                        for (const std::string& name : mEditorAdded) found += name == object->getName() ? 1 : 0;
                      if (found != mEditorAdded.size()) {
                        detail = "the played level holds " + std::to_string(found) + " of the objects added";
                        return Status::Failed;
                      }
                      detail = "the level plays with the portal and the seed";
                      return Status::Done;
                    },
                    nullptr, kMenuTimeout});
}

// The picker opened from the level editor: the object's thumbnail brought into view and tapped,
// then the editor back with the object selected, which names it.
void Route::_addEditorPick(const char* what, const char* file) {
  mSteps.push_back({std::string("object picker for the ") + what,
                    [this](std::string&) { return _reached(Zelvo::ST_EditorObjectSelect, kSettle); },
                    [this, file]() {
                      if (!_tapThumbnail(file)) _fault(std::string("the object picker offers no ") + file);
                    },
                    kMenuTimeout});
  mSteps.push_back({std::string("editor with the ") + what,
                    [this, what](std::string& detail) {
                      if (_reached(Zelvo::ST_Editor, kSettle) != Status::Done) return Status::Wait;
                      auto* editor = static_cast<Zelvo::Screen_Editor*>(topScreen());
                      if (editor->mSelection.size() != 1) {
                        detail = std::string("the ") + what + " was not added";
                        return Status::Failed;
                      }
                      const std::string name = editor->mSelection.begin()->first->getName();
                      mEditorAdded.push_back(name);
                      detail = name + " added, " + std::to_string(editor->mObjects.size()) + " objects";
                      if (!editor->mNotice.empty()) detail += "; the editor says \"" + editor->mNotice + "\"";
                      _writePNG(std::string("editor with the ") + what);
                      return Status::Done;
                    },
                    [this, what]() {
                      const bool last = std::string(what) == "seed";
                      if (!_tapWidget(last ? kEditorSave : kEditorAdd))
                        _fault(last ? "the level editor shows no Save" : "the level editor shows no Add");
                    },
                    kMenuTimeout});
}

// A row of the level browser by its caption.
bool Route::_tapEditorRow(const char* caption) {
  const Orvane::GameScreen* top = topScreen();
  if (top == nullptr || top->mWidgetMgr == nullptr) return false;
  for (int id = kEditorFirstButton; id <= Zelvo::Screen_EditorLevelSelect::W_LastButton; ++id) {
    const Orvane::Widget* widget = top->mWidgetMgr->getWidget(id);
    if (widget == nullptr) break;
    if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON &&
        static_cast<const Orvane::Widget_PushButton*>(widget)->mText == caption)
      return _tapWidget(id);
  }
  return false;
}

// Scrolled into view first (the picker's view moves by whole rows), then tapped at a whole pixel.
bool Route::_tapThumbnail(const char* file) {
  auto* picker = static_cast<Zelvo::Screen_EditorObjectSelect*>(topScreen());
  const auto thumbnail = picker->mThumbnails.find(file);
  if (thumbnail == picker->mThumbnails.end()) return false;
  const Orvane::AABB box = thumbnail->second->mAABB;
  const Orvane::Vector2 centre = box.getCenter();
  const float halfHeight = picker->mCameraSize.y / 2;
  if (centre.y > picker->mCameraPosition.y + halfHeight * 0.8f ||
      centre.y < picker->mCameraPosition.y - halfHeight * 0.8f) {
    picker->mCameraPosition.y = centre.y;
    picker->mScrollVelocity = Orvane::Vector2(0, 0);
    std::printf("  picker scrolled to %s\n", file);
  }
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const float scale = float(mView->context()->config().scale);
  const float x = (centre.x - (picker->mCameraPosition.x - picker->mCameraSize.x / 2)) / picker->mCameraSize.x;
  const float y = ((picker->mCameraPosition.y + halfHeight) - centre.y) / picker->mCameraSize.y;
  const int px = int(x * screen.x * scale), py = int(y * screen.y * scale);
  _clickAt(px, py);
  std::printf("  click %s in the picker at pixel %d,%d\n", file, px, py);
  return true;
}

// A returning player for a pack of any storyline: every pack before it in the storyline is open
// and finished with all its stars, the pack itself open. A new player walks the first pack.
void Route::_makeReturningPlayer(std::string& detail) {
  int storyline = 0, packId = 0;
  {
    const std::string where =
        mOptions.pack.empty() ? "ID >= 0 AND IsLevelPack = 1 AND Storyline = 1000" : "PackName = ?";
    Orvane::SQLBindings bindings;
    if (!mOptions.pack.empty()) bindings = Orvane::SQLBindings{mOptions.pack};
    Orvane::DatabaseIterator pack(ZC::GAME_DB_ID, "PackName, Storyline, ID", "LevelPackInfo", where, "ID",
                                  bindings);
    if (!pack.next()) {
      _fault("the game database has no pack " + mOptions.pack);
      return;
    }
    mWalkedPack = pack.getStringAtIndex(0);
    storyline = pack.getIntAtIndex(1);
    packId = pack.getIntAtIndex(2);
    mWalkedPackId = packId;
    mWalkedStoryline = storyline;
  }
  Orvane::DatabaseIterator levels(ZC::GAME_DB_ID, "Filename", "LevelInfo", "PackName = ? AND IsBonus = 0",
                                  "ID", Orvane::SQLBindings{mWalkedPack});
  while (levels.next()) mPackLevels.push_back(levels.getStringAtIndex(0));
  detail += "; pack " + mWalkedPack + " of storyline " + std::to_string(storyline) + ", " +
            std::to_string(mPackLevels.size()) + " levels";
  if (mOptions.pack.empty()) return;
  const Orvane::SQLBindings before{storyline, packId};
  const char* const earlier =
      "PackName IN (SELECT PackName FROM LevelPackInfo WHERE Storyline = ? AND ID >= 0 AND ID < ? AND "
      "IsLevelPack = 1)";
  if (!Orvane::DatabaseManager::queryDatabase(
          ZC::GAME_DB_ID,
          std::string(
              "UPDATE LevelInfo SET Unlocked = 1, Stars = 3, TimesPlayed = 1, TimesFinished = 1 WHERE ") +
              earlier + " AND IsBonus = 0",
          before) ||
      !Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                              "UPDATE LevelPackInfo SET Unlocked = 1 WHERE Storyline = ? AND "
                                              "ID >= 0 AND ID <= ? AND IsLevelPack = 1",
                                              before))
    _fault("cannot make the player's database a returning player's");
  // The second storyline is reached from the first one's chapter select, which a player sees once
  // the first storyline holds stars: that storyline is played through.
  if (storyline == ZC::SL_VROON &&
      (!Orvane::DatabaseManager::queryDatabase(
           ZC::GAME_DB_ID,
           "UPDATE LevelInfo SET Unlocked = 1, Stars = 3, TimesPlayed = 1, TimesFinished = 1 WHERE IsBonus = 0 AND "
           "PackName IN (SELECT PackName FROM LevelPackInfo WHERE Storyline = ? AND ID >= 0 AND IsLevelPack = 1)",
           Orvane::SQLBindings{ZC::SL_ZELVO}) ||
       !Orvane::DatabaseManager::queryDatabase(
           ZC::GAME_DB_ID, "UPDATE LevelPackInfo SET Unlocked = 1 WHERE Storyline = ? AND ID >= 0 AND IsLevelPack = 1",
           Orvane::SQLBindings{ZC::SL_ZELVO})))
    _fault("cannot give the player the first storyline's stars");
  // A player who has found the pack's collectibles, with every level of it won, comes back for
  // the bonus level they open; no ordinary level is walked.
  if (mOptions.bonus) {
    mPackLevels.clear();
    if (!Orvane::DatabaseManager::queryDatabase(
            ZC::GAME_DB_ID,
            "UPDATE LevelInfo SET Unlocked = 1, Stars = 3, TimesPlayed = 1, TimesFinished = 1 WHERE PackName = ? AND "
            "IsBonus = 0",
            Orvane::SQLBindings{mWalkedPack}) ||
        !Orvane::DatabaseManager::queryDatabase(
            ZC::GAME_DB_ID,
            "UPDATE CollectibleInfo SET Unlocked = 1 WHERE LevelFile IN (SELECT Filename FROM LevelInfo WHERE "
            "PackName = ? AND IsBonus = 1)",
            Orvane::SQLBindings{mWalkedPack}))
      _fault("cannot give the player the pack's collectibles");
  }
  // Each star the returning player won brought its coins.
  const int stars = Zelvo::GameSettings::getStarCount(ZC::SL_ZELVO) + Zelvo::GameSettings::getStarCount(ZC::SL_VROON);
  if (!Zelvo::GameSettings::setCoins(Zelvo::GameSettings::getCoins() + stars * ZC::Star2Coin))
    _fault("cannot give the player the coins of the stars");
  detail += ", " + std::to_string(Zelvo::GameSettings::getCoins()) + " coins";
}

// Every ordinary level of the walked pack, as the database lists them, was won on the way.
void Route::_checkPackWalked() {
  if (mWalkedPack.empty() || mOptions.maxLevels < 1000 || !mOptions.shotAfterDig.empty()) return;
  for (const std::string& file : mPackLevels) {
    bool won = false;
    for (const LevelRecord& level : mLevels) won = won || level.file == file;
    if (!won) _fault("level " + file + " of pack " + mWalkedPack + " was never won on the walk");
  }
}

void Route::_addMenuTap(const char* name, unsigned int screen, int settleFrames, int button,
                        const char* missing) {
  mSteps.push_back({name,
                    [this, screen, settleFrames](std::string&) { return _reached(screen, settleFrames); },
                    [this, button, missing]() {
                      if (!_tapWidget(button) && missing != nullptr) _fault(missing);
                    },
                    kMenuTimeout});
}

void Route::_addMenuBack(const char* name, unsigned int screen) {
  mSteps.push_back({name, [this, screen](std::string&) { return _reached(screen, kSettle); },
                    [this]() { _back(); }, kMenuTimeout});
}

// ---- what each step waits for ------------------------------------------------------------------

// The chapter select takes no tap while it glides to a chapter the player has just opened and
// plays its unlock: a tap then is lost, and the pages move on under the finger by themselves.
Route::Status Route::_reached(unsigned int screen, int settleFrames) {
  const Orvane::GameScreen* top = topScreen();
  const bool blocked = top != nullptr && top->mName == Zelvo::ST_WorldSelect &&
                       static_cast<const Zelvo::Screen_WorldSelect*>(top)->mInputBlocked;
  if (topName() != screen || Orvane::ScreenManager::isTransitioning() || blocked) {
    mSettledSince = -1;
    return Status::Wait;
  }
  if (mSettledSince < 0) mSettledSince = mFrame;
  return mFrame - mSettledSince >= settleFrames ? Status::Done : Status::Wait;
}

// Until a level is on top: skips a film, opens the chapter on the chapter select, taps the first
// level of the level select and replays from a results screen, writing a PNG of each menu passed.
Route::Status Route::_towardsLevel(std::string& detail) {
  const unsigned int top = topName();
  if (top == Zelvo::ST_Game) {
    // In play for a moment on end: a tutorial's button may just have queued an overlay.
    if (!levelInPlay()) {
      mSettledSince = -1;
      return Status::Wait;
    }
    if (_reached(Zelvo::ST_Game, kSettle) != Status::Done) return Status::Wait;
    detail = mPassed.empty() ? "straight into the level" : "through " + passedText(mPassed);
    mPassed.clear();
    mLastPassed = nullptr;
    return Status::Done;
  }
  if (_reached(top, kSettle) != Status::Done) return Status::Wait;
  const char* name = nullptr;
  bool tapped = false;
  if (top == Zelvo::ST_Video) {
    name = "film";
    _tapAt(mView->boundsWidth() / 2.0f, mView->boundsHeight() / 2.0f);
    tapped = true;
  } else if (top == Zelvo::ST_WorldSelect) {
    // A finished chapter glides on to the next page; the player pages back to the open one.
    const auto* chapters = static_cast<const Zelvo::Screen_WorldSelect*>(topScreen());
    if (chapters->mInputBlocked) return Status::Wait;
    // The walked pack's page: its open button is its pack ID on from the first's.
    name = "chapter select";
    const int open = kChapterOpen + mWalkedPackId;
    const Orvane::Widget* button =
        chapters->mWidgetMgr != nullptr ? chapters->mWidgetMgr->getWidget(open) : nullptr;
    if (_onScreen(open))
      tapped = _tapWidget(open);
    else
      tapped = button != nullptr && button->mAABB.getCenter().x > Orvane::ScreenCoord::sScreenSize.x
                   ? _swipe(0.8f, 0.2f)
                   : _swipe(0.2f, 0.8f);
  } else if (top == Zelvo::ST_LevelSelect) {
    name = "level select";
    tapped = _tapWidget(kFirstLevelButton);
  } else if (top == Zelvo::ST_Victory) {
    name = "results";
    tapped = _tapWidget(kVictoryReplay);
  }
  if (name == nullptr) return Status::Wait;
  if (!tapped) {
    detail = std::string("the ") + name + " shows nothing to tap";
    return Status::Failed;
  }
  // A film that a tap has not ended yet is the same film tapped again, not another one.
  const void* screen = topScreen();
  if (screen != mLastPassed || mPassed.empty() || mPassed.back() != name) {
    mPassed.push_back(name);
    _passStep(name);
  }
  mLastPassed = screen;
  mSettledSince = -1;
  return Status::Wait;
}

Route::Status Route::_levelReady(std::string& detail) {
  Zelvo::Screen_Game* game = gameScreen();
  // Still for a moment: a tutorial's button may have queued an overlay.
  if (!levelInPlay() || _reached(Zelvo::ST_Game, kSettle) != Status::Done) return Status::Wait;
  mCurrentLevel = game->mLevelPath;
  detail = mCurrentLevel;
  const Zelvo::World* world = game->mWorld;
  if (world == nullptr || isErrorStandIn(world->mBackdropTexture.get()))
    _fault("level " + mCurrentLevel + " has no backdrop (chapter " +
           Zelvo::GameSettings::currentLevelPackName + ")");
  ++mLevelsPlayed;
  return Status::Done;
}

Route::Status Route::_levelWon(std::string& detail) {
  Zelvo::Screen_Game* game = gameScreen();
  if (topName() == Zelvo::ST_Victory) {
    detail = mCurrentLevel;
    return Status::Done;
  }
  if (!mNoHints.empty()) {
    detail = mNoHints;
    return Status::Failed;
  }
  if (game != nullptr && game->mIsLost) {
    detail = mCurrentLevel + " was lost with its hint strokes";
    return Status::Failed;
  }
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
  if (counter != nullptr && counter->mWidgetType == Orvane::WT_PUSH_BUTTON &&
      static_cast<const Orvane::Widget_PushButton*>(counter)->mText !=
          std::to_string(Zelvo::GameSettings::getCoins()) &&
      mFrame - mStepStart < kCoinsCountedFrames)
    return Status::Wait;
  return _resultsShown(detail);
}

Route::Status Route::_resultsShown(std::string& detail) {
  if (_reached(Zelvo::ST_Victory, 0) != Status::Done) return Status::Wait;
  Orvane::WidgetManager* widgets = topScreen()->mWidgetMgr;
  long sum = 0, total = -1;
  for (int id : kScoreLabels) {
    const Orvane::Widget* widget = widgets != nullptr ? widgets->getWidget(id) : nullptr;
    if (widget == nullptr || widget->mWidgetType != Orvane::WT_LABEL) {
      detail = "the results screen has no score label " + std::to_string(id);
      return mFrame - mStepStart > 300 ? Status::Failed : Status::Wait;
    }
    const auto* label = static_cast<const Orvane::Widget_Label*>(widget);
    const bool shown = label->mVisible && label->mFade >= 0.99f && allDigits(label->mText) && label->mFont;
    if (!shown) {
      detail = "score label " + std::to_string(id) + " shows \"" + label->mText + "\" at opacity " +
               std::to_string(label->mFade);
      return mFrame - mStepStart > 300 ? Status::Failed : Status::Wait;
    }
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
  const bool still = at.x == mNextButtonAt.x && at.y == mNextButtonAt.y;
  mNextButtonAt = at;
  if (next == nullptr || !still || at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) {
    detail = "the Next button is not on the screen";
    return mFrame - mStepStart > 300 ? Status::Failed : Status::Wait;
  }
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
  if (inGame && game != nullptr && game->mLevelPath != mCurrentLevel) {
    detail = "to " + game->mLevelPath;
    if (mLevelsPlayed < mOptions.maxLevels)
      _addLevelSteps();
    else
      _addEndOfRoute();
    return Status::Done;
  }
  if ((top == Zelvo::ST_WorldSelect || top == Zelvo::ST_LevelSelect) &&
      !Orvane::ScreenManager::isTransitioning()) {
    detail = "the chapter ends in screen " + std::to_string(top);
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
  if (mDugAt < 0) mDugAt = mFrame;
  // Long enough for the water to start down the cut.
  if (mFrame - mDugAt < 90) return Status::Wait;
  detail = std::to_string(game->mWorld->mDigStrokeCount) + " strokes dug";
  return Status::Done;
}

// ---- fingers ------------------------------------------------------------------------------------

// The whole window pixel nearest the widget's centre that still lies in its area, as a mouse
// gives one; false when the area holds no whole pixel (a zero-height button looks drawn but
// cannot be clicked).
bool Route::_pixelInside(const Orvane::Widget& widget, int& x, int& y) const {
  const float toWindow = float(mView->context()->config().scale) / mView->contentScaleFactor();
  const Orvane::Vector2 low = widget.mAABB.min * toWindow, high = widget.mAABB.max * toWindow;
  auto pick = [](float from, float to, int& at) {
    const float centre = (from + to) * 0.5f;
    for (const float candidate : {std::round(centre), std::floor(centre), std::ceil(centre)})
      if (candidate >= from && candidate <= to) {
        at = int(candidate);
        return true;
      }
    return false;
  };
  return pick(low.x, high.x, x) && pick(low.y, high.y, y);
}

bool Route::_tapWidget(int id) {
  const Orvane::GameScreen* top = topScreen();
  Orvane::Widget* widget =
      top != nullptr && top->mWidgetMgr != nullptr ? top->mWidgetMgr->getWidget(id) : nullptr;
  if (widget == nullptr || !widget->mVisible || !widget->mEnabled) return false;
  int x = 0, y = 0;
  if (!_pixelInside(*widget, x, y)) {
    const Orvane::Vector2 size = widget->mAABB.max - widget->mAABB.min;
    _fault("widget " + std::to_string(id) + " of screen " + std::to_string(top->mName) + " is " +
           std::to_string(size.x) + " x " + std::to_string(size.y) + " pixels: no whole pixel to click");
    return false;
  }
  _clickAt(x, y);
  std::printf("  click widget %d of screen %u at pixel %d,%d\n", id, top->mName, x, y);
  return true;
}

bool Route::_tappable(int id) const {
  const Orvane::GameScreen* top = topScreen();
  const Orvane::Widget* widget =
      top != nullptr && top->mWidgetMgr != nullptr ? top->mWidgetMgr->getWidget(id) : nullptr;
  return widget != nullptr && widget->mVisible && widget->mEnabled;
}

bool Route::_onScreen(int id) const {
  const Orvane::GameScreen* top = topScreen();
  const Orvane::Widget* widget =
      top != nullptr && top->mWidgetMgr != nullptr ? top->mWidgetMgr->getWidget(id) : nullptr;
  if (widget == nullptr) return false;
  const Orvane::Vector2 at = widget->mAABB.getCenter();
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  return at.x > 0 && at.y > 0 && at.x < screen.x && at.y < screen.y;
}

// A drag across the middle of the view between two fractions of its width, a tenth of a second
// long.
bool Route::_swipe(float from, float to) {
  const float w = float(mView->boundsWidth()), y = mView->boundsHeight() * 0.4f;
  const int steps = 6;
  mMouse.insert({mFrame + 1, Mouse{Mouse::Down, w * from, y}});
  for (int i = 1; i <= steps; ++i)
    mMouse.insert({mFrame + 1 + i, Mouse{Mouse::Move, w * (from + (to - from) * i / steps), y}});
  mMouse.insert({mFrame + 2 + steps, Mouse{Mouse::Up, w * to, y}});
  std::printf("  drag %s\n", to > from ? "right" : "left");
  return true;
}

// View points; the click lands on the whole pixel under them.
void Route::_tapAt(float x, float y) {
  mMouse.insert({mFrame + 1, Mouse{Mouse::Down, x, y}});
  mMouse.insert({mFrame + 3, Mouse{Mouse::Up, x, y}});
}

void Route::_clickAt(int pixelX, int pixelY) {
  const float toPoints = 1.0f / float(mView->context()->config().scale);
  _tapAt(pixelX * toPoints, pixelY * toPoints);
}

void Route::_back() {
  if (mOptions.realMouse) {
    mXMouse.escape();
    _awaitWindowEvent(SDL_KEYUP);
    return;
  }
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_ESCAPE;
  event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  _push(event);
  event.type = SDL_KEYUP;
  event.key.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  _push(event);
}

void Route::_push(SDL_Event& event) {
  if (SDL_PushEvent(&event) < 0) _fault(std::string("SDL refused an input event: ") + SDL_GetError());
}

// The recorded strokes as fingers at their recorded frames from now on, each put down a frame
// before its first sample so that every sample is a move, and lifted after the last.
void Route::_scheduleHints(const Zelvo::Screen_Game& game) {
  mNoHints.clear();
  const std::string hints = hintFileFor(game.mLevelPath);
  if (!_scheduleStrokes(Zelvo::GameSettings::ContentBasePath + hints))
    mNoHints = "level " + game.mLevelPath + " has no hint file " + hints + ": the walk cannot play it";
}

bool Route::_scheduleStrokes(const std::string& file) {
  mLastHintFrame = 0;
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Zelvo::Screen_Game::StrokeInfo> strokes;
  if (bytes.empty() || !Zelvo::Screen_Game::parseHintStrokes(bytes.data(), bytes.size(), strokes)) return false;
  // One mouse: a stroke that starts while another is held lifts that one first.
  const int start = mFrame + 1;
  auto add = [this](int frame, Mouse::Kind kind, const Orvane::Vector2& at) {
    mMouse.insert({frame, Mouse{kind, at.x, at.y, true}});
  };
  for (size_t s = 0; s < strokes.size(); ++s) {
    const auto& samples = strokes[s].samples;
    if (samples.empty()) continue;
    add(start + samples.front().frameStamp, Mouse::Down, samples.front().previousPosition);
    for (const auto& sample : samples)
      add(start + sample.frameStamp + 1, Mouse::Move, sample.currentPosition);
    const int last = samples.back().frameStamp + 2;
    add(start + last, Mouse::Up, samples.back().currentPosition);
    mLastHintFrame = std::max(mLastHintFrame, last);
  }
  std::printf("  %zu strokes over %d frames from %s\n", strokes.size(), mLastHintFrame, file.c_str());
  return true;
}

// World units to view points through the level's camera as it stands in this frame.
Orvane::Vector2 Route::_viewPoint(const Mouse& m) const {
  const Zelvo::Screen_Game* game = gameScreen();
  if (!m.inWorld || game == nullptr || game->mCamera == nullptr) return Orvane::Vector2(m.x, m.y);
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const Orvane::Vector2 centre = game->mCamera->getPosition();
  const Orvane::Vector2 size = game->mCamera->getSize();
  const float scale = mView->contentScaleFactor();
  return Orvane::Vector2((m.x - (centre.x - size.x * 0.5f)) / size.x * screen.x / scale,
                         ((centre.y + size.y * 0.5f) - m.y) / size.y * screen.y / scale);
}

// This frame's mouse events onto SDL's queue, at whole window pixels: the shell reads them at the
// start of the next frame through the same path as a window's mouse.
void Route::_deliverMouse() {
  auto range = mMouse.equal_range(mFrame);
  const int scale = mView->context()->config().scale;
  for (auto it = range.first; it != range.second; ++it) {
    const Mouse& m = it->second;
    const Orvane::Vector2 at = _viewPoint(m);
    const int x = int(std::lround(at.x * scale)), y = int(std::lround(at.y * scale));
    if (m.kind == Mouse::Down && mButtonHeld) _mouseEvent(SDL_MOUSEBUTTONUP, mMouseX, mMouseY);
    if (m.kind == Mouse::Down) {
      _mouseEvent(SDL_MOUSEMOTION, x, y);
      _mouseEvent(SDL_MOUSEBUTTONDOWN, x, y);
    } else if (m.kind == Mouse::Move) {
      if (mButtonHeld && (x != mMouseX || y != mMouseY)) _mouseEvent(SDL_MOUSEMOTION, x, y);
    } else if (mButtonHeld) {
      if (x != mMouseX || y != mMouseY) _mouseEvent(SDL_MOUSEMOTION, x, y);
      _mouseEvent(SDL_MOUSEBUTTONUP, x, y);
    }
  }
  mMouse.erase(range.first, range.second);
}

void Route::_mouseEvent(unsigned int type, int x, int y) {
  if (mOptions.realMouse) {
    // The window's place on the X screen: without a window manager it stays where it opened.
    int left = 0, top = 0;
    SDL_GetWindowPosition(SDL_GL_GetCurrentWindow(), &left, &top);
    const bool moves = !mXPointerKnown || left + x != mXPointerX || top + y != mXPointerY;
    mXMouse.moveTo(left + x, top + y);
    mXPointerKnown = true;
    mXPointerX = left + x;
    mXPointerY = top + y;
    if (type != SDL_MOUSEMOTION) mXMouse.button(type == SDL_MOUSEBUTTONDOWN);
    // The server's event reaches the window in its own time; the walk waits for it, so that the
    // game reads it in the next frame, as a scripted event would be.
    if (type != SDL_MOUSEMOTION || moves) _awaitWindowEvent(type);
    mButtonHeld = type == SDL_MOUSEBUTTONDOWN || (type == SDL_MOUSEMOTION && mButtonHeld);
    mMouseX = x;
    mMouseY = y;
    return;
  }
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.type = type;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = x - mMouseX;
    event.motion.yrel = y - mMouseY;
    event.motion.state = mButtonHeld ? SDL_BUTTON_LMASK : 0;
  } else {
    event.button.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    mButtonHeld = type == SDL_MOUSEBUTTONDOWN;
  }
  mMouseX = x;
  mMouseY = y;
  _push(event);
}

// Until SDL's queue holds an event of this type (the server has sent it to the window): false,
// with a fault, when none comes within a few seconds.
bool Route::_awaitWindowEvent(unsigned int type) {
  for (int waited = 0; waited < kWindowEventWaitMs; ++waited) {
    SDL_PumpEvents();
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, type, type) > 0) return true;
    SDL_Delay(1);
  }
  _fault("the X server's mouse event " + std::to_string(type) + " did not reach the window");
  return false;
}

// The pointer comes into the window long before the first click: entering it gives the window
// the focus (no window manager), and the game hears that it became active. A window not yet
// mapped hears nothing, so the pointer goes in again until the window has it.
void Route::_bringPointerIn(ZelvoPlatform::EAGLView& view) {
  const int x = view.boundsWidth() / 2, y = view.boundsHeight() / 2;
  for (int tries = 0; tries < kWindowEventWaitMs / 10; ++tries) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(SDL_GL_GetCurrentWindow(), &left, &top);
    mXMouse.moveTo(left + x + tries % 2, top + y);
    for (int waited = 0; waited < 10; ++waited) {
      SDL_PumpEvents();
      SDL_Event event;
      if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) > 0) {
        mXPointerKnown = true;
        mXPointerX = left + x + tries % 2;
        mXPointerY = top + y;
        mMouseX = x + tries % 2;
        mMouseY = y;
        return;
      }
      SDL_Delay(1);
    }
  }
  _fault("the window never saw the X server's pointer");
}

// ---- the frame ------------------------------------------------------------------------------------

bool Route::afterFrame(ZelvoPlatform::EAGLView& view, int frame) {
  mView = &view;
  mFrame = frame;
  if (mStopped) return false;
  // The pointer comes into the window long before the first click: entering it gives the window
  // the focus (no window manager), and the game hears that it became active.
  if (mOptions.realMouse && frame == 1) _bringPointerIn(view);
  mFrameRead = false;
  if (readsFrame(frame) || !mDrawLast) _readFrame();
  _runChecks();
  _deliverMouse();
  _followTutorials();
  while (!mSteps.empty()) {
    if (!_advance()) break;
  }
  if (mSteps.empty() || mStopped) {
    mStopped = true;
    return false;
  }
  return true;
}

// A level that brings a new power-up first shows its tip, then points a hand at the button the
// player is to press and through the power-up list: the walk presses what the hand shows.
void Route::_followTutorials() {
  const unsigned int top = topName();
  int target = 0;
  const char* what = nullptr;
  if (top == Zelvo::ST_HintBookShowOverlay) {
    target = kTipConfirm;
    what = "tip";
  } else if (top == Zelvo::ST_Game) {
    const Zelvo::Screen_Game* game = gameScreen();
    if (game != nullptr && game->mIsTutorial && game->finishedLoading() && game->mTitleTime <= 0 &&
        (game->mTutorialType == ZC::TT_MAGNET || game->mTutorialType == ZC::TT_HINTS)) {
      target = game->mTutorialType == ZC::TT_HINTS ? kGameHints : kGamePowerUps;
      what = "tutorial";
    }
  } else if (top == Zelvo::ST_PowerUpOverlay) {
    const auto* overlay = static_cast<const Zelvo::Screen_PowerUpOverlay*>(topScreen());
    if (overlay->mIsTutorial) {
      // Close opens once the magnet is taken, or at once when it cannot be.
      const int close = Zelvo::Screen_PowerUpOverlay::W_TutorialClose;
      const Orvane::Widget* leave =
          overlay->mWidgetMgr != nullptr ? overlay->mWidgetMgr->getWidget(close) : nullptr;
      target = leave != nullptr && leave->mVisible && leave->mEnabled ? close : kTakeMagnet;
      what = "power-up tutorial";
    }
  }
  if (target == 0 || Orvane::ScreenManager::isTransitioning()) {
    mTutorialTarget = 0;
    return;
  }
  if (target != mTutorialTarget) {
    mTutorialTarget = target;
    mTutorialSince = mFrame;
  }
  if (mFrame - mTutorialSince != kSettle) return;
  _passStep(what);
  if (!_tapWidget(target)) _fault(std::string("the ") + what + " shows no button " + std::to_string(target));
}

void Route::_runChecks() {
  std::vector<std::string> faults;
  mChecks.afterFrame(faults);
  for (const std::string& fault : faults) _fault(fault);
}

void Route::_readFrame() {
  if (mFrameRead || mView == nullptr) return;
  if (!readsFrame(mFrame) && mDrawLast) mDrawLast();
  mView->setFramebuffer();
  ZelvoPlatform::readFramebuffer(0, 0, mView->framebufferWidth, mView->framebufferHeight, mLastFrame);
  mFrameRead = true;
  std::vector<std::string> faults;
  mChecks.afterDrawnFrame(mLastFrame, faults);
  for (const std::string& fault : faults) _fault(fault);
  _checkCoinFigures();
  _checkOpenedChapters();
}

// True when the step is over and the next one should be looked at in this frame.
bool Route::_advance() {
  Step& step = mSteps.front();
  if (mStepStart == 0) mStepStart = mFrame;
  std::string detail;
  Status status = step.poll(detail);
  if (status == Status::Wait && step.timeout > 0 && mFrame - mStepStart > step.timeout) {
    status = Status::Failed;
    detail = "not reached in " + std::to_string(step.timeout) + " frames; stack " + stackText() + levelState();
  }
  if (status == Status::Wait) return false;
  ++mStepNumber;
  const std::string name = step.name;
  if (status == Status::Failed) {
    _fault(name + ": " + detail);
    _writePNG(name);
    mSteps.clear();
    if (mOptions.keepGoing && name != "title" && name != "first launch" && mLevelsPlayed > 0 &&
        (name == "win" || name == "level" || name == "results" || name == "next"))
      _addEndOfRoute();
    mStepStart = 0;
    mSettledSince = -1;
    return !mSteps.empty();
  }
  if (status == Status::Done) {
    std::printf("step %d %s: frame %d%s%s\n", mStepNumber, name.c_str(), mFrame, detail.empty() ? "" : ": ",
                detail.c_str());
    _writePNG(name);
    if (mOptions.verbose) _dumpWidgets();
    if (name == "dig" && !mOptions.shotAfterDig.empty()) {
      if (!ZelvoPlatform::writePNG(mOptions.shotAfterDig, mLastFrame))
        _fault("cannot write " + mOptions.shotAfterDig);
      mDugOnly = true;
      mSteps.clear();
      return false;
    }
  }
  std::function<void()> leave = step.leave;
  mSteps.pop_front();
  mStepStart = 0;
  mSettledSince = -1;
  if (status == Status::Done && leave) leave();
  if (name == "next" && mSteps.empty()) _addEndOfRoute();
  return true;
}

void Route::_fault(const std::string& text) {
  const std::string line = "FAIL frame " + std::to_string(mFrame) + " screen " + std::to_string(topName()) +
                           " (" + (mSteps.empty() ? std::string("end") : mSteps.front().name) + "): " + text;
  std::printf("%s\n", line.c_str());
  mFaults.push_back(line);
  if (!mOptions.keepGoing) mStopped = true;
}

// A screen passed on the way, inside a step: numbered and listed as a step of its own, so that the
// printed steps and the PNGs' numbers run on without gaps.
void Route::_passStep(const std::string& name) {
  ++mStepNumber;
  std::printf("step %d %s: frame %d\n", mStepNumber, name.c_str(), mFrame);
  _writePNG(name);
}

void Route::_writePNG(const std::string& name) {
  _readFrame();
  if (mOptions.outDir.empty()) return;
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d-", mStepNumber);
  std::string file = mOptions.outDir + "/" + prefix + name;
  if ((name == "level" || name == "win" || name == "results") && !mCurrentLevel.empty())
    file += "-" + Zelvo::Screen_Game::levelBaseName(mCurrentLevel) + "-" +
            Orvane::StringHelper::removePath(Orvane::StringHelper::getPath(mCurrentLevel));
  for (char& c : file)
    if (c == ' ') c = '-';
  ZelvoPlatform::writePNG(file + ".png", mLastFrame);
}

void Route::_dumpWidgets() const {
  const Orvane::GameScreen* top = topScreen();
  if (top == nullptr || top->mWidgetMgr == nullptr) return;
  const Orvane::WidgetManager* widgets = top->mWidgetMgr;
  for (Orvane::Widget* w = widgets->_firstWidget(); w != nullptr; w = widgets->_nextWidget(w)) {
    std::string text;
    if (w->mWidgetType == Orvane::WT_LABEL) text = static_cast<Orvane::Widget_Label*>(w)->mText;
    if (w->mWidgetType == Orvane::WT_PUSH_BUTTON) text = static_cast<Orvane::Widget_PushButton*>(w)->mText;
    const Orvane::Vector2 c = w->mAABB.getCenter();
    std::printf("    widget %d type %u at %.0f,%.0f %s%s \"%s\"\n", w->getWidgetNameAsInt(), w->mWidgetType,
                c.x, c.y, w->mVisible ? "visible" : "hidden", w->mEnabled ? "" : " disabled", text.c_str());
  }
}

// ---- the player's database ------------------------------------------------------------------------

Route::LevelRecord Route::_readLevel(const std::string& file) const {
  LevelRecord record;
  record.file = file;
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "TimesPlayed, TimesFinished, Stars", "LevelInfo",
                               "Filename = ?", "", Orvane::SQLBindings{file});
  if (row.next()) {
    record.playedBefore = row.getIntAtIndex(0);
    record.finishedBefore = row.getIntAtIndex(1);
    record.stars = row.getIntAtIndex(2);
  }
  return record;
}

void Route::_snapshotLevels() {
  Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, "Filename, TimesPlayed, TimesFinished", "LevelInfo");
  while (rows.next()) mFirstCounts[rows.getStringAtIndex(0)] = {rows.getIntAtIndex(1), rows.getIntAtIndex(2)};
}

// Each won level counts one more play and one more finish than the fresh copy did, and holds stars.
void Route::_checkSavedProgress() {
  for (const LevelRecord& level : mLevels) {
    const LevelRecord now = _readLevel(level.file);
    const std::pair<int, int> first = mFirstCounts[level.file];
    if (now.playedBefore <= first.first || now.finishedBefore <= first.second || now.stars < level.stars)
      _fault("the player's database holds for " + level.file + " plays " + std::to_string(first.first) +
             " -> " + std::to_string(now.playedBefore) + ", finishes " + std::to_string(first.second) +
             " -> " + std::to_string(now.finishedBefore) + ", stars " + std::to_string(now.stars) +
             " of the " + std::to_string(level.stars) + " won");
    else
      std::printf("saved %s: plays %d -> %d, finishes %d -> %d, stars %d (%d won)\n", level.file.c_str(),
                  first.first, now.playedBefore, first.second, now.finishedBefore, now.stars, level.stars);
  }
}

int Route::finish() {
  _checkSavedProgress();
  _checkPackWalked();
  if (!mSteps.empty() && !mStopped) _fault("the run ended before step " + mSteps.front().name);
  if (mDugOnly)
    std::printf("%s dug, %zu failures\n", mCurrentLevel.c_str(), mFaults.size());
  else
    std::printf("%d levels won, %zu failures\n", int(mLevels.size()), mFaults.size());
  for (const std::string& fault : mFaults) std::printf("%s\n", fault.c_str());
  return mFaults.empty() ? 0 : 1;
}

}  // namespace ZelvoTools
