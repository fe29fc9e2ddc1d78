/*
 * Builds a curve from an XML asset and evaluates it with cubic Hermite blending. Loading finds the
 * asset element, checks its type, then takes the loop modes and the key text from its children.
 * Evaluation asks findSegment for the two surrounding keys and the fraction between them, and
 * Hermite blends those keys.
 */
#include "Animation/HermiteCurve.h"

#include <cstdio>

#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

namespace {

std::string elementText(xmlNode* element) {
  xmlChar* content = xmlNodeGetContent(element);
  if (content == nullptr) return std::string();
  // libxml hands over an allocated copy, which is duplicated here so that it can be released with
  // xmlFree.
  std::string text(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return text;
}

float parseFloat(const std::string& text) {
  // Stays 0 when the text does not begin with a number.
  float value = 0.0f;
  std::sscanf(text.c_str(), "%f", &value);
  return value;
}

}  // namespace

void HermiteCurve::loadFromXmlNode(xmlNode* root) {
  // Only the first matching child is used, and an early return leaves the curve as it was.
  xmlNode* asset = root->children;
  while (asset != nullptr && !_isElement(asset, "Asset")) asset = asset->next;
  if (asset == nullptr) return;
  std::string type;
  if (!_textAttribute(asset, "Type", type)) {
    Logger::printf("Orvane", Logger::ERROR,
                   "ERROR!  XML parsing error, node does not have 'Type' attribute!\n");
    return;
  }
  if (type != "Framework:Curve") {
    Logger::printf("Orvane", Logger::ERROR, "ERROR!  XML is not Curve asset type!  It is %s.\n",
                   type.c_str());
    return;
  }
  // Children are taken in document order, so a repeated loop element overrides the earlier one.
  for (xmlNode* child = asset->children; child != nullptr; child = child->next) {
    const bool pre = _isElement(child, "PreLoop");
    if (pre || _isElement(child, "PostLoop")) {
      const std::string text = elementText(child);
      const CurveLoopType loop = curveLoopTypeFromString(text);
      (pre ? mPreLoop : mPostLoop) = loop;
      Logger::printf("Orvane", Logger::DEBUG,
                     pre ? "PreLoop -> got content! [%s] = preLoop[%d]\n"
                         : "PostLoop -> got content! [%s] = postLoop[%d]\n",
                     text.c_str(), static_cast<int>(loop));
    } else if (_isElement(child, "Keys")) {
      const std::string text = elementText(child);
      Logger::printf("Orvane", Logger::DEBUG, "Keys -> got content! [%s]\n", text.c_str());
      _loadKeysText(text);
    }
  }
}

void HermiteCurve::_loadKeysText(const std::string& text) {
  // Five tokens per key: position, value, tangent in, tangent out, continuity; a short last group is
  // dropped.
  const std::vector<std::string> tokens = StringHelper::split(text, ' ');
  // Adding to i avoids size() - 5, which would wrap for fewer than five tokens. With 12 tokens,
  // keys start at 0 and 5 and the last two tokens are left out.
  for (size_t i = 0; i + 5 <= tokens.size(); i += 5) {
    CurveKey key = _makeKey(parseFloat(tokens[i]), parseFloat(tokens[i + 1]));
    key.tangentIn = parseFloat(tokens[i + 2]);
    key.tangentOut = parseFloat(tokens[i + 3]);
    key.continuity = CurveKey::curveContinuityFromString(tokens[i + 4]);
    addCurveKey(key);
  }
}

float HermiteCurve::Hermite(const CurveKey& k0, const CurveKey& k1, float t) {
  // Only the left key decides on stepping; its value holds until t reaches 1.
  if (k0.continuity == CurveKey::CC_Step) return t < 1.0f ? k0.value : k1.value;
  const float t2 = t * t;
  const float t3 = t2 * t;
  // At t = 0.5 the weights are 0.5, 0.5, 0.125 and -0.125, so values 0 and 10 with tangents 4 and
  // 0 give 5.5.
  return k0.value * (2.0f * t3 - 3.0f * t2 + 1.0f) + k1.value * (3.0f * t2 - 2.0f * t3) +
         k0.tangentOut * (t3 - 2.0f * t2 + t) + k1.tangentIn * (t3 - t2);
}

float HermiteCurve::_evaluateCurve(float x, float offset) const {
  int first = 0;
  int second = 0;
  const float t = findSegment(x, first, second);
  return offset + Hermite(mKeys[first], mKeys[second], t);
}

}  // namespace Orvane
