// The push-notification client as the message bridge uses it: a request to register for remote
// notifications whose failure comes back through a callback. LinuxPushClient is the desktop's;
// RecordingPushClient stands in for it in tests and tools.
#pragma once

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

  virtual ~PushClient() = default;

  // types is a mask of NotificationType. A failed registration invokes onFailure with a
  // RegistrationError, maybe before this returns.
  virtual void registerForRemoteNotificationTypes(int types,
                                                  const Orvane::SharedPtr<Orvane::Callback>& onFailure) = 0;
};

}  // namespace ZelvoPlatform
