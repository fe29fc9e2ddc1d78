/*
 * Decides at construction whether Game Center is usable, and from then on that answer switches the
 * requests on or off. A successful login stores the alias, broadcasts one analytics event, starts
 * observing later changes and loads the achievements. The map owns the achievement objects, while
 * callers hold plain pointers into it, so objects already there are kept when the service's list
 * arrives. Progress goes into the object first and to the service only while the player is
 * authenticated.
 */
#include "shell/GameCenterManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/GameMessages.h"
#include "ScreenManagement/BroadcastManager.h"
#include "services/GameCenterService.h"

namespace ZelvoPlatform {

namespace {

const char* const kMinimumSystemVersion = "4.1";

// The numbers of a version text; false when a part is empty or no decimal number.
bool versionParts(const std::string& version, std::vector<long>& parts) {
  if (version.empty()) return false;
  size_t start = 0;
  // The bound includes size() so that a trailing dot is noticed: for "4." the second round starts
  // at 2, finds an empty part and fails. For "4.1" start becomes 4, past the size of 3, and the
  // loop ends.
  while (start <= version.size()) {
    const size_t dot = std::min(version.find('.', start), version.size());
    const std::string part = version.substr(start, dot - start);
    // Nine digits at most keep strtol in range even where long has 32 bits.
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
      return false;
    parts.push_back(std::strtol(part.c_str(), nullptr, 10));
    start = dot + 1;
  }
  return true;
}

}  // namespace

bool GameCenterManager::isVersionAtLeast(const std::string& version, const std::string& minimum) {
  std::vector<long> have, need;
  if (!versionParts(version, have) || !versionParts(minimum, need)) return false;
  const size_t count = std::max(have.size(), need.size());
  have.resize(count, 0);
  need.resize(count, 0);
  for (size_t i = 0; i < count; ++i) {
    // The first differing part decides: "4.10" passes a minimum of "4.1" because 10 > 1, and "5"
    // passes because 5 > 4. "4.1" against "4.1.0" is padded to equal parts and reaches the final
    // true.
    if (have[i] != need[i]) return have[i] > need[i];
  }
  return true;
}

bool GameCenterManager::gameCenterAvailable(GameCenterService& service, const std::string& systemVersion) {
  return service.hasLocalPlayerClass() && isVersionAtLeast(systemVersion, kMinimumSystemVersion);
}

GameCenterManager::GameCenterManager(GameCenterService& service, const std::string& systemVersion)
    : mService(service), mGameCenterAvailable(gameCenterAvailable(service, systemVersion)) {
  // The map exists whenever Game Center is available; getAchievementForIdentifier() relies on this
  // and dereferences it after testing the flag alone.
  if (mGameCenterAvailable) mAchievements = std::make_unique<AchievementMap>();
}

GameCenterManager::~GameCenterManager() {
  // The registered callback captures this, so it must be taken back before the object goes.
  if (mObserving) mService.observeAuthenticationChanges(nullptr);
}

void GameCenterManager::authenticateLocalPlayer() {
  if (!mGameCenterAvailable) return;
  mService.authenticateLocalPlayer(
      [this](bool ok, const std::string& alias) { authenticationCompleted(ok, alias); });
}

void GameCenterManager::authenticationCompleted(bool ok, const std::string& alias) {
  if (!ok) {
    setMIsPlayerAuthenticated(false);
    return;
  }
  mPlayerAlias = alias;
  // Tested before the flag is set below, so the login event goes out only on the change to
  // authenticated; a further successful answer while logged in sends none.
  if (!IsPlayerAuthenticated()) {
    Orvane::PropertyList event;
    event.setValueForKey(Zelvo::KEY_METHOD, Orvane::Property(Zelvo::ANALYTICS_GAME_ACTION));
    event.setValueForKey(Zelvo::KEY_CONTEXT, Orvane::Property("GameCenter"));
    event.setValueForKey(Zelvo::KEY_ACTION, Orvane::Property("login"));
    event.setValueForKey(Zelvo::KEY_TYPE, Orvane::Property("GameCenter"));
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_ANALYTICS_EVENT, event));
  }
  setMIsPlayerAuthenticated(true);
  registerForAuthenticationNotification();
  loadAchievementsIntoDictionary();
}

void GameCenterManager::registerForAuthenticationNotification() {
  if (!mGameCenterAvailable) return;
  mObserving = true;
  mService.observeAuthenticationChanges([this]() { authenticationChanged(); });
}

void GameCenterManager::authenticationChanged() {
  setMIsPlayerAuthenticated(mService.isLocalPlayerAuthenticated());
}

// The map is looked up when the answer comes: a reset in between has replaced it.
void GameCenterManager::loadAchievementsIntoDictionary() {
  if (!mGameCenterAvailable) return;
  mService.loadAchievements([this](bool ok, const std::vector<GameCenterAchievement>& loaded) {
    if (!ok || !mAchievements) return;
    for (const GameCenterAchievement& achievement : loaded) {
      std::unique_ptr<GameCenterAchievement>& slot = (*mAchievements)[achievement.identifier];
      // An object already in the map stays: callers may hold its pointer, and it may carry
      // progress newer than the loaded one.
      if (!slot) slot = std::make_unique<GameCenterAchievement>(achievement);
    }
  });
}

GameCenterAchievement* GameCenterManager::getAchievementForIdentifier(const std::string& identifier) {
  if (!mGameCenterAvailable) return nullptr;
  // operator[] adds an empty slot for an unknown identifier, and the lines below fill it, so the
  // caller gets an object even before the service has answered.
  std::unique_ptr<GameCenterAchievement>& slot = (*mAchievements)[identifier];
  if (!slot) {
    slot = std::make_unique<GameCenterAchievement>();
    slot->identifier = identifier;
  }
  return slot.get();
}

// Progress reported before authentication stays in the object; nothing sends it later.
void GameCenterManager::reportAchievement(GameCenterAchievement* achievement, float percentComplete) {
  if (!mGameCenterAvailable || achievement == nullptr) return;
  achievement->percentComplete = percentComplete;
  if (IsPlayerAuthenticated()) mService.reportAchievement(*achievement);
}

void GameCenterManager::resetAchievements() {
  if (!mGameCenterAvailable) return;
  // Frees the old objects at once, before the service answers and whether or not its reset
  // succeeds; pointers handed out earlier must not be used after this.
  mAchievements = std::make_unique<AchievementMap>();
  mService.resetAchievements([](bool ok) {
    if (ok) std::printf("Achievements Reset!\n");
  });
}

std::string GameCenterManager::getPlayerAliasUTF8String() const {
  // The alias stays stored after a logout but is given out only while the player is authenticated.
  return mGameCenterAvailable && IsPlayerAuthenticated() ? mPlayerAlias : std::string();
}

bool GameCenterManager::presentAchievementsView() {
  return mGameCenterAvailable && mService.presentAchievementsView();
}

}  // namespace ZelvoPlatform
