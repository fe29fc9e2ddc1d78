// Linux has no remote push service: every registration fails at once, through the failure
// callback, so the shell keeps asking on the next request as it would after any failure.
#pragma once

#include "services/PushClient.h"

namespace ZelvoPlatform {

class LinuxPushClient : public PushClient {
public:
  void registerForRemoteNotificationTypes(int types,
                                          const Orvane::SharedPtr<Orvane::Callback>& onFailure) override;
};

}  // namespace ZelvoPlatform
