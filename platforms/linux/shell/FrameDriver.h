// Stands in for the display link: paces frames at 60 Hz divided by the frame interval and
// measures the time each frame covers. Headless runs use a fixed frame time so that a run
// repeats exactly.
#pragma once

#include <cstdint>

namespace ZelvoPlatform {

class FrameDriver {
public:
  static constexpr float kMaxFrameTime = 1.0f / 15.0f;

  FrameDriver(int frameInterval, bool fixedTime);
  // Waits for the next frame and returns the time since the previous one, limited to 1/15 s.
  float nextFrame();
  int frameInterval() const { return mFrameInterval; }
  float frameDuration() const { return mFrameInterval / 60.0f; }

private:
  int mFrameInterval;
  bool mFixedTime;
  uint64_t mPreviousTicks = 0;
};

}  // namespace ZelvoPlatform
