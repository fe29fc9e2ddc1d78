// A playing position as the platform's media clock keeps it: a count of ticks of a time scale,
// with flags and an epoch. A time without the valid flag is no time (what a missing player gives).
#pragma once

#include <cstdint>

namespace ZelvoPlatform {

struct MediaTime {
  enum Flags : uint32_t { Valid = 1 };

  int64_t value = 0;
  int32_t timescale = 0;
  uint32_t flags = 0;
  int64_t epoch = 0;

  static MediaTime make(int64_t value, int32_t timescale);
  // Rounded to the nearest tick.
  static MediaTime fromSeconds(double seconds, int32_t timescale);
  static MediaTime zero() { return make(0, 1); }

  bool isValid() const { return (flags & Valid) != 0 && timescale > 0; }
  // 0 for an invalid time.
  double seconds() const;
  // Whole seconds earlier in the time's own scale, never before 0.
  MediaTime secondsEarlier(int64_t seconds) const;
};

}  // namespace ZelvoPlatform
