// One transfer of a KVXHTTPRequest as a queued operation: it runs the connection on its queue's
// worker thread and hands every connection event to the request on the main thread, never
// waiting. Cancelling it while it runs ends the transfer at the next event.
#pragma once

#include <memory>

#include "foundation/OperationQueue.h"
#include "foundation/URLLoading.h"

class KVXHTTPRequest;

class KVXConnectionOperation : public ZelvoPlatform::Operation {
public:
  KVXConnectionOperation(std::shared_ptr<KVXHTTPRequest> delegate, const ZelvoPlatform::URLRequest& request);

  void main() override;
  std::string description() const override;

  const ZelvoPlatform::URLRequest& request() const { return mRequest; }
  const std::shared_ptr<KVXHTTPRequest>& delegate() const { return mDelegate; }

private:
  std::shared_ptr<KVXHTTPRequest> mDelegate;
  ZelvoPlatform::URLRequest mRequest;
};
