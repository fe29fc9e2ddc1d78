/*
 * Turns seconds into clock ticks and carries out the waits: the monotonic clock really sleeps, the
 * uneven one only moves its stored time.
 */
#include "shell/HostClock.h"

#include <time.h>

#include <cerrno>

namespace ZelvoPlatform {

uint64_t HostClock::ticksFromSeconds(double seconds) const {
  return static_cast<uint64_t>(seconds * 1e9 * timebaseDenominator() / timebaseNumerator());
}

uint64_t MonotonicClock::ticks() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

void MonotonicClock::sleepUntil(uint64_t ticks) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(ticks / 1000000000u);
  until.tv_nsec = static_cast<long>(ticks % 1000000000u);
  // The deadline is absolute, so a wait cut short by a signal resumes without growing longer.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

void UnevenClock::sleepUntil(uint64_t ticks) {
  static const double kOvershoot[] = {0, 0.004, 1.0 / 30, 0.1, 0, 0.25, 1.0 / 60, 0.07, 0.5, 0.01, 0.04};
  ManualClock::sleepUntil(ticks);
  // Added even when the tick had already passed: nothing first, then 4 ms.
  advanceSeconds(kOvershoot[mNext]);
  mNext = (mNext + 1) % (sizeof kOvershoot / sizeof kOvershoot[0]);
}

}  // namespace ZelvoPlatform
