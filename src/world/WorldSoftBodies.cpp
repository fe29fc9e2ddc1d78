// The soft bodies' part of the object pass: their point masses are kept out of the terrain and
// out of other objects, bodies that drift out of the level sideways are removed, and two bodies
// that meet are resolved against each other both ways.
#include <algorithm>
#include <cmath>

#include "settings/GameSettings.h"
#include "world/objects/Bomb.h"
#include "world/objects/Floater.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Switch.h"
#include "world/objects/TemperatureBall.h"
#include "world/objects/WaterBalloon.h"
#include "Math/VectorTools.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const float kTerrainBounceKeep = 0.5f;
// Starting value for the nearest-edge search over a body's outline; an edge this far away or
// farther is not chosen.
const float kNoEdge = 10000.0f;
// One over the square root of two, so the diagonal normals built from it have length 1.
const float kDiagonal = 0.70710677f;

// An object's reflected velocity is scaled by one number: friction times its tangential part plus
// elasticity times its normal part, so slow contacts come nearly to rest.
Orvane::Vector2 worldBounce(const Orvane::Vector2& w, const Orvane::Vector2& n, const Floater& f) {
  // Mirrors w at the surface with normal n, then multiplies by a factor that itself grows with
  // speed. With n = (0, 1) and w = (0, -2), r is (0, 2), the factor is 2 times the elasticity, and
  // the result is (0, 4 * elasticity). At a tenth of that speed the result is a hundredth as
  // large.
  const Orvane::Vector2 r = w - n * (2.0f * n.dot(w));
  return r * (f.mCollisionFrictionWorld * (n.x * r.y - n.y * r.x) + f.mCollisionElasticityWorld * n.dot(r));
}

void pressMomentary(InteractiveObject* o, const Orvane::Vector2& at) {
  if (o->mType != IOT_Switch) return;
  auto* s = static_cast<Switch*>(o);
  if (s->mSwitchType == Switch::ST_Momentary) s->triggerMomentary(at);
}

// A balloon touching an object that pops balloons pops, and the contact goes no further.
bool popsBalloon(Floater* f, const InteractiveObject* o) {
  // A true result tells the collision handlers to return at once, so the popped balloon's
  // remaining points and the object's corners are not processed.
  if (f->mType != IOT_WaterBalloon || !o->mPopsBalloons) return false;
  static_cast<WaterBalloon*>(f)->doPop(WaterBalloon::WBR_PopsBalloons);
  return true;
}

void armBomb(InteractiveObject* o) {
  if (o->mType == IOT_Bomb) static_cast<Bomb*>(o)->setToExplode(false);
}

// The face of an algae cell a body at `from` meets, by the cell's outline edge mask; masks that
// name no single face take their base face unless the body lies more to its side.
Orvane::Vector2 algaeNormal(int mask, const Orvane::Vector2& from, const Orvane::Vector2& centre) {
  // Bits 1, 2, 4 and 8 stand for the faces towards +y, +x, -y and -x. Two neighbouring bits give
  // the diagonal between them, as 3 = 1 + 2 does. Two opposite bits (5 and 10) leave the choice to
  // the side the body is on.
  switch (mask) {
    case 1:
      return Orvane::Vector2(0, 1);
    case 2:
      return Orvane::Vector2(1, 0);
    case 3:
      return Orvane::Vector2(kDiagonal, kDiagonal);
    case 4:
      return Orvane::Vector2(0, -1);
    case 5:
      return from.y <= centre.y ? Orvane::Vector2(0, -1) : Orvane::Vector2(0, 1);
    case 6:
      return Orvane::Vector2(kDiagonal, -kDiagonal);
    case 8:
      return Orvane::Vector2(-1, 0);
    case 9:
      return Orvane::Vector2(-kDiagonal, kDiagonal);
    case 10:
      return from.x < centre.x ? Orvane::Vector2(-1, 0) : Orvane::Vector2(1, 0);
    case 12:
      return Orvane::Vector2(-kDiagonal, -kDiagonal);
    default:
      break;
  }
  // With three bits set the opposite pair cancels out and the odd one remains: 7 = 1 + 2 + 4
  // leaves 2, the +x face. Masks 11, 0 and 15 end at +y.
  const Orvane::Vector2 m = mask == 7    ? Orvane::Vector2(1, 0)
                            : mask == 13 ? Orvane::Vector2(-1, 0)
                            : mask == 14 ? Orvane::Vector2(0, -1)
                                         : Orvane::Vector2(0, 1);
  const Orvane::Vector2 u = Orvane::VectorTools::unitOrSelf(from - centre);
  // The direction to the body replaces the base face when it points to the same half plane; at a
  // right angle or behind, the base face stays.
  return u.dot(m) <= 0 ? m : u;
}

}  // namespace

// Callers cast to Floater on the strength of this test, so a type added here must derive from
// Floater.
bool World::_isSoftBody(const InteractiveObject* object) {
  return object->mType == IOT_Floater || object->mType == IOT_TemperatureBall ||
         object->mType == IOT_WaterBalloon;
}

// Terrain goes first for all bodies, then contacts between objects. The second loop reads
// positions the first has already corrected, so a push out of another object can leave a body in
// terrain until the next call.
void World::_resolveSoftBodies() {
  if (!mCells || !mGrid) return;
  for (InteractiveObject* object : mObjects)
    if (_isSoftBody(object)) _softBodyVsTerrain(static_cast<Floater*>(object));
  for (size_t i = 0; i < mObjects.size(); ++i) {
    if (!_isSoftBody(mObjects[i])) continue;
    auto* f = static_cast<Floater*>(mObjects[i]);
    if (!f->mAABB.valid) continue;
    for (size_t j = 0; j < mObjects.size(); ++j) {
      InteractiveObject* other = mObjects[j];
      if (j == i || !f->shouldCollideWithInteractiveObject(other)) continue;
      const Orvane::AABB& box = *other->getColliedAABB();
      if (!box.valid || !f->mAABB.intersects(box)) continue;
      if (!_isSoftBody(other)) {
        // Handled whatever the order of i and j, because a rigid object never takes the outer role
        // and the pair comes up once.
        _handleFloaterVsObjectCollision(f, other);
      } else if (j < i) {
        // A soft pair comes up twice, as (i, j) and (j, i); j < i lets it through once. Both
        // directions are then needed, since one call tests just the first body's points against
        // the second's outline.
        auto* g = static_cast<Floater*>(other);
        _handleFloaterVsFloaterCollision(f, g);
        _handleFloaterVsFloaterCollision(g, f);
      }
    }
  }
}

void World::_softBodyVsTerrain(Floater* body) {
  if (!body->mAABB.valid || !body->mAABB.intersects(mWorldBounds)) {
    // Balloons stay: they may float back from above. A body below the level is left alone.
    const Orvane::Vector2 at = body->getWorldPosition();
    // A body beyond the left or right bound is only flagged here, so mObjects does not change
    // while it is being walked.
    const bool sideways = at.x < mWorldBounds.min.x || at.x > mWorldBounds.max.x;
    if (body->mAABB.valid && sideways && body->mType != IOT_WaterBalloon) body->mFlaggedForRemoval = true;
    return;
  }
  if (!body->hasBody()) return;
  bool coal = false;
  // The call stands left of the || so that it runs for the remaining points even after one has met
  // coal; the other way round they would skip their terrain contact.
  for (Orvane::Particle& point : body->mPointMasses->mParticles)
    if (mWorldBounds.contains(point.mPosition)) coal = _softBodyPointVsCell(body, point) || coal;
  if (coal && body->mType == IOT_WaterBalloon) static_cast<WaterBalloon*>(body)->doPop(WaterBalloon::WBR_Coal);
  _softBodyVsCellsUnderBox(body);
}

// Returns true for coal alone; other contacts are resolved here and return false. The point's
// motion is the difference between its position and previous position, so moving either one
// changes its speed.
bool World::_softBodyPointVsCell(Floater* body, Orvane::BaseParticle& p) {
  const GridCell c = mGrid->getCellForPos(p.mPosition);
  const MaterialInfo& info = _cell(c);
  const bool algae = info.material == ZC::MT_ALGAE;
  const bool coal = info.material == ZC::MT_COAL;
  if (!algae && !coal && info.collisionStatus != CS_Surface && info.collisionStatus != CS_Solid) return false;
  // Told before the coal return below, so a temperature ball hears of coal as well as of algae and
  // terrain.
  if (body->mType == IOT_TemperatureBall)
    static_cast<TemperatureBall*>(body)->hasCollidedWithMaterial(c, ZC::MaterialType(info.material));
  // Coal is no contact; what touching it does belongs to the kinds it affects.
  if (coal) return true;
  Orvane::Vector2 a = info.segmentStart, b = info.segmentEnd;
  if (algae) {
    _algaeSegment(body, c, a, b);
  } else if (info.collisionStatus == CS_Solid) {
    // A solid cell is entered past its surface, so the edge to bounce off is looked for from the
    // cell the point came from.
    const Orvane::Vector2 start = p.mPosition;
    const Orvane::Vector2 q = p.mPreviousPosition;
    const MaterialInfo& there = _cell(mGrid->getCellForPos(q));
    if (there.collisionStatus == CS_Open) {
      // Coming straight out of an open cell there is no edge to use. The point goes back and, with
      // both positions equal, loses its motion.
      p.mPosition = p.mPreviousPosition = q;
      body->_updateGlobalShape(false);
      return false;
    }
    if (there.collisionStatus == CS_Surface) {
      a = there.segmentStart;
      b = there.segmentEnd;
    } else if (!_segmentOfCell(there.closestEdgeCell, a, b)) {
      // Deep in: back where it was, still moving the same way.
      p.mPosition = q;
      // Keeps the step start - q while undoing the move. On one axis, q = 4 and start = 5 give
      // position 4 and previous position 3, still a step of +1.
      p.mPreviousPosition = q * 2.0f - start;
    }
  }
  _contactStep(p, a, b, kTerrainBounceKeep, kTerrainBounceKeep);
  body->_updateGlobalShape(false);
  return false;
}

// Lays a contact edge on the chosen face and also stores it in the cell, overwriting what an
// earlier contact left there. With a cell width of 8, centre (0, 0) and normal (0, 1), h is 4 and
// the edge runs from (-2, 4) to (2, 4), half a cell long.
void World::_algaeSegment(Floater* body, const GridCell& c, Orvane::Vector2& a, Orvane::Vector2& b) {
  MaterialInfo& info = _cell(c);
  const Orvane::Vector2 centre = mGrid->getCellPos(c);
  const Orvane::Vector2 n = algaeNormal(info.outlineEdges, body->getWorldPosition(), centre);
  const float h = mGrid->mAbsCellWidth * 0.5f;
  const Orvane::Vector2 face = centre + n * h;
  const Orvane::Vector2 half = Orvane::Vector2(-n.y, n.x) * (0.5f * h);
  a = info.segmentStart = face + half;
  b = info.segmentEnd = face - half;
}

// Terrain edges poking into the body push the outline edge nearest to them out.
void World::_softBodyVsCellsUnderBox(Floater* body) {
  const GridCell first = mGrid->getCellForPos(body->mAABB.min);
  const GridCell last = mGrid->getCellForPos(body->mAABB.max);
  // Grid rows or columns may run against the world's axes, so the two corner cells are sorted
  // before looping.
  const int x0 = std::min(first.x, last.x), x1 = std::max(first.x, last.x);
  const int y0 = std::min(first.y, last.y), y1 = std::max(first.y, last.y);
  std::vector<Orvane::Particle>& points = body->mPointMasses->mParticles;
  const size_t n = points.size();
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const GridCell c(x, y);
      const MaterialInfo& info = _cell(c);
      const bool lump = info.material == ZC::MT_ALGAE || info.material == ZC::MT_COAL;
      if (!lump && info.collisionStatus != CS_Surface) continue;
      const Orvane::Vector2 centre = mGrid->getCellPos(c);
      // Algae and coal are tested by their centre alone, a surface cell by both ends of its edge.
      const Orvane::Vector2 tests[2] = {lump ? centre : info.segmentStart, info.segmentEnd};
      for (int k = 0; k < (lump ? 1 : 2); ++k) {
        // Only the outline is made of point masses.
        if (!body->shapeContains(tests[k], 0)) continue;
        Orvane::Vector2 closest, normal;
        int edge = 0;
        float t = 0;
        const float d = body->getClosestPointOnShape(tests[k], 0, closest, normal, edge, t);
        if (edge < 0 || size_t(edge) >= n) continue;
        // The push of length d is shared between the edge's two points by t: with d = 2 and t =
        // 0.25 they move 0.5 and 1.5. The modulo joins the last point to the first.
        points[size_t(edge)].mPosition -= normal * (d * t);
        points[(size_t(edge) + 1) % n].mPosition -= normal * (d * (1 - t));
        body->_updateGlobalShape(false);
      }
    }
  }
}

// Works in two passes: the body's points inside the object's shapes, then the object's corners
// inside the body. The second catches a sharp corner that slips between two outline points.
void World::_handleFloaterVsObjectCollision(Floater* f, InteractiveObject* o) {
  if (!f->hasBody()) return;
  // Turns the object's velocity into its movement per step, so it can be subtracted from a point's
  // step to get the relative motion.
  const Orvane::Vector2 drift = o->mVelocity * GameSettings::PhysicsUpdateRate;
  const Orvane::AABB& box = *o->getColliedAABB();
  for (Orvane::Particle& p : f->mPointMasses->mParticles) {
    int s = -1;
    if (!box.contains(p.mPosition) || !o->contains(p.mPosition, s)) continue;
    if (popsBalloon(f, o)) return;
    armBomb(o);
    Orvane::Vector2 q, n;
    o->getClosestPointOnShape(p.mPosition, s, q, n);
    // The vacuum shape is an area of pull, not a wall: the point is not moved to its edge, and
    // nothing happens while the vacuum is off.
    if (s == o->mVacuumShapeIndex) {
      if (o->mVacuumOn) o->applyVacuumForce(&p);
    } else {
      o->objectHasCollided(s, f);
      const Orvane::Vector2 w = (p.mPosition - p.mPreviousPosition) - drift;
      p.mPosition = q;
      p.mPreviousPosition = q - worldBounce(w, n, *f);
    }
    f->_updateGlobalShape(false);
    pressMomentary(o, q);
  }
  std::vector<Orvane::Particle>& points = f->mPointMasses->mParticles;
  const size_t count = points.size();
  for (size_t k = 0; k < o->mGlobalShapes.size(); ++k) {
    if (int(k) == o->mVacuumShapeIndex) continue;
    for (size_t i = 0; i < o->mGlobalShapes[k].size(); ++i) {
      const Orvane::Vector2 v = o->mGlobalShapes[k][i];
      if (!f->mAABB.contains(v) || !f->shapeContains(v, 0)) continue;
      if (popsBalloon(f, o)) return;
      armBomb(o);
      const Orvane::Vector2 m = o->getShapePointNormal(unsigned(k), unsigned(i));
      float best = kNoEdge;
      int edge = -1;
      Orvane::Vector2 closest, normal;
      for (size_t l = 0; l < count; ++l) {
        Orvane::Vector2 point, edgeNormal;
        float t = 0;
        const float d = f->getClosestPointOnEdge(v, 0, int(l), point, edgeNormal, t);
        // An edge qualifies when its normal points against the corner's, and the nearest such edge
        // wins. Without the facing test a corner near a thin body's far side could push the wrong
        // edge.
        if (!(edgeNormal.dot(m) < 0) || !(d < best)) continue;
        best = d;
        edge = int(l);
        closest = point;
        normal = edgeNormal;
      }
      // No edge faces the corner: nothing to push. A matter beam's corners push no edge either.
      if (edge < 0 || _isMatterBeam(o)) continue;
      Orvane::Particle& a = points[size_t(edge)];
      Orvane::Particle& b = points[(size_t(edge) + 1) % count];
      // The edge moves as one piece: the mean step of its two points is bounced, and both get the
      // same shift and the same new step.
      const Orvane::Vector2 w =
          ((a.mPosition - a.mPreviousPosition) + (b.mPosition - b.mPreviousPosition)) * 0.5f - drift;
      const Orvane::Vector2 r = worldBounce(w, normal, *f);
      a.mPosition -= normal * best;
      b.mPosition -= normal * best;
      a.mPreviousPosition = a.mPosition - r;
      b.mPreviousPosition = b.mPosition - r;
      f->_updateGlobalShape(false);
      pressMomentary(o, closest);
    }
  }
}

// Moves a's points out of b and pushes b's edge in return, using a's friction and elasticity. The
// caller's second, swapped call covers b's points with b's values.
void World::_handleFloaterVsFloaterCollision(Floater* a, Floater* b) {
  if (!a->hasBody() || !b->hasBody()) return;
  std::vector<Orvane::Particle>& edges = b->mPointMasses->mParticles;
  const size_t n = edges.size();
  for (Orvane::Particle& p : a->mPointMasses->mParticles) {
    int s = -1;
    if (!b->mAABB.contains(p.mPosition) || !b->contains(p.mPosition, s)) continue;
    // Reported before the outline check below, so b also hears of points inside its other shapes,
    // which are not pushed out.
    b->objectHasCollided(s, a);
    Orvane::Vector2 closest, normal;
    int e = 0;
    float t = 0;
    const float d = b->getClosestPointOnShape(p.mPosition, s, closest, normal, e, t);
    // Only the outline is made of point masses.
    if (s != 0 || e < 0 || size_t(e) >= n) continue;
    Floater::resolvePointOnEdge(p, edges[size_t(e)], edges[(size_t(e) + 1) % n], normal, d, t,
                                a->mCollisionFrictionWorld, a->mCollisionElasticityWorld);
    // Both outlines are refreshed before the next point is tested, as the contact may have moved
    // points of either body.
    a->_updateGlobalShape(false);
    b->_updateGlobalShape(false);
  }
}

}  // namespace Zelvo
