/*
 * Paces a frame loop: nextFrame() sleeps out the rest of the frame period and returns the measured
 * time, or a constant without waiting when time is fixed.
 */
#include "shell/FrameDriver.h"

#include <SDL.h>

#include <algorithm>

namespace ZelvoPlatform {

FrameDriver::FrameDriver(int frameInterval, bool fixedTime)
    : mFrameInterval(std::clamp(frameInterval, 1, 2)), mFixedTime(fixedTime) {}

float FrameDriver::nextFrame() {
  if (mFixedTime) return frameDuration();
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t period = static_cast<uint64_t>(frequency * frameDuration());
  uint64_t now = SDL_GetPerformanceCounter();
  // Zero marks the first call, which has nothing to measure from.
  if (mPreviousTicks == 0) {
    mPreviousTicks = now;
    return frameDuration();
  }
  // Swap intervals already pace a window at the refresh rate; sleep only when they did not.
  if (now - mPreviousTicks < period) {
    SDL_Delay(static_cast<uint32_t>((period - (now - mPreviousTicks)) * 1000 / frequency));
    now = SDL_GetPerformanceCounter();
  }
  const float elapsed = static_cast<float>(now - mPreviousTicks) / frequency;
  mPreviousTicks = now;
  // After a 0.5 s stall this returns 1/15 s; the rest is dropped, since mPreviousTicks has already
  // moved on.
  return std::min(elapsed, kMaxFrameTime);
}

}  // namespace ZelvoPlatform
