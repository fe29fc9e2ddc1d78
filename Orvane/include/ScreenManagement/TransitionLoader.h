// Makes transitions from numeric ids by asking a list of factories in order. Each factory is a
// callback that receives a TransitionLoaderParameters record and fills in the transition it
// knows for the id, leaving it null otherwise. The list starts with the engine's own factory;
// the game appends its own.
#pragma once

#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"

namespace Orvane {

class Transition;

struct TransitionLoaderParameters {
  unsigned int transitionId;
  Transition* transition;  // out: null when the factory does not know the id
};

class TransitionLoader {
public:
  // The caller owns the result; null when no factory knows the id.
  static Transition* createTransition(unsigned int transitionId);
  // The built-in kinds: 0 wipe, 1 fade, 2 block, 3 slide, 4 iris.
  static void transitionFromNameDefault(void* params);

  static std::vector<SharedPtr<Callback> > mTransitionFunctions;
};

}  // namespace Orvane
