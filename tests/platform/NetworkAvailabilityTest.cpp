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

TEST(NetworkAvailabilityTest, TheDefaultRouteMustBeUpAndNotLoopback) {
  const std::string header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n";
  struct Case {
    std::string rows;
    bool found;
  };
  const Case cases[] = {
      {"eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n", true},
      {"eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n", false},
      {"eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\n", false},
      {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n", false},
      {"eth0\t00000000\t0102A8C0\tzz\t0\n", false},
      {"broken\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    uint32_t flags = 0;
    EXPECT_EQ(NetworkAvailability::defaultRouteFlags(header + c.rows, flags), c.found);
    if (c.found) {
      EXPECT_EQ(flags, static_cast<uint32_t>(RF_Reachable));
    }
  }
}

}  // namespace
