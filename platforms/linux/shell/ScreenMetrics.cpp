#include "shell/ScreenMetrics.h"

#include <cmath>

namespace ZelvoPlatform {

float pointsPerMillimetre(float displayDPI, int scale) {
  const float perPoint = scale > 0 ? static_cast<float>(scale) : 1.0f;
  const bool known = std::isfinite(displayDPI) && displayDPI > 0;
  // Without a display the view is taken to be a phone's: 160 pixels per inch times the scale.
  const float pixelsPerInch = known ? displayDPI : kFallbackPixelsPerInch * perPoint;
  return pixelsPerInch / perPoint / 25.4f;
}

}  // namespace ZelvoPlatform
