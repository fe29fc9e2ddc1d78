// The Game Center of tests and tools under the real manager: logs each call and keeps each
// completion until the test finishes it with the outcome it wants.
#pragma once

#include "services/CallLog.h"
#include "services/GameCenterService.h"

namespace ZelvoPlatform {

class RecordingGameCenterService : public GameCenterService {
public:
  explicit RecordingGameCenterService(CallLog& log) : mLog(log) {}

  bool hasLocalPlayerClass() override;
  void authenticateLocalPlayer(AuthenticationDone done) override;
  bool isLocalPlayerAuthenticated() const override { return mLocalPlayerAuthenticated; }
  void observeAuthenticationChanges(std::function<void()> changed) override;
  void loadAchievements(AchievementsLoaded done) override;
  void reportAchievement(const GameCenterAchievement& achievement) override;
  void resetAchievements(ResetDone done) override;
  bool presentAchievementsView() override;

  // Each finishes the oldest call of its kind still open; false when there is none.
  bool finishAuthentication(bool ok, const std::string& alias);
  bool finishLoad(bool ok, const std::vector<GameCenterAchievement>& achievements);
  bool finishReset(bool ok);
  // The platform's change notification, with the new state.
  void changeAuthentication(bool authenticated);

  bool mHasLocalPlayerClass = true;
  bool mLocalPlayerAuthenticated = false;

private:
  CallLog& mLog;
  std::vector<AuthenticationDone> mAuthentications;
  std::vector<AchievementsLoaded> mLoads;
  std::vector<ResetDone> mResets;
  std::function<void()> mObserver;
};

}  // namespace ZelvoPlatform
