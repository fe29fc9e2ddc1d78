/*
 * Logs Game Center requests and parks their completions until a finish call supplies the outcome.
 * Authentications, loads and resets wait in separate lists, each served oldest first, so two loads
 * are answered in the order they were made while a reset may finish between them.
 * finishAuthentication and changeAuthentication both set the authenticated flag, but of the two
 * only changeAuthentication calls the observer.
 */
#include "services/RecordingGameCenterService.h"

#include <cstdio>

namespace ZelvoPlatform {

namespace {

// Hands the oldest waiting completion out of the list.
template <typename Completion>
bool takeOldest(std::vector<Completion>& waiting, Completion& oldest) {
  if (waiting.empty()) return false;
  oldest = std::move(waiting.front());
  waiting.erase(waiting.begin());
  return true;
}

}  // namespace

bool RecordingGameCenterService::hasLocalPlayerClass() {
  mLog.push_back(std::string("hasLocalPlayerClass ") + (mHasLocalPlayerClass ? "1" : "0"));
  return mHasLocalPlayerClass;
}

void RecordingGameCenterService::authenticateLocalPlayer(AuthenticationDone done) {
  mLog.push_back("gc authenticate");
  mAuthentications.push_back(std::move(done));
}

void RecordingGameCenterService::observeAuthenticationChanges(std::function<void()> changed) {
  mLog.push_back(changed ? "gc observe" : "gc stop observing");
  // There is one observer slot: a new function replaces the earlier one, and an empty one ends the
  // notifications.
  mObserver = std::move(changed);
}

void RecordingGameCenterService::loadAchievements(AchievementsLoaded done) {
  mLog.push_back("gc loadAchievements");
  mLoads.push_back(std::move(done));
}

void RecordingGameCenterService::reportAchievement(const GameCenterAchievement& achievement) {
  char percent[32];
  std::snprintf(percent, sizeof percent, "%g", static_cast<double>(achievement.percentComplete));
  mLog.push_back("gc report " + achievement.identifier + " " + percent);
}

void RecordingGameCenterService::resetAchievements(ResetDone done) {
  mLog.push_back("gc reset");
  mResets.push_back(std::move(done));
}

bool RecordingGameCenterService::presentAchievementsView() {
  mLog.push_back("gc presentAchievementsView");
  return true;
}

bool RecordingGameCenterService::finishAuthentication(bool ok, const std::string& alias) {
  AuthenticationDone done;
  // The completion leaves the list before it is called, so it may start another authentication,
  // which then waits as a new entry.
  if (!takeOldest(mAuthentications, done)) return false;
  // Set before the completion runs, so isLocalPlayerAuthenticated already gives the new value
  // inside it.
  mLocalPlayerAuthenticated = ok;
  if (done) done(ok, alias);
  return true;
}

bool RecordingGameCenterService::finishLoad(bool ok, const std::vector<GameCenterAchievement>& achievements) {
  AchievementsLoaded done;
  if (!takeOldest(mLoads, done)) return false;
  if (done) done(ok, achievements);
  return true;
}

bool RecordingGameCenterService::finishReset(bool ok) {
  ResetDone done;
  if (!takeOldest(mResets, done)) return false;
  if (done) done(ok);
  return true;
}

void RecordingGameCenterService::changeAuthentication(bool authenticated) {
  // The observer takes no argument, so the flag has to change first for it to read the new state.
  mLocalPlayerAuthenticated = authenticated;
  if (mObserver) mObserver();
}

}  // namespace ZelvoPlatform
