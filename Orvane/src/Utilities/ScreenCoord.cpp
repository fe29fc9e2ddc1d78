/*
 * Derives the shared screen measures from one call to setMetrics, which has to come before they
 * are used.
 */
#include "Utilities/ScreenCoord.h"

namespace Orvane {

Vector2 ScreenCoord::sScreenSize;
Vector2 ScreenCoord::sDesignRes;
Vector2 ScreenCoord::sResConvert;
Vector2 ScreenCoord::sRealScreenSize;
Vector2 ScreenCoord::sRealScreenConvert;

void ScreenCoord::setMetrics(const Vector2& screenSize, float pointsPerMillimetre) {
  sScreenSize = screenSize;
  sDesignRes = Vector2(320, 480);
  // A 640 by 960 screen gives a factor of 2 on both axes.
  sResConvert = sScreenSize / sDesignRes;
  sRealScreenConvert = Vector2(pointsPerMillimetre, pointsPerMillimetre);
  // The size in millimetres: 640 points at 6.4 per millimetre are 100. The density must not be
  // zero.
  sRealScreenSize = sScreenSize / pointsPerMillimetre;
}

}  // namespace Orvane
