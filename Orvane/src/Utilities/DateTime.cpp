#include "Utilities/DateTime.h"

namespace Orvane {

time_t DateTime::getCurrentUnixLocalTime() {
  return toUnixLocalTime(std::time(nullptr));
}

time_t DateTime::toUnixLocalTime(time_t utc) {
  // tm_gmtoff carries the daylight-saving hour; converting gmtime back through mktime would not.
  struct tm local;
  if (!localtime_r(&utc, &local)) return utc;
  return utc + local.tm_gmtoff;
}

}  // namespace Orvane
