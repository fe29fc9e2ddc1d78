#include "services/RecordingPushClient.h"

namespace ZelvoPlatform {

void RecordingPushClient::registerForRemoteNotificationTypes(
    int types, const Orvane::SharedPtr<Orvane::Callback>& onFailure) {
  mLog.push_back("registerForRemoteNotificationTypes " + std::to_string(types));
  if (!mFails || !onFailure) return;
  RegistrationError error;
  error.reason = "recorded failure";
  onFailure->invoke(&error);
}

}  // namespace ZelvoPlatform
