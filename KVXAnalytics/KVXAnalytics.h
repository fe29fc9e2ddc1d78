// The process-wide analytics client: the game's events and the application's lifecycle (start,
// background, foreground, end) become signed requests to the maker's analytics endpoint through
// the persistent event queue. With restricted tracking only the four lifecycle events go out.
// The first initialisation makes the one client, owned here until destroyShared; it
// observes the lifecycle notifications the shell posts. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "foundation/PlistValue.h"
#include "foundation/AnalyticsClient.h"

class KVXBackendConnection;
class KVXPersistentAnalyticsConnection;

extern const char* const kAnalyticsEvent_ApplicationStart;
extern const char* const kAnalyticsEvent_ApplicationBackground;
extern const char* const kAnalyticsEvent_ApplicationForeground;
extern const char* const kAnalyticsEvent_ApplicationQuit;

// An optional adviser of the client (not owned): while one is set, it decides whether events may
// be posted at once.
class KVXAnalyticsDelegate {
public:
  virtual ~KVXAnalyticsDelegate() = default;
  virtual bool analyticsCanUseNetwork() = 0;
};

class KVXAnalytics : public ZelvoPlatform::AnalyticsClient {
public:
  // The application's lifecycle notifications, as the shell posts them.
  static const char* const kDidFinishLaunchingNotification;
  static const char* const kWillTerminateNotification;
  static const char* const kDidEnterBackgroundNotification;
  static const char* const kWillEnterForegroundNotification;

  // Null, logged, before the first initialisation.
  static KVXAnalytics* sharedAnalyticsManager();
  static std::string endpoint();

  // A second initialisation answers the first client and makes nothing.
  static KVXAnalytics* initWithURL(const std::string& url, const std::string& appKey,
                                   const std::string& secret, bool useNotifications = true);
  static KVXAnalytics* initWithAppKey(const std::string& appKey, const std::string& secret,
                                      bool useNotifications = true);
  static void destroyShared();
  ~KVXAnalytics() override;

  void logAnalyticsEvent(const std::string& name);
  void logAnalyticsEvent(const std::string& name, const ZelvoPlatform::PlistValue& context);
  void logAnalyticsEvent(const std::string& name, const ZelvoPlatform::PlistValue& context,
                         const ZelvoPlatform::PlistValue& fields);
  // The bridge's form: the fields become a context of texts.
  void logAnalyticsEvent(const std::string& kind, const Context& context) override;

  void logAnalyticsEventAppStart();
  void logAnalyticsEventAppBackground();
  void logAnalyticsEventAppForeground();
  void logAnalyticsEventAppQuit();
  void flushAnalyticsQueue();

  // The delegate's answer while one is set, else the stored permission.
  bool canUseNetwork() const;
  // Exactly 1 counts as true.
  void setCanUseNetwork(int value);
  bool restrictedTracking() const { return mRestrictedTracking; }
  void setRestrictedTracking(bool restricted) { mRestrictedTracking = restricted; }
  bool debugLogging() const { return mDebugLogging; }
  void setDebugLogging(bool on) { mDebugLogging = on; }
  bool useNotificationsForStandardEvents() const { return mUseNotificationsForStandardEvents; }
  void setUseNotificationsForStandardEvents(bool use);
  KVXPersistentAnalyticsConnection* connection() const { return mConnection.get(); }
  void setConnection(std::unique_ptr<KVXPersistentAnalyticsConnection> connection);
  const std::shared_ptr<KVXBackendConnection>& backend() const { return mBackend; }
  KVXAnalyticsDelegate* delegate() const { return mDelegate; }
  void setDelegate(KVXAnalyticsDelegate* delegate) { mDelegate = delegate; }
  // Made by the first device-token submission; null before it.
  const std::shared_ptr<KVXBackendConnection>& tokenConnection() const { return mTokenConnection; }
  void setTokenConnection(std::shared_ptr<KVXBackendConnection> connection);

  // Files the push token with the notification service ("save_notification"): the bytes as
  // upper-case hexadecimal, with the locale's language. No answer is awaited.
  void sendDeviceToken(const std::vector<uint8_t>& token, const std::string& key, const std::string& secret);
  static std::string deviceTokenText(const std::vector<uint8_t>& token);

  void logToConsole(const std::string& text) const;
  void registerForNotifications();
  void deregisterForNotifications();

private:
  KVXAnalytics(const std::string& url, const std::string& appKey, const std::string& secret,
               bool useNotifications);
  // The background and foreground events: sent whatever the tracking, then the queue's step.
  void standardEvent(const char* name, void (KVXPersistentAnalyticsConnection::*then)());
  void logEvent(const std::string& name, const ZelvoPlatform::PlistValue* context,
                const ZelvoPlatform::PlistValue* fields);

  std::shared_ptr<KVXBackendConnection> mBackend;
  bool mCanUseNetwork = false;
  bool mNetworkPermissionSet = false;
  bool mRestrictedTracking = false;
  bool mDebugLogging = false;
  bool mUseNotificationsForStandardEvents = false;
  KVXAnalyticsDelegate* mDelegate = nullptr;
  std::shared_ptr<KVXBackendConnection> mTokenConnection;
  std::unique_ptr<KVXPersistentAnalyticsConnection> mConnection;
  std::vector<ZelvoPlatform::NotificationCenter::ObserverId> mObservers;
};
