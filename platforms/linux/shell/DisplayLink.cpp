/*
 * Keeps the due time of a repeating frame call in host clock ticks and stays registered with at
 * most one run loop.
 */
#include "shell/DisplayLink.h"

#include <utility>

#include "shell/RunLoop.h"

namespace ZelvoPlatform {

DisplayLink::DisplayLink(HostClock& clock, std::function<void()> target)
    : mClock(clock), mTarget(std::move(target)) {}

DisplayLink::~DisplayLink() {
  invalidate();
}

void DisplayLink::setFrameInterval(int frameInterval) {
  if (frameInterval >= 1) mFrameInterval = frameInterval;
}

void DisplayLink::addToRunLoop(RunLoop& runLoop) {
  invalidate();
  mRunLoop = &runLoop;
  mNextFire = mClock.ticks();
  runLoop.addDisplayLink(this);
}

void DisplayLink::invalidate() {
  if (mRunLoop != nullptr) mRunLoop->removeDisplayLink(this);
  mRunLoop = nullptr;
}

void DisplayLink::fire() {
  const uint64_t period = mClock.ticksFromSeconds(kRefreshSeconds * mFrameInterval);
  const uint64_t now = mClock.ticks();
  // The next call is due one period after the last due time: with period 10 and 100 due, firing at
  // 103 gives 110, at 125 gives 125.
  mNextFire = now > mNextFire + period ? now : mNextFire + period;
  mTarget();
}

}  // namespace ZelvoPlatform
