/*
 * Evaluates curves whose segments are shaped by two handles: the right one of the earlier key and
 * the left one of the later key. CurveKey has no fields of its own for them, so makeKey() puts the
 * left handle into the two tangents and the bits of the right one into continuity and extra, where
 * rightHandle() finds them. Loading and segment search come from Curve.
 */
#include "Animation/BezierCurve.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Math/VectorTools.h"

namespace Orvane {

namespace {

// Copies the bit pattern instead of converting the number: 0.5 becomes 0x3F000000, where a cast
// would give 0.
uint32_t floatBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

float bitsFloat(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

}  // namespace

void BezierCurve::loadFromXmlNode(xmlNode* root) {
  _loadCurveElement(root, true);
}

bool BezierCurve::_addXmlKey(xmlNode* keyElement, bool debugLogs) {
  const CurveKey point = _readXmlKeyPoint(keyElement, debugLogs);
  Vector2 left;
  Vector2 right;
  std::string text;
  if (_textAttribute(keyElement, "handle_left", text)) std::sscanf(text.c_str(), "%f %f", &left.x, &left.y);
  if (_textAttribute(keyElement, "handle_right", text))
    std::sscanf(text.c_str(), "%f %f", &right.x, &right.y);
  return addCurveKey(makeKey(point.position, point.value, left, right));
}

CurveKey BezierCurve::makeKey(float position, float value, const Vector2& leftHandle,
                              const Vector2& rightHandle) {
  CurveKey key = _makeKey(position, value);
  key.tangentIn = leftHandle.x;
  key.tangentOut = leftHandle.y;
  // For Bezier keys this field is half a handle, not a continuity value; read it through
  // rightHandle().
  key.continuity = floatBits(rightHandle.x);
  key.extra = floatBits(rightHandle.y);
  return key;
}

Vector2 BezierCurve::rightHandle(const CurveKey& key) {
  return Vector2(bitsFloat(key.continuity), bitsFloat(key.extra));
}

// The base class covers the left handles, which lie in the tangents, so the right ones are added
// here.
Vector2 BezierCurve::getMinMaxNonTimeValue() const {
  Vector2 range = Curve::getMinMaxNonTimeValue();
  for (unsigned i = 0; i < mKeys.size(); ++i) {
    const Vector2 right = rightHandle(mKeys[i]);
    range.x = std::min({range.x, right.x, right.y});
    range.y = std::max({range.y, right.x, right.y});
  }
  return range;
}

float BezierCurve::BezierInterp(const CurveKey& k0, const CurveKey& k1, float t) {
  const Vector2 start(k0.position, k0.value);
  const Vector2 end(k1.position, k1.value);
  const Vector2 endHandle(k1.tangentIn, k1.tangentOut);
  // t is the share of the segment covered in position and serves directly as the curve parameter;
  // of the resulting point just the value is used.
  return VectorTools::bezierInterp(start, rightHandle(k0), end, endHandle, t).y;
}

float BezierCurve::_evaluateCurve(float x, float offset) const {
  int first = 0;
  int second = 0;
  const float t = findSegment(x, first, second);
  return offset + BezierInterp(mKeys[first], mKeys[second], t);
}

}  // namespace Orvane
