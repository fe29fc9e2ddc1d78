#include "services/LinuxGameCenterService.h"

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

bool LinuxGameCenterService::hasLocalPlayerClass() {
  if (!mSaidAbsent) {
    mSaidAbsent = true;
    Orvane::Logger::printf("SVC", Orvane::Logger::INFO, "no Game Center on this platform\n");
  }
  return false;
}

// Never reached through an unavailable manager; a direct caller hears the failure at once.
void LinuxGameCenterService::authenticateLocalPlayer(AuthenticationDone done) {
  if (done) done(false, std::string());
}

void LinuxGameCenterService::loadAchievements(AchievementsLoaded done) {
  if (done) done(false, std::vector<GameCenterAchievement>());
}

void LinuxGameCenterService::resetAchievements(ResetDone done) {
  if (done) done(false);
}

}  // namespace ZelvoPlatform
