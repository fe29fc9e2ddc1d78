// A headless GL test whose state cache starts from a fresh context, with the small GL helpers the
// graphics tests share: a screen-space projection and textures made straight in GL.
#pragma once

#include <GLES/gl.h>

#include <vector>

#include "GLTestSupport.h"
#include "Graphics/Color.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"

namespace ZelvoTest {

class GraphicsGLTestBase : public HeadlessGLTest {
protected:
  void SetUp() override {
    HeadlessGLTest::SetUp();
    Orvane::GraphicsGL::resetState();
    Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    Orvane::GLCalls::endCounting();
    HeadlessGLTest::TearDown();
  }

  // Origin top left, y down, one unit per pixel; z = 0 is inside the clip volume.
  static void screenProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  // A texture of width x height texels given top row first, nearest filtering.
  static GLuint makeTexture(int width, int height, const std::vector<Orvane::Color>& texels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Bound behind the cache's back: tell the cache so the next bind is not skipped wrongly.
    Orvane::GraphicsGL::State& state = Orvane::GraphicsGL::getState();
    state.mTextures[state.mActiveTexture].mBoundTexture = name;
    return name;
  }

  static const uint8_t* pixel(const Image& image, int x, int y) { return image.at(x, y); }
};

// True when the pixel is within tolerance of the colour.
inline ::testing::AssertionResult pixelIs(const Image& image, int x, int y, const Orvane::Color& c,
                                          int tolerance = 2) {
  const uint8_t* p = image.at(x, y);
  const int expected[4] = {c.r, c.g, c.b, c.a};
  for (int i = 0; i < 4; ++i)
    if (std::abs(int(p[i]) - expected[i]) > tolerance)
      return ::testing::AssertionFailure()
             << "pixel (" << x << ", " << y << ") is " << int(p[0]) << " " << int(p[1]) << " " << int(p[2])
             << " " << int(p[3]) << ", expected " << int(c.r) << " " << int(c.g) << " " << int(c.b) << " "
             << int(c.a);
  return ::testing::AssertionSuccess();
}

}  // namespace ZelvoTest
