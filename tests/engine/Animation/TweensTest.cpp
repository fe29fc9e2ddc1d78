// The seventeen easing functions and their lookups by type number and by name.
#include "Animation/Tweens.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::Tweens;

namespace {

// One row of the table. dual marks the functions built from two half curves, which must pass the
// exact middle of the change at half time.
struct Named {
  const char* name;
  EasingFunction function;
  bool dual;
};

// The order matters: TypeNumbersRoundTrip uses a type number as the index here, so row k has to
// hold the function of type k. A type added without a row would make that loop read past the end.
const Named kAll[] = {
    {"linearTween", linearTween, false},
    {"quadraticEaseIn", quadraticEaseIn, false},
    {"quadraticEaseOut", quadraticEaseOut, false},
    {"quadraticEaseInOut", quadraticEaseInOut, true},
    {"quadraticEaseOutIn", quadraticEaseOutIn, true},
    {"cubicEaseIn", cubicEaseIn, false},
    {"cubicEaseOut", cubicEaseOut, false},
    {"cubicEaseInOut", cubicEaseInOut, true},
    {"cubicEaseOutIn", cubicEaseOutIn, true},
    {"quarticEaseIn", quarticEaseIn, false},
    {"quarticEaseOut", quarticEaseOut, false},
    {"quarticEaseInOut", quarticEaseInOut, true},
    {"quarticEaseOutIn", quarticEaseOutIn, true},
    {"quinticEaseIn", quinticEaseIn, false},
    {"quinticEaseOut", quinticEaseOut, false},
    {"quinticEaseInOut", quinticEaseInOut, true},
    {"quinticEaseOutIn", quinticEaseOutIn, true},
};

}  // namespace

// The arguments are time, start value, change and duration, so the end value is start plus change:
// 3 + 8 = 11, and -1 - 4 = -5 for a falling curve.
TEST(TweensTest, EveryFunctionRunsFromStartToEnd) {
  for (const Named& f : kAll) {
    SCOPED_TRACE(f.name);
    EXPECT_NEAR(f.function(0.0f, 3.0f, 8.0f, 2.0f), 3.0f, 1e-5f);
    EXPECT_NEAR(f.function(2.0f, 3.0f, 8.0f, 2.0f), 11.0f, 1e-5f);
    EXPECT_NEAR(f.function(0.0f, -1.0f, -4.0f, 0.5f), -1.0f, 1e-5f);
    EXPECT_NEAR(f.function(0.5f, -1.0f, -4.0f, 0.5f), -5.0f, 1e-5f);
    // Half of the change is added to the start: 3 + 8 / 2 = 7. Plain ease-in and ease-out curves
    // do not pass there.
    if (f.dual) {
      EXPECT_NEAR(f.function(1.0f, 3.0f, 8.0f, 2.0f), 7.0f, 1e-5f) << "midpoint at half time";
    }
  }
}

// With start 0, change 8 and duration 2, cubicEaseOutIn at 0.5 is halfway through its first half:
// 4 * (1 - 0.5^3) = 3.5. quarticEaseOutIn at 1.5 is halfway through its second: 4 + 4 * 0.5^4 =
// 4.25.
TEST(TweensTest, KnownValues) {
  const struct {
    EasingFunction function;
    float t, expected;
  } cases[] = {
      {quadraticEaseIn, 1.0f, 2.0f},    {quadraticEaseOut, 1.0f, 6.0f},  {cubicEaseOutIn, 0.5f, 3.5f},
      {cubicEaseIn, 1.0f, 1.0f},        {cubicEaseOut, 1.0f, 7.0f},      {quarticEaseOut, 1.0f, 7.5f},
      {quinticEaseIn, 1.0f, 0.25f},     {linearTween, 0.5f, 2.0f},       {quadraticEaseInOut, 0.5f, 1.0f},
      {quadraticEaseOutIn, 0.5f, 3.0f}, {quarticEaseOutIn, 1.5f, 4.25f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.function(c.t, 0.0f, 8.0f, 2.0f), c.expected)
        << getTweenTypeForEasingFunction(c.function);
  }
}

TEST(TweensTest, OutInKindsPauseAtTheMiddle) {
  // Slope near the midpoint is far below the slope near the ends.
  for (EasingFunction f : {quadraticEaseOutIn, cubicEaseOutIn, quarticEaseOutIn, quinticEaseOutIn}) {
    // Both windows are 0.02 wide, so the differences compare as slopes. For the quadratic kind
    // they are about 0.0008 here and 0.158 at the start.
    const float middle = f(1.01f, 0, 8, 2) - f(0.99f, 0, 8, 2);
    const float start = f(0.02f, 0, 8, 2) - f(0.0f, 0, 8, 2);
    EXPECT_LT(middle, start / 4) << getTweenTypeForEasingFunction(f);
  }
}

TEST(TweensTest, TypeNumbersRoundTrip) {
  for (unsigned k = 0; k < TT_Count; ++k) {
    EXPECT_EQ(getTweenTypeForEasingFunction(getEasingFunctionForTweenType(static_cast<Type>(k))), Type(k));
    EXPECT_EQ(getEasingFunctionForTweenType(static_cast<Type>(k)), kAll[k].function) << kAll[k].name;
  }
  // 17 is the first number past the table, and 0xFFFFFFFF would be -1 if read as signed. Both must
  // fall back to linear.
  EXPECT_EQ(getEasingFunctionForTweenType(static_cast<Type>(17)), linearTween);
  EXPECT_EQ(getEasingFunctionForTweenType(static_cast<Type>(0xFFFFFFFFu)), linearTween);
  EXPECT_EQ(getTweenTypeForEasingFunction(nullptr), TT_Linear);
}

// Only the sign of the direction counts, so -3 acts as -1. Zero, an unknown name or different
// letter case gives linearTween. For dual names, negative selects InOut and positive OutIn.
TEST(TweensTest, NamesAndDirections) {
  const struct {
    const char* name;
    int direction;
    EasingFunction expected;
  } cases[] = {
      {"cubic", 1, cubicEaseOut},
      {"cubic", -3, cubicEaseIn},
      {"cubic", 0, linearTween},
      {"Cubic", 1, linearTween},
      {"quadratic", -1, quadraticEaseIn},
      {"quartic", 1, quarticEaseOut},
      {"quintic", -1, quinticEaseIn},
      {"dual quadratic", -1, quadraticEaseInOut},
      {"dual cubic", 1, cubicEaseOutIn},
      {"dual quartic", -1, quarticEaseInOut},
      {"dual quintic", 2, quinticEaseOutIn},
      {"bounce", 1, linearTween},
      {"", -1, linearTween},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getEasingFunctionForString(c.name, c.direction), c.expected) << c.name << " " << c.direction;
  }
}
