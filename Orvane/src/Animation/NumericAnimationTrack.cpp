/*
 * Drives one float or int variable from a single curve. The target is held as an untyped pointer
 * beside its kind, and apply uses the kind to cast it back before writing. The curve is fetched
 * through the curve manager, and its arrival reports the length to the owning animation.
 */
#include "Animation/NumericAnimationTrack.h"

#include <climits>

#include "Animation/Animation.h"
#include "Animation/CurveManager.h"
#include "Containers/MemberCallback.h"

namespace Orvane {

namespace {

// Truncates toward zero, clamped to the int range (NaN gives 0).
int toInt(double value) {
  if (!(value == value)) return 0;
  // The limits are tested before the cast, since casting a value outside the int range is
  // undefined. A double holds both limits exactly.
  if (value <= double(INT_MIN)) return INT_MIN;
  if (value >= double(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace

NumericAnimationTrack::NumericAnimationTrack()
    : mTargetKind(NT_Float), mTarget(nullptr), mAnimation(nullptr) {}

NumericAnimationTrack::NumericAnimationTrack(const NumericAnimationTrack& other)
    : mCurve(other.mCurve), mTargetKind(other.mTargetKind), mTarget(other.mTarget), mAnimation(nullptr) {}

NumericAnimationTrack::~NumericAnimationTrack() {
  // A request still open would write to this handle and call this object.
  CurveManager::getManager()->cancelCurveRequests(&mCurve);
}

void NumericAnimationTrack::setTarget(float* target) {
  mTargetKind = NT_Float;
  mTarget = target;
}

// Kind and pointer change together; a mismatch would make apply write through the wrong type.
void NumericAnimationTrack::setTarget(int* target) {
  mTargetKind = NT_Int;
  mTarget = target;
}

void NumericAnimationTrack::loadCurve(const std::string& name) {
  CurveManager::getManager()->getCurve(&mCurve, name,
                                       SharedPtr<Callback>(new MemberCallback<NumericAnimationTrack>(
                                           this, &NumericAnimationTrack::_curveArrived)));
}

void NumericAnimationTrack::_curveArrived(void*) {
  if (mAnimation != nullptr) mAnimation->raiseLength(getTrackLength());
}

float NumericAnimationTrack::getTrackLength() const {
  return mCurve ? mCurve->getLastTime() : 0.0f;
}

void NumericAnimationTrack::apply(AnimationBlendMode blend, float time, float weight, float scale,
                                  bool flip) {
  if (!mCurve || mTarget == nullptr) return;
  const float value = (flip ? -1.0f : 1.0f) * (weight * scale * mCurve->evaluate(time));
  if (mTargetKind == NT_Float) {
    float* target = static_cast<float*>(mTarget);
    *target = blend == ABM_Override ? value : *target + value;
    return;
  }
  int* target = static_cast<int*>(mTarget);
  // Cut to a whole number before it is added: 2.7 on a target of 5 gives 7. The sum is formed in
  // double, so it is clamped instead of overflowing.
  const int whole = toInt(value);
  *target = blend == ABM_Override ? whole : toInt(double(*target) + whole);
}

}  // namespace Orvane
