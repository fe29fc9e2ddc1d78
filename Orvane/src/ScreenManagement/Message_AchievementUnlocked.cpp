/*
 * Builds a message of category 16 and id 0 that carries an achievement's identifier and percent as
 * properties, stored under the two keys defined here.
 */
#include "ScreenManagement/Message_AchievementUnlocked.h"

namespace Orvane {

const char* const Message_AchievementUnlocked::kPropAchievementIdentifier = "ach_identifier";
const char* const Message_AchievementUnlocked::kPropAchievementPercent = "ach_percent";

Message_AchievementUnlocked::Message_AchievementUnlocked(const std::string& identifier, float percent)
    : Message(16, 0) {
  mProperties.setValueForKey(kPropAchievementIdentifier, Property(identifier));
  mProperties.setValueForKey(kPropAchievementPercent, Property(percent));
}

}  // namespace Orvane
