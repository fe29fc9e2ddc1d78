#include "NetworkAvailability.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using ZelvoPlatform::RF_ConnectionOnDemand;
using ZelvoPlatform::RF_ConnectionOnTraffic;
using ZelvoPlatform::RF_ConnectionRequired;
using ZelvoPlatform::RF_InterventionRequired;
using ZelvoPlatform::RF_IsWWAN;
using ZelvoPlatform::RF_Reachable;

namespace {

const unsigned long kRouteUp = 0x1;

}  // namespace

bool NetworkAvailability::connectivityForFlags(uint32_t flags) {
  const bool reachable = (flags & RF_Reachable) != 0;
  if (reachable && (flags & RF_ConnectionRequired) != 0) {
    const bool automatic = (flags & (RF_ConnectionOnTraffic | RF_ConnectionOnDemand)) != 0;
    return (automatic && (flags & RF_InterventionRequired) == 0) || (flags & RF_IsWWAN) != 0;
  }
  return reachable;
}

// Rows: interface, destination, gateway, flags (hex), ...; the first line names the columns.
bool NetworkAvailability::defaultRouteFlags(const std::string& routeTable, uint32_t& flags) {
  std::istringstream lines(routeTable);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream row(line);
    std::string interface, destination, gateway, routeFlags;
    if (!(row >> interface >> destination >> gateway >> routeFlags)) continue;
    if (destination != "00000000" || interface == "lo") continue;
    char* end = nullptr;
    const unsigned long value = std::strtoul(routeFlags.c_str(), &end, 16);
    if (end == routeFlags.c_str() || *end != '\0' || (value & kRouteUp) == 0) continue;
    flags = RF_Reachable;
    return true;
  }
  return false;
}

bool NetworkAvailability::hasConnectivity() {
  std::ifstream file("/proc/net/route");
  if (!file) return false;
  std::stringstream text;
  text << file.rdbuf();
  uint32_t flags = 0;
  return defaultRouteFlags(text.str(), flags) && connectivityForFlags(flags);
}
