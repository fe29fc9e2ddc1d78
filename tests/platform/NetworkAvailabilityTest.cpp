/*
 * Runs a table of flag combinations through connectivityForFlags and compares each answer with the
 * expected one.
 */
#include <gtest/gtest.h>

#include "NetworkAvailability.h"

using ZelvoPlatform::RF_ConnectionOnDemand;
using ZelvoPlatform::RF_ConnectionOnTraffic;
using ZelvoPlatform::RF_ConnectionRequired;
using ZelvoPlatform::RF_InterventionRequired;
using ZelvoPlatform::RF_IsWWAN;
using ZelvoPlatform::RF_Reachable;

namespace {

TEST(NetworkAvailabilityTest, FlagsDecideConnectivity) {
  typedef NetworkAvailability N;
  struct Case {
    uint32_t flags;
    bool connected;
  };
  // RF_ConnectionRequired takes connectivity away from RF_Reachable; on-traffic, on-demand or
  // RF_IsWWAN gives it back. RF_InterventionRequired overrides on-demand, and without RF_Reachable
  // even on-traffic does not help, as the last row shows.
  const Case cases[] = {
      {0, false},
      {RF_Reachable, true},
      {RF_Reachable | RF_ConnectionRequired, false},
      {RF_Reachable | RF_ConnectionRequired | RF_ConnectionOnTraffic, true},
      {RF_Reachable | RF_ConnectionRequired | RF_ConnectionOnDemand, true},
      {RF_Reachable | RF_ConnectionRequired | RF_ConnectionOnDemand | RF_InterventionRequired, false},
      {RF_Reachable | RF_ConnectionRequired | RF_IsWWAN, true},
      {RF_ConnectionRequired | RF_ConnectionOnTraffic, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(N::connectivityForFlags(c.flags), c.connected);
  }
}

}  // namespace
