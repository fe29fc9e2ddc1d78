/*
 * Makes transitions from numeric ids. createTransition asks the functions in mTransitionFunctions
 * in order and returns the first transition made, or null; the caller owns it. The built-in
 * function is the first entry from the start, so one added behind it is asked just for ids other
 * than 0 to 5.
 */
#include "ScreenManagement/TransitionLoader.h"

#include <cstddef>

#include "ScreenManagement/Transition_Block.h"
#include "ScreenManagement/Transition_Fade.h"
#include "ScreenManagement/Transition_Iris.h"
#include "ScreenManagement/Transition_Slide.h"
#include "ScreenManagement/Transition_Widget_Slide.h"
#include "ScreenManagement/Transition_Wipe.h"

namespace Orvane {

std::vector<SharedPtr<Callback> > TransitionLoader::mTransitionFunctions(
    1, SharedPtr<Callback>(new Callback(&TransitionLoader::transitionFromNameDefault)));

Transition* TransitionLoader::createTransition(unsigned int transitionId) {
  for (std::size_t i = 0; i < mTransitionFunctions.size(); ++i) {
    // A fresh record for each function, so a leftover cannot pass for an answer.
    TransitionLoaderParameters parameters = {transitionId, nullptr};
    mTransitionFunctions[i]->invoke(&parameters);
    if (parameters.transition != nullptr) return parameters.transition;
  }
  return nullptr;
}

void TransitionLoader::transitionFromNameDefault(void* params) {
  TransitionLoaderParameters* record = static_cast<TransitionLoaderParameters*>(params);
  // Cleared first, since null is how an unknown id is reported.
  record->transition = nullptr;
  switch (record->transitionId) {
    case 0:
      record->transition = new Transition_Wipe();
      break;
    case 1:
      record->transition = new Transition_Fade();
      break;
    case 2:
      record->transition = new Transition_Block();
      break;
    case 3:
      record->transition = new Transition_Slide();
      break;
    case 4:
      record->transition = new Transition_Iris();
      break;
    case 5:
      record->transition = new Transition_Widget_Slide();
      break;
    default:
      break;
  }
}

}  // namespace Orvane
