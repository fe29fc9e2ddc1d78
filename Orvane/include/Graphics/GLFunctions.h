// The OpenGL ES 1.1 extension entry points the engine calls. The GLES1 library does not export
// the OES functions, so the platform fetches them once, at context creation, through its
// loader (eglGetProcAddress or the window system's equivalent) and everything calls them here.
#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace Orvane {

class GLFunctions {
public:
  typedef void* (*ProcLoader)(const char* name);

  // Fetches every entry point with the loader; false when the context lacks the
  // framebuffer-object functions, which the engine cannot run without.
  static bool load(ProcLoader loader);
  static bool isLoaded() { return sLoaded; }

  // OES_framebuffer_object
  static PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers;
  static PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers;
  static PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer;
  static PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D;
  static PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus;
  static PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers;
  static PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers;
  static PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer;
  static PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage;
  static PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer;
  // OES_vertex_array_object (optional)
  static PFNGLGENVERTEXARRAYSOESPROC genVertexArrays;
  static PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArrays;
  static PFNGLBINDVERTEXARRAYOESPROC bindVertexArray;
  // OES_mapbuffer (optional)
  static PFNGLMAPBUFFEROESPROC mapBuffer;
  static PFNGLUNMAPBUFFEROESPROC unmapBuffer;
  // OES_draw_texture (optional)
  static PFNGLDRAWTEXIOESPROC drawTexi;

private:
  static bool sLoaded;
};

}  // namespace Orvane
