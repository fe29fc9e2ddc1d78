// Counts the backend transfers in flight and, only when the user-defaults switch
// "kKVXDownloadHelperKey" is on and the device is on Wi-Fi, keeps two threads of small HEAD
// probes to the traffic host going while transfers last (from 5 s after the latest start to the
// end of the last). Counting may happen on any thread; the timer and the threads are managed on
// the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class KVXDownloadHelper {
public:
  static const char* const kKVXDownloadHelperKey;
  enum HelperState { HS_Idle = 0, HS_CheckArmed = 1, HS_TrafficRunning = 2 };

  static KVXDownloadHelper& sharedDownloadHelper();
  ~KVXDownloadHelper();

  void incrementDownloadCount();
  void decrementDownloadCount();
  void downloadReceivedData();
  void suspend();
  void resume();

  // Main thread only.
  void resetTrafficCheck();
  void startTraffic();
  void stopTrafficCheck();

  int helperState() const;
  int downloadCount() const;
  bool enabled() const;

private:
  struct TrafficThread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> cancelled;
  };

  KVXDownloadHelper();
  static bool onMainThread();
  void netThread(const std::string& url, const std::shared_ptr<std::atomic<bool>>& cancelled);
  void parkTimer();

  mutable std::mutex mDataLock;
  int mHelperState = HS_Idle;
  std::vector<TrafficThread> mBackgroundThreads;
  uint64_t mStartTrafficTimer = 0;
  int mDownloadCount = 0;
  std::atomic<int> mSuspendCount{0};
  bool mEnabled = false;
};
