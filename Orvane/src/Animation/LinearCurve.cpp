/*
 * Interpolates linearly between neighbouring keys and derives key tangents from the slopes.
 */
#include "Animation/LinearCurve.h"

namespace Orvane {

void LinearCurve::loadFromXmlNode(xmlNode* root) {
  _loadCurveElement(root, true);
}

void LinearCurve::computeTangents() {
  const unsigned count = mKeys.size();
  if (count < 2) return;
  for (unsigned i = 1; i < count; ++i) {
    const float slope = (mKeys[i].value - mKeys[i - 1].value) / (mKeys[i].position - mKeys[i - 1].position);
    mKeys[i - 1].tangentOut = slope;
    // Incoming tangents carry the negated slope: keys (0, 0) and (2, 6) give 3 out and -3 in.
    mKeys[i].tangentIn = -slope;
  }
  // The end keys have one neighbour, so their outer tangent mirrors the inner one.
  mKeys[0].tangentIn = -mKeys[0].tangentOut;
  mKeys[count - 1].tangentOut = -mKeys[count - 1].tangentIn;
}

float LinearCurve::_evaluateCurve(float x, float offset) const {
  int first = 0;
  int second = 0;
  const float t = findSegment(x, first, second);
  return offset + mKeys[first].value + t * (mKeys[second].value - mKeys[first].value);
}

}  // namespace Orvane
