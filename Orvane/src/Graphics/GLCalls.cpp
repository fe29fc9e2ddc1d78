#include "Graphics/GLCalls.h"

#include "Graphics/GLFunctions.h"

namespace Orvane {

bool GLCalls::sCounting = false;
bool GLCalls::sForward = true;
GLCalls::Counts GLCalls::sCounts;

void GLCalls::beginCounting(bool forwardToGL) {
  sCounts = Counts();
  sForward = forwardToGL;
  sCounting = true;
}

void GLCalls::endCounting() {
  sCounting = false;
  sForward = true;
}

void GLCalls::bindFramebuffer(GLuint framebuffer) {
  if (!counted(sCounts.framebufferBinds)) return;
  // Without the extension there is only the window's framebuffer, which is always bound.
  if (GLFunctions::bindFramebuffer != nullptr) GLFunctions::bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
}

}  // namespace Orvane
