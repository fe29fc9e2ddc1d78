/*
 * Draws the screen in two passes: the level under its camera, then the interface, the restart fade
 * and the cut-in actors in screen space. The actors are held in mCutinActors, where playing fills
 * a slot and an end empties it. The frame's update then advances the filled slots and removes
 * actors that were let go.
 */
#include <GLES/gl.h>

#include "Animation/AnimationManager.h"
#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/Color.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/VertexColorBlendMode.h"
#include "screens/ScreenProjection.h"
#include "screens/ingame/Screen_Game.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"

namespace Zelvo {

namespace {
constexpr int kAllLayers = 31;
constexpr int kLastInterfaceLayer = 39;
enum DrawPass { DP_Level = 0, DP_Interface = 1 };
// The slot the default animation handler lets go.
constexpr int kLastCutinSlot = Screen_Game::CUTIN_SLOTS;
}  // namespace

void Screen_Game::draw(int pass) {
  if (!mIsReady || mIsDrawPause) {
    // Only the fade is drawn while the level is not ready, so a restart can stay covered and
    // nothing touches mWorld while it is null.
    if (pass == DP_Interface) _drawRestartFade();
    return;
  }
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  if (pass == DP_Level) {
    _drawLevel(false);
  } else if (pass == DP_Interface) {
    if (mIsPlayable) {
      ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
      if (!mPerformanceTest) mWidgetMgr->drawLayerRange(mSpriteBatch, -1, kLastInterfaceLayer);
      _drawVisualHints();
    }
    // The fade draws at once; the widgets queued above it appear over it when the batch flushes.
    _drawRestartFade();
  }
  mSpriteBatch.flush();
  // The cut-in actors stand in screen space: under the level's projection they would be drawn twice.
  if (pass == DP_Interface) _drawCutinActors();
  _checkGoalReached();
}

void Screen_Game::_drawLevel(bool toRenderTexture) {
  mCamera->updateViewport();
  if (Orvane::GLCalls::forwarding()) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, ScreenProjection::kDepth);
  }
  if (toRenderTexture)
    mWorld->drawToRenderTexture(&mSpriteBatch, mCamera->getPosition(), mCamera->getSize(), kAllLayers);
  else
    mWorld->draw(&mSpriteBatch, mCamera->getPosition(), mCamera->getSize(), kAllLayers);
  _drawEndcaps();
}

void Screen_Game::_drawRestartFade() {
  if (mRestartTransition) mRestartTransition->draw();
}

void Screen_Game::_drawEndcaps() {
  // A width of zero would cause a division by zero in the height below.
  if (!mEndcapTexture || mEndcapTexture->mSize.x <= 0) return;
  const Orvane::Vector2 worldMin = mWorld->mWorldBounds.min;
  const Orvane::Vector2 worldMax = mWorld->mWorldBounds.max;
  const float width = mCamera->getSize().x;
  // The height keeps the texture's proportions: 256 by 64 pixels across a view 20 wide gives 5.
  const float height = mEndcapTexture->mSize.y * width / mEndcapTexture->mSize.x;
  float y = 0;
  if (mViewMax.y > worldMax.y) {
    // The top is asked first, so a view past both edges gets no cap at the bottom, even with the
    // top one switched off.
    if (!mShowTopEdge) return;
    y = worldMax.y + height * 0.5f;
  } else if (mViewMin.y < worldMin.y) {
    if (!mShowBottomEdge) return;
    y = worldMin.y - height * 0.5f;
  } else {
    return;
  }
  mSpriteBatch.drawQuad(0, mEndcapTexture, Orvane::Vector2(mCameraPosition.x, y), 0.0f,
                        Orvane::Vector2(width, -height), Orvane::Color::White, Orvane::VCBM_MODULATE);
}

void Screen_Game::_drawCutinActors() {
  bool started = false;
  for (Orvane::SkeletonActor* actor : mCutinActors) {
    if (actor == nullptr) continue;
    // The batch is started by the first actor found, so a frame without cut-ins neither starts nor
    // flushes one.
    if (!started) mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    started = true;
    actor->draw(&mSpriteBatch, true, false);
  }
  if (started) mSpriteBatch.flush();
}

void Screen_Game::_updateCutinActors(float dt) {
  for (Orvane::SkeletonActor* actor : mCutinActors)
    if (actor != nullptr) actor->update(dt);
  // A handler lets its actor go inside the actor's own event; only now can the actor be deleted.
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  // An empty slot whose id still has an actor is one that was let go. The loop begins at 2, so the
  // hint's actor is kept and can be used again.
  for (int slot = 2; slot <= CUTIN_SLOTS; ++slot)
    if (mCutinActors[slot - 1] == nullptr && characters->getSkeletonActorWithID(CUTIN_ACTOR_IDS[slot - 1]))
      _removeOneSkeleton(slot);
}

// Slots count from 1 and the array from 0. The callback is taken off before the actor is removed,
// so the skeleton no longer refers to this screen when it goes.
void Screen_Game::_removeOneSkeleton(int slot) {
  if (slot < 1 || slot > CUTIN_SLOTS) return;
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  const int id = CUTIN_ACTOR_IDS[slot - 1];
  if (Orvane::SkeletonActor* actor = characters->getSkeletonActorWithID(id)) {
    if (Orvane::Skeleton* skeleton = actor->getSkeleton())
      skeleton->getAnimationManager()->unregisterEventCallback(this);
  }
  mCutinActors[slot - 1] = nullptr;
  characters->removeSkeletonActorWithID(id);
}

// Unlike the frame's sweep, this removes the hint's actor too.
void Screen_Game::_removeSkeletons() {
  for (int slot = 1; slot <= CUTIN_SLOTS; ++slot) _removeOneSkeleton(slot);
}

// Lets the last cut-in go; the frame removes it once its update has returned.
void Screen_Game::_handleAnimationEvent(Orvane::AnimationCallbackParameters*) {
  mCutinActors[kLastCutinSlot - 1] = nullptr;
}

}  // namespace Zelvo
