// The Game Center of tests and tools: logs each call, keeps the achievement objects it hands
// out, and is authenticated when told to be.
#pragma once

#include <map>

#include "services/CallLog.h"
#include "services/GameCenterClient.h"

namespace ZelvoPlatform {

class RecordingGameCenter : public GameCenterClient {
public:
  explicit RecordingGameCenter(CallLog& log) : mLog(log) {}

  GameCenterAchievement* getAchievementForIdentifier(const std::string& identifier) override;
  void reportAchievement(GameCenterAchievement* achievement, float percentComplete) override;
  bool IsPlayerAuthenticated() const override { return mAuthenticated; }
  void authenticateLocalPlayer() override;
  bool presentAchievementsView() override;

  bool mAuthenticated = false;
  std::map<std::string, GameCenterAchievement> mAchievements;

private:
  CallLog& mLog;
};

}  // namespace ZelvoPlatform
