// The main thread's queue of calls from other threads and of delayed calls, drained by the
// shell's run loop on every turn (tests and tools drain it with runUntil). Timers fire from the
// same queue, so everything here runs on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace ZelvoPlatform {

class MainThread {
public:
  static void markCurrentThreadAsMain();
  static bool isMainThread();
  // Queued for the main thread's next drain. Waiting on the main thread runs the call at once;
  // waiting elsewhere blocks until the main thread has run it.
  static void perform(std::function<void()> call, bool waitUntilDone = false);
  static uint64_t performAfterDelay(double seconds, std::function<void()> call);
  static void cancelPerform(uint64_t id);
  // Runs the calls queued before it and the timers due when it starts; calls queued meanwhile
  // wait for the next drain. The first thread to drain is the main thread unless one was marked.
  static size_t drain();
  static bool runUntil(std::function<bool()> done, double timeoutSeconds);
  // Drops every queued and delayed call and opens a closed queue, for tests that need a clean one.
  static void resetForTests();
  // At process exit, before worker threads are joined: queued calls are dropped, later ones are
  // not queued, and a thread waiting for its call to run goes on without it.
  static void closeForExit();
};

class Timer {
public:
  // Scheduled at once; a repeating timer fires every interval until invalidated.
  Timer(double interval, bool repeats, std::function<void()> action);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void invalidate();
  bool isValid() const;

  struct State;

private:
  std::shared_ptr<State> mState;
};

}  // namespace ZelvoPlatform
