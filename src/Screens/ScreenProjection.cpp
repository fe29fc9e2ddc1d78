/*
 * Sets up drawing in screen units, with the origin at the top left and y growing downwards.
 */
#include "Screens/ScreenProjection.h"

#include <GLES/gl.h>

#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"

namespace Zelvo {

void ScreenProjection::apply(float width, float height) {
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Counting runs without a driver behind it.
  if (!Orvane::GLCalls::forwarding()) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthof(0, width, height, 0, kNear, kFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, kDepth);
}

void ScreenProjection::applyPremultiplied(float width, float height) {
  apply(width, height);
  // This has to follow apply(), which sets the straight-alpha blend function and would otherwise
  // replace this one.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace Zelvo
