/*
 * Holds the object to its pin or path, and tests it with its children against the level's wood
 * plugs. A constraint moves the object to the nearest allowed position and strips from mVelocity
 * the part that the constraint forbids. The collision test borrows this object's own world shape
 * lists: children's polygons are appended for the test and popped before it returns, so the lists
 * again match mShapes in length.
 */
#include <algorithm>
#include <cmath>

#include "world/objects/InteractiveObject.h"
#include "Math/VectorTools.h"
#include "world/World.h"

namespace Zelvo {

void InteractiveObject::_applyConstraints() {
  if (mConstraintType == 2) _applyPin();
  if (mConstraintType == 1 && !mPathPoints.empty()) _applyPathConstraint();
}

// The object swings about the pin within its limits, keeping only the swinging part of its speed.
void InteractiveObject::_applyPin() {
  const Orvane::Vector2 u = Orvane::VectorTools::unitOrSelf(getWorldPosition() - mPinPoint);
  const Orvane::Vector2 a = Orvane::VectorTools::unitOrSelf(mPinArm);
  // Rounding can push the dot product of two unit vectors just past 1, where acos would return
  // NaN.
  const float c = std::max(-1.0f, std::min(1.0f, u.dot(a)));
  float angle = std::acos(c);
  // acos gives no sign, so the cross product supplies it. With the arm along (1, 0), an object at
  // (0, 1) from the pin gives -1 and keeps +pi/2; one at (0, -1) gives 1 and becomes -pi/2.
  if (u.x * a.y - u.y * a.x >= 0) angle = -angle;
  const float clamped = std::max(mPinMinAngle, std::min(mPinMaxAngle, angle));
  mPinAngle = clamped;
  const Orvane::Vector2 arm = Orvane::VectorTools::rotate(mPinArm, clamped);
  setLocalPosition(mPinPoint + arm);
  setLocalAngle(mPinBaseAngle + clamped);
  const Orvane::Vector2 r = Orvane::VectorTools::unitOrSelf(arm);
  const Orvane::Vector2 across(-r.y, r.x);
  mVelocity = across * mVelocity.dot(across);
  // Exact comparison works here because min and max return one of their arguments unchanged. At
  // either limit the swing speed is dropped too.
  if (clamped == mPinMinAngle || clamped == mPinMaxAngle) mVelocity = Orvane::Vector2(0, 0);
}

void InteractiveObject::_applyPathConstraint() {
  const Orvane::Vector2 w = getWorldPosition();
  const int last = _lastMotorSegment();
  const size_t n = mPathPoints.size();
  float best = 1e9f;
  Orvane::Vector2 closest = mPathPoints[0];
  Orvane::Vector2 direction;
  for (int s = 0; s <= last; ++s) {
    const Orvane::Vector2& a = mPathPoints[size_t(s)];
    // The modulo joins the last point to the first, and with a single point makes both ends the
    // same instead of reading past the list.
    const Orvane::Vector2& b = mPathPoints[(size_t(s) + 1) % n];
    float t = 0;
    const Orvane::Vector2 c = Orvane::VectorTools::closestPointOnLineSegment(a, b, w, t);
    const float d2 = (c - w).lengthSquared();
    if (!(d2 < best)) continue;
    best = d2;
    closest = c;
    // At the very start or end of the path the direction is zero, so all speed is lost below.
    // Elsewhere only the part along the segment survives: direction (1, 0) turns velocity (3, 4)
    // into (3, 0).
    const bool pathEnd = (s == 0 && t == 0) || (s == last && t == 1);
    direction = pathEnd ? Orvane::Vector2(0, 0) : Orvane::VectorTools::unitOrSelf(b - a);
  }
  setLocalPosition(closest);
  mVelocity = direction * mVelocity.dot(direction);
}

// The dragged object, with its carried plugs, against every other wood plug of the level.
bool InteractiveObject::objectCollided() {
  // A copy, because the children's points widen it and mAABB must keep describing this object
  // alone.
  Orvane::AABB box = mAABB;
  _appendChildShapes(box);
  mCollidedWithPlug = false;
  if (mWorld) {
    for (InteractiveObject* other : mWorld->mObjects) {
      if (!other || other == this || other->mType != IOT_Object || !other->mWoodPlug || isChildren(other))
        continue;
      // The cheap box test spares most polygon tests. The loop doesn't stop at the first hit, so
      // every plug that is touched shows its animation.
      if (!box.intersects(other->mAABB) || !_hitsPlug(other)) continue;
      mCollidedWithPlug = true;
      _collideAnimationTarget(other)->playCollideAnimation();
    }
  }
  while (mGlobalShapes.size() > mShapes.size()) mGlobalShapes.pop_back();
  while (mExpandedShapes.size() > mShapes.size()) mExpandedShapes.pop_back();
  return mCollidedWithPlug;
}

void InteractiveObject::_appendChildShapes(Orvane::AABB& box) {
  for (const auto& entry : mChildren) {
    InteractiveObject* child = entry.second;
    if (!child || child->mShapes.empty()) continue;
    for (size_t j = 0; j < child->mShapes.size(); ++j) {
      child->updateShapes();
      // Both lists grow together so that an index means the same polygon in either.
      mGlobalShapes.push_back(child->mGlobalShapes[j]);
      mExpandedShapes.push_back(child->mExpandedShapes[j]);
      for (const Orvane::Vector2& p : child->mGlobalShapes[j]) box.expandToInclude(p);
    }
  }
}

bool InteractiveObject::_hitsPlug(InteractiveObject* other) {
  for (const std::vector<Orvane::Vector2>& polygon : other->mGlobalShapes)
    for (size_t k = 0; k < mGlobalShapes.size(); ++k)
      if (shapeLineIntersect(polygon, int(k))) return true;
  return false;
}

// A plug carried by another object shows the collision on its carrier.
InteractiveObject* InteractiveObject::_collideAnimationTarget(InteractiveObject* plug) {
  if (plug->mParentName.empty() || !mWorld) return plug;
  for (InteractiveObject* o : mWorld->mObjects)
    if (o && plug->mParentName == o->getName()) return o;
  // A parent name that matches no object falls back to the plug, so the caller can use the result
  // without a null check.
  return plug;
}

}  // namespace Zelvo
