// The platform's lifecycle events, passed to the view controller in the platform's order.
#include "game/GameMessages.h"
#include "KVXAnalytics.h"
#include "ScreenManagement/BroadcastManager.h"
#include "Utilities/Logger.h"
#include "shell/ZelvoGameAppDelegate.h"

namespace ZelvoPlatform {

namespace {

// Indexed by mAppState when a warning is logged, so the words must stay in the order of the
// AppState values.
const char* const kStateNames[] = {"active", "inactive", "in the background", "ended"};

void broadcast(int id) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, Orvane::PropertyList()));
}

}  // namespace

// Looks the event up in a table of transitions, moves mAppState, runs the handler and then tells
// the content downloads. A memory warning, or an event that is ignored, never gets as far as the
// downloads.
void ZelvoGameAppDelegate::handleLifecycleEvent(LifecycleEvent event) {
  struct Step {
    const char* name;
    AppState from;
    AppState to;
    void (ZelvoGameAppDelegate::*handler)();
  };
  // The event's numeric value is the row index, so the rows must follow the order of
  // LifecycleEvent. MemoryWarning has no row and has to return before the lookup.
  static const Step kSteps[] = {
      {"resign active", AS_Active, AS_Inactive, &ZelvoGameAppDelegate::applicationWillResignActive},
      {"enter background", AS_Inactive, AS_Background, &ZelvoGameAppDelegate::applicationDidEnterBackground},
      {"enter foreground", AS_Background, AS_Inactive, &ZelvoGameAppDelegate::applicationWillEnterForeground},
      {"become active", AS_Inactive, AS_Active, &ZelvoGameAppDelegate::applicationDidBecomeActive},
      {"terminate", AS_Active, AS_Terminated, &ZelvoGameAppDelegate::applicationWillTerminate},
  };
  if (event == LifecycleEvent::MemoryWarning) {
    if (viewController) viewController->didReceiveMemoryWarning();
    return;
  }
  const Step& step = kSteps[static_cast<int>(event)];
  // A repeated event does nothing: a second "enter background" finds mAppState already at
  // AS_Background. Nothing runs after termination either.
  if (mAppState == step.to || mAppState == AS_Terminated) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "%s while %s: ignored\n", step.name,
                           kStateNames[mAppState]);
    return;
  }
  // An unexpected starting state is logged but the step still runs: "enter background" straight
  // from active goes to the background without the resign handler. Terminate may come from any
  // living state, so it gives no warning.
  if (mAppState != step.from && event != LifecycleEvent::Terminate)
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "%s while %s\n", step.name, kStateNames[mAppState]);
  // Set before the handler runs, so the same event raised from inside the handler is ignored.
  mAppState = step.to;
  (this->*step.handler)();
  if (viewController) viewController->contentDownloadsLifecycle(event);
}

// The view controller is suspended before the broadcast, so receivers hear of it once that is
// done.
void ZelvoGameAppDelegate::applicationWillResignActive() {
  if (!viewController) return;
  viewController->suspended();
  broadcast(Zelvo::MSG_APP_SUSPENDED);
}

// The analytics notification goes out even without a view controller. Player data is sent before
// the cloud notifications are dropped.
void ZelvoGameAppDelegate::applicationDidEnterBackground() {
  postLifecycleNotification(KVXAnalytics::kDidEnterBackgroundNotification);
  if (!viewController) return;
  viewController->updateLocalPlayerDataAndSendToCloud();
  viewController->unregisteriCloudNotifications();
}

void ZelvoGameAppDelegate::applicationWillEnterForeground() {
  postLifecycleNotification(KVXAnalytics::kWillEnterForegroundNotification);
  if (!viewController) return;
  viewController->backFromSuspension();
  viewController->getRemotePlayerData();
}

// No call center on a desktop: no call observer.
void ZelvoGameAppDelegate::applicationDidBecomeActive() {
  if (!viewController) return;
  // A return from the background passes through "enter foreground" first, so backFromSuspension
  // runs twice on that path and once after a mere loss of focus.
  viewController->backFromSuspension();
  viewController->startAnimationIfOnTop();
  viewController->regainedForeground();
  broadcast(Zelvo::MSG_APP_RESUMED);
  initAudienceMeasurement();
}

// Once boot-up has ended, a loaded page is what shows: the game's frames stop under it.
void ZelvoGameAppDelegate::webViewDidFinishLoad() {
  if (!initialBootup && viewController) viewController->stopAnimation();
}

void ZelvoGameAppDelegate::applicationWillTerminate() {
  postLifecycleNotification(KVXAnalytics::kWillTerminateNotification);
  if (viewController) viewController->stopAnimation();
}

}  // namespace ZelvoPlatform
