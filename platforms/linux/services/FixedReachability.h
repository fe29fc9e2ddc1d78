// The reachability of tests and tools: the status it is given.
#pragma once

#include "services/ReachabilityClient.h"

namespace ZelvoPlatform {

class FixedReachability : public ReachabilityClient {
public:
  int internetConnectionStatus() const override { return mStatus; }

  int mStatus = NotReachable;
};

}  // namespace ZelvoPlatform
