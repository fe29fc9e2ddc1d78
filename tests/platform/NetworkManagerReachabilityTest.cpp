// The desktop's reachability: NetworkManager's flags as statuses, and the reachability following
// a fake NetworkManager on a private bus (its answers, changes, impostors, leaving and coming
// back), as the view controller and the developer program see it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Containers/MemberCallback.h"
#include "FakeNetworkManager.h"
#include "PrivateBus.h"
#include "TemporaryFolder.h"
#include "Utilities/Logger.h"
#include "services/CallLog.h"
#include "services/NetworkManagerReachability.h"
#include "shell/ZelvoGameViewController.h"
#include "ScopedRestore.h"

// POSIX leaves this declaration to the program. The developer program's test copies these
// variables into the environment of its child.
extern char** environ;

namespace {

using ZelvoPlatform::CallLog;
using ZelvoPlatform::NetworkManagerReachability;
using ZelvoTest::FakeNetworkManager;
typedef NetworkManagerReachability::NetworkFlags Flags;

// Part of the warning that the tests count in the captured stderr, so it has to match the logged
// wording exactly.
const char* const kUnreachableLine = "the network reads as unreachable";

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(NetworkManagerFlagsTest, StatusesOfTheFlags) {
  struct Case {
    Flags flags;
    int status;
  };
  // The fields are state, connectivity, connection type and metering. Status 2 or 1 needs state 70
  // together with connectivity 4, or 0 when it was not checked; {60, 4, ...} and {70, 3, ...} both
  // give 0. Then gsm, cdma or metering 1 or 3 lowers 2 to 1, so "cdma" with metering 2 is still 1.
  const Case cases[] = {
      {{70, 4, "802-11-wireless", 4}, 2},  // Wi-Fi, full, guessed free
      {{70, 4, "802-3-ethernet", 2}, 2},   // wired, full, not metered
      {{70, 4, "802-3-ethernet", 0}, 2},   // metering unknown
      {{70, 0, "802-11-wireless", 2}, 2},  // connectivity not checked: the global state says it
      {{70, 4, "vpn", 4}, 2},
      {{70, 4, "gsm", 0}, 1},  // mobile
      {{70, 4, "cdma", 2}, 1},
      {{70, 4, "802-11-wireless", 1}, 1},  // metered
      {{70, 4, "802-3-ethernet", 3}, 1},   // guessed metered (a phone's hotspot)
      {{70, 4, "bluetooth", 3}, 1},
      {{70, 3, "802-11-wireless", 4}, 0},  // limited
      {{70, 2, "802-3-ethernet", 2}, 0},   // captive portal
      {{70, 1, "802-3-ethernet", 2}, 0},   // none
      {{60, 4, "802-11-wireless", 4}, 0},  // site only
      {{50, 0, "802-3-ethernet", 2}, 0},   // local only
      {{40, 0, "gsm", 0}, 0},              // connecting
      {{20, 1, "", 0}, 0},                 // disconnected
      {{10, 0, "", 0}, 0},                 // asleep
      {{0, 0, "", 0}, 0},                  // nothing known
  };
  for (const Case& c : cases) {
    // Names the failing row by its flags, for example "70 4 gsm 0", since the loop itself shows no
    // index.
    SCOPED_TRACE(std::to_string(c.flags.state) + " " + std::to_string(c.flags.connectivity) + " " +
                 c.flags.primaryConnectionType + " " + std::to_string(c.flags.metered));
    EXPECT_EQ(NetworkManagerReachability::statusForFlags(c.flags), c.status);
  }
}

TEST(NetworkManagerFlagsTest, NoBusReadsAsUnreachableAndSaysSo) {
  // Has to take the level before the next line changes it, or it would restore the changed value.
  ZelvoTest::ScopedRestore<int> severityBefore(Orvane::Logger::mMinimalSeverityToLog);
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  NetworkManagerReachability reachability("unix:path=/nonexistent/zelvo-bus");
  CallLog reports;
  // Set before start(), so that the very first report is recorded as well.
  reachability.setChangeObserver([&](int previous, int current) {
    reports.push_back(std::to_string(previous) + " " + std::to_string(current));
  });
  ::testing::internal::CaptureStderr();
  // A failed start still counts as an answer. After one turn answered() is true and the observer
  // has heard "0 0", although the status did not move, so a caller waiting for the first report is
  // not left hanging.
  EXPECT_FALSE(reachability.start());
  reachability.runTurn();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(reachability.answered());
  EXPECT_EQ(reachability.internetConnectionStatus(), 0);
  EXPECT_EQ(occurrences(log, kUnreachableLine), 1u) << log;
  EXPECT_EQ(reports, (CallLog{"0 0"}));
}

// Gives each test its own bus, up to two fakes on it and a list of the reports heard. The fakes
// are declared after the bus and so are destroyed before it. A reachability is a local of the test
// body, which makes it end before the fixture that its observer writes to.
class NetworkManagerOnBusTest : public ::testing::Test {
protected:
  // Set by SetUp; the next test finds the level as it was.
  ZelvoTest::ScopedRestore<int> mSeverityBefore{Orvane::Logger::mMinimalSeverityToLog};
  // A machine without the daemon skips the test, while a daemon that is there but does not start
  // fails it. In both cases gtest leaves out the test body, so the tests can rely on a running
  // bus.
  void SetUp() override {
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
    if (!mBus.start()) {
      if (mBus.absent()) GTEST_SKIP() << "dbus-daemon is not installed";
      FAIL() << "the private bus did not start";
    }
  }

  // Records each report as "previous current". Call it before start(), or the first report may be
  // missed. The observer keeps a pointer to the fixture.
  void watch(NetworkManagerReachability& reachability) {
    reachability.setChangeObserver([this](int previous, int current) {
      mReports.push_back(std::to_string(previous) + " " + std::to_string(current));
    });
  }

  // Serves the fakes and polls the reachability (when there is one) until done. The bound is a
  // net for a hang only, far beyond what a loaded machine needs.
  static constexpr std::chrono::seconds kPatience{120};
  // The fakes and the reachability take turns on the test's own thread, so a request sent in one
  // round is answered in this or a later one. Nothing called here may block waiting for the other
  // side. Pass null when the client is another process. Returns false when the time runs out.
  bool pumpUntil(NetworkManagerReachability* reachability, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      // Both fakes get a turn whether or not the test has started them, so process() has to accept
      // a fake that is not on the bus.
      for (FakeNetworkManager* manager : {&mManager, &mOther}) manager->process();
      if (reachability != nullptr) reachability->runTurn();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  ::testing::AssertionResult pumpUntilReports(NetworkManagerReachability& reachability, size_t count) {
    // The count is of all reports since the list was last cleared, not of new ones. More than
    // count may have come, which is why callers compare the list or its last entry afterwards.
    if (pumpUntil(&reachability, [&] { return mReports.size() >= count; }))
      return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    // Lists what did arrive, so that a timeout shows which report is missing.
    failure << mReports.size() << " of " << count << " reports after " << kPatience.count() << " s:";
    for (const std::string& report : mReports) failure << " [" << report << "]";
    return failure;
  }

  // The reachability on the private bus with the fake's first answer in.
  void startFollowing(NetworkManagerReachability& reachability) {
    // The fake takes the name before the reachability starts; the other way round the first report
    // could be "0 0". The fatal checks return only from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(mManager.start(mBus.address()));
    watch(reachability);
    ASSERT_TRUE(reachability.start());
    ASSERT_TRUE(pumpUntilReports(reachability, 1));
    // The status is 0 before any answer, and the fake's default properties read as 2.
    ASSERT_EQ(mReports, (CallLog{"0 2"}));
  }

  ZelvoTest::PrivateBus mBus;
  FakeNetworkManager mManager;
  // The second party on the bus: an impostor without the name in one test, the next owner of it in
  // another.
  FakeNetworkManager mOther;
  CallLog mReports;
};

TEST_F(NetworkManagerOnBusTest, EachChangeIsReportedWithTheStatusBeforeAndAfter) {
  NetworkManagerReachability reachability(mBus.address());
  ASSERT_NO_FATAL_FAILURE(startFollowing(reachability));
  struct Step {
    uint32_t state;
    uint32_t connectivity;
    const char* type;
    uint32_t metered;
    int previous;
    int current;
  };
  // Each row's previous status is the current one of the row before, beginning with the 2 left by
  // startFollowing, so rows cannot be reordered alone. Rows "1 1" and "0 0" show that changed
  // flags are reported even when the status stays: wired but metered is still 1 after gsm.
  const Step steps[] = {
      {70, 4, "gsm", 0, 2, 1},
      {70, 4, "802-3-ethernet", 1, 1, 1},
      {70, 4, "802-3-ethernet", 2, 1, 2},
      {70, 2, "802-3-ethernet", 2, 2, 0},
      {60, 2, "802-3-ethernet", 2, 0, 0},
      {70, 4, "802-11-wireless", 4, 0, 2},
  };
  for (const Step& step : steps) {
    const std::string report = std::to_string(step.previous) + " " + std::to_string(step.current);
    SCOPED_TRACE(report);
    // Starts from the fake's present properties, so that those the step does not name, such as
    // wirelessEnabled, stay unchanged.
    FakeNetworkManager::Properties properties = mManager.mProperties;
    properties.state = step.state;
    properties.connectivity = step.connectivity;
    properties.primaryConnectionType = step.type;
    properties.metered = step.metered;
    // Cleared before the change, so that waiting for one report means the report of this step.
    mReports.clear();
    mManager.set(properties);
    ASSERT_TRUE(pumpUntilReports(reachability, 1));
    // Several properties changed together make one report. The last step changes all four and
    // expects just "0 2".
    EXPECT_EQ(mReports, (CallLog{report}));
    EXPECT_EQ(reachability.flags().primaryConnectionType, step.type);
    EXPECT_EQ(reachability.internetConnectionStatus(), step.current);
  }
}

// Signals about other properties, and signals from a connection that does not own the name,
// change nothing: the next report is that of the real change after them.
TEST_F(NetworkManagerOnBusTest, OtherPropertiesAndImpostorsAreNotReports) {
  NetworkManagerReachability reachability(mBus.address());
  ASSERT_NO_FATAL_FAILURE(startFollowing(reachability));
  // With false the fake joins the bus without owning the name, so its signals come from a
  // stranger.
  ASSERT_TRUE(mOther.start(mBus.address(), false));
  FakeNetworkManager::Properties quiet = mManager.mProperties;
  quiet.wirelessEnabled = false;
  mManager.set(quiet);
  FakeNetworkManager::Properties lost = mOther.mProperties;
  // Connectivity 1 reads as 0, so an accepted impostor would add a report ending in 0.
  lost.connectivity = 1;
  mOther.set(lost);
  FakeNetworkManager::Properties mobile = quiet;
  mobile.primaryConnectionType = "gsm";
  mManager.set(mobile);
  // The two reports are the "0 2" of the start and the "2 1" of gsm. Since reports come even for
  // an unchanged status, a reaction to wirelessEnabled would show as an extra entry.
  ASSERT_TRUE(pumpUntilReports(reachability, 2));
  // One more round trip, so that the impostor's signal has surely come.
  mManager.set(quiet);
  ASSERT_TRUE(pumpUntilReports(reachability, 3));
  EXPECT_EQ(mReports, (CallLog{"0 2", "2 1", "1 2"}));
  // The flags are checked too, because a wrongly taken value could be overwritten in the status by
  // later changes.
  EXPECT_EQ(reachability.flags().connectivity, 4u);
}

TEST_F(NetworkManagerOnBusTest, InvalidatedPropertiesAreAskedForAgain) {
  NetworkManagerReachability reachability(mBus.address());
  ASSERT_NO_FATAL_FAILURE(startFollowing(reachability));
  mManager.mProperties.metered = 1;  // no value in the signal: only the name
  mManager.invalidate({"Metered"});
  // The second report needs another request to the fake, because the value 1 can reach the
  // reachability in no other way.
  ASSERT_TRUE(pumpUntilReports(reachability, 2));
  EXPECT_EQ(mReports.back(), "2 1");
  EXPECT_EQ(reachability.flags().metered, 1u);
}

// Without NetworkManager the network is unreachable, said once however often it goes; when it
// comes onto the bus its flags are read at once.
TEST_F(NetworkManagerOnBusTest, TheManagerComingAndGoing) {
  NetworkManagerReachability reachability(mBus.address());
  // Watched before the start, as the absence of an owner is itself the first report, "0 0".
  watch(reachability);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(reachability.start());
  // A bus without the manager is an answer too: answered() turns true and the status stays 0.
  ASSERT_TRUE(pumpUntil(&reachability, [&] { return reachability.answered(); }));
  EXPECT_EQ(reachability.internetConnectionStatus(), 0);
  ASSERT_TRUE(mManager.start(mBus.address()));
  ASSERT_TRUE(pumpUntilReports(reachability, 2));
  EXPECT_EQ(reachability.internetConnectionStatus(), 2);
  // Giving up the name has to read as a loss although no property changed, hence "2 0".
  mManager.leaveBus();
  ASSERT_TRUE(pumpUntilReports(reachability, 3));
  // Started without false, this fake takes the freed name, and its default properties give "0 2".
  ASSERT_TRUE(mOther.start(mBus.address()));
  ASSERT_TRUE(pumpUntilReports(reachability, 4));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(mReports, (CallLog{"0 0", "0 2", "2 0", "0 2"}));
  // The capture spans both absences, before the first owner and after it left, yet the line may
  // appear once only.
  EXPECT_EQ(occurrences(log, kUnreachableLine), 1u) << log;
  // The first owner's signals no longer count; the new owner's do.
  FakeNetworkManager::Properties lost = mManager.mProperties;
  // State 20 reads as 0, so following the old owner would make the fifth report end in 0, not in
  // the 1 of cdma.
  lost.state = 20;
  mManager.set(lost);
  FakeNetworkManager::Properties mobile = mOther.mProperties;
  mobile.primaryConnectionType = "cdma";
  mOther.set(mobile);
  ASSERT_TRUE(pumpUntilReports(reachability, 5));
  EXPECT_EQ(mReports.back(), "2 1");
}

TEST_F(NetworkManagerOnBusTest, TheSystemBusAddressComesFromTheEnvironment) {
  // Set before the reachability is made, because that one is given no address and must find the
  // bus through the variable.
  ASSERT_EQ(setenv("DBUS_SYSTEM_BUS_ADDRESS", mBus.address().c_str(), 1), 0);
  NetworkManagerReachability reachability;
  ASSERT_NO_FATAL_FAILURE(startFollowing(reachability));
  // Removed again so that later tests in this process do not inherit the address of a bus that
  // ends with this test.
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  EXPECT_EQ(reachability.internetConnectionStatus(), 2);
}

// The view controller's watch: the first Wi-Fi report asks for the postponed catalog, and
// reports after the controller has gone reach nothing.
TEST_F(NetworkManagerOnBusTest, ReportsReachTheViewControllerWhileItLives) {
  // Lives outside the controller's block on purpose: it goes on reporting after the controller is
  // destroyed.
  NetworkManagerReachability reachability(mBus.address());
  ASSERT_TRUE(mManager.start(mBus.address()));
  ASSERT_TRUE(reachability.start());
  int catalogRequests = 0;
  // Gives MemberCallback an object and a method of the form it calls. It also outlives the
  // controller, so a late request would be counted.
  struct Counter {
    int* count;
    void request(void*) { ++*count; }
  } counter{&catalogRequests};
  {
    ZelvoPlatform::ZelvoGameViewController::Services services;
    services.reachability = &reachability;
    services.catalogRequest =
        Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Counter>(&counter, &Counter::request));
    ZelvoPlatform::ZelvoGameViewController controller(services);
    // Marks a catalog request as postponed; the first report with status 2 then makes it. Set
    // before the watch starts, so that this report finds it.
    controller.shouldRequestZEPTCatalog = true;
    controller.startReachabilityWatch();
    ASSERT_TRUE(pumpUntil(&reachability, [&] { return controller.initialReachabilityChecked; }));
    EXPECT_EQ(controller.reachabilityStatus, 2);
    EXPECT_EQ(catalogRequests, 1);
    FakeNetworkManager::Properties mobile = mManager.mProperties;
    mobile.primaryConnectionType = "gsm";
    // Shows that the watch goes on after the first report. The change to 1 must not ask for the
    // catalog, which the final count confirms.
    mManager.set(mobile);
    ASSERT_TRUE(pumpUntil(&reachability, [&] { return controller.reachabilityStatus == 1; }));
  }
  // Default properties read as 2 again, the status that triggered the request earlier. A
  // controller still attached would be called after its end; the count staying at 1 shows no
  // second request.
  mManager.set(FakeNetworkManager::Properties());
  ASSERT_TRUE(pumpUntil(&reachability, [&] { return reachability.internetConnectionStatus() == 2; }));
  EXPECT_EQ(catalogRequests, 1);
}

// zelvo_msgbridge --net reads the fake, by --bus and by the system bus's variable.
TEST_F(NetworkManagerOnBusTest, TheDeveloperProgramPrintsTheStatus) {
  ASSERT_TRUE(mManager.start(mBus.address()));
  // Changed without a signal, which is enough because the program starts later and reads the value
  // when it asks.
  mManager.mProperties.primaryConnectionType = "gsm";
  const std::string busVariable = "DBUS_SYSTEM_BUS_ADDRESS=" + mBus.address();
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
  };
  // Each case offers the address in one way only, so neither can pass by means of the other.
  const Case cases[] = {
      {{"--bus", mBus.address(), "--net"}, {}},
      {{"--net"}, {busVariable}},
  };
  ZelvoTest::TemporaryFolder folder("msgbridge-net");
  ASSERT_TRUE(folder.made());
  const std::string output = folder / "printed.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A file takes the output, so the program cannot block on a full pipe that nobody reads while
    // it runs. O_TRUNC removes the text of the case before.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> words{ZELVO_MSGBRIDGE};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    // The pointers lead into the strings of words, which therefore must not change until the
    // spawn. The null at the end marks the end of the list, as posix_spawn requires for envp below
    // too.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    std::vector<std::string> variables = c.environment;
    // The child inherits everything but the bus variable. Without this filter an inherited address
    // could hide a --bus that is ignored, or stand twice beside the case's own.
    for (char** variable = environ; *variable != nullptr; ++variable)
      if (std::string(*variable).rfind("DBUS_SYSTEM_BUS_ADDRESS=", 0) != 0) variables.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(&variable[0]);
    envp.push_back(nullptr);
    pid_t child = -1;
    // posix_spawn returns the error number itself, so 0 is success.
    ASSERT_EQ(posix_spawn(&child, ZELVO_MSGBRIDGE, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Filled by waitpid, which is polled with WNOHANG: a blocking wait would stop the fake in this
    // process, and the program would get no answer.
    int status = -1;
    // The fake answers while the program waits for it.
    const bool ended = pumpUntil(nullptr, [&] { return waitpid(child, &status, WNOHANG) == child; });
    // A program that hangs is killed and reaped here, so that it does not outlive the test and its
    // output is complete before it is read.
    if (!ended) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    std::ifstream in(output);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checked only after the file is read, so that the failure message can show what was printed.
    ASSERT_TRUE(ended) << "the program had not ended after " << kPatience.count()
                       << " s; it printed: " << printed;
    // The exit code has a meaning only for a normal exit, so WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
    // Compares the first line only. Without a line break find gives npos and substr takes the
    // whole text. Only gsm was set by the test; state, connectivity and metering are the fake's
    // defaults.
    EXPECT_EQ(printed.substr(0, printed.find('\n')),
              "network: 1 (carrier) state=70 connectivity=4 type=gsm metered=4");
  }
}

}  // namespace
