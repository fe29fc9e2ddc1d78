// Shared by the curve tests: curves built from keys in code and from XML text.
#pragma once

#include <libxml/parser.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "Animation/Curve.h"
#include "Animation/LinearCurve.h"

namespace CurveTest {

inline Orvane::CurveKey key(float position, float value, float in = 0, float out = 0,
                            uint32_t continuity = 0) {
  Orvane::CurveKey k = {position, value, in, out, continuity, 0};
  return k;
}

// A linear curve through the points, tangents computed as the XML loader does.
inline std::unique_ptr<Orvane::LinearCurve> linear(std::initializer_list<std::pair<float, float>> points) {
  std::unique_ptr<Orvane::LinearCurve> curve(new Orvane::LinearCurve());
  for (const auto& p : points) curve->addCurveKey(key(p.first, p.second));
  curve->computeTangents();
  return curve;
}

// The curve the XML text describes, or null.
inline std::unique_ptr<Orvane::Curve> fromXml(const std::string& text) {
  xmlDoc* doc = xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  std::unique_ptr<Orvane::Curve> curve(Orvane::Curve::loadFromXml(doc ? xmlDocGetRootElement(doc) : nullptr));
  if (doc) xmlFreeDoc(doc);
  return curve;
}

}  // namespace CurveTest
