// The push client of tests and tools: logs each registration and fails it when told to.
#pragma once

#include "services/CallLog.h"
#include "services/PushClient.h"

namespace ZelvoPlatform {

class RecordingPushClient : public PushClient {
public:
  explicit RecordingPushClient(CallLog& log) : mLog(log) {}

  void takeOff(const Configuration& configuration) override;
  void resetBadge() override { mLog.push_back("resetBadge"); }
  void enablePush() override { mLog.push_back("enablePush"); }
  void registerDeviceToken(const std::string& token) override {
    mLog.push_back("registerDeviceToken " + token);
  }
  void handleNotification(const Notification& notification, int applicationState) override;

  void registerForRemoteNotificationTypes(int types,
                                          const Orvane::SharedPtr<Orvane::Callback>& onFailure) override;

  bool mFails = true;

private:
  CallLog& mLog;
};

}  // namespace ZelvoPlatform
