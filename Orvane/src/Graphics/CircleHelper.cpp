#include "Graphics/CircleHelper.h"

#include <cmath>

#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"

namespace Orvane {

const float CircleHelper::mSegStep = 11.25f;
float CircleHelper::mVerts[kSegments * 3 * 2];
Color CircleHelper::mVertColors[kSegments * 3];

namespace {
const float kDegreesToRadians = 0.017453292f;
const float kTwoPi = 6.2831853f;

void setFanPoint(float* vert, float radians) {
  vert[0] = -std::sin(radians);
  vert[1] = std::cos(radians);
}
}  // namespace

void CircleHelper::drawFilledCircleSegment(const Vector2& centre, float angleDegrees, float radius,
                                           float sweepDegrees, bool flipY, const Color& color) {
  // Also refuses NaN, whose conversion to a triangle count below would be undefined.
  if (!(sweepDegrees >= 0)) return;
  for (int i = 0; i < kSegments; ++i) {
    float* triangle = &mVerts[i * 6];
    triangle[0] = 0;
    triangle[1] = 0;
    setFanPoint(triangle + 2, i * kTwoPi / kSegments);
    setFanPoint(triangle + 4, (i + 1) * kTwoPi / kSegments);
  }
  for (Color& c : mVertColors) c = color;

  // Compared as a float first: a sweep beyond int range must not reach the conversion.
  const float segments = sweepDegrees / mSegStep;
  int triangles = segments < kSegments ? static_cast<int>(segments) : kSegments;
  if (triangles < kSegments) {
    // The last triangle is cut short so the sector ends exactly at the sweep.
    setFanPoint(&mVerts[triangles * 6 + 4], sweepDegrees * kDegreesToRadians);
    ++triangles;
  }

  GraphicsGL::setBlending(true);
  GraphicsGL::setTextureEnabled(false);
  GLCalls::vertexPointer(2, GL_FLOAT, 8, mVerts);
  GraphicsGL::enableVertexClientState();
  GLCalls::colorPointer(4, GL_UNSIGNED_BYTE, 4, mVertColors);
  GraphicsGL::enableColorClientState();

  const bool toGL = GLCalls::forwarding();
  if (toGL) {
    glPushMatrix();
    glTranslatef(centre.x, centre.y, 0);
    glRotatef(angleDegrees, 0, 0, 1);
    glScalef(radius, flipY ? radius : -radius, 1);
  }
  GLCalls::drawArrays(GL_TRIANGLES, 0, triangles * 3);
  GraphicsGL::disableVertexClientState();
  GraphicsGL::disableColorClientState();
  if (toGL) glPopMatrix();
}

}  // namespace Orvane
