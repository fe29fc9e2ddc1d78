/*
 * Converts between seconds and whole ticks of a time scale, where a scale of 0 or less makes the
 * time invalid.
 */
#include "movie/MediaTime.h"

#include <cmath>

namespace ZelvoPlatform {

MediaTime MediaTime::make(int64_t value, int32_t timescale) {
  MediaTime time;
  time.value = value;
  time.timescale = timescale;
  time.flags = timescale > 0 ? static_cast<uint32_t>(Valid) : 0u;
  return time;
}

MediaTime MediaTime::fromSeconds(double seconds, int32_t timescale) {
  if (!std::isfinite(seconds)) return MediaTime();
  return make(static_cast<int64_t>(std::llround(seconds * timescale)), timescale);
}

double MediaTime::seconds() const {
  return isValid() ? static_cast<double>(value) / timescale : 0.0;
}

MediaTime MediaTime::secondsEarlier(int64_t count) const {
  if (!isValid()) return *this;
  MediaTime earlier = *this;
  // At scale 600, 5 seconds before tick 4500 is tick 1500; 10 seconds before it is -1500, raised
  // to 0.
  earlier.value = value - count * timescale;
  if (earlier.value < 0) earlier.value = 0;
  return earlier;
}

}  // namespace ZelvoPlatform
