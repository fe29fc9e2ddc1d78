// Starting a pack or a level: the current level's settings are set from the game database, then
// the screens are told where to go. Above the screens' settings, which read these.
#include <string>

#include "IO/DatabaseIterator.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "Utilities/StringHelper.h"
#include "game/GameMessages.h"
#include "game/ScreenTypes.h"
#include "game/SharedConstants.h"
#include "settings/GameSettings.h"
#include "settings/ScreenSettings.h"

namespace Zelvo {

namespace {

// Positions in ZC::LevelInfoColumns of the columns a pack's first level is found by.
const int kPlayLevelId = 0;
const int kPlayLevelFilename = 2;
const int kPlayLevelPackName = 3;

}  // namespace

void GameSettings::goPlayPack(const std::string& packName, int packIndex, bool& wentToLevelSelect) {
  if (packIndex != currentLevelPackIndex) {
    Orvane::PropertyList event;
    event.setValueForKey("method", Orvane::Property(std::string("game_action")));
    event.setValueForKey("context",
                         Orvane::Property(Orvane::StringHelper::intToStr(currentLevelPackIndex + 1)));
    event.setValueForKey("type", Orvane::Property(Orvane::StringHelper::intToStr(packIndex + 1)));
    event.setValueForKey("action", Orvane::Property(std::string("unlock")));
    event.setValueForKey("level", Orvane::Property(currentLevelIndex + 1));
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(MSG_CATEGORY_GAME, MSG_ANALYTICS_EVENT, event));
  }
  currentLevelPackName = packName;
  currentLevelPackIndex = packIndex;
  wentToLevelSelect = true;
  if (packIndex != -1) {
    // The pack's first level in level order.
    Orvane::DatabaseIterator first(ZC::GAME_DB_ID, ZC::LevelInfoColumns[kPlayLevelFilename], "LevelInfo",
                                   std::string(ZC::LevelInfoColumns[kPlayLevelPackName]) + "=?",
                                   std::string(ZC::LevelInfoColumns[kPlayLevelId]) + " ASC",
                                   Orvane::SQLBindings{packName});
    if (first.next()) {
      goPlayLevel(first.getStringAtIndex(0), true, -1);
      wentToLevelSelect = false;
    }
  }
  if (wentToLevelSelect) ScreenSettings::goLevelSelect(true);
}

void GameSettings::goPlayLevel(const std::string& levelFile, bool force, int challengeId) {
  // A file that is not in the database keeps the current storyline and counts as unlocked. It
  // belongs to no pack and has no name: the menus over it must not show the level before it.
  int storyline = currentStoryline;
  bool unlocked = true;
  levelStartStoryline = currentStoryline;
  currentLevelPackName.clear();
  currentLevelPackFacebookName.clear();
  currentLevelName.clear();
  currentLevelPackIndex = -1;
  currentLevelIndex = -1;
  currentLevelIsBonus = false;
  currentLevelIsSecret = false;
  packAndLevelInfoFromLevelFilename(levelFile, currentLevelPackName, currentLevelPackIndex,
                                    currentLevelPackFacebookName, currentLevelName, currentLevelIndex,
                                    storyline, currentLevelIsBonus, currentLevelIsSecret, unlocked);
  currentStoryline = storyline;
  currentLevelChallengeID = challengeId;
  currentLevelIsLOTW = false;
  if (currentLevelIsSecret) {
    currentLevelPackIndex = -1;
    currentLevelIndex = -1;
  }
  if (!unlocked && !force) {
    ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
    return;
  }

  Orvane::PropertyList list;
  list.setValueForKey("Level", Orvane::Property(levelFile + ".png"));
  list.setValueForKey("CameraSize", Orvane::Property(Orvane::Vector2(64.0f, 96.0f)));
  list.setValueForKey("CameraPos", Orvane::Property(Orvane::Vector2(0.0f, 0.0f)));
  if (currentLevelChallengeID > 0 && currentLevelIsChallenge)
    list.setValueForKey("LevelRequirements", Orvane::Property(getChallengeRequirements(-1, levelFile)));

  const bool storyPack = currentStoryline == ZC::SL_ZELVO || currentStoryline == ZC::SL_VROON;
  // A challenge is no start of its pack: the pack's film would start the level again without the
  // challenge, which then could never be completed.
  const bool challenge = currentLevelIsChallenge && currentLevelChallengeID > 0;
  if (storyPack && currentLevelIndex == 0 && !challenge) {
    // The first call plays the pack's intro film, which calls back here to start the level.
    if (mAtIntroStroy) {
      mAtIntroStroy = false;
    } else if (mAtPreoff) {
      mAtPreoff = false;
    } else {
      mAtPreoff = true;
      mLevelAfterPreoff = levelFile;
      ScreenSettings::goPreoff(currentLevelPackIndex, ST_Game, ST_Game);
      return;
    }
  } else if (mAtIntroStroy) {
    return;
  }

  ScreenSettings::goGame(list);
  // A running game screen is replaced by a fresh one with the new parameters.
  if (Orvane::ScreenManager::getScreenWithName(ST_Game) != nullptr) {
    Orvane::ScreenManager::popScreen(false);
    Orvane::ScreenManager::pushScreen(ST_Game, list);
  }
}

}  // namespace Zelvo
