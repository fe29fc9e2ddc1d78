// The object pass of the fixed step: each object steps in creation order. Removal of the objects
// that flagged themselves, and the temperature rays' recheck, belong to the step that calls this.
#include "Interactive/InteractiveObject.h"
#include "World.h"

namespace Zelvo {

void World::_updateObjects(float dt, std::vector<size_t>& flagged) {
  flagged.clear();
  for (size_t i = 0; i < mObjects.size(); ++i) {
    InteractiveObject* object = mObjects[i];
    if (!object) continue;
    object->update(dt);
    if (object->mFlaggedForRemoval) flagged.push_back(i);
  }
}

}  // namespace Zelvo
