// The shell's side of the broadcast protocol: messageRx looks a message up in the dispatch
// table, performs the platform service, broadcasts the answer before it returns, and reports
// whether the message is handled (then no screen sees it). The platform services are borrowed;
// the message forwarder is owned and made by createMessageForwarder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Containers/Callback.h"
#include "Containers/MemberCallback.h"
#include "Containers/SharedPtr.h"
#include "IO/FH_ZipFileSystem.h"
#include "ScreenManagement/Message.h"
#include "Screens/ScreenLoader.h"
#include "shell/DeviceLocale.h"
#include "shell/DisplayLink.h"
#include "shell/GameDatabaseOperations.h"
#include "shell/NamedLinks.h"
#include "shell/ZelvoGameMessageForwarder.h"

namespace Zelvo {
class CloudSync;
}

namespace ZelvoPlatform {

class AnalyticsClient;
class EAGLView;
class GLView;
class RunLoop;
class UserDefaults;
class ZelvoGameAppDelegate;
class BundleInfo;
class Device;
class GameCenterClient;
class LinkOpener;
class PushClient;
class ReachabilityClient;

class ZelvoGameViewController : public GameDatabaseOperations {
public:
  // What the bridge calls. A missing service (null) gives its request the negative answer.
  struct Services {
    LinkOpener* linkOpener = nullptr;
    PushClient* pushClient = nullptr;
    Device* device = nullptr;
    const BundleInfo* bundleInfo = nullptr;
    NamedLinks links;
    GameCenterClient* gameCenterManager = nullptr;
    AnalyticsClient* analytics = nullptr;
    ReachabilityClient* reachability = nullptr;
    Zelvo::CloudSync* cloudSync = nullptr;
    // Reloads the text tables of the current language.
    Orvane::SharedPtr<Orvane::Callback> localizationLoader;
  };

  // What start-up takes from the process: the Library and bundle content folders, the run loop
  // the display link goes on, the device's language, and a fixed seed in place of the time.
  struct StartupSettings {
    std::string libraryFolder;
    std::string contentFolder;
    RunLoop* runLoop = nullptr;
    DeviceLocale locale;
    bool seedGiven = false;
    unsigned seed = 0;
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

  void didFailToRegisterForRemoteNotificationsCallback(void* error);

  bool hasRegisteredForPush = false;
  bool gameHasLoaded = false;
  bool iCloudAvailable = false;
  GameCenterClient* gameCenterManager;
  std::unique_ptr<ZelvoGameMessageForwarder> messageForwarder;

  GLView* context = nullptr;
  EAGLView* view = nullptr;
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
  void queryDatabaseUpdateSteps(const Orvane::Message& message);
  void runDatabaseUpdateStep(const Orvane::Message& message);
  void verifyDatabaseKey(const Orvane::Message& message);
  void resetDatabase(const Orvane::Message& message);

  void setUpScreenCoordinates();
  void setUpContentFolders();
  void addUserStorePaths();
  void registerScreenLoader();
  void goIntroTitle();
  void loadDownloadedTables(const std::string& folder);
  void loadLocalizationScriptCallback(void*) { loadLocalizationScript(); }

  Services mServices;
  StartupSettings mStartup;
  int mAnimationFrameInterval = 1;
  bool mGameInitialized = false;
  // Unbound when the view controller goes: the stack keeps its loaders to the end of the program.
  Orvane::SharedPtr<Orvane::MemberCallback<Zelvo::ScreenLoader>> mScreenLoaderCallback;
  // Bound to this object for the push client; unbound when the view controller goes.
  Orvane::SharedPtr<Orvane::MemberCallback<ZelvoGameViewController>> mPushFailure;
};

}  // namespace ZelvoPlatform
