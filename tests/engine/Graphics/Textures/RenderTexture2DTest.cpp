// Render textures drawn into and read back, with framebuffer, viewport and matrices restored;
// programmatic textures and the error checkerboard.
#include "Graphics/Textures/RenderTexture2D.h"

#include <EGL/egl.h>

#include <cstring>

#include "Graphics/Textures/ProgrammaticTexture2D.h"
#include "TextureTestSupport.h"

using namespace Orvane;
using namespace TextureTest;

namespace {

// Checks textures whose pixels come from code instead of a picture file: render targets with their
// own framebuffer, solid-colour textures and the error checkerboard. The drawing tests bind a
// target, clear or draw into it and unbind it, then compare the state GraphicsGL keeps, the state
// GL itself reports and the texels read back. Targets nest like brackets: the inner one must be
// unbound before the outer one, because each unbind returns to what was current at its bind.
class RenderTexture2DTest : public TextureGLTest {};

// A quad over the whole viewport showing texture coordinates (0, 0)-(u, v).
void drawTexturedQuad(unsigned texture, float u, float v) {
  // Strip order is bottom left, bottom right, top left, top right. With identity matrices these
  // are clip coordinates, so the quad fills whatever viewport is set.
  const GLfloat vertices[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  const GLfloat uvs[] = {0, 0, u, 0, 0, v, u, v};
  // Both matrices are overwritten without being saved. The nested test depends on this: its matrix
  // checks pass only if unbinding the outer target brings the earlier values back.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  GraphicsGL::setBlending(false);
  GraphicsGL::setTextureEnabled(true);
  GraphicsGL::bindTexture(texture);
  // Modulating multiplies texel and current colour, so the white set below leaves texels
  // unchanged. The colour array has to be off, or it would replace that white.
  GraphicsGL::setTextureEnvironmentMode(VCBM_MODULATE);
  GraphicsGL::enableVertexClientState();
  GraphicsGL::enableTextureClientState();
  GraphicsGL::disableColorClientState();
  glColor4f(1, 1, 1, 1);
  glVertexPointer(2, GL_FLOAT, 0, vertices);
  glTexCoordPointer(2, GL_FLOAT, 0, uvs);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Takes the name of the query, such as GL_PROJECTION_MATRIX, not the matrix mode GL_PROJECTION.
// The 16 values are in GL's column order, so a translation sits in elements 12 to 14.
void expectMatrix(GLenum which, const GLfloat* expected) {
  GLfloat now[16];
  glGetFloatv(which, now);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(now[i], expected[i]) << "element " << i;
}

}  // namespace

TEST_F(RenderTexture2DTest, AllocationAndViewportOfANonPowerOfTwoTarget) {
  SharedPtr<RenderTexture2D> target = createRenderTexture2D(480, 320, TICS_R8G8B8A8);
  EXPECT_EQ(target->mType, TT_RENDER_TEXTURE);
  EXPECT_EQ(target->getFileName(), "Render_To_Texture2D");
  EXPECT_EQ(target->mTextureSize[0], 512);
  EXPECT_EQ(target->mTextureSize[1], 512);
  // The allocation rounds 480 and 320 up to 512, and the UV limits mark the used part: 480 / 512 =
  // 0.9375 and 320 / 512 = 0.625.
  EXPECT_FLOAT_EQ(target->mMaxUV.x, 0.9375f);
  EXPECT_FLOAT_EQ(target->mMaxUV.y, 0.625f);
  EXPECT_NE(target->mFramebuffer, 0u);
  EXPECT_EQ(GraphicsGL::getState().mFramebuffer, 0) << "construction leaves the previous framebuffer bound";

  target->bind();
  target->setViewport();
  const int* vp = GraphicsGL::getState().mViewport;
  EXPECT_EQ(vp[0], 0);
  // The viewport covers the requested 480 x 320, not the 512 x 512 allocation.
  EXPECT_EQ(vp[2], 480);
  EXPECT_EQ(vp[3], 320);
  target->unbind();
}

TEST_F(RenderTexture2DTest, InitialisingAgainReleasesTheEarlierGLObjects) {
  typedef GLboolean (*IsFramebuffer)(GLuint);
  const IsFramebuffer isFramebuffer =
      reinterpret_cast<IsFramebuffer>(eglGetProcAddress("glIsFramebufferOES"));
  // An extension entry point may be absent at run time; stopping here avoids a call through a null
  // pointer.
  ASSERT_NE(isFramebuffer, nullptr);
  SharedPtr<RenderTexture2D> target = createRenderTexture2D(16, 16, TICS_R8G8B8A8);
  const GLuint texture = target->mName, framebuffer = target->mFramebuffer;
  ASSERT_TRUE(glIsTexture(texture));
  ASSERT_TRUE(isFramebuffer(framebuffer));

  target->reinitWithSize(64, 32, TICS_R8G8B8A8);
  EXPECT_EQ(target->mTextureSize[0], 64);
  // If GL handed out the old names again, the checks below would look at the new objects, so the
  // test stops unless both names changed.
  ASSERT_NE(target->mName, texture);
  ASSERT_NE(target->mFramebuffer, framebuffer);
  EXPECT_FALSE(glIsTexture(texture));
  EXPECT_FALSE(isFramebuffer(framebuffer));
  EXPECT_TRUE(glIsTexture(target->mName));
  EXPECT_TRUE(isFramebuffer(target->mFramebuffer));
}

TEST_F(RenderTexture2DTest, DrawnIntoReadBackAndStateRestored) {
  SharedPtr<RenderTexture2D> outer = createRenderTexture2D(32, 32, TICS_R8G8B8A8);
  SharedPtr<RenderTexture2D> inner = createRenderTexture2D(16, 16, TICS_R5G6B5);
  EXPECT_EQ(inner->mSettings.colorspace, TICS_R5G6B5);
  EXPECT_TRUE(inner->mSettings.reload);

  GraphicsGL::setViewport(0, 0, kWidth, kHeight);
  // Neither matrix is the identity, so a restore that merely loaded identities would fail the
  // comparison at the end.
  const GLfloat projection[16] = {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, 0.1f, 0.2f, 0, 1};
  const GLfloat modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 0, 1};
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(modelView);

  // Nested: the outer target is bound when the inner one saves and restores.
  outer->bind();
  outer->setViewport();
  // Blue in the outer target and red in the inner one tell them apart: blue gone from the outer
  // texture means the quad really covered it.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  inner->bind();
  inner->setViewport();
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  inner->unbind();
  // Unbinding the inner target has to return to the outer one and its 32 wide viewport, not to the
  // screen.
  EXPECT_EQ(GraphicsGL::getState().mFramebuffer, int(outer->mFramebuffer));
  EXPECT_EQ(GraphicsGL::getState().mViewport[2], 32);
  drawTexturedQuad(inner->mName, inner->mMaxUV.x, inner->mMaxUV.y);  // loads its own matrices
  outer->unbind();

  EXPECT_EQ(GraphicsGL::getState().mFramebuffer, 0);
  // GraphicsGL answers from its own record, so GL is asked as well; the two could disagree.
  GLint boundFramebuffer = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &boundFramebuffer);
  EXPECT_EQ(boundFramebuffer, 0);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kWidth);
  EXPECT_EQ(viewport[3], kHeight);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  expectMatrix(GL_PROJECTION_MATRIX, projection);
  expectMatrix(GL_MODELVIEW_MATRIX, modelView);

  // The outer texture now holds the inner one's red; show it on screen.
  RGBA content = readTexture(outer->mName, 32, 32);
  EXPECT_EQ(content.at(16, 16)[0], 255);
  EXPECT_EQ(content.at(16, 16)[2], 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  drawTexturedQuad(outer->mName, outer->mMaxUV.x, outer->mMaxUV.y);
  EXPECT_TRUE(ZelvoTest::imagesMatch(readBack(), ZelvoTest::solidImage(kWidth, kHeight, 255, 0, 0)));
}

TEST_F(RenderTexture2DTest, SolidColourProgrammaticTexture) {
  SharedPtr<Texture> red =
      createProgrammaticSolidColorTexture2D("swatch", 8, 8, Color(255, 0, 0, 255), TICS_R8G8B8A8);
  EXPECT_EQ(red->mType, TT_PROGRAMMATIC);
  EXPECT_EQ(red->mTextureSize[0], 8);
  EXPECT_FLOAT_EQ(red->mMaxUV.x, 1);
  EXPECT_FLOAT_EQ(red->mMaxUV.y, 1);
  RGBA gpu = readTexture(red->mName, 8, 8);
  EXPECT_EQ(gpu.at(7, 7)[0], 255);
  EXPECT_EQ(gpu.at(7, 7)[1], 0);

  // One pixel short of the 8 x 8 = 64 needed. The pixels are green, so an accepted upload would
  // turn the red channel to 0.
  SharedPtr<std::vector<Color> > tooShort(new std::vector<Color>(63, Color(0, 255, 0, 255)));
  red->setData(tooShort);
  EXPECT_EQ(readTexture(red->mName, 8, 8).at(3, 3)[0], 255) << "wrong-sized pixels are refused";
  EXPECT_EQ(red->mData->size(), 64u);

  // After a lost context the kept pixels rebuild the texture.
  red->invalidate();
  red->reload(mRecorder.load(), FileManager::PP_TryPlatformTags);
  ASSERT_EQ(mRecorder.loads.size(), 1u);
  EXPECT_EQ(mRecorder.loads[0].result, 1);
  ASSERT_NE(red->mName, Texture::NO_TEXTURE);
  EXPECT_EQ(readTexture(red->mName, 8, 8).at(0, 0)[0], 255);
}

TEST_F(RenderTexture2DTest, ErrorTextureIsTheCheckerboard) {
  SharedPtr<Texture> error = manager()->getErrorTexture();
  ASSERT_TRUE(error);
  // The singleton may have been made under an earlier context: build one here the same way.
  manager()->_createErrorTexture();
  error = manager()->getErrorTexture();
  EXPECT_EQ(error->getFileName(), "ERROR_TEX");
  RGBA gpu = readTexture(error->mName, 8, 8);
  const unsigned char first[4] = {255, 26, 85, 255}, second[4] = {255, 25, 255, 255};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      // Squares are 2 x 2 texels: row 0, column 0 gives 0 == 0 and the first colour, row 0, column
      // 2 gives 0 against 1 and the second, row 2, column 2 the first again.
      const unsigned char* expected = ((i / 2) % 2 == (j / 2) % 2) ? first : second;
      ASSERT_EQ(std::memcmp(gpu.at(j, i), expected, 4), 0) << "row " << i << " column " << j;
    }
}
