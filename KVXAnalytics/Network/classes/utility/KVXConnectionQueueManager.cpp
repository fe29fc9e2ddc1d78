/*
 * Wraps each request in an operation and adds it to a single process-wide queue, created on first
 * use.
 */
#include "Network/classes/utility/KVXConnectionQueueManager.h"

#include "Network/classes/utility/KVXConnectionOperation.h"

KVXConnectionQueueManager::KVXConnectionQueueManager() : mQueue("KVXConnectionQueue") {}

KVXConnectionQueueManager& KVXConnectionQueueManager::sharedConnectionQueueManager() {
  static KVXConnectionQueueManager sManager;
  return sManager;
}

std::shared_ptr<KVXConnectionOperation> KVXConnectionQueueManager::addRequestToQueue(
    const ZelvoPlatform::URLRequest& request, std::shared_ptr<KVXHTTPRequest> delegate) {
  auto operation = std::make_shared<KVXConnectionOperation>(std::move(delegate), request);
  mQueue.addOperation(operation);
  // The operation is already queued at this point, so it may have started before the caller gets
  // it.
  return operation;
}
