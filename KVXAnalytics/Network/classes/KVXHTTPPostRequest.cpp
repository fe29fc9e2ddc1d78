/*
 * Clears the built mark before calling the base, which then rebuilds the request from mURL each
 * time.
 */
#include "Network/classes/KVXHTTPPostRequest.h"

std::shared_ptr<KVXHTTPPostRequest> KVXHTTPPostRequest::dataWithURL(const std::string& url) {
  return std::shared_ptr<KVXHTTPPostRequest>(new KVXHTTPPostRequest(url));
}

const ZelvoPlatform::URLRequest& KVXHTTPPostRequest::request() {
  mRequestBuilt = false;
  return KVXHTTPRequest::request();
}
