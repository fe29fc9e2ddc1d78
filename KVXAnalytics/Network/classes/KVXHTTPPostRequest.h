// A transfer whose request is made afresh from its URL at every access rather than once, so each
// start posts what the request says at that moment. Otherwise a KVXHTTPRequest.
#pragma once

#include <memory>
#include <string>

#include "Network/classes/KVXHTTPRequest.h"

class KVXHTTPPostRequest : public KVXHTTPRequest {
public:
  static std::shared_ptr<KVXHTTPPostRequest> dataWithURL(const std::string& url);

  const ZelvoPlatform::URLRequest& request() override;

private:
  explicit KVXHTTPPostRequest(const std::string& url) : KVXHTTPRequest(url, nullptr) {}
};
