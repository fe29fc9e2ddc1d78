// Tells the shell that an achievement made progress: sent with category 16 and id 0.
#pragma once

#include <string>

#include "ScreenManagement/Message.h"

namespace Orvane {

class Message_AchievementUnlocked : public Message {
public:
  Message_AchievementUnlocked(const std::string& identifier, float percent);

  static const char* const kPropAchievementIdentifier;  // string
  static const char* const kPropAchievementPercent;     // float
};

}  // namespace Orvane
