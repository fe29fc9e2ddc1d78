// Small pieces the textured controls (colour picker, icon list, slide wheel) draw with: a
// texture's UV rectangle kept beside it, and a corner offset turned with the widget.
#pragma once

#include <cmath>

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {
namespace WidgetParts {

inline Rect uvRectOf(const SharedPtr<Texture>& texture) {
  return Rect(texture->mMinUV, texture->mMaxUV - texture->mMinUV);
}

// Without a texture the part keeps its last rectangle; it is not drawn then anyway.
inline void setTexture(SharedPtr<Texture>& part, Rect& uv, SharedPtr<Texture> texture) {
  part = texture;
  if (part) uv = uvRectOf(part);
}

inline Vector2 rotated(const Vector2& v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
}

}  // namespace WidgetParts
}  // namespace Orvane
