/*
 * Draws single quads straight away through GL client arrays, with no batching. Each call writes
 * its colour, and its texture coordinates if it has a texture, into static arrays, points GL at
 * them, and draws a unit quad that the matrix stack scales, turns and moves. The arrays are shared
 * by all calls, so their contents only hold until the next draw.
 */
#include "Graphics/QuadHelper.h"

#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"

namespace Orvane {

float QuadHelper::mVerts[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
float QuadHelper::mCustomTexCoords[8] = {0, 1, 1, 1, 0, 0, 1, 0};
Color QuadHelper::mColors[4] = {Color(255, 255, 255, 255), Color(255, 255, 255, 255),
                                Color(255, 255, 255, 255), Color(255, 255, 255, 255)};

// The unnamed parameters are ignored. The angle is in degrees, while SpriteBatch takes radians.
void QuadHelper::drawQuad(unsigned glTexture, const Vector2& centre, float angleDegrees, const Vector2& size,
                          const Rect& uvRect, unsigned, unsigned, const Color& color, bool) {
  const Vector2 minUV = uvRect.upperLeft;
  const Vector2 maxUV = uvRect.upperLeft + uvRect.size;
  // Follows the corner order of mVerts: the two corners at y = -0.5 get the larger v, the two at y
  // = 0.5 the smaller.
  const float coords[8] = {minUV.x, maxUV.y, maxUV.x, maxUV.y, minUV.x, minUV.y, maxUV.x, minUV.y};
  for (int i = 0; i < 8; ++i) mCustomTexCoords[i] = coords[i];
  setColor(color);

  GraphicsGL::setBlending(true);
  GraphicsGL::setTextureEnabled(true);
  GraphicsGL::bindTexture(glTexture);
  GLCalls::texCoordPointer(2, GL_FLOAT, 8, mCustomTexCoords);
  GraphicsGL::enableTextureClientState();
  setPositionAndColorArrays();
  drawTransformed(centre, angleDegrees, size);
}

void QuadHelper::drawQuad(unsigned glTexture, const Vector2& centre, float angleDegrees, const Vector2& size,
                          const Rect& uvRect, const Color& color) {
  drawQuad(glTexture, centre, angleDegrees, size, uvRect, 0, 0, color, false);
}

void QuadHelper::drawQuadColored(const Vector2& centre, float angleDegrees, const Vector2& size,
                                 const Color& color) {
  setColor(color);
  GraphicsGL::setBlending(true);
  GraphicsGL::setTextureEnabled(false);
  GraphicsGL::disableTextureClientState();
  setPositionAndColorArrays();
  drawTransformed(centre, angleDegrees, size);
}

void QuadHelper::setColor(const Color& color) {
  for (Color& c : mColors) c = color;
}

void QuadHelper::setPositionAndColorArrays() {
  GLCalls::vertexPointer(2, GL_FLOAT, 8, mVerts);
  GraphicsGL::enableVertexClientState();
  GLCalls::colorPointer(4, GL_UNSIGNED_BYTE, 4, mColors);
  GraphicsGL::enableColorClientState();
}

void QuadHelper::drawTransformed(const Vector2& centre, float angleDegrees, const Vector2& size) {
  // The matrix calls go directly to GL, so they are skipped when calls are not forwarded.
  const bool toGL = GLCalls::forwarding();
  if (toGL) {
    glPushMatrix();
    // GL applies the last matrix first, so the quad is scaled, then turned, then moved. Another
    // order would skew a non-square quad or swing its centre around the origin.
    glTranslatef(centre.x, centre.y, 0);
    glRotatef(angleDegrees, 0, 0, 1);
    glScalef(size.x, size.y, 1);
  }
  GLCalls::drawArrays(GL_TRIANGLE_STRIP, 0, 4);
  if (toGL) glPopMatrix();
}

}  // namespace Orvane
