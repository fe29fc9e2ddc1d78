/*
 * Holds a view centre and size, moves them through timed animations and sets the OpenGL projection
 * from them. Movements are queued in parallel vectors and run side by side; update advances them,
 * applies their values and drops the finished ones. While a movement is queued the camera is not
 * idle, and direct changes of position or size are refused. Call update first and then
 * updateViewport, so that the projection shows the current frame.
 */
#include "Graphics/Camera.h"

#include <GLES/gl.h>

#include <cmath>

#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {

const float kPi = 3.14159265358979f;

// Progress of a movement, held at its end: a last frame past the duration lands on the target
// instead of overshooting it, and a zero duration jumps there.
float progress(float elapsed, float duration) {
  if (!(duration > 0.0f)) return 1.0f;
  const float p = elapsed / duration;
  return p < 1.0f ? p : 1.0f;
}

// Starts and ends slowly: 0.25 gives about 0.15, and 0.5 gives 0.5.
float cosineEase(float p) {
  return 0.5f - 0.5f * std::cos(kPi * p);
}

// Vertical shake height at phase s; zero at s = 0.5 and s = 2.5 for whole counts.
float shakeHeight(const Vector2& magnitudeAndCount, float s) {
  const float a = magnitudeAndCount.x;
  const float n = float(int(magnitudeAndCount.y));
  // The two terms cancel at the ends: for n = 3 and s = 0.5 the sine is -1 and the cosine 1.
  return a * (std::sin(n * kPi * s) + std::cos((n + 1) * kPi * s));
}

}  // namespace

Camera::Camera() : Camera(Vector2(0, 0), Vector2(0, 0)) {}

Camera::Camera(Vector2 position, Vector2 size)
    : mPosition(position), mSize(size), mIdle(true), mSpeedFactor(1.0f), mShakeOrigin(0, 0) {}

bool Camera::setPosition(Vector2 position) {
  if (!mIdle) return false;
  mPosition = position;
  return true;
}

bool Camera::setSize(Vector2 size) {
  if (!mIdle) return false;
  mSize = size;
  return true;
}

bool Camera::changePosition(Vector2 offset) {
  return setPosition(mPosition + offset);
}

void Camera::animate(CameraMovement m, Vector2 from, Vector2 to, float duration) {
  animate(m, from, to, duration, 0.0f);
}

// The five vectors share one index per movement, so they must grow and shrink together, as here
// and in _removeMovement.
void Camera::animate(CameraMovement m, Vector2 from, Vector2 to, float duration, float startElapsed) {
  mMovements.push_back(m);
  mStartValues.push_back(from);
  mEndValues.push_back(to);
  mDurations.push_back(duration);
  mElapsed.push_back(startElapsed);
  mIdle = false;
}

void Camera::dollyToPosition(Vector2 target, float duration) {
  animate(CM_DOLLY, mPosition, target, duration);
}

void Camera::linearDollyToPosition(Vector2 target, float duration) {
  animate(CM_LINEAR_DOLLY, mPosition, target, duration);
}

void Camera::zoomToWidth(float width, float duration) {
  const Vector2& screen = ScreenCoord::sScreenSize;
  // The height follows the screen's shape: a width of 480 on a 320 by 480 screen gives 720.
  animate(CM_ZOOM, mSize, Vector2(width, width * screen.y / screen.x), duration);
}

void Camera::shake(float magnitude, float count, float duration) {
  mShakeOrigin = mPosition;
  // The start value carries magnitude and count, not a position; the origin is kept apart for a
  // jump to the end.
  animate(CM_SHAKE, Vector2(magnitude, count), Vector2(0, 0), duration);
}

void Camera::halfShake(float magnitude, float count, float duration) {
  mShakeOrigin = mPosition;
  animate(CM_SHAKE, Vector2(magnitude, count), Vector2(0, 0), 2 * duration, 0.5f);
}

// Without jump the movements only run faster, until the camera is idle again. With jump they take
// their end values in queue order, so the last one that sets the position decides it.
void Camera::endAnimations(bool jump) {
  if (!jump) {
    mSpeedFactor = HURRY_SPEED_FACTOR;
    return;
  }
  for (size_t i = 0; i < mMovements.size(); ++i) {
    if (mMovements[i] == CM_ZOOM)
      mSize = mEndValues[i];
    else if (mMovements[i] == CM_SHAKE)
      mPosition = mShakeOrigin;
    else
      mPosition = mEndValues[i];
  }
  clearAnimations();
}

// Stops the movements where they are, without applying their end values.
void Camera::clearAnimations() {
  mMovements.clear();
  mStartValues.clear();
  mEndValues.clear();
  mDurations.clear();
  mElapsed.clear();
  _becomeIdle();
}

void Camera::_becomeIdle() {
  mIdle = true;
  mSpeedFactor = 1.0f;
}

// A shake alone does not count, though setPosition is still refused during one.
bool Camera::isAnimating() const {
  if (mIdle) return false;
  for (CameraMovement m : mMovements)
    if (m != CM_SHAKE) return true;
  return false;
}

Vector2 Camera::worldSizeToScreenSize(const Vector2& size) const {
  // A width of 2 in a view 10 wide on a screen 320 wide gives 64. The view size must not be zero.
  return size / mSize * ScreenCoord::sScreenSize;
}

void Camera::update(float dt) {
  if (mIdle) return;
  float shakeOffset = 0.0f;
  for (size_t i = 0; i < mMovements.size();) {
    const float before = mElapsed[i];
    mElapsed[i] += dt * mSpeedFactor;
    const float offset = _applyMovement(i, before);
    if (mMovements[i] == CM_SHAKE) shakeOffset = offset;
    if (mElapsed[i] > mDurations[i])
      _removeMovement(i);
    else
      ++i;
  }
  if (mMovements.empty()) _becomeIdle();
  // Added after the loop, because a dolly sets the position outright and would wipe out the shake.
  mPosition.y += shakeOffset;
}

float Camera::_applyMovement(size_t i, float elapsedBefore) {
  const Vector2& from = mStartValues[i];
  const Vector2& to = mEndValues[i];
  const float p = progress(mElapsed[i], mDurations[i]);
  switch (mMovements[i]) {
    case CM_DOLLY:
      mPosition = from + (to - from) * cosineEase(p);
      return 0.0f;
    case CM_LINEAR_DOLLY:
      mPosition = from + (to - from) * p;
      return 0.0f;
    case CM_ZOOM:
      mSize = from + (to - from) * cosineEase(p);
      return 0.0f;
    case CM_SHAKE: {
      const float pBefore = progress(elapsedBefore, mDurations[i]);
      // Returns only the change since the last frame, so a shake can ride on top of a dolly.
      return shakeHeight(from, 2 * p + 0.5f) - shakeHeight(from, 2 * pBefore + 0.5f);
    }
  }
  return 0.0f;
}

void Camera::_removeMovement(size_t i) {
  mMovements.erase(mMovements.begin() + i);
  mStartValues.erase(mStartValues.begin() + i);
  mEndValues.erase(mEndValues.begin() + i);
  mDurations.erase(mDurations.begin() + i);
  mElapsed.erase(mElapsed.begin() + i);
}

void Camera::updateViewport() const {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Puts mPosition in the middle of the view, with y growing upwards. The matrix mode stays on
  // GL_PROJECTION.
  glOrthof(mPosition.x - mSize.x / 2, mPosition.x + mSize.x / 2, mPosition.y - mSize.y / 2,
           mPosition.y + mSize.y / 2, 0.05f, 5.0f);
}

void Camera::restoreViewport() const {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom and top are swapped against updateViewport, so y grows downwards from the upper left
  // corner, in screen units.
  glOrthof(0, ScreenCoord::sScreenSize.x, ScreenCoord::sScreenSize.y, 0, -1, 1);
}

}  // namespace Orvane
