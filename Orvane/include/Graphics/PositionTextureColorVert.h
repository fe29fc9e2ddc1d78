// The renderer's one vertex format: position, texture coordinate and colour back to back, 20 bytes,
// handed to GL as interleaved client arrays. The fluid renderer writes these directly.
#pragma once

#include <cstddef>

#include "Graphics/Color.h"

namespace Orvane {

struct PositionTextureColorVert {
  float x;
  float y;
  float u;
  float v;
  Color color;
};

static_assert(sizeof(PositionTextureColorVert) == 20, "vertex layout is shared with GL and the fluids");
static_assert(offsetof(PositionTextureColorVert, u) == 8, "texture coordinates at byte 8");
static_assert(offsetof(PositionTextureColorVert, color) == 16, "colour at byte 16");

}  // namespace Orvane
