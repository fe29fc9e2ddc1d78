/*
 * Maps exactly "Step" to CC_Step and other text to CC_Smooth.
 */
#include "Animation/CurveKey.h"

namespace Orvane {

uint32_t CurveKey::curveContinuityFromString(const std::string& text) {
  return text == "Step" ? CC_Step : CC_Smooth;
}

}  // namespace Orvane
