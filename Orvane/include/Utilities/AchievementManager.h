// AchievementManager: the game's achievements, loaded once from a database table. Progress
// reported by the game is written back to the table, announced to the shell as a
// Message_AchievementUnlocked (category 16, id 0), optionally shown through the notification
// callback, and remembered for social sharing. A singleton made on first use that lives until
// the program ends; it owns its achievements, and the map and sharing list point into them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Utilities/Achievement.h"

namespace Orvane {

class AchievementManager {
public:
  // What the notification callback receives.
  struct NotificationParameters {
    std::string text;
    float duration;
  };

  static const char* const AchievementDBFieldNames[9];

  static AchievementManager* getInstancePtr();

  // Every row of the table, by "SortingGroup". The game loads once; a later call replaces
  // what was loaded and empties the sharing list, whose entries pointed into it.
  void loadAchievements(int databaseKey, std::string tableName);
  // True when the achievement exists and its percentage changed.
  bool reportAchievement(std::string id, float percent, bool showNotification);
  // Every achievement back to 0 in the table; no messages, the sharing list stays.
  void resetAchievementProgress();
  // Announces every started achievement again, for progress the platform has not seen.
  void sendAchievementsToPlatform();
  void clearCompletedAchievementsToPublishToFacebook();
  void _setDBPercentComplete(std::string id, float percent);

  std::map<std::string, Achievement*> mAchievementMap;
  std::vector<Achievement> mAchievements;
  std::string mTextureBasePath;
  int mDatabaseKey;
  std::string mTableName;
  float mNotificationDuration;
  SharedPtr<Callback> mNotificationCallback;
  // Every change since the list was last cleared, in order; an achievement may repeat.
  std::vector<Achievement*> mCompletedAchievementsToPublishToFacebook;

private:
  AchievementManager();
  AchievementManager(const AchievementManager&) = delete;
  AchievementManager& operator=(const AchievementManager&) = delete;

  void _showNotification(const Achievement& achievement);

  static AchievementManager* sInstance;
};

}  // namespace Orvane
