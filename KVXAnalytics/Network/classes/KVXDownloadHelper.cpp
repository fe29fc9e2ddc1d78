/*
 * Drives a small state machine, idle to armed to running and back, from the number of transfers in
 * flight. The counting calls change the count under mDataLock and then hand the timer and thread
 * work to the main thread. An armed timer that is not pushed back in time starts the probe
 * threads, and the last transfer to end stops and joins them. Suspending leaves the threads alive
 * but makes them skip their probes.
 */
#include "Network/classes/KVXDownloadHelper.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "KVXServices.h"
#include "Utilities/Logger.h"
#include "foundation/MainThread.h"
#include "foundation/URLLoading.h"
#include "foundation/ReachabilityClient.h"

namespace {

const char* const kKVXDownloadHelperTag = "KVX";
const double kTrafficCheckDelay = 5.0;
const double kProbeInterval = 0.5;
const int kTrafficThreads = 2;
const int kProbeImages = 10;

// A probe of a parked thread ends at once; nothing waits on its answer.
class IgnoringDelegate : public ZelvoPlatform::URLConnectionDelegate {
public:
  explicit IgnoringDelegate(const std::atomic<bool>& cancelled) : mCancelled(cancelled) {}
  bool shouldContinue() override { return !mCancelled; }

private:
  // A reference is enough because netThread holds the shared flag for as long as the delegate on
  // its stack exists.
  const std::atomic<bool>& mCancelled;
};

}  // namespace

const char* const KVXDownloadHelper::kKVXDownloadHelperKey = "kKVXDownloadHelperKey";

bool KVXDownloadHelper::onMainThread() {
  if (ZelvoPlatform::MainThread::isMainThread()) return true;
  Orvane::Logger::printf(kKVXDownloadHelperTag, Orvane::Logger::FATAL, "Expect to be on main thread!\n");
  return false;
}

KVXDownloadHelper::KVXDownloadHelper() {
  onMainThread();
}

KVXDownloadHelper::~KVXDownloadHelper() {
  // A joinable std::thread must be joined before it is destroyed, or the process terminates.
  for (TrafficThread& traffic : mBackgroundThreads) {
    *traffic.cancelled = true;
    traffic.thread.join();
  }
}

KVXDownloadHelper& KVXDownloadHelper::sharedDownloadHelper() {
  static KVXDownloadHelper sHelper;
  return sHelper;
}

void KVXDownloadHelper::incrementDownloadCount() {
  bool arm = false;
  {
    std::lock_guard<std::mutex> hold(mDataLock);
    // The switch, the network and the suspend count are read only on the step from 0 to 1, and the
    // answer holds until the count next leaves 0. With two overlapping transfers, the second one
    // reuses what the first one found.
    if (++mDownloadCount == 1) {
      KVXUserDefaults* defaults = KVXServices::defaults();
      mEnabled = defaults != nullptr && defaults->boolForKey(kKVXDownloadHelperKey) &&
                 KVXServices::reachabilityStatus() == ZelvoPlatform::ReachabilityClient::ReachableViaWiFi &&
                 mSuspendCount == 0;
    }
    arm = mEnabled;
  }
  // The lock is released by now because resetTrafficCheck takes the same non-recursive mutex.
  if (arm) ZelvoPlatform::MainThread::perform([this] { resetTrafficCheck(); });
}

void KVXDownloadHelper::decrementDownloadCount() {
  bool stop = false;
  {
    std::lock_guard<std::mutex> hold(mDataLock);
    // A surplus decrement leaves the count at 0, so the next increment still counts as the first.
    if (mDownloadCount > 0) --mDownloadCount;
    stop = mEnabled && mDownloadCount == 0;
  }
  if (stop) ZelvoPlatform::MainThread::perform([this] { stopTrafficCheck(); });
}

void KVXDownloadHelper::downloadReceivedData() {
  // Arriving data pushes an armed timer back by the full delay, so the probes begin only after a
  // pause in the data; once they run, this changes nothing.
  if (enabled()) ZelvoPlatform::MainThread::perform([this] { resetTrafficCheck(); });
}

void KVXDownloadHelper::suspend() {
  ++mSuspendCount;
}

void KVXDownloadHelper::resume() {
  int count = mSuspendCount.load();
  // The count never drops below 0. A failed exchange reloads count, so the test is repeated on the
  // fresh value: if another thread takes it from 1 to 0 first, the loop ends without subtracting.
  while (count > 0 && !mSuspendCount.compare_exchange_weak(count, count - 1)) {
  }
}

// Called with mDataLock held; a timer id of 0 means that none is pending.
void KVXDownloadHelper::parkTimer() {
  if (mStartTrafficTimer != 0) ZelvoPlatform::MainThread::cancelPerform(mStartTrafficTimer);
  mStartTrafficTimer = 0;
}

void KVXDownloadHelper::resetTrafficCheck() {
  if (!onMainThread()) return;
  std::lock_guard<std::mutex> hold(mDataLock);
  if (mHelperState == HS_TrafficRunning) return;
  parkTimer();
  mStartTrafficTimer =
      ZelvoPlatform::MainThread::performAfterDelay(kTrafficCheckDelay, [this] { startTraffic(); });
  mHelperState = HS_CheckArmed;
}

void KVXDownloadHelper::startTraffic() {
  if (!onMainThread()) return;
  std::lock_guard<std::mutex> hold(mDataLock);
  // The timer that led here has fired, so its id is forgotten and parkTimer will not try to cancel
  // it later.
  mStartTrafficTimer = 0;
  if (mHelperState == HS_TrafficRunning) return;
  mHelperState = HS_TrafficRunning;
  char path[32];
  // The remainder plus one gives 1 to 10: a random value of 27 picks "/network/8.gif". Both
  // threads then probe that one URL.
  std::snprintf(path, sizeof path, "/network/%d.gif", std::rand() % kProbeImages + 1);
  const std::string url = KVXServices::settings().trafficHost + path;
  for (int i = 0; i < kTrafficThreads; ++i) {
    TrafficThread traffic;
    traffic.cancelled = std::make_shared<std::atomic<bool>>(false);
    // The thread gets its own share of the flag, which therefore outlives the TrafficThread entry
    // if need be.
    std::shared_ptr<std::atomic<bool>> cancelled = traffic.cancelled;
    traffic.thread = std::thread([this, url, cancelled] { netThread(url, cancelled); });
    mBackgroundThreads.push_back(std::move(traffic));
  }
}

// The threads see their cancel mark within one probe, which the mark cuts short too.
void KVXDownloadHelper::stopTrafficCheck() {
  if (!onMainThread()) return;
  std::vector<TrafficThread> ending;
  {
    std::lock_guard<std::mutex> hold(mDataLock);
    if (mHelperState == HS_Idle) return;
    parkTimer();
    // Every flag is set before the first join, so the threads wind down side by side rather than
    // one after another.
    for (TrafficThread& traffic : mBackgroundThreads) *traffic.cancelled = true;
    ending.swap(mBackgroundThreads);
    mHelperState = HS_Idle;
  }
  // Joining can take as long as a probe or a sleep, so it happens outside the lock and other
  // threads can go on counting meanwhile.
  for (TrafficThread& traffic : ending) traffic.thread.join();
}

void KVXDownloadHelper::netThread(const std::string& url,
                                  const std::shared_ptr<std::atomic<bool>>& cancelled) {
  ZelvoPlatform::URLRequest probe;
  probe.url = url;
  probe.method = "HEAD";
  while (!*cancelled) {
    const auto started = std::chrono::steady_clock::now();
    if (mSuspendCount == 0) {
      IgnoringDelegate ignoring(*cancelled);
      ZelvoPlatform::URLError error;
      ZelvoPlatform::sendSynchronousRequest(probe, ignoring, error);
    }
    // Starts are spaced by the interval, not the gaps: a probe of 0.2 s is followed by 0.3 s of
    // sleep, and one of 0.5 s or more by none. A suspended round sleeps nearly the whole interval,
    // which keeps the loop from spinning.
    const auto rest =
        std::chrono::duration<double>(kProbeInterval) - (std::chrono::steady_clock::now() - started);
    if (rest.count() > 0 && !*cancelled)
      std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::milliseconds>(rest));
  }
}

int KVXDownloadHelper::helperState() const {
  std::lock_guard<std::mutex> hold(mDataLock);
  return mHelperState;
}

int KVXDownloadHelper::downloadCount() const {
  std::lock_guard<std::mutex> hold(mDataLock);
  return mDownloadCount;
}

bool KVXDownloadHelper::enabled() const {
  std::lock_guard<std::mutex> hold(mDataLock);
  return mEnabled;
}
