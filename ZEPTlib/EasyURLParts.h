// Small pieces the content library's copier and its response cache share: the host part of a URL
// and the wall clock the cache's entry times are kept in.
#pragma once

#include <string>

namespace EasyURLParts {

// The host of an absolute URL, without port or user information (empty when there is none).
std::string hostOfURL(const std::string& url);
// Seconds since 1970 by the system clock.
double now();

}  // namespace EasyURLParts
