/*
 * Keeps an object's collision polygons in world space and answers geometric questions about them:
 * containment, crossings, closest points and ray hits. Local polygons in mShapes are scaled,
 * rotated and moved into mGlobalShapes, and into a slightly larger mExpandedShapes when
 * mKeepsExpandedShapes is set, and the bounding boxes are regrown from the results. The queries
 * take their points from the world copies, so after a change to mShapes or to the transform
 * _updateGlobalShape has to run before the answers are current. Polygons are closed, and an index
 * k names the same polygon in all three lists.
 */
#include <cmath>

#include "world/objects/InteractiveObject.h"
#include "Math/VectorTools.h"

namespace Zelvo {

namespace {

typedef std::vector<Orvane::Vector2> Polygon;

// Serves as both search limit and "nothing found" value: in a search over a whole polygon, an edge
// 1000 or more units away counts as not found.
const float kNoHit = 1000.0f;
const float kWoodPlugScale = 0.99f;
const float kExpandedScale = 1.04f;

// Wraps from the last vertex to the first. The polygon must not be empty, as the remainder would
// then divide by zero.
const Orvane::Vector2& pointAfter(const Polygon& polygon, size_t i) {
  return polygon[(i + 1) % polygon.size()];
}

// Closest point of p on edge (a, b); the normal is the edge's left-hand perpendicular, outward
// for a clockwise polygon with y up.
float closestOnEdge(const Orvane::Vector2& p, const Orvane::Vector2& a, const Orvane::Vector2& b,
                    Orvane::Vector2& point, Orvane::Vector2& normal, float& t) {
  Orvane::Vector2 dir = b - a;
  const float length = dir.length();
  // Two equal corners leave dir at zero; the normal is then zero as well, and the answer is a with
  // t = 0.
  if (length > 1e-8f) dir /= length;
  normal = Orvane::Vector2(-dir.y, dir.x);
  const float proj = (p - a).dot(dir);
  if (proj <= 0) {
    point = a;
    t = 0;
    return p.distance(a);
  }
  if (proj >= length) {
    point = b;
    t = 1;
    return p.distance(b);
  }
  point = a + dir * proj;
  t = proj / length;
  const Orvane::Vector2 d = p - a;
  // With dir at unit length, the cross product is the perpendicular distance to the edge.
  return std::fabs(d.x * dir.y - d.y * dir.x);
}

}  // namespace

// Pushing to all three lists keeps their indices aligned. The unforced update returns early if no
// dirty flag is set, and the new world copies then still hold local points; _buildVaccuum follows
// up with a forced one.
void InteractiveObject::addShape(std::vector<Orvane::Vector2> points) {
  mShapes.push_back(points);
  mGlobalShapes.push_back(points);
  mExpandedShapes.push_back(points);
  _updateGlobalShape(false);
}

// The fresh polygons hold only default points until they are transformed, so the update is forced:
// an unforced one would return early for an object that has not moved.
void InteractiveObject::updateShapes() {
  mGlobalShapes.clear();
  mExpandedShapes.clear();
  for (const Polygon& local : mShapes) {
    mGlobalShapes.push_back(Polygon(local.size()));
    mExpandedShapes.push_back(Polygon(local.size()));
  }
  _updateGlobalShape(true);
}

// Scales first, then rotates, then moves. Local (1, 0) with scale (2, 2), a quarter turn and
// position (5, 5) goes through (2, 0) and (0, 2) to (5, 7). It never grows out; surplus points in
// either list are ignored.
void InteractiveObject::_transformVertices(const std::vector<Orvane::Vector2>& local,
                                           const Orvane::Vector2& position, float angle,
                                           const Orvane::Vector2& scale,
                                           std::vector<Orvane::Vector2>& out) const {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const size_t n = std::min(local.size(), out.size());
  for (size_t i = 0; i < n; ++i) {
    const Orvane::Vector2 v = local[i] * scale;
    out[i] = Orvane::Vector2(v.x * c - v.y * s, v.x * s + v.y * c) + position;
  }
}

// Both boxes are emptied and regrown from all polygons, so a frozen vacuum cone still counts
// through its old points. Passing force also overrides that freeze and puts the cone back to its
// untrimmed length. The dirty flags are read here but not cleared.
void InteractiveObject::_updateGlobalShape(bool force) {
  if (!force && !mWorldPosDirty && !mWorldAngleDirty && !mWorldScaleDirty) return;
  // A polygon pushed onto mShapes alone (the editor does) gets its world copies here.
  if (mGlobalShapes.size() != mShapes.size()) mGlobalShapes.resize(mShapes.size());
  if (mExpandedShapes.size() != mShapes.size()) mExpandedShapes.resize(mShapes.size());
  const Orvane::Vector2 position = getWorldPosition();
  const float angle = getWorldAngle();
  const Orvane::Vector2 scale = getWorldScale();
  mAABB.clear();
  mExpandedAABB.clear();
  for (size_t k = 0; k < mShapes.size(); ++k) {
    // Between occlusion updates a running vacuum keeps the world points it was given.
    const bool frozen = int(k) == mVacuumShapeIndex && mVacuumOn && mVacuumOcclusionCountdown != 0 && !force;
    if (!frozen) _transformShape(k, position, angle, scale);
    for (const Orvane::Vector2& p : mGlobalShapes[k]) mAABB.expandToInclude(p);
    if (mKeepsExpandedShapes)
      for (const Orvane::Vector2& p : mExpandedShapes[k]) mExpandedAABB.expandToInclude(p);
  }
  // Sprites decide the box only for an object without polygons.
  if (!mShapes.empty()) return;
  _growBoxBySprites(mBackSprites);
  _growBoxBySprites(mSprites);
}

void InteractiveObject::_transformShape(size_t k, const Orvane::Vector2& position, float angle,
                                        const Orvane::Vector2& scale) {
  // Sizes already match except after someone edited a polygon in place; resizing then costs nothing.
  mGlobalShapes[k].resize(mShapes[k].size());
  // The plug factor applies to the world copy alone: at scale 1, a point 100 units out lands at 99
  // there and at 104 in the expanded copy.
  _transformVertices(mShapes[k], position, angle, mWoodPlug ? scale * kWoodPlugScale : scale,
                     mGlobalShapes[k]);
  if (!mKeepsExpandedShapes) return;
  mExpandedShapes[k].resize(mShapes[k].size());
  _transformVertices(mShapes[k], position, angle, scale * kExpandedScale, mExpandedShapes[k]);
}

void InteractiveObject::_growBoxBySprites(const std::vector<SpriteInfo>& list) {
  for (const SpriteInfo& info : list) {
    if (!info.sprite) continue;
    const Orvane::Vector2 half = info.sprite->getCurrentSize() * info.sprite->getWorldScale() * 0.5f;
    const Orvane::Vector2 centre = info.sprite->getWorldPosition();
    // Including both corners gives the same box when a negative scale swaps them.
    mAABB.expandToInclude(centre - half);
    mAABB.expandToInclude(centre + half);
  }
}

// Null for an index out of range, so callers can pass one unchecked. Expanded polygons are
// transformed only while mKeepsExpandedShapes is set; ask for them only then.
const std::vector<Orvane::Vector2>* InteractiveObject::_shape(int k, bool expanded) const {
  const std::vector<Polygon>& shapes = expanded ? mExpandedShapes : mGlobalShapes;
  if (k < 0 || size_t(k) >= shapes.size()) return nullptr;
  return &shapes[size_t(k)];
}

// The lowest matching index wins where shapes overlap; a miss sets shapeIndex to -1.
bool InteractiveObject::contains(const Orvane::Vector2& p, int& shapeIndex) const {
  for (size_t k = 0; k < mGlobalShapes.size(); ++k) {
    if (!shapeContains(p, int(k))) continue;
    shapeIndex = int(k);
    return true;
  }
  shapeIndex = -1;
  return false;
}

// Counts how often the outline winds around p, so either vertex order works. For p = (1, 1) in the
// square (0,0), (0,2), (2,2), (2,0), only the falling edge at x = 2 counts, giving -1: inside. For
// (3, 1) no edge counts, giving 0.
bool InteractiveObject::shapeContains(const Orvane::Vector2& p, int k) const {
  const Polygon* polygon = _shape(k, mKeepsExpandedShapes);
  if (!polygon) return false;
  int winding = 0;
  for (size_t i = 0; i < polygon->size(); ++i) {
    const Orvane::Vector2& a = (*polygon)[i];
    const Orvane::Vector2& b = pointAfter(*polygon, i);
    const float cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // One end is compared with <= and the other with >, so a vertex level with p is not counted
    // twice and horizontal edges are not counted at all.
    if (a.y <= p.y && b.y > p.y && cross > 0) ++winding;
    if (a.y > p.y && b.y <= p.y && cross < 0) --winding;
  }
  return winding != 0;
}

// Tests the outline only, never the expanded one, and does not ask whether an endpoint lies inside
// the polygon.
bool InteractiveObject::shapeLineIntersect(const Orvane::Vector2& a, const Orvane::Vector2& b, int k) const {
  const Polygon* polygon = _shape(k, false);
  if (!polygon) return false;
  Orvane::Vector2 hit;
  for (size_t i = 0; i < polygon->size(); ++i)
    if (Orvane::VectorTools::lineIntersect(a, b, (*polygon)[i], pointAfter(*polygon, i), hit)) return true;
  return false;
}

bool InteractiveObject::shapeLineIntersect(std::vector<Orvane::Vector2> polygon, int k) const {
  for (size_t i = 0; i < polygon.size(); ++i)
    if (shapeLineIntersect(polygon[i], pointAfter(polygon, i), k)) return true;
  return false;
}

// On a bad index, point, normal and t are left untouched, so check the result against kNoHit
// before using them.
float InteractiveObject::getClosestPointOnEdge(const Orvane::Vector2& p, int k, int edge,
                                               Orvane::Vector2& point, Orvane::Vector2& normal,
                                               float& t) const {
  const Polygon* polygon = _shape(k, false);
  if (!polygon || edge < 0 || size_t(edge) >= polygon->size()) return kNoHit;
  return closestOnEdge(p, (*polygon)[size_t(edge)], pointAfter(*polygon, size_t(edge)), point, normal, t);
}

// The distance is unsigned and does not tell inside from outside. At a shared corner two edges can
// tie; the strict comparison keeps the lower index, and with it that edge's normal.
float InteractiveObject::_closestOnPolygon(const Orvane::Vector2& p, int k, bool expanded,
                                           Orvane::Vector2& point, Orvane::Vector2& normal, int& edge,
                                           float& t) const {
  float best = kNoHit;
  point = normal = Orvane::Vector2(0, 0);
  edge = 0;
  t = 0;
  const Polygon* polygon = _shape(k, expanded);
  if (!polygon) return best;
  for (size_t i = 0; i < polygon->size(); ++i) {
    Orvane::Vector2 edgePoint, edgeNormal;
    float edgeT = 0;
    const float d = closestOnEdge(p, (*polygon)[i], pointAfter(*polygon, i), edgePoint, edgeNormal, edgeT);
    if (d >= best) continue;
    best = d;
    point = edgePoint;
    normal = edgeNormal;
    edge = int(i);
    t = edgeT;
  }
  return best;
}

float InteractiveObject::getClosestPoint(const Orvane::Vector2& p, Orvane::Vector2& point,
                                         Orvane::Vector2& normal) const {
  float best = kNoHit;
  point = normal = Orvane::Vector2(0, 0);
  for (size_t k = 0; k < mGlobalShapes.size(); ++k) {
    Orvane::Vector2 shapePoint, shapeNormal;
    int edge = 0;
    float t = 0;
    const float d = _closestOnPolygon(p, int(k), false, shapePoint, shapeNormal, edge, t);
    if (d >= best) continue;
    best = d;
    point = shapePoint;
    normal = shapeNormal;
  }
  return best;
}

// This overload measures against the expanded outline when one is kept, matching shapeContains.
// The two that also report an edge use the plain world outline, so distances can differ between
// them.
float InteractiveObject::getClosestPointOnShape(const Orvane::Vector2& p, int k, Orvane::Vector2& point,
                                                Orvane::Vector2& normal) const {
  int edge = 0;
  float t = 0;
  return _closestOnPolygon(p, k, mKeepsExpandedShapes, point, normal, edge, t);
}

float InteractiveObject::getClosestPointOnShape(const Orvane::Vector2& p, int k, Orvane::Vector2& point,
                                                Orvane::Vector2& normal, int& edge) const {
  float t = 0;
  return _closestOnPolygon(p, k, false, point, normal, edge, t);
}

float InteractiveObject::getClosestPointOnShape(const Orvane::Vector2& p, int k, Orvane::Vector2& point,
                                                Orvane::Vector2& normal, int& edge, float& t) const {
  return _closestOnPolygon(p, k, false, point, normal, edge, t);
}

// Adds the unit directions of the edges into and out of the vertex and turns the sum left. With
// edges (0, 1) and (1, 0) the sum points along (1, 1), and the normal is about (-0.71, 0.71).
Orvane::Vector2 InteractiveObject::getShapePointNormal(unsigned k, unsigned i) {
  if (k >= mGlobalShapes.size() || i >= mGlobalShapes[k].size()) return Orvane::Vector2(0, 0);
  const Polygon& polygon = mGlobalShapes[k];
  const size_t n = polygon.size();
  // Adding n first keeps the unsigned index from wrapping below zero at i = 0.
  const Orvane::Vector2& previous = polygon[(i + n - 1) % n];
  const Orvane::Vector2 e1 = Orvane::VectorTools::unitOrSelf(polygon[i] - previous);
  const Orvane::Vector2 e2 = Orvane::VectorTools::unitOrSelf(pointAfter(polygon, i) - polygon[i]);
  const Orvane::Vector2 s = Orvane::VectorTools::unitOrSelf(e1 + e2);
  return Orvane::Vector2(-s.y, s.x);
}

// Keeps the nearest hit: on a ray of length 10, hits at s = 0.6 and 0.3 lie 6 and 3 away, and 3
// wins. Because best starts at the full length, a hit at the very end does not count and a
// zero-length ray hits nothing. On a miss, point is to, distance is the ray length and normal is
// left as it was.
bool InteractiveObject::rayIntersect(const Orvane::Vector2& from, const Orvane::Vector2& to, float& distance,
                                     Orvane::Vector2& point, Orvane::Vector2& normal, bool skipVacuum) {
  const float length = from.distance(to);
  float best = length;
  point = to;
  bool hit = false;
  for (size_t k = 0; k < mShapes.size() && k < mGlobalShapes.size(); ++k) {
    if (skipVacuum && int(k) == mVacuumShapeIndex) continue;
    const Polygon& polygon = mGlobalShapes[k];
    if (polygon.size() < 2) continue;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Orvane::Vector2& a = polygon[i];
      const Orvane::Vector2& b = pointAfter(polygon, i);
      Orvane::Vector2 at;
      float s = 0, u = 0;
      if (!Orvane::VectorTools::lineIntersect(from, to, a, b, at, s, u) || length * s >= best) continue;
      best = length * s;
      point = at;
      normal = Orvane::VectorTools::unitOrSelf(Orvane::Vector2(-(b - a).y, (b - a).x));
      hit = true;
    }
  }
  distance = best;
  return hit;
}

// Picks the box that fits the outline shapeContains tests. The pointer refers to a member that
// _updateGlobalShape rewrites.
Orvane::AABB* InteractiveObject::getColliedAABB() {
  return mKeepsExpandedShapes ? &mExpandedAABB : &mAABB;
}

}  // namespace Zelvo
