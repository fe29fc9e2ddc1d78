/*
 * Plays a queue of camera shots one after another. A shot is spread over six parallel lists at the
 * same index, so all six must grow, shrink and clear together. With each call, update either waits
 * out the front shot's delay, starts its move, lets the camera finish animating, counts the hold,
 * or drops the entry to reach the next shot. The position and size captured by initCamera are what
 * restoreOrig goes back to.
 */
#include "Graphics/CameraController.h"

namespace Orvane {

CameraController::CameraController()
    : mCamera(nullptr), mOrigPosition(0, 0), mOrigSize(1, 1), mIdle(true), mTimer(0.0f), mCurrent(0) {}

void CameraController::initCamera(Camera* camera) {
  mCamera = camera;
  if (camera == nullptr) return;
  mOrigPosition = camera->getPosition();
  mOrigSize = camera->getSize();
}

void CameraController::queueMovement(Vector2 position, Vector2 size, float duration, float delay, float hold,
                                     bool linear) {
  mTargetPositions.push_back(position);
  mTargetSizes.push_back(size);
  mShotDurations.push_back(duration);
  mDelays.push_back(delay);
  mHolds.push_back(hold);
  mLinear.push_back(linear);
  mIdle = false;
}

void CameraController::setMovement(Vector2 position, Vector2 size) {
  if (mCamera == nullptr) return;
  mCamera->setPosition(position);
  mCamera->setSize(size);
}

void CameraController::restoreOrig() {
  if (mCamera) mCamera->clearAnimations();
  _emptyQueue();
  if (mCamera == nullptr) return;
  mCamera->setPosition(mOrigPosition);
  mCamera->setSize(mOrigSize);
}

void CameraController::clearQueue() {
  _emptyQueue();
  if (mCamera) mCamera->clearAnimations();
}

void CameraController::_emptyQueue() {
  mTargetPositions.clear();
  mTargetSizes.clear();
  mShotDurations.clear();
  mDelays.clear();
  mHolds.clear();
  mLinear.clear();
  mIdle = true;
}

void CameraController::endMovement(bool jump) {
  if (mCamera) mCamera->endAnimations(jump);
}

bool CameraController::isAnimating() const {
  // Queued shots count as animating through their delays and holds too, while the camera itself
  // stands still.
  return (mCamera && mCamera->isAnimating()) || !mIdle;
}

void CameraController::update(float dt) {
  if (mIdle || mCamera == nullptr || mCamera->isAnimating() || mDelays.empty()) return;
  // STARTED overwrites a shot's delay once its move begins, so this list also records whether
  // mTimer is counting the delay or the hold. From a timer of 0, with a delay of 1.0 and a dt of
  // 0.5, two updates bring it to 1.0 and the third starts the move.
  const bool started = mDelays[mCurrent] == STARTED;
  if (!started && mTimer >= mDelays[mCurrent]) {
    _startHeadShot();
  } else if (started && mTimer >= mHolds[mCurrent]) {
    _removeHeadShot();
  } else {
    mTimer += dt;
  }
}

void CameraController::_startHeadShot() {
  if (mLinear[mCurrent])
    mCamera->linearDollyToPosition(mTargetPositions[mCurrent], mShotDurations[mCurrent]);
  else
    mCamera->dollyToPosition(mTargetPositions[mCurrent], mShotDurations[mCurrent]);
  // Only the width of the target size is used for a queued shot; setMovement applies both
  // dimensions.
  mCamera->zoomToWidth(mTargetSizes[mCurrent].x, mShotDurations[mCurrent]);
  mTimer = 0.0f;
  mDelays[mCurrent] = STARTED;
}

void CameraController::_removeHeadShot() {
  mTargetPositions.erase(mTargetPositions.begin());
  mTargetSizes.erase(mTargetSizes.begin());
  mShotDurations.erase(mShotDurations.begin());
  mDelays.erase(mDelays.begin());
  mHolds.erase(mHolds.begin());
  mLinear.erase(mLinear.begin());
  mTimer = 0.0f;
  if (mDelays.empty()) mIdle = true;
}

}  // namespace Orvane
