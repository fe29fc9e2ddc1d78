// The terrain's vertex format: position, two texture coordinate sets, colour and a third set,
// 36 bytes, handed to GL as interleaved client arrays with one coordinate set per texture unit.
#pragma once

#include <cstddef>

#include "Graphics/Color.h"

namespace Orvane {

struct PositionTwoTextureColorVert {
  float x;
  float y;
  float u0;
  float v0;
  float u1;
  float v1;
  Color color;
  float u2;
  float v2;
};

static_assert(sizeof(PositionTwoTextureColorVert) == 36, "vertex layout is shared with GL");
static_assert(offsetof(PositionTwoTextureColorVert, u1) == 16, "second coordinate set at byte 16");
static_assert(offsetof(PositionTwoTextureColorVert, color) == 24, "colour at byte 24");
static_assert(offsetof(PositionTwoTextureColorVert, u2) == 28, "third coordinate set at byte 28");

}  // namespace Orvane
