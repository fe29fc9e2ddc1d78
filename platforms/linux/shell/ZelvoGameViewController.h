// The shell's side of the broadcast protocol: messageRx looks a message up in the dispatch
// table, performs the platform service, broadcasts the answer before it returns, and reports
// whether the message is handled (then no screen sees it). The platform services are borrowed;
// the message forwarder is owned and made by createMessageForwarder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/MemberCallback.h"
#include "Containers/SharedPtr.h"
#include "IO/FH_ZipFileSystem.h"
#include "ScreenManagement/Message.h"
#include "screens/ScreenLoader.h"
#include "content/AssetCatalogClient.h"
#include "foundation/NotificationCenter.h"
#include "movie/MediaTime.h"
#include "services/AdPlacement.h"
#include "services/MicroblogClient.h"
#include "services/PushClient.h"
#include "services/ServiceSettings.h"
#include "foundation/WebView.h"
#include "shell/CapturedImage.h"
#include "shell/DeviceLocale.h"
#include "shell/DisplayLink.h"
#include "shell/FacebookManagerDelegateProtocol.h"
#include "shell/GLView.h"
#include "shell/GameDatabaseOperations.h"
#include "shell/NamedLinks.h"
#include "shell/StandInCloudFolder.h"
#include "shell/WBSendViewDelegate.h"
#include "shell/ZelvoGameMessageForwarder.h"
#include "views/ViewWindow.h"
// The referral store and the linked cloud folder.
#include "DropboxResourcesDelegate.h"
#include "KVRReferralStoreDeviceInfo.h"
#include "KVRReferralStoreViewControllerDelegate.h"

class CloudFolderSession;
class DropboxResources;
class KVRReferralStoreViewController;

namespace Zelvo {
class CloudSync;
}

namespace ZelvoPlatform {

class AdClient;
class AudioRoute;
class GameMovieView;
class MovieAsset;
class MoviePlayerItem;
class TurnSource;
class AlertPresenter;
class AnalyticsClient;
class HttpTransfers;
class PhotoAlbum;
class ReachabilityListener;
class EAGLView;
class GLView;
class RunLoop;
class UserDefaults;
class ZelvoGameAppDelegate;
class BundleInfo;
class Device;
class FacebookManager;
class GameCenterClient;
class GameCenterManager;
class GameCenterService;
class SocialNetworkClient;
class LinkOpener;
class PushClient;
class ReachabilityClient;
class DesktopReachability;
class ReferralStorePresenter;
class TweetSheetPresenter;
class RillmoorDemoAssetManager;
class VoiceAssetManager;
class LevelOfWeekAssetManager;
class DiscountStoreAssetManager;

class ZelvoGameViewController : public GameDatabaseOperations,
                                public FacebookManagerDelegateProtocol,
                                public MicroblogClientDelegate,
                                public WBSendViewDelegate,
                                public KVXAssetManagerDelegateProtocol,
                                public KVRReferralStoreViewControllerDelegate,
                                public DropboxResourcesDelegate {
public:
  // What the bridge calls. A missing service (null) gives its request the negative answer.
  struct Services {
    LinkOpener* linkOpener = nullptr;
    PushClient* pushClient = nullptr;
    Device* device = nullptr;
    const BundleInfo* bundleInfo = nullptr;
    NamedLinks links;
    // A Game Center manager of the caller's; without one start-up makes its own over gameCenter.
    GameCenterClient* gameCenterManager = nullptr;
    GameCenterService* gameCenter = nullptr;
    // The social-network manager is made over it at start-up.
    SocialNetworkClient* socialNetwork = nullptr;
    // The microblog's clients are made over it on the first share.
    MicroblogService* microblog = nullptr;
    // The platform's tweet sheet; none on the desktop, and then twitterAvailable is NO.
    TweetSheetPresenter* tweetSheets = nullptr;
    AnalyticsClient* analytics = nullptr;
    ReachabilityClient* reachability = nullptr;
    Zelvo::CloudSync* cloudSync = nullptr;
    AdClient* adClient = nullptr;
    HttpTransfers* transfers = nullptr;
    // A picture link's address may be a loopback or private one: only tests over a local server.
    bool picturesFromAnyHost = false;
    PhotoAlbum* album = nullptr;
    AlertPresenter* alerts = nullptr;
    // The level-of-the-week and demo content managers, when they exist.
    ReachabilityListener* levelOfTheWeekManager = nullptr;
    ReachabilityListener* demoContentManager = nullptr;
    // Asks for the content catalog.
    Orvane::SharedPtr<Orvane::Callback> catalogRequest;
    ServiceSettings settings;
    // Reloads the text tables of the current language.
    Orvane::SharedPtr<Orvane::Callback> localizationLoader;
    // Makes the content collections' catalog clients; without it no content is downloaded.
    AssetCatalogClient::Factory catalogClients;
    // The referral store's network test (empty: the default route's) and the linked cloud
    // folder's service (none: no folder is linked).
    std::function<bool()> referralStoreConnectivity;
    std::shared_ptr<CloudFolderSession> cloudFolder;
    // The referral store's web view; empty: one that shows no page and fails its loads, so that
    // a process without a display never starts GTK.
    std::function<std::shared_ptr<WebView>(const WebViewRect& frame)> createWebView;
  };

  // What start-up takes from the process: the Library and bundle content folders, the run loop
  // the display link goes on, the device's language, and a fixed seed in place of the time.
  struct StartupSettings {
    std::string libraryFolder;
    std::string contentFolder;
    // Where the level-likes cache keeps its store.
    std::string documentsFolder;
    RunLoop* runLoop = nullptr;
    DeviceLocale locale;
    bool seedGiven = false;
    unsigned seed = 0;
    // The engine's debug lines stay on once the game starts (a developer's --verbose).
    bool verbose = false;
    // False for a level played alone: nothing of the menus' route is pushed under it.
    bool pushTitle = true;
  };

  enum Handled { H_No, H_Yes, H_OnlyForCloudPrompt };

  typedef void (ZelvoGameViewController::*Service)(const Orvane::Message& message);

  // One served id. A row without a service is answered by the flag alone: a family whose
  // services come later, or one handled without action.
  struct DispatchRow {
    int id;
    const char* name;
    Handled handled;
    Service service;
    const char* family;
  };

  explicit ZelvoGameViewController(const Services& services);
  virtual ~ZelvoGameViewController();
  ZelvoGameViewController(const ZelvoGameViewController&) = delete;
  ZelvoGameViewController& operator=(const ZelvoGameViewController&) = delete;

  void setStartupSettings(const StartupSettings& settings) { mStartup = settings; }
  // The maker's analytics client, made by the application delegate at launch.
  void setAnalyticsClient(AnalyticsClient* client) { mServices.analytics = client; }

  // Start-up and lifecycle, in the order the platform calls them. The context (a surface with
  // its GL context) and the view are borrowed.
  void awakeFromNib(GLView* glContext, EAGLView* glView);
  void viewDidLoad(ZelvoGameAppDelegate* delegate);
  void viewWillAppear(bool animated);
  void viewDidAppear(bool animated);
  void viewWillDisappear(bool animated);
  // Runs once: engine and game set-up, then the title screen.
  void initializeGame();
  void initLocalization();
  void loadLocalizationScript();
  void getUserSettingTemporary();
  void createUserFolders();
  static void createDirectoryHere(const std::string& parent, const std::string& name);
  void setPlatformConstants();

  // The frame loop.
  void startAnimation();
  void stopAnimation();
  // Values below 1 are ignored; a running link restarts with the new value.
  void setAnimationFrameInterval(int frameInterval);
  int animationFrameInterval() const { return mAnimationFrameInterval; }
  void startAnimationIfOnTop();
  bool isAnimating() const { return animating; }
  void drawFrame();
  void firstFrame();
  // Off: a frame steps the screens, the movie, the views and the sound as ever and leaves the
  // framebuffer as it was (a program that reads only some frames spares the drawing of the rest).
  bool drawsFrames = true;
  // Draws what the last frame stepped to, as that frame would have.
  void drawScreens();

  // From here on every broadcast reaches the bridge first, when no receiver was made before.
  void createMessageForwarder();

  // The cloud sync is made after the forwarder; its availability is read here.
  void setCloudSync(Zelvo::CloudSync* cloudSync);

  // True = handled. Called by the forwarder only.
  bool messageRx(const Orvane::Message& message);

  // Null for an id the bridge does not serve.
  static const DispatchRow* dispatchRow(int id);
  static const DispatchRow* dispatchTable(size_t& count);

  // The cloud store's operations (the cloud sync does the work).
  virtual void registeriCloudNotifications();
  virtual void initLocalPlayerData();
  virtual void getRemotePlayerData();
  virtual void clearCloudData();
  virtual void updateLocalPlayerDataAndSendToCloud();
  virtual void unregisteriCloudNotifications();

  void didFailToRegisterForRemoteNotificationsCallback(void* error);
  void didReceiveRemoteNotificationInGame(const PushClient::Notification& /*notification*/) {}

  // Links and the picture download (ZelvoGameViewControllerLinks.cpp).
  struct ReachabilityNotification {
    bool hasUserInfo = false;
    int previousStatus = 0;
    int currentStatus = 0;
  };
  bool handleURL(const std::string& link);
  void downloadImageToPhotoRoll(const std::string& address);
  void imageDidFinishSaving(bool saved);
  void reachabilityStatusChanged(const ReachabilityNotification& notification);
  // Each change report of the reachability reaches reachabilityStatusChanged from now until the
  // view controller goes.
  void startReachabilityWatch();
  void stopReachabilityWatch();
  int getTimeIntervalForDate(const std::string& date) const;
  // The same at a given moment (seconds since the epoch); 0 with an error line for a bad date.
  static int timeIntervalForDate(const std::string& date, long long now);

  int reachabilityStatus = 0;
  bool initialReachabilityChecked = false;
  bool shouldRequestZEPTCatalog = false;
  // The main catalog lists content that is not installed (the content downloads set it).
  bool hasAssetsToDownload = false;

  // Ad placements (ZelvoGameViewControllerAds.cpp).
  void createBurstlyBanners();
  void showAds(const Orvane::Message& message);
  void hideAds();
  void bannerWillTakeOverFullScreen();
  void bannerWillDismissFullScreen();

  std::unique_ptr<AdPlacement> burstlyBanner_AllMenusBottomAd;
  std::unique_ptr<AdPlacement> burstlyBanner_MainMenuTitleBanner;
  std::unique_ptr<AdPlacement> burstlyInterstitial_FullScreenGameLoader;  // never made
  std::unique_ptr<AdPlacement> burstlyInterstitial_PostGameInterstitial;  // never made
  std::unique_ptr<AdPlacement> burstlyInterstitial_PreGameInterstitial;
  bool wantsAd = false;
  bool hasAd = false;
  // Slides the ad container in above the bottom edge, or out below it. Nothing holds an ad for it
  // here, so neither runs unless hasAd is set.
  void presentAdContainer();
  void hideAdContainer();
  void hideAdTimer() { hideAdContainer(); }
  void stopAdTimer() {}
  // On the key window once there is one; hidden until an ad is held.
  std::shared_ptr<View> adContainerView;

  // The social-network manager's delegate (ZelvoGameViewControllerSocial.cpp).
  void loginSuccess() override;
  void loginFailed(bool cancelled) override;
  void logoutSuccess() override;
  void requestSuccessful(int kind, const nlohmann::json& rows) override;

  // Set by the bridge's like and publish requests; read and cleared by requestSuccessful.
  bool hasPendingLike = false;
  std::string pendingLevelPackID;
  std::string pendingLevelID;
  bool hasPendingActionToPublish = false;
  std::string pendingFacebookActionType;
  std::string pendingFacebookObjectType;
  std::string pendingFacebookObjectTitle;
  int pendingFacebookPhotoIndex = 0;
  std::unique_ptr<FacebookManager> facebookManager;

  // The tweet sheet, the capture and the microblog (ZelvoGameViewControllerSharing.cpp).
  bool twitterAvailable = false;
  // The last capture; its pixels are screenShotBuffer's, shared with whoever shows it.
  CapturedImage screenShot;
  std::unique_ptr<MicroblogClient> weiboEngine;
  // The client's own screens go over it; it lets fingers through to the game.
  std::shared_ptr<View> weiboRootView;

  // The microblog's login flow and the post dialog (ZelvoGameViewControllerMicroblog.cpp).
  static const int kWeiboLoginSuccessAlertTag = 51001;
  void showDialogWithContent(const std::string& text, int dialogueId);
  // The post dialog over the game, with screenShot; needs the key window.
  void weiboSendViewShow();
  void alertDismissed(int tag);
  void engineDidReceiveUserID(MicroblogClient* client, const std::string& userID,
                              const std::string& password) override;
  void engineAlreadyLoggedIn(MicroblogClient* client) override;
  void engineDidLogIn(MicroblogClient* client) override;
  void engineDidFailToLogIn(MicroblogClient* client, const std::string& error) override;
  void engineDidLogOut(MicroblogClient* client) override;
  void engineAuthorizeExpired(MicroblogClient* client) override;
  void sendViewDidFinishSending(WBSendView& sendView) override;
  void sendViewDidFailWithError(WBSendView& sendView, const std::string& error) override;
  void sendViewNotAuthorized(WBSendView& sendView) override;
  void sendViewAuthorizeExpired(WBSendView& sendView) override;
  // The desktop's activity indicator: on while the password login runs.
  bool indicatorAnimating = false;

  // Developer and utility services (ZelvoGameViewControllerDeveloper.cpp).
  CapturedImage getUIImageFromScreen();
  CapturedImage getUIImageFromScreen(bool mirror, bool flipY);
  void tweakerFileUpdated(const std::string& path) override;
  void DropboxResourcesGotFiles(std::vector<std::string> files, const std::string& directory,
                                const std::string& extension) override;
  void goInAppUrl(const std::string& address, bool append);
  std::string getLocalizationString(const std::string& text) const;

  // Lifecycle, orientation and sensors (ZelvoGameViewControllerLifecycle.cpp).
  void suspended();
  void backFromSuspension();
  void regainedForeground();
  void delayMusicResume();
  void didReceiveMemoryWarning();
  // The route is borrowed and tells its changes until the view controller goes.
  void addHeadPhoneListener(AudioRoute* route);
  void audioRouteChanged(const std::string& route);
  const std::string& getPreAudioRouteState() const { return preAudioRouteState; }
  void setPreAudioRouteState(const std::string& route) { preAudioRouteState = route; }
  // A reading in g with the phone's signs.
  void accelerometerDidAccelerate(double x, double y, double z);
  enum InterfaceOrientation {
    IO_Portrait = 1,
    IO_PortraitUpsideDown = 2,
    IO_LandscapeRight = 3,
    IO_LandscapeLeft = 4
  };
  bool shouldAutorotate() const;
  bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation);
  // One bit per accepted orientation, 1 << orientation.
  unsigned supportedInterfaceOrientations();
  // The display turned: the interface follows when the rules accept it.
  void displayOrientationChanged(InterfaceOrientation orientation);

  // Movie playback and the bridge's movie rows (ZelvoGameViewControllerMovies.cpp).
  void playMovieAsset(const std::shared_ptr<MovieAsset>& asset, const std::vector<std::string>& keys);
  // The item's status reports.
  void observeValueForKeyPath(int status);
  void playerItemDidReachEnd();
  void resumeMovie();
  void setMovieTime();
  void setRestartMovie(bool restart) { movieShouldBeRestarted = restart; }
  // One step of the movie's clock, and its picture over the frame; called by drawFrame.
  void updateMovie(float seconds);
  void drawMovie();

  std::unique_ptr<GameMovieView> movieContainerView;
  std::shared_ptr<MoviePlayerItem> mPlayerItem;
  bool movieShouldBeRestarted = false;
  MediaTime movieTimeWhenSuspended;

  bool mIsSuspended = false;
  std::string preAudioRouteState;
  InterfaceOrientation interfaceOrientation = IO_Portrait;

  std::shared_ptr<const std::vector<uint8_t>> screenShotBuffer;

  bool hasRegisteredForPush = false;
  bool gameHasLoaded = false;
  bool iCloudAvailable = false;
  GameCenterClient* gameCenterManager;
  // The one start-up made, when the caller gave none.
  std::unique_ptr<GameCenterManager> ownGameCenterManager;
  std::unique_ptr<ZelvoGameMessageForwarder> messageForwarder;

  GLView* context = nullptr;
  EAGLView* view = nullptr;
  // The shell's own views over the game view (the post dialog); made with the view.
  std::unique_ptr<ViewWindow> keyWindow;
  ZelvoGameAppDelegate* appDelegate = nullptr;
  bool animating = false;
  std::unique_ptr<DisplayLink> displayLink;
  uint64_t prevTime = 0;
  bool initialized = false;
  // Until initializeGame starts no display link can be installed.
  bool bootingUp = true;
  bool shouldAddDropboxHandler = false;
  bool dropboxInitComplete = false;
  std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem> orvtexHandler;
  std::unique_ptr<Zelvo::ScreenLoader> screenLoader;
  AudioRoute* audioRoute = nullptr;

  // Content downloads (ZelvoGameViewControllerContent.cpp), their notifications
  // (ZelvoGameViewControllerContentDownloads.cpp) and the content packs
  // (ZelvoGameViewControllerContentPacks.cpp). Z is the content-download folder.
  static std::string contentDownloadFolder();
  void requestZEPTAssetCatalog();
  void assetManagerServerListDidFinishLoading() override;
  void presentDownloadAlert();
  // The player's answer to the download offer: 0 download, 1 later, 2 not yet.
  void alertViewWillDismissWithButtonIndex(int buttonIndex);
  void downloadZEPTAssets();
  void setZEPTDownloadInterrupted();
  void resursiveSetFilesDoNotBackupPermissions(const std::string& folder);
  void downloadStarted(const Notification& notification);
  void downloadSucceeded(const Notification& notification);
  void downloadFailed(const Notification& notification);
  void downloadCancelled(const Notification& notification);
  void downloadProgress(const Notification& notification);
  static bool getIsRillmoorDemoAssetManagerNotification(const Notification& notification);
  static bool getIsVoiceOverAssetManagerNotification(const Notification& notification);
  static bool getIsLevelOfWeekAssetManagerNotification(const Notification& notification);
  static bool getIsDiscountStoreAssetManagerNotification(const Notification& notification);
  void addLOTWFilePaths(const std::string& zeptPath);
  void deletePartiallyDownloadedFileAtPath(const std::string& path);
  void runLOTWUpdateScript(const std::string& assetName);
  // The download queues' share of the application's lifecycle.
  void contentDownloadsLifecycle(LifecycleEvent event);

  std::unique_ptr<AssetCatalogClient> assetManager;
  bool buildAssetCatalog = false;
  bool successfullyQueriedZept = false;
  bool deviceWasLocked = false;
  int numDownloads = 0;
  int currentDownloadCount = 0;
  // Byte counts are 64-bit: one record may list up to 4 GiB, and a batch adds several.
  int64_t totalBytesDownloaded = 0;
  int totalNumDownloads = 0;
  int returnedDownloads = 0;
  // The batch's one end message and whether none of its downloads failed or was cancelled.
  bool batchSucceeded = true;
  bool batchEndSent = false;
  std::string localCatalogSavePath;
  int64_t numBytesForDownload = 0;
  std::unique_ptr<RillmoorDemoAssetManager> rillmoorDemoAssetManager;
  std::unique_ptr<VoiceAssetManager> voiceOverAssetManager;
  std::unique_ptr<LevelOfWeekAssetManager> lotwAssetManager;
  std::unique_ptr<DiscountStoreAssetManager> discountStoreAssetManager;
  // End of the content downloads' members.
  // The referral store (ZelvoGameViewControllerReferralStore.cpp) and the linked cloud folder
  // (ZelvoGameViewControllerCloudFolder.cpp).
  void goReferralStore();
  // The offline store page's placeholders for the store's content host and the support page.
  static std::string fillReferralStorePage(std::string text, const std::string& contentHost,
                                           const std::string& supportURL);
  void referralStoreViewControllerDidFinish(KVRReferralStoreViewController& store) override;
  KVRReferralStoreDeviceInfo::Facts referralStoreDeviceFacts() const;
  // Makes dropboxResource over Services::cloudFolder when one is given.
  void linkCloudFolder();
  void DropboxResourcesInitSuccess(DropboxResources* resources) override;
  void DropboxResourcesInitFailOrCancel(DropboxResources* resources) override;
  // The start-up step: the cloud folder's handler ahead of the bundle's when the link came.
  void addCloudFolderHandler();
  std::unique_ptr<KVRReferralStoreViewController> referralStore;
  std::unique_ptr<ReferralStorePresenter> referralStorePresenter;
  std::unique_ptr<DropboxResources> dropboxResource;
  bool cloudFolderHandlerAdded = false;
  // Without a linked folder, the data folder's stand-in takes the editors' uploads.
  std::unique_ptr<StandInCloudFolder> standInCloudFolder;

private:
  static const DispatchRow kDispatchTable[];
  static const size_t kDispatchRowCount;

  void answer(int id, const Orvane::PropertyList& properties);
  bool bundleValue(const char* key, std::string& value) const;
  bool openLink(const std::string& address);
  static bool asksAboutCloudSync(const Orvane::Message& message);

  void achievementUnlocked(const Orvane::Message& message);
  void showPlatformAchievements(const Orvane::Message& message);
  void analyticsEvent(const Orvane::Message& message);
  void dialogueYes(const Orvane::Message& message);
  void dialogueNo(const Orvane::Message& message);
  void querySiblingApp(const Orvane::Message& message);
  void queryVersion(const Orvane::Message& message);
  void queryBuildInfo(const Orvane::Message& message);
  void authenticatePlatformPlayer(const Orvane::Message& message);
  void registerPush(const Orvane::Message& message);
  void registerCloudNotifications(const Orvane::Message& message);
  void openNamedURL(const Orvane::Message& message);
  void queryNetwork(const Orvane::Message& message);
  void syncPlayerData(const Orvane::Message& message);
  void languageChanged(const Orvane::Message& message);
  void pullCloudPlayerData(const Orvane::Message& message);
  void queryCloudAvailable(const Orvane::Message& message);
  void clearCloudDataRequest(const Orvane::Message& message);
  void ping(const Orvane::Message& message);
  void quitApplication(const Orvane::Message& message);
  void queryDatabaseUpdateSteps(const Orvane::Message& message);
  void runDatabaseUpdateStep(const Orvane::Message& message);
  void verifyDatabaseKey(const Orvane::Message& message);
  void resetDatabase(const Orvane::Message& message);
  void tellDatabaseTrouble(bool unwritable);
  void listDeveloperFiles(const Orvane::Message& message);
  void saveDeveloperFile(const Orvane::Message& message);
  void reloadDeveloperFiles(const Orvane::Message& message);
  void queryDeveloperLink(const Orvane::Message& message);
  void unlinkDeveloperFolder(const Orvane::Message& message);
  void showReferralStore(const Orvane::Message& message);
  bool referralStoreResource(const std::string& name, const std::string& type, std::string& text) const;
  void showInterstitialAd(const Orvane::Message& message);
  void hideAdsRequest(const Orvane::Message& message);
  void openInAppURL(const Orvane::Message& message);
  void queryAdHeight(const Orvane::Message& message);
  void queryTimeUntil(const Orvane::Message& message);
  void showAdsRequest(const Orvane::Message& message);
  void centerAdView(const Orvane::Message& message);
  void playMovie(const Orvane::Message& message);
  void stopMovie(const Orvane::Message& message);
  void shrinkMovie(const Orvane::Message& message);
  void resumeMovieRequest(const Orvane::Message& message);
  void initContentDownloads(const Orvane::Message& message);
  void checkContentCatalog(const Orvane::Message& message);
  void queryDownloadAvailable(const Orvane::Message& message);
  void offerContentDownload(const Orvane::Message& message);
  void queryDemoDownloaded(const Orvane::Message& message);
  void downloadDemoAsset(const Orvane::Message& message);
  void stopDownloads(const Orvane::Message& message);
  void mapLocalizedVoice(const Orvane::Message& message);
  void stopVoiceDownloads(const Orvane::Message& message);
  void startLevelOfWeekDownloads(const Orvane::Message& message);
  void startDiscountStoreDownloads(const Orvane::Message& message);
  void observeDownloads();
  void writeSchedule(const char* eventName, long long value);
  void completeBatch();
  void endBatch();
  void mainContentSucceeded(const AssetCatalogClient::Asset& asset);
  void mainContentEnded(const AssetCatalogClient::Asset& asset, bool failed);
  void installPack(const AssetCatalogClient::Asset& asset, bool levelOfWeek);
  // False when the script was refused or unreadable; nothing of it is kept then.
  bool runPackScript(const std::string& script);
  void queryTwitterAvailable(const Orvane::Message& message);
  void postTweet(const Orvane::Message& message);
  void queryFacebookAvailable(const Orvane::Message& message);
  void queryFacebookLogin(const Orvane::Message& message);
  void facebookLogin(const Orvane::Message& message);
  void facebookLogout(const Orvane::Message& message);
  void facebookShareDialog(const Orvane::Message& message);
  void facebookQueryPackage(const Orvane::Message& message);
  void facebookFetchLikes(const Orvane::Message& message);
  void facebookFetchAlbums(const Orvane::Message& message);
  void facebookLikeItem(const Orvane::Message& message);
  void facebookPublishAction(const Orvane::Message& message);
  void saveScreenshot(const Orvane::Message& message);
  void weiboShare(const Orvane::Message& message);
  void forceFacebookLoginState(const Orvane::Message& message);
  void answerAvailability(int id, bool available);
  void answerLoginState(bool loggedIn);
  // What 1100, 1101 and 1103 do once the level is known or not.
  enum LevelLookup { LL_FetchLikes, LL_CacheOnly, LL_Like };
  void lookUpLevel(const Orvane::Message& message, LevelLookup purpose);
  void rememberLike(const std::string& levelID, const std::string& levelPackID);
  // viaFlipY: the 1148 capture, through getUIImageFromScreen(NO, YES).
  void replaceScreenShot(bool viaFlipY);
  void writeScreenShotFile();
  void shareToMicroblog(bool viaFlipY);
  void createWeiboEngine();
  void suspendMovie();
  bool movieViewShown() const;
  GameMovieView& movieView();
  void dropMovieLoad();
  void movieLoaded(const std::shared_ptr<MovieAsset>& asset);
  void movieUnplayable(const std::string& path, const std::string& reason);
  void imageDownloaded(const std::string& address, bool ok, const std::string& error,
                       std::vector<uint8_t>& body);
  CapturedImage capture(bool bgra, bool flipY, bool mirror);

  void setUpScreenCoordinates();
  void setUpContentFolders();
  void addUserStorePaths();
  void registerScreenLoader();
  void goIntroTitle();
  void createGameCenterManager();
  void createFacebookManager();
  void broadcastLoginState();
  bool facebookLoggedIn() const;
  void albumsArrived(const nlohmann::json& rows);
  void photosArrived(const nlohmann::json& rows);
  void albumForActionArrived(const nlohmann::json& rows);
  void photoForActionArrived(const nlohmann::json& rows);
  void endPendingLike();
  void loadDownloadedTables(const std::string& folder);
  void loadLocalizationScriptCallback(void*) { loadLocalizationScript(); }
  void requestZEPTAssetCatalogCallback(void*) { requestZEPTAssetCatalog(); }

  // The asset whose values are loading, polled on the run loop's turns.
  std::shared_ptr<MovieAsset> mLoadingAsset;
  std::unique_ptr<TurnSource> mMovieLoadPoller;
  // Counts play and stop requests: a seek of an earlier request starts nothing.
  unsigned mMovieRequest = 0;
  Services mServices;
  StartupSettings mStartup;
  int mAnimationFrameInterval = 1;
  bool mGameInitialized = false;
  // The player hears once per run that progress cannot be stored, and once that it started anew.
  bool mToldDatabaseUnwritable = false;
  bool mToldDatabaseReplaced = false;
  // The network step's service over mServices.reachability and its notification observer.
  std::unique_ptr<DesktopReachability> mReachabilityService;
  uint64_t mReachabilityObserver = 0;
  std::vector<NotificationCenter::ObserverId> mDownloadObservers;
  // Unbound when the view controller goes: the stack keeps its loaders to the end of the program.
  Orvane::SharedPtr<Orvane::MemberCallback<Zelvo::ScreenLoader>> mScreenLoaderCallback;
  // Bound to this object for the push client; unbound when the view controller goes.
  Orvane::SharedPtr<Orvane::MemberCallback<ZelvoGameViewController>> mPushFailure;
};

}  // namespace ZelvoPlatform
