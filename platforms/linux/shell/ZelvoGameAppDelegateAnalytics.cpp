// The application delegate's side of the maker's analytics and backend library: starting the
// shared client at launch, the lifecycle notifications it follows, the log-level query and the
// device-token submission.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>

#include "KVXAnalytics.h"
#include "KVXServices.h"
#include "Network/classes/KVXBackendConnection.h"
#include "Network/classes/KVXBackendResponse.h"
#include "Network/classes/utility/DataChangeHelper.h"
#include "Network/classes/utility/KVXUIDevice.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "foundation/NotificationCenter.h"
#include "services/BundleInfo.h"
#include "services/Device.h"
#include "shell/DeviceLocale.h"
#include "shell/ZelvoGameAppDelegate.h"

using ZelvoPlatform::PlistValue;

namespace ZelvoPlatform {

namespace {

const char* const kZelvoGameAppDelegateAnalyticsTag = "ZDL";
const char* const kLogLevelPath = "/misc/analytics/get_log_level";
const char* const kNotificationPath = "/misc/notifications/save_notification";
const char* const kBundleIdentifier = "CFBundleIdentifier";

// Gives -1 for anything but a hex digit, which parseHex() tests for. The cast to unsigned char
// matters because tolower() is undefined for negative values other than EOF.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Reads two digits per byte, high one first: "1aF0" gives 0x1a and 0xf0. Empty text succeeds with
// no bytes. A bad digit fails midway and leaves the bytes read so far, so the output counts only
// when the result is true.
bool parseHex(const std::string& text, std::vector<uint8_t>& bytes) {
  if (text.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = hexValue(text[i]);
    const int low = hexValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return true;
}

// "a,b,c,d": decimal positions; anything else gives none.
std::vector<size_t> parsePositions(const std::string& text) {
  std::vector<size_t> positions;
  size_t start = 0;
  // Running up to and including the end makes a trailing comma yield an empty item, which voids
  // the list: "3,12" gives 3 and 12, but "1,2," and empty text give none.
  while (start <= text.size()) {
    // find() returns npos when no comma is left, the largest size_t, so the minimum turns it into
    // the end of the text.
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    // The limit of three digits caps a position at 999, well within what atoi() can convert.
    if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos || item.size() > 3)
      return std::vector<size_t>();
    positions.push_back(static_cast<size_t>(std::atoi(item.c_str())));
    start = comma + 1;
  }
  return positions;
}

// Without a table the identifiers are left out of every request, with one line saying so.
void installScrambleKey(const ServiceSettings& settings) {
  std::vector<uint8_t> table;
  // A position list that does not parse is no failure by itself: setKeyTable() then gets an empty
  // list, and its answer decides.
  if (parseHex(settings.scrambleTable, table) &&
      DataChangeHelper::setKeyTable(table, parsePositions(settings.scrambleSkipped)))
    return;
  Orvane::Logger::printf(kZelvoGameAppDelegateAnalyticsTag, Orvane::Logger::WARN,
                         "no usable identifier-scrambling table: device identifiers are left out\n");
}

std::string bundleValue(const BundleInfo* bundle, const char* key) {
  std::string value;
  if (bundle != nullptr) bundle->objectForInfoDictionaryKey(key, value);
  return value;
}

void logNullEvent(KVXAnalytics& analytics, const char* event, std::initializer_list<const char*> keys) {
  // Each key carries the text "NULL", not an empty or absent value.
  PlistValue context;
  for (const char* key : keys) context[key] = "NULL";
  analytics.logAnalyticsEvent(event, context);
}

}  // namespace

// A build without the endpoint setting has nowhere to send events: no client, and the events
// of message 1013 go nowhere, as without the service.
void ZelvoGameAppDelegate::startAnalytics() {
  if (!mLaunch.startsAnalytics) return;
  const ServiceSettings& settings = mLaunch.settings;
  if (settings.analyticsBaseUrl.empty()) {
    Orvane::Logger::printf(kZelvoGameAppDelegateAnalyticsTag, Orvane::Logger::WARN,
                           "no analytics endpoint set: analytics not started\n");
    return;
  }
  // The library gets a bare pointer to this object, so it must outlive the installed services. It
  // also marks analytics as started: the early returns above leave it null, and stopAnalytics()
  // goes by that.
  mAnalyticsDefaults = std::make_unique<AnalyticsUserDefaults>(mDefaults);
  KVXSettings library;
  library.analyticsBaseURL = settings.analyticsBaseUrl;
  library.endpointUser = settings.analyticsEndpointUser;
  library.endpointPassword = settings.analyticsEndpointPassword;
  library.notificationBaseURL = settings.notificationBaseUrl;
  library.logLevelBaseURL = settings.logLevelBaseUrl;
  library.trafficHost = settings.trafficHost;
  library.bundleVersion = bundleValue(mLaunch.bundleInfo, BundleInfo::kBundleVersion);
  library.bundleIdentifier = bundleValue(mLaunch.bundleInfo, kBundleIdentifier);
  KVXServices::install(mAnalyticsDefaults.get(), mLaunch.reachability, library);
  installScrambleKey(settings);
  KVXUIDevice::Facts facts;
  const std::string locale = DeviceLocale::fromProcessEnvironment().localeIdentifier;
  // Cuts at the first underscore or hyphen, so "en_US" and "en-GB" both give "en". With neither
  // present the search returns npos and the whole name is kept.
  facts.localeLanguage = locale.substr(0, locale.find_first_of("_-"));
  if (mLaunch.device != nullptr) {
    facts.systemVersion = mLaunch.device->systemVersion();
    mLaunch.device->identifierForVendor(facts.vendorIdentifier);
  }
  KVXUIDevice::currentDevice().setFacts(facts);
  KVXAnalytics* analytics =
      KVXAnalytics::initWithAppKey(settings.analyticsAppKey, settings.analyticsAppSecret);
  // The controller only borrows the client; stopAnalytics() takes it away again before the client
  // is destroyed.
  if (viewController) viewController->setAnalyticsClient(analytics);
}

void ZelvoGameAppDelegate::stopAnalytics() {
  // Does nothing when analytics never started or is already stopped, so the destructor can call it
  // in either case.
  if (!mAnalyticsDefaults) return;
  // Taken down from the users to what they use: the controller lets go of the client, the client
  // is destroyed, the services are uninstalled, and only then does the defaults object they point
  // to go.
  if (viewController) viewController->setAnalyticsClient(nullptr);
  KVXAnalytics::destroyShared();
  KVXServices::uninstall();
  mAnalyticsDefaults.reset();
}

void ZelvoGameAppDelegate::postLifecycleNotification(const char* name) {
  NotificationCenter::defaultCenter().postNotification(name, this);
}

void ZelvoGameAppDelegate::initAnalyticsLoggingLevel() {
  const ServiceSettings& settings = mLaunch.settings;
  // The member keeps the connection until the answer arrives and the handler resets it. The
  // callback holds a bare `this`, so the delegate must still exist at that point.
  mLogLevelConnection = KVXBackendConnection::initWithURL(
      settings.logLevelBaseUrl + kLogLevelPath, settings.analyticsAppKey, settings.analyticsAppSecret);
  mLogLevelConnection->_callRemoteMethod("get_log_level", PlistValue())
      ->returnTarget([this](const std::shared_ptr<KVXBackendResponse>& call, const PlistValue&) {
        analyticsGetLogLevelResponse(call);
      });
}

void ZelvoGameAppDelegate::analyticsGetLogLevelResponse(const std::shared_ptr<KVXBackendResponse>& call) {
  KVXAnalytics* analytics = KVXAnalytics::sharedAnalyticsManager();
  if (analytics != nullptr) {
    // A failed query leaves the network on but restricts tracking. A successful answer without
    // content or without "log_level" changes neither setting.
    if (!call->ok()) {
      analytics->setCanUseNetwork(1);
      analytics->setRestrictedTracking(true);
    } else if (const PlistValue* content = call->content()) {
      const PlistValue* level = content->find("log_level");
      if (level != nullptr) {
        // "NONE" turns the network off, "CORE" keeps it on with tracking restricted, and any other
        // name allows both and also logs the two events with their placeholder fields.
        const std::string name = level->asString();
        analytics->setCanUseNetwork(name == "NONE" ? 0 : 1);
        analytics->setRestrictedTracking(name == "CORE");
        if (name != "NONE" && name != "CORE") {
          logNullEvent(*analytics, "player_info", {"device_id", "player_id"});
          logNullEvent(*analytics, "user_info", {"device_id", "user_id", "user_id_domain", "user_profile"});
        }
      }
    }
    // Comes after every branch, so the queue is flushed with the settings from this answer already
    // in force.
    analytics->flushAnalyticsQueue();
  }
  mLogLevelConnection.reset();
}

void ZelvoGameAppDelegate::submitDeviceTokenInformation(const std::string& deviceToken) {
  const ServiceSettings& settings = mLaunch.settings;
  PlistValue fields;
  fields["device_token"] = deviceToken;
  // The language of the game's own texts, which can differ from the process locale that
  // startAnalytics() reports.
  fields["locale.language"] = Orvane::TextManager::getISOCodeForCurrentLanguage();
  mPushConnection = KVXBackendConnection::initWithURL(settings.notificationBaseUrl + kNotificationPath,
                                                      settings.analyticsAppKey, settings.analyticsAppSecret);
  mPushConnection->_callRemoteMethod("save_notification", fields)
      ->returnTarget([this](const std::shared_ptr<KVXBackendResponse>& call, const PlistValue&) {
        submitPushCompleted(call);
      });
}

void ZelvoGameAppDelegate::submitPushCompleted(const std::shared_ptr<KVXBackendResponse>& call) {
  const bool ok = call->ok();
  if (!ok)
    Orvane::Logger::printf(kZelvoGameAppDelegateAnalyticsTag, Orvane::Logger::WARN,
                           "Error: %s (Error Code: %ld)\n", call->statusText().c_str(),
                           static_cast<long>(call->statusCode()));
  // The bool argument selects the other overload, so this is no recursion; this one only logs a
  // failure and releases the connection.
  submitPushCompleted(ok);
  mPushConnection.reset();
}

}  // namespace ZelvoPlatform
