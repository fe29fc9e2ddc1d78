// The doors a generator powers: a generator and its doors name each other, and this file stands
// above both.
#include "world/objects/Generator.h"

#include <algorithm>

#include "world/objects/Door.h"

namespace Zelvo {

bool Generator::addDoor(Door* door) {
  mDoors.push_back(door);
  return true;
}

bool Generator::removeDoor(Door* door) {
  const auto at = std::find(mDoors.begin(), mDoors.end(), door);
  if (at == mDoors.end()) return false;
  mDoors.erase(at);
  return true;
}

void Generator::notifyObjectDestroyed(InteractiveObject* other) {
  InteractiveObject::notifyObjectDestroyed(other);
  if (other->mType == IOT_Door) removeDoor(static_cast<Door*>(other));
}

}  // namespace Zelvo
