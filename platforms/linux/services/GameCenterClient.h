// Game Center as the message bridge calls it: the local player's authentication, achievement
// objects by identifier, progress reports and the achievements view. The shell's Game Center
// manager implements it; RecordingGameCenter stands in for it in tests and tools.
#pragma once

#include <string>

namespace ZelvoPlatform {

struct GameCenterAchievement {
  std::string identifier;
  float percentComplete = 0.0f;
};

class GameCenterClient {
public:
  virtual ~GameCenterClient() = default;

  // The cached object, made on first use; null when Game Center cannot be used.
  virtual GameCenterAchievement* getAchievementForIdentifier(const std::string& identifier) = 0;
  virtual void reportAchievement(GameCenterAchievement* achievement, float percentComplete) = 0;
  virtual bool IsPlayerAuthenticated() const = 0;
  virtual void authenticateLocalPlayer() = 0;
  // False when the view could not be made; nothing is shown then.
  virtual bool presentAchievementsView() = 0;
};

}  // namespace ZelvoPlatform
