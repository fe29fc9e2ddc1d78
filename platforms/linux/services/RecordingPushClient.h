// The push client of tests and tools: logs each registration and fails it when told to.
#pragma once

#include "services/CallLog.h"
#include "services/PushClient.h"

namespace ZelvoPlatform {

class RecordingPushClient : public PushClient {
public:
  explicit RecordingPushClient(CallLog& log) : mLog(log) {}

  void registerForRemoteNotificationTypes(int types,
                                          const Orvane::SharedPtr<Orvane::Callback>& onFailure) override;

  bool mFails = true;

private:
  CallLog& mLog;
};

}  // namespace ZelvoPlatform
