// A cubic Hermite curve with explicit tangents per key, read from an "XnaContent" curve asset; a key
// with step continuity holds its value until the next key.
#pragma once

#include "Animation/Curve.h"

namespace Orvane {

class HermiteCurve : public Curve {
public:
  HermiteCurve() {}
  explicit HermiteCurve(BinaryReader& reader) : Curve(reader) {}
  HermiteCurve(BinaryReader& reader, unsigned flags, const CompressionRecord& positions,
               const CompressionRecord& values)
      : Curve(reader, flags, positions, values) {}

  void loadFromXmlNode(xmlNode* root) override;

  static float Hermite(const CurveKey& k0, const CurveKey& k1, float t);

protected:
  float _evaluateCurve(float x, float offset) const override;

private:
  void _loadKeysText(const std::string& text);
};

}  // namespace Orvane
