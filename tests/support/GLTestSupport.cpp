/*
 * Keeps headless GL tests apart from one another and judges what they draw. A fixture asks for a
 * context of its size before each test; one context per size is kept for the whole program, so the
 * GL state is put back to its defaults step by step instead of starting anew, and the order of
 * those steps matters. After the test the fixture empties the texture manager, whose textures
 * belong to that test. The image helpers draw, read back and compare pixels, and name their output
 * after the running test.
 */
#include "GLTestSupport.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

#include "Graphics/GLFunctions.h"
#include "Graphics/Textures/TextureManager.h"
#include "TestPaths.h"

namespace ZelvoTest {

namespace {

void resetMatrixStack(GLenum mode, GLenum depthQuery) {
  glMatrixMode(mode);
  GLint depth = 1;
  glGetIntegerv(depthQuery, &depth);
  // The bottom matrix cannot be popped (GL reports a stack underflow), so a depth of 3 gives two
  // pops and the identity then replaces the one left.
  for (; depth > 1; --depth) glPopMatrix();
  glLoadIdentity();
}

// Both selectors are needed: glActiveTexture steers the bindings, environment and matrix,
// glClientActiveTexture the coordinate array. Both stay on this unit afterwards, so the order in
// which the caller walks the units decides which one ends up active.
void resetTextureUnit(GLenum unit) {
  glActiveTexture(unit);
  glClientActiveTexture(unit);
  glDisable(GL_TEXTURE_2D);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(4, GL_FLOAT, 0, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glMultiTexCoord4f(unit, 0, 0, 0, 1);
  const GLfloat zero[4] = {0, 0, 0, 0};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, zero);
  // Name and value pairs for the texture environment, held as GLint because the values go to
  // glTexEnvi as such; the names are cast back in the loop. Sources 0, 1 and 2 start as texture,
  // previous and constant, and the third colour operand is the only one that starts from alpha.
  const GLint env[][2] = {{GL_TEXTURE_ENV_MODE, GL_MODULATE}, {GL_COMBINE_RGB, GL_MODULATE},
                          {GL_COMBINE_ALPHA, GL_MODULATE},    {GL_SRC0_RGB, GL_TEXTURE},
                          {GL_SRC1_RGB, GL_PREVIOUS},         {GL_SRC2_RGB, GL_CONSTANT},
                          {GL_SRC0_ALPHA, GL_TEXTURE},        {GL_SRC1_ALPHA, GL_PREVIOUS},
                          {GL_SRC2_ALPHA, GL_CONSTANT},       {GL_OPERAND0_RGB, GL_SRC_COLOR},
                          {GL_OPERAND1_RGB, GL_SRC_COLOR},    {GL_OPERAND2_RGB, GL_SRC_ALPHA},
                          {GL_OPERAND0_ALPHA, GL_SRC_ALPHA},  {GL_OPERAND1_ALPHA, GL_SRC_ALPHA},
                          {GL_OPERAND2_ALPHA, GL_SRC_ALPHA},  {GL_RGB_SCALE, 1},
                          {GL_ALPHA_SCALE, 1}};
  for (const auto& e : env) glTexEnvi(GL_TEXTURE_ENV, GLenum(e[0]), e[1]);
  glTexEnvi(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, GL_FALSE);
  // The texture matrix of the active unit.
  resetMatrixStack(GL_TEXTURE, GL_TEXTURE_STACK_DEPTH);
}

void resetLighting() {
  const GLfloat black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1}, ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1}, position[4] = {0, 0, 1, 0}, direction[3] = {0, 0, -1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0);
  // Eight is the least that ES 1.1 guarantees, and it stands if the query writes nothing.
  GLint lights = 8;
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  for (GLint i = 0; i < lights; ++i) {
    const GLenum light = GLenum(GL_LIGHT0 + i);
    glDisable(light);
    glLightfv(light, GL_AMBIENT, black);
    // Light 0 alone starts with white diffuse and specular light; the others start black, so
    // enabling one of them adds nothing until a test gives it a colour.
    glLightfv(light, GL_DIFFUSE, i == 0 ? white : black);
    glLightfv(light, GL_SPECULAR, i == 0 ? white : black);
    // With w at 0 this is a direction along +z, not a place. GL transforms it by the model-view
    // matrix at the time of this call, so calling this function under another matrix would store a
    // turned light.
    glLightfv(light, GL_POSITION, position);
    glLightfv(light, GL_SPOT_DIRECTION, direction);
    glLightf(light, GL_SPOT_EXPONENT, 0);
    // 180 is the special value for light in all directions; other cutoffs must lie within 0 to 90.
    glLightf(light, GL_SPOT_CUTOFF, 180);
    glLightf(light, GL_CONSTANT_ATTENUATION, 1);
    glLightf(light, GL_LINEAR_ATTENUATION, 0);
    glLightf(light, GL_QUADRATIC_ATTENUATION, 0);
  }
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
}

// What a new OpenGL ES 1.1 context starts with, so that no test sees another's state.
void restoreInitialState(int width, int height) {
  // The extension pointers may be null, hence the tests. Framebuffer 0 has to be bound before the
  // clear at the end, or that clear would land in a framebuffer object a test left bound.
  if (Orvane::GLFunctions::bindFramebuffer) Orvane::GLFunctions::bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
  if (Orvane::GLFunctions::bindRenderbuffer) Orvane::GLFunctions::bindRenderbuffer(GL_RENDERBUFFER_OES, 0);
  // This comes before the array resets below: with a test's vertex array object still bound, they
  // would change that object and not the default one.
  if (Orvane::GLFunctions::bindVertexArray) Orvane::GLFunctions::bindVertexArray(0);
  // With a buffer still bound, the null pointers set further down would be recorded as offset 0
  // into it.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

  const GLenum offByDefault[] = {GL_ALPHA_TEST,     GL_BLEND,           GL_COLOR_LOGIC_OP,
                                 GL_COLOR_MATERIAL, GL_CULL_FACE,       GL_DEPTH_TEST,
                                 GL_FOG,            GL_LIGHTING,        GL_LINE_SMOOTH,
                                 GL_NORMALIZE,      GL_POINT_SMOOTH,    GL_POINT_SPRITE_OES,
                                 GL_POLYGON_OFFSET_FILL, GL_RESCALE_NORMAL, GL_SAMPLE_ALPHA_TO_COVERAGE,
                                 GL_SAMPLE_ALPHA_TO_ONE, GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST,
                                 GL_STENCIL_TEST};
  for (const GLenum capability : offByDefault) glDisable(capability);
  // Dithering and multisampling are the two capabilities that start enabled.
  glEnable(GL_DITHER);
  glEnable(GL_MULTISAMPLE);
  GLint planes = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  // Plane equations go through the inverse of the model-view matrix, but zeros stay zeros, so this
  // need not wait for the matrix reset.
  const GLfloat noPlane[4] = {0, 0, 0, 0};
  for (GLint i = 0; i < planes; ++i) {
    glDisable(GLenum(GL_CLIP_PLANE0 + i));
    glClipPlanef(GLenum(GL_CLIP_PLANE0 + i), noPlane);
  }

  const GLenum arrays[] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_POINT_SIZE_ARRAY_OES};
  for (const GLenum array : arrays) glDisableClientState(array);
  glVertexPointer(4, GL_FLOAT, 0, nullptr);
  glNormalPointer(GL_FLOAT, 0, nullptr);
  glColorPointer(4, GL_FLOAT, 0, nullptr);
  GLint units = 1;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  // Counts down so that unit 0 comes last and stays the active one, as in a new context: with 4
  // units the order is 3, 2, 1, 0.
  for (GLint i = units - 1; i >= 0; --i) resetTextureUnit(GLenum(GL_TEXTURE0 + i));

  resetMatrixStack(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH);
  // The model-view stack goes last because each reset leaves its own matrix mode selected, and
  // GL_MODELVIEW is the initial one.
  resetMatrixStack(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH);
  // Lights take their positions through the model-view matrix, the identity now.
  resetLighting();

  glColor4f(1, 1, 1, 1);
  glNormal3f(0, 0, 1);
  glPointSize(1);
  glLineWidth(1);
  const GLfloat attenuation[3] = {1, 0, 0};
  GLfloat sizeRange[2] = {1, 1};
  glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, sizeRange);
  glPointParameterf(GL_POINT_SIZE_MIN, 0);
  // The largest point size starts at what the implementation supports, so it is queried rather
  // than written as a constant.
  glPointParameterf(GL_POINT_SIZE_MAX, sizeRange[1]);
  glPointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 1);
  glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
  const GLfloat noFog[4] = {0, 0, 0, 0};
  glFogf(GL_FOG_MODE, GL_EXP);
  glFogf(GL_FOG_DENSITY, 1);
  glFogf(GL_FOG_START, 0);
  glFogf(GL_FOG_END, 1);
  glFogfv(GL_FOG_COLOR, noFog);

  glViewport(0, 0, width, height);
  glScissor(0, 0, width, height);
  glDepthRangef(0, 1);
  glBlendFunc(GL_ONE, GL_ZERO);
  glAlphaFunc(GL_ALWAYS, 0);
  glDepthFunc(GL_LESS);
  glStencilFunc(GL_ALWAYS, 0, ~0u);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glLogicOp(GL_COPY);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glPolygonOffset(0, 0);
  glShadeModel(GL_SMOOTH);
  glSampleCoverage(1, GL_FALSE);
  const GLenum hints[] = {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT,
                          GL_FOG_HINT, GL_GENERATE_MIPMAP_HINT};
  for (const GLenum hint : hints) glHint(hint, GL_DONT_CARE);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

  // A new surface holds zeros; the masks and clear values go back to theirs after.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // glClear obeys the write masks and the scissor test. The scissor test is off by now, and a mask
  // left closed by a test would keep old contents in its buffer.
  glDepthMask(GL_TRUE);
  glStencilMask(~0u);
  glClearColor(0, 0, 0, 0);
  glClearDepthf(1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // Several error flags can be pending, so they are read until none is left; otherwise a test that
  // checks glGetError would see one raised before it began.
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

ZelvoPlatform::HeadlessContext* freshTestContext(int width, int height, std::string& error) {
  // Never destroyed: the display goes at exit and takes its contexts with it.
  static auto* contexts = new std::map<std::pair<int, int>, ZelvoPlatform::HeadlessContext>();
  // Indexing adds an entry for a size not seen before. Map entries do not move when others are
  // added, so pointers handed out earlier stay valid.
  ZelvoPlatform::HeadlessContext& context = (*contexts)[{width, height}];
  // A test may have made another context current (or released this one) since.
  if (!context.makeCurrent() && !context.create(width, height)) {
    error = context.error();
    return nullptr;
  }
  // Has to come before the reset, which calls through the pointers it loads.
  if (!Orvane::GLFunctions::load(&ZelvoPlatform::HeadlessContext::procAddress)) {
    error = "GL extension entry points missing";
    return nullptr;
  }
  restoreInitialState(width, height);
  return &context;
}

void HeadlessGLTest::SetUp() {
  std::string error;
  mContext = freshTestContext(kWidth, kHeight, error);
  // A failed ASSERT returns from SetUp, so the texture manager is not touched when there is no
  // context.
  ASSERT_NE(mContext, nullptr) << error;
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  if (!textures->mErrorTexture) textures->_createErrorTexture();
}

// The texture manager lives as long as the process, the textures it holds no longer than this
// context: they go with it, so that the next test loads its own.
void HeadlessGLTest::TearDown() {
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  textures->mTextures.clear();
  textures->mPendingSubtextures.clear();
  textures->mLoadedAtlases.clear();
  textures->mTextureToAtlas.clear();
  textures->mAtlasCallbacks.clear();
  // An empty pointer here is what makes the next SetUp create the error texture again in its own
  // context.
  textures->mErrorTexture = Orvane::SharedPtr<Orvane::Texture>();
}

Image HeadlessGLTest::readBack() const {
  return ZelvoPlatform::readFramebuffer(0, 0, kWidth, kHeight);
}

// Pixels that draw leaves alone come back as opaque black, since the clear sets alpha to 1. The
// size only bounds the read-back; viewport and projection are whatever the caller has set.
Image drawnFrame(int width, int height, const std::function<void()>& draw) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw();
  return ZelvoPlatform::readFramebuffer(0, 0, width, height);
}

Image solidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Image image(width, height);
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = r;
    image.pixels[i + 1] = g;
    image.pixels[i + 2] = b;
    image.pixels[i + 3] = a;
  }
  return image;
}

namespace {
std::string currentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr) return "no-test";
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterised tests have slashes in their names, which would be read as folders:
  // "Sizes/Blit.Draws/0" becomes "Sizes_Blit.Draws_0".
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}
}  // namespace

// A folder of the case's name and the process's id: another process running the same case (a
// hand run beside ctest) has its own and cannot delete one this process still writes in. The
// folders of the case left by processes that have ended are cleared, so that they do not pile up.
std::string testOutputDir() {
  namespace fs = std::filesystem;
  const std::string root = ZELVO_TEST_OUTPUT_DIR;
  // The closing dot keeps a case from matching a longer name: "Blit.Draw." does not match the
  // folder "Blit.Draw2.123".
  const std::string prefix = currentTestName() + ".";
  const std::string dir = root + "/" + prefix + std::to_string(getpid());
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string pid = name.substr(prefix.size());
    // Only a purely numeric ending counts as a process id; anything else with this prefix is left
    // alone.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ignored;
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone means it is
    // gone; a refusal for lack of permission means it still runs, so its folder stays.
    if (kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH) fs::remove_all(it->path(), ignored);
  }
  // Clears this process's own folder too, so a second call within the same test discards what the
  // first one's files held.
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir;
}

::testing::AssertionResult imagesMatch(const Image& actual, const Image& expected,
                                       const ImageCompareOptions& options, const std::string& name) {
  if (actual.width != expected.width || actual.height != expected.height)
    return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                         << expected.width << "x" << expected.height;
  Image diff(actual.width, actual.height);
  size_t different = 0;
  int worst = 0;
  for (size_t i = 0; i < actual.pixels.size(); i += 4) {
    int pixelWorst = 0;
    // A pixel is judged by its worst channel, alpha included. With a tolerance of 2, (10, 10, 10,
    // 255) against (12, 13, 10, 255) gives 3 and counts as different.
    for (int c = 0; c < 4; ++c)
      pixelWorst = std::max(pixelWorst, std::abs(int(actual.pixels[i + c]) - int(expected.pixels[i + c])));
    worst = std::max(worst, pixelWorst);
    const bool off = pixelWorst > options.channelTolerance;
    different += off ? 1 : 0;
    // The diff shows differing pixels in pure red over the actual image at a quarter of its
    // brightness, where 200 becomes 50.
    diff.pixels[i] = off ? 255 : actual.pixels[i] / 4;
    diff.pixels[i + 1] = off ? 0 : actual.pixels[i + 1] / 4;
    diff.pixels[i + 2] = off ? 0 : actual.pixels[i + 2] / 4;
    diff.pixels[i + 3] = 255;
  }
  const size_t total = actual.pixels.size() / 4;
  const double share = total ? double(different) / total : 0.0;
  // The limit itself still passes. For 64x64 pixels and an allowed share of 0.01, 40 of 4096 pass
  // and 41 (about 0.01001) fail; two empty images count as a share of 0.
  if (share <= options.allowedDifferentShare) return ::testing::AssertionSuccess();
  // The images go straight into the output root, so they survive the clearing of the per-process
  // folders and a later failure of the same name overwrites them.
  const std::string base =
      std::string(ZELVO_TEST_OUTPUT_DIR) + "/" + currentTestName() + (name.empty() ? "" : "-" + name);
  ZelvoPlatform::writePNG(base + "-actual.png", actual);
  ZelvoPlatform::writePNG(base + "-expected.png", expected);
  ZelvoPlatform::writePNG(base + "-diff.png", diff);
  return ::testing::AssertionFailure() << different << " of " << total << " pixels differ (largest channel "
                                       << "difference " << worst << "); images at " << base << "-*.png";
}

}  // namespace ZelvoTest
