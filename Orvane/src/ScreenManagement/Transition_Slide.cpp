/*
 * Slides a captured picture of the screens and a mask past each other: in the first half the
 * picture leaves as the mask arrives, in the second the mask leaves as a new picture arrives.
 * _goIntro and _goOutro set the end points of both quads and capture the screens into a texture,
 * and draw eases the quads between those points. Once half the time is over, mStage steps from 0
 * to 2, so that the covered phase is reported for one update before the second capture is made.
 */
#include "ScreenManagement/Transition_Slide.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cmath>

#include "Graphics/GLCalls.h"
#include "Graphics/GLFunctions.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/QuadHelper.h"
#include "Graphics/Textures/TextureFormats.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/PlatformManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {
const double kTransitionSlidePi = 3.14159265358979323846;
const Color kBlack(0, 0, 0, 255);
const Color kTransitionSlideWhite(255, 255, 255, 255);
const Color kTransparent(0, 0, 0, 0);

// NaN counts as 0.
float clamp01(float v) {
  // The test is negated because every comparison with NaN is false; written as v <= 0 it would let
  // NaN through.
  return !(v > 0) ? 0 : (v > 1 ? 1 : v);
}

Vector2 lerp(const Vector2& from, const Vector2& to, float t) {
  return from + (to - from) * t;
}

// What leaves slides from the centre out against offset; what arrives slides in from offset.
void placeSlide(const Vector2& offset, Vector2& leavingStart, Vector2& leavingEnd, Vector2& arrivingStart,
                Vector2& arrivingEnd) {
  const Vector2 centre = ScreenCoord::sScreenSize * 0.5f;
  leavingStart = centre;
  leavingEnd = centre - offset;
  arrivingStart = centre + offset;
  arrivingEnd = centre;
}
}  // namespace

Transition_Slide::Transition_Slide()
    : mFramebuffer(0),
      mCaptureTexture(0),
      mCaptureSize{0, 0},
      mDirection(2),
      mCapturing(false),
      mMaskColor(kBlack),
      mStage(0) {
  _setupRenderTextureBuffer();
}

Transition_Slide::~Transition_Slide() {
  // The name is still 0 when _setupRenderTextureBuffer returned early, and then there is nothing
  // to delete.
  if (mFramebuffer != 0 && GLFunctions::deleteFramebuffers) GLFunctions::deleteFramebuffers(1, &mFramebuffer);
  if (mCaptureTexture != 0) glDeleteTextures(1, &mCaptureTexture);
}

void Transition_Slide::_setupRenderTextureBuffer() {
  const float scale = PlatformManager::getInstancePtr()->mScreenScale;
  // The size is cut to whole units before scaling and to whole pixels after it: 320.5 at a scale
  // of 1.5 gives 480.
  mCaptureSize[0] = int(float(int(ScreenCoord::sScreenSize.x)) * scale);
  mCaptureSize[1] = int(float(int(ScreenCoord::sScreenSize.y)) * scale);
  // The sides are rounded up to powers of two, so the picture fills only part of the texture, and
  // mCaptureUV holds that part. A capture of 960 by 640 gets a texture of 1024 by 1024 and the UV
  // 0.9375, 0.625.
  const unsigned textureWidth = nextPowerOfTwo(unsigned(mCaptureSize[0]));
  const unsigned textureHeight = nextPowerOfTwo(unsigned(mCaptureSize[1]));
  mCaptureUV =
      Vector2(float(mCaptureSize[0]) / float(textureWidth), float(mCaptureSize[1]) / float(textureHeight));
  if (!GLFunctions::isLoaded()) {
    Logger::printf("KTB", Logger::ERROR, "no framebuffer functions: the slide cannot capture the screens");
    return;
  }
  // Kept so that the last line can bind it again; otherwise later drawing would go into the
  // capture texture.
  const int previous = GraphicsGL::getState().mFramebuffer;
  GLFunctions::genFramebuffers(1, &mFramebuffer);
  GraphicsGL::bindFramebuffer(int(mFramebuffer));
  glGenTextures(1, &mCaptureTexture);
  GraphicsGL::bindTexture(mCaptureTexture);
  // The texture has no mipmaps, and the default minifying filter needs them, so without this line
  // it would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(textureWidth), GLsizei(textureHeight), 0, GL_RGBA,
               GL_UNSIGNED_SHORT_4_4_4_4, nullptr);
  GLFunctions::framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                    mCaptureTexture, 0);
  GraphicsGL::bindTexture(0);
  const GLenum status = GLFunctions::checkFramebufferStatus(GL_FRAMEBUFFER_OES);
  if (status != GL_FRAMEBUFFER_COMPLETE_OES)
    Logger::printf("KTB", Logger::FATAL, "failed to make complete framebuffer object %x", unsigned(status));
  // The texture was created without data, so its contents are undefined until this clear.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  GraphicsGL::bindFramebuffer(previous);
}

void Transition_Slide::_resetMask() {
  mMaskSize = ScreenCoord::sScreenSize;
  mMaskColor = kBlack;
  mFontDrawColor = kTransparent;
}

void Transition_Slide::setup(float duration) {
  mElapsed = 0;
  mDuration = duration;
  mStage = 0;
  _resetMask();
  _goIntro();
}

void Transition_Slide::setup(float duration, const PropertyList& list) {
  Transition::setup(duration, list);
  // Mask size and colour return to their defaults first, because the lines below change them only
  // when their keys are present.
  _resetMask();
  if (const Property* texture = list.getValueForKey(tk_slideMaskTexture))
    mMaskTexture = TextureManager::getManager()->getTexture(texture->asString(), SharedPtr<Callback>(),
                                                            FileManager::PP_TryPlatformTags, false);
  if (const Property* size = list.getValueForKey(tk_slideMaskSize)) mMaskSize = size->asVector2();
  if (const Property* color = list.getValueForKey(tk_color)) mMaskColor = color->asColor();
  if (const Property* direction = list.getValueForKey(tk_slideDirection)) mDirection = direction->asInt();
  _readFlag(list, tk_slideIn, mPlayIn);
  _readFlag(list, tk_slideOut, mPlayOut);
  mElapsed = 0;
  mDuration = duration;
  mStage = 0;
  // Captured again: the first capture ran before the mask size and direction were known.
  _goIntro();
}

// Finds how far apart the centres of view and mask must be to touch without overlapping: half of
// one plus half of the other. A view and a mask both 480 wide give 480 along x for direction 0 and
// -480 for direction 1; 2 and 3 do the same along y. For other directions it returns false and the
// callers keep the end points they had.
bool Transition_Slide::_slideOffset(Vector2& offset) const {
  const Vector2& view = ScreenCoord::sScreenSize;
  switch (mDirection) {
    case 0:
    case 1: {
      const float sign = mDirection == 0 ? 1.0f : -1.0f;
      offset = Vector2(sign * (mMaskSize.x * 0.5f + view.x * 0.5f), 0);
      return true;
    }
    case 2:
    case 3: {
      const float sign = mDirection == 2 ? 1.0f : -1.0f;
      offset = Vector2(0, sign * (mMaskSize.y * 0.5f + view.y * 0.5f));
      return true;
    }
    default:
      return false;
  }
}

// Here the picture takes the leaving pair of points and the mask the arriving pair; _goOutro swaps
// the two.
void Transition_Slide::_goIntro() {
  Vector2 offset;
  if (_slideOffset(offset)) placeSlide(offset, mPictureStart, mPictureEnd, mMaskStart, mMaskEnd);
  _renderGameScreenToTexture();
}

void Transition_Slide::_goOutro() {
  Vector2 offset;
  if (_slideOffset(offset)) placeSlide(offset, mMaskStart, mMaskEnd, mPictureStart, mPictureEnd);
  _renderGameScreenToTexture();
}

void Transition_Slide::_renderGameScreenToTexture() {
  // Without a framebuffer the screens would be drawn over the view itself.
  if (mFramebuffer == 0) return;
  // While this is set draw returns at once, so the transition cannot paint itself into its own
  // capture.
  mCapturing = true;
  GraphicsGL::State& state = GraphicsGL::getState();
  const int previous = state.mFramebuffer;
  int viewport[4];
  // state refers to the live state, so the numbers are copied out before setViewport can change
  // them.
  for (int i = 0; i < 4; ++i) viewport[i] = state.mViewport[i];
  GraphicsGL::bindFramebuffer(int(mFramebuffer));
  GraphicsGL::setViewport(0, 0, mCaptureSize[0], mCaptureSize[1]);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  ScreenManager::draw(DM_Screens);
  GraphicsGL::bindFramebuffer(previous);
  // The view is drawn at its own size again after the capture.
  GraphicsGL::setViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  mCapturing = false;
}

// Scales all four parts of the caption colour, alpha included. Fading out takes the remainder of
// the truncated fade-in, so the two add up exactly: a part of 255 at p 0.3 gives 76 going in and
// 179 going out.
Color Transition_Slide::_captionFaded(float p, bool out) const {
  const Color& c = mFontColor;
  const Color in(int(c.r * p), int(c.g * p), int(c.b * p), int(c.a * p));
  if (!out) return in;
  return Color(c.r - in.r, c.g - in.g, c.b - in.b, c.a - in.a);
}

unsigned int Transition_Slide::update(float elapsedSeconds) {
  mElapsed += elapsedSeconds;
  Logger::printf("Orvane", Logger::DEBUG, "elapsed: %f  current_time: %f\n", double(elapsedSeconds),
                 double(mElapsed));
  const float half = mDuration * 0.5f;
  const float quarter = mDuration * 0.25f;
  if (mElapsed < half) {
    // The caption stays clear for the first quarter and fades in over the second. With a duration
    // of 2, an elapsed time of 0.75 gives p 0.5.
    if (mElapsed > quarter) mFontDrawColor = _captionFaded(clamp01((mElapsed - quarter) / quarter), false);
    return TP_Covering;
  }
  // Each update takes one step here, however much time has passed. A single frame that jumps
  // beyond mDuration still yields covered, then uncovering with the new capture, and only on the
  // third update done.
  switch (mStage) {
    case 0:
      mStage = 1;
      return TP_Covered;
    case 1:
      // The queued screen changes ran at the start of this update: these are the new screens.
      mStage = 2;
      _goOutro();
      return TP_Uncovering;
    default:
      if (mElapsed >= mDuration) return TP_Done;
      // The fade-out takes the third quarter; after that the clamp holds p at 1 and the caption
      // stays clear.
      mFontDrawColor = _captionFaded(clamp01((mElapsed - half) / quarter), true);
      return TP_Uncovering;
  }
}

void Transition_Slide::_loadViewProjection() {
  if (!GLCalls::forwarding()) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The quads lie at z = 0, so the depth range must hold that plane.
  glOrthof(0, float(int(ScreenCoord::sScreenSize.x)), float(int(ScreenCoord::sScreenSize.y)), 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void Transition_Slide::draw() {
  if (mCapturing) return;
  const float half = mDuration * 0.5f;
  float q = mElapsed / half;
  // The end points change only when stage 2 begins, so the second half's count must not start
  // sooner. With a duration of 2 and 1.5 elapsed, stage 2 gives q 0.5, while earlier stages give
  // 1.5, which the clamp holds at the end of the first slide.
  if (mElapsed >= half && mStage > 1) q = (mElapsed - half) / half;
  // A long frame past the end of a half must not swing the ease back.
  const float e = float(0.5 - 0.5 * std::cos(kTransitionSlidePi * double(clamp01(q))));
  const Vector2 picture = lerp(mPictureStart, mPictureEnd, e);
  const Vector2 mask = lerp(mMaskStart, mMaskEnd, e);
  _loadViewProjection();
  QuadHelper::drawQuad(mCaptureTexture, picture, 0, ScreenCoord::sScreenSize, Rect(Vector2(0, 0), mCaptureUV),
                       kTransitionSlideWhite);
  // The textured mask gets a negative height, which mirrors it vertically; a plain colour needs no
  // such turn.
  if (mMaskTexture)
    QuadHelper::drawQuad(mMaskTexture->mName, mask, 0, Vector2(mMaskSize.x, -mMaskSize.y),
                         Rect(mMaskTexture->mMinUV, mMaskTexture->mMaxUV - mMaskTexture->mMinUV),
                         kTransitionSlideWhite);
  else
    QuadHelper::drawQuadColored(mask, 0, mMaskSize, mMaskColor);
  if (mFontName.empty()) return;
  mSpriteBatch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
  _drawFont();
  mSpriteBatch.flush();
}

}  // namespace Orvane
