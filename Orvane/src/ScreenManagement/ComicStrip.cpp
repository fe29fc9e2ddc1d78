/*
 * Plays a strip of pictures laid side by side, moving a camera over one panel at a time. Panels
 * are added first; advancePanel then aims the camera at the next one and restarts the panel clock,
 * which times that panel's sounds and shake. update drives the camera, transition, sounds and
 * shake and moves on when the camera comes to rest, while a tap can start the strip or cut a panel
 * short. When a panel ends in a transition, the next panel is set up as the transition reports
 * that it covers the view.
 */
#include "ScreenManagement/ComicStrip.h"

#include <GLES/gl.h>

#include <string>

#include "Graphics/Camera.h"
#include "Graphics/CameraController.h"
#include "Graphics/SpriteBatch.h"
#include "ScreenManagement/Transition.h"
#include "ScreenManagement/TransitionLoader.h"
#include "Sound/SoundManager.h"
#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {
const Color kWhite(255, 255, 255, 255);
const int kPanelLayer = 1;
const float kShakeMagnitude = 1.5f;
const float kShakeCount = 4.0f;
const float kShakeDuration = 0.5f;

float floatOr(const PropertyList& list, const char* key, float fallback) {
  const Property* value = list.getValueForKey(key);
  return value != nullptr ? value->asFloat() : fallback;
}
int intOr(const PropertyList& list, const char* key, int fallback) {
  const Property* value = list.getValueForKey(key);
  return value != nullptr ? value->asInt() : fallback;
}
Vector2 vectorOr(const PropertyList& list, const char* key, const Vector2& fallback) {
  const Property* value = list.getValueForKey(key);
  return value != nullptr ? value->asVector2() : fallback;
}
Rect rectOr(const PropertyList& list, const char* key, const Rect& fallback) {
  const Property* value = list.getValueForKey(key);
  return value != nullptr ? value->asRect() : fallback;
}
}  // namespace

ComicStrip::ComicStrip()
    : mPanelsStarted(0),
      mPanelCount(0),
      mPanelTime(0),
      mSoundsPlayed(0),
      mFirstSound(0),
      mCamera(new Camera(ScreenCoord::sScreenSize * 0.5f, ScreenCoord::sScreenSize)),
      mCameraController(new CameraController()),
      mTransition(nullptr) {
  mCameraController->initCamera(mCamera);
}

ComicStrip::~ComicStrip() {
  delete mTransition;
  delete mCameraController;
  delete mCamera;
}

// Adds one entry to each per-panel list, so that one index reaches all of a panel's data; a new
// option must push its default as well. Panel centres lie one screen width apart: on a 480 wide
// screen, panel 2 is centred at 2.5 * 480 = 1200.
void ComicStrip::addPanel(SharedPtr<Texture> texture, PropertyList properties) {
  const Vector2 screen = ScreenCoord::sScreenSize;
  const Rect fullView(Vector2(0, 0), screen);
  mTextures.push_back(texture);
  mPositions.push_back(Vector2((float(mPanelCount) + 0.5f) * screen.x, 0));
  mSizes.push_back(vectorOr(properties, "Size", screen));
  mStartRects.push_back(rectOr(properties, "StartRect", fullView));
  mEndRects.push_back(rectOr(properties, "EndRect", fullView));
  mPrePauses.push_back(floatOr(properties, "PrePause", 0));
  mDurations.push_back(floatOr(properties, "Duration", 5.0f));
  mPostPauses.push_back(floatOr(properties, "PostPause", 0));
  mTransitions.push_back(intOr(properties, "Transition", -1));
  mTransitionLengths.push_back(floatOr(properties, "TransitionLength", 1.0f));
  mCameraShakes.push_back(intOr(properties, "CameraShake", 0));
  mCameraShakeDelays.push_back(floatOr(properties, "CameraShakeDelay", 0));
  _readSounds(properties);
  ++mPanelCount;
}

// Reads SoundIndex0, SoundIndex1 and so on up to the first missing number, so 0 and 2 without 1
// yield one sound. The sounds of all panels share one flat list; the count, pushed even when 0,
// marks off this panel's part.
void ComicStrip::_readSounds(const PropertyList& properties) {
  int count = 0;
  for (;; ++count) {
    const std::string n = std::to_string(count);
    const Property* group = properties.getValueForKey("SoundIndex" + n);
    if (group == nullptr) break;
    mSoundGroups.push_back(group->asInt());
    const Property* delay = properties.getValueForKey("SoundDelay" + n);
    mSoundDelays.push_back(delay != nullptr ? delay->asFloat() : 0);
  }
  mSoundCounts.push_back(count);
}

bool ComicStrip::advancePanel() {
  if (mPanelsStarted >= mPanelCount) return false;
  // Skips the sounds of the panel being left, played or not. With counts 2, 0, 3 the third panel
  // starts at 0 + 2 + 0 = 2.
  if (mPanelsStarted > 0) mFirstSound += mSoundCounts[size_t(mPanelsStarted - 1)];
  mSoundsPlayed = 0;
  // A tap can come in mid-move, so what is left of the old movement must go before the new one is
  // queued.
  mCameraController->clearQueue();
  const size_t p = size_t(mPanelsStarted);
  mCameraController->setMovement(mPositions[p] + mStartRects[p].upperLeft, mStartRects[p].size);
  mCameraController->queueMovement(mPositions[p] + mEndRects[p].upperLeft, mEndRects[p].size, mDurations[p],
                                   mPrePauses[p], mPostPauses[p], false);
  ++mPanelsStarted;
  mPanelTime = 0;
  return true;
}

// Indexes the last started panel, so at least one must have been started. A negative or unknown id
// leaves mTransition null, and the next panel starts at once.
void ComicStrip::_startTransitionOrAdvance() {
  const size_t p = size_t(mPanelsStarted - 1);
  if (mTransitions[p] >= 0) {
    TransitionLoaderParameters record = {unsigned(mTransitions[p]), nullptr};
    TransitionLoader::transitionFromNameDefault(&record);
    mTransition = record.transition;
  }
  if (mTransition == nullptr) {
    advancePanel();
    return;
  }
  mTransition->setup(mTransitionLengths[p]);
}

bool ComicStrip::update(float dt) {
  mPanelTime += dt;
  mCamera->update(dt);
  mCameraController->update(dt);
  // Nothing is on show before the first tap.
  if (mPanelsStarted == 0) return false;
  if (!mCameraController->isAnimating() && mTransition == nullptr) _startTransitionOrAdvance();
  _updateTransition(dt);
  _playDueSound();
  _fireDueShake();
  return !mCameraController->isAnimating() && mPanelsStarted >= mPanelCount;
}

void ComicStrip::_updateTransition(float dt) {
  if (mTransition == nullptr) return;
  const unsigned int phase = mTransition->update(dt);
  if (phase == Transition::TP_Done) {
    delete mTransition;
    mTransition = nullptr;
  } else if (phase == Transition::TP_Covered) {
    advancePanel();  // set up under the cover
  }
}

// Plays at most one sound per update, in list order, so a sound waits for those before it: with
// delays 2 and 1, the second plays on the update after the first.
void ComicStrip::_playDueSound() {
  const size_t p = size_t(mPanelsStarted - 1);
  if (mSoundsPlayed >= mSoundCounts[p]) return;
  const size_t next = size_t(mFirstSound + mSoundsPlayed);
  if (mPanelTime < mSoundDelays[next]) return;
  SoundManager::getInstancePtr()->playSoundFromGroup(mSoundGroups[next], 1.0f, 1.0f);
  ++mSoundsPlayed;
}

void ComicStrip::_fireDueShake() {
  const size_t p = size_t(mPanelsStarted - 1);
  if (mCameraShakes[p] == 0 || mPanelTime < mCameraShakeDelays[p]) return;
  if (mCameraShakes[p] == 1 || mCameraShakes[p] == 2)
    mCamera->halfShake(kShakeMagnitude, kShakeCount, kShakeDuration);
  // Cleared so that the shake fires once per panel.
  mCameraShakes[p] = 0;
}

// Taps are ignored while a transition runs. With the camera at rest the next panel starts
// directly; in mid-move the panel is cut short through its transition, if it has one.
bool ComicStrip::handleTouch() {
  if (mTransition != nullptr) return false;
  if (!mCameraController->isAnimating()) return advancePanel();
  _startTransitionOrAdvance();
  return true;
}

void ComicStrip::draw(SpriteBatch& batch) {
  mCamera->updateViewport();
  // The camera's depth range starts in front of the eye; the pictures lie on the z = 0 plane.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -1);
  for (int i = mPanelsStarted - 1; i <= mPanelsStarted + 1; ++i) {
    if (i < 0 || i >= mPanelCount || !mTextures[size_t(i)]) continue;
    const Vector2& centre = mPositions[size_t(i)];
    const Vector2& size = mSizes[size_t(i)];
    batch.drawQuad(kPanelLayer, mTextures[size_t(i)], Vector2(centre.x, -centre.y), 0,
                   Vector2(size.x, -size.y), kWhite, VCBM_MODULATE);
  }
  if (mTransition == nullptr) return;
  // The queued panels must be drawn before the viewport is restored, or they would lose the
  // camera's view.
  batch.flush();
  batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
  mCamera->restoreViewport();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  mTransition->draw();
}

}  // namespace Orvane
