// Stands in for the display link: calls its target once every frameInterval display refreshes
// (60 Hz) while it is on a run loop. Created, added and invalidated by the view controller.
#pragma once

#include <cstdint>
#include <functional>

#include "shell/HostClock.h"

namespace ZelvoPlatform {

class RunLoop;

class DisplayLink {
public:
  static constexpr double kRefreshSeconds = 1.0 / 60.0;

  DisplayLink(HostClock& clock, std::function<void()> target);
  ~DisplayLink();
  DisplayLink(const DisplayLink&) = delete;
  DisplayLink& operator=(const DisplayLink&) = delete;

  // Values below 1 are ignored.
  void setFrameInterval(int frameInterval);
  int frameInterval() const { return mFrameInterval; }
  // The first call of the target is due at once.
  void addToRunLoop(RunLoop& runLoop);
  // Off the run loop for good.
  void invalidate();

  uint64_t nextFireTicks() const { return mNextFire; }
  // Calls the target and schedules the next call on the refresh grid; a late frame is not caught up.
  void fire();

private:
  HostClock& mClock;
  std::function<void()> mTarget;
  RunLoop* mRunLoop = nullptr;
  int mFrameInterval = 1;
  uint64_t mNextFire = 0;
};

}  // namespace ZelvoPlatform
