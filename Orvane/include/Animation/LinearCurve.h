// Straight segments between keys, read from a "Curve" element of type "linear". Its tangents are
// the segment slopes (tangent in negated), used only by the Linear loop types.
#pragma once

#include "Animation/Curve.h"

namespace Orvane {

class LinearCurve : public Curve {
public:
  LinearCurve() {}
  explicit LinearCurve(BinaryReader& reader) : Curve(reader) {}
  LinearCurve(BinaryReader& reader, unsigned flags, const CompressionRecord& positions,
              const CompressionRecord& values)
      : Curve(reader, flags, positions, values) {}

  void loadFromXmlNode(xmlNode* root) override;
  void computeTangents() override;

protected:
  float _evaluateCurve(float x, float offset) const override;
  void _keysLoaded() override { computeTangents(); }
};

}  // namespace Orvane
