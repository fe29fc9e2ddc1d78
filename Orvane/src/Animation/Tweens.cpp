/*
 * Computes eased values over time: t is the elapsed time, b the start value, c the total change
 * and d the duration, so t = 0 gives b and t = d gives b + c. The cubic, quartic and quintic
 * curves hand their power to shared helpers, while most quadratic ones are written out. Two tables
 * turn a type or a name into a function pointer, with linearTween as the fallback. Nothing here
 * clamps t, and d must not be zero.
 */
#include "Animation/Tweens.h"

namespace Orvane {
namespace Tweens {

namespace {

// Indexed by the numeric value of Type, so the entries must keep the order of that enumeration;
// the reverse lookup searches the same table.
const EasingFunction kByType[TT_Count] = {
    linearTween,      quadraticEaseIn,  quadraticEaseOut, quadraticEaseInOut, quadraticEaseOutIn,
    cubicEaseIn,      cubicEaseOut,     cubicEaseInOut,   cubicEaseOutIn,     quarticEaseIn,
    quarticEaseOut,   quarticEaseInOut, quarticEaseOutIn, quinticEaseIn,      quinticEaseOut,
    quinticEaseInOut, quinticEaseOutIn};

struct NamedPair {
  const char* name;
  EasingFunction in;
  EasingFunction out;
};

// In the dual rows, in holds the InOut curve and out the OutIn one.
const NamedPair kByName[] = {
    {"quadratic", quadraticEaseIn, quadraticEaseOut},
    {"cubic", cubicEaseIn, cubicEaseOut},
    {"quartic", quarticEaseIn, quarticEaseOut},
    {"quintic", quinticEaseIn, quinticEaseOut},
    {"dual quadratic", quadraticEaseInOut, quadraticEaseOutIn},
    {"dual cubic", cubicEaseInOut, cubicEaseOutIn},
    {"dual quartic", quarticEaseInOut, quarticEaseOutIn},
    {"dual quintic", quinticEaseInOut, quinticEaseOutIn},
};

// Needs n of at least 1, because the product starts at x.
float power(float x, int n) {
  float result = x;
  for (int i = 1; i < n; ++i) result *= x;
  return result;
}

// The simple kinds: In is b + c * u^n; Out mirrors it, with the sign of the mirrored term flipping
// for even powers.
float easeIn(float t, float b, float c, float d, int n) {
  return b + c * power(t / d, n);
}

float easeOut(float t, float b, float c, float d, int n) {
  // v runs from -1 to 0. At t = 0 the power is 1 for n = 2 and -1 for n = 3, and either branch
  // then gives b.
  const float v = t / d - 1.0f;
  if (n % 2 == 0) return b - c * (power(v, n) - 1.0f);
  return b + c * (power(v, n) + 1.0f);
}

// The dual kinds of the higher powers: In over the first half and Out over the second.
float easeInOut(float t, float b, float c, float d, int n) {
  // w runs from 0 to 2 and the halves meet at w = 1: for n = 3 the last line gives (-1 + 2) * c /
  // 2, the c / 2 that the first half approaches.
  const float w = t / (d * 0.5f);
  if (w < 1.0f) return b + (c / 2.0f) * power(w, n);
  if (n % 2 == 0) return b - (c / 2.0f) * (power(w - 2.0f, n) - 2.0f);
  return b + (c / 2.0f) * (power(w - 2.0f, n) + 2.0f);
}

// Out over the first half and In over the second; an odd power carries its sign through the middle.
float easeOutIn(float t, float b, float c, float d, int n) {
  const float w = t / (d * 0.5f);
  const float v = w - 1.0f;
  // An even power loses the sign of v, so the first half needs its own branch; both reach b + c /
  // 2 at v = 0.
  if (n % 2 == 0 && w < 1.0f) return b - (c / 2.0f) * (power(v, n) - 1.0f);
  return b + (c / 2.0f) * (power(v, n) + 1.0f);
}

}  // namespace

float linearTween(float t, float b, float c, float d) {
  return b + t * c / d;
}

float quadraticEaseIn(float t, float b, float c, float d) {
  return easeIn(t, b, c, d, 2);
}

float quadraticEaseOut(float t, float b, float c, float d) {
  const float u = t / d;
  // Same curve as easeOut with n = 2, since 1 - (u - 1)^2 equals u * (2 - u).
  return b + c * u * (2.0f - u);
}

float quadraticEaseInOut(float t, float b, float c, float d) {
  const float w = t / (d * 0.5f);
  if (w < 1.0f) return b + (c / 2.0f) * w * w;
  const float v = w - 1.0f;
  return b - (c / 2.0f) * (v * (v - 2.0f) - 1.0f);
}

float quadraticEaseOutIn(float t, float b, float c, float d) {
  const float w = t / (d * 0.5f);
  if (w < 1.0f) return b - (c / 2.0f) * w * (w - 2.0f);
  const float v = w - 1.0f;
  return b + (c / 2.0f) * (v * v + 1.0f);
}

float cubicEaseIn(float t, float b, float c, float d) {
  return easeIn(t, b, c, d, 3);
}

float cubicEaseOut(float t, float b, float c, float d) {
  return easeOut(t, b, c, d, 3);
}

float cubicEaseInOut(float t, float b, float c, float d) {
  return easeInOut(t, b, c, d, 3);
}

float cubicEaseOutIn(float t, float b, float c, float d) {
  return easeOutIn(t, b, c, d, 3);
}

float quarticEaseIn(float t, float b, float c, float d) {
  return easeIn(t, b, c, d, 4);
}

float quarticEaseOut(float t, float b, float c, float d) {
  return easeOut(t, b, c, d, 4);
}

float quarticEaseInOut(float t, float b, float c, float d) {
  return easeInOut(t, b, c, d, 4);
}

float quarticEaseOutIn(float t, float b, float c, float d) {
  return easeOutIn(t, b, c, d, 4);
}

float quinticEaseIn(float t, float b, float c, float d) {
  return easeIn(t, b, c, d, 5);
}

float quinticEaseOut(float t, float b, float c, float d) {
  return easeOut(t, b, c, d, 5);
}

float quinticEaseInOut(float t, float b, float c, float d) {
  return easeInOut(t, b, c, d, 5);
}

float quinticEaseOutIn(float t, float b, float c, float d) {
  return easeOutIn(t, b, c, d, 5);
}

EasingFunction getEasingFunctionForTweenType(Type type) {
  if (type < 1 || type >= TT_Count) return linearTween;
  return kByType[type];
}

// A function that is not in the table is reported as TT_Linear.
Type getTweenTypeForEasingFunction(EasingFunction function) {
  for (unsigned i = 0; i < TT_Count; ++i) {
    if (kByType[i] == function) return static_cast<Type>(i);
  }
  return TT_Linear;
}

// The sign of direction picks the column: "cubic" gives cubicEaseIn for -1 and cubicEaseOut for 1.
// The name must match exactly, or the result is linear.
EasingFunction getEasingFunctionForString(const std::string& name, int direction) {
  if (direction == 0) return linearTween;
  for (const NamedPair& pair : kByName) {
    if (name == pair.name) return direction < 0 ? pair.in : pair.out;
  }
  return linearTween;
}

}  // namespace Tweens
}  // namespace Orvane
