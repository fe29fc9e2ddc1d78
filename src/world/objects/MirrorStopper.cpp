/*
 * Constructs a plain Mirror, then overwrites its type code with IOT_MirrorStopper.
 */
#include "world/objects/MirrorStopper.h"

namespace Zelvo {

MirrorStopper::MirrorStopper(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : Mirror(position, angle, scale) {
  mType = IOT_MirrorStopper;
}

}  // namespace Zelvo
