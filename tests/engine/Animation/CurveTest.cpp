// Curve evaluation per kind and loop type, key order, and the XML loaders.
#include "Animation/Curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Animation/BezierCurve.h"
#include "Animation/HermiteCurve.h"
#include "Animation/TweenedLinearCurve.h"
#include "CurveTestSupport.h"

using namespace Orvane;
using namespace CurveTest;

// Builds small curves, from keys in code or from XML text, and compares sampled values with
// results worked out by hand. The path runs from adding keys, through the tangents or durations
// derived from them, to the segment search and the interpolation between two keys, while loop
// types decide what happens outside the key range. The line from (0, 0) to (1, 10) used for
// looping has length 1, so the whole part of a positive x is its cycle and the fraction the place
// within it. The loader tests separate text that gives a curve, an empty curve or null.
TEST(CurveTest, LinearLoopTable) {
  const struct {
    CurveLoopType pre, post;
    float x, expected;
  } cases[] = {
      {CLT_Constant, CLT_Constant, 0.5f, 5.0f},
      {CLT_Constant, CLT_Constant, 1.0f, 10.0f},
      {CLT_Constant, CLT_Constant, 0.0f, 0.0f},
      {CLT_Constant, CLT_Constant, -5.0f, 0.0f},
      {CLT_Constant, CLT_Constant, 7.0f, 10.0f},
      {CLT_Constant, CLT_Cycle, 1.5f, 5.0f},
      {CLT_Constant, CLT_CycleOffset, 1.5f, 15.0f},
      {CLT_Constant, CLT_CycleOffset, 2.25f, 22.5f},
      {CLT_Constant, CLT_Oscillate, 1.5f, 5.0f},
      {CLT_Constant, CLT_Oscillate, 2.25f, 2.5f},
      {CLT_Cycle, CLT_Constant, -0.25f, 7.5f},
      {CLT_Cycle, CLT_Constant, -1.0f, 10.0f},
      {CLT_CycleOffset, CLT_Constant, -0.25f, -2.5f},
      {CLT_Oscillate, CLT_Constant, -0.25f, 2.5f},
      {CLT_Linear, CLT_Linear, 2.0f, 20.0f},
      {CLT_Linear, CLT_Linear, -1.0f, 10.0f},
      {CLT_Constant, static_cast<CurveLoopType>(9), 1.5f, 5.0f},
  };
  // At x 1.5 the cycle is 1 and the remainder 0.5: Cycle returns 5, CycleOffset adds one rise of
  // 10 for 15, and Oscillate reads the odd cycle backwards at 1 - 0.5. At 2.25 the cycle is even,
  // so Oscillate reads forwards and gives 2.5. The unknown type 9 still wraps into the key range
  // and gives 5 instead of holding 10.
  for (const auto& c : cases) {
    std::unique_ptr<LinearCurve> curve = linear({{0, 0}, {1, 10}});
    curve->setPreLoop(c.pre);
    curve->setPostLoop(c.post);
    EXPECT_NEAR(curve->evaluate(c.x), c.expected, 1e-5f)
        << "pre " << c.pre << " post " << c.post << " x " << c.x;
  }
}

TEST(CurveTest, CycleNumbersRoundTowardMinusInfinity) {
  std::unique_ptr<LinearCurve> curve = linear({{0, 0}, {1, 10}});
  // An exact -1 counts as cycle -2, which leaves the remainder -1 - (-2) * 1 = 1. That is why a
  // Cycle pre-loop at x -1 returns the last key's 10 and not the first key's 0.
  EXPECT_EQ(curve->calcCycle(-1.0f), -2.0f);
  EXPECT_EQ(curve->calcCycle(-0.5f), -1.0f);
  EXPECT_EQ(curve->calcCycle(1.5f), 1.0f);
  EXPECT_EQ(curve->calcCycle(2.0f), 2.0f);
}

TEST(CurveTest, FewKeys) {
  LinearCurve empty;
  EXPECT_EQ(empty.evaluate(3.0f), 0.0f);
  EXPECT_EQ(empty.getLastTime(), 0.0f);
  // One key means a length of 0, which no cycle number can be divided by, so the key's own value
  // must come back whatever the loop types are.
  LinearCurve single;
  single.addCurveKey(key(2, 4));
  single.setPostLoop(CLT_Oscillate);
  single.setPreLoop(CLT_Cycle);
  for (float x : {-100.0f, 0.0f, 2.0f, 50.0f}) EXPECT_EQ(single.evaluate(x), 4.0f) << x;
  EXPECT_EQ(single.getLastTime(), 2.0f);
}

TEST(CurveTest, KeysOutOfOrderAreRefused) {
  std::unique_ptr<LinearCurve> curve = linear({{0, 0}, {1, 10}});
  // Positions have to rise strictly: an equal one is refused like a smaller one, and neither 99
  // may reach the key list.
  EXPECT_FALSE(curve->addCurveKey(key(1, 99)));
  EXPECT_FALSE(curve->addCurveKey(key(0.5f, 99)));
  EXPECT_EQ(curve->getKeyCount(), 2u);
  EXPECT_EQ(curve->getLength(), 1.0f);
  EXPECT_EQ(curve->evaluate(1.0f), 10.0f);
  EXPECT_TRUE(curve->addCurveKey(key(3, 0)));
  EXPECT_EQ(curve->getLength(), 3.0f);
}

TEST(CurveTest, SegmentSearch) {
  std::unique_ptr<LinearCurve> curve = linear({{0, 0}, {1, 10}, {3, 30}});
  // The search returns the fraction within the segment and writes both key indices; starting at
  // -1, they show that it did. For 2.5 between the keys at 1 and 3 the fraction is (2.5 - 1) / (3
  // - 1) = 0.75.
  int first = -1, second = -1;
  EXPECT_FLOAT_EQ(curve->findSegment(1.0f, first, second), 1.0f) << "a key ends the segment before it";
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(curve->findSegment(2.5f, first, second), 0.75f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // Past every key (only looping rounding or NaN gets there): the last key, no read past the array.
  EXPECT_EQ(curve->findSegment(NAN, first, second), 0.0f);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);
}

TEST(CurveTest, KeysWithinATenBillionthGiveTheSegmentStart) {
  HermiteCurve curve;
  curve.addCurveKey(key(1.0f, 3.0f));
  // 1e-10 apart in double precision: the float keys themselves are one ulp apart at most.
  const float next = std::nextafter(1.0f, 2.0f);
  curve.addCurveKey(key(next, 8.0f));
  int first = 0, second = 0;
  EXPECT_EQ(curve.findSegment(next, first, second), 1.0f) << "one float ulp is far above 1e-10";
  // Close to zero, floats are dense enough for keys 1e-30 apart, and the order is still strict, so
  // both are accepted. The search then reports fraction 0 instead of dividing by so small a span,
  // and the second key's 8 is not reached even at its own position.
  LinearCurve tiny;
  tiny.addCurveKey(key(1e-30f, 3.0f));
  tiny.addCurveKey(key(2e-30f, 8.0f));
  EXPECT_EQ(tiny.findSegment(2e-30f, first, second), 0.0f);
  EXPECT_EQ(tiny.evaluate(2e-30f), 3.0f) << "the first key's value";
}

TEST(CurveTest, HermiteSmoothAndStep) {
  HermiteCurve curve;
  // A key's continuity governs the segment that starts at it: Step here holds 0 up to x 1, and
  // Smooth on the next key blends from 10 to 20.
  curve.addCurveKey(key(0, 0, 0, 0, CurveKey::CC_Step));
  curve.addCurveKey(key(1, 10, 0, 0, CurveKey::CC_Smooth));
  curve.addCurveKey(key(2, 20, 0, 0));
  EXPECT_EQ(curve.evaluate(0.0f), 0.0f);
  EXPECT_EQ(curve.evaluate(0.99f), 0.0f) << "a step holds until the next key";
  EXPECT_EQ(curve.evaluate(1.0f), 10.0f);
  // Smooth with flat tangents: the smoothstep from 10 to 20.
  EXPECT_NEAR(curve.evaluate(1.5f), 15.0f, 1e-5f);
  // The weight is 3 * 0.25^2 - 2 * 0.25^3 = 0.15625, so the value is 11.5625, where a straight
  // line would give 12.5.
  EXPECT_NEAR(curve.evaluate(1.25f), 10.0f + 10.0f * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
  // Tangents enter with the cubic terms.
  CurveKey a = key(0, 0, 0, 4), b = key(1, 0, 2, 0);
  // The outgoing tangent 4 is weighted by t^3 - 2t^2 + t = 0.125 and the incoming 2 by t^3 - t^2 =
  // -0.125, which gives 0.5 - 0.25 = 0.25.
  EXPECT_NEAR(HermiteCurve::Hermite(a, b, 0.5f), 4 * 0.125f + 2 * (0.125f - 0.25f), 1e-6f);
}

TEST(CurveTest, TweenedSegmentsEase) {
  std::unique_ptr<Curve> curve = fromXml(
      "<Curve type=\"TweenedLinear\"><Keys>"
      "<Key position=\"0\" value=\"0\" tween=\"quadratic\" tweenValue=\"-1\"/>"
      "<Key position=\"2\" value=\"8\" tween=\"quadratic\"/>"
      "<Key position=\"4\" value=\"0\" tween=\"cubic\" tweenValue=\"1\"/>"
      "</Keys></Curve>");
  ASSERT_NE(curve, nullptr);
  // A key's tween shapes the segment after it. Half way, the ease-in has covered 0.5^2 of the rise
  // of 8.
  EXPECT_FLOAT_EQ(curve->evaluate(1.0f), 2.0f) << "quadratic ease-in from (0, 0) to (2, 8)";
  EXPECT_FLOAT_EQ(curve->evaluate(3.0f), 4.0f) << "a tween without a direction is linear";
  EXPECT_FLOAT_EQ(curve->evaluate(4.0f), 0.0f);
  // The cast is unchecked and relies on the type attribute having made the loader build this
  // class.
  const TweenedLinearCurve& tweened = static_cast<const TweenedLinearCurve&>(*curve);
  ASSERT_EQ(tweened.getDurationCount(), 3u);
  EXPECT_EQ(tweened.getDuration(1).valueChange, -8.0f);
  EXPECT_EQ(tweened.getDuration(1).duration, 2.0f);
  // No segment follows the last key, yet it has an entry too, with duration 1.
  EXPECT_EQ(tweened.getDuration(2).duration, 1.0f);
  EXPECT_EQ(tweened.getEasingFunction(2), Tweens::cubicEaseOut);
  EXPECT_EQ(tweened.getEasingFunction(1), Tweens::linearTween);
}

TEST(CurveTest, TweenedKeysAddedInCodeWithoutEasingAreLinear) {
  TweenedLinearCurve curve;
  curve.addCurveKey(key(0, 0));
  curve.addCurveKey(key(2, 8), Tweens::quadraticEaseIn);
  curve.addCurveKey(key(4, 0), Tweens::linearTween);
  EXPECT_FLOAT_EQ(curve.evaluate(1.0f), 4.0f) << "no durations computed yet: spans come from the keys";
  curve._computeDurations();
  // Half way from 2 to 4 the ease-in has covered a quarter of the change of -8: 8 - 2 = 6.
  EXPECT_FLOAT_EQ(curve.evaluate(3.0f), 6.0f) << "the second key's quadratic ease-in";
}

TEST(CurveTest, LinearTangentsAreMirrored) {
  std::unique_ptr<Curve> curve = fromXml(
      "<Curve type=\"linear\"><PreLoop value=\"Linear\"/><PostLoop value=\"Cycle\"/>"
      "<Keys><Key position=\"0\" value=\"0\"/><Key position=\"1\" value=\"10\"/><Key position=\"2\" "
      "value=\"4\"/></Keys></Curve>");
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->getPreLoop(), CLT_Linear);
  EXPECT_EQ(curve->getPostLoop(), CLT_Cycle);
  EXPECT_EQ(curve->getKey(0).tangentOut, 10.0f);
  // An incoming tangent is the negated slope of the segment before, an outgoing one the slope of
  // the segment after. The end keys have a single neighbour and reuse its slope: -10 into the
  // first key, -6 out of the last.
  EXPECT_EQ(curve->getKey(1).tangentIn, -10.0f);
  EXPECT_EQ(curve->getKey(1).tangentOut, -6.0f);
  EXPECT_EQ(curve->getKey(0).tangentIn, -10.0f);
  EXPECT_EQ(curve->getKey(2).tangentOut, -6.0f);
  EXPECT_FLOAT_EQ(curve->evaluate(-0.5f), 5.0f) << "Linear pre-loop mirrors the first segment";
  // The length is 2, so 2.5 wraps to 0.5, half way up the first segment.
  EXPECT_FLOAT_EQ(curve->evaluate(2.5f), 5.0f);
}

TEST(CurveTest, BezierUsesHandles) {
  std::unique_ptr<Curve> curve = fromXml(
      "<Curve type=\"bezier\"><Keys>"
      "<Key position=\"0\" value=\"0\" handle_left=\"-1 0\" handle_right=\"0.25 4\"/>"
      "<Key position=\"1\" value=\"0\" handle_left=\"0.75 4\" handle_right=\"2 0\"/>"
      "</Keys></Curve>");
  ASSERT_NE(curve, nullptr);
  // y at t = 0.5: 3 * 0.125 * 4 + 3 * 0.125 * 4.
  EXPECT_FLOAT_EQ(curve->evaluate(0.5f), 3.0f);
  EXPECT_EQ(BezierCurve::rightHandle(curve->getKey(0)), Vector2(0.25f, 4.0f));
  EXPECT_EQ(curve->getMinMaxNonTimeValue(), Vector2(-1.0f, 4.0f));
}

TEST(CurveTest, HermiteAssetFromXnaContent) {
  std::unique_ptr<Curve> curve = fromXml(
      "<XnaContent><Asset Type=\"Framework:Curve\"><PreLoop>Constant</PreLoop><PostLoop>Oscillate</PostLoop>"
      "<Keys>0 0 0 0 Step 1 10 0 0 Smooth 2 5 0</Keys></Asset></XnaContent>");
  ASSERT_NE(curve, nullptr);
  // Keys are read in groups of five: position, value, tangent in, tangent out and continuity. The
  // trailing "2 5 0" has three.
  EXPECT_EQ(curve->getKeyCount(), 2u) << "an incomplete last group is ignored";
  EXPECT_EQ(curve->getPostLoop(), CLT_Oscillate);
  EXPECT_EQ(curve->getKey(0).continuity, CurveKey::CC_Step);
  EXPECT_EQ(curve->evaluate(0.5f), 0.0f);
  // 1.5 lies in the odd cycle 1 and is mirrored to 0.5, inside the step that holds 0.
  EXPECT_EQ(curve->evaluate(1.5f), 0.0f) << "oscillating back over the step";
}

TEST(CurveTest, XmlThatIsNotACurve) {
  EXPECT_EQ(fromXml("<Curve><Keys/></Curve>"), nullptr) << "no type";
  EXPECT_EQ(fromXml("<Curve type=\"spline\"/>"), nullptr);
  EXPECT_EQ(fromXml("<Sprite type=\"linear\"/>"), nullptr);
  EXPECT_EQ(fromXml("not xml"), nullptr);
  // Under an XnaContent root a curve object comes back even if the asset's Type is missing or
  // different, but its keys are not read. A null check does not catch this; the key count does.
  for (const char* asset :
       {"<XnaContent><Asset><Keys>0 1 0 0 Smooth</Keys></Asset></XnaContent>",
        "<XnaContent><Asset Type=\"Framework:Texture\"><Keys>0 1 0 0 Smooth</Keys></Asset>"
        "</XnaContent>"}) {
    std::unique_ptr<Curve> curve = fromXml(asset);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->getKeyCount(), 0u) << asset;
    EXPECT_EQ(curve->evaluate(0.0f), 0.0f);
  }
}

TEST(CurveTest, LoopTypeNamesAreExact) {
  EXPECT_EQ(Curve::curveLoopTypeFromString("CycleOffset"), CLT_CycleOffset);
  EXPECT_EQ(Curve::curveLoopTypeFromString("Oscillate"), CLT_Oscillate);
  // Matching is case-sensitive, and a name that does not match falls back to Constant or, for
  // continuity, to Smooth.
  EXPECT_EQ(Curve::curveLoopTypeFromString("cycle"), CLT_Constant);
  EXPECT_EQ(CurveKey::curveContinuityFromString("Step"), CurveKey::CC_Step);
  EXPECT_EQ(CurveKey::curveContinuityFromString("step"), CurveKey::CC_Smooth);
}
