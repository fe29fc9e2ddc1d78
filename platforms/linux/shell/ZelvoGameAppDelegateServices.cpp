// The application delegate's outside services: the clients it starts at launch, links, push
// notifications, audience measurement and the per-installation identifier.
#include <sys/random.h>

#include <cstdio>

#include "Utilities/Logger.h"
#include "services/ServiceClients.h"
#include "shell/ZelvoGameAppDelegate.h"

namespace ZelvoPlatform {

namespace {

// Identifiers already stored are found by this key; with another key every installation would get
// a new one.
const char* const kUserUUIDKey = "QOVAN_USER_UUID";
const int kMaxOfflineCrashReports = 10;
const int kApplicationActive = 0;

// A random (version 4) UUID in its text form; empty when the system gives no random bytes.
std::string makeUUID() {
  unsigned char bytes[16];
  // A short read counts as failure too, so no identifier is built from partly filled bytes.
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return std::string();
  // The high half of byte 6 holds the version: 0xAB becomes 0x4B, so the third group starts with
  // 4.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  // The top two bits of byte 8 hold the variant: 0xFF becomes 0xBF, so the fourth group starts
  // with 8, 9, A or B.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  // 32 hex digits, 4 hyphens and the closing zero make 37.
  char text[37];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

}  // namespace

// Before the first-launch flags: attribution and campaign analytics.
void ZelvoGameAppDelegate::startLaunchClients() {
  if (mLaunch.clients == nullptr) return;
  mLaunch.clients->startAttributionTracker(mLaunch.settings.attributionAppId, "YEN", "0", "0");
  mLaunch.clients->activateCampaignAnalytics(mLaunch.settings.campaignAppKey);
}

// After the root view controller: crash reporting, then push.
void ZelvoGameAppDelegate::startLateLaunchClients() {
  // The two services are independent: without clients, push is still set up.
  if (mLaunch.clients != nullptr)
    mLaunch.clients->enableCrashReporter(mLaunch.settings.crashAppId, kMaxOfflineCrashReports);
  if (mLaunch.push == nullptr) return;
  PushClient::Configuration configuration;
  configuration.developmentKey = mLaunch.settings.pushDevelopmentKey;
  configuration.developmentSecret = mLaunch.settings.pushDevelopmentSecret;
  configuration.productionKey = mLaunch.settings.pushProductionKey;
  configuration.productionSecret = mLaunch.settings.pushProductionSecret;
  configuration.inProduction = true;
  // The client receives its keys here, ahead of the badge and enable calls.
  mLaunch.push->takeOff(configuration);
  mLaunch.push->resetBadge();
  mLaunch.push->enablePush();
}

// Also false when there is no view controller yet, so the caller sees the link as not taken.
bool ZelvoGameAppDelegate::handleOpenURL(const std::string& link) {
  return viewController != nullptr && viewController->handleURL(link);
}

void ZelvoGameAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) {
  if (mLaunch.push != nullptr) mLaunch.push->registerDeviceToken(token);
}

void ZelvoGameAppDelegate::didFailToRegisterForRemoteNotifications(const std::string& reason) {
  if (viewController == nullptr) return;
  // The callback takes a void pointer and casts it back to this type, so nothing else may be
  // passed. The object lives only for the call.
  PushClient::RegistrationError error;
  error.reason = reason;
  viewController->didFailToRegisterForRemoteNotificationsCallback(&error);
}

void ZelvoGameAppDelegate::didReceiveRemoteNotification(const PushClient::Notification& notification,
                                                        int applicationState) {
  if (mLaunch.push != nullptr) {
    mLaunch.push->handleNotification(notification, applicationState);
    mLaunch.push->resetBadge();
  }
  // The push client gets the notification in any application state; the view controller gets it
  // only while the game is active.
  if (applicationState == kApplicationActive && viewController != nullptr)
    viewController->didReceiveRemoteNotificationInGame(notification);
}

void ZelvoGameAppDelegate::submitPushCompleted(bool ok) {
  // A failed submission leaves the flag alone; the registration failure callback is what clears
  // it.
  if (ok && viewController != nullptr) viewController->hasRegisteredForPush = true;
}

void ZelvoGameAppDelegate::initAudienceMeasurement() {
  // Assigning to a std::thread that is still joinable ends the program, so the previous run is
  // joined first. The caller waits here until that run is over.
  waitForAudienceMeasurement();
  if (mLaunch.clients == nullptr) return;
  // The thread works on the client pointer and its own copy of the settings and never touches the
  // delegate. The clients must outlive it.
  ServiceClients* clients = mLaunch.clients;
  const ServiceSettings settings = mLaunch.settings;
  mAudienceThread = std::thread([clients, settings] {
    clients->setAudienceAppName(settings.displayName);
    clients->notifyAudienceStart(settings.audienceCustomerId, settings.audienceSecret);
  });
}

void ZelvoGameAppDelegate::waitForAudienceMeasurement() {
  // Joining a thread that was never started or is already joined throws; the test makes repeated
  // calls harmless.
  if (mAudienceThread.joinable()) mAudienceThread.join();
}

std::string ZelvoGameAppDelegate::getGlobalUUID(UserDefaults& defaults) {
  const std::string stored = defaults.stringForKey(kUserUUIDKey);
  if (!stored.empty()) return stored;
  const std::string uuid = makeUUID();
  // Nothing is stored on failure, so the next call tries again and the caller must cope with an
  // empty identifier.
  if (uuid.empty()) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "no random bytes for the installation identifier\n");
    return uuid;
  }
  // Stored and synchronized before it is returned, so that later runs find the same identifier.
  defaults.setString(kUserUUIDKey, uuid);
  defaults.synchronize();
  return uuid;
}

}  // namespace ZelvoPlatform
