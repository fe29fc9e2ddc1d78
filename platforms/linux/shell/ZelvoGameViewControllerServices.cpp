// The bridge's system services: achievements, analytics, application information, push
// registration, the cloud rows, links, network status, language reload and the ping.
#include <cstdio>
#include <string>

#include "player/CloudSync.h"
#include "game/DialogueID.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "foundation/AnalyticsClient.h"
#include "services/AlertPresenter.h"
#include "services/BundleInfo.h"
#include "services/Device.h"
#include "services/GameCenterClient.h"
#include "services/LinkAddress.h"
#include "foundation/LinkOpener.h"
#include "services/PushClient.h"
#include "foundation/ReachabilityClient.h"
#include "shell/EAGLView.h"
#include "shell/MessageArguments.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

namespace {

// Serves the game's requests to the system: each handler takes a message, calls the service behind
// it and, where the game expects a result, sends one back through answer. Most services are
// optional pointers, and a missing one leads to a negative or empty answer or to no action.
// Numbers in a message are read through MessageArguments, which reports whether the key held a
// usable one. The cloud rows share the player-data methods, so loading, the sync dialogue and an
// explicit pull all end in getRemotePlayerData.
const char* const kZelvoGameViewControllerServicesTag = "ZDL";
const char* const kSiblingApp = "gelrider3://areyouthere";
const char* const kSiblingAppLite = "gelrider3lite://areyouthere";
// The vendor identifier exists from this system version on (exclusive).
const double kVendorIdentifierVersion = 6.0;
const int kPushTypes = PushClient::PNT_Badge | PushClient::PNT_Sound | PushClient::PNT_Alert;

// Flags travel as the integers 1 and 0, not as booleans.
Orvane::PropertyList flagList(const char* key, bool on) {
  Orvane::PropertyList list;
  list.setValueForKey(key, Orvane::Property(on ? 1 : 0));
  return list;
}

// Long form only when "verbose" is there and reads 1.
bool wantsLongForm(const Orvane::Message& message) {
  int verbose = 0;
  return MessageArguments::intForKey(message.mProperties, Zelvo::KEY_VERBOSE, verbose) && verbose == 1;
}

// Puts value under key, in place when the key is already there.
void put(AnalyticsClient::Context& context, const std::string& key, const std::string& value) {
  // A linear search that keeps the fields in order of first appearance and gives a key one entry,
  // the later value winning.
  for (auto& field : context) {
    if (field.first == key) {
      field.second = value;
      return;
    }
  }
  context.emplace_back(key, value);
}

}  // namespace

typedef ZelvoGameViewController VC;

bool VC::asksAboutCloudSync(const Orvane::Message& message) {
  int id = 0;
  // A message with no dialogue id is not about cloud sync, so yes and no from other dialogues pass
  // without effect.
  return MessageArguments::intForKey(message.mProperties, Zelvo::KEY_DIALOGUE_ID, id) &&
         id == Zelvo::DID_CloudSync;
}

bool VC::bundleValue(const char* key, std::string& value) const {
  // Without bundle information value is left alone, so callers that start with an empty string end
  // up with one.
  return mServices.bundleInfo != nullptr && mServices.bundleInfo->objectForInfoDictionaryKey(key, value);
}

// An address that is no link (an empty setting among them) is one that cannot be opened.
bool VC::openLink(const std::string& address) {
  if (LinkAddress::schemeOf(address).empty() || mServices.linkOpener == nullptr) return false;
  return mServices.linkOpener->openURL(address);
}

void VC::achievementUnlocked(const Orvane::Message& message) {
  const Orvane::Property* identifier = message.mProperties.getValueForKey(Zelvo::KEY_ACH_IDENTIFIER);
  float percent = 0.0f;
  // Both ends of the range count, so 0 and 100 are accepted. A refused message reaches neither the
  // achievement service nor the analytics.
  if (identifier == nullptr ||
      !MessageArguments::floatForKey(message.mProperties, Zelvo::KEY_ACH_PERCENT, percent) ||
      percent < 0.0f || percent > 100.0f) {
    Orvane::Logger::printf(kZelvoGameViewControllerServicesTag, Orvane::Logger::WARN,
                           "achievement message without an identifier or a percentage\n");
    return;
  }
  if (gameCenterManager != nullptr) {
    GameCenterAchievement* achievement =
        gameCenterManager->getAchievementForIdentifier(identifier->asString());
    gameCenterManager->reportAchievement(achievement, percent);
  }
  // Sent whether or not there is an achievement manager.
  Orvane::PropertyList event;
  event.setValueForKey(Zelvo::KEY_METHOD, Orvane::Property(Zelvo::ANALYTICS_GAME_ACTION));
  event.setValueForKey(Zelvo::KEY_CONTEXT, Orvane::Property("achievement"));
  event.setValueForKey(Zelvo::KEY_ACTION, Orvane::Property("unlock"));
  event.setValueForKey(Zelvo::KEY_TYPE, Orvane::Property(identifier->asString()));
  answer(Zelvo::MSG_ANALYTICS_EVENT, event);
}

void VC::showPlatformAchievements(const Orvane::Message& /*message*/) {
  // The unavailable answer covers a missing manager and a player who is not signed in. A view that
  // fails to open further down is logged and not answered.
  if (gameCenterManager == nullptr || !gameCenterManager->IsPlayerAuthenticated()) {
    answer(Zelvo::MSG_PLATFORM_ACHIEVEMENTS_UNAVAILABLE, Orvane::PropertyList());
    return;
  }
  if (!gameCenterManager->presentAchievementsView())
    Orvane::Logger::printf(kZelvoGameViewControllerServicesTag, Orvane::Logger::WARN,
                           "the achievements view could not be made\n");
}

void VC::analyticsEvent(const Orvane::Message& message) {
  const Orvane::Property* method = message.mProperties.getValueForKey(Zelvo::KEY_METHOD);
  if (mServices.analytics == nullptr || method == nullptr) return;
  AnalyticsClient::Context context;
  for (const auto& entry : message.mProperties) {
    // The whole message becomes the context, the method among its fields, with each value turned
    // into text.
    put(context, entry.first, entry.second.asString());
    // The test is on the value and not on the key: a property of whatever name that reads as the
    // in-app currency action adds the player's identifier.
    if (entry.second.asString() != Zelvo::ANALYTICS_IN_APP_CURRENCY_ACTION || mServices.device == nullptr)
      continue;
    std::string identifier;
    if (MessageArguments::leadingNumber(mServices.device->systemVersion()) > kVendorIdentifierVersion &&
        mServices.device->identifierForVendor(identifier))
      put(context, Zelvo::KEY_PLAYER_ID, identifier);
  }
  mServices.analytics->logAnalyticsEvent(method->asString(), context);
}

void VC::dialogueYes(const Orvane::Message& message) {
  if (!asksAboutCloudSync(message)) return;
  // Stored before the fetch, so the setting is already on while the remote data is being asked
  // for.
  Zelvo::GameSettings::setCloudSyncSetting(true);
  getRemotePlayerData();
}

void VC::dialogueNo(const Orvane::Message& message) {
  if (asksAboutCloudSync(message)) Zelvo::GameSettings::setCloudSyncSetting(false);
}

// The second link is asked about only when the first cannot be opened.
void VC::querySiblingApp(const Orvane::Message& /*message*/) {
  LinkOpener* opener = mServices.linkOpener;
  // No opener means that nothing can be asked, and the app is reported as not installed.
  const bool installed =
      opener != nullptr && (opener->canOpenURL(kSiblingApp) || opener->canOpenURL(kSiblingAppLite));
  answer(Zelvo::MSG_SIBLING_APP_STATE, flagList(Zelvo::KEY_INSTALLED, installed));
}

void VC::queryVersion(const Orvane::Message& message) {
  std::string version, build, date;
  bundleValue(BundleInfo::kBundleVersion, version);
  bundleValue(BundleInfo::kBuildNumber, build);
  bundleValue(BundleInfo::kBuildDate, date);
  // The long form of version 1.2 and build 345 begins "v1.2 BUILD 345", with the date in brackets;
  // the short form is "1.2". A value the bundle lacks stays empty and leaves its gap in the text.
  const std::string text =
      wantsLongForm(message) ? "v" + version + " BUILD " + build + " (" + date + ")" : version;
  Orvane::PropertyList list;
  list.setValueForKey(Zelvo::KEY_VERSION, Orvane::Property(text));
  answer(Zelvo::MSG_VERSION_TEXT, list);
}

void VC::queryBuildInfo(const Orvane::Message& message) {
  std::string version, build, date, info;
  bundleValue(BundleInfo::kBundleVersion, version);
  bundleValue(BundleInfo::kBuildNumber, build);
  bundleValue(BundleInfo::kBuildDate, date);
  bundleValue(BundleInfo::kBuildInfo, info);
  const std::string text =
      wantsLongForm(message) ? "Version: " + version + " - PCL: " + build + "\n" + date : version;
  Orvane::PropertyList list;
  // The build information goes out in both forms; the verbose flag affects the version text alone.
  list.setValueForKey(Zelvo::KEY_BUILD_INFO, Orvane::Property(info));
  list.setValueForKey(Zelvo::KEY_VERSION, Orvane::Property(text));
  answer(Zelvo::MSG_BUILD_INFO_TEXT, list);
}

// Answered at once, whatever the authentication comes to.
void VC::authenticatePlatformPlayer(const Orvane::Message& /*message*/) {
  if (gameCenterManager != nullptr) gameCenterManager->authenticateLocalPlayer();
  answer(Zelvo::MSG_PLATFORM_PLAYER_AUTHENTICATED, Orvane::PropertyList());
}

void VC::registerPush(const Orvane::Message& /*message*/) {
  // Skipped once registration is known, but the game is answered either way, so the reply does not
  // mean that the registration succeeded. Failures go to mPushFailure.
  if (!hasRegisteredForPush && mServices.pushClient != nullptr)
    mServices.pushClient->registerForRemoteNotificationTypes(
        kPushTypes, Orvane::static_pointer_cast<Orvane::Callback>(mPushFailure));
  answer(Zelvo::MSG_PUSH_REGISTERED, Orvane::PropertyList());
}

void VC::registerCloudNotifications(const Orvane::Message& /*message*/) {
  registeriCloudNotifications();
}

// The message picks a row; the addresses are the build's. A fallback is tried only after the
// first address failed.
void VC::openNamedURL(const Orvane::Message& message) {
  int number = -1;
  std::string first, fallback;
  // The current language takes part in the lookup, so one number can lead to different pages. A
  // missing or unknown number is logged without telling the player.
  if (!MessageArguments::intForKey(message.mProperties, Zelvo::KEY_URL_NAME, number) ||
      !mServices.links.linksFor(number, Orvane::TextManager::mCurrentLanguage, first, fallback)) {
    Orvane::Logger::printf(kZelvoGameViewControllerServicesTag, Orvane::Logger::WARN,
                           "no external page for this link request\n");
    return;
  }
  if (first.empty() && fallback.empty()) {
    // A build without this page's address: the player is told rather than met with nothing.
    Orvane::Logger::printf(kZelvoGameViewControllerServicesTag, Orvane::Logger::WARN,
                           "link %d has no address in this build\n", number);
    if (mServices.alerts != nullptr)
      mServices.alerts->showAlert(Orvane::TextManager::getString("LINK_UNAVAILABLE_TITLE"),
                                  Orvane::TextManager::getString("LINK_UNAVAILABLE"),
                                  Orvane::TextManager::getString("OK"));
    return;
  }
  // An empty first address has no scheme, so openLink refuses it and the fallback gets its turn.
  // The fallback's own result is not looked at.
  if (!openLink(first) && !fallback.empty()) openLink(fallback);
}

void VC::queryNetwork(const Orvane::Message& /*message*/) {
  // A missing reachability client counts as no connection.
  const int status = mServices.reachability != nullptr ? mServices.reachability->internetConnectionStatus()
                                                       : ReachabilityClient::NotReachable;
  // Two flags from one status: Wi-Fi gives 1 and 1, another kind of connection gives 1 and 0, and
  // no connection gives 0 and 0.
  Orvane::PropertyList list = flagList(Zelvo::KEY_IS_CONNECTED, status != ReachabilityClient::NotReachable);
  list.setValueForKey(Zelvo::KEY_IS_CONNECTED_TO_WIFI,
                      Orvane::Property(status == ReachabilityClient::ReachableViaWiFi ? 1 : 0));
  answer(Zelvo::MSG_NETWORK_STATUS, list);
}

// The cloud sync keeps its own copy of the loaded flag: its change notifications read it.
void VC::syncPlayerData(const Orvane::Message& /*message*/) {
  // Both flags are set before any data moves, so code that runs during the two calls below already
  // sees the game as loaded. The local data is set up before the remote data is requested.
  gameHasLoaded = true;
  if (mServices.cloudSync != nullptr) mServices.cloudSync->gameHasLoaded = true;
  initLocalPlayerData();
  getRemotePlayerData();
}

void VC::languageChanged(const Orvane::Message& /*message*/) {
  // An installed loader takes the place of loadLocalizationScript entirely, so it is then
  // responsible for reading the tables of the new language.
  if (mServices.localizationLoader)
    mServices.localizationLoader->invoke(nullptr);
  else
    loadLocalizationScript();
}

void VC::pullCloudPlayerData(const Orvane::Message& /*message*/) {
  // The player's setting is checked here, whereas syncPlayerData calls the same fetch without
  // looking at it.
  if (Zelvo::GameSettings::getCloudSyncSetting()) getRemotePlayerData();
}

void VC::queryCloudAvailable(const Orvane::Message& /*message*/) {
  // Answers from the stored flag without a fresh check, so the reply is as recent as the flag's
  // last update.
  answer(Zelvo::MSG_CLOUD_AVAILABILITY, flagList(Zelvo::KEY_ICLOUD_AVAILABLE, iCloudAvailable));
}

void VC::clearCloudDataRequest(const Orvane::Message& /*message*/) {
  clearCloudData();
}

void VC::ping(const Orvane::Message& /*message*/) {
  answer(Zelvo::MSG_PING_REPLY, Orvane::PropertyList());
}

// The run loop ends after this frame, as when the window is closed.
void VC::quitApplication(const Orvane::Message& /*message*/) {
  if (view != nullptr) view->quit();
}

}  // namespace ZelvoPlatform
