// How large a point of the view is in the world, for layouts that size widgets in millimetres.
#pragma once

namespace ZelvoPlatform {

// A phone's screen of standard resolution, in pixels per inch; the fallback when the display does
// not say.
constexpr float kFallbackPixelsPerInch = 160;

// View points per millimetre for a display of displayDPI pixels per inch (0: unknown) drawn at
// scale pixels per point.
float pointsPerMillimetre(float displayDPI, int scale);

}  // namespace ZelvoPlatform
