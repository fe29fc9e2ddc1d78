// The object half of the world's raycast: level objects in list order, each offered to the filter
// first, the nearest crossed edge wins. A matter beam traced with the one-sided flag passes through
// the bars of other matter beams where it meets them from inside.
#include "world/objects/InteractiveObject.h"
#include "world/World.h"

namespace Zelvo {

namespace {

Orvane::AABB segmentBox(const Orvane::Vector2& a, const Orvane::Vector2& b) {
  Orvane::AABB segment;
  segment.expandToInclude(a);
  segment.expandToInclude(b);
  return segment;
}

bool skippedBy(const Orvane::SharedPtr<Orvane::Callback>& filter, InteractiveObject* object) {
  if (!filter) return false;
  World::RaycastFilterData data = {object, false};
  filter->invoke(&data);
  return data.skip;
}

}  // namespace

bool World::_raycastObject(InteractiveObject* object, const Orvane::AABB& segment, const Orvane::Vector2& start,
                           const Orvane::Vector2& end, RaycastResults& results, bool oneSidedMatter) {
  if (!object->mAABB.intersects(segment)) return false;
  float t = 0;
  Orvane::Vector2 point, perpendicular;
  if (!object->rayIntersect(start, end, t, point, perpendicular, true) || !(t < results.distance)) return false;
  int shape = -1;
  if (oneSidedMatter && _isMatterBeam(object) && object->contains(point + perpendicular * 0.0001f, shape) &&
      shape >= 1)
    return false;
  results.hitObject = object;
  results.hitPoint = point;
  results.hitPerpendicular = perpendicular;
  results.distance = t;
  return true;
}

bool World::_raycastObjects(const Orvane::Vector2& start, const Orvane::Vector2& end,
                            const Orvane::SharedPtr<Orvane::Callback>& filter, RaycastResults& results,
                            bool oneSidedMatter) {
  // The segment's box is the same for every object.
  const Orvane::AABB segment = segmentBox(start, end);
  bool hit = false;
  for (InteractiveObject* object : mObjects) {
    if (!object || skippedBy(filter, object)) continue;
    if (_raycastObject(object, segment, start, end, results, oneSidedMatter)) hit = true;
  }
  return hit;
}

void World::raycastCandidates(const Orvane::AABB& box, const Orvane::SharedPtr<Orvane::Callback>& filter,
                              std::vector<InteractiveObject*>& out) {
  out.clear();
  for (InteractiveObject* object : mObjects)
    if (object && !skippedBy(filter, object) && object->mAABB.intersects(box)) out.push_back(object);
}

bool World::raycastAmong(const std::vector<InteractiveObject*>& candidates, const Orvane::Vector2& start,
                         const Orvane::Vector2& end, float minDistance, const std::vector<ZC::MaterialType>& ignored,
                         RaycastResults& results) {
  if (!_beginRaycast(start, end, results)) return false;
  const Orvane::AABB segment = segmentBox(start, end);
  bool hitObject = false;
  for (InteractiveObject* object : candidates)
    if (_raycastObject(object, segment, start, end, results, false)) hitObject = true;
  if (!mCells || !mGrid || mCells->mWidth <= 0) return hitObject;
  return _raycastTerrain(start, minDistance, ignored, results) || hitObject;
}

}  // namespace Zelvo
