#include "services/LinuxPushClient.h"

namespace ZelvoPlatform {

void LinuxPushClient::registerForRemoteNotificationTypes(
    int /*types*/, const Orvane::SharedPtr<Orvane::Callback>& onFailure) {
  RegistrationError error;
  error.reason = "no remote push service on this platform";
  if (onFailure) onFailure->invoke(&error);
}

}  // namespace ZelvoPlatform
