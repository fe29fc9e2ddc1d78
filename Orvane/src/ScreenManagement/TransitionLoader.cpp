#include "ScreenManagement/TransitionLoader.h"

#include <cstddef>

namespace Orvane {

std::vector<SharedPtr<Callback> > TransitionLoader::mTransitionFunctions;

Transition* TransitionLoader::createTransition(unsigned int transitionId) {
  for (std::size_t i = 0; i < mTransitionFunctions.size(); ++i) {
    TransitionLoaderParameters parameters = {transitionId, nullptr};
    mTransitionFunctions[i]->invoke(&parameters);
    if (parameters.transition != nullptr) return parameters.transition;
  }
  return nullptr;
}

}  // namespace Orvane
