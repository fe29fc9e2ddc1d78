/*
 * Defines the shared constant vectors: zero, one and the two unit axes.
 */
#include "Math/Vector2.h"

namespace Orvane {

const Vector2 Vector2::Zero(0.0f, 0.0f);
const Vector2 Vector2::One(1.0f, 1.0f);
const Vector2 Vector2::UnitX(1.0f, 0.0f);
const Vector2 Vector2::UnitY(0.0f, 1.0f);

}  // namespace Orvane
