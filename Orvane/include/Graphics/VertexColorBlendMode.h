// How a vertex colour meets the texture it tints.
#pragma once

namespace Orvane {

enum VertexColorBlendMode {
  VCBM_MODULATE = 0,  // texture x colour, with the blend function in force
  VCBM_ADD = 1,       // texture RGB + colour RGB, alpha multiplied; straight alpha blending
};

}  // namespace Orvane
