// Work off the main thread: operations run on a queue's worker threads, at most a given number
// at once, the highest priority first and then in the order they were added. A cancelled
// operation that has not started leaves without running main(); a running one should look at
// isCancelled() and stop. The queue holds its operations until they have finished.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ZelvoPlatform {

class Operation : public std::enable_shared_from_this<Operation> {
public:
  virtual ~Operation();
  virtual void main() = 0;
  virtual std::string description() const;

  void cancel() { mCancelled = true; }
  bool isCancelled() const { return mCancelled; }
  bool isExecuting() const { return mExecuting; }
  bool isFinished() const { return mFinished; }
  // -8 (very low) to 8 (very high); values outside are clamped.
  void setQueuePriority(int priority);
  int queuePriority() const { return mPriority; }

private:
  friend class OperationQueue;
  std::atomic<bool> mCancelled{false};
  std::atomic<bool> mExecuting{false};
  std::atomic<bool> mFinished{false};
  std::atomic<int> mPriority{0};
  uint64_t mSequence = 0;  // set by the queue, under its lock
};

class OperationQueue {
public:
  // How many run at once unless set: the machine's cores, at least 2.
  static constexpr int kDefaultMaxConcurrentOperationCount = -1;

  explicit OperationQueue(std::string name);
  // Cancels what is left and waits for the running operations.
  ~OperationQueue();
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  const std::string& name() const { return mName; }
  void setMaxConcurrentOperationCount(int count);
  int maxConcurrentOperationCount() const;
  void addOperation(std::shared_ptr<Operation> operation);
  // Waiting and running ones.
  std::vector<std::shared_ptr<Operation>> operations() const;
  size_t operationCount() const;
  void cancelAllOperations();
  void setSuspended(bool suspended);
  bool isSuspended() const;
  void waitUntilAllOperationsAreFinished();
  // Told the new count on the main thread after every change of the list; never after the
  // queue is gone.
  void setOperationCountObserver(std::function<void(size_t)> observer);

private:
  int width() const;
  void workerLoop();
  std::shared_ptr<Operation> takeNext();
  void notifyCount();

  std::string mName;
  mutable std::mutex mMutex;
  std::condition_variable mChanged;
  int mMaxConcurrent = kDefaultMaxConcurrentOperationCount;
  bool mSuspended = false;
  bool mStopping = false;
  uint64_t mNextSequence = 0;
  std::vector<std::shared_ptr<Operation>> mWaiting;
  std::vector<std::shared_ptr<Operation>> mRunning;
  std::vector<std::thread> mWorkers;
  std::shared_ptr<std::function<void(size_t)>> mCountObserver;
};

}  // namespace ZelvoPlatform
