/*
 * Moves the level camera each frame and keeps it, the slider and the world's bounds in step. The
 * camera and its controller advance first, then the view rectangle is taken, and clipping works
 * from that. Slider and camera drive each other through a pair of inverse formulas, the camera
 * leading unless a finger holds the slider. Focus moves, the bomb's shake and the conversions
 * between world and screen coordinates use the same camera.
 */
#include <algorithm>
#include <cmath>

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "screens/ingame/Screen_Game.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
// A clip smaller than twice this lands at once rather than creeping in by halves for ever.
constexpr float kMinClipStep = 0.25f;
// The parked slider sits this share of the screen's width left of its place.
constexpr float kSliderParkShare = 0.3f;
constexpr float kSliderGlideEpsilon = 1e-8f;
constexpr float kFullShakeMagnitude = 0.35f;
constexpr float kFullShakeCount = 3.0f;
constexpr float kFullShakeDuration = 0.4f;

// How far the camera moves back towards an edge it overshot by overshoot (> 0).
float clipCorrection(float overshoot) {
  // An overshoot of 0.8 gives 0.4 now and leaves the rest to later frames; one of 0.4 would halve
  // to 0.2, below the smallest step, so all of it is returned.
  const float half = overshoot * 0.5f;
  return half >= kMinClipStep ? half : overshoot;
}
}  // namespace

void Screen_Game::_updateCameras(float dt) {
  mCamera->update(dt);
  mCameraController->update(dt);
  if (mCameraController->isAnimating()) _setSliderFromCamera();
  // Taken after both updates, so clipping sees this frame's camera. The clip does not refresh
  // these two, so they keep the view from before it until the next call.
  const Orvane::Vector2 half = mCamera->getSize() * 0.5f;
  mViewMin = mCamera->getPosition() - half;
  mViewMax = mCamera->getPosition() + half;
  if (mCameraSlider == nullptr) return;
  _clipCameraToWorld();
  _glideSlider(dt);
}

void Screen_Game::_glideSlider(float dt) {
  const Orvane::Vector2 at = mCameraSlider->getLocalPosition();
  const float screenWidth = Orvane::ScreenCoord::sScreenSize.x;
  const float target =
      mSliderActive ? mSliderRestPosition.x : mSliderRestPosition.x - kSliderParkShare * screenWidth;
  const float distance = target - at.x;
  if (std::fabs(distance) < kSliderGlideEpsilon) return;
  // The slider travels one screen width a second, so parking over 0.3 of the width takes 0.3
  // seconds. Within one step of the target it lands exactly instead of swinging past.
  const float step = screenWidth * dt;
  const float x = std::fabs(distance) <= step ? target : at.x + std::copysign(step, distance);
  mCameraSlider->setLocalPosition(Orvane::Vector2(x, at.y));
}

void Screen_Game::_clipCameraToWorld() {
  if (mWorld == nullptr || mCameraController->isAnimating()) return;
  const Orvane::Vector2 worldMin = mWorld->mWorldBounds.min;
  const Orvane::Vector2 worldMax = mWorld->mWorldBounds.max;
  if (mViewMin.x < worldMin.x)
    mCamera->changePosition(Orvane::Vector2((worldMin.x - mViewMin.x) * 0.5f, 0));
  else if (mViewMax.x > worldMax.x)
    mCamera->changePosition(Orvane::Vector2(-(mViewMax.x - worldMax.x) * 0.5f, 0));

  const bool sliderShown = mCameraSlider != nullptr && mCameraSlider->mVisible;
  // A shake would refuse the correction; it is dropped only when the slider makes it visible.
  const float overshoots[] = {worldMin.y - mViewMin.y, mViewMax.y - (worldMax.y + mTopAllowance)};
  const float directions[] = {1.0f, -1.0f};
  for (int edge = 0; edge < 2; ++edge) {
    // The negated test skips a NaN overshoot too. Both edges were measured before either is
    // corrected.
    if (!(overshoots[edge] > 0)) continue;
    const float correction = clipCorrection(overshoots[edge]);
    if (correction < overshoots[edge] && sliderShown) mCamera->clearAnimations();
    mCamera->changePosition(Orvane::Vector2(0, directions[edge] * correction));
    _setSliderFromCamera();
  }
}

void Screen_Game::_updateTopLimit() {
  if (mShowTopEdge || mWorld == nullptr) return;
  mWorld->mTopLimit =
      std::max(mWorld->mWorldBounds.max.y, mCamera->getPosition().y + mCamera->getSize().y * 0.5f);
}

void Screen_Game::_setSliderFromCamera() {
  // A held slider is left alone, or the camera would pull the knob from under the finger.
  if (mCameraSlider == nullptr || mWorld == nullptr || mCameraSlider->isHoldingFinger()) return;
  const float buffer = ZC::CAMERA_SCROLL_EXTRA_BUFFER * mCamera->getSize().y;
  const float low = mWorld->mWorldBounds.min.y + buffer;
  const float high = mWorld->mWorldBounds.max.y - buffer;
  // With low 20 and high 80, a camera at 50 gives 0.5. _setCameraFromSlider turns this round with
  // the same buffer, so a change to one must be made in both.
  const float value = (mCamera->getPosition().y - low) / (high - low);
  // A flat world or a lost camera gives no value; the slider keeps the one it has.
  if (std::isfinite(value)) mCameraSlider->setValue(value);
  _updateTopLimit();
}

void Screen_Game::_setCameraFromSlider() {
  if (mCameraSlider == nullptr || mWorld == nullptr) return;
  const float buffer = ZC::CAMERA_SCROLL_EXTRA_BUFFER * mCamera->getSize().y;
  const float low = mWorld->mWorldBounds.min.y + buffer;
  const float high = mWorld->mWorldBounds.max.y - buffer;
  const float y = low + mCameraSlider->getValue() * (high - low);
  if (!std::isfinite(y) || !std::isfinite(mCameraPosition.x)) return;
  mCamera->clearAnimations();
  mCamera->setPosition(Orvane::Vector2(mCameraPosition.x, y));
  _updateTopLimit();
}

void Screen_Game::_focusOnPosition(const Orvane::Vector2& position, float zoom, float duration, float hold,
                                   bool smooth) {
  // zoom scales the view, so a value below 1 shows less of the world and brings it closer.
  const Orvane::Vector2 size = mCameraSize * zoom;
  Orvane::Vector2 centre = position;
  if (mWorld != nullptr) {
    const Orvane::Vector2 half = size * 0.5f;
    const Orvane::Vector2 worldMin = mWorld->mWorldBounds.min;
    const Orvane::Vector2 worldMax = mWorld->mWorldBounds.max;
    // With the world's left edge at 0 and a half width of 50, a centre at 30 moves to 50. One side
    // of each axis is corrected at most, so a view larger than the world still shows past an edge.
    if (centre.x - half.x < worldMin.x)
      centre.x = worldMin.x + half.x;
    else if (centre.x + half.x > worldMax.x)
      centre.x = worldMax.x - half.x;
    if (centre.y - half.y < worldMin.y)
      centre.y = worldMin.y + half.y;
    else if (centre.y + half.y > worldMax.y)
      centre.y = worldMax.y - half.y;
  }
  mCameraController->clearQueue();
  if (smooth) {
    mCameraController->queueMovement(centre, size, duration, 0, 0, false);
    mFocusQueued = true;
    return;
  }
  // Without smoothing the view is set, held if asked, and then sent back to the resting view in
  // mCameraPosition and mCameraSize.
  mCameraController->setMovement(centre, size);
  if (hold > 0) mCameraController->queueMovement(centre, size, hold, 0, 0, false);
  mCameraController->queueMovement(mCameraPosition, mCameraSize, duration, 0, 0, false);
}

Orvane::Vector2 Screen_Game::_worldToScreen(const Orvane::Vector2& world) const {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const Orvane::Vector2 centre = mCamera->getPosition();
  const Orvane::Vector2 size = mCamera->getSize();
  // World y grows upwards and screen y downwards, so y is measured from the view's top edge. With
  // centre 0,0 and size 20 by 10, the world point -10,5 becomes 0,0. _screenToWorld is the
  // inverse.
  return Orvane::Vector2((world.x - (centre.x - size.x * 0.5f)) / size.x * screen.x,
                         ((centre.y + size.y * 0.5f) - world.y) / size.y * screen.y);
}

Orvane::Vector2 Screen_Game::_worldSizeToScreenSize(const Orvane::Vector2& size) const {
  return mCamera->worldSizeToScreenSize(size);
}

Orvane::Vector2 Screen_Game::_screenToWorld(const Orvane::Vector2& s) const {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const Orvane::Vector2 centre = mCamera->getPosition();
  const Orvane::Vector2 size = mCamera->getSize();
  return Orvane::Vector2(centre.x - size.x * 0.5f + s.x / screen.x * size.x,
                         centre.y + size.y * 0.5f - s.y / screen.y * size.y);
}

void Screen_Game::_bombCallback(void* record) {
  // A null record counts as the smaller bomb: half scale gives magnitude 0.175, count 1.5 and
  // duration 0.2.
  const bool full = record != nullptr && *static_cast<const unsigned char*>(record) != 0;
  const float scale = full ? 1.0f : 0.5f;
  mCameraController->endMovement(true);
  mCameraController->clearQueue();
  mCamera->shake(kFullShakeMagnitude * scale, kFullShakeCount * scale, kFullShakeDuration * scale);
}

}  // namespace Zelvo
