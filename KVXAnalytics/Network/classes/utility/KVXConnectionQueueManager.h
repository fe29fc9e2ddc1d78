// The one operation queue that runs the backend library's transfers, each on a worker thread.
#pragma once

#include <memory>

#include "foundation/OperationQueue.h"
#include "foundation/URLLoading.h"

class KVXConnectionOperation;
class KVXHTTPRequest;

class KVXConnectionQueueManager {
public:
  static KVXConnectionQueueManager& sharedConnectionQueueManager();

  std::shared_ptr<KVXConnectionOperation> addRequestToQueue(const ZelvoPlatform::URLRequest& request,
                                                            std::shared_ptr<KVXHTTPRequest> delegate);
  ZelvoPlatform::OperationQueue& queue() { return mQueue; }

private:
  KVXConnectionQueueManager();

  ZelvoPlatform::OperationQueue mQueue;
};
