// Easing functions in the four-argument form f(t, b, c, d): t the time since the start of the
// movement, b the start value, c the change, d the duration. Each gives b at t = 0 and b + c at
// t = d, and extrapolates outside 0..d; d must not be 0. Tweened curves name them per key, binary
// curve collections store them as a Type number, and game code calls them directly.
#pragma once

#include <string>

namespace Orvane {
namespace Tweens {

typedef float (*EasingFunction)(float t, float b, float c, float d);

// Fixed width: the number comes straight from collection files, where any value may stand.
enum Type : unsigned {
  TT_Linear = 0,
  TT_QuadraticEaseIn = 1,
  TT_QuadraticEaseOut = 2,
  TT_QuadraticEaseInOut = 3,
  TT_QuadraticEaseOutIn = 4,
  TT_CubicEaseIn = 5,
  TT_CubicEaseOut = 6,
  TT_CubicEaseInOut = 7,
  TT_CubicEaseOutIn = 8,
  TT_QuarticEaseIn = 9,
  TT_QuarticEaseOut = 10,
  TT_QuarticEaseInOut = 11,
  TT_QuarticEaseOutIn = 12,
  TT_QuinticEaseIn = 13,
  TT_QuinticEaseOut = 14,
  TT_QuinticEaseInOut = 15,
  TT_QuinticEaseOutIn = 16,
  TT_Count = 17
};

float linearTween(float t, float b, float c, float d);
float quadraticEaseIn(float t, float b, float c, float d);
float quadraticEaseOut(float t, float b, float c, float d);
float quadraticEaseInOut(float t, float b, float c, float d);
float quadraticEaseOutIn(float t, float b, float c, float d);
float cubicEaseIn(float t, float b, float c, float d);
float cubicEaseOut(float t, float b, float c, float d);
float cubicEaseInOut(float t, float b, float c, float d);
float cubicEaseOutIn(float t, float b, float c, float d);
float quarticEaseIn(float t, float b, float c, float d);
float quarticEaseOut(float t, float b, float c, float d);
float quarticEaseInOut(float t, float b, float c, float d);
float quarticEaseOutIn(float t, float b, float c, float d);
float quinticEaseIn(float t, float b, float c, float d);
float quinticEaseOut(float t, float b, float c, float d);
float quinticEaseInOut(float t, float b, float c, float d);
float quinticEaseOutIn(float t, float b, float c, float d);

// Any number outside 1..16 gives linearTween.
EasingFunction getEasingFunctionForTweenType(Type type);
// 0 (linear) for a function that is not one of the seventeen.
Type getTweenTypeForEasingFunction(EasingFunction function);
// The name picks the family ("cubic", "dual cubic", ...; case-sensitive), the sign of direction the
// member: in (< 0) or out (> 0) for the simple kinds, in-out or out-in for the dual ones. Direction 0
// and unknown names give linearTween.
EasingFunction getEasingFunctionForString(const std::string& name, int direction);

}  // namespace Tweens
}  // namespace Orvane
