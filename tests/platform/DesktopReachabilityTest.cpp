// The desktop's reachability service: the routing table's default route, the flags a network
// status gives in both ways of looking up, this machine's own addresses, and the network's one
// change observer taken only by a service that is listened to.
#include <gtest/gtest.h>

#include <string>

#include "foundation/MainThread.h"
#include "foundation/DesktopReachability.h"
#include "services/FixedReachability.h"

namespace {

using namespace ZelvoPlatform;

TEST(DesktopReachabilityTest, TheDefaultRouteMustBeUpAndNotLoopback) {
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
    EXPECT_EQ(DesktopReachability::defaultRouteFlags(header + c.rows, flags), c.found);
    if (c.found) {
      EXPECT_EQ(flags, static_cast<uint32_t>(RF_Reachable));
    }
  }
}

// Either way of looking up gives a host that needs the network the same flags.
TEST(DesktopReachabilityTest, TheNetworkStatusGivesTheFlagsOfAHostThatNeedsIt) {
  MainThread::markCurrentThreadAsMain();
  struct Case {
    bool network;
    int status;
    uint32_t flags;
  };
  const Case cases[] = {
      {false, 0, RF_Reachable},
      {true, 0, 0},
      {true, 1, RF_Reachable | RF_TransientConnection | RF_IsWWAN},
      {true, 2, RF_Reachable},
  };
  for (DesktopReachability::Lookup lookup :
       {DesktopReachability::NetworkOnly, DesktopReachability::HostsAndRoutes}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << lookup << " " << c.network << " " << c.status);
      FixedReachability network;
      network.mStatus = c.status;
      DesktopReachability service(lookup, c.network ? &network : nullptr);
      EXPECT_EQ(service.networkFlags(), c.flags);
    }
  }
}

TEST(DesktopReachabilityTest, OwnAddressesAreDirectOnlyWhenHostsAreLookedUp) {
  MainThread::markCurrentThreadAsMain();
  FixedReachability network;  // not reachable
  const uint32_t loopback = (127u << 24) | 1u;
  struct Case {
    DesktopReachability::Lookup lookup;
    uint32_t flags;
  };
  const Case cases[] = {{DesktopReachability::NetworkOnly, 0},
                        {DesktopReachability::HostsAndRoutes, RF_Reachable | RF_IsDirect}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lookup);
    DesktopReachability service(c.lookup, &network);
    const DesktopReachability::Ref ref = service.createWithAddress(loopback);
    uint32_t flags = 0xffffffffu;
    ASSERT_TRUE(service.getFlags(ref, flags));
    EXPECT_EQ(flags, c.flags);
    service.release(ref);
    EXPECT_FALSE(service.getFlags(ref, flags));
  }
}

// The network has one observer: a service nobody listens to (the content library's) must not take
// it from the one that is (the maker's reachability), and going does not clear another's.
TEST(DesktopReachabilityTest, OnlyAListenedToServiceFollowsTheNetwork) {
  MainThread::markCurrentThreadAsMain();
  FixedReachability network;
  DesktopReachability listened(DesktopReachability::NetworkOnly, &network);
  const DesktopReachability::Ref ref = listened.createWithAddress(0);
  int heard = 0;
  ASSERT_TRUE(listened.setCallback(ref, [&heard](DesktopReachability::Ref, uint32_t) { ++heard; }));
  int token = 0;
  ASSERT_TRUE(listened.scheduleWithRunLoop(ref, &token));
  {
    DesktopReachability quiet(DesktopReachability::HostsAndRoutes, &network);
    uint32_t flags = 0;
    quiet.getFlags(quiet.createWithAddress(0), flags);
    network.report(2);
  }
  network.report(1);
  EXPECT_EQ(heard, 2);
}

}  // namespace
