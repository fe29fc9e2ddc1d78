// Game Center as the platform offers it to the shell's Game Center manager: whether the
// local-player class exists, the local player's authentication and its change notification,
// the player's reported achievements, reports, reset and the achievements view. Completions come
// later, on the main thread. LinuxGameCenterService is the desktop's (there is none);
// RecordingGameCenterService stands in for it in tests and tools.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/GameCenterClient.h"

namespace ZelvoPlatform {

class GameCenterService {
public:
  typedef std::function<void(bool ok, const std::string& alias)> AuthenticationDone;
  typedef std::function<void(bool ok, const std::vector<GameCenterAchievement>& achievements)>
      AchievementsLoaded;
  typedef std::function<void(bool ok)> ResetDone;

  virtual ~GameCenterService() = default;

  virtual bool hasLocalPlayerClass() = 0;
  virtual void authenticateLocalPlayer(AuthenticationDone done) = 0;
  virtual bool isLocalPlayerAuthenticated() const = 0;
  // One observer; an empty function stops the observing.
  virtual void observeAuthenticationChanges(std::function<void()> changed) = 0;
  virtual void loadAchievements(AchievementsLoaded done) = 0;
  // Fire and forget: the outcome is not reported.
  virtual void reportAchievement(const GameCenterAchievement& achievement) = 0;
  virtual void resetAchievements(ResetDone done) = 0;
  virtual bool presentAchievementsView() = 0;
};

}  // namespace ZelvoPlatform
