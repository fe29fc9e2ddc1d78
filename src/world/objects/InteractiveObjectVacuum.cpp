/*
 * Builds a vacuum's cone as one more collision polygon, shortens it where objects stand in the
 * way, and computes its pull on particles. _buildVaccuum lays out one or two base points followed
 * by the arc points and sizes the wind arrays to match; the later steps index by that layout.
 * _updateVacuum follows the timers and periodically has _occludeVacuum cast the rays again and
 * rewrite the arc points in mGlobalShapes. applyVacuumForce reads only the base points, so
 * trimming the cone does not change the force. Until the build has produced a real shape index,
 * occlusion and force do nothing.
 */
#include <algorithm>
#include <cmath>

#include "Graphics/Particles/BaseParticle.h"
#include "world/objects/InteractiveObject.h"
#include "Math/VectorTools.h"
#include "Utilities/Logger.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const float kInteractiveObjectVacuumDegreesToRadians = 0.017453292f;
// Value of mVacuumShapeIndex while a cone is wanted but not yet built; _buildVaccuum replaces it
// with the real index, or with -1 if the settings are unusable.
const int kRequested = 999;
// 360 degrees at one arc step per 5 degrees.
const int kMaxArcSteps = 72;
const float kOcclusionMinDistance = 2.0f;
const float kPastHit = 2.0f;

bool finite(const Orvane::Vector2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// Shared by all objects: each new cone takes the current value as its first countdown, which
// spreads the ray casts over different updates.
int InteractiveObject::mVacuumOcclusionStagger = 0;

bool InteractiveObject::_hasVacuumShape() const {
  return mVacuumShapeIndex >= 0 && mVacuumShapeIndex != kRequested &&
         size_t(mVacuumShapeIndex) < mShapes.size() && size_t(mVacuumShapeIndex) < mGlobalShapes.size();
}

// The reach must be above 0 because _occludeVacuum and applyVacuumForce divide by it or by a
// distance capped to it.
bool InteractiveObject::_vacuumSettingsUsable() const {
  const float values[] = {mVacuumMinAngle, mVacuumMaxAngle,  mVacuumMaxD,     mVacuumForce,
                          mVacuumMaxForce, mVacuumBaseAngle, mVacuumFriction, mVacuumRaycastOffset};
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return finite(mVacuumCenterOffsetA) && finite(mVacuumCenterOffsetB) && mVacuumMaxD > 0;
}

void InteractiveObject::_buildVaccuum() {
  if (mVacuumShapeIndex == kRequested) {
    if (!_vacuumSettingsUsable()) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                             "vacuum of '%s' needs finite settings and a reach above 0; it has none\n",
                             mFileName.c_str());
      mVacuumShapeIndex = -1;
      return;
    }
    // The polygon is built once, while the index still holds kRequested; a later call only renews
    // the wind arrays.
    const float base = mVacuumBaseAngle * kInteractiveObjectVacuumDegreesToRadians;
    const Orvane::Vector2 a = Orvane::VectorTools::rotate(mVacuumCenterOffsetA, base);
    const Orvane::Vector2 b = Orvane::VectorTools::rotate(mVacuumCenterOffsetB, base);
    const bool twoPoints = mVacuumCenterOffsetB.distance(mVacuumCenterOffsetA) > 0.01f;
    std::vector<Orvane::Vector2> points(1, a);
    if (twoPoints) points.push_back(b);
    const Orvane::Vector2 end = twoPoints ? b : a;
    const float span = mVacuumMaxAngle - mVacuumMinAngle;
    int steps = kMaxArcSteps;
    if (span > 360.0f)
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "vacuum cone of %g degrees capped at 360\n", span);
    else
      steps = std::max(10, int(span * 0.2f));
    // The arc runs from the maximum angle to the minimum while its centre slides from end back to
    // a, so the outline closes without crossing itself at the base. A span of 30 degrees gives 6
    // steps, raised to 10, and so 12 arc points.
    for (int i = 0; i <= steps + 1; ++i) {
      const float t = float(i) / float(steps + 1);
      const float angle = (mVacuumBaseAngle + mVacuumMaxAngle + t * (mVacuumMinAngle - mVacuumMaxAngle)) *
                          kInteractiveObjectVacuumDegreesToRadians;
      const Orvane::Vector2 centre = end + (a - end) * t;
      points.push_back(centre + Orvane::Vector2(std::cos(angle), std::sin(angle)) * mVacuumMaxD);
    }
    addShape(points);
    mVacuumShapeIndex = int(mShapes.size()) - 1;
    // Forced, since addShape leaves the cone in local coordinates when the object has no dirty
    // flag set.
    _updateGlobalShape(true);
    mVacuumOcclusionCountdown = mVacuumOcclusionStagger;
    mVacuumOcclusionStagger =
        mVacuumOcclusionStagger >= ZC::VACUUM_UPDATES_PER_OCCLUSION_UPDATE ? 0 : mVacuumOcclusionStagger + 1;
  }
  if (_hasVacuumShape()) _allocateWind();
}

// Needs a valid vacuum shape. Whatever is left after the base points is one ray each, with two
// array entries per ray: 22 polygon points with 2 base points give 20 rays and 40 entries.
void InteractiveObject::_allocateWind() {
  mVacuumBasePoints = mVacuumCenterOffsetB.distance(mVacuumCenterOffsetA) > 0.01f ? 2 : 1;
  mWindRayCount = std::max(0, int(mShapes[size_t(mVacuumShapeIndex)].size()) - mVacuumBasePoints);
  delete[] mWindPositions;
  delete[] mWindTexCoords;
  delete[] mWindColors;
  const size_t n = size_t(mWindRayCount) * 2;
  mWindPositions = new Orvane::Vector2[n];
  mWindTexCoords = new Orvane::Vector2[n];
  mWindColors = new Orvane::Color[n];
  for (size_t i = 0; i < n; ++i) mWindColors[i] = Orvane::Color(0, 0, 0, 255);
  // Created once and then kept. The callback holds this object's address, so it must not be
  // invoked after the object is gone.
  if (!mVacuumRayFilter)
    mVacuumRayFilter = Orvane::SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<InteractiveObject>(this, &InteractiveObject::vacuumRaycastFilterCallback));
}

void InteractiveObject::_vacuumBase(Orvane::Vector2& start, Orvane::Vector2& end) const {
  const std::vector<Orvane::Vector2>& w = mGlobalShapes[size_t(mVacuumShapeIndex)];
  start = w[0];
  end = mVacuumBasePoints == 2 && w.size() > 1 ? w[1] : w[0];
}

void InteractiveObject::_updateVacuum() {
  if (!mTimers.empty() && mTimerIndex >= 0 && size_t(mTimerIndex) < mTimers.size() &&
      mVacuumOn != mTimers[size_t(mTimerIndex)].on) {
    mVacuumOn = mTimers[size_t(mTimerIndex)].on;
    // A cone that has just been switched on is trimmed in this same update instead of waiting out
    // an old countdown.
    if (mVacuumOn) mVacuumOcclusionCountdown = 0;
    mStateTime = 0;
  }
  if (!_hasVacuumShape() || !mVacuumOn) return;
  // A countdown of 3 lets three updates pass and occludes on the fourth. It stands still while the
  // vacuum is off.
  if (mVacuumOcclusionCountdown >= 1) {
    --mVacuumOcclusionCountdown;
    return;
  }
  mVacuumOcclusionCountdown = ZC::VACUUM_UPDATES_PER_OCCLUSION_UPDATE;
  _occludeVacuum();
}

// Each arc point is pulled back to 2 units past whatever blocks its ray.
void InteractiveObject::_occludeVacuum() {
  std::vector<Orvane::Vector2>& w = mGlobalShapes[size_t(mVacuumShapeIndex)];
  Orvane::Vector2 s, e;
  _vacuumBase(s, e);
  const Orvane::Vector2 scale = getLocalScale();
  static const std::vector<ZC::MaterialType> kIgnored(1, ZC::MT_ALGAE);
  const int rays = std::min(mWindRayCount, int(w.size()) - mVacuumBasePoints);
  // Ray k from its start on the base toward arc point j; from is where its test begins.
  const auto ray = [&](int k, Orvane::Vector2& u, float& length, Orvane::Vector2& from, Orvane::Vector2& end) {
    // The stored arc point supplies only the direction; the length comes from mVacuumMaxD and the
    // scale, so a point trimmed earlier can reach out again. With a reach of 10 and scale (2, 1),
    // a ray along x is 20 long and one along y 10.
    const size_t j = size_t(mVacuumBasePoints + k);
    const Orvane::Vector2 start = e + (s - e) * (float(k) / float(mWindRayCount));
    u = Orvane::VectorTools::unitOrSelf(w[j] - start);
    length = Orvane::Vector2(u.x * mVacuumMaxD * scale.x, u.y * mVacuumMaxD * scale.y).length();
    end = start + u * length;
    from = start + u * (length * (mVacuumRaycastOffset / mVacuumMaxD));
  };
  // The rays share a filter and nothing moves while they are cast: the objects that can block
  // any of them are found once, over the box of all of them.
  Orvane::AABB reach;
  for (int k = 0; k < rays; ++k) {
    Orvane::Vector2 u, from, end;
    float length = 0;
    ray(k, u, length, from, end);
    // A single non-finite point would spoil the box shared by all rays.
    if (!finite(from) || !finite(end)) continue;
    reach.expandToInclude(from);
    reach.expandToInclude(end);
  }
  if (mWorld) mWorld->raycastCandidates(reach, mVacuumRayFilter, mVacuumBlockers);
  for (int k = 0; k < rays; ++k) {
    const size_t j = size_t(mVacuumBasePoints + k);
    Orvane::Vector2 u, from, end;
    float length = 0;
    ray(k, u, length, from, end);
    World::RaycastResults results;
    if (!mWorld || !mWorld->raycastAmong(mVacuumBlockers, from, end, kOcclusionMinDistance, kIgnored, results)) {
      w[j] = end;
      continue;
    }
    const float h = results.distance;
    // Measured from the ray's test start: with length 100, a hit at 30 puts the point at 32, and
    // one at 99 is capped at 100.
    w[j] = from + u * (h > 0 ? std::min(length, h + kPastHit) : kPastHit);
  }
  // The candidates hold for this pass only; objects may move or disappear before the next.
  mVacuumBlockers.clear();
}

// Checks neither mVacuumOn nor whether the particle is inside the cone; that is up to the caller.
void InteractiveObject::applyVacuumForce(Orvane::BaseParticle* particle) {
  if (!particle || !_hasVacuumShape()) return;
  Orvane::Vector2 s, e;
  _vacuumBase(s, e);
  const Orvane::Vector2 p = particle->mPosition;
  float t = 0;
  const Orvane::Vector2 c = Orvane::VectorTools::closestPointOnLineSegment(s, e, p, t);
  Orvane::Vector2 n = c - p;
  const float d = n.length();
  if (d > 1e-8f) n /= d;
  const float r = d > 0.01f ? std::min(d, mVacuumMaxD) : 0.01f;
  const float ratio = mVacuumMaxD / r;
  // Falls to 0 at full reach and rises towards the base up to mVacuumMaxForce: with a reach of
  // 100, a particle 50 away has ratio 2 and gets 3 times mVacuumForce.
  const float force = std::max(0.0f, std::min(mVacuumMaxForce, mVacuumForce * (ratio * ratio - 1)));
  const Orvane::Vector2 pull = n * (force * particle->mMass);
  particle->mForce += mVacuumBlows ? -pull : pull;
  if (!(mVacuumFriction > 0)) return;
  const Orvane::Vector2 across(-n.y, n.x);
  const float sideways = across.dot(p - particle->mPreviousPosition);
  // Sideways motion is the step since the previous position, so moving that position damps it:
  // friction 0.25 on a sideways step of 4 shifts it by 1 and leaves 3.
  particle->mPreviousPosition += across * (mVacuumFriction * sideways);
}

// This object, its carrier and balloon poppers never block; others as they say.
void InteractiveObject::vacuumRaycastFilterCallback(void* record) {
  auto* data = static_cast<World::RaycastFilterData*>(record);
  InteractiveObject* other = data->object;
  if (!other || other == this || other == getParent() || other->mPopsBalloons) {
    data->skip = true;
    return;
  }
  // Both paths write skip, so the result does not depend on what the record held before.
  data->skip = !other->shouldOccludeVacuums();
}

}  // namespace Zelvo
