#include "world/objects/Mirror.h"

#include <cmath>

#include "Math/VectorTools.h"
#include "world/objects/ObjectHelpers.h"
#include "Utilities/Logger.h"

namespace Zelvo {

Mirror::Mirror(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, true, false) {
  mType = IOT_Mirror;
}

// The shapes are read before the properties, so indices can be checked against them: one that
// names no shape or vertex is dropped with a warning and the field keeps its value.
void Mirror::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  int shape = 0;
  if (ObjectHelpers::readInt(p, "MirrorShapeIndex", shape) &&
      (shape < 0 || ObjectHelpers::indexInRange(shape, mShapes.size(), "MirrorShapeIndex", getName())))
    mMirrorShapeIndex = shape < 0 ? -1 : shape;
  int start = 0;
  if (ObjectHelpers::readInt(p, "MirrorStartPoint", start)) {
    const size_t vertices = mMirrorShapeIndex >= 0 && size_t(mMirrorShapeIndex) < mShapes.size()
                                ? mShapes[size_t(mMirrorShapeIndex)].size()
                                : 0;
    if (ObjectHelpers::indexInRange(start, vertices, "MirrorStartPoint", getName()))
      mMirrorStartPoint = start;
  }
  ObjectHelpers::readInt(p, "MirrorPointCount", mMirrorPointCount);
}

// The outline is closed: the last vertex's edge runs to vertex 0, but the stretch never wraps
// past it.
bool Mirror::pointIsOnMirror(const Orvane::Vector2& point) const {
  if (mMirrorShapeIndex < 0 || size_t(mMirrorShapeIndex) >= mGlobalShapes.size() || mMirrorStartPoint < 0)
    return false;
  const std::vector<Orvane::Vector2>& shape = mGlobalShapes[size_t(mMirrorShapeIndex)];
  const size_t n = shape.size();
  for (int i = 0; i < mMirrorPointCount; ++i) {
    const size_t k = size_t(mMirrorStartPoint) + size_t(i);
    if (k >= n) return false;
    const Orvane::Vector2& a = shape[k];
    const Orvane::Vector2& b = shape[k + 1 == n ? 0 : k + 1];
    float t = 0;
    if (std::fabs(Orvane::VectorTools::distToLineSegment(a, b, point, t)) < kOnEdge) return true;
  }
  return false;
}

}  // namespace Zelvo
