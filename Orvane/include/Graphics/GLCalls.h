// The one door through which the engine's fixed-function GL calls pass. Normally each call is a
// single predictable branch in front of the real GL function. Tests and benchmarks switch counting
// on to see how many draw calls, binds and state changes a piece of code makes; with forwarding
// off the calls are only counted, so the engine's own CPU work can be timed without a driver.
#pragma once

#include <GLES/gl.h>

namespace Orvane {

class GLCalls {
public:
  struct Counts {
    unsigned drawCalls = 0;      // glDrawArrays, glDrawElements
    unsigned verticesDrawn = 0;  // sum of their vertex counts (index counts for glDrawElements)
    unsigned textureBinds = 0;   // glBindTexture
    unsigned framebufferBinds = 0;
    unsigned blendFuncs = 0;      // glBlendFunc
    unsigned texEnvs = 0;         // glTexEnvi, glTexEnvfv
    unsigned capabilities = 0;    // glEnable / glDisable
    unsigned clientStates = 0;    // glEnableClientState / glDisableClientState
    unsigned activeTextures = 0;  // glActiveTexture (with its glClientActiveTexture)
    unsigned viewports = 0;
    // Every call above except draws: what the state cache exists to keep low.
    unsigned stateChanges = 0;
    // Vertex buffer allocations and updates (glBufferData, glBufferSubData) and their bytes.
    unsigned bufferUploads = 0;
    unsigned long long bytesUploaded = 0;
  };

  // Starts counting from zero. With forwardToGL false nothing reaches GL until endCounting.
  static void beginCounting(bool forwardToGL = true);
  static void endCounting();
  static bool isCounting() { return sCounting; }
  static const Counts& counts() { return sCounts; }

  static void drawArrays(GLenum mode, GLint first, GLsizei count) {
    if (sCounting) {
      ++sCounts.drawCalls;
      sCounts.verticesDrawn += static_cast<unsigned>(count);
      if (!sForward) return;
    }
    glDrawArrays(mode, first, count);
  }
  static void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    if (sCounting) {
      ++sCounts.drawCalls;
      sCounts.verticesDrawn += static_cast<unsigned>(count);
      if (!sForward) return;
    }
    glDrawElements(mode, count, type, indices);
  }
  static void bindTexture(GLuint name) {
    if (counted(sCounts.textureBinds)) glBindTexture(GL_TEXTURE_2D, name);
  }
  static void bindFramebuffer(GLuint framebuffer);
  static void blendFunc(GLenum src, GLenum dst) {
    if (counted(sCounts.blendFuncs)) glBlendFunc(src, dst);
  }
  static void texEnvi(GLenum name, GLint value) {
    if (counted(sCounts.texEnvs)) glTexEnvi(GL_TEXTURE_ENV, name, value);
  }
  static void texEnvfv(GLenum name, const GLfloat* values) {
    if (counted(sCounts.texEnvs)) glTexEnvfv(GL_TEXTURE_ENV, name, values);
  }
  static void enable(GLenum cap) {
    if (counted(sCounts.capabilities)) glEnable(cap);
  }
  static void disable(GLenum cap) {
    if (counted(sCounts.capabilities)) glDisable(cap);
  }
  static void enableClientState(GLenum array) {
    if (counted(sCounts.clientStates)) glEnableClientState(array);
  }
  static void disableClientState(GLenum array) {
    if (counted(sCounts.clientStates)) glDisableClientState(array);
  }
  static void activeTexture(GLenum unit) {
    if (!counted(sCounts.activeTextures)) return;
    glActiveTexture(unit);
    glClientActiveTexture(unit);
  }
  static void viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (counted(sCounts.viewports)) glViewport(x, y, w, h);
  }

  static void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    if (uploaded(size)) glBufferData(target, size, data, usage);
  }
  static void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    if (uploaded(size)) glBufferSubData(target, offset, size, data);
  }

  // Not counted, but dropped with the rest when GL is not being called.
  static void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* p) {
    if (forwarding()) glVertexPointer(size, type, stride, p);
  }
  static void texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* p) {
    if (forwarding()) glTexCoordPointer(size, type, stride, p);
  }
  static void colorPointer(GLint size, GLenum type, GLsizei stride, const void* p) {
    if (forwarding()) glColorPointer(size, type, stride, p);
  }
  static bool forwarding() { return !sCounting || sForward; }

private:
  // Counts one call of a kind; true when it should go on to GL.
  static bool counted(unsigned& counter) {
    if (!sCounting) return true;
    ++counter;
    ++sCounts.stateChanges;
    return sForward;
  }

  static bool uploaded(GLsizeiptr size) {
    if (!sCounting) return true;
    ++sCounts.bufferUploads;
    sCounts.bytesUploaded += static_cast<unsigned long long>(size);
    return sForward;
  }

  static bool sCounting;
  static bool sForward;
  static Counts sCounts;
};

}  // namespace Orvane
