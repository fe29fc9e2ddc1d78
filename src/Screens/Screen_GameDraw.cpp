/*
 * Draws the game screen in two separate passes that share one sprite batch. The level pass
 * positions the camera's viewport, then queues the world and any end cap; the interface pass
 * switches to screen units, queues the widgets and draws the restart fade. Each pass starts the
 * batch itself and flushes it at the end.
 */
#include <GLES/gl.h>

#include "Graphics/Color.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/VertexColorBlendMode.h"
#include "Screens/ScreenProjection.h"
#include "Screens/Screen_Game.h"
#include "Utilities/ScreenCoord.h"
#include "World.h"

namespace Zelvo {

namespace {
constexpr int kAllLayers = 31;
constexpr int kLastInterfaceLayer = 39;
enum DrawPass { DP_Level = 0, DP_Interface = 1 };
}  // namespace

void Screen_Game::draw(int pass) {
  // Returning before the batch starts leaves no start without its flush. The fade is still drawn,
  // so a restart stays covered while the level is not ready.
  if (!mIsReady || mIsDrawPause) {
    if (pass == DP_Interface) _drawRestartFade();
    return;
  }
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  if (pass == DP_Level) {
    mCamera->updateViewport();
    if (Orvane::GLCalls::forwarding()) {
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glTranslatef(0, 0, ScreenProjection::kDepth);
    }
    mWorld->draw(&mSpriteBatch, mCamera->getPosition(), mCamera->getSize(), kAllLayers);
    _drawEndcaps();
  } else if (pass == DP_Interface) {
    if (mIsPlayable) {
      ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
      if (!mPerformanceTest) mWidgetMgr->drawLayerRange(mSpriteBatch, -1, kLastInterfaceLayer);
    }
    // The fade draws at once; the widgets queued above it appear over it when the batch flushes.
    _drawRestartFade();
  }
  mSpriteBatch.flush();
}

void Screen_Game::_drawRestartFade() {
  if (mRestartTransition) mRestartTransition->draw();
}

void Screen_Game::_drawEndcaps() {
  if (!mEndcapTexture || mEndcapTexture->mSize.x <= 0) return;
  const Orvane::Vector2 worldMin = mWorld->mWorldBounds.min;
  const Orvane::Vector2 worldMax = mWorld->mWorldBounds.max;
  const float width = mCamera->getSize().x;
  // The cap spans the view and keeps the texture's proportions: a 512 by 128 texture in a view 40
  // wide gives a height of 10, so y lies 5 beyond the world's bound.
  const float height = mEndcapTexture->mSize.y * width / mEndcapTexture->mSize.x;
  float y = 0;
  // The top is tested first, so a view reaching past both ends gets at most the top cap.
  if (mViewMax.y > worldMax.y) {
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

}  // namespace Zelvo
