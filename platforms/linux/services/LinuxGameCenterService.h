// The desktop has no Game Center: there is no local-player class, so the manager over it is
// unavailable and never calls the rest. Says so once, when asked.
#pragma once

#include "services/GameCenterService.h"

namespace ZelvoPlatform {

class LinuxGameCenterService : public GameCenterService {
public:
  bool hasLocalPlayerClass() override;
  void authenticateLocalPlayer(AuthenticationDone done) override;
  bool isLocalPlayerAuthenticated() const override { return false; }
  void observeAuthenticationChanges(std::function<void()> /*changed*/) override {}
  void loadAchievements(AchievementsLoaded done) override;
  void reportAchievement(const GameCenterAchievement& /*achievement*/) override {}
  void resetAchievements(ResetDone done) override;
  bool presentAchievementsView() override { return false; }

private:
  bool mSaidAbsent = false;
};

}  // namespace ZelvoPlatform
