// A coordinate given as a fraction of the view plus an offset in view points, and the process-wide screen
// metrics. The metrics are zero until the app shell sets them at start-up.
#pragma once

#include "Math/Vector2.h"

namespace Orvane {

class ScreenCoord {
public:
  ScreenCoord() {}
  ScreenCoord(const Vector2& relative_, const Vector2& offset_) : relative(relative_), offset(offset_) {}

  // relative x the view size, plus the offset, in points.
  static Vector2 toScreen(const ScreenCoord& coord) { return coord.relative * sScreenSize + coord.offset; }
  Vector2 toScreen() const { return toScreen(*this); }

  // Sets every metric below from the view size in points and the screen's points per millimetre,
  // for the 320 x 480 design.
  static void setMetrics(const Vector2& screenSize, float pointsPerMillimetre);

  Vector2 relative;
  Vector2 offset;

  // View size in points, each component a whole number.
  static Vector2 sScreenSize;
  // The design resolution, 320 x 480.
  static Vector2 sDesignRes;
  // sScreenSize / sDesignRes, per axis.
  static Vector2 sResConvert;
  // Physical screen size in millimetres, portrait.
  static Vector2 sRealScreenSize;
  // Points per millimetre, per axis.
  static Vector2 sRealScreenConvert;
};

}  // namespace Orvane
