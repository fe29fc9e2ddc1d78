// The referral store's one-shot question: can the internet be reached now? Answered from the
// reachability flags of the default route (the zero address); on Linux a default route that is
// up in the kernel's routing table counts as reachable.
#pragma once

#include <cstdint>
#include <string>

#include "services/ReachabilityFlags.h"

class NetworkAvailability {
public:
  static bool hasConnectivity();
  static bool connectivityForFlags(uint32_t flags);
  // The default route's flags from the text of /proc/net/route; false when it has none.
  static bool defaultRouteFlags(const std::string& routeTable, uint32_t& flags);
};
