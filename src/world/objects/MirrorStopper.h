// A mirror's body that temperature beams pass straight through: it has a mirror's data and keys,
// and for fluids and moving objects it is a plain level object. The beam's tracing tells the two
// apart by their type codes.
#pragma once

#include "world/objects/Mirror.h"

namespace Zelvo {

class MirrorStopper : public Mirror {
public:
  MirrorStopper(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
};

}  // namespace Zelvo
