// Cubic Bezier segments between keys, each key carrying a left and a right handle, read from a
// "Curve" element of type "bezier". The segment is evaluated at the position fraction (it is not
// solved for x). The left handle is kept in the tangent fields, the right one in the last two words.
// Quantised collections carry only the left handle; plain (flags 0) ones keep both exactly.
#pragma once

#include "Animation/Curve.h"

namespace Orvane {

class BezierCurve : public Curve {
public:
  BezierCurve() {}
  explicit BezierCurve(BinaryReader& reader) : Curve(reader) {}
  BezierCurve(BinaryReader& reader, unsigned flags, const CompressionRecord& positions,
              const CompressionRecord& values)
      : Curve(reader, flags, positions, values) {}

  void loadFromXmlNode(xmlNode* root) override;
  // Values and both handles of every key.
  Vector2 getMinMaxNonTimeValue() const override;

  // A key at (position, value) with its two handles.
  static CurveKey makeKey(float position, float value, const Vector2& leftHandle, const Vector2& rightHandle);
  static Vector2 rightHandle(const CurveKey& key);
  static float BezierInterp(const CurveKey& k0, const CurveKey& k1, float t);

protected:
  float _evaluateCurve(float x, float offset) const override;
  bool _addXmlKey(xmlNode* keyElement, bool debugLogs) override;
};

}  // namespace Orvane
