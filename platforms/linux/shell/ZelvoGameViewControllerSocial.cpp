// The social network's rows of the bridge (availability, login, feed dialog, the album, photo and
// like lookups, the published action) and the view controller as the social-network manager's
// delegate: the login state to the game, the results into the level-likes cache, and the pending
// like and action the rows start.
#include <cstdlib>

#include "game/GameMessages.h"
#include "PackageLevelManager/PackageLevelHandler.h"
#include "Text/TextManager.h"
#include "shell/FacebookManager.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

// Answers the game's social-network messages and turns the manager's callbacks into answers, cache
// updates and follow-up requests. Queries read the level-likes cache first and go to the network
// just for what it lacks. A like or a published action needs several requests in a row, so its
// details wait in the view controller's pending fields while requestSuccessful passes each result
// to the step that starts the next one. There is one slot for a like and one for an action, each
// with its own flag, and the result handlers check that flag before they go on.
typedef ZelvoGameViewController VC;

namespace {

// The number's base follows its prefix (0x, a leading 0); 0 when it is no number.
int levelNumber(const std::string& text) {
  // Parsing stops at the first character that does not fit, so "12" and "12b" both give 12, and
  // "0x10" gives 16.
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 0));
}

}  // namespace

// A missing manager counts as logged out. Callers rely on this: once it returns true they use
// facebookManager with no null check of their own.
bool VC::facebookLoggedIn() const {
  return facebookManager != nullptr && facebookManager->IsLoggedIn();
}

// The state travels as the integer 1 or 0, the same form answerAvailability uses.
void VC::answerLoginState(bool loggedIn) {
  Orvane::PropertyList list;
  list.setValueForKey(Zelvo::KEY_IS_LOGGED_IN, Orvane::Property(loggedIn ? 1 : 0));
  answer(Zelvo::MSG_FACEBOOK_LOGIN_STATE, list);
}

// Reads the manager at the moment of the call, so the login and logout callbacks report the state
// that holds then, not one implied by the callback's name.
void VC::broadcastLoginState() {
  answerLoginState(facebookLoggedIn());
}

void VC::answerAvailability(int id, bool available) {
  Orvane::PropertyList list;
  list.setValueForKey(Zelvo::KEY_IS_AVAILABLE, Orvane::Property(available ? 1 : 0));
  answer(id, list);
}

// The answer is yes even without a manager; facebookLogin is where its absence shows, as a
// logged-out answer.
void VC::queryFacebookAvailable(const Orvane::Message& /*message*/) {
  answerAvailability(Zelvo::MSG_FACEBOOK_AVAILABILITY, true);
}

void VC::queryFacebookLogin(const Orvane::Message& /*message*/) {
  broadcastLoginState();
}

// Logged out, the login's callbacks answer; without a manager nobody would, so the answer is no.
void VC::facebookLogin(const Orvane::Message& /*message*/) {
  if (facebookManager == nullptr) {
    answerLoginState(false);
    return;
  }
  if (facebookManager->IsLoggedIn()) {
    answerLoginState(true);
    // No login is started here, so no callback would follow; the answer has to be sent before
    // returning.
    return;
  }
  facebookManager->loginWithPermissions({"publish_stream", "user_photos"});
}

// When nobody is logged in this does nothing and sends no answer. Otherwise logoutSuccess reports
// the new state, and the likes marked in the cache are reset because they belonged to the user who
// left.
void VC::facebookLogout(const Orvane::Message& /*message*/) {
  if (!facebookLoggedIn()) return;
  facebookManager->logout();
  PackageLevelHandler::getInstance()->resetUserLikes();
}

// The message's "Title" is not part of the feed dialog.
void VC::facebookShareDialog(const Orvane::Message& message) {
  if (!facebookLoggedIn()) return;
  const Orvane::Property* caption = message.mProperties.getValueForKey(Zelvo::KEY_SHARE_MESSAGE);
  SocialNetworkClient::Parameters parameters;
  parameters["picture"] = mServices.settings.sharePictureUrl;
  parameters["link"] = mServices.settings.storePageUrl;
  // Without a share message the caption is still sent, as an empty string.
  parameters["caption"] = caption != nullptr ? caption->asString() : std::string();
  parameters["name"] = Orvane::TextManager::getString("TITLE");
  facebookManager->createDialogOfType(FacebookManager::DK_Feed, &parameters);
}

// Sends the game no answer; it only fills the cache, one stage per call. An unknown package
// fetches the albums, a known one without levels fetches its photos, and one with levels needs
// nothing. With no like pending, albumsArrived stops after saving, so the photos take another
// query.
void VC::facebookQueryPackage(const Orvane::Message& message) {
  const Orvane::Property* pack = message.mProperties.getValueForKey(Zelvo::KEY_LEVEL_PACK_ID);
  if (pack == nullptr || facebookManager == nullptr) return;
  const PackageLevelHandler* cache = PackageLevelHandler::getInstance();
  const PackageLevelHandler::ManagedObjectContext* context = nullptr;
  const std::optional<std::string> package =
      cache->getLevelPackageIDWithIdOrName(pack->asString(), &context, nullptr);
  if (!package)
    facebookManager->fetchAlbums(mServices.settings.socialPageId);
  else if (!cache->existLevelsWithLevelPackageId(*package, &context, nullptr))
    facebookManager->fetchPhotos(*package);
}

// Keeps the texts as the message gave them, since the package may have no known id yet; the result
// handlers look them up again. A second like replaces the one still waiting.
void VC::rememberLike(const std::string& levelID, const std::string& levelPackID) {
  hasPendingLike = true;
  pendingLevelID = levelID;
  pendingLevelPackID = levelPackID;
}

// An unknown package fetches the maker's albums, an unknown level the package's photos; a like
// waits for them.
void VC::lookUpLevel(const Orvane::Message& message, LevelLookup purpose) {
  const Orvane::Property* pack = message.mProperties.getValueForKey(Zelvo::KEY_LEVEL_PACK_ID);
  const Orvane::Property* level = message.mProperties.getValueForKey(Zelvo::KEY_LEVEL_ID);
  if (pack == nullptr || level == nullptr || facebookManager == nullptr) return;
  const PackageLevelHandler* cache = PackageLevelHandler::getInstance();
  const PackageLevelHandler::ManagedObjectContext* context = nullptr;
  const std::optional<std::string> package =
      cache->getLevelPackageIDWithIdOrName(pack->asString(), &context, nullptr);
  if (!package) {
    if (purpose == LL_Like) rememberLike(level->asString(), pack->asString());
    facebookManager->fetchAlbums(mServices.settings.socialPageId);
    return;
  }
  const std::string name = PackageLevelHandler::levelNameForNumber(levelNumber(level->asString()));
  std::optional<std::string> levelId;
  // The id is read only for a level object that exists, so for an unknown level levelId stays
  // empty and the photos are fetched below.
  if (cache->getLevelObjectWithLevelName(name, *package, &context, nullptr) != nullptr)
    levelId = cache->getLevelIDWithLevelName(name, *package, &context, nullptr);
  if (!levelId) {
    if (purpose == LL_Like) rememberLike(level->asString(), pack->asString());
    facebookManager->fetchPhotos(*package);
  } else if (purpose == LL_FetchLikes) {
    // With both ids known, only the two like purposes have work left; LL_CacheOnly ends here
    // without a request.
    facebookManager->getLikesForItem(*levelId);
  } else if (purpose == LL_Like) {
    facebookManager->likeItem(*levelId);
  }
}

void VC::facebookFetchLikes(const Orvane::Message& message) {
  lookUpLevel(message, LL_FetchLikes);
}

void VC::facebookFetchAlbums(const Orvane::Message& message) {
  lookUpLevel(message, LL_CacheOnly);
}

void VC::facebookLikeItem(const Orvane::Message& message) {
  lookUpLevel(message, LL_Like);
}

// Starts a chain of three requests: the album by its name, the photo in it by its index, then the
// action itself with the photo's id and picture. All five properties must be present, or the
// message is dropped before the pending fields change.
void VC::facebookPublishAction(const Orvane::Message& message) {
  const Orvane::PropertyList& list = message.mProperties;
  const Orvane::Property* actionType = list.getValueForKey(Zelvo::KEY_ACTION_TYPE);
  const Orvane::Property* objectType = list.getValueForKey(Zelvo::KEY_OBJECT_TYPE);
  const Orvane::Property* objectTitle = list.getValueForKey(Zelvo::KEY_OBJECT_TITLE);
  const Orvane::Property* albumName = list.getValueForKey(Zelvo::KEY_ALBUM_NAME);
  const Orvane::Property* photoCaption = list.getValueForKey(Zelvo::KEY_PHOTO_CAPTION);
  if (actionType == nullptr || objectType == nullptr || objectTitle == nullptr || albumName == nullptr ||
      photoCaption == nullptr || facebookManager == nullptr)
    return;
  pendingFacebookActionType = actionType->asString();
  pendingFacebookObjectType = objectType->asString();
  pendingFacebookObjectTitle = objectTitle->asString();
  pendingFacebookPhotoIndex = photoCaption->asInt();
  // Set before the request goes out, because albumForActionArrived ignores a result that finds the
  // flag down.
  hasPendingActionToPublish = true;
  facebookManager->fetchAlbumByName(albumName->asString(), mServices.settings.socialPageId);
}

// Tells the game yes without asking the manager or changing its state, so a later
// broadcastLoginState can answer no.
void VC::forceFacebookLoginState(const Orvane::Message& /*message*/) {
  answerLoginState(true);
}

void VC::loginSuccess() {
  broadcastLoginState();
}

// A cancelled login and a failed one are reported alike, through the manager's current state.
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

// Routes a result by the kind of request that produced it; an unknown kind is ignored.
void VC::requestSuccessful(int kind, const nlohmann::json& rows) {
  switch (kind) {
    case FacebookManager::RK_Albums:
      albumsArrived(rows);
      break;
    case FacebookManager::RK_Photos:
      photosArrived(rows);
      break;
    case FacebookManager::RK_LikeInfo:
      // Only the first row counts. The test comes first because indexing an empty constant JSON
      // array is undefined.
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
  // Saved before the lookup below, so that a package that came with these rows can be found for
  // the waiting like.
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

// The rows go into the cache whether or not a like waits. A waiting like is then tried once.
void VC::photosArrived(const nlohmann::json& rows) {
  PackageLevelHandler* cache = PackageLevelHandler::getInstance();
  for (const nlohmann::json& row : rows) cache->saveLevel(row);
  if (!hasPendingLike) return;
  const PackageLevelHandler::ManagedObjectContext* context = nullptr;
  const std::optional<std::string> package =
      cache->getLevelPackageIDWithIdOrName(pendingLevelPackID, &context, nullptr);
  if (package) {
    char name[24];
    // Pads to two digits between spaces: level "7" becomes " 07 " and "12" becomes " 12 ". The
    // longest int takes 11 characters, 14 with the spaces and the terminator, so 24 is enough.
    std::snprintf(name, sizeof name, " %02d ", levelNumber(pendingLevelID));
    const std::optional<std::string> level =
        cache->getLevelIDWithLevelName(name, *package, &context, nullptr);
    if (level && facebookManager != nullptr) facebookManager->likeItem(*level);
  }
  // Reached even when the package or level was not found, so a like for a level that does not
  // exist cannot start another round of fetching.
  endPendingLike();
}

void VC::albumForActionArrived(const nlohmann::json& rows) {
  if (!hasPendingActionToPublish) return;
  // An album that was not found ends the action, so a later photo result publishes nothing.
  if (rows.empty() || !rows[0].is_object()) {
    hasPendingActionToPublish = false;
    return;
  }
  if (facebookManager != nullptr)
    facebookManager->fetchPhotoByIndex(pendingFacebookPhotoIndex,
                                       PackageLevelHandler::textOf(rows[0], "object_id"));
}

// Last step of the chain: joins the remembered type and title with the photo's id and large
// picture.
void VC::photoForActionArrived(const nlohmann::json& rows) {
  if (!hasPendingActionToPublish || rows.empty()) return;
  if (rows[0].is_object() && facebookManager != nullptr)
    facebookManager->publishActionWithType(pendingFacebookActionType, pendingFacebookObjectType,
                                           pendingFacebookObjectTitle,
                                           PackageLevelHandler::textOf(rows[0], "object_id"),
                                           Orvane::TextManager::getISOLanguageCountryCodeForCurrentLanguage(),
                                           PackageLevelHandler::textOf(rows[0], "src_big"));
  // Lowering the flag is enough to end the action; the texts stay until the next one overwrites
  // them.
  hasPendingActionToPublish = false;
}

}  // namespace ZelvoPlatform
