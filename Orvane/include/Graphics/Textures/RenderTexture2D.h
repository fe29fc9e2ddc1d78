// A texture the engine draws into: an OES framebuffer object with a colour texture attached.
// bind() saves framebuffer, viewport and both matrices; unbind() puts them back. The object
// owns its framebuffer and texture for its whole life.
#pragma once

#include "Graphics/Textures/Texture.h"

namespace Orvane {

class RenderTexture2D : public Texture {
public:
  RenderTexture2D(unsigned width, unsigned height, TextureInMemoryColorspace colorspace, bool reinit);
  ~RenderTexture2D() override;

  void initWithSize(unsigned width, unsigned height, TextureInMemoryColorspace colorspace);
  void reinitWithSize(unsigned width, unsigned height, TextureInMemoryColorspace colorspace);

  void bind();
  void unbind();
  // Viewport over the content size (not the allocation).
  void setViewport();

  void _applySettings() override;
  // Forgets the GL names without deleting them: for after the context was lost.
  void invalidate() override;

  unsigned mFramebuffer;
  int mSavedFramebuffer;
  unsigned char* mPixelBackup;
  int mSavedViewport[4];
  float mSavedModelView[16];
  float mSavedProjection[16];
  unsigned mGLFormat;
  unsigned mGLType;

private:
  void attachColorTexture(TextureInMemoryColorspace colorspace);
  void deleteGLObjects();
};

SharedPtr<RenderTexture2D> createRenderTexture2D(unsigned width, unsigned height,
                                                 TextureInMemoryColorspace colorspace);

}  // namespace Orvane
