// The pixel projection every game screen and the game's transitions draw with: x right, y down,
// near 0.1 and far 1.0, and the model-view pushed to z -0.11 so that the batch's z = 0 quads lie
// between the planes (an identity model-view would put them in front of the near plane). Widgets
// and pieces blend by their texture's alpha.
#pragma once

#include "Math/Vector2.h"

namespace Zelvo {

class ScreenProjection {
public:
  ScreenProjection() = delete;

  // Also sets the blending the widgets are drawn with.
  static void apply(float width, float height);
  // The same projection for widgets whose textures carry premultiplied alpha.
  static void applyPremultiplied(float width, float height);
  // The world view of the editor screens: world units over the camera rectangle (centre and size),
  // y up, the same planes and depth; blending is left alone.
  static void applyView(const Orvane::Vector2& centre, const Orvane::Vector2& size);

  static constexpr float kNear = 0.1f;
  static constexpr float kFar = 1.0f;
  static constexpr float kDepth = -0.11f;
};

}  // namespace Zelvo
