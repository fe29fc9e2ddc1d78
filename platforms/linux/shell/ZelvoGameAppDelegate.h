// The application delegate: at launch it keeps the two first-launch flags in the user defaults
// and installs the view controller as the window's root; it owns the view controller. The
// window is the view's surface, owned by the shell.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "services/PushClient.h"
#include "services/ServiceSettings.h"
#include "shell/AnalyticsUserDefaults.h"
#include "shell/GLView.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameViewController.h"

class KVXBackendConnection;
class KVXBackendResponse;

namespace ZelvoPlatform {

class ServiceClients;
class BundleInfo;
class Device;
class ReachabilityClient;

class ZelvoGameAppDelegate {
public:
  ZelvoGameAppDelegate(UserDefaults& defaults, std::unique_ptr<ZelvoGameViewController> viewController);
  ~ZelvoGameAppDelegate();

  // The outside service clients the launch starts (borrowed; a missing one is skipped).
  struct LaunchServices {
    ServiceClients* clients = nullptr;
    PushClient* push = nullptr;
    ServiceSettings settings;
    // The maker's analytics: started at launch only when asked for, with these facts (borrowed).
    bool startsAnalytics = false;
    const Device* device = nullptr;
    const BundleInfo* bundleInfo = nullptr;
    const ReachabilityClient* reachability = nullptr;
  };
  void setLaunchServices(const LaunchServices& services) { mLaunch = services; }

  // The launch callback; always true.
  bool didFinishLaunching();
  void switchRootViewController(ZelvoGameViewController* controller) { mRootViewController = controller; }
  void resetRootViewController() { mRootViewController = viewController.get(); }
  ZelvoGameViewController* rootViewController() const { return mRootViewController; }
  UserDefaults& userDefaults() { return mDefaults; }

  // The lifecycle (ZelvoGameAppDelegateLifecycle.cpp). An event repeated without the one that
  // leaves its state is dropped with a line; one out of the usual order runs, with a line.
  void handleLifecycleEvent(LifecycleEvent event);
  void applicationWillResignActive();
  void applicationDidEnterBackground();
  void applicationWillEnterForeground();
  void applicationDidBecomeActive();
  void applicationWillTerminate();

  // Links that open the application.
  bool handleOpenURL(const std::string& link);
  // Push notifications.
  void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token);
  void didFailToRegisterForRemoteNotifications(const std::string& reason);
  // applicationState: 0 active, 1 inactive, 2 in the background.
  void didReceiveRemoteNotification(const PushClient::Notification& notification, int applicationState);
  // The backend's answer to a device-token submission.
  void submitPushCompleted(bool ok);

  // The maker's analytics and backend calls (ZelvoGameAppDelegateAnalytics.cpp). Nothing in the
  // game asks for the log level or a token submission; both release their connection when answered.
  void startAnalytics();
  // The client the launch started goes with the delegate, whose defaults it reads.
  void stopAnalytics();
  void postLifecycleNotification(const char* name);
  void initAnalyticsLoggingLevel();
  void analyticsGetLogLevelResponse(const std::shared_ptr<KVXBackendResponse>& call);
  void submitDeviceTokenInformation(const std::string& deviceToken);
  void submitPushCompleted(const std::shared_ptr<KVXBackendResponse>& call);
  // Each activation: on a background thread, joined before the next one starts and at the end.
  void initAudienceMeasurement();
  void waitForAudienceMeasurement();
  // The per-installation identifier, made on first use and kept in the user defaults.
  static std::string getGlobalUUID(UserDefaults& defaults);
  void requestPostInterstitial() { initialBootup = false; }
  bool showingInterstitial() const { return false; }
  // Web-view and ad hooks. No web view of the desktop has the delegate as its delegate.
  void webViewDidFinishLoad();
  void webViewDidFailLoadWithError() {}
  void dismiss() {}

  std::unique_ptr<ZelvoGameViewController> viewController;
  bool initialBootup = false;

private:
  void startLaunchClients();
  void startLateLaunchClients();

  UserDefaults& mDefaults;
  LaunchServices mLaunch;
  std::thread mAudienceThread;
  ZelvoGameViewController* mRootViewController = nullptr;
  // The maker's analytics library's view of the defaults, and the two backend calls' connections.
  std::unique_ptr<AnalyticsUserDefaults> mAnalyticsDefaults;
  std::shared_ptr<KVXBackendConnection> mLogLevelConnection;
  std::shared_ptr<KVXBackendConnection> mPushConnection;
  // Inactive until the first activation.
  enum AppState { AS_Active, AS_Inactive, AS_Background, AS_Terminated };
  AppState mAppState = AS_Inactive;
};

}  // namespace ZelvoPlatform
