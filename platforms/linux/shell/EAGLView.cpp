/*
 * Renders frames into an offscreen texture with a depth buffer, copies the texture to the
 * context's surface, and passes touches on as fractions of the view. setFramebuffer creates the
 * buffers when there are none and binds them for drawing; presentFramebuffer then draws the
 * texture on framebuffer 0 and swaps. Framebuffer and texture binds go through the GraphicsGL
 * state cache, so deleting these objects has to correct the cache too. Touches are offered to
 * keyWindow first, and those it does not take get finger ids for the screen manager.
 */
#include "shell/EAGLView.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include "Graphics/GLFunctions.h"
#include "Graphics/GraphicsGL.h"
#include "Math/Vector2.h"
#include "ScreenManagement/ScreenManager.h"
#include "Utilities/Logger.h"
#include "shell/DeviceHelpers.h"
#include "views/ViewWindow.h"

namespace ZelvoPlatform {

using Orvane::GLFunctions;

EAGLView::EAGLView(int widthPoints, int heightPoints)
    : mWidthPoints(widthPoints),
      mHeightPoints(heightPoints),
      mContentScaleFactor(DeviceHelpers::screenScale()) {}

EAGLView::~EAGLView() {
  deleteFramebuffer();
}

void EAGLView::setContext(GLView* context) {
  if (context == mContext) return;
  // The GL objects belong to the old context, so they are deleted while mContext still points to
  // it.
  deleteFramebuffer();
  mContext = context;
}

// Attaches the new texture to whichever framebuffer is bound, so the caller must have bound its
// own and set the pixel size first.
void EAGLView::makeColorStorage() {
  glGenTextures(1, &colorRenderbuffer);
  Orvane::GraphicsGL::bindTexture(colorRenderbuffer);
  // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, framebufferWidth, framebufferHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  // drawTexi takes its source rectangle from this texture parameter, not from texture coordinates;
  // here it is the whole image.
  const GLint crop[4] = {0, 0, framebufferWidth, framebufferHeight};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_CROP_RECT_OES, crop);
  GLFunctions::framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                    colorRenderbuffer, 0);
}

// An existing framebuffer is kept as it is, so a new size takes effect only after
// deleteFramebuffer.
void EAGLView::createFramebuffer() {
  if (mContext == nullptr || defaultFramebuffer != 0 || !GLFunctions::isLoaded()) return;
  mContext->makeCurrent();
  // The cast drops the fraction: 375 points at scale 1.5 are 562.5, which gives 562 pixels.
  framebufferWidth = static_cast<int>(mWidthPoints * mContentScaleFactor);
  framebufferHeight = static_cast<int>(mHeightPoints * mContentScaleFactor);
  GLFunctions::genFramebuffers(1, &defaultFramebuffer);
  Orvane::GraphicsGL::bindFramebuffer(static_cast<int>(defaultFramebuffer));
  makeColorStorage();
  GLFunctions::genRenderbuffers(1, &depthRenderbuffer);
  GLFunctions::bindRenderbuffer(GL_RENDERBUFFER_OES, depthRenderbuffer);
  GLFunctions::renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, framebufferWidth,
                                   framebufferHeight);
  GLFunctions::framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                       depthRenderbuffer);
  const GLenum status = GLFunctions::checkFramebufferStatus(GL_FRAMEBUFFER_OES);
  if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "Failed to make complete framebuffer object %x\n",
                           status);
    return;
  }
  // New storage holds whatever the driver left there; the first present must not show it.
  Orvane::GraphicsGL::setViewport(0, 0, framebufferWidth, framebufferHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void EAGLView::deleteFramebuffer() {
  if (mContext == nullptr || !GLFunctions::isLoaded()) return;
  mContext->makeCurrent();
  Orvane::GraphicsGL::State& state = Orvane::GraphicsGL::getState();
  // GL falls back to the surface and forgets the texture; the cache must not skip the next binds.
  if (defaultFramebuffer != 0) {
    GLFunctions::deleteFramebuffers(1, &defaultFramebuffer);
    state.mFramebuffer = -1;
  }
  if (colorRenderbuffer != 0) {
    glDeleteTextures(1, &colorRenderbuffer);
    // GL may give the freed name to the next texture; a stale entry on some unit would make that
    // one look bound already.
    for (Orvane::GraphicsGL::State::Texture& unit : state.mTextures) {
      if (unit.mBoundTexture == colorRenderbuffer) unit.mBoundTexture = 0;
    }
  }
  if (depthRenderbuffer != 0) GLFunctions::deleteRenderbuffers(1, &depthRenderbuffer);
  // Zero means absent: a second delete finds nothing to do, and setFramebuffer knows to create the
  // buffers again.
  defaultFramebuffer = colorRenderbuffer = depthRenderbuffer = 0;
}

void EAGLView::setFramebuffer() {
  if (mContext == nullptr) return;
  mContext->makeCurrent();
  if (defaultFramebuffer == 0) createFramebuffer();
  Orvane::GraphicsGL::bindFramebuffer(static_cast<int>(defaultFramebuffer));
  Orvane::GraphicsGL::setViewport(0, 0, framebufferWidth, framebufferHeight);
}

// The surface is the framebuffer's size: the texture is copied one to one, unblended and
// undithered. Dithering is off in every frame after the first, so the start-up present shares its
// pipeline state with the later ones and the driver compiles that state's shaders once.
void EAGLView::drawColorOntoSurface() {
  if (colorRenderbuffer == 0 || GLFunctions::drawTexi == nullptr) return;
  namespace GL = Orvane::GraphicsGL;
  GL::bindFramebuffer(0);
  GL::setViewport(0, 0, framebufferWidth, framebufferHeight);
  // Unit 1 is turned off so that unit 0 alone supplies the colour, and unit 0 is left active for
  // the calls below.
  GL::setActiveTexture(1);
  GL::setTextureEnabled(false);
  GL::setActiveTexture(0);
  GL::setTextureEnabled(true);
  GL::bindTexture(colorRenderbuffer);
  GL::setTextureEnvironmentMode(Orvane::VCBM_MODULATE);
  GL::setBlending(false);
  // A scissor rectangle left over from the frame would clip the copy.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DITHER);
  // MODULATE multiplies each texel by the current colour, so white leaves the picture unchanged.
  glColor4f(1, 1, 1, 1);
  GLFunctions::drawTexi(0, 0, 0, framebufferWidth, framebufferHeight);
}

bool EAGLView::presentFramebuffer() {
  if (mContext == nullptr) return false;
  mContext->makeCurrent();
  drawColorOntoSurface();
  mContext->present();
  return true;
}

namespace {

// Dividing by the size in points keeps the result independent of the content scale: x = 80 in a
// width of 320 gives 0.25.
Orvane::Vector2 fraction(float x, float y, int width, int height) {
  return Orvane::Vector2(x / static_cast<float>(width), y / static_cast<float>(height));
}

}  // namespace

void EAGLView::touchesBegan(const TouchPoint* touches, size_t count) {
  if (keyWindow != nullptr && keyWindow->touchesBegan(touches, count)) return;
  for (size_t i = 0; i < count; ++i) {
    TouchIds::Finger* finger = mTouchIds.begin(touches[i].device, touches[i].finger);
    // A touch that gets no finger entry is left out, and the rest of the set still goes through.
    if (finger == nullptr) continue;
    const Orvane::Vector2 at = fraction(touches[i].x, touches[i].y, mWidthPoints, mHeightPoints);
    finger->lastX = at.x;
    finger->lastY = at.y;
    Orvane::ScreenManager::touchDown(finger->id, at);
  }
}

void EAGLView::touchesMoved(const TouchPoint* touches, size_t count) {
  if (keyWindow != nullptr && keyWindow->touchesMoved(touches, count)) return;
  for (size_t i = 0; i < count; ++i) {
    TouchIds::Finger* finger = mTouchIds.find(touches[i].device, touches[i].finger);
    // Moves of a finger with no entry are dropped, as when keyWindow took its beginning and begin
    // was not called for it.
    if (finger == nullptr) continue;
    const Orvane::Vector2 at = fraction(touches[i].x, touches[i].y, mWidthPoints, mHeightPoints);
    finger->lastX = at.x;
    finger->lastY = at.y;
    Orvane::ScreenManager::touchMoved(
        finger->id, at, fraction(touches[i].previousX, touches[i].previousY, mWidthPoints, mHeightPoints));
  }
}

void EAGLView::touchesEnded(const TouchPoint* touches, size_t count) {
  if (keyWindow != nullptr && keyWindow->touchesEnded(touches, count)) return;
  for (size_t i = 0; i < count; ++i) {
    TouchIds::Finger* finger = mTouchIds.find(touches[i].device, touches[i].finger);
    if (finger == nullptr) continue;
    // The id is read after this call, so end must leave it in the slot.
    mTouchIds.end(finger);
    Orvane::ScreenManager::touchUp(finger->id,
                                   fraction(touches[i].x, touches[i].y, mWidthPoints, mHeightPoints));
  }
}

void EAGLView::touchesCancelled(const TouchPoint* touches, size_t count) {
  // Unlike in the other touch methods, the window's handling does not stop the game's part:
  // fingers the game already holds must be released as well.
  if (keyWindow != nullptr) keyWindow->touchesCancelled(touches, count);
  for (size_t i = 0; i < TouchIds::kCapacity; ++i) {
    TouchIds::Finger& finger = mTouchIds.slot(i);
    if (!finger.down) continue;
    mTouchIds.end(&finger);
    Orvane::ScreenManager::touchUp(finger.id, Orvane::Vector2(finger.lastX, finger.lastY));
  }
}

void EAGLView::backKey() {
  Orvane::ScreenManager::mBackKeyPressed = true;
}

void EAGLView::textInput(const std::string& utf8) {
  if (keyWindow != nullptr) keyWindow->textInput(utf8);
}

void EAGLView::backspace() {
  if (keyWindow != nullptr) keyWindow->backspace();
}

}  // namespace ZelvoPlatform
