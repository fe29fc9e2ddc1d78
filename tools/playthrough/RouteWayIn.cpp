// The way in: the title and the first launch, the player made a returning one for the walked pack,
// and the menus, films and storyline switch between the main menu and the pack's first level.
#include "Route.h"
#include "RouteShared.h"

#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/menus/Screen_Hub.h"
#include "screens/menus/Screen_IntroTitle.h"
#include "screens/menus/Screen_LevelSelect.h"
#include "screens/menus/Screen_MainMenu.h"
#include "screens/meta/Screen_Video.h"
#include "screens/menus/Screen_WorldSelect.h"
#include "game/SharedConstants.h"
#include "Utilities/ScreenCoord.h"
#include "game/ZC.h"

namespace ZelvoTools {

namespace {

constexpr int kVictoryReplay = 300;
constexpr int kPauseNext = 504;
constexpr int kLevelSelectFirstBonus = 7000;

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

}  // namespace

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

// The second storyline's own way in: the first storyline's chapter select, its challenge list,
// the mining laser (the level whose goal switches the game to the second storyline), its pause
// menu's Next, which leads to the level select of no chapter, and the back key to the second
// storyline's chapter select, where the walked pack is opened.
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

// Taps the walked pack's open button when its page shows, else pages towards it; false when the
// chapter select has no such button to page to.
bool Route::_tapOrPageToWalkedChapter(const Zelvo::Screen_WorldSelect* chapters) {
  const int open = kChapterOpen + mWalkedPackId;
  if (_onScreen(open)) return _tapWidget(open);
  const Orvane::Widget* button = chapters->mWidgetMgr != nullptr ? chapters->mWidgetMgr->getWidget(open) : nullptr;
  return button != nullptr && button->mAABB.getCenter().x > Orvane::ScreenCoord::sScreenSize.x
             ? _swipe(0.8f, 0.2f)
             : _swipe(0.2f, 0.8f);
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
  if (!_tapOrPageToWalkedChapter(chapters)) {
    detail = "the chapter select shows no chapter " + std::to_string(mWalkedPackId);
    return Status::Failed;
  }
  mSettledSince = -1;
  return Status::Wait;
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
    tapped = _tapOrPageToWalkedChapter(chapters);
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

}  // namespace ZelvoTools
