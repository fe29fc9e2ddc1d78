// The pipes a wood plug holds, kept apart from the base's own file: a pipe is an object itself.
#include "world/objects/InteractiveObject.h"

#include <algorithm>

#include "world/objects/Pipe.h"

namespace Zelvo {

// A wood plug forgets a pipe that goes before it.
void InteractiveObject::notifyObjectDestroyed(InteractiveObject* other) {
  mPipes.erase(std::remove_if(mPipes.begin(), mPipes.end(),
                              [other](Pipe* pipe) { return static_cast<InteractiveObject*>(pipe) == other; }),
               mPipes.end());
}

void InteractiveObject::addPipeObject(Pipe*& pipe) {
  if (mWoodPlug) mPipes.push_back(pipe);
}

}  // namespace Zelvo
