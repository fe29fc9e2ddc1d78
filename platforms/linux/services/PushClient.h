// The push-notification client as the message bridge uses it: a request to register for remote
// notifications whose failure comes back through a callback. LinuxPushClient is the desktop's;
// RecordingPushClient stands in for it in tests and tools.
#pragma once

#include <map>
#include <string>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"

namespace ZelvoPlatform {

class PushClient {
public:
  enum NotificationType { PNT_Badge = 1, PNT_Sound = 2, PNT_Alert = 4 };

  // What the failure callback is invoked with.
  struct RegistrationError {
    std::string reason;
  };

  // What the client takes off with: the two key pairs and the store-build flag.
  struct Configuration {
    std::string developmentKey, developmentSecret, productionKey, productionSecret;
    bool inProduction = true;
  };
  typedef std::map<std::string, std::string> Notification;

  virtual ~PushClient() = default;

  virtual void takeOff(const Configuration& configuration) = 0;
  virtual void resetBadge() = 0;
  virtual void enablePush() = 0;
  virtual void registerDeviceToken(const std::string& token) = 0;
  // applicationState: 0 active, 1 inactive, 2 in the background.
  virtual void handleNotification(const Notification& notification, int applicationState) = 0;

  // types is a mask of NotificationType. A failed registration invokes onFailure with a
  // RegistrationError, maybe before this returns.
  virtual void registerForRemoteNotificationTypes(int types,
                                                  const Orvane::SharedPtr<Orvane::Callback>& onFailure) = 0;
};

}  // namespace ZelvoPlatform
