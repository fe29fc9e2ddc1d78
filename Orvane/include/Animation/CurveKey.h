// One key of a curve: 24 bytes, stored exactly so in binary collections. The last two words are a
// continuity flag (Hermite and linear curves; 1 is a step) or, on Bezier curves, the bits of the
// right handle.
#pragma once

#include <cstdint>
#include <string>

namespace Orvane {

struct CurveKey {
  enum Continuity : uint32_t { CC_Smooth = 0, CC_Step = 1 };

  float position;
  float value;
  float tangentIn;   // Bezier: left handle x
  float tangentOut;  // Bezier: left handle y
  uint32_t continuity;
  uint32_t extra;

  float getPosition() const { return position; }

  // "Step" gives CC_Step, any other text CC_Smooth.
  static uint32_t curveContinuityFromString(const std::string& text);
};

static_assert(sizeof(CurveKey) == 24, "curve keys are stored as 24 bytes");

}  // namespace Orvane
