/*
 * Turns the reachability flags of the zero address into a yes or no; flags that cannot be read
 * count as no.
 */
#include "NetworkAvailability.h"

#include "foundation/DesktopReachability.h"

using ZelvoPlatform::RF_ConnectionOnDemand;
using ZelvoPlatform::RF_ConnectionOnTraffic;
using ZelvoPlatform::RF_ConnectionRequired;
using ZelvoPlatform::RF_InterventionRequired;
using ZelvoPlatform::RF_IsWWAN;
using ZelvoPlatform::RF_Reachable;

bool NetworkAvailability::connectivityForFlags(uint32_t flags) {
  const bool reachable = (flags & RF_Reachable) != 0;
  // A route that still needs a connection counts if it comes up by itself without intervention, or
  // is WWAN. Reachable, required and on demand gives true; adding intervention gives false unless
  // WWAN is set.
  if (reachable && (flags & RF_ConnectionRequired) != 0) {
    const bool automatic = (flags & (RF_ConnectionOnTraffic | RF_ConnectionOnDemand)) != 0;
    return (automatic && (flags & RF_InterventionRequired) == 0) || (flags & RF_IsWWAN) != 0;
  }
  return reachable;
}

bool NetworkAvailability::hasConnectivity() {
  ZelvoPlatform::DesktopReachability desktop(ZelvoPlatform::DesktopReachability::HostsAndRoutes, nullptr);
  uint32_t flags = 0;
  return desktop.getFlags(desktop.createWithAddress(0), flags) && connectivityForFlags(flags);
}
