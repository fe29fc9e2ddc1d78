/*
 * Looks up OpenGL ES extension functions at run time and keeps them in static pointers that the
 * rest of the graphics code calls through. The pointers are null until load has run with a loader
 * that finds them. A successful load is remembered, so later calls return at once and ignore their
 * loader; a failed one is not, so load can be tried again.
 */
#include "Graphics/GLFunctions.h"

#include "Utilities/Logger.h"

namespace Orvane {

bool GLFunctions::sLoaded = false;
PFNGLGENFRAMEBUFFERSOESPROC GLFunctions::genFramebuffers = nullptr;
PFNGLDELETEFRAMEBUFFERSOESPROC GLFunctions::deleteFramebuffers = nullptr;
PFNGLBINDFRAMEBUFFEROESPROC GLFunctions::bindFramebuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DOESPROC GLFunctions::framebufferTexture2D = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSOESPROC GLFunctions::checkFramebufferStatus = nullptr;
PFNGLGENRENDERBUFFERSOESPROC GLFunctions::genRenderbuffers = nullptr;
PFNGLDELETERENDERBUFFERSOESPROC GLFunctions::deleteRenderbuffers = nullptr;
PFNGLBINDRENDERBUFFEROESPROC GLFunctions::bindRenderbuffer = nullptr;
PFNGLRENDERBUFFERSTORAGEOESPROC GLFunctions::renderbufferStorage = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFEROESPROC GLFunctions::framebufferRenderbuffer = nullptr;
PFNGLGENVERTEXARRAYSOESPROC GLFunctions::genVertexArrays = nullptr;
PFNGLDELETEVERTEXARRAYSOESPROC GLFunctions::deleteVertexArrays = nullptr;
PFNGLBINDVERTEXARRAYOESPROC GLFunctions::bindVertexArray = nullptr;
PFNGLMAPBUFFEROESPROC GLFunctions::mapBuffer = nullptr;
PFNGLUNMAPBUFFEROESPROC GLFunctions::unmapBuffer = nullptr;
PFNGLDRAWTEXIOESPROC GLFunctions::drawTexi = nullptr;

namespace {
// F is deduced from the destination pointer, so each looked-up address is cast to exactly the
// signature it will be called with. A name the loader answers with null leaves a null pointer.
template <typename F>
void fetch(GLFunctions::ProcLoader loader, const char* name, F& out) {
  out = reinterpret_cast<F>(loader(name));
}
}  // namespace

bool GLFunctions::load(ProcLoader loader) {
  if (sLoaded) return true;
  if (loader == nullptr) return false;
  fetch(loader, "glGenFramebuffersOES", genFramebuffers);
  fetch(loader, "glDeleteFramebuffersOES", deleteFramebuffers);
  fetch(loader, "glBindFramebufferOES", bindFramebuffer);
  fetch(loader, "glFramebufferTexture2DOES", framebufferTexture2D);
  fetch(loader, "glCheckFramebufferStatusOES", checkFramebufferStatus);
  fetch(loader, "glGenRenderbuffersOES", genRenderbuffers);
  fetch(loader, "glDeleteRenderbuffersOES", deleteRenderbuffers);
  fetch(loader, "glBindRenderbufferOES", bindRenderbuffer);
  fetch(loader, "glRenderbufferStorageOES", renderbufferStorage);
  fetch(loader, "glFramebufferRenderbufferOES", framebufferRenderbuffer);
  fetch(loader, "glGenVertexArraysOES", genVertexArrays);
  fetch(loader, "glDeleteVertexArraysOES", deleteVertexArrays);
  fetch(loader, "glBindVertexArrayOES", bindVertexArray);
  fetch(loader, "glMapBufferOES", mapBuffer);
  fetch(loader, "glUnmapBufferOES", unmapBuffer);
  fetch(loader, "glDrawTexiOES", drawTexi);
  // Only the five framebuffer functions decide success. Renderbuffers, vertex arrays, buffer
  // mapping and drawTexi are optional, so a caller must test those pointers for null even after
  // load has returned true. After a failure some pointers may still be set, so one non-null
  // pointer does not prove that the whole group is present.
  sLoaded = genFramebuffers && deleteFramebuffers && bindFramebuffer && framebufferTexture2D &&
            checkFramebufferStatus;
  if (!sLoaded)
    Logger::printf("Orvane", Logger::ERROR, "GL context has no framebuffer-object entry points\n");
  return sLoaded;
}

}  // namespace Orvane
