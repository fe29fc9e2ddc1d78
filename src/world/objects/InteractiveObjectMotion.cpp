/*
 * Advances an object by one time step and turns touches into movement along its motor path. The
 * touch handlers mainly record flags and a drag target; the next update judges that target and may
 * start the motor, which then carries the object. Within a step, free motion comes first, then the
 * motor and constraints, then the shapes and the collision test, which may restore the pose saved
 * before the motor moved.
 */
#include <cmath>

#include "world/objects/InteractiveObject.h"
#include "Math/VectorTools.h"
#include "world/objects/Pipe.h"
#include "Sound/SoundManager.h"

namespace Zelvo {

namespace {

const int kBumpSoundGroup = 111;
const float kPumpAmplitude = 0.2f;
const float kPumpSpeed = 10.0f;
const float kHalfPi = 1.5707963f;

bool isZero(const Orvane::Vector2& v) {
  return v.x == 0.0f && v.y == 0.0f;
}

// Stretches one axis while squeezing the other, each pump a quarter wave apart. At time 0 the
// first pump has scale (1, 1) and the second (1.2, 0.8). An empty entry is skipped but keeps its
// place in the phase order.
void pulse(const std::vector<InteractiveObject::PumpInfo>& pumps, float time) {
  for (size_t k = 0; k < pumps.size(); ++k) {
    if (!pumps[k].node) continue;
    const float s = kPumpAmplitude * std::sin(kPumpSpeed * time + float(k) * kHalfPi);
    pumps[k].node->setLocalScale(Orvane::Vector2(1 + s, 1 - s));
  }
}

}  // namespace

void InteractiveObject::update(float dt) {
  // setMotorOn sets this back to 0, which restarts the pump wave.
  mStateTime += dt;
  mAge += dt;
  // A running motor sets the position itself, so gravity must not build up speed meanwhile.
  if (mMotorRunning)
    mVelocity = Orvane::Vector2(0, 0);
  else
    mVelocity += mGravityDirection * (ZC::GRAVITY_MAG * mGravityScale * dt);
  _advanceTimer(dt);
  if (!isZero(mVelocity)) setLocalPosition(getLocalPosition() + mVelocity * dt);
  if (mAngularVelocity != 0.0f) setLocalAngle(getLocalAngle() + mAngularVelocity * dt);
  // Before the motor's update, so a drag accepted here already moves the object in this step.
  if (mInteractive && mDraggable && mDragging && !mDragEngaged) _decideDrag();
  // The pose _pushBackFromPlug returns to: after free motion, before the motor.
  mPrevPosition = getLocalPosition();
  mPrevAngle = getLocalAngle();
  _updateMotor(dt);
  _applyBreathWithAlpha(dt, mMaxAlpha);
  _applayRotateBg(dt);
  _applyConstraints();
  _updateGlobalShape(false);
  if (mInteractive && mDraggable && objectCollided()) _pushBackFromPlug();
  _updateVacuum();
  // Applied once per step and not scaled by dt: a factor of 0.9 leaves 0.81 of the speed after two
  // steps, however long they were.
  mVelocity *= mVelDamping;
  mAngularVelocity *= mOmegaDamping;
  for (const SpriteInfo& info : mSprites)
    if (info.sprite) info.sprite->update(dt);
  for (const SpriteInfo& info : mBackSprites)
    if (info.sprite) info.sprite->update(dt);
  _updateLoopPitch();
  _pulsePumps();
  // The copy keeps the callback alive if the receiver replaces it. The pose is saved after the
  // call, so the receiver must not delete the object.
  const Orvane::SharedPtr<Orvane::Callback> active = mVacuumActiveCallback;
  if (mVacuumOn && active) {
    VacuumActiveCallbackData data = {this, 1};
    active->invoke(&data);
  }
  mPrevPosition = getLocalPosition();
  mPrevAngle = getLocalAngle();
}

// One entry passed per step at most; the base reads the index only through the vacuum.
void InteractiveObject::_advanceTimer(float dt) {
  if (mTimers.empty()) return;
  if (mTimerIndex < 0 || size_t(mTimerIndex) >= mTimers.size()) mTimerIndex = 0;
  mTimerElapsed += dt;
  const float duration = mTimers[size_t(mTimerIndex)].duration;
  if (!(mTimerElapsed > duration)) return;
  // The excess carries over: 2.1 elapsed against a duration of 2 leaves 0.1 for the next entry.
  mTimerElapsed -= duration;
  mTimerIndex = size_t(mTimerIndex) + 1 < mTimers.size() ? mTimerIndex + 1 : 0;
}

// The plug that stopped a dragged object puts it back where this step began.
void InteractiveObject::_pushBackFromPlug() {
  // An object merely held against a plug barely moves, so it makes no sound.
  if (getLocalPosition().distance(mPrevPosition) > 0.01f)
    Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(kBumpSoundGroup, 1.0f, 1.0f);
  setLocalPosition(mPrevPosition);
  setLocalAngle(mPrevAngle);
  _updateGlobalShape(false);
  // Tells _decideDrag that the current command can be resumed or reversed from here.
  mMotorBlocked = true;
  setMotorOn(false);
}

void InteractiveObject::_updateLoopPitch() {
  Orvane::SoundEffectInstance* loop = _usableLoopSound();
  if (!loop || loop->getState() != 0) return;
  const float d = getWorldPosition().distance(mPrevPosition);
  // The rise is capped, so the pitch stays between 1 and 1.5.
  loop->setPitch(d > 0 ? 1.0f + std::min(0.5f, d) : 1.0f);
}

void InteractiveObject::_pulsePumps() {
  if (!mIsOn) return;
  pulse(mPumpNodes, mStateTime);
  pulse(mBackPumpNodes, mStateTime);
}

void InteractiveObject::_engageDrag() {
  // Stops update from calling _decideDrag again, so a stroke asks for the motor once.
  mDragEngaged = true;
  setMotorOn(true);
}

// Starts the motor along the path when the finger pulls the object far enough.
void InteractiveObject::_decideDrag() {
  // Three cases: resting at an end, stopped inside a segment, or without a command. Just the signs
  // of the dot products count, that is, whether the pull goes with or against the segment.
  const Orvane::Vector2 w = getWorldPosition();
  const Orvane::Vector2 u = Orvane::VectorTools::unitOrSelf(mDragTarget - w);
  if (!(w.distance(mDragTarget) > 1.0f) || mMotorRunning) return;
  const Orvane::Vector2 s = mMotorTo - mMotorFrom;
  if (mMotorAtEnd) {
    if (!(u.dot(s) < 0)) return;
    _engageDrag();
    // Steps past the end and turns round, and _goNextMotorCommand clamps the index back. On an
    // open path of three points, command 1 becomes 2 and returns to 1, now run backwards.
    mMotorCommand += mMotorDirection > 0 ? 1 : -1;
    mMotorDirection = mMotorDirection > 0 ? -1 : 1;
    _goNextMotorCommand();
    return;
  }
  if (mMotorBlocked && mMotorCommand != -1) {
    if (u.dot(s) >= 0) {
      _engageDrag();
      return;
    }
    // Reversed in place: the parameter of the object's own position, so it does not jump.
    std::swap(mMotorFrom, mMotorTo);
    std::swap(mMotorFromAngle, mMotorToAngle);
    // An object stopped at 0.3 of the segment stands at 0.7 of the reversed one.
    Orvane::VectorTools::closestPointOnLineSegment(mMotorFrom, mMotorTo, w, mMotorT);
    mMotorDirection = mMotorDirection > 0 ? -1 : 1;
    _engageDrag();
    return;
  }
  if (mMotorCommand != -1) return;
  _inferMotorPosition();
  if (mMotorCommand == -1) return;
  if (u.dot(mMotorTo - mMotorFrom) > 0)
    _engageDrag();
  else
    mMotorCommand = -1;
}

// While the motor runs, the touch is not recorded and just the animation and pipe colours respond.
void InteractiveObject::handleTouchDown(const Orvane::Vector2& position) {
  if (!mDraggable) return;
  if (!mMotorRunning) {
    mTouched = true;
    mDragging = false;
    mGrabOffset = position - getWorldPosition();
    mDragTarget = getWorldPosition();
    mVelocity = Orvane::Vector2(0, 0);
    mTouchDownPosition = getLocalPosition();
  }
  playTouchedAnimation();
  for (Pipe* pipe : mPipes) pipe->updatePathColor(true);
}

void InteractiveObject::handleTouchMoved(const Orvane::Vector2& position, const Orvane::Vector2&) {
  if (!mDraggable || mMotorRunning || !mTouched) return;
  if (mDragging) {
    mDragTarget = position - mGrabOffset;
    return;
  }
  // The first move only anchors the stroke. With the object at (5, 5) and this move at (6, 5), a
  // later move to (8, 5) sets the target to (7, 5), far enough to start the motor.
  mDragging = true;
  mDragEngaged = false;
  mGrabOffset = position - getWorldPosition();
  mDragTarget = getWorldPosition();
  mVelocity = Orvane::Vector2(0, 0);
}

// The drag flags stay until the next touch down, so a stroke released before it engaged the motor
// may still engage it.
void InteractiveObject::handleTouchUp(const Orvane::Vector2&) {
  if (!mDraggable) return;
  if (!mMotorRunning) {
    mTouched = false;
    mVelocity = Orvane::Vector2(0, 0);
  }
  playIdleAnimation();
  for (Pipe* pipe : mPipes) pipe->updatePathColor(false);
}

}  // namespace Zelvo
