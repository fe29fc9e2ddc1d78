/*
 * Checks that the headless context offers the GL version, extensions and vertex array functions
 * the engine uses, that a drawn quad reads back on the expected pixels, and that the image
 * comparison itself tells images apart. The first two tests run on the headless GL fixture, while
 * the comparison test works on images built in memory and needs no context.
 */
#include <GLES/gl.h>

#include <string>

#include "GLTestSupport.h"
#include "Graphics/GLFunctions.h"

namespace {

class HeadlessContextTest : public ZelvoTest::HeadlessGLTest {};

TEST_F(HeadlessContextTest, IsOpenGLES11WithTheExtensionsTheEngineNeeds) {
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(version.rfind("OpenGL ES-CM 1.1", 0), 0u) << version;
  const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  for (const char* name : {"GL_OES_framebuffer_object", "GL_OES_vertex_array_object", "GL_OES_point_sprite"})
    EXPECT_NE(extensions.find(name), std::string::npos) << name;
  EXPECT_TRUE(Orvane::GLFunctions::isLoaded());
  EXPECT_NE(Orvane::GLFunctions::genVertexArrays, nullptr);
}

TEST_F(HeadlessContextTest, ColouredQuadReadsBackWhereItWasDrawn) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Screen space: origin top left, y down.
  glOrthof(0, kWidth, kHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Corners in strip order: top left, top right, bottom left, bottom right.
  const GLfloat quad[] = {8, 4, 40, 4, 8, 20, 40, 20};
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, quad);
  glColor4f(1, 0.5f, 0, 1);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableClientState(GL_VERTEX_ARRAY);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  ZelvoTest::Image expected = ZelvoTest::solidImage(kWidth, kHeight, 0, 0, 0);
  // The upper bounds are exclusive: pixel 39 has its centre at 39.5, inside the quad, and pixel 40
  // lies outside.
  for (int y = 4; y < 20; ++y)
    for (int x = 8; x < 40; ++x) {
      uint8_t* p = expected.at(x, y);
      p[0] = 255;
      p[1] = 128;
    }
  ZelvoTest::ImageCompareOptions options;
  // Green 0.5 is 127.5 in eight bits, so 127 and 128 are both right.
  options.channelTolerance = 1;
  EXPECT_TRUE(ZelvoTest::imagesMatch(readBack(), expected, options));
}

TEST(ImageCompare, ReportsSizeAndPixelDifferencesAndHonoursTheShare) {
  const ZelvoTest::Image black = ZelvoTest::solidImage(10, 10, 0, 0, 0);
  ZelvoTest::Image oneOff = black;
  oneOff.at(3, 3)[1] = 200;
  EXPECT_FALSE(ZelvoTest::imagesMatch(ZelvoTest::solidImage(10, 9, 0, 0, 0), black));
  EXPECT_FALSE(ZelvoTest::imagesMatch(oneOff, black, {}, "expected-failure"));
  ZelvoTest::ImageCompareOptions lenient;
  // One pixel of 100 differs, a share of exactly 0.01, so the limit itself still passes.
  lenient.allowedDifferentShare = 0.01;
  EXPECT_TRUE(ZelvoTest::imagesMatch(oneOff, black, lenient));
  lenient.allowedDifferentShare = 0;
  lenient.channelTolerance = 200;
  EXPECT_TRUE(ZelvoTest::imagesMatch(oneOff, black, lenient));
}

}  // namespace
