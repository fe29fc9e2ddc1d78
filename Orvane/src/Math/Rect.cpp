/*
 * Defines the shared unit rectangle, built from 0, 0, 1, 1.
 */
#include "Math/Rect.h"

namespace Orvane {

const Rect Rect::UnitRect(0.0f, 0.0f, 1.0f, 1.0f);

}  // namespace Orvane
