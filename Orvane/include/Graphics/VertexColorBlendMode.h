// How a vertex colour meets the texture it tints.
#pragma once

namespace Orvane {

enum VertexColorBlendMode {
  VCBM_MODULATE = 0,  // texture x colour, with the blend function in force
  VCBM_ADD = 1,       // texture RGB + colour RGB, alpha multiplied; straight alpha blending
  // The texture mixes the vertex colour (where dark) with the unit's environment colour (where
  // bright), alpha multiplied; with the blend function in force.
  VCBM_BLEND = 2,
};

}  // namespace Orvane
