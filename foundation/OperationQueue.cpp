/*
 * Runs operations on worker threads that share one lock and one condition variable. Adding an
 * operation puts it in the waiting list and wakes the workers; a worker moves the best one to the
 * running list, runs it unlocked and then removes it. Each change in the count is posted to the
 * main thread for the observer.
 */
#include "foundation/OperationQueue.h"

#include <algorithm>

#include "foundation/MainThread.h"

namespace ZelvoPlatform {

Operation::~Operation() = default;

std::string Operation::description() const {
  return "Operation";
}

void Operation::setQueuePriority(int priority) {
  mPriority = std::max(-8, std::min(8, priority));
}

OperationQueue::OperationQueue(std::string name) : mName(std::move(name)) {}

// Waiting operations are cancelled and never taken, since workers leave once the stop flag is set.
// The threads are joined outside the lock because a worker needs it to finish. A worker of this
// queue must not destroy it, as a thread cannot join itself.
OperationQueue::~OperationQueue() {
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const std::shared_ptr<Operation>& operation : mWaiting) operation->cancel();
    for (const std::shared_ptr<Operation>& operation : mRunning) operation->cancel();
    mStopping = true;
    mCountObserver.reset();
    workers.swap(mWorkers);
  }
  mChanged.notify_all();
  for (std::thread& worker : workers) worker.join();
}

// Call under the lock. The minimum of 2 also covers a hardware count of 0, which means unknown.
int OperationQueue::width() const {
  if (mMaxConcurrent > 0) return mMaxConcurrent;
  return static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
}

// Zero and negative counts restore the default. Narrowing stops no thread: surplus workers stay
// idle because takeNext compares the running count with the width.
void OperationQueue::setMaxConcurrentOperationCount(int count) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mMaxConcurrent = count > 0 ? count : kDefaultMaxConcurrentOperationCount;
    // Workers are made as operations arrive; a wider queue gets its extra ones then.
  }
  mChanged.notify_all();
}

int OperationQueue::maxConcurrentOperationCount() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mMaxConcurrent;
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
  if (!operation) return;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStopping) return;
    operation->mSequence = mNextSequence++;
    mWaiting.push_back(std::move(operation));
    // One worker per slot, so that the width is the only limit.
    while (static_cast<int>(mWorkers.size()) < width())
      mWorkers.emplace_back(&OperationQueue::workerLoop, this);
  }
  mChanged.notify_all();
  // Called after the lock is released, because notifyCount takes the same one.
  notifyCount();
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
  std::lock_guard<std::mutex> lock(mMutex);
  std::vector<std::shared_ptr<Operation>> all = mRunning;
  all.insert(all.end(), mWaiting.begin(), mWaiting.end());
  return all;
}

size_t OperationQueue::operationCount() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mRunning.size() + mWaiting.size();
}

// Cancelled operations stay listed until a worker takes them and skips main(), so the count does
// not drop at once, and not at all for waiting ones while suspended.
void OperationQueue::cancelAllOperations() {
  std::lock_guard<std::mutex> lock(mMutex);
  for (const std::shared_ptr<Operation>& operation : mWaiting) operation->cancel();
  for (const std::shared_ptr<Operation>& operation : mRunning) operation->cancel();
}

// Holds back only new starts; running operations go on.
void OperationQueue::setSuspended(bool suspended) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mSuspended = suspended;
  }
  mChanged.notify_all();
}

bool OperationQueue::isSuspended() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mSuspended;
}

// Blocks for as long as the queue is suspended with operations still waiting.
void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock<std::mutex> lock(mMutex);
  mChanged.wait(lock, [this]() { return mWaiting.empty() && mRunning.empty(); });
}

void OperationQueue::setOperationCountObserver(std::function<void(size_t)> observer) {
  std::lock_guard<std::mutex> lock(mMutex);
  mCountObserver = observer ? std::make_shared<std::function<void(size_t)>>(std::move(observer)) : nullptr;
}

void OperationQueue::notifyCount() {
  // Held weakly by the posted call, so a notice still queued when the observer is replaced or the
  // queue destroyed is dropped.
  std::weak_ptr<std::function<void(size_t)>> observer;
  size_t count;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mCountObserver) return;
    observer = mCountObserver;
    count = mRunning.size() + mWaiting.size();
  }
  MainThread::perform([observer, count]() {
    if (std::shared_ptr<std::function<void(size_t)>> call = observer.lock()) (*call)(count);
  });
}

// Under the lock: the best waiting operation, or null when none may start now.
std::shared_ptr<Operation> OperationQueue::takeNext() {
  if (mSuspended || mWaiting.empty() || static_cast<int>(mRunning.size()) >= width()) return nullptr;
  // Higher priority wins, then the lower sequence number: with priorities 0, 4 and 4 added in that
  // order, the second is taken. Priorities are read at this moment, so a change made while waiting
  // counts.
  auto best = std::min_element(mWaiting.begin(), mWaiting.end(),
                               [](const std::shared_ptr<Operation>& a, const std::shared_ptr<Operation>& b) {
                                 int pa = a->queuePriority(), pb = b->queuePriority();
                                 return pa != pb ? pa > pb : a->mSequence < b->mSequence;
                               });
  std::shared_ptr<Operation> operation = *best;
  mWaiting.erase(best);
  mRunning.push_back(operation);
  return operation;
}

void OperationQueue::workerLoop() {
  for (;;) {
    std::shared_ptr<Operation> operation;
    {
      std::unique_lock<std::mutex> lock(mMutex);
      // The condition itself takes the operation, so choosing it and claiming its slot happen
      // under one lock. Waking without an operation means the queue is stopping.
      mChanged.wait(lock, [this, &operation]() {
        if (mStopping) return true;
        operation = takeNext();
        return operation != nullptr;
      });
      if (!operation) return;
    }
    if (!operation->isCancelled()) {
      operation->mExecuting = true;
      operation->main();
      operation->mExecuting = false;
    }
    // Set for cancelled operations too, and before leaving the running list, so whoever waits for
    // an empty queue finds them finished.
    operation->mFinished = true;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mRunning.erase(std::find(mRunning.begin(), mRunning.end(), operation));
    }
    // Wakes everyone, since idle workers and waitUntilAllOperationsAreFinished wait on the same
    // condition.
    mChanged.notify_all();
    notifyCount();
  }
}

}  // namespace ZelvoPlatform
