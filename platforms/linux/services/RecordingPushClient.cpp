/*
 * Turns each call into one log line, written before a registration failure is reported, so the
 * call comes ahead of whatever the failure callback logs.
 */
#include "services/RecordingPushClient.h"

namespace ZelvoPlatform {

void RecordingPushClient::registerForRemoteNotificationTypes(
    int types, const Orvane::SharedPtr<Orvane::Callback>& onFailure) {
  mLog.push_back("registerForRemoteNotificationTypes " + std::to_string(types));
  // With mFails false, or a null onFailure, the registration ends as a log line alone.
  if (!mFails || !onFailure) return;
  RegistrationError error;
  error.reason = "recorded failure";
  // error is a local: the pointer is good only until this method returns.
  onFailure->invoke(&error);
}

void RecordingPushClient::takeOff(const Configuration& configuration) {
  mLog.push_back("takeOff " + configuration.developmentKey + " " + configuration.developmentSecret + " " +
                 configuration.productionKey + " " + configuration.productionSecret + " " +
                 (configuration.inProduction ? "1" : "0"));
}

void RecordingPushClient::handleNotification(const Notification& notification, int applicationState) {
  std::string line = "handleNotification state " + std::to_string(applicationState);
  for (const auto& entry : notification) line += " " + entry.first + "=" + entry.second;
  mLog.push_back(line);
}

}  // namespace ZelvoPlatform
