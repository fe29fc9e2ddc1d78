// The motor, path and pin step and the drag arrive with the motion stage; until then an object
// stands where it was placed and ignores fingers.
#include "InteractiveObject.h"

namespace Zelvo {

void InteractiveObject::update(float) {}

void InteractiveObject::handleTouchDown(const Orvane::Vector2&) {}

void InteractiveObject::handleTouchMoved(const Orvane::Vector2&, const Orvane::Vector2&) {}

void InteractiveObject::handleTouchUp(const Orvane::Vector2&) {}

void InteractiveObject::setMotorOn(bool) {}

void InteractiveObject::_inferMotorPosition() {}

}  // namespace Zelvo
