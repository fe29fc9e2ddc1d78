/*
 * Keeps a process-wide queue of plain and delayed calls, which the main thread empties by draining
 * it. Posting, cancelling and closing work under the queue's lock, while drained calls run outside
 * it and may post or cancel in turn. A timer is a delayed call that holds its state weakly and,
 * when repeating, queues its successor each time it fires. Timers take their own lock before the
 * queue's; the opposite order could deadlock.
 */
#include "foundation/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ZelvoPlatform {

namespace {

typedef std::chrono::steady_clock Clock;

struct Queue {
  std::mutex mutex;
  std::thread::id mainThread;
  bool marked = false;
  std::deque<std::function<void()>> calls;
  // Keyed by (due time, id): the earliest first, ties in order of scheduling.
  std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> delayed;
  // Finds a delayed call's map key from its id alone. An id must be in both maps or in neither, as
  // drain looks up the second entry without checking it.
  std::map<uint64_t, Clock::time_point> dueOf;
  uint64_t nextId = 1;
  // Set once the process is ending: nothing more is queued, and threads waiting on a call go on.
  bool closed = false;
  std::condition_variable ranOrClosed;
};

Queue& queue() {
  static Queue shared;
  return shared;
}

}  // namespace

void MainThread::markCurrentThreadAsMain() {
  Queue& q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.mainThread = std::this_thread::get_id();
  q.marked = true;
}

bool MainThread::isMainThread() {
  Queue& q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  return q.marked && q.mainThread == std::this_thread::get_id();
}

// Without waiting, the call is only queued. A waiting call on the main thread runs directly, since
// that thread would otherwise block on a drain only it can do.
void MainThread::perform(std::function<void()> call, bool waitUntilDone) {
  Queue& q = queue();
  if (!waitUntilDone) {
    std::unique_lock<std::mutex> lock(q.mutex);
    if (q.closed) {
      lock.unlock();
      return;  // the call's captures are destroyed outside the lock
    }
    q.calls.push_back(std::move(call));
    return;
  }
  if (isMainThread()) {
    call();
    return;
  }
  // Shared with the queued wrapper because closing the queue can let the waiter return while the
  // wrapper still exists or is running.
  auto finished = std::make_shared<bool>(false);
  std::unique_lock<std::mutex> lock(q.mutex);
  if (q.closed) return;
  q.calls.push_back([call, finished, &q]() {
    // Runs before the lock is taken, so the call itself may use the queue.
    call();
    std::lock_guard<std::mutex> ranLock(q.mutex);
    *finished = true;
    q.ranOrClosed.notify_all();
  });
  q.ranOrClosed.wait(lock, [&q, &finished]() { return *finished || q.closed; });
}

// Swaps the queued calls into locals declared outside the locked block, so their captures are
// destroyed after the lock is released. Waiters wake because the closed flag satisfies their
// condition.
void MainThread::closeForExit() {
  Queue& q = queue();
  std::deque<std::function<void()>> calls;
  std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> delayed;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.closed = true;
    calls.swap(q.calls);
    delayed.swap(q.delayed);
    q.dueOf.clear();
    q.ranOrClosed.notify_all();
  }
}

// Returns an id for cancelPerform; ids start at 1. A closed queue still hands out an id, but
// nothing is stored under it.
uint64_t MainThread::performAfterDelay(double seconds, std::function<void()> call) {
  Queue& q = queue();
  // Written as a negation so that NaN, like a negative delay, becomes zero.
  if (!(seconds > 0)) seconds = 0;
  Clock::time_point due =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::unique_lock<std::mutex> lock(q.mutex);
  uint64_t id = q.nextId++;
  if (q.closed) {
    lock.unlock();
    return id;
  }
  q.delayed.emplace(std::make_pair(due, id), std::move(call));
  q.dueOf[id] = due;
  return id;
}

// An id that has already run, was cancelled or was never stored is ignored.
void MainThread::cancelPerform(uint64_t id) {
  Queue& q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  auto it = q.dueOf.find(id);
  if (it == q.dueOf.end()) return;
  q.delayed.erase(std::make_pair(it->second, id));
  q.dueOf.erase(it);
}

size_t MainThread::drain() {
  Queue& q = queue();
  std::deque<std::function<void()>> calls;
  std::vector<uint64_t> dueIds;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (!q.marked) {
      q.mainThread = std::this_thread::get_id();
      q.marked = true;
    }
    // Taking the whole list leaves an empty one for calls posted during this drain. The due time
    // is also read once, so a zero-delay call scheduled by a running call waits for the next
    // drain.
    calls.swap(q.calls);
    Clock::time_point now = Clock::now();
    for (auto it = q.delayed.begin(); it != q.delayed.end() && it->first.first <= now; ++it)
      dueIds.push_back(it->first.second);
  }
  size_t ran = 0;
  for (std::function<void()>& call : calls) {
    call();
    ++ran;
  }
  // A timer cancelled by an earlier call of this drain does not run.
  for (uint64_t id : dueIds) {
    std::function<void()> call;
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      auto due = q.dueOf.find(id);
      if (due == q.dueOf.end()) continue;
      auto entry = q.delayed.find(std::make_pair(due->second, id));
      // Moved out and erased from both maps before running, so the call may cancel its own id
      // harmlessly.
      call = std::move(entry->second);
      q.delayed.erase(entry);
      q.dueOf.erase(due);
    }
    call();
    ++ran;
  }
  return ran;
}

// Drains before testing the condition and the time, so even a zero timeout gives queued calls one
// turn.
bool MainThread::runUntil(std::function<bool()> done, double timeoutSeconds) {
  Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(timeoutSeconds));
  for (;;) {
    drain();
    if (done()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The main-thread mark and the id counter are kept, so ids from before the reset are not reused.
void MainThread::resetForTests() {
  Queue& q = queue();
  std::deque<std::function<void()>> calls;
  std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> delayed;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    calls.swap(q.calls);
    delayed.swap(q.delayed);
    q.dueOf.clear();
    q.closed = false;
  }
  // Destroyed outside the lock: a call's captures may post again.
}

struct Timer::State : std::enable_shared_from_this<Timer::State> {
  std::mutex mutex;
  double interval;
  bool repeats;
  bool valid = true;
  uint64_t pending = 0;
  std::function<void()> action;

  void schedule() {
    // The queue must not keep a destroyed timer's state alive, so the call holds a weak reference
    // and does nothing once the state is gone.
    std::weak_ptr<State> weak = shared_from_this();
    pending = MainThread::performAfterDelay(interval, [weak]() {
      if (std::shared_ptr<State> state = weak.lock()) state->fire();
    });
  }

  // Schedules the next firing before running the action, so that an action which invalidates its
  // timer cancels that one too. The interval counts from the actual firing: with 1 second, a call
  // due at 1.0 but drained at 1.3 is next due at about 2.3.
  void fire() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!valid) return;
      if (repeats)
        schedule();
      else
        valid = false;
    }
    // A copy: the action may invalidate or destroy its timer.
    std::function<void()> call = action;
    call();
  }
};

Timer::Timer(double interval, bool repeats, std::function<void()> action)
    : mState(std::make_shared<State>()) {
  mState->interval = interval;
  mState->repeats = repeats;
  mState->action = std::move(action);
  // Held while scheduling because a timer made off the main thread could fire before its pending
  // id is stored; fire waits for this lock.
  std::lock_guard<std::mutex> lock(mState->mutex);
  mState->schedule();
}

Timer::~Timer() {
  invalidate();
}

void Timer::invalidate() {
  std::lock_guard<std::mutex> lock(mState->mutex);
  if (!mState->valid) return;
  mState->valid = false;
  MainThread::cancelPerform(mState->pending);
}

bool Timer::isValid() const {
  std::lock_guard<std::mutex> lock(mState->mutex);
  return mState->valid;
}

}  // namespace ZelvoPlatform
