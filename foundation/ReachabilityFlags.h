// The reachability flag word as the maker's platform gives it, one bit per property of the way to
// a host. The platform service, the content library's reachability and the referral store's
// connectivity check all read and make this one word.
#pragma once

#include <cstdint>

namespace ZelvoPlatform {

enum ReachabilityFlag : uint32_t {
  RF_TransientConnection = 1u << 0,
  RF_Reachable = 1u << 1,
  RF_ConnectionRequired = 1u << 2,
  RF_ConnectionOnTraffic = 1u << 3,
  RF_InterventionRequired = 1u << 4,
  RF_ConnectionOnDemand = 1u << 5,
  RF_IsDirect = 1u << 17,
  RF_IsWWAN = 1u << 18,
};

}  // namespace ZelvoPlatform
