/*
 * Checks that GraphicsGL's record of the GL state saves calls without drifting away from GL.
 * GLCalls counts what the setters send, and glGet queries on a real context tell what GL holds, so
 * a test can compare both sides. A repeated value is expected to cost nothing, with texture binds,
 * texturing and the texture environment recorded for each unit. Counting starts before the calls
 * to be measured, and it can also keep them from GL. Buffer uploads, error logging and the
 * extension list are tested the same way, through counts, GL queries and captured log text.
 */
#include "Graphics/GraphicsGL.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "GLTestFixture.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GLFunctions.h"
#include "Utilities/Logger.h"

namespace {

using Orvane::GLCalls;
namespace GraphicsGL = Orvane::GraphicsGL;

class GraphicsGLTest : public ZelvoTest::GraphicsGLTestBase {};

GLint glInteger(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// Reads the environment of the active texture unit only, so the unit has to be chosen first.
GLint texEnv(GLenum name) {
  GLint value = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
  return value;
}

struct RedundantCase {
  const char* name;
  std::function<void()> change;
  // A pointer to a member picks the count that a row checks, which lets one loop serve all the
  // setters.
  unsigned GLCalls::Counts::*counter;
};

TEST_F(GraphicsGLTest, EverySetterReachesGLOnceForTheSameValue) {
  const RedundantCase cases[] = {
      {"blending", [] { GraphicsGL::setBlending(true); }, &GLCalls::Counts::capabilities},
      {"texturing", [] { GraphicsGL::setTextureEnabled(true); }, &GLCalls::Counts::capabilities},
      {"bind", [] { GraphicsGL::bindTexture(3); }, &GLCalls::Counts::textureBinds},
      {"unit", [] { GraphicsGL::setActiveTexture(1); }, &GLCalls::Counts::activeTextures},
      {"vertex array", [] { GraphicsGL::enableVertexClientState(); }, &GLCalls::Counts::clientStates},
      {"texcoord array", [] { GraphicsGL::enableTextureClientState(); }, &GLCalls::Counts::clientStates},
      {"colour array", [] { GraphicsGL::enableColorClientState(); }, &GLCalls::Counts::clientStates},
      {"viewport", [] { GraphicsGL::setViewport(1, 2, 30, 40); }, &GLCalls::Counts::viewports},
      {"framebuffer", [] { GraphicsGL::bindFramebuffer(5); }, &GLCalls::Counts::framebufferBinds},
      {"blend pair", [] { GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE); },
       &GLCalls::Counts::blendFuncs},
  };
  for (const RedundantCase& c : cases) {
    // Without the reset, a value left by the row before could make this row's first change look
    // redundant, and its count would be 0.
    GraphicsGL::resetState();
    GLCalls::beginCounting();
    c.change();
    // The count is read between the two equal changes: 1 shows that the first reached GL, and the
    // same 1 afterwards shows that the second was dropped.
    const unsigned first = GLCalls::counts().*c.counter;
    c.change();
    EXPECT_EQ(first, 1u) << c.name;
    EXPECT_EQ(GLCalls::counts().*c.counter, 1u) << c.name;
    GLCalls::endCounting();
  }
}

TEST_F(GraphicsGLTest, TurningBlendingOffKeepsTheCachedFactors) {
  GLCalls::beginCounting();
  GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Switching off ignores the pair passed along with it. The record keeps the factors GL still
  // has, so switching on again with those needs no second glBlendFunc call.
  GraphicsGL::setAlphaBlending(false, GL_SRC_ALPHA, GL_ONE);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(GraphicsGL::getState().mBlendSrc, unsigned(GL_ONE));
  EXPECT_EQ(GraphicsGL::getState().mBlendDst, unsigned(GL_ONE_MINUS_SRC_ALPHA));
  GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(GLCalls::counts().blendFuncs, 1u);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(glInteger(GL_BLEND_SRC), GL_ONE);
  EXPECT_EQ(glInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(GraphicsGLTest, TextureStateIsCachedPerUnit) {
  GLuint names[2];
  glGenTextures(2, names);
  GLCalls::beginCounting();
  GraphicsGL::bindTexture(names[0]);
  GraphicsGL::setTextureEnabled(true);
  GraphicsGL::setActiveTexture(1);
  GraphicsGL::bindTexture(names[0]);
  GraphicsGL::setTextureEnabled(true);
  GraphicsGL::bindTexture(names[1]);
  GraphicsGL::setActiveTexture(0);
  GraphicsGL::bindTexture(names[0]);
  // Three binds go out: names[0] on unit 0, then names[0] and names[1] on unit 1. The last call
  // repeats what unit 0 already has and is dropped. A single record for both units would send it
  // again. Texturing is switched on once for each unit, which makes 2.
  EXPECT_EQ(GLCalls::counts().textureBinds, 3u);
  EXPECT_EQ(GLCalls::counts().capabilities, 2u);

  // GL agrees with the record on both units.
  EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), GLint(names[0]));
  EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  EXPECT_EQ(glInteger(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0);
  // This goes to GL directly, past the record, which still says unit 0. Unit 0 must be made active
  // again below, or the two would disagree.
  glActiveTexture(GL_TEXTURE1);
  EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), GLint(names[1]));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  glActiveTexture(GL_TEXTURE0);
  glDeleteTextures(2, names);
}

TEST_F(GraphicsGLTest, AdditiveEnvironmentIsElevenCallsOnceBlendIsOneAndUnknownModesModulate) {
  GLCalls::beginCounting();
  GraphicsGL::setTextureEnvironmentMode(Orvane::VCBM_ADD);
  GraphicsGL::setTextureEnvironmentMode(Orvane::VCBM_ADD);
  // The additive mode takes eleven calls to set up, and asking for it a second time adds none.
  EXPECT_EQ(GLCalls::counts().texEnvs, 11u);
  EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), GL_COMBINE);
  EXPECT_EQ(texEnv(GL_COMBINE_RGB), GL_ADD);
  EXPECT_EQ(texEnv(GL_COMBINE_ALPHA), GL_MODULATE);
  EXPECT_EQ(texEnv(GL_SRC1_RGB), GL_TEXTURE);
  EXPECT_EQ(texEnv(GL_OPERAND1_ALPHA), GL_SRC_ALPHA);

  // The other unit has its own environment.
  GraphicsGL::setActiveTexture(1);
  GraphicsGL::setTextureEnvironmentMode(Orvane::VCBM_MODULATE);
  // Unit 1 still modulates from the start, so this request costs nothing, although unit 0 was
  // changed to adding.
  EXPECT_EQ(GLCalls::counts().texEnvs, 11u);

  GraphicsGL::setActiveTexture(0);
  // 3 is none of the modes used here and falls back to modulating with one call, the twelfth. It
  // is recorded as modulate too, so the next request is dropped.
  GraphicsGL::setTextureEnvironmentMode(static_cast<Orvane::VertexColorBlendMode>(3));
  GraphicsGL::setTextureEnvironmentMode(Orvane::VCBM_MODULATE);
  EXPECT_EQ(GLCalls::counts().texEnvs, 12u);
  EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), GL_MODULATE);

  GraphicsGL::setTextureEnvironmentMode(Orvane::VCBM_BLEND);
  GraphicsGL::setTextureEnvironmentMode(Orvane::VCBM_BLEND);
  EXPECT_EQ(GLCalls::counts().texEnvs, 13u);
  EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), GL_BLEND);
  GraphicsGL::setTextureEnvironmentMode(Orvane::VCBM_MODULATE);
  EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), GL_MODULATE);
}

TEST_F(GraphicsGLTest, AForgottenFramebufferIsAlwaysBound) {
  GLuint framebuffer = 0;
  Orvane::GLFunctions::genFramebuffers(1, &framebuffer);
  // The record now holds this framebuffer. The direct bind of 0 below makes that record stale, and
  // setting it to -1, which matches no framebuffer, forces the next bind through.
  GraphicsGL::bindFramebuffer(int(framebuffer));
  Orvane::GLFunctions::bindFramebuffer(GL_FRAMEBUFFER_OES, 0);  // as if the context had been suspended
  GraphicsGL::getState().mFramebuffer = -1;

  GLCalls::beginCounting();
  GraphicsGL::bindFramebuffer(int(framebuffer));
  EXPECT_EQ(GLCalls::counts().framebufferBinds, 1u);
  EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_OES), GLint(framebuffer));
  GraphicsGL::getState().mFramebuffer = -1;
  GraphicsGL::bindFramebuffer(0);
  GraphicsGL::bindFramebuffer(0);
  // Counted from beginCounting: one bind for the framebuffer and one for 0 after the record was
  // forgotten again. The repeated 0 is dropped.
  EXPECT_EQ(GLCalls::counts().framebufferBinds, 2u);
  EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_OES), 0);
  Orvane::GLFunctions::deleteFramebuffers(1, &framebuffer);
}

TEST_F(GraphicsGLTest, CountingWithoutForwardingLeavesGLAlone) {
  GLCalls::beginCounting(false);
  GraphicsGL::setBlending(true);
  GraphicsGL::setViewport(0, 0, 8, 8);
  // Both changes are counted, yet GL still has blending off and the viewport width it had before.
  EXPECT_EQ(GLCalls::counts().stateChanges, 2u);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kWidth);
}

TEST_F(GraphicsGLTest, BufferUploadsAreCountedWithTheirBytesAndReachTheBuffer) {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const float data[6] = {1, 2, 3, 4, 5, 6};
  GLCalls::beginCounting();
  GLCalls::bufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_DYNAMIC_DRAW);
  // Six floats are 24 bytes, and from offset 8 they end at 32, within the 64 reserved. The first
  // upload counts its 64 bytes although it passes no data, so the total is 88.
  GLCalls::bufferSubData(GL_ARRAY_BUFFER, 8, sizeof(data), data);
  EXPECT_EQ(GLCalls::counts().bufferUploads, 2u);
  EXPECT_EQ(GLCalls::counts().bytesUploaded, 64u + sizeof(data));
  // Uploads have counts of their own and must not add to the state changes.
  EXPECT_EQ(GLCalls::counts().stateChanges, 0u);
  GLCalls::endCounting();
  GLint size = 0;
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  EXPECT_EQ(size, 64);
  // Without forwarding nothing reaches the buffer.
  GLCalls::beginCounting(false);
  GLCalls::bufferData(GL_ARRAY_BUFFER, 128, nullptr, GL_DYNAMIC_DRAW);
  GLCalls::endCounting();
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  EXPECT_EQ(size, 64);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDeleteBuffers(1, &buffer);
}

TEST_F(GraphicsGLTest, ErrorsAreNamedLoggedAndReturned) {
  // The messages are logged as DEBUG, so the lowest severity has to be let through for the capture
  // to see them.
  Orvane::Logger::mMinimalSeverityToLog = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(GraphicsGL::checkForError(), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  glEnable(0x1234);  // not a capability
  testing::internal::CaptureStderr();
  // GL_INVALID_ENUM is 0x500, the number shown in brackets in the log. The error is returned as
  // well as logged.
  EXPECT_EQ(GraphicsGL::checkForError(), unsigned(GL_INVALID_ENUM));
  const std::string log = testing::internal::GetCapturedStderr();
  const std::string row(90, '#');
  EXPECT_EQ(log, "[Orvane] DEBUG:" + row +
                     "\n[Orvane] DEBUG:OpenGL error: Invalid enum [500]\n[Orvane] DEBUG:" + row + "\n");
  // Reading an error clears it in GL, so checkForError leaves none behind for a later check.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The extensions are read and logged once per process, so the first reading runs in a process
// of its own; it prints what it found for the parent to match.
TEST_F(GraphicsGLTest, ExtensionsAreFoundAsWholeWordsAndLogged) {
  // In this style the child starts the test program afresh instead of carrying on from a copy of
  // the parent, so the extensions have not been read there yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child's stderr is matched against the pattern, so the child ends its capture before it
  // prints. The pattern uses (.|\n)* to cross lines, and it also fixes the order: extension names
  // first, then mapped buffers, then RTT support.
  EXPECT_EXIT(
      {
        Orvane::Logger::mMinimalSeverityToLog = 0;
        testing::internal::CaptureStderr();
        const GraphicsGL::Extensions& extensions = GraphicsGL::getExtensions();
        const std::string log = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        GraphicsGL::getExtensions();
        const std::string again = testing::internal::GetCapturedStderr();
        // Mesa's ES 1.1 offers both.
        std::fprintf(stderr, "framebuffer objects %d, mapped buffers %d, read again silently %d\n%s",
                     int(extensions.mFramebufferObject), int(extensions.mMapBuffer), int(again.empty()),
                     log.c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "framebuffer objects 1, mapped buffers 1, read again silently 1\n(.|\n)*"
      "\\[Orvane\\] DEBUG:GL_OES_framebuffer_object\n(.|\n)*got mapped buffers\\.\n(.|\n)*"
      "got RTT support\\.\n");
}

}  // namespace
