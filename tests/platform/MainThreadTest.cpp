/*
 * Checks the queue that carries calls to the main thread, and the timers that run on it. Calls
 * come from workers or from the main thread itself, and they run when that thread drains the queue
 * or waits in runUntil, which runs due calls while it checks a condition. The queue is shared by
 * the whole process, so the fixture marks the current thread as main and resets the queue before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/MainThread.h"

namespace {

using namespace ZelvoPlatform;

class MainThreadTest : public ::testing::Test {
protected:
  void SetUp() override {
    MainThread::markCurrentThreadAsMain();
    MainThread::resetForTests();
  }
  void TearDown() override { MainThread::resetForTests(); }
};

TEST_F(MainThreadTest, CallsFromWorkersRunOnTheMainThreadInOrder) {
  const std::thread::id main = std::this_thread::get_id();
  std::vector<int> order;
  bool allOnMain = true;
  std::thread worker([&]() {
    EXPECT_FALSE(MainThread::isMainThread());
    for (int i = 0; i < 5; ++i)
      MainThread::perform([&, i]() {
        allOnMain = allOnMain && std::this_thread::get_id() == main;
        order.push_back(i);
      });
  });
  worker.join();
  // The join shows that the worker did not wait for its calls, and the empty list that none of
  // them ran there.
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(MainThread::isMainThread());
  EXPECT_EQ(MainThread::drain(), 5u);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(allOnMain);
  EXPECT_EQ(MainThread::drain(), 0u);
}

TEST_F(MainThreadTest, WaitingBlocksTheWorkerUntilTheMainThreadRanTheCall) {
  std::atomic<bool> workerDone{false};
  int value = 0;
  std::thread worker([&]() {
    MainThread::perform([&]() { value = 42; }, true);
    // The main thread's write is seen here because the wait ended after it.
    EXPECT_EQ(value, 42);
    workerDone = true;
  });
  // Gives the worker time to reach its wait. Nothing drains the queue meanwhile, so it cannot
  // finish.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(workerDone);
  EXPECT_TRUE(MainThread::runUntil([&]() { return workerDone.load(); }, 60));
  worker.join();

  // On the main thread a waiting call runs at once; a queued one waits for the drain.
  int ran = 0;
  MainThread::perform([&]() { ran = 1; }, true);
  EXPECT_EQ(ran, 1);
  MainThread::perform([&]() { ran = 2; });
  EXPECT_EQ(ran, 1);
  MainThread::drain();
  EXPECT_EQ(ran, 2);
}

TEST_F(MainThreadTest, ClosingForExitLetsWaitingWorkersGoAndQueuesNothingMore) {
  std::atomic<bool> waiting{false}, released{false};
  bool ran = false;
  std::thread worker([&]() {
    waiting = true;
    MainThread::perform([&]() { ran = true; }, true);
    released = true;
  });
  while (!waiting) std::this_thread::yield();
  // The worker's call is queued or about to be; closing drops it and wakes the worker either way.
  MainThread::closeForExit();
  worker.join();
  EXPECT_TRUE(released);
  int late = 0;
  // After closing, immediate and delayed calls are dropped, so the drain finds nothing and late
  // stays 0.
  MainThread::perform([&]() { late = 1; });
  MainThread::performAfterDelay(0, [&]() { late = 2; });
  EXPECT_EQ(MainThread::drain(), 0u);
  EXPECT_FALSE(ran);
  EXPECT_EQ(late, 0);
}

TEST_F(MainThreadTest, CallsQueuedDuringADrainWaitForTheNext) {
  int depth = 0;
  MainThread::perform([&]() {
    ++depth;
    MainThread::perform([&]() { ++depth; });
  });
  // The inner call joins the queue while this drain runs, and the count of 1 shows it was left
  // there. Otherwise a call that queues itself again could keep a drain going forever.
  EXPECT_EQ(MainThread::drain(), 1u);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(MainThread::drain(), 1u);
  EXPECT_EQ(depth, 2);
}

TEST_F(MainThreadTest, DelayedCallsRunWhenDueInTimeOrderAndCanBeCancelled) {
  std::vector<int> order;
  // Queued out of order: the calls due at 60, 20 and 40 ms push 3, 1 and 2, so running by due time
  // gives 1, 2, 3. The cancelled one would land between 1 and 2.
  MainThread::performAfterDelay(0.06, [&]() { order.push_back(3); });
  MainThread::performAfterDelay(0.02, [&]() { order.push_back(1); });
  uint64_t cancelled = MainThread::performAfterDelay(0.03, [&]() { order.push_back(99); });
  MainThread::performAfterDelay(0.04, [&]() { order.push_back(2); });
  MainThread::cancelPerform(cancelled);
  MainThread::drain();
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(MainThread::runUntil([&]() { return order.size() == 3; }, 60));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(MainThread::runUntil([]() { return false; }, 0.02));
}

TEST_F(MainThreadTest, TimersRepeatUntilInvalidatedAndStopWithTheirOwner) {
  int ticks = 0;
  auto timer = std::make_unique<Timer>(0.005, true, [&]() { ++ticks; });
  EXPECT_TRUE(timer->isValid());
  EXPECT_TRUE(MainThread::runUntil([&]() { return ticks >= 3; }, 60));
  timer->invalidate();
  EXPECT_FALSE(timer->isValid());
  int atStop = ticks;
  // Four intervals of 5 ms pass, so a timer still running would tick again in the drain.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  MainThread::drain();
  EXPECT_EQ(ticks, atStop);

  int once = 0;
  Timer single(0.0, false, [&]() { ++once; });
  EXPECT_TRUE(MainThread::runUntil([&]() { return once == 1; }, 60));
  EXPECT_FALSE(single.isValid());
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  MainThread::drain();
  EXPECT_EQ(once, 1);

  int destroyed = 0;
  {
    // Due at once, but destroyed before a drain could run it.
    Timer gone(0.0, true, [&]() { ++destroyed; });
  }
  MainThread::drain();
  EXPECT_EQ(destroyed, 0);
}

TEST_F(MainThreadTest, ATimerMayInvalidateItselfFromItsAction) {
  int ticks = 0;
  std::unique_ptr<Timer> timer;
  // The action destroys the timer that is calling it, so the timer must not touch its own members
  // afterwards. A count of 1 shows that the repeat was given up too.
  timer = std::make_unique<Timer>(0.0, true, [&]() {
    ++ticks;
    timer.reset();
  });
  EXPECT_TRUE(MainThread::runUntil([&]() { return !timer; }, 60));
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  MainThread::drain();
  EXPECT_EQ(ticks, 1);
}

}  // namespace
