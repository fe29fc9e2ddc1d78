/*
 * Builds and takes down the shell's view controller and routes game messages to its platform
 * services. A message enters at messageRx, which finds the row for its id, calls the row's service
 * through a member pointer and turns the row's flag into the return value. A service replies
 * through answer, which sends a fresh broadcast. Other objects hold pointers and callbacks to this
 * one, so the destructor detaches them in a set order before the members go. The cloud operations
 * pass straight to a borrowed cloud sync and do nothing without one.
 */
#include "shell/ZelvoGameViewController.h"

#include "player/CloudSync.h"
#include "DropboxFileHandler.h"
#include "DropboxResources.h"
#include "game/GameMessages.h"
#include "KVRReferralStoreViewController.h"
#include "ScreenManagement/BroadcastManager.h"
#include "screens/ScreenLoader.h"
#include "Utilities/Logger.h"
#include "content/DiscountStoreAssetManager.h"
#include "content/LevelOfWeekAssetManager.h"
#include "content/RillmoorDemoAssetManager.h"
#include "content/VoiceAssetManager.h"
#include "movie/GameMovieView.h"
#include "movie/MovieAsset.h"
#include "movie/MoviePlayerItem.h"
#include "foundation/DesktopReachability.h"
#include "services/PushClient.h"
#include "foundation/ReachabilityClient.h"
#include "shell/AudioRoute.h"
#include "shell/DisplayLink.h"
#include "shell/EAGLView.h"
#include "shell/FacebookManager.h"
#include "shell/GameCenterManager.h"
#include "shell/ReferralStorePresenter.h"
#include "shell/RunLoop.h"

namespace ZelvoPlatform {

typedef ZelvoGameViewController VC;

// Every id the bridge knows, in id order. Rows of the families still to come keep their flags.
const VC::DispatchRow VC::kDispatchTable[] = {
    {Zelvo::MSG_ACHIEVEMENT_UNLOCKED, "MSG_ACHIEVEMENT_UNLOCKED", H_Yes, &VC::achievementUnlocked, "system"},
    {Zelvo::MSG_SHOW_PLATFORM_ACHIEVEMENTS, "MSG_SHOW_PLATFORM_ACHIEVEMENTS", H_Yes,
     &VC::showPlatformAchievements, "system"},
    {Zelvo::MSG_DEV_LIST_FILES, "MSG_DEV_LIST_FILES", H_Yes, &VC::listDeveloperFiles, "developer"},
    {Zelvo::MSG_DEV_SAVE_FILE, "MSG_DEV_SAVE_FILE", H_Yes, &VC::saveDeveloperFile, "developer"},
    {Zelvo::MSG_DEV_RELOAD_FILES, "MSG_DEV_RELOAD_FILES", H_No, &VC::reloadDeveloperFiles, "developer"},
    {Zelvo::MSG_DEV_QUERY_LINKED, "MSG_DEV_QUERY_LINKED", H_Yes, &VC::queryDeveloperLink, "developer"},
    {Zelvo::MSG_DEV_UNLINK, "MSG_DEV_UNLINK", H_Yes, &VC::unlinkDeveloperFolder, "developer"},
    {Zelvo::MSG_SHOW_REFERRAL_STORE, "MSG_SHOW_REFERRAL_STORE", H_Yes, &VC::showReferralStore, "developer"},
    {Zelvo::MSG_ANALYTICS_EVENT, "MSG_ANALYTICS_EVENT", H_Yes, &VC::analyticsEvent, "system"},
    {Zelvo::MSG_DIALOGUE_YES, "MSG_DIALOGUE_YES", H_OnlyForCloudPrompt, &VC::dialogueYes, "cloud"},
    {Zelvo::MSG_DIALOGUE_NO, "MSG_DIALOGUE_NO", H_OnlyForCloudPrompt, &VC::dialogueNo, "cloud"},
    {Zelvo::MSG_QUERY_SIBLING_APP, "MSG_QUERY_SIBLING_APP", H_Yes, &VC::querySiblingApp, "system"},
    {Zelvo::MSG_QUERY_VERSION, "MSG_QUERY_VERSION", H_Yes, &VC::queryVersion, "system"},
    {Zelvo::MSG_QUERY_BUILD_INFO, "MSG_QUERY_BUILD_INFO", H_Yes, &VC::queryBuildInfo, "system"},
    {Zelvo::MSG_AUTHENTICATE_PLATFORM_PLAYER, "MSG_AUTHENTICATE_PLATFORM_PLAYER", H_Yes,
     &VC::authenticatePlatformPlayer, "system"},
    {Zelvo::MSG_REGISTER_PUSH, "MSG_REGISTER_PUSH", H_Yes, &VC::registerPush, "system"},
    {Zelvo::MSG_QUERY_DB_UPDATE_STEPS, "MSG_QUERY_DB_UPDATE_STEPS", H_No, &VC::queryDatabaseUpdateSteps,
     "database"},
    {Zelvo::MSG_RUN_DB_UPDATE_STEP, "MSG_RUN_DB_UPDATE_STEP", H_No, &VC::runDatabaseUpdateStep, "database"},
    {Zelvo::MSG_VERIFY_DB_KEY, "MSG_VERIFY_DB_KEY", H_No, &VC::verifyDatabaseKey, "database"},
    {Zelvo::MSG_REGISTER_CLOUD_NOTIFICATIONS, "MSG_REGISTER_CLOUD_NOTIFICATIONS", H_Yes,
     &VC::registerCloudNotifications, "cloud"},
    {Zelvo::MSG_RESET_DATABASE, "MSG_RESET_DATABASE", H_No, &VC::resetDatabase, "database"},
    {Zelvo::MSG_OPEN_NAMED_URL, "MSG_OPEN_NAMED_URL", H_Yes, &VC::openNamedURL, "system"},
    {Zelvo::MSG_QUERY_NETWORK, "MSG_QUERY_NETWORK", H_Yes, &VC::queryNetwork, "system"},
    {Zelvo::MSG_SHOW_INTERSTITIAL_AD, "MSG_SHOW_INTERSTITIAL_AD", H_Yes, &VC::showInterstitialAd, "ads"},
    {Zelvo::MSG_HIDE_ADS, "MSG_HIDE_ADS", H_Yes, &VC::hideAdsRequest, "ads"},
    {Zelvo::MSG_SYNC_PLAYER_DATA, "MSG_SYNC_PLAYER_DATA", H_Yes, &VC::syncPlayerData, "cloud"},
    {Zelvo::MSG_LEVEL_READY, "MSG_LEVEL_READY", H_Yes, nullptr, "without action"},
    {Zelvo::MSG_INIT_CONTENT_DOWNLOADS, "MSG_INIT_CONTENT_DOWNLOADS", H_Yes, &VC::initContentDownloads,
     "downloads"},
    {Zelvo::MSG_CHECK_CONTENT_CATALOG, "MSG_CHECK_CONTENT_CATALOG", H_Yes, &VC::checkContentCatalog,
     "downloads"},
    {Zelvo::MSG_QUERY_DOWNLOAD_AVAILABLE, "MSG_QUERY_DOWNLOAD_AVAILABLE", H_Yes, &VC::queryDownloadAvailable,
     "downloads"},
    {Zelvo::MSG_OFFER_CONTENT_DOWNLOAD, "MSG_OFFER_CONTENT_DOWNLOAD", H_Yes, &VC::offerContentDownload,
     "downloads"},
    {Zelvo::MSG_QUERY_DEMO_DOWNLOADED, "MSG_QUERY_DEMO_DOWNLOADED", H_Yes, &VC::queryDemoDownloaded,
     "downloads"},
    {Zelvo::MSG_DOWNLOAD_DEMO_ASSET, "MSG_DOWNLOAD_DEMO_ASSET", H_No, &VC::downloadDemoAsset, "downloads"},
    {Zelvo::MSG_STOP_DOWNLOADS, "MSG_STOP_DOWNLOADS", H_Yes, &VC::stopDownloads, "downloads"},
    {Zelvo::MSG_QUERY_TWITTER_AVAILABLE, "MSG_QUERY_TWITTER_AVAILABLE", H_No, &VC::queryTwitterAvailable,
     "social"},
    {Zelvo::MSG_POST_TWEET, "MSG_POST_TWEET", H_No, &VC::postTweet, "social"},
    {Zelvo::MSG_QUERY_FACEBOOK_AVAILABLE, "MSG_QUERY_FACEBOOK_AVAILABLE", H_No, &VC::queryFacebookAvailable,
     "social"},
    {Zelvo::MSG_QUERY_FACEBOOK_LOGIN, "MSG_QUERY_FACEBOOK_LOGIN", H_Yes, &VC::queryFacebookLogin, "social"},
    {Zelvo::MSG_FACEBOOK_LOGIN, "MSG_FACEBOOK_LOGIN", H_Yes, &VC::facebookLogin, "social"},
    {Zelvo::MSG_FACEBOOK_LOGOUT, "MSG_FACEBOOK_LOGOUT", H_Yes, &VC::facebookLogout, "social"},
    {Zelvo::MSG_FACEBOOK_SHARE_DIALOG, "MSG_FACEBOOK_SHARE_DIALOG", H_No, &VC::facebookShareDialog, "social"},
    {Zelvo::MSG_LANGUAGE_CHANGED, "MSG_LANGUAGE_CHANGED", H_Yes, &VC::languageChanged, "system"},
    {Zelvo::MSG_OPEN_IN_APP_URL, "MSG_OPEN_IN_APP_URL", H_Yes, &VC::openInAppURL, "developer"},
    {Zelvo::MSG_PULL_CLOUD_PLAYER_DATA, "MSG_PULL_CLOUD_PLAYER_DATA", H_No, &VC::pullCloudPlayerData,
     "cloud"},
    {Zelvo::MSG_QUERY_CLOUD_AVAILABLE, "MSG_QUERY_CLOUD_AVAILABLE", H_Yes, &VC::queryCloudAvailable, "cloud"},
    {Zelvo::MSG_FACEBOOK_QUERY_PACKAGE, "MSG_FACEBOOK_QUERY_PACKAGE", H_Yes, &VC::facebookQueryPackage,
     "social"},
    {Zelvo::MSG_FACEBOOK_FETCH_LIKES, "MSG_FACEBOOK_FETCH_LIKES", H_Yes, &VC::facebookFetchLikes, "social"},
    {Zelvo::MSG_FACEBOOK_FETCH_ALBUMS, "MSG_FACEBOOK_FETCH_ALBUMS", H_Yes, &VC::facebookFetchAlbums,
     "social"},
    {Zelvo::MSG_FACEBOOK_LIKE_ITEM, "MSG_FACEBOOK_LIKE_ITEM", H_Yes, &VC::facebookLikeItem, "social"},
    {Zelvo::MSG_FACEBOOK_PUBLISH_RESULT, "MSG_FACEBOOK_PUBLISH_RESULT", H_Yes, &VC::facebookPublishAction,
     "social"},
    {Zelvo::MSG_RESERVED_1109, "MSG_RESERVED_1109", H_Yes, nullptr, "without action"},
    {Zelvo::MSG_RESERVED_1110, "MSG_RESERVED_1110", H_Yes, nullptr, "without action"},
    {Zelvo::MSG_MAP_LOCALIZED_VOICE, "MSG_MAP_LOCALIZED_VOICE", H_Yes, &VC::mapLocalizedVoice, "downloads"},
    {Zelvo::MSG_CLEAR_CLOUD_DATA, "MSG_CLEAR_CLOUD_DATA", H_No, &VC::clearCloudDataRequest, "cloud"},
    {Zelvo::MSG_QUERY_AD_HEIGHT, "MSG_QUERY_AD_HEIGHT", H_Yes, &VC::queryAdHeight, "ads"},
    {Zelvo::MSG_PING, "MSG_PING", H_Yes, &VC::ping, "system"},
    {Zelvo::MSG_PING_REPLY, "MSG_PING_REPLY", H_Yes, nullptr, "without action"},
    {Zelvo::MSG_STOP_VOICE_DOWNLOADS, "MSG_STOP_VOICE_DOWNLOADS", H_Yes, &VC::stopVoiceDownloads,
     "downloads"},
    {Zelvo::MSG_SAVE_SCREENSHOT, "MSG_SAVE_SCREENSHOT", H_No, &VC::saveScreenshot, "social"},
    {Zelvo::MSG_WEIBO_SHARE, "MSG_WEIBO_SHARE", H_No, &VC::weiboShare, "social"},
    {Zelvo::MSG_START_LEVEL_OF_WEEK_DOWNLOADS, "MSG_START_LEVEL_OF_WEEK_DOWNLOADS", H_Yes,
     &VC::startLevelOfWeekDownloads, "downloads"},
    {Zelvo::MSG_QUERY_TIME_UNTIL, "MSG_QUERY_TIME_UNTIL", H_Yes, &VC::queryTimeUntil, "downloads"},
    {Zelvo::MSG_START_DISCOUNT_STORE_DOWNLOADS, "MSG_START_DISCOUNT_STORE_DOWNLOADS", H_Yes,
     &VC::startDiscountStoreDownloads, "downloads"},
    {Zelvo::MSG_FORCE_FACEBOOK_LOGIN_STATE, "MSG_FORCE_FACEBOOK_LOGIN_STATE", H_No,
     &VC::forceFacebookLoginState, "social"},
    {Zelvo::MSG_PLAY_MOVIE, "MSG_PLAY_MOVIE", H_No, &VC::playMovie, "movies"},
    {Zelvo::MSG_STOP_MOVIE, "MSG_STOP_MOVIE", H_No, &VC::stopMovie, "movies"},
    {Zelvo::MSG_SHRINK_MOVIE, "MSG_SHRINK_MOVIE", H_No, &VC::shrinkMovie, "movies"},
    {Zelvo::MSG_RESUME_MOVIE, "MSG_RESUME_MOVIE", H_No, &VC::resumeMovieRequest, "movies"},
    {Zelvo::MSG_SHOW_ADS, "MSG_SHOW_ADS", H_Yes, &VC::showAdsRequest, "ads"},
    {Zelvo::MSG_CENTER_AD_VIEW, "MSG_CENTER_AD_VIEW", H_No, &VC::centerAdView, "ads"},
    {Zelvo::MSG_QUIT_APPLICATION, "MSG_QUIT_APPLICATION", H_Yes, &VC::quitApplication, "system"},
};
// Worked out from the array itself, so a new row needs no change here. It has to stand below the
// table, since the header declares the array without its length.
const size_t VC::kDispatchRowCount = sizeof kDispatchTable / sizeof kDispatchTable[0];

// Copies the services, so later setters change only this object's copy. The Game Center pointer
// may still be null here; start-up then makes a manager of its own.
ZelvoGameViewController::ZelvoGameViewController(const Services& services)
    : gameCenterManager(services.gameCenterManager),
      mServices(services),
      mPushFailure(
          new Orvane::MemberCallback<VC>(this, &VC::didFailToRegisterForRemoteNotificationsCallback)) {
  setCloudSync(services.cloudSync);
  // The presence of a tweet sheet service is the whole test, and it is made only once, here.
  twitterAvailable = services.tweetSheets != nullptr;
  adContainerView = std::make_shared<View>();
  // Hidden from the start, since no ad is held yet.
  adContainerView->setHidden(true);
  // A request given by the caller is kept. Otherwise the callback leads to requestZEPTAssetCatalog
  // on this object, so mServices.catalogRequest is set either way.
  if (!mServices.catalogRequest)
    mServices.catalogRequest = Orvane::SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<VC>(this, &VC::requestZEPTAssetCatalogCallback));
}

// iCloudAvailable is a copy taken at this moment: if the cloud sync's own flag changes later, this
// must be called again. Passing null detaches the cloud sync and makes the flag false.
void ZelvoGameViewController::setCloudSync(Zelvo::CloudSync* cloudSync) {
  mServices.cloudSync = cloudSync;
  iCloudAvailable = cloudSync != nullptr && cloudSync->iCloudAvailable;
}

// Works from the outside in: frames stop, then handlers, listeners and pollers registered
// elsewhere are withdrawn, and last the managers are destroyed. The borrowed objects used here,
// such as the run loop, the view and the audio route, must still be alive.
ZelvoGameViewController::~ZelvoGameViewController() {
  // First, so that no frame is drawn from a half dismantled object.
  stopAnimation();
  // The referral store and the cloud folder's handler leave with the view controller.
  if (referralStorePresenter && mStartup.runLoop != nullptr)
    mStartup.runLoop->removeTurnSource(referralStorePresenter.get());
  // The handler is a shared instance that this object does not own, so it is only taken off the
  // list, and only if start-up put it there.
  if (cloudFolderHandlerAdded)
    Orvane::FileManager::getInstancePtr()->removeFileHandler(DropboxFileHandler::getInstancePtr());
  // The file manager was given a bare pointer to a member; it must let go before that member is
  // destroyed after this body.
  if (standInCloudFolder) Orvane::FileManager::getInstancePtr()->removeFileHandler(standInCloudFolder.get());
  // The view is borrowed and can outlive this object, while the window it points to is owned here
  // and goes with it.
  if (view != nullptr) view->keyWindow = nullptr;
  if (audioRoute != nullptr) audioRoute->setChangeListener(nullptr);
  // The poller leaves the run loop before the load is cancelled, so no later turn polls an asset
  // that has been given up.
  if (mMovieLoadPoller) mStartup.runLoop->removeTurnSource(mMovieLoadPoller.get());
  if (mLoadingAsset) mLoadingAsset->cancelLoading();
  if (mScreenLoaderCallback) mScreenLoaderCallback->unbind();
  if (orvtexHandler) Orvane::FileManager::getInstancePtr()->removeFileHandler(orvtexHandler.get());
  // Destroyed ahead of the managers below, so that no forwarder is left to bring in a message for
  // a service whose manager is gone.
  messageForwarder.reset();
  // The push client may still share this callback; once unbound it no longer leads to this object.
  mPushFailure->unbind();
  stopReachabilityWatch();
  for (NotificationCenter::ObserverId observer : mDownloadObservers)
    NotificationCenter::defaultCenter().removeObserver(observer);
  facebookManager.reset();
  weiboEngine.reset();
  // This may point to the manager owned by ownGameCenterManager, so it is cleared before that
  // manager is destroyed. A manager supplied by the caller is left alone.
  gameCenterManager = nullptr;
  ownGameCenterManager.reset();
}

void ZelvoGameViewController::createMessageForwarder() {
  // A second call keeps the existing forwarder, and with it the place it took among the receivers
  // when it was made.
  if (!messageForwarder) messageForwarder = std::make_unique<ZelvoGameMessageForwarder>(this);
}

// Gives read access to the whole table; count is overwritten with the number of rows.
const VC::DispatchRow* ZelvoGameViewController::dispatchTable(size_t& count) {
  count = kDispatchRowCount;
  return kDispatchTable;
}

// Searches from the top and returns the first match, so a second row with the same id would never
// be reached. The pointer leads into the static table and stays valid for the whole run.
const VC::DispatchRow* ZelvoGameViewController::dispatchRow(int id) {
  for (const DispatchRow& row : kDispatchTable) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

bool ZelvoGameViewController::messageRx(const Orvane::Message& message) {
  const DispatchRow* row = dispatchRow(message.mId);
  // An id without a row is left to the other receivers.
  if (row == nullptr) return false;
  // The service and the flag are separate: MSG_PLAY_MOVIE runs playMovie and still returns false,
  // so screens see it too, while MSG_PING_REPLY has no service and returns true.
  if (row->service != nullptr) (this->*row->service)(message);
  // Yes and no answers can belong to any dialogue. The service is called for each of them, but the
  // message is held back from the screens only when it concerns the cloud prompt.
  if (row->handled == H_OnlyForCloudPrompt) return asksAboutCloudSync(message);
  return row->handled == H_Yes;
}

// The answer is itself a game message and passes the bridge as well. If its id has no row,
// messageRx returns false and it travels on; giving an answer's id a row with H_Yes would keep it
// from the screens.
void ZelvoGameViewController::answer(int id, const Orvane::PropertyList& properties) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, properties));
}

// Like the five cloud operations below, this does nothing without a cloud sync: no error is logged
// and the caller is not told.
void ZelvoGameViewController::registeriCloudNotifications() {
  if (mServices.cloudSync != nullptr) mServices.cloudSync->registeriCloudNotifications();
}

void ZelvoGameViewController::initLocalPlayerData() {
  if (mServices.cloudSync != nullptr) mServices.cloudSync->initLocalPlayerData();
}

// The delegate calls this on each return to the foreground, after backFromSuspension, so it has to
// bear being repeated.
void ZelvoGameViewController::getRemotePlayerData() {
  if (mServices.cloudSync != nullptr) mServices.cloudSync->getRemotePlayerData();
}

void ZelvoGameViewController::clearCloudData() {
  if (mServices.cloudSync != nullptr) mServices.cloudSync->clearCloudData();
}

// On the way to the background this comes before unregisteriCloudNotifications; keep that order
// when changing either.
void ZelvoGameViewController::updateLocalPlayerDataAndSendToCloud() {
  if (mServices.cloudSync != nullptr) mServices.cloudSync->updateLocalPlayerDataAndSendToCloud();
}

void ZelvoGameViewController::unregisteriCloudNotifications() {
  if (mServices.cloudSync != nullptr) mServices.cloudSync->unregisteriCloudNotifications();
}

// Reached both through mPushFailure and directly from the delegate. The argument must be null or
// point to a PushClient::RegistrationError, because the cast checks nothing; it is read only
// during the call.
void ZelvoGameViewController::didFailToRegisterForRemoteNotificationsCallback(void* error) {
  hasRegisteredForPush = false;
  const auto* failure = static_cast<const PushClient::RegistrationError*>(error);
  // A null error is allowed and logged as "no reason given".
  Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "push registration failed: %s\n",
                         failure != nullptr ? failure->reason.c_str() : "no reason given");
}

}  // namespace ZelvoPlatform
