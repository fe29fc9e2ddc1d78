/*
 * Checks how OperationQueue schedules, cancels, reports and shuts down, using operations whose
 * bodies the tests hold back or observe. The bodies run away from the test's thread, so what they
 * share is guarded by a mutex, is atomic, or is read after waiting for the queue. Count reports
 * take another path: they are queued for the main thread and arrive when the test runs
 * MainThread::runUntil or drain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/MainThread.h"
#include "foundation/OperationQueue.h"

namespace {

using namespace ZelvoPlatform;

// Runs its body; a gate holds it until opened, so tests control what is running.
class StepOperation : public Operation {
public:
  explicit StepOperation(std::function<void()> body) : mBody(std::move(body)) {}
  void main() override { mBody(); }

private:
  std::function<void()> mBody;
};

// Opens once and stays open, so a wait after the release returns at once. The condition checks the
// flag, which also covers wakeups without a release.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  void wait() {
    std::unique_lock<std::mutex> lock(mutex);
    opened.wait(lock, [this]() { return open; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    opened.notify_all();
  }
};

class OperationQueueTest : public ::testing::Test {
protected:
  // Makes the test's thread the main one. The count observer's test needs this, as it runs the
  // reports itself and checks isMainThread() in them.
  void SetUp() override {
    MainThread::markCurrentThreadAsMain();
    MainThread::resetForTests();
  }
  void TearDown() override { MainThread::resetForTests(); }
};

TEST_F(OperationQueueTest, NeverRunsMoreThanItsWidth) {
  for (int width : {1, 3}) {
    SCOPED_TRACE(width);
    OperationQueue queue("width");
    queue.setMaxConcurrentOperationCount(width);
    EXPECT_EQ(queue.maxConcurrentOperationCount(), width);
    // Each operation stays until `width` have run at once, so that the peak does not depend on
    // how fast the machine starts threads; the bound is a net for a queue that runs fewer.
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0, peak = 0, done = 0;
    for (int i = 0; i < 12; ++i) {
      // The body refers to locals declared after the queue, which are destroyed before it. The
      // wait below must therefore finish before the block ends.
      queue.addOperation(std::make_shared<StepOperation>([&]() {
        std::unique_lock<std::mutex> lock(mutex);
        peak = std::max(peak, ++running);
        changed.notify_all();
        // Waiting frees the mutex, so others can enter. With width 3 the first two wait until the
        // third raises peak to 3; later ones pass at once.
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return peak >= width; });
        --running;
        ++done;
      }));
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(done, 12);
    // Equality checks both sides: a larger peak breaks the limit, a smaller one means unused
    // width.
    EXPECT_EQ(peak, width);
    EXPECT_EQ(queue.operationCount(), 0u);
  }
}

TEST_F(OperationQueueTest, HighestPriorityFirstThenInOrderOfAdding) {
  OperationQueue queue("priority");
  queue.setMaxConcurrentOperationCount(1);
  // Suspended before adding, so that all six are waiting when the first is chosen. Otherwise "low"
  // could start before the others exist.
  queue.setSuspended(true);
  std::mutex mutex;
  std::vector<std::string> order;
  const struct {
    const char* name;
    int priority;
  } added[] = {{"low", -4}, {"normal1", 0}, {"high", 8}, {"normal2", 0}, {"clamped", 40}, {"veryLow", -8}};
  for (const auto& a : added) {
    auto operation = std::make_shared<StepOperation>([&, a]() {
      std::lock_guard<std::mutex> lock(mutex);
      order.push_back(a.name);
    });
    operation->setQueuePriority(a.priority);
    queue.addOperation(operation);
  }
  EXPECT_EQ(queue.operations().size(), 6u);
  // While waiting, operations are listed in the order of adding. Index 4 is "clamped", whose 40
  // has become 8.
  EXPECT_EQ(queue.operations()[4]->queuePriority(), 8);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(order.empty());
  queue.setSuspended(false);
  queue.waitUntilAllOperationsAreFinished();
  // Clamping puts "clamped" level with "high", which was added earlier and goes first; with 40 it
  // would have led.
  EXPECT_EQ(order, (std::vector<std::string>{"high", "clamped", "normal1", "normal2", "low", "veryLow"}));
}

TEST_F(OperationQueueTest, CancelledBeforeStartingNeverRuns) {
  OperationQueue queue("cancel");
  queue.setMaxConcurrentOperationCount(1);
  // Holds the first operation in the only slot, so that the other two are surely still waiting
  // when one is cancelled.
  Gate gate;
  std::atomic<bool> firstSawCancel{false};
  std::atomic<int> ran{0};
  auto first = std::make_shared<StepOperation>([&]() {
    gate.wait();
    ++ran;
  });
  auto second = std::make_shared<StepOperation>([&]() { ++ran; });
  auto third = std::make_shared<StepOperation>([&]() { ++ran; });
  queue.addOperation(first);
  queue.addOperation(second);
  queue.addOperation(third);
  while (!first->isExecuting()) std::this_thread::yield();
  second->cancel();
  EXPECT_TRUE(second->isCancelled());
  gate.release();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(ran, 2);
  // A cancelled operation still ends as finished, although its body never ran; the 2 counts the
  // first and third.
  EXPECT_TRUE(second->isFinished());
  EXPECT_FALSE(second->isExecuting());

  // Cancelling everything tells the running one and drops the waiting ones.
  Gate gate2;
  std::atomic<int> ranAfter{0};
  // Declared apart from its assignment because the body reads it. Captured by reference, it also
  // avoids an operation that owns itself.
  std::shared_ptr<StepOperation> running;
  running = std::make_shared<StepOperation>([&]() {
    gate2.wait();
    firstSawCancel = running->isCancelled();
  });
  queue.addOperation(running);
  for (int i = 0; i < 3; ++i) queue.addOperation(std::make_shared<StepOperation>([&]() { ++ranAfter; }));
  while (!running->isExecuting()) std::this_thread::yield();
  // Comes while the gate is shut, so the running body is certain to see the flag. Cancelling does
  // not interrupt it.
  queue.cancelAllOperations();
  gate2.release();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(firstSawCancel);
  EXPECT_EQ(ranAfter, 0);
}

TEST_F(OperationQueueTest, TheCountObserverHearsEveryChangeOnTheMainThread) {
  std::vector<size_t> counts;
  bool onMain = true;
  {
    OperationQueue queue("observed");
    queue.setMaxConcurrentOperationCount(1);
    queue.setOperationCountObserver([&](size_t count) {
      onMain = onMain && MainThread::isMainThread();
      counts.push_back(count);
    });
    // Keeps operations from finishing between the additions, which would mix the rising counts 1,
    // 2, 3 with the falling ones.
    queue.setSuspended(true);
    for (int i = 0; i < 3; ++i) queue.addOperation(std::make_shared<StepOperation>([]() {}));
    queue.setSuspended(false);
    queue.waitUntilAllOperationsAreFinished();
    // Waiting for the queue does not deliver its reports; they run here, on this thread.
    EXPECT_TRUE(MainThread::runUntil([&]() { return counts.size() == 6; }, 60));
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 2, 1, 0}));
    EXPECT_TRUE(onMain);
    // Leaves reports undelivered when the queue is destroyed. Delivering them would push the size
    // past 6.
    queue.addOperation(std::make_shared<StepOperation>([]() {}));
    queue.waitUntilAllOperationsAreFinished();
  }
  // The queue is gone: its queued reports are dropped.
  MainThread::drain();
  EXPECT_EQ(counts.size(), 6u);
}

TEST_F(OperationQueueTest, DestroyingTheQueueCancelsAndWaits) {
  std::atomic<bool> stopped{false};
  std::atomic<int> waitingRan{0};
  std::shared_ptr<StepOperation> longOne;
  {
    OperationQueue queue("teardown");
    queue.setMaxConcurrentOperationCount(1);
    // Ends only when cancelled, so leaving the block would hang if the destructor waited without
    // cancelling first.
    longOne = std::make_shared<StepOperation>([&]() {
      while (!longOne->isCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stopped = true;
    });
    queue.addOperation(longOne);
    queue.addOperation(std::make_shared<StepOperation>([&]() { ++waitingRan; }));
    while (!longOne->isExecuting()) std::this_thread::yield();
  }
  // Already true right after the block, which shows that the destructor waited for the running
  // body.
  EXPECT_TRUE(stopped);
  EXPECT_EQ(waitingRan, 0);
  EXPECT_TRUE(longOne->isFinished());
}

}  // namespace
