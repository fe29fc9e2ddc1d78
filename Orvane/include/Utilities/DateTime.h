// Local wall-clock time expressed as if it were UTC seconds, for day boundaries in the player's time zone.
#pragma once

#include <ctime>

namespace Orvane {

class DateTime {
public:
  static time_t getCurrentUnixLocalTime();
  // utc shifted by the local offset in force at that instant, daylight saving included.
  static time_t toUnixLocalTime(time_t utc);
};

}  // namespace Orvane
