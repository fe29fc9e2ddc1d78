// One filled circle sector drawn at once through the model-view matrix (round widgets, the
// colour picker). Draws from static arrays; render thread only.
#pragma once

#include "Graphics/Color.h"
#include "Math/Vector2.h"

namespace Orvane {

class CircleHelper {
public:
  // Angles in degrees. The sector starts at the top and sweeps toward negative x; flipY false
  // mirrors it vertically. A negative sweep draws nothing.
  static void drawFilledCircleSegment(const Vector2& centre, float angleDegrees, float radius,
                                      float sweepDegrees, bool flipY, const Color& color);

  static const int kSegments = 32;
  static const float mSegStep;  // degrees per segment
  static float mVerts[kSegments * 3 * 2];
  static Color mVertColors[kSegments * 3];
};

}  // namespace Orvane
