/*
 * Logs Game Center calls and keeps achievements by identifier, so a percentage reported through a
 * handed-out pointer is still there at the next lookup.
 */
#include "services/RecordingGameCenter.h"

#include <cstdio>

namespace ZelvoPlatform {

GameCenterAchievement* RecordingGameCenter::getAchievementForIdentifier(const std::string& identifier) {
  mLog.push_back("getAchievementForIdentifier " + identifier);
  // Creates the entry on first use; std::map doesn't move its elements, so the returned pointer
  // holds until that entry is erased.
  GameCenterAchievement& achievement = mAchievements[identifier];
  achievement.identifier = identifier;
  return &achievement;
}

void RecordingGameCenter::reportAchievement(GameCenterAchievement* achievement, float percentComplete) {
  char percent[32];
  // %g drops trailing zeros: 50 logs as "50", 12.5 as "12.5".
  std::snprintf(percent, sizeof percent, "%g", static_cast<double>(percentComplete));
  mLog.push_back("reportAchievement " + (achievement ? achievement->identifier : "(none)") + " " + percent);
  if (achievement) achievement->percentComplete = percentComplete;
}

void RecordingGameCenter::authenticateLocalPlayer() {
  mLog.push_back("authenticateLocalPlayer");
}

bool RecordingGameCenter::presentAchievementsView() {
  mLog.push_back("presentAchievementsView");
  return true;
}

}  // namespace ZelvoPlatform
