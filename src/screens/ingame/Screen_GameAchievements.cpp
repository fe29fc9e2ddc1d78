/*
 * Reports achievements for one storyline from the game database and the counters of the current
 * visit. A check first weighs the whole pack, then the single feats of this level, and last lets a
 * loaded world run its own. The database is only read here; the one thing changed is the restart
 * counter, which the second step clears after using it.
 */
#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "screens/ingame/Screen_Game.h"
#include "game/SharedConstants.h"
#include "Utilities/AchievementManager.h"
#include "world/World.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

using Orvane::SQLBindings;

enum LevelColumn { LI_Filename = 2, LI_PackName = 3, LI_Stars = 4, LI_TimesPlayed = 6, LI_TimesFinished = 7 };

// Compared with greater-than, so the tenth unlocked file is the first to report.
constexpr int kTenFiles = 9;

const char* LI(LevelColumn c) {
  return ZC::LevelInfoColumns[c];
}

void report(const std::string& id) {
  Orvane::AchievementManager::getInstancePtr()->reportAchievement(id, 100.0f, true);
}

}  // namespace

void Screen_Game::_checkAllAchievements() {
  if (GameSettings::currentStoryline != ZC::SL_ZELVO) return;
  _checkProgressAchievements();
  _checkOneTimeAchievements(0.0f);
  // A world still loading after a restart is not the level that was finished.
  if (mWorld != nullptr && mLevelLoaded) mWorld->checkOneTimeAchievements();
}

void Screen_Game::_checkProgressAchievements() {
  const std::string& pack = GameSettings::currentLevelPackName;
  // The selected columns set the indexes read below: 0 is times finished, 1 is stars. The pack
  // name is bound to the placeholder, so quotes in it cannot break the query.
  Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, std::string(LI(LI_TimesFinished)) + ", " + LI(LI_Stars),
                                "LevelInfo", std::string(LI(LI_PackName)) + "=?", "", SQLBindings{pack});
  long long levels = 0;
  long long finished = 0;
  long long stars = 0;
  while (rows.next()) {
    ++levels;
    if (rows.getIntAtIndex(0) > 0) ++finished;
    stars += rows.getIntAtIndex(1);
  }
  // A level of no pack has no pack to complete.
  if (levels == 0) return;
  if (finished == levels - 2) report("ACH_" + pack + "_CHINA");
  // The sum over the pack counts, at three stars a level: 20 levels need 60.
  if (stars >= 3 * levels) report("ACH_TRIGNOME_" + pack + "_CHINA");
}

void Screen_Game::_checkOneTimeAchievements(float) {
  if (mStarsCollected == 0 && mGoalFailures == 0) report("ACH_ONLYWATER_CHINA");
  const int unlocked =
      Orvane::DatabaseManager::numResults(ZC::GAME_DB_ID, ZC::CollectibleInfoColumns[0], "CollectibleInfo",
                                          std::string(ZC::CollectibleInfoColumns[1]) + "=1");
  if (unlocked > kTenFiles) report("ACH_TEN_FILES_CHINA");
  if (unlocked == 1) report("ACH_FIRST_FILE_CHINA");
  // By the file: every level without a name of its own is named "NULL".
  Orvane::DatabaseIterator level(ZC::GAME_DB_ID, LI(LI_TimesPlayed), "LevelInfo",
                                 std::string(LI(LI_Filename)) + "=?", "", SQLBindings{levelFile(mLevelPath)});
  const int timesPlayed = level.next() ? level.getIntAtIndex(0) : 0;
  if (mRestartCount >= ZC::RETRY_ACHIEVEMENT_PRESSED_COUNT ||
      timesPlayed >= ZC::RETRY_ACHIEVEMENT_PRESSED_COUNT)
    report("ACH_PERSISTENCE_CHINA");
  // Restarts made before this check do not count towards the next one.
  mRestartCount = 0;
}

}  // namespace Zelvo
