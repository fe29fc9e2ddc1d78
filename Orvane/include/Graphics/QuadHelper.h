// One quad drawn at once, outside any sprite batch, through the model-view matrix: full-screen
// passes, transitions and widgets that draw a single picture. Draws from static arrays, so it is
// not re-entrant; the render thread is the only caller.
#pragma once

#include "Graphics/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class QuadHelper {
public:
  // Angles in degrees. wrapU, wrapV and flag are accepted for the callers' sake and unused.
  static void drawQuad(unsigned glTexture, const Vector2& centre, float angleDegrees, const Vector2& size,
                       const Rect& uvRect, unsigned wrapU, unsigned wrapV, const Color& color, bool flag);
  static void drawQuad(unsigned glTexture, const Vector2& centre, float angleDegrees, const Vector2& size,
                       const Rect& uvRect, const Color& color);
  static void drawQuadColored(const Vector2& centre, float angleDegrees, const Vector2& size,
                              const Color& color);

  // The unit quad as a triangle strip, its texture coordinates and colours.
  static float mVerts[8];
  static float mCustomTexCoords[8];
  static Color mColors[4];

private:
  static void setColor(const Color& color);
  static void setPositionAndColorArrays();
  static void drawTransformed(const Vector2& centre, float angleDegrees, const Vector2& size);
};

}  // namespace Orvane
