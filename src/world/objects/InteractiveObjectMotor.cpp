/*
 * Drives an object along its path or round its own centre, and animates the gear and background
 * sprites that go with it. A motor command is a segment to travel or a point to wait at, and
 * progress through it runs from 0 to 1 at a rate fixed when the command is applied. The update
 * adds to that progress, sets the pose, and picks the next command on arrival. Command -1 means
 * that the place on the path is unknown and has to be inferred from the object's position.
 * Switching works by counting requests, and its effect depends on the switch behaviour.
 */
#include <cmath>
#include <limits>

#include "world/objects/InteractiveObject.h"
#include "Math/VectorTools.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

const int kInteractiveObjectMotorBumpSoundGroup = 111;
const float kInteractiveObjectMotorPi = 3.14159265f;
const float kInteractiveObjectMotorHalfPi = 1.5707963f;
// Segments this far away (squared, about 316 units) are never taken as the motor's place.
const float kFarthestSegment = 99999.9f;
// Radians: 5 degrees here and half a degree below.
const float kLongAngle = 0.0872664601f;
const float kSnapAngle = 0.00872664619f;
const float kArrived = 1.0f - 1e-5f;
const float kStopAngles[3] = {-0.785398163f, 0.785398163f, 2.35619449f};

float wrapAngle(float a) {
  a = std::fmod(a + kInteractiveObjectMotorPi, 2 * kInteractiveObjectMotorPi);
  if (a <= 0) a += 2 * kInteractiveObjectMotorPi;
  return a - kInteractiveObjectMotorPi;
}

void playBump() {
  Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(kInteractiveObjectMotorBumpSoundGroup, 1.0f,
                                                             1.0f);
}

}  // namespace

Orvane::SoundEffectInstance* InteractiveObject::_usableLoopSound() const {
  // Callers take null as "no sound to control", whether muted or absent.
  if (mMute || mLoopSound.isNull()) return nullptr;
  return mLoopSound.get();
}

// Covers tables that are still empty as well as indices outside them.
float InteractiveObject::_motorTableValue(const std::vector<float>& table, int i, float fallback) const {
  return i >= 0 && size_t(i) < table.size() ? table[size_t(i)] : fallback;
}

// With four points, 3 on a closed path, whose last segment leads back to point 0, and 2 on an open
// one. Negative when the path has no segment.
int InteractiveObject::_lastMotorSegment() const {
  const int n = int(mPathPoints.size());
  return mPathIsClosed ? n - 1 : n - 2;
}

// Each call adds or takes back one request, and switching off takes effect when none is left:
// after two calls with true and one with false the count is 1 and the motor keeps its state.
// Behaviour 2 runs until it is asked on; 3 and 4 leave the motor running and change the sign of
// the speed factor that _rotateMotor uses.
void InteractiveObject::setMotorOn(bool on) {
  mMotorOnCount += on ? 1 : -1;
  const int count = mMotorOnCount;
  switch (mSwitchBehavior) {
    case 2:
      if (on) {
        mMotorSpeedFactor = 0;
        mMotorRunning = false;
      } else if (count <= 0) {
        mMotorSpeedFactor = 1;
        mMotorRunning = true;
      }
      break;
    case 4:
      if (on || count <= 0) mMotorSpeedFactor = on ? 1.0f : -1.0f;
      break;
    case 3:
      if (on || count <= 0) mMotorSpeedFactor = on ? -1.0f : 1.0f;
      break;
    default:
      _switchPlainMotor(on, count);
      break;
  }
  if (_hasVacuumShape()) {
    mVacuumOn = on;
    if (on) mVacuumOcclusionCountdown = 0;
  }
  mStateTime = 0;
  _showGearState();
}

// Another request still holding the motor on keeps it running.
void InteractiveObject::_switchPlainMotor(bool on, int count) {
  if (!on && count >= 1) return;
  mMotorRunning = on;
  // With gravity the object may have moved freely while the motor was off, so its old place on the
  // path no longer holds.
  if (on && mGravityScale != 0) _inferMotorPosition();
  Orvane::SoundEffectInstance* loop = _usableLoopSound();
  if (!on && loop && loop->getState() == 0) loop->pause();
}

void InteractiveObject::_showGearState() {
  if (mGearIndex < 0) return;
  if (Orvane::Sprite* gear = _foregroundSprite(mGearIndex)) {
    const char* name = mMotorRunning ? "IDLE_ON" : "IDLE";
    const Orvane::SharedPtr<Orvane::SpriteAnimation>& current = gear->getCurrentAnimation();
    // Played only on a change, so repeated requests do not restart the animation.
    if (current.isNull() || current->getName() != name) gear->playAnimation(name);
  }
  mBreathing = mMotorRunning;
  mBreathDirection = 1;
}

// A zero speed never progresses (rate 0); a zero wait or a zero-length segment ends in one step.
void InteractiveObject::_applyCommand(int index, bool wait) {
  const int n = int(mPathPoints.size());
  if (n == 0 || index < 0 || index >= n) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "motor command %d outside a path of %d points\n",
                           index, n);
    mMotorCommand = -1;
    return;
  }
  mMotorCommand = index;
  mMotorWaiting = wait;
  const Orvane::Vector2 p = mPathPoints[size_t(index)];
  // Wraps to point 0 after the last one, which closes a closed path.
  const Orvane::Vector2 q = mPathPoints[size_t(index + 1 < n ? index + 1 : 0)];
  const float angle = getLocalAngle();
  const float infinite = std::numeric_limits<float>::infinity();
  mMotorT = 0;
  mMotorFromAngle = angle;
  if (wait) {
    // Both ends are the same point, so the object stays put and at most turns. A wait time of 2
    // gives a rate of 0.5 per unit of time.
    mMotorFrom = mMotorTo = p;
    mMotorToAngle = angle + _motorTableValue(mMotorWaitTurns, index, 0) * float(mMotorDirection);
    const float waitTime = _motorTableValue(mMotorWaitTimes, index, 0);
    mMotorRate = waitTime > 0 ? 1.0f / waitTime : infinite;
    return;
  }
  mMotorFrom = mMotorDirection >= 1 ? p : q;
  mMotorTo = mMotorDirection >= 1 ? q : p;
  const Orvane::Vector2 scale = getLocalScale();
  const Orvane::Vector2 d = q - p;
  // Measured in units of the object's scale: 10 units at scale 2 count as 5, so a speed of 1 takes
  // 5 units of time and the rate is 0.2.
  const float length = Orvane::Vector2(d.x / scale.x, d.y / scale.y).length();
  const float speed = _motorTableValue(mMotorMoveSpeeds, index, 1);
  float duration = 0;
  // Also catches the infinities and NaNs that a zero scale produces.
  if (!(length > 0) || !std::isfinite(length)) {
    mMotorRate = infinite;
  } else if (speed > 0) {
    duration = length / speed;
    mMotorRate = 1.0f / duration;
  } else {
    mMotorRate = 0;
  }
  const float turn = _motorTableValue(mMotorTurnSpeeds, index, 0) * float(mMotorDirection) * duration;
  mMotorToAngle = std::isfinite(turn) ? angle + turn : angle;
}

void InteractiveObject::_goNextMotorCommand() {
  // Wait i stands at point i and move i runs from point i to the next. Forwards the order is wait
  // i, move i, wait i + 1; backwards it is move i, wait i, move i - 1. A point without a wait time
  // is passed without stopping, and two waits never follow each other.
  int i = mMotorCommand;
  if (mMotorWaiting && mMotorDirection < 0) --i;
  if (!mMotorWaiting && mMotorDirection > 0) ++i;
  i = std::min(i, _lastMotorSegment());
  i = std::max(i, 0);
  const bool wait = !mMotorWaiting && _motorTableValue(mMotorWaitTimes, i, 0) > 0;
  _applyCommand(i, wait);
}

// No segment within reach leaves the motor idle, command -1.
void InteractiveObject::_inferMotorPosition() {
  mMotorWaiting = false;
  const int n = int(mPathPoints.size());
  const int segments = mPathIsClosed ? n : n - 1;
  const Orvane::Vector2 w = getWorldPosition();
  float best = kFarthestSegment;
  int segment = -1;
  float bestT = 0;
  for (int s = 0; s < segments; ++s) {
    float t = 0;
    const Orvane::Vector2 c = Orvane::VectorTools::closestPointOnLineSegment(
        mPathPoints[size_t(s)], mPathPoints[size_t((s + 1) % n)], w, t);
    const float d2 = (c - w).lengthSquared();
    // Strict, so where two segments meet the earlier one wins; a NaN distance is rejected too.
    if (!(d2 < best)) continue;
    best = d2;
    segment = s;
    bestT = t;
  }
  if (segment < 0) {
    mMotorCommand = -1;
    return;
  }
  // Standing at the very start of the path counts as waiting there, if that point has a wait time.
  mMotorWaiting = segment == 0 && bestT < 0.0001f && _motorTableValue(mMotorWaitTimes, 0, 0) > 0;
  _applyCommand(segment, mMotorWaiting);
  // Must follow _applyCommand, which sets the progress to 0.
  mMotorT = bestT;
}

void InteractiveObject::_setMotorPose(float t) {
  // The angle is interpolated unwrapped, so a turn of more than a full circle is really carried
  // out.
  setLocalPosition(mMotorFrom + (mMotorTo - mMotorFrom) * t);
  setLocalAngle(mMotorFromAngle + (mMotorToAngle - mMotorFromAngle) * t);
}

void InteractiveObject::_updateMotor(float dt) {
  if (!mMotorRunning) return;
  mMotorBlocked = false;
  // A turning speed takes precedence; the path is then ignored.
  if (mRotateSpeed != 0) {
    _rotateMotor(dt);
    return;
  }
  if (mPathPoints.empty()) return;
  if (mMotorCommand == -1) _inferMotorPosition();
  if (mMotorCommand == -1) return;
  // An infinite rate goes straight to 1, since multiplying it by a zero dt would give NaN.
  const bool oneStep = !std::isfinite(mMotorRate);
  float t = oneStep ? 1.0f : mMotorT + mMotorRate * dt;
  // Summed steps fall a hair short of 1 where exact ones would arrive; the arrival must not slip a step.
  t = t > 0 ? (t > kArrived ? 1.0f : t) : 0.0f;
  mMotorT = t;
  const int last = _lastMotorSegment();
  // Recomputed on each path step and kept after the motor stops, because _decideDrag reads it.
  mMotorAtEnd =
      t == 1.0f && !mMotorWaiting &&
      ((mMotorDirection == 1 && mMotorCommand == last) || (mMotorDirection == -1 && mMotorCommand == 0));
  if (mMotorAtEnd) {
    _motorAtEnd();
    return;
  }
  const int stops = mPathSegments;
  for (int k = 1; k < stops && !oneStep; ++k) {
    const float stop = float(k) / float(stops);
    // Half a step of tolerance catches a stop once and lets the object leave it again. With steps
    // of 0.1 and a stop at 0.25, progress 0.26 snaps to it, and the next step from there, 0.35, is
    // too far away to snap back.
    if (!(std::fabs(t - stop) < 0.5f * mMotorRate * dt)) continue;
    mMotorBlocked = true;
    t = mMotorT = stop;
    setMotorOn(false);
    break;
  }
  // Before the next command, which takes the current angle as its starting angle.
  _setMotorPose(t);
  if (t == 1.0f) _goNextMotorCommand();
}

void InteractiveObject::_motorAtEnd() {
  const bool longMove =
      mMotorTo.distance(mMotorFrom) >= 1.0f || std::fabs(mMotorToAngle - mMotorFromAngle) >= kLongAngle;
  // Such an object switches its motor off at each end and stays there until asked on again.
  if (mKeepsExpandedShapes) {
    if (longMove) playBump();
    setLocalPosition(mMotorTo);
    setLocalAngle(mMotorToAngle);
    setMotorOn(false);
    _goNextMotorCommand();
    return;
  }
  if (mMotorPingPong || mPathIsClosed) {
    if (mMotorPingPong) {
      mMotorCommand += mMotorDirection > 0 ? 1 : -1;
      mMotorDirection = mMotorDirection > 0 ? -1 : 1;
    } else {
      // Running forwards, the next command becomes 0 and the loop starts over.
      mMotorCommand = -1;
    }
    _goNextMotorCommand();
    return;
  }
  // The open end: the first arrival bumps, later steps only hold the object there.
  const bool away = getLocalPosition().distance(mMotorTo) > 0.01f ||
                    std::fabs(getLocalAngle() - mMotorToAngle) > kSnapAngle;
  if (longMove && away) {
    mInitialPosition = getWorldPosition();
    playBump();
  }
  setLocalPosition(mMotorTo);
  setLocalAngle(mMotorToAngle);
}

void InteractiveObject::_rotateMotor(float dt) {
  const float a = getLocalAngle() + mRotateSpeed * mMotorSpeedFactor * dt;
  if (mSwitchBehavior != 4) {
    setLocalAngle(a);
    return;
  }
  // The angle turned since the start, counted positive in the direction of mRotateSpeed and held
  // between 0 and the limit. From 0 with a limit of 90 degrees, 100 is held at 90 and -5 at 0.
  // Wrapping makes half a turn the largest value, so the limit must be smaller.
  const float sign = mRotateSpeed < 0 ? -1.0f : 1.0f;
  const float r = wrapAngle(a - mStartAngle) * sign;
  if (r > std::fabs(mMaxRelativeAngle))
    setLocalAngle(mStartAngle + mMaxRelativeAngle);
  else if (r < 0)
    setLocalAngle(mStartAngle);
  else
    setLocalAngle(a);
}

void InteractiveObject::_applyBreathWithAlpha(float dt, float maxAlpha) {
  if (mGearIndex < 0 || mSprites.empty()) return;
  // A gear that is not breathing is fully opaque.
  float a = 1;
  if (mBreathing) {
    // Changes by 1 per unit of time and turns round at 0 and at maxAlpha.
    a = mBreathAlpha + float(mBreathDirection) * dt;
    if (a <= 0) {
      a = 0;
      mBreathDirection = -mBreathDirection;
    } else {
      a = std::min(maxAlpha, a);
      if (a >= maxAlpha) mBreathDirection = -mBreathDirection;
    }
  }
  mBreathAlpha = a;
  Orvane::Sprite* gear = _foregroundSprite(mGearIndex);
  if (!gear) return;
  Orvane::Color tint = gear->getTint();
  const float alpha = a * 255.0f;
  // Clamped before the cast, because a value outside the range of uint8_t would wrap.
  tint.a = uint8_t(alpha > 255 ? 255 : (alpha > 0 ? int(alpha) : 0));
  gear->setTint(tint);
}

// The turning sprite rests at three of the four diagonals unless it turns continuously.
void InteractiveObject::_applayRotateBg(float dt) {
  Orvane::Sprite* sprite = mBgRotateIndex >= 0 ? _foregroundSprite(mBgRotateIndex) : nullptr;
  Orvane::SoundEffectInstance* loop = _usableLoopSound();
  if (!sprite) {
    if (loop && loop->getState() == 0) loop->pause();
    return;
  }
  float a = sprite->getLocalAngle();
  bool resting = false;
  if (!mBgRotateContinuous)
    for (float stop : kStopAngles) resting = resting || std::fabs(a - stop) < 0.01f;
  // A quarter turn per unit of time.
  if (!resting) a = wrapAngle(a + kInteractiveObjectMotorHalfPi * dt);
  sprite->setLocalAngle(wrapAngle(a));
  if (!loop) return;
  // Read once, so a loop started here is not also resumed in the same step.
  const int state = loop->getState();
  if (state == 2) loop->play(1.0f);
  if (state == 1) loop->resume();
}

}  // namespace Zelvo
