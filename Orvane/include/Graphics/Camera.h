// The 2D view onto a world: a centre and a view size in world units, turned into an orthographic
// projection. Timed movements (dollies, zooms, vertical shakes) all advance together in update;
// while any runs, direct position and size changes are refused so that a move is never cut short
// by accident.
#pragma once

#include <vector>

#include "Math/Vector2.h"

namespace Orvane {

class Camera {
public:
  enum CameraMovement { CM_DOLLY = 0, CM_LINEAR_DOLLY = 1, CM_ZOOM = 2, CM_SHAKE = 3 };

  Camera();
  Camera(Vector2 position, Vector2 size);

  // Applied and true only while idle.
  bool setPosition(Vector2 position);
  bool setSize(Vector2 size);
  bool changePosition(Vector2 offset);

  // For a shake, from is (magnitude, oscillation count) and to is (0, 0).
  void animate(CameraMovement m, Vector2 from, Vector2 to, float duration);
  void animate(CameraMovement m, Vector2 from, Vector2 to, float duration, float startElapsed);
  void dollyToPosition(Vector2 target, float duration);
  void linearDollyToPosition(Vector2 target, float duration);
  // Keeps the screen's aspect: the height follows from the width.
  void zoomToWidth(float width, float duration);
  void shake(float magnitude, float count, float duration);
  // The second half of a shake, starting at its crest.
  void halfShake(float magnitude, float count, float duration);
  // jump false: the running movements finish four times faster. jump true: they end at once.
  void endAnimations(bool jump);
  // Drops every movement where it stands.
  void clearAnimations();
  // Shakes alone do not count.
  bool isAnimating() const;

  Vector2 worldSizeToScreenSize(const Vector2& size) const;
  void update(float dt);
  // Both leave the matrix mode at GL_PROJECTION.
  void updateViewport() const;
  void restoreViewport() const;

  const Vector2& getPosition() const { return mPosition; }
  const Vector2& getSize() const { return mSize; }
  bool isIdle() const { return mIdle; }

  static constexpr float HURRY_SPEED_FACTOR = 4.0f;

private:
  // Applies movement i at its current elapsed time; returns the shake offset (0 for other kinds).
  float _applyMovement(size_t i, float elapsedBefore);
  void _removeMovement(size_t i);
  void _becomeIdle();

  Vector2 mPosition;
  Vector2 mSize;
  std::vector<CameraMovement> mMovements;
  std::vector<Vector2> mStartValues;
  std::vector<Vector2> mEndValues;
  std::vector<float> mDurations;
  std::vector<float> mElapsed;
  bool mIdle;
  float mSpeedFactor;
  Vector2 mShakeOrigin;
};

}  // namespace Orvane
