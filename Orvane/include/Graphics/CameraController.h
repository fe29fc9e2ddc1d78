// Plays a queue of scripted shots on one camera (not owned): each shot waits its delay, dollies
// and zooms to its target, then holds. Waits count only while the camera stands still, so a shot's
// hold starts when the camera has arrived.
#pragma once

#include <vector>

#include "Graphics/Camera.h"
#include "Math/Vector2.h"

namespace Orvane {

class CameraController {
public:
  CameraController();

  // Remembers the camera's position and size for restoreOrig.
  void initCamera(Camera* camera);
  // Only the size's x (the width) is used; the camera keeps the screen's aspect.
  void queueMovement(Vector2 position, Vector2 size, float duration, float delay, float hold, bool linear);
  // Refused by the camera while it moves.
  void setMovement(Vector2 position, Vector2 size);
  void restoreOrig();
  void clearQueue();
  void endMovement(bool jump);
  bool isAnimating() const;
  void update(float dt);

  Camera* getCamera() const { return mCamera; }
  size_t getQueuedShotCount() const { return mDelays.size(); }

private:
  static constexpr float STARTED = -1.0f;

  void _startHeadShot();
  void _removeHeadShot();
  void _emptyQueue();

  Camera* mCamera;
  Vector2 mOrigPosition;
  Vector2 mOrigSize;
  std::vector<Vector2> mTargetPositions;
  std::vector<Vector2> mTargetSizes;
  std::vector<float> mShotDurations;
  std::vector<float> mDelays;
  std::vector<float> mHolds;
  std::vector<bool> mLinear;
  bool mIdle;
  float mTimer;
  // Shots leave from the front, so the one playing is always the first.
  int mCurrent;
};

}  // namespace Orvane
