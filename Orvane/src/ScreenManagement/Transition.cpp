#include "ScreenManagement/Transition.h"

namespace Orvane {

Transition::~Transition() {}

void Transition::setup(float duration, const PropertyList& /*list*/) {
  setup(duration);
}

}  // namespace Orvane
