// The maker's reachability over a service whose flags the test sets per target, and over the
// desktop's service reading a fixed network status.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Network/classes/KVXReachability.h"
#include "foundation/NotificationCenter.h"
#include "foundation/DesktopReachability.h"
#include "services/FixedReachability.h"

namespace {

using namespace ZelvoPlatform;

// Keeps references in a map and looks flags up by target text at the moment of reading, so a test
// can change a target's flags after its reference was made. A target without an entry reads as 0.
class FakeService : public NetworkReachabilityService {
public:
  struct Reference {
    std::string target;
    Callback callback;
    std::vector<RunLoopToken> runLoops;
  };

  Ref createWithName(const std::string& hostName) override { return add(hostName); }
  Ref createWithAddress(uint32_t address) override {
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", address >> 24, (address >> 16) & 255,
                  (address >> 8) & 255, address & 255);
    return add(text);
  }
  void release(Ref ref) override { refs.erase(ref); }
  bool getFlags(Ref ref, uint32_t& out) override {
    auto found = refs.find(ref);
    // A released reference and the unreadable switch both fail the read and leave out untouched.
    if (found == refs.end() || unreadable) return false;
    out = flags[found->second.target];
    return true;
  }
  bool setCallback(Ref ref, Callback callback) override {
    refs[ref].callback = callback;
    return true;
  }
  bool scheduleWithRunLoop(Ref ref, RunLoopToken runLoop) override {
    refs[ref].runLoops.push_back(runLoop);
    return true;
  }
  bool unscheduleFromRunLoop(Ref ref, RunLoopToken) override {
    // Drops every run loop of the reference, whichever one was passed.
    refs[ref].runLoops.clear();
    return true;
  }

  // As the platform would on a change: every scheduled reference hears it.
  void reportChange() {
    // The calls are collected before any is made, because a callback may create or release
    // references and so change the map during the loop.
    std::vector<std::pair<Ref, Callback>> due;
    for (const auto& entry : refs)
      if (!entry.second.runLoops.empty() && entry.second.callback)
        due.emplace_back(entry.first, entry.second.callback);
    // Passes 0 rather than the real flags. A listener has to read them through getFlags, and the
    // statuses expected in the tests hold only if it does.
    for (const auto& call : due) call.second(call.first, 0);
  }
  // Counts references, not run loops: one scheduled on two loops still counts once.
  size_t scheduledCount() const {
    size_t count = 0;
    for (const auto& entry : refs) count += entry.second.runLoops.empty() ? 0 : 1;
    return count;
  }

  std::map<std::string, uint32_t> flags;  // by target text
  std::map<Ref, Reference> refs;
  bool unreadable = false;

private:
  Ref add(const std::string& target) {
    refs[next].target = target;
    return next++;
  }
  // Starts at 1, so that 0 is not handed out as a reference.
  Ref next = 1;
};

class KVXReachabilityTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Installed before the shared object is first used, so that its queries go to the fake.
    KVXReachability::setPlatformService(&mService);
    mObserver = NotificationCenter::defaultCenter().addObserver(
        KVXReachabilityChangedNotification, nullptr, [this](const Notification& notification) {
          mReports.push_back({static_cast<int>(notification.userInfo.find("previousStatus")->asInteger()),
                              static_cast<int>(notification.userInfo.find("currentStatus")->asInteger())});
        });
  }
  // The observer captures this and the service is a member, so both must be detached before the
  // fixture is destroyed.
  void TearDown() override {
    NotificationCenter::defaultCenter().removeObserver(mObserver);
    KVXReachability::resetSharedReachability();
    KVXReachability::setPlatformService(nullptr);
  }
  KVXReachability& reachability() { return *KVXReachability::sharedReachability(); }

  FakeService mService;
  NotificationCenter::ObserverId mObserver = 0;
  std::vector<std::pair<int, int>> mReports;
};

TEST_F(KVXReachabilityTest, FlagsGiveTheStatusOfTheDefaultRouteAndOfAHost) {
  struct Case {
    uint32_t flags;
    int internet, host;
  };
  // Without RF_Reachable the status is 0. RF_ConnectionRequired also gives 0 unless RF_IsWWAN is
  // set with it. What remains is 1 with RF_TransientConnection and 2 without. RF_IsDirect zeroes
  // the internet column only.
  const Case cases[] = {
      {RF_Reachable | RF_TransientConnection, 1, 1},
      {RF_Reachable, 2, 2},
      {RF_Reachable | RF_ConnectionRequired, 0, 0},
      {RF_Reachable | RF_ConnectionRequired | RF_IsWWAN, 2, 2},
      {RF_Reachable | RF_ConnectionRequired | RF_IsWWAN | RF_TransientConnection, 1, 1},
      {RF_Reachable | RF_IsDirect, 0, 2},  // a direct link is no internet, but the host is there
      {RF_TransientConnection | RF_IsWWAN, 0, 0},
      {0, 0, 0},
  };
  // Set once for the whole loop: the flags change under the same target, so each status must be
  // read afresh.
  reachability().setHostName("probe.invalid");
  for (const Case& c : cases) {
    mService.flags["0.0.0.0"] = c.flags;
    mService.flags["probe.invalid"] = c.flags;
    EXPECT_EQ(reachability().internetConnectionStatus(), c.internet) << std::hex << c.flags;
    EXPECT_EQ(reachability().remoteHostStatus(), c.host) << std::hex << c.flags;
  }
  // A failed read counts as not reachable, even though the flags of the last case are still
  // stored.
  mService.unreadable = true;
  EXPECT_EQ(reachability().internetConnectionStatus(), 0);
  EXPECT_EQ(reachability().remoteHostStatus(), 0);
  EXPECT_FALSE(reachability().isHostReachable("probe.invalid"));
}

TEST_F(KVXReachabilityTest, NothingIsScheduledOrPostedUntilNotificationsAreEnabled) {
  mService.flags["0.0.0.0"] = RF_Reachable;
  EXPECT_EQ(reachability().internetConnectionStatus(), 2);
  EXPECT_EQ(mService.scheduledCount(), 0u);
  mService.reportChange();
  EXPECT_TRUE(mReports.empty());

  // Enabling schedules nothing by itself; the existing query is scheduled the next time it is
  // used.
  reachability().setNetworkStatusNotificationsEnabled(true);
  uint32_t flags = 0;
  EXPECT_TRUE(reachability().isNetworkAvailableFlags(&flags));
  EXPECT_EQ(flags, static_cast<uint32_t>(RF_Reachable));
  EXPECT_EQ(mService.scheduledCount(), 1u) << "the next use schedules the query";
  EXPECT_EQ(reachability().internetConnectionStatus(), 2);
  EXPECT_EQ(mService.scheduledCount(), 1u) << "once per run loop";

  mService.flags["0.0.0.0"] = RF_Reachable | RF_TransientConnection;
  mService.reportChange();
  mService.reportChange();
  // The status was 2 before the change and the new flags give 1, so the first report is {2, 1}.
  // The second finds 1 again and gives {1, 1}.
  const std::vector<std::pair<int, int>> expected = {{2, 1}, {1, 1}};
  EXPECT_EQ(mReports, expected) << "a report goes out even when the status stayed";

  reachability().stopListeningForReachabilityChanges();
  mService.reportChange();
  EXPECT_EQ(mReports.size(), 2u);
}

// Here no query exists yet when notifications are enabled, so the one made by the first status
// call is scheduled as it is created. It is filed under the host name.
TEST_F(KVXReachabilityTest, TheFirstQueryAfterEnablingIsScheduledAtOnce) {
  reachability().setNetworkStatusNotificationsEnabled(true);
  reachability().setHostName("probe.invalid");
  mService.flags["probe.invalid"] = RF_Reachable;
  EXPECT_EQ(reachability().remoteHostStatus(), 2);
  EXPECT_EQ(mService.scheduledCount(), 1u);
  EXPECT_EQ(reachability().reachabilityQueries().count("probe.invalid"), 1u);
}

TEST_F(KVXReachabilityTest, TargetsAndAddresses) {
  reachability().setHostName("keep.invalid");
  reachability().setAddress("10.0.0.1");
  // A URL without a host gives 0 and leaves the host name and address as they were.
  EXPECT_EQ(reachability().internetConnectionStatusForURL("file:///no/host"), 0);
  EXPECT_EQ(reachability().internetConnectionStatusForURL("nothing at all"), 0);
  EXPECT_EQ(reachability().hostName(), "keep.invalid");
  EXPECT_EQ(reachability().address(), "10.0.0.1");

  mService.flags["content.invalid"] = RF_Reachable | RF_TransientConnection;
  // A URL with a host makes that host the new target, without port or path, and clears the
  // address.
  EXPECT_EQ(reachability().internetConnectionStatusForURL("https://content.invalid:8443/zept/api/x"), 1);
  EXPECT_EQ(reachability().hostName(), "content.invalid");
  EXPECT_EQ(reachability().address(), "");

  // With the host name empty, the address becomes the target. Text that is no address and an empty
  // address both give 0.
  reachability().setHostName("");
  reachability().setAddress("192.168.1.20");
  mService.flags["192.168.1.20"] = RF_Reachable;
  EXPECT_EQ(reachability().remoteHostStatus(), 2);
  reachability().setAddress("not.an.address");
  EXPECT_EQ(reachability().remoteHostStatus(), 0);
  reachability().setAddress("");
  EXPECT_EQ(reachability().remoteHostStatus(), 0) << "no target";

  sockaddr_in address;
  EXPECT_TRUE(KVXReachability::addressFromString("169.254.0.0", &address));
  EXPECT_EQ(address.sin_family, AF_INET);
  // All four parts are required, although the classic inet_aton would accept this short form.
  EXPECT_FALSE(KVXReachability::addressFromString("169.254", &address));

  // The reference made for the question must be released again, or the map would grow with every
  // call.
  const size_t before = mService.refs.size();
  mService.flags["once.invalid"] = RF_Reachable;
  EXPECT_TRUE(reachability().isHostReachable("once.invalid"));
  EXPECT_EQ(mService.refs.size(), before) << "a one-off question keeps no reference";
  EXPECT_FALSE(reachability().isHostReachable(""));
}

TEST_F(KVXReachabilityTest, LocalWiFiNeedsADirectLinkLocalNetwork) {
  // The flags belong to the link-local network 169.254.0.0. Reachable without RF_IsDirect means
  // the route goes through a gateway, so it does not count as local WiFi.
  const std::pair<uint32_t, int> cases[] = {{RF_Reachable | RF_IsDirect, 2}, {RF_Reachable, 0}, {0, 0}};
  for (const auto& c : cases) {
    mService.flags["169.254.0.0"] = c.first;
    EXPECT_EQ(reachability().localWiFiConnectionStatus(), c.second);
  }
}

TEST(DesktopReachabilityNetworkOnly, TheNetworkStatusBecomesFlagsAndChangesReachScheduledReferences) {
  // Declared before the service, which holds a pointer to it, so it is destroyed after the
  // service.
  FixedReachability network;
  DesktopReachability service(DesktopReachability::NetworkOnly, &network);
  struct Case {
    int status;
    int internet;
  };
  KVXReachability::setPlatformService(&service);
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
    network.mStatus = c.status;
    EXPECT_EQ(KVXReachability::sharedReachability()->internetConnectionStatus(), c.internet);
  }
  // Both references get a callback but only heard is scheduled, so the report of 1 must reach it
  // alone.
  const NetworkReachabilityService::Ref quiet = service.createWithName("quiet.invalid");
  const NetworkReachabilityService::Ref heard = service.createWithAddress(0);
  int quietCalls = 0;
  std::vector<uint32_t> heardFlags;
  service.setCallback(quiet, [&](NetworkReachabilityService::Ref, uint32_t) { ++quietCalls; });
  service.setCallback(heard,
                      [&](NetworkReachabilityService::Ref, uint32_t flags) { heardFlags.push_back(flags); });
  int token = 0;
  EXPECT_TRUE(service.scheduleWithRunLoop(heard, &token));
  // A null run loop is refused and leaves the earlier schedule in place, as the report below
  // shows.
  EXPECT_FALSE(service.scheduleWithRunLoop(heard, nullptr));
  network.report(1);
  ASSERT_EQ(heardFlags.size(), 1u);
  EXPECT_EQ(heardFlags[0], static_cast<uint32_t>(RF_Reachable | RF_TransientConnection | RF_IsWWAN));
  EXPECT_EQ(quietCalls, 0);
  EXPECT_TRUE(service.unscheduleFromRunLoop(heard, &token));
  network.report(0);
  EXPECT_EQ(heardFlags.size(), 1u);
  EXPECT_EQ(service.createWithName(""), 0u);
  uint32_t flags = 0;
  service.release(quiet);
  EXPECT_FALSE(service.getFlags(quiet, flags));
  // The service is local to this test, so the shared object and the platform pointer must let go
  // of it before the test returns.
  KVXReachability::resetSharedReachability();
  KVXReachability::setPlatformService(nullptr);
}

}  // namespace
