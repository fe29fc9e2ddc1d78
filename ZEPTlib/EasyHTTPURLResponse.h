// An HTTP response rebuilt from the parts the response cache keeps on disk.
#pragma once

#include <map>
#include <string>

#include "foundation/URLLoading.h"

struct EasyHTTPURLResponse : ZelvoPlatform::URLResponse {
  EasyHTTPURLResponse(const std::string& responseURL, const std::string& mime, long long expectedLength,
                      const std::string& encodingName, const std::map<std::string, std::string>& headerFields,
                      int status);

  std::map<std::string, std::string> allHeaderFields() const;
};
