// A track that writes a curve's value into a plain float or int of its owner (who binds the target
// and must keep it alive as long as the track).
#pragma once

#include <string>

#include "Animation/AnimationTypes.h"
#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"

namespace Orvane {

class NumericAnimationTrack {
public:
  enum TargetKind { NT_Float = 0, NT_Int = 1 };

  NumericAnimationTrack();
  // Shares the curve and the target; the copy belongs to no animation yet.
  NumericAnimationTrack(const NumericAnimationTrack& other);
  ~NumericAnimationTrack();
  NumericAnimationTrack& operator=(const NumericAnimationTrack&) = delete;

  // Asks the curve manager for the curve; the animation's length grows to it on arrival.
  void loadCurve(const std::string& name);
  void setCurve(const SharedPtr<Curve>& curve) { mCurve = curve; }
  void setTarget(float* target);
  void setTarget(int* target);
  void setAnimation(Animation* animation) { mAnimation = animation; }
  float getTrackLength() const;
  // Writes (or adds) weight * scale * curve(time), negated with flip; ints take the value
  // truncated toward zero.
  void apply(AnimationBlendMode blend, float time, float weight, float scale, bool flip);

  const SharedPtr<Curve>& getCurve() const { return mCurve; }

  void _curveArrived(void* params);

private:
  SharedPtr<Curve> mCurve;
  TargetKind mTargetKind;
  void* mTarget;
  Animation* mAnimation;
};

}  // namespace Orvane
