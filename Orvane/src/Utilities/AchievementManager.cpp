/*
 * Keeps the achievements in memory in step with their database table and broadcasts changes in
 * progress. loadAchievements has to run first, as it builds the list and the id map and records
 * the database key and table name that later writes use. A report then updates memory, the
 * database, the listeners and the queue for Facebook, in that order. The map and the queue hold
 * pointers into mAchievements, so that vector must not grow or shrink while they are filled.
 */
#include "Utilities/AchievementManager.h"

#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message_AchievementUnlocked.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

AchievementManager* AchievementManager::sInstance = nullptr;

const char* const AchievementManager::AchievementDBFieldNames[9] = {
    "ID",     "Hidden",          "PreEarnedDescription", "EarnedDescription",  "Image",
    "Points", "PercentComplete", "SortingGroup",         "FacebookDescription"};

namespace {

// The values index AchievementDBFieldNames, so both lists must keep the same order.
enum FieldName {
  FN_ID = 0,
  FN_Hidden = 1,
  FN_PreEarnedDescription = 2,
  FN_EarnedDescription = 3,
  FN_Image = 4,
  FN_Points = 5,
  FN_PercentComplete = 6,
  FN_SortingGroup = 7,
  FN_FacebookDescription = 8
};

const char* field(FieldName name) {
  return AchievementManager::AchievementDBFieldNames[name];
}

// The order chosen here fixes the column indexes that loadAchievements reads, and it differs from
// the enum: FacebookDescription is column 4 and PercentComplete column 7. SortingGroup is left out
// because it only orders the rows.
std::string selectedColumns() {
  const FieldName order[] = {
      FN_ID,    FN_Hidden, FN_PreEarnedDescription, FN_EarnedDescription, FN_FacebookDescription,
      FN_Image, FN_Points, FN_PercentComplete};
  std::string columns;
  for (FieldName name : order) {
    if (!columns.empty()) columns += ", ";
    columns += field(name);
  }
  return columns;
}

void announce(const Achievement& achievement) {
  BroadcastManager::getInstancePtr()->messageTx(
      Message_AchievementUnlocked(achievement.id, achievement.percentComplete));
}

}  // namespace

// The key stays -1 until loadAchievements supplies a real one.
AchievementManager::AchievementManager() : mDatabaseKey(-1), mNotificationDuration(3.0f) {}

AchievementManager* AchievementManager::getInstancePtr() {
  if (sInstance == nullptr) sInstance = new AchievementManager();
  return sInstance;
}

// Replaces everything loaded before, along with the queue for Facebook. If the table cannot be
// read, the list stays empty and every report returns false.
void AchievementManager::loadAchievements(int databaseKey, std::string tableName) {
  mDatabaseKey = databaseKey;
  mTableName = tableName;
  // The map and the queue are emptied along with the vector, because their pointers would dangle
  // once its elements are gone.
  mAchievementMap.clear();
  mCompletedAchievementsToPublishToFacebook.clear();
  mAchievements.clear();

  DatabaseIterator rows(databaseKey, selectedColumns(), tableName, "",
                        std::string(field(FN_SortingGroup)) + " ASC");
  if (!rows.isValid()) {
    Logger::printf("Orvane", Logger::ERROR, "AchievementManager: cannot read achievements from %s\n",
                   tableName.c_str());
    return;
  }
  while (rows.next()) {
    Achievement achievement;
    achievement.id = rows.getStringAtIndex(0);
    achievement.hidden = rows.getIntAtIndex(1) != 0;
    achievement.preEarnedDescription = rows.getStringAtIndex(2);
    achievement.earnedDescription = rows.getStringAtIndex(3);
    achievement.facebookDescription = rows.getStringAtIndex(4);
    // The base path is joined in at load time, so changing mTextureBasePath later does not affect
    // achievements already loaded.
    achievement.imagePath = mTextureBasePath + rows.getStringAtIndex(5);
    achievement.points = rows.getIntAtIndex(6);
    achievement.percentComplete = rows.getFloatAtIndex(7);
    mAchievements.push_back(achievement);
  }
  // Mapped once the vector has stopped growing; a later duplicate id wins.
  for (Achievement& achievement : mAchievements) mAchievementMap[achievement.id] = &achievement;
}

// Returns true only when the stored percentage changed. Reporting 50 twice writes and broadcasts
// once, and the second call returns false, as does an unknown id. Any different value counts as a
// change, a lower one included.
bool AchievementManager::reportAchievement(std::string id, float percent, bool showNotification) {
  std::map<std::string, Achievement*>::iterator found = mAchievementMap.find(id);
  if (found == mAchievementMap.end()) return false;
  Achievement& achievement = *found->second;
  if (achievement.percentComplete == percent) return false;

  // Memory is updated before the broadcast, because announce reads the percentage from the
  // achievement.
  achievement.percentComplete = percent;
  _setDBPercentComplete(id, percent);
  announce(achievement);
  if (showNotification) _showNotification(achievement);
  mCompletedAchievementsToPublishToFacebook.push_back(&achievement);
  return true;
}

// The achievement's id doubles as the key of its text, so a missing translation shows the id with
// TextManager's marker. Without a callback the notification is skipped.
void AchievementManager::_showNotification(const Achievement& achievement) {
  if (mNotificationCallback.mResource == nullptr) return;
  NotificationParameters notification = {
      TextManager::getString("ACHIEVEMENT_UNLOCKED_PREFIX") + " " + TextManager::getString(achievement.id),
      mNotificationDuration};
  mNotificationCallback->invoke(&notification);
}

// Writes one database update per achievement and broadcasts nothing.
void AchievementManager::resetAchievementProgress() {
  for (std::map<std::string, Achievement*>::iterator it = mAchievementMap.begin();
       it != mAchievementMap.end(); ++it) {
    it->second->percentComplete = 0.0f;
    _setDBPercentComplete(it->first, 0.0f);
  }
}

// Repeats the broadcast for each achievement with progress above zero, using the stored
// percentages and the same message as a fresh report.
void AchievementManager::sendAchievementsToPlatform() {
  for (std::map<std::string, Achievement*>::iterator it = mAchievementMap.begin();
       it != mAchievementMap.end(); ++it) {
    if (it->second->percentComplete > 0.0f) announce(*it->second);
  }
}

void AchievementManager::clearCompletedAchievementsToPublishToFacebook() {
  mCompletedAchievementsToPublishToFacebook.clear();
}

// The bindings fill the question marks in order, the percentage first and the id second. Binding
// also means that a quote in an id cannot break the statement.
void AchievementManager::_setDBPercentComplete(std::string id, float percent) {
  DatabaseManager::updateEntry(mDatabaseKey, mTableName, std::string(field(FN_PercentComplete)) + "=?",
                               std::string(field(FN_ID)) + "=?",
                               SQLBindings{StringHelper::floatToStr(percent), id});
}

}  // namespace Orvane
