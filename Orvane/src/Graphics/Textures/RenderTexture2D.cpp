/*
 * An offscreen drawing target: a framebuffer object with a power-of-two texture as its colour
 * attachment. Drawing goes between bind, which saves the current framebuffer, viewport and
 * matrices, and unbind, which puts them back; setViewport is a separate call in between. There is
 * one set of saved values per object, so each bind needs its unbind before the next bind of the
 * same object. Initialising again replaces the GL objects, and reinitWithSize also carries
 * mPixelBackup over into the new texture.
 */
#include "Graphics/Textures/RenderTexture2D.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

#include "Graphics/GLFunctions.h"
#include "Graphics/GraphicsGL.h"
#include "Utilities/Logger.h"

namespace Orvane {

RenderTexture2D::RenderTexture2D(unsigned width, unsigned height, TextureInMemoryColorspace colorspace,
                                 bool reinit)
    : Texture("Render_To_Texture2D", TextureSettings(6), TT_RENDER_TEXTURE),
      mFramebuffer(0),
      mSavedFramebuffer(0),
      mPixelBackup(nullptr),
      mGLFormat(GL_RGBA),
      mGLType(GL_UNSIGNED_BYTE) {
  std::memset(mSavedViewport, 0, sizeof(mSavedViewport));
  std::memset(mSavedModelView, 0, sizeof(mSavedModelView));
  std::memset(mSavedProjection, 0, sizeof(mSavedProjection));
  // The init functions take the colorspace as an argument and do not store it, so mSettings is
  // brought into line here.
  if (colorspace != mSettings.colorspace) {
    mSettings.colorspace = colorspace;
    mSettings.reload = true;
  }
  if (reinit)
    reinitWithSize(width, height, colorspace);
  else
    initWithSize(width, height, colorspace);
}

RenderTexture2D::~RenderTexture2D() {
  Logger::printf("Orvane", Logger::DEBUG,
                 "RenderTexture2D::~RenderTexture2D() - frame buffer [%d] texture [%d] \n", int(mFramebuffer),
                 int(mName));
  deleteGLObjects();
  delete[] mPixelBackup;
}

void RenderTexture2D::deleteGLObjects() {
  if (mFramebuffer != 0 && GLFunctions::deleteFramebuffers) GLFunctions::deleteFramebuffers(1, &mFramebuffer);
  if (mName != NO_TEXTURE) glDeleteTextures(1, &mName);
  // Cleared names make a second call harmless, and let initWithSize call this on an object that
  // has no GL objects yet.
  mFramebuffer = 0;
  mName = NO_TEXTURE;
}

void RenderTexture2D::initWithSize(unsigned width, unsigned height, TextureInMemoryColorspace colorspace) {
  // Here mTextureSize is the rounded allocation and mSize the picture, so 100 × 60 gives 128 × 64
  // and 100 × 60, with mMaxUV at (0.78125, 0.9375).
  mTextureSize[0] = int(nextPowerOfTwo(width));
  mTextureSize[1] = int(nextPowerOfTwo(height));
  mSize = Vector2(float(width), float(height));
  mOffset = Vector2(0, 0);
  mMinUV = Vector2(0, 0);
  mMaxUV = Vector2(float(width) / mTextureSize[0], float(height) / mTextureSize[1]);

  // Initialised again (a new size): the objects of the last initialisation go.
  deleteGLObjects();
  // Remembered so that creating a target in the middle of a frame does not redirect the drawing
  // that follows. The texture binding is not restored.
  const int previous = GraphicsGL::getState().mFramebuffer;
  GLFunctions::genFramebuffers(1, &mFramebuffer);
  delete[] mPixelBackup;
  mPixelBackup = nullptr;
  GraphicsGL::bindFramebuffer(int(mFramebuffer));
  glGenTextures(1, &mName);
  GraphicsGL::bindTexture(mName);
  Logger::printf("Orvane", Logger::DEBUG, "RenderTexture2D::initWithSize() - tex: %d framebuffer: %d",
                 int(mName), int(mFramebuffer));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  attachColorTexture(colorspace);

  const GLenum status = GLFunctions::checkFramebufferStatus(GL_FRAMEBUFFER_OES);
  if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
    Logger::printf("Orvane", Logger::ERROR, "failed to make complete framebuffer object %x",
                   unsigned(status));
    // Some drivers cannot render to the smaller formats, so the attachment is made again as RGBA8.
    // The status is not checked a second time.
    if (colorspace != TICS_R8G8B8A8) attachColorTexture(TICS_R8G8B8A8);
  }
  // Storage allocated from a null pointer has undefined contents; the clear makes it transparent
  // black. It needs the new framebuffer still bound.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  GraphicsGL::bindFramebuffer(previous);
}

void RenderTexture2D::attachColorTexture(TextureInMemoryColorspace colorspace) {
  // The format is kept in members because reinitWithSize must describe its upload in the format
  // the storage really has, including after the RGBA8 retry.
  textureGLFormat(colorspace, mGLFormat, mGLType);
  glTexImage2D(GL_TEXTURE_2D, 0, mGLFormat, mTextureSize[0], mTextureSize[1], 0, mGLFormat, mGLType, nullptr);
  GLFunctions::framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, mName, 0);
}

void RenderTexture2D::reinitWithSize(unsigned width, unsigned height, TextureInMemoryColorspace colorspace) {
  unsigned char* backup = mPixelBackup;
  mPixelBackup = nullptr;  // initWithSize would drop it
  initWithSize(width, height, colorspace);
  if (backup == nullptr) return;
  GraphicsGL::bindTexture(mName);
  // GL reads a full mTextureSize image from the backup, padding included, so it must have been
  // taken at the same rounded size and format.
  glTexImage2D(GL_TEXTURE_2D, 0, mGLFormat, mTextureSize[0], mTextureSize[1], 0, mGLFormat, mGLType, backup);
  delete[] backup;
}

void RenderTexture2D::bind() {
  GraphicsGL::State& state = GraphicsGL::getState();
  // Framebuffer and viewport come from the state GraphicsGL tracks, the matrices from GL itself.
  // The framebuffer has to be read before bindFramebuffer replaces it.
  mSavedFramebuffer = state.mFramebuffer;
  for (int i = 0; i < 4; ++i) mSavedViewport[i] = state.mViewport[i];
  glGetFloatv(GL_MODELVIEW_MATRIX, mSavedModelView);
  glGetFloatv(GL_PROJECTION_MATRIX, mSavedProjection);
  GraphicsGL::bindFramebuffer(int(mFramebuffer));
  GraphicsGL::checkForError();
}

void RenderTexture2D::unbind() {
  GraphicsGL::bindFramebuffer(mSavedFramebuffer);
  GraphicsGL::setViewport(mSavedViewport[0], mSavedViewport[1], mSavedViewport[2], mSavedViewport[3]);
  // The matrix mode itself is not saved: GL_MODELVIEW is current afterwards, whatever was current
  // before bind.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glLoadMatrixf(mSavedProjection);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glLoadMatrixf(mSavedModelView);
}

void RenderTexture2D::setViewport() {
  // Covers the picture, not the rounded texture, so what is drawn ends at mMaxUV.
  GraphicsGL::setViewport(0, 0, int(mSize.x), int(mSize.y));
}

void RenderTexture2D::_applySettings() {
  Logger::printf("KTB", Logger::DEBUG, "_applySettings...\n");
  applyFilterAndWrap();
  mSettings.debugLog();
  Logger::printf("KTB", Logger::DEBUG, "\n");
}

void RenderTexture2D::invalidate() {
  // Names are forgotten without being deleted, so a later initWithSize or destructor cannot delete
  // a number that GL has since given to another object. mPixelBackup survives for reinitWithSize.
  mFramebuffer = 0;
  mSavedFramebuffer = 0;
  mName = NO_TEXTURE;
}

SharedPtr<RenderTexture2D> createRenderTexture2D(unsigned width, unsigned height,
                                                 TextureInMemoryColorspace colorspace) {
  return SharedPtr<RenderTexture2D>(new RenderTexture2D(width, height, colorspace, false));
}

}  // namespace Orvane
