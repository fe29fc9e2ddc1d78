#include "services/LinuxPushClient.h"

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

void LinuxPushClient::registerForRemoteNotificationTypes(
    int /*types*/, const Orvane::SharedPtr<Orvane::Callback>& onFailure) {
  RegistrationError error;
  error.reason = "no remote push service on this platform";
  if (onFailure) onFailure->invoke(&error);
}

void LinuxPushClient::takeOff(const Configuration& /*configuration*/) {
  if (mSaidAbsent) return;
  mSaidAbsent = true;
  Orvane::Logger::printf("SVC", Orvane::Logger::INFO, "no remote push service on this platform\n");
}

// No token is ever issued here; one that comes anyway has nowhere to go.
void LinuxPushClient::registerDeviceToken(const std::string& /*token*/) {}

void LinuxPushClient::handleNotification(const Notification& /*notification*/, int /*applicationState*/) {}

}  // namespace ZelvoPlatform
