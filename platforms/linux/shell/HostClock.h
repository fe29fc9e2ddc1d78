// The host's monotonic tick clock that the frame loop measures time with, and the wait for the
// next display refresh. Injectable: headless runs and tests use a clock that only moves when
// asked, so a run repeats exactly.
#pragma once

#include <cstdint>

namespace ZelvoPlatform {

class HostClock {
public:
  virtual ~HostClock() = default;
  virtual uint64_t ticks() = 0;
  // Seconds per tick = numerator x 1e-9 / denominator.
  virtual uint32_t timebaseNumerator() const { return 1; }
  virtual uint32_t timebaseDenominator() const { return 1; }
  // Returns once ticks() has reached the given value.
  virtual void sleepUntil(uint64_t ticks) = 0;

  uint64_t ticksFromSeconds(double seconds) const;
};

// CLOCK_MONOTONIC in nanoseconds.
class MonotonicClock : public HostClock {
public:
  uint64_t ticks() override;
  void sleepUntil(uint64_t ticks) override;
};

// Moves only when slept on or advanced: waiting for a refresh takes no real time.
class ManualClock : public HostClock {
public:
  explicit ManualClock(uint64_t start) : mNow(start) {}
  uint64_t ticks() override { return mNow; }
  void sleepUntil(uint64_t ticks) override {
    if (ticks > mNow) mNow = ticks;
  }
  void advanceSeconds(double seconds) { mNow += ticksFromSeconds(seconds); }

private:
  uint64_t mNow;
};

// A manual clock whose every wait overshoots by the next of a fixed cycle of delays: the frames
// of a loaded machine (1/60 s to well over the longest step the frame loop feeds the screens),
// the same in every run.
class UnevenClock : public ManualClock {
public:
  explicit UnevenClock(uint64_t start) : ManualClock(start) {}
  void sleepUntil(uint64_t ticks) override;

private:
  unsigned mNext = 0;
};

}  // namespace ZelvoPlatform
