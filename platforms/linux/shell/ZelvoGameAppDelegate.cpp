/*
 * Takes the application through launch and teardown. Launch records whether this is the first run,
 * makes the owned controller the root, and starts analytics before posting the launch
 * notification, so a client started there already exists. The destructor waits for the audience
 * thread before it stops analytics.
 */
#include "shell/ZelvoGameAppDelegate.h"

#include <utility>

#include "KVXAnalytics.h"

namespace ZelvoPlatform {

namespace {
// Spelled so in every installed game's defaults.
const char* const kEverLaunched = "everLanuched";
const char* const kFirstLaunch = "firstLaunch";
}  // namespace

ZelvoGameAppDelegate::ZelvoGameAppDelegate(UserDefaults& defaults,
                                           std::unique_ptr<ZelvoGameViewController> controller)
    : viewController(std::move(controller)), mDefaults(defaults) {}

ZelvoGameAppDelegate::~ZelvoGameAppDelegate() {
  waitForAudienceMeasurement();
  stopAnalytics();
}

bool ZelvoGameAppDelegate::didFinishLaunching() {
  startLaunchClients();
  // The first run finds no kEverLaunched and sets both flags; later runs turn kFirstLaunch off.
  if (mDefaults.boolForKey(kEverLaunched)) {
    mDefaults.setBool(kFirstLaunch, false);
  } else {
    mDefaults.setBool(kFirstLaunch, true);
    mDefaults.setBool(kEverLaunched, true);
  }
  mDefaults.synchronize();
  resetRootViewController();
  startAnalytics();
  initialBootup = true;
  startLateLaunchClients();
  postLifecycleNotification(KVXAnalytics::kDidFinishLaunchingNotification);
  return true;
}

}  // namespace ZelvoPlatform
