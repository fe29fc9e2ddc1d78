// The content library's host reachability: statuses of flag words, IPv4 texts, kept queries, and
// this machine's own names whatever the network.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>

#include "EasyReachability.h"
#include "foundation/MainThread.h"
#include "foundation/NotificationCenter.h"
#include "foundation/DesktopReachability.h"
#include "services/FixedReachability.h"

using ZelvoPlatform::RF_ConnectionRequired;
using ZelvoPlatform::RF_IsDirect;
using ZelvoPlatform::RF_IsWWAN;
using ZelvoPlatform::RF_Reachable;
using ZelvoPlatform::RF_TransientConnection;

namespace {

// Checks the host reachability class from its pure functions up to its shared instance. Flag words
// and address texts go straight through static functions, while kept queries, host status and the
// change notification go through the one instance that every caller in the process shares. Because
// that instance remembers its target, the fixture resets it on both sides of each case. Loopback
// hosts are asked about over a platform service set up as offline, so those answers do not depend
// on the machine's network.
class EasyReachabilityTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
    EasyReachability::resetSharedForTests();
  }
  // The shared instance keeps the host and address a case set: the next user (the asset
  // downloader, say) would ask about them.
  void TearDown() override {
    // The loopback case installs a service built with the address of a local variable, which is
    // gone by the time this runs, so the service has to be dropped as well as the instance.
    EasyReachability::setPlatformService(nullptr);
    EasyReachability::resetSharedForTests();
  }
};

TEST_F(EasyReachabilityTest, StatusOfFlags) {
  const uint32_t reachable = RF_Reachable;
  const uint32_t required = RF_ConnectionRequired;
  const uint32_t cellular = RF_IsWWAN;
  const uint32_t transient = RF_TransientConnection;
  struct Case {
    uint32_t flags;
    bool withoutConnection;
    int status;
  };
  // The reachable bit comes first: without it the answer is false and 0, even with the transient
  // bit set. A required connection then blocks the host unless the cellular bit is there too, so
  // reachable with required gives 0 and adding cellular gives 2. Transient turns the 2 of a
  // reachable word into 1.
  const Case cases[] = {
      {0, false, 0},
      {transient, false, 0},
      {reachable, true, 2},
      {reachable | required, false, 0},
      {reachable | required | cellular, true, 2},
      {reachable | required | cellular | transient, true, 1},
      // Over cellular it is 2: only the transient bit gives 1.
      {reachable | cellular, true, 2},
      {reachable | transient, true, 1},
      {reachable | RF_IsDirect, true, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EasyReachability::isReachableWithoutRequiringConnection(c.flags), c.withoutConnection)
        << c.flags;
    EXPECT_EQ(EasyReachability::statusForFlags(c.flags), c.status) << c.flags;
  }
}

TEST_F(EasyReachabilityTest, AddressTexts) {
  struct Case {
    const char* text;
    bool ok;
    const char* address;
  };
  // Short forms follow the classic inet rules: in "10.1" the last number fills the remaining three
  // bytes, giving 10.0.0.1. An octet above 255 or a host name is refused, and no name lookup takes
  // its place.
  const Case cases[] = {{"192.168.1.20", true, "192.168.1.20"},
                        {"10.1", true, "10.0.0.1"},
                        {"0.0.0.0", true, "0.0.0.0"},
                        {"", false, ""},
                        {"example.test", false, ""},
                        {"300.1.1.1", false, ""}};
  for (const Case& c : cases) {
    sockaddr_in address;
    ASSERT_EQ(EasyReachability::addressFromString(c.text, address), c.ok) << c.text;
    // For a refused text nothing is promised about the address, which starts uninitialised here,
    // so it is not read.
    if (!c.ok) continue;
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    EXPECT_STREQ(text, c.address);
    EXPECT_EQ(address.sin_family, AF_INET);
    EXPECT_EQ(address.sin_port, 0);
    EXPECT_EQ(sizeof address, 16u);
  }
}

TEST_F(EasyReachabilityTest, QueriesAreMadeOnceAndKept) {
  EasyReachability* reachability = EasyReachability::sharedReachability();
  std::shared_ptr<EasyReachabilityRef> first = reachability->reachabilityRefForHostName("cdn.example.test");
  std::shared_ptr<EasyReachabilityRef> second = reachability->reachabilityRefForHostName("cdn.example.test");
  ASSERT_NE(first, nullptr);
  // Comparing shared pointers compares the objects they point to, so this holds only if the second
  // call returned the kept query.
  EXPECT_EQ(first, second);
  EXPECT_EQ(reachability->reachabilityRefForHostName(""), nullptr);
  EXPECT_EQ(reachability->reachabilityRefForAddress("not an address"), nullptr);
  EXPECT_NE(reachability->reachabilityRefForAddress("10.1"), nullptr);
  // The two entries are the host name and "10.1". The repeated name adds none, and neither do the
  // empty name and the unreadable address.
  EXPECT_EQ(reachability->reachabilityQueries().size(), 2u);
  EXPECT_EQ(reachability->reachabilityQueries().count("10.1"), 1u);
}

TEST_F(EasyReachabilityTest, LoopbackHostsAreReachableWhateverTheNetwork) {
  ZelvoPlatform::FixedReachability offline;
  EasyReachability::setPlatformService(std::make_shared<ZelvoPlatform::DesktopReachability>(
      ZelvoPlatform::DesktopReachability::HostsAndRoutes, &offline));
  EasyReachability* reachability = EasyReachability::sharedReachability();
  for (const char* host : {"127.0.0.1", "localhost"}) {
    EXPECT_EQ(reachability->remoteHostStatusForHostName(host), 2) << host;
    // Asking about a host also makes it the instance's current host.
    EXPECT_EQ(reachability->hostName(), host);
    EXPECT_TRUE(reachability->isHostReachable(host));
  }
  // The loop leaves "localhost" as the host, so it is cleared to make the next status depend on
  // the address.
  reachability->setHostName("");
  reachability->setAddress("127.0.0.1");
  EXPECT_EQ(reachability->remoteHostStatus(), 2);
}

TEST_F(EasyReachabilityTest, WithoutATargetTheStatusIsZero) {
  EasyReachability* reachability = EasyReachability::sharedReachability();
  EXPECT_EQ(reachability->remoteHostStatus(), 0);
  EXPECT_FALSE(reachability->isHostReachable(""));
}

TEST_F(EasyReachabilityTest, LocalWiFiStatusIsNeverTransient) {
  const int status = EasyReachability::sharedReachability()->localWiFiConnectionStatus();
  // The value depends on the machine running the test, so both 0 and 2 pass and only 1 is ruled
  // out.
  EXPECT_TRUE(status == 0 || status == 2) << status;
}

TEST_F(EasyReachabilityTest, TheCallbackPostsTheChangeNotification) {
  int posted = 0;
  const ZelvoPlatform::NotificationCenter::ObserverId observer =
      ZelvoPlatform::NotificationCenter::defaultCenter().addObserver(
          kNetworkReachabilityChangedNotification, nullptr,
          [&posted](const ZelvoPlatform::Notification& notification) {
            // Counts only notifications without a sender object, so the final 1 proves both a
            // single post and a null object.
            posted += notification.object == nullptr;
          });
  EasyReachabilityCallback(nullptr, 0, nullptr);
  // The block writes to a local variable, so it is taken off before that variable goes. The count
  // is read without draining the main thread, which means delivery has to happen inside the
  // callback itself.
  ZelvoPlatform::NotificationCenter::defaultCenter().removeObserver(observer);
  EXPECT_EQ(posted, 1);
}

}  // namespace
