/*
 * Rebuilds an HTTP response by copying its separately kept parts into the fields inherited from
 * URLResponse.
 */
#include "EasyHTTPURLResponse.h"

EasyHTTPURLResponse::EasyHTTPURLResponse(const std::string& responseURL, const std::string& mime,
                                         long long expectedLength, const std::string& encodingName,
                                         const std::map<std::string, std::string>& headerFields, int status) {
  url = responseURL;
  mimeType = mime;
  expectedContentLength = expectedLength;
  textEncodingName = encodingName;
  headers.assign(headerFields.begin(), headerFields.end());
  statusCode = status;
}

// Builds a new map at each call, so changing it leaves the response alone; a repeated header name
// comes out once.
std::map<std::string, std::string> EasyHTTPURLResponse::allHeaderFields() const {
  return std::map<std::string, std::string>(headers.begin(), headers.end());
}
