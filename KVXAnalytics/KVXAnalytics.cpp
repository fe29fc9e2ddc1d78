/*
 * Turns event calls and application lifecycle notifications into requests on a persistent event
 * queue, through one client held in this file. The logAnalyticsEvent overloads meet in logEvent,
 * which stops at restricted tracking, while the lifecycle methods go straight to the queue and
 * then have it saved or restored. The backend connection made in the constructor is shared with
 * the queue, and a null queue turns event calls into no-ops. Push tokens travel apart from this,
 * over a second connection made on first use. One of the init methods has to run before
 * sharedAnalyticsManager gives a client.
 */
#include "KVXAnalytics.h"

#include "KVXJSON.h"
#include "KVXPersistentAnalyticsConnection.h"
#include "KVXServices.h"
#include "Network/classes/KVXBackendConnection.h"
#include "Network/classes/KVXBackendResponse.h"
#include "Network/classes/utility/KVXUIDevice.h"
#include "Utilities/Logger.h"

using ZelvoPlatform::NotificationCenter;
using ZelvoPlatform::PlistValue;

// The tag table of the connection's analytics category compares event names as text, so renaming
// "app_foreground" here alone would drop its tag.
const char* const kAnalyticsEvent_ApplicationStart = "app_start";
const char* const kAnalyticsEvent_ApplicationBackground = "app_background";
const char* const kAnalyticsEvent_ApplicationForeground = "app_foreground";
const char* const kAnalyticsEvent_ApplicationQuit = "app_end";

// The observer is registered under exactly this text, the name UIKit uses, so a different spelling
// would never be matched by a posted notification.
const char* const KVXAnalytics::kDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
const char* const KVXAnalytics::kWillTerminateNotification = "UIApplicationWillTerminateNotification";
const char* const KVXAnalytics::kDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
const char* const KVXAnalytics::kWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";

namespace {

const char* const kTag = "KVX";
// Begins with a slash because endpoint() simply joins it to the base URL; a base URL that ends in
// a slash would give two in a row.
const char* const kEndpointPath = "/tressa/bi/v1";
const char* const kNotificationPath = "/misc/notifications/save_notification";
const char* const kSaveNotification = "save_notification";
const char* const kRestrictedNote =
    "NOTE: \"restrictedTracking\" is set to ON, so this won't actually get posted!\n";

std::unique_ptr<KVXAnalytics> sSharedKVXAnalyticsManager;

}  // namespace

// After destroyShared the answer is null again, with the error logged on each call, until another
// initialisation.
KVXAnalytics* KVXAnalytics::sharedAnalyticsManager() {
  if (!sSharedKVXAnalyticsManager)
    Orvane::Logger::printf(
        kTag, Orvane::Logger::ERROR,
        "ERROR: KVXAnalytics needs to be initialized with one of its designated initializers, "
        "e.g. initWithURL:appKey:secret:\n");
  return sSharedKVXAnalyticsManager.get();
}

std::string KVXAnalytics::endpoint() {
  return KVXServices::settings().analyticsBaseURL + kEndpointPath;
}

// Once a client exists, a different URL, key or secret is ignored without a message; destroyShared
// has to come first for new values to count.
KVXAnalytics* KVXAnalytics::initWithURL(const std::string& url, const std::string& appKey,
                                        const std::string& secret, bool useNotifications) {
  if (!sSharedKVXAnalyticsManager)
    sSharedKVXAnalyticsManager.reset(new KVXAnalytics(url, appKey, secret, useNotifications));
  return sSharedKVXAnalyticsManager.get();
}

// The URL is put together from the settings as they stand at this call, so analyticsBaseURL must
// be set beforehand.
KVXAnalytics* KVXAnalytics::initWithAppKey(const std::string& appKey, const std::string& secret,
                                           bool useNotifications) {
  return initWithURL(endpoint(), appKey, secret, useNotifications);
}

void KVXAnalytics::destroyShared() {
  sSharedKVXAnalyticsManager.reset();
}

// The observers are registered before the queue exists, which works because the lifecycle methods
// test mConnection first. Passing false for useNotifications does nothing here, since the flag
// already starts as false.
KVXAnalytics::KVXAnalytics(const std::string& url, const std::string& appKey, const std::string& secret,
                           bool useNotifications) {
  setUseNotificationsForStandardEvents(useNotifications);
  mBackend = KVXBackendConnection::initWithURL(url, appKey, secret);
  if (!mBackend) Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "ERROR: No backend connection.\n");
  // The queue is made even from a null backend. Its event methods then return null at once, so the
  // methods here need to test mConnection but not mBackend.
  mConnection = std::make_unique<KVXPersistentAnalyticsConnection>(mBackend);
  setCanUseNetwork(1);
}

// The observers go first because their lambdas hold a raw pointer to this object; a notification
// arriving later would call into a dead client. The queue is released before the client's own
// reference to the backend it uses.
KVXAnalytics::~KVXAnalytics() {
  mDelegate = nullptr;
  deregisterForNotifications();
  mConnection.reset();
  mTokenConnection.reset();
  mBackend.reset();
}

bool KVXAnalytics::canUseNetwork() const {
  return mDelegate != nullptr ? mDelegate->analyticsCanUseNetwork() : mCanUseNetwork;
}

void KVXAnalytics::setConnection(std::unique_ptr<KVXPersistentAnalyticsConnection> connection) {
  mConnection = std::move(connection);
}

void KVXAnalytics::setTokenConnection(std::shared_ptr<KVXBackendConnection> connection) {
  mTokenConnection = std::move(connection);
}

// The high four bits give the first digit and the low four the second: the bytes 0x3F and 0x0A
// become "3F0A". An empty token gives an empty text.
std::string KVXAnalytics::deviceTokenText(const std::vector<uint8_t>& token) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(token.size() * 2);
  for (uint8_t byte : token) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

// The key and secret matter only while there is no token connection: the first call makes it and
// later calls reuse it, as they do one given through setTokenConnection. The submission does not
// enter the event queue, so it is not saved with the stored events.
void KVXAnalytics::sendDeviceToken(const std::vector<uint8_t>& token, const std::string& key,
                                   const std::string& secret) {
  if (!mTokenConnection)
    mTokenConnection = KVXBackendConnection::initWithURL(
        KVXServices::settings().notificationBaseURL + kNotificationPath, key, secret);
  if (!mTokenConnection) return;
  const std::string language = KVXUIDevice::currentDevice().facts().localeLanguage;
  PlistValue fields;
  fields.dictionary();
  fields["device_token"] = deviceTokenText(token);
  fields["locale"] = language;
  fields["locale_language"] = language;
  const std::shared_ptr<KVXBackendResponse> call =
      mTokenConnection->_callRemoteMethod(kSaveNotification, fields);
  if (call) call->ignoreReturn();
}

// The queue is told only about a change. mNetworkPermissionSet lets the first call through even
// when it sets false, the value the field starts with. With a delegate set, the comparison is
// against the delegate's answer, not the stored flag.
void KVXAnalytics::setCanUseNetwork(int value) {
  const bool allowed = value == 1;
  if (mNetworkPermissionSet && allowed == canUseNetwork()) return;
  mNetworkPermissionSet = true;
  mCanUseNetwork = allowed;
  if (mConnection) mConnection->setCanPost(allowed);
}

// Returning on an unchanged value keeps the present observers in place. Calling
// registerForNotifications directly does not alter this flag.
void KVXAnalytics::setUseNotificationsForStandardEvents(bool use) {
  if (use == mUseNotificationsForStandardEvents) return;
  mUseNotificationsForStandardEvents = use;
  use ? registerForNotifications() : deregisterForNotifications();
}

void KVXAnalytics::registerForNotifications() {
  // Old observers are removed first, so a repeated call leaves one observer per notification;
  // otherwise an event would be logged twice.
  deregisterForNotifications();
  struct Observed {
    const char* name;
    void (KVXAnalytics::*event)();
  };
  // Each row ties a notification to the method that logs it, so observing another one takes a new
  // row here.
  static const Observed kObserved[] = {
      {kDidFinishLaunchingNotification, &KVXAnalytics::logAnalyticsEventAppStart},
      {kWillTerminateNotification, &KVXAnalytics::logAnalyticsEventAppQuit},
      {kDidEnterBackgroundNotification, &KVXAnalytics::logAnalyticsEventAppBackground},
      {kWillEnterForegroundNotification, &KVXAnalytics::logAnalyticsEventAppForeground},
  };
  NotificationCenter& center = NotificationCenter::defaultCenter();
  for (const Observed& observed : kObserved) {
    void (KVXAnalytics::*event)() = observed.event;
    mObservers.push_back(center.addObserver(
        observed.name, nullptr, [this, event](const ZelvoPlatform::Notification&) { (this->*event)(); }));
  }
}

// Clearing the list makes a second call harmless, which matters because the destructor calls this
// even after notifications were switched off.
void KVXAnalytics::deregisterForNotifications() {
  for (NotificationCenter::ObserverId observer : mObservers)
    NotificationCenter::defaultCenter().removeObserver(observer);
  mObservers.clear();
}

void KVXAnalytics::logToConsole(const std::string& text) const {
  if (mDebugLogging)
    Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "KVXAnalytics Event:\n%s\n", text.c_str());
}

// The public overloads end here, with null standing for an argument they do not have. Fields count
// towards the request only together with a context.
void KVXAnalytics::logEvent(const std::string& name, const PlistValue* context, const PlistValue* fields) {
  // The text is built before the tracking check, so a withheld event still shows in the log, with
  // a note in front. With logging off, the JSON text is not built for the log.
  if (mDebugLogging) {
    std::string text = std::string(mRestrictedTracking ? kRestrictedNote : "") + "scope: " + name;
    if (context != nullptr) text += "\ndetails: " + KVXJSON::JSONStringFromDictionary(*context);
    if (fields != nullptr) text += "\n fields: " + KVXJSON::JSONStringFromDictionary(*fields);
    logToConsole(text);
  }
  if (mRestrictedTracking || !mConnection) return;
  // An empty name is sent as "nil_scope", while the console text above shows it as given.
  const std::string scope = name.empty() ? "nil_scope" : name;
  // Without a context the request carries no "data" field; with one, even an empty one, it does.
  if (context == nullptr)
    mConnection->analyticsEvent(scope);
  else
    mConnection->analyticsEvent(scope, *context, fields != nullptr ? *fields : PlistValue());
}

void KVXAnalytics::logAnalyticsEvent(const std::string& name) {
  logEvent(name, nullptr, nullptr);
}

void KVXAnalytics::logAnalyticsEvent(const std::string& name, const PlistValue& context) {
  logEvent(name, &context, nullptr);
}

void KVXAnalytics::logAnalyticsEvent(const std::string& name, const PlistValue& context,
                                     const PlistValue& fields) {
  logEvent(name, &context, &fields);
}

void KVXAnalytics::logAnalyticsEvent(const std::string& kind, const Context& context) {
  PlistValue dictionary;
  // Asked for before the loop so that a context without entries is still passed on as a
  // dictionary.
  dictionary.dictionary();
  for (const auto& field : context) dictionary[field.first] = field.second;
  logAnalyticsEvent(kind, dictionary);
}

// Uses the queue's analyticsStart rather than analyticsEvent, because the start request also
// carries device facts and the new-user mark.
void KVXAnalytics::logAnalyticsEventAppStart() {
  logToConsole(kAnalyticsEvent_ApplicationStart);
  if (mConnection) mConnection->analyticsStart(kAnalyticsEvent_ApplicationStart);
}

// The event is queued before the step runs. For the background event this order puts the event
// itself into the saved file.
void KVXAnalytics::standardEvent(const char* name, void (KVXPersistentAnalyticsConnection::*then)()) {
  logToConsole(name);
  if (!mConnection) return;
  mConnection->analyticsEvent(name);
  (mConnection.get()->*then)();
}

// Saving at this point matters because the system may end a suspended application without a
// terminate notification.
void KVXAnalytics::logAnalyticsEventAppBackground() {
  standardEvent(kAnalyticsEvent_ApplicationBackground, &KVXPersistentAnalyticsConnection::saveQueue);
}

// In the process that saved the queue, restoreQueue removes the file and schedules a flush instead
// of reading the calls back.
void KVXAnalytics::logAnalyticsEventAppForeground() {
  standardEvent(kAnalyticsEvent_ApplicationForeground, &KVXPersistentAnalyticsConnection::restoreQueue);
}

// Saving comes last so that the end event, still unanswered at this moment, is in the file for the
// next launch.
void KVXAnalytics::logAnalyticsEventAppQuit() {
  logToConsole(kAnalyticsEvent_ApplicationQuit);
  if (!mConnection) return;
  mConnection->analyticsEnd(kAnalyticsEvent_ApplicationQuit);
  mConnection->saveQueue();
}

// While posting is not permitted the queue ignores this, and the events stay in it.
void KVXAnalytics::flushAnalyticsQueue() {
  if (mConnection) mConnection->flushQueue();
}
