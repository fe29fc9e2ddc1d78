// The view controller as the social-network manager's delegate: the login state to the game, the
// results into the level-likes cache, and the pending like and action the bridge starts.
#include <cstdlib>

#include "GameMessages.h"
#include "PackageLevelManager/PackageLevelHandler.h"
#include "Text/TextManager.h"
#include "shell/FacebookManager.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

typedef ZelvoGameViewController VC;

namespace {

// The number's base follows its prefix (0x, a leading 0); 0 when it is no number.
int levelNumber(const std::string& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 0));
}

}  // namespace

void VC::broadcastLoginState() {
  Orvane::PropertyList list;
  const bool loggedIn = facebookManager != nullptr && facebookManager->IsLoggedIn();
  list.setValueForKey(Zelvo::KEY_IS_LOGGED_IN, Orvane::Property(loggedIn ? 1 : 0));
  answer(Zelvo::MSG_FACEBOOK_LOGIN_STATE, list);
}

void VC::loginSuccess() {
  broadcastLoginState();
}

void VC::loginFailed(bool /*cancelled*/) {
  broadcastLoginState();
}

void VC::logoutSuccess() {
  broadcastLoginState();
}

void VC::endPendingLike() {
  hasPendingLike = false;
  pendingLevelID.clear();
  pendingLevelPackID.clear();
}

void VC::requestSuccessful(int kind, const nlohmann::json& rows) {
  switch (kind) {
    case FacebookManager::RK_Albums:
      albumsArrived(rows);
      break;
    case FacebookManager::RK_Photos:
      photosArrived(rows);
      break;
    case FacebookManager::RK_LikeInfo:
      if (!rows.empty()) PackageLevelHandler::getInstance()->updateLevelInfoFromRow(rows[0]);
      break;
    case FacebookManager::RK_AlbumByName:
      albumForActionArrived(rows);
      break;
    case FacebookManager::RK_PhotoByIndex:
      photoForActionArrived(rows);
      break;
    default:
      break;
  }
}

// A like waits for the package's photos, or ends when the package is unknown.
void VC::albumsArrived(const nlohmann::json& rows) {
  PackageLevelHandler* cache = PackageLevelHandler::getInstance();
  cache->saveLevelPackages(rows);
  if (!hasPendingLike) return;
  const PackageLevelHandler::ManagedObjectContext* context = nullptr;
  const std::optional<std::string> package =
      cache->getLevelPackageIDWithIdOrName(pendingLevelPackID, &context, nullptr);
  if (package && facebookManager != nullptr)
    facebookManager->fetchPhotos(*package);
  else
    endPendingLike();
}

void VC::photosArrived(const nlohmann::json& rows) {
  PackageLevelHandler* cache = PackageLevelHandler::getInstance();
  for (const nlohmann::json& row : rows) cache->saveLevel(row);
  if (!hasPendingLike) return;
  const PackageLevelHandler::ManagedObjectContext* context = nullptr;
  const std::optional<std::string> package =
      cache->getLevelPackageIDWithIdOrName(pendingLevelPackID, &context, nullptr);
  if (package) {
    char name[24];
    std::snprintf(name, sizeof name, " %02d ", levelNumber(pendingLevelID));
    const std::optional<std::string> level =
        cache->getLevelIDWithLevelName(name, *package, &context, nullptr);
    if (level && facebookManager != nullptr) facebookManager->likeItem(*level);
  }
  endPendingLike();
}

void VC::albumForActionArrived(const nlohmann::json& rows) {
  if (!hasPendingActionToPublish) return;
  if (rows.empty() || !rows[0].is_object()) {
    hasPendingActionToPublish = false;
    return;
  }
  if (facebookManager != nullptr)
    facebookManager->fetchPhotoByIndex(pendingFacebookPhotoIndex,
                                       PackageLevelHandler::textOf(rows[0], "object_id"));
}

void VC::photoForActionArrived(const nlohmann::json& rows) {
  if (!hasPendingActionToPublish || rows.empty()) return;
  if (rows[0].is_object() && facebookManager != nullptr)
    facebookManager->publishActionWithType(pendingFacebookActionType, pendingFacebookObjectType,
                                           pendingFacebookObjectTitle,
                                           PackageLevelHandler::textOf(rows[0], "object_id"),
                                           Orvane::TextManager::getISOLanguageCountryCodeForCurrentLanguage(),
                                           PackageLevelHandler::textOf(rows[0], "src_big"));
  hasPendingActionToPublish = false;
}

}  // namespace ZelvoPlatform
