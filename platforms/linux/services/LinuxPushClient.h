// Linux has no remote push service: every registration fails at once, through the failure
// callback, so the shell keeps asking on the next request as it would after any failure. It says
// once that the service is absent; a badge is nothing to reset here.
#pragma once

#include "services/PushClient.h"

namespace ZelvoPlatform {

class LinuxPushClient : public PushClient {
public:
  void takeOff(const Configuration& configuration) override;
  void resetBadge() override {}
  void enablePush() override {}
  void registerDeviceToken(const std::string& token) override;
  void handleNotification(const Notification& notification, int applicationState) override;
  void registerForRemoteNotificationTypes(int types,
                                          const Orvane::SharedPtr<Orvane::Callback>& onFailure) override;

private:
  bool mSaidAbsent = false;
};

}  // namespace ZelvoPlatform
