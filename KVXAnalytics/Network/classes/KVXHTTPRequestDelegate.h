// What the owner of a KVXHTTPRequest may hear besides its done and error actions; every call is
// on the main thread and each has an empty default.
#pragma once

#include "foundation/URLLoading.h"

class KVXHTTPRequest;

class KVXHTTPRequestDelegate {
public:
  virtual ~KVXHTTPRequestDelegate() = default;

  virtual void httpRequestDidFinishLoading(KVXHTTPRequest& /*request*/) {}
  virtual void httpRequestDidFailWithError(KVXHTTPRequest& /*request*/,
                                           const ZelvoPlatform::URLError& /*error*/) {}
  virtual void httpRequestChangedCompleteProgress(KVXHTTPRequest& /*request*/, unsigned /*percent*/) {}
};
