/*
 * Sets up the fixed-function matrices for a screen and, for the two pixel projections, the
 * blending. All three calls go through one helper, which leaves the model-view matrix current so
 * that later transforms land there.
 */
#include "screens/ScreenProjection.h"

#include <GLES/gl.h>

#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"

namespace Zelvo {

namespace {

// Counting runs without a driver behind it.
void ortho(float left, float right, float bottom, float top) {
  if (!Orvane::GLCalls::forwarding()) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthof(left, right, bottom, top, ScreenProjection::kNear, ScreenProjection::kFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, ScreenProjection::kDepth);
}

}  // namespace

void ScreenProjection::apply(float width, float height) {
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Passing height as the bottom edge and 0 as the top is what turns y downwards.
  ortho(0, width, height, 0);
}

void ScreenProjection::applyView(const Orvane::Vector2& centre, const Orvane::Vector2& size) {
  ortho(centre.x - size.x / 2, centre.x + size.x / 2, centre.y - size.y / 2, centre.y + size.y / 2);
}

void ScreenProjection::applyPremultiplied(float width, float height) {
  apply(width, height);
  // Has to follow apply(), whose GL_SRC_ALPHA blending it replaces.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace Zelvo
