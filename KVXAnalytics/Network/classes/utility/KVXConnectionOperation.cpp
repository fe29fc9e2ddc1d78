/*
 * Runs one blocking transfer and turns its events into closures for the main thread. main() keeps
 * the forwarder on its own stack for the length of the call, while each closure holds its own
 * share of the request, so the request stays alive as long as events are still waiting, even if
 * the operation is gone.
 */
#include "Network/classes/utility/KVXConnectionOperation.h"

#include <vector>

#include "Network/classes/KVXHTTPRequest.h"
#include "foundation/MainThread.h"

namespace {

// The connection's events, re-posted to the main thread in the order they came.
class MainThreadForwarder : public ZelvoPlatform::URLConnectionDelegate {
public:
  MainThreadForwarder(std::shared_ptr<KVXHTTPRequest> request, const ZelvoPlatform::Operation& operation)
      : mRequest(std::move(request)), mOperation(operation) {}

  void didReceiveResponse(const ZelvoPlatform::URLResponse& response) override {
    // The closure captures this local copy and not the forwarder, which dies when main() returns
    // and may be gone before the closure runs.
    std::shared_ptr<KVXHTTPRequest> request = mRequest;
    ZelvoPlatform::MainThread::perform(
        [request, response] { request->connectionDidReceiveResponse(response); });
  }

  void didReceiveData(const uint8_t* bytes, size_t length) override {
    std::shared_ptr<KVXHTTPRequest> request = mRequest;
    // Copied because the closure runs later, when the caller's buffer may no longer hold these
    // bytes.
    std::vector<uint8_t> piece(bytes, bytes + length);
    ZelvoPlatform::MainThread::perform(
        [request, piece] { request->connectionDidReceiveData(piece.data(), piece.size()); });
  }

  void didFinishLoading() override {
    std::shared_ptr<KVXHTTPRequest> request = mRequest;
    ZelvoPlatform::MainThread::perform([request] { request->connectionDidFinishLoading(); });
  }

  void didFailWithError(const ZelvoPlatform::URLError& error) override {
    std::shared_ptr<KVXHTTPRequest> request = mRequest;
    ZelvoPlatform::MainThread::perform([request, error] { request->connectionDidFailWithError(error); });
  }

  // Reads the operation's cancel flag. Nothing here withdraws closures already posted, so the
  // request can still get events after a cancel.
  bool shouldContinue() override { return !mOperation.isCancelled(); }

private:
  std::shared_ptr<KVXHTTPRequest> mRequest;
  const ZelvoPlatform::Operation& mOperation;
};

}  // namespace

KVXConnectionOperation::KVXConnectionOperation(std::shared_ptr<KVXHTTPRequest> delegate,
                                               const ZelvoPlatform::URLRequest& request)
    : mDelegate(std::move(delegate)), mRequest(request) {}

// A failure reaches the forwarder's didFailWithError too, so the result needs no look.
void KVXConnectionOperation::main() {
  MainThreadForwarder forwarder(mDelegate, *this);
  ZelvoPlatform::URLError error;
  ZelvoPlatform::sendSynchronousRequest(mRequest, forwarder, error);
}

std::string KVXConnectionOperation::description() const {
  return "KVXConnectionOperation " + mRequest.method;
}
