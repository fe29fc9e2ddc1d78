// The object half of the world's raycast: level objects in list order, each offered to the filter
// first, the nearest crossed edge wins. A matter beam traced with the one-sided flag passes through
// the bars of other matter beams where it meets them from inside.
#include "Interactive/InteractiveObject.h"
#include "World.h"

namespace Zelvo {

namespace {

bool segmentMeetsBox(const Orvane::AABB& box, const Orvane::Vector2& a, const Orvane::Vector2& b) {
  Orvane::AABB segment;
  segment.expandToInclude(a);
  segment.expandToInclude(b);
  return box.intersects(segment);
}

}  // namespace

bool World::_raycastObjects(const Orvane::Vector2& start, const Orvane::Vector2& end,
                            const Orvane::SharedPtr<Orvane::Callback>& filter, RaycastResults& results,
                            bool oneSidedMatter) {
  bool hit = false;
  for (InteractiveObject* object : mObjects) {
    if (!object) continue;
    if (filter) {
      RaycastFilterData data = {object, false};
      filter->invoke(&data);
      if (data.skip) continue;
    }
    if (!segmentMeetsBox(object->mAABB, start, end)) continue;
    float t = 0;
    Orvane::Vector2 point, perpendicular;
    if (!object->rayIntersect(start, end, t, point, perpendicular, true) || !(t < results.distance)) continue;
    int shape = -1;
    if (oneSidedMatter && _isMatterBeam(object) && object->contains(point + perpendicular * 0.0001f, shape) &&
        shape >= 1)
      continue;
    results.hitObject = object;
    results.hitPoint = point;
    results.hitPerpendicular = perpendicular;
    results.distance = t;
    hit = true;
  }
  return hit;
}

}  // namespace Zelvo
