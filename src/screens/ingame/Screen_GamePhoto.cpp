#include "Graphics/Color.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/QuadHelper.h"
#include "Math/Rect.h"
#include "screens/ingame/Screen_Game.h"
#include "Utilities/Logger.h"

namespace Zelvo {

void Screen_Game::_drawPhotoFinish() {
  Orvane::RenderTexture2D* target = mRenderTexture.get();
  const Orvane::GraphicsGL::State& state = Orvane::GraphicsGL::getState();
  const bool blending = state.mBlendingEnabled;
  const unsigned blendSrc = state.mBlendSrc;
  const unsigned blendDst = state.mBlendDst;
  target->bind();
  target->setViewport();
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  _drawLevel(true);
  mSpriteBatch.flush();
  Orvane::GraphicsGL::setAlphaBlending(blending, blendSrc, blendDst);
  // Puts back the framebuffer, the viewport and both matrices of the caller.
  target->unbind();
}

void Screen_Game::takePhoto() {
  if (!mRenderTexture || !mRenderTexture->hasGLTexture() || !mIsReady || mWorld == nullptr) {
    Orvane::Logger::printf("Screen_Game", Orvane::Logger::ERROR,
                           "no level or render texture to photograph\n");
    return;
  }
  _drawPhotoFinish();
  mCamera->updateViewport();
  // The picture fills the image part of the texture's storage, upside down as GL reads it.
  const Orvane::RenderTexture2D& photo = *mRenderTexture;
  const float u = photo.mSize.x / float(photo.mTextureSize[0]);
  const float v = photo.mSize.y / float(photo.mTextureSize[1]);
  Orvane::QuadHelper::drawQuad(photo.mName, mCamera->getPosition(), 0.0f, mCamera->getSize(),
                               Orvane::Rect(0, v, u, -v), Orvane::Color::White);
}

}  // namespace Zelvo
