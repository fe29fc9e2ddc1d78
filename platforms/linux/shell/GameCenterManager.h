// The shell's Game Center manager: decides once whether Game Center can be used, authenticates
// the local player, keeps the player's achievement objects by identifier and reports progress.
// Made once by the view controller's start-up and kept to the end; the Game Center service is
// borrowed and must outlive it. Completions arrive on the main thread.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "services/GameCenterClient.h"

namespace ZelvoPlatform {

class GameCenterService;

class GameCenterManager : public GameCenterClient {
public:
  typedef std::map<std::string, std::unique_ptr<GameCenterAchievement>> AchievementMap;

  GameCenterManager(GameCenterService& service, const std::string& systemVersion);
  ~GameCenterManager() override;
  GameCenterManager(const GameCenterManager&) = delete;
  GameCenterManager& operator=(const GameCenterManager&) = delete;

  static bool gameCenterAvailable(GameCenterService& service, const std::string& systemVersion);
  // Dot-separated parts compared as numbers, missing parts as 0; false for a version that is
  // empty or has a part that is no number.
  static bool isVersionAtLeast(const std::string& version, const std::string& minimum);

  void authenticateLocalPlayer() override;
  void registerForAuthenticationNotification();
  void authenticationChanged();
  // Adds the achievements Game Center holds for the player to the map, where it has none yet.
  void loadAchievementsIntoDictionary();
  // Valid until the achievements are reset.
  GameCenterAchievement* getAchievementForIdentifier(const std::string& identifier) override;
  void reportAchievement(GameCenterAchievement* achievement, float percentComplete) override;
  void resetAchievements();
  std::string getPlayerAliasUTF8String() const;
  bool presentAchievementsView() override;

  bool IsPlayerAuthenticated() const override { return mIsPlayerAuthenticated.load(); }
  void setMIsPlayerAuthenticated(bool authenticated) { mIsPlayerAuthenticated.store(authenticated); }
  bool isGameCenterAvailable() const { return mGameCenterAvailable; }

private:
  void authenticationCompleted(bool ok, const std::string& alias);

  GameCenterService& mService;
  const bool mGameCenterAvailable;
  std::atomic<bool> mIsPlayerAuthenticated{false};
  std::string mPlayerAlias;
  std::unique_ptr<AchievementMap> mAchievements;  // the achievements dictionary; null when unavailable
  bool mObserving = false;
};

}  // namespace ZelvoPlatform
