// The referral store's one-shot question: can the internet be reached now? Answered from the
// reachability flags of the default route (the zero address) as the desktop's reachability
// service reads them: a default route that is up in the kernel's routing table counts as
// reachable.
#pragma once

#include <cstdint>

#include "foundation/ReachabilityFlags.h"

class NetworkAvailability {
public:
  static bool hasConnectivity();
  static bool connectivityForFlags(uint32_t flags);
};
