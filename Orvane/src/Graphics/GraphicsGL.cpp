/*
 * Keeps a record of OpenGL's state and passes a change on only when it differs from that record,
 * which spares redundant calls. Each setter compares with the State from getState, updates it and
 * then calls GLCalls; texture settings are kept per unit and go to the active one. The record
 * holds only while changes go through these functions, and resetState puts GL and the record back
 * to the start together. Extension flags are read once and kept.
 */
#include "Graphics/GraphicsGL.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Graphics/GLCalls.h"
#include "Graphics/PositionTextureColorVert.h"
#include "Utilities/Logger.h"

namespace Orvane {
namespace GraphicsGL {

namespace {

const int kTextureUnits = 3;

// GL told what a fresh State records. The unit settings go to whichever unit is active, which is
// unit 0 in a fresh context.
void applyInitialState() {
  // These calls bypass the cached setters on purpose: the setters use getState, whose static is
  // still being built when this first runs, and entering that initialisation again is undefined.
  GLCalls::disable(GL_BLEND);
  GLCalls::blendFunc(GL_ZERO, GL_ZERO);
  for (int i = 0; i < kTextureUnits; ++i) {
    GLCalls::disable(GL_TEXTURE_2D);
    GLCalls::disableClientState(GL_TEXTURE_COORD_ARRAY);
    GLCalls::bindTexture(0);
    GLCalls::texEnvi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
  GLCalls::disableClientState(GL_VERTEX_ARRAY);
  GLCalls::disableClientState(GL_COLOR_ARRAY);
  GLCalls::disableClientState(GL_NORMAL_ARRAY);
  GLCalls::activeTexture(GL_TEXTURE0);
  // This call goes to GL directly, so it has to ask GLCalls itself whether calls are being
  // forwarded.
  if (GLCalls::forwarding()) glColor4f(1, 1, 1, 1);
}

State makeState() {
  applyInitialState();
  return State();
}

State::Texture& activeUnit() {
  State& state = getState();
  return state.mTextures[state.mActiveTexture];
}

// cached is a reference into the State record, so the new value is stored there before GL is told.
void setCapability(bool& cached, bool on, GLenum cap) {
  if (cached == on) return;
  cached = on;
  if (on)
    GLCalls::enable(cap);
  else
    GLCalls::disable(cap);
}

void setClientState(bool& cached, bool on, GLenum array) {
  if (cached == on) return;
  cached = on;
  if (on)
    GLCalls::enableClientState(array);
  else
    GLCalls::disableClientState(array);
}

void applyAdditiveEnvironment() {
  // Adds the vertex colour to the texture colour but multiplies the alphas: 0.2 and 0.5 give a
  // colour of 0.7, while two alphas of 0.5 give 0.25.
  GLCalls::texEnvi(GL_TEXTURE_ENV_MODE, GL_COMBINE);
  GLCalls::texEnvi(GL_COMBINE_RGB, GL_ADD);
  GLCalls::texEnvi(GL_SRC0_RGB, GL_PRIMARY_COLOR);
  GLCalls::texEnvi(GL_SRC1_RGB, GL_TEXTURE);
  GLCalls::texEnvi(GL_OPERAND0_RGB, GL_SRC_COLOR);
  GLCalls::texEnvi(GL_OPERAND1_RGB, GL_SRC_COLOR);
  GLCalls::texEnvi(GL_COMBINE_ALPHA, GL_MODULATE);
  GLCalls::texEnvi(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
  GLCalls::texEnvi(GL_SRC1_ALPHA, GL_TEXTURE);
  GLCalls::texEnvi(GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  GLCalls::texEnvi(GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

const char* errorName(GLenum code) {
  switch (code) {
    case GL_INVALID_ENUM:
      return "Invalid enum";
    case GL_INVALID_VALUE:
      return "Invalid value";
    case GL_INVALID_OPERATION:
      return "Invalid operation";
    case GL_STACK_OVERFLOW:
      return "Stack overflow";
    case GL_STACK_UNDERFLOW:
      return "Stack underflow";
    case GL_OUT_OF_MEMORY:
      return "Out of memory";
    default:
      return "Unknown";
  }
}

Extensions readExtensions() {
  Extensions found;
  const GLubyte* raw = glGetString(GL_EXTENSIONS);
  // glGetString returns null when it fails, for instance without a current context, and a
  // std::string must not be built from null.
  const std::string all = raw ? reinterpret_cast<const char*>(raw) : "";
  size_t begin = 0;
  while (begin < all.size()) {
    size_t end = all.find(' ', begin);
    if (end == std::string::npos) end = all.size();
    // Doubled or trailing spaces give empty pieces, which are skipped.
    if (end > begin) {
      const std::string name = all.substr(begin, end - begin);
      Logger::printf("Orvane", Logger::DEBUG, "%s\n", name.c_str());
      // Whole names are compared, since a plain substring search would also match a longer name
      // that contains this one.
      if (name == "GL_OES_mapbuffer") found.mMapBuffer = true;
      if (name == "GL_OES_framebuffer_object") found.mFramebufferObject = true;
    }
    begin = end + 1;
  }
  if (found.mMapBuffer) Logger::printf("Orvane", Logger::DEBUG, "got mapped buffers.\n");
  if (found.mFramebufferObject) Logger::printf("Orvane", Logger::DEBUG, "got RTT support.\n");
  return found;
}

}  // namespace

State& getState() {
  // The static is built on the first call, which also sends GL its initial settings, so a context
  // must be current by then.
  static State state = makeState();
  return state;
}

void resetState() {
  State& state = getState();
  // Unit 0 must be active first, because applyInitialState sends its unit settings to whichever
  // unit is active, and the new record starts from unit 0.
  GLCalls::activeTexture(GL_TEXTURE0);
  applyInitialState();
  state = State();
}

void setBlending(bool on) {
  setCapability(getState().mBlendingEnabled, on, GL_BLEND);
}

void setAlphaBlending(bool on, unsigned src, unsigned dst) {
  setBlending(on);
  State& state = getState();
  // With blending off the factors have no effect, so neither GL nor the record is touched. The
  // recorded pair stays true for the next time blending is turned on.
  if (!on || (state.mBlendSrc == src && state.mBlendDst == dst)) return;
  state.mBlendSrc = src;
  state.mBlendDst = dst;
  GLCalls::blendFunc(src, dst);
}

void setTextureEnabled(bool on) {
  setCapability(activeUnit().mEnabled, on, GL_TEXTURE_2D);
}

void bindTexture(unsigned name) {
  // Each unit has its own binding, so the same name may have to be bound again after
  // setActiveTexture.
  State::Texture& unit = activeUnit();
  if (unit.mBoundTexture == name) return;
  unit.mBoundTexture = name;
  GLCalls::bindTexture(name);
}

void setActiveTexture(int n) {
  State& state = getState();
  if (state.mActiveTexture == n) return;
  // n must be a valid index into mTextures, because activeUnit uses it as it stands.
  state.mActiveTexture = n;
  GLCalls::activeTexture(GL_TEXTURE0 + n);
}

void enableVertexClientState() {
  setClientState(getState().mVertexArrayEnabled, true, GL_VERTEX_ARRAY);
}
void disableVertexClientState() {
  setClientState(getState().mVertexArrayEnabled, false, GL_VERTEX_ARRAY);
}
void enableTextureClientState() {
  setClientState(activeUnit().mTexCoordArrayEnabled, true, GL_TEXTURE_COORD_ARRAY);
}
void disableTextureClientState() {
  setClientState(activeUnit().mTexCoordArrayEnabled, false, GL_TEXTURE_COORD_ARRAY);
}
void enableColorClientState() {
  setClientState(getState().mColorArrayEnabled, true, GL_COLOR_ARRAY);
}
void disableColorClientState() {
  setClientState(getState().mColorArrayEnabled, false, GL_COLOR_ARRAY);
}

void setTextureEnvironmentMode(VertexColorBlendMode mode) {
  // Unknown modes are modulation and cached as such.
  const VertexColorBlendMode effective = mode == VCBM_ADD || mode == VCBM_BLEND ? mode : VCBM_MODULATE;
  State::Texture& unit = activeUnit();
  if (unit.mEnvMode == effective) return;
  unit.mEnvMode = effective;
  // The combine settings stay in GL when another mode is chosen and are ignored there, so leaving
  // additive mode takes a single call.
  if (effective == VCBM_ADD)
    applyAdditiveEnvironment();
  else
    GLCalls::texEnvi(GL_TEXTURE_ENV_MODE, effective == VCBM_BLEND ? GL_BLEND : GL_MODULATE);
}

void setTextureEnvironmentColor(float r, float g, float b, float a) {
  float* cached = activeUnit().mEnvColor;
  if (cached[0] == r && cached[1] == g && cached[2] == b && cached[3] == a) return;
  const GLfloat color[4] = {r, g, b, a};
  // The record is per unit and compared exactly, so a colour set on one unit does not hold back
  // the same colour on another.
  std::copy(color, color + 4, cached);
  GLCalls::texEnvfv(GL_TEXTURE_ENV_COLOR, color);
}

void pointVertexArrays(const void* base) {
  const GLsizei stride = sizeof(PositionTextureColorVert);
  const char* bytes = static_cast<const char*>(base);
  // Positions are read from base itself, so they must be the first members of
  // PositionTextureColorVert. With a buffer object bound, GL takes base as an offset into that
  // buffer rather than as an address.
  GLCalls::vertexPointer(2, GL_FLOAT, stride, bytes);
  GLCalls::texCoordPointer(2, GL_FLOAT, stride, bytes + offsetof(PositionTextureColorVert, u));
  GLCalls::colorPointer(4, GL_UNSIGNED_BYTE, stride, bytes + offsetof(PositionTextureColorVert, color));
  // The pointers are sent on every call, while these switches go through the record and cost
  // nothing when already on.
  enableVertexClientState();
  enableTextureClientState();
  enableColorClientState();
}

void setViewport(int x, int y, int w, int h) {
  int* cached = getState().mViewport;
  if (cached[0] == x && cached[1] == y && cached[2] == w && cached[3] == h) return;
  cached[0] = x;
  cached[1] = y;
  cached[2] = w;
  cached[3] = h;
  GLCalls::viewport(x, y, w, h);
}

void bindFramebuffer(int fb) {
  State& state = getState();
  if (state.mFramebuffer == fb) return;
  state.mFramebuffer = fb;
  GLCalls::bindFramebuffer(static_cast<GLuint>(fb));
}

Extensions& getExtensions() {
  // Read on the first call and kept. Calling this before a context is current would keep an empty
  // result for good.
  static Extensions extensions = readExtensions();
  return extensions;
}

unsigned checkForError() {
  // Takes one pending error per call, so clearing several means calling until it returns 0.
  const GLenum code = glGetError();
  if (code == GL_NO_ERROR) return 0;
  const std::string row(90, '#');
  Logger::printf("Orvane", Logger::DEBUG, "%s\n", row.c_str());
  Logger::printf("Orvane", Logger::DEBUG, "OpenGL error: %s [%x]\n", errorName(code), code);
  Logger::printf("Orvane", Logger::DEBUG, "%s\n", row.c_str());
  return code;
}

}  // namespace GraphicsGL
}  // namespace Orvane
