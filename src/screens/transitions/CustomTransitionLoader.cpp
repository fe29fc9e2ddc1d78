/*
 * Adds the gadget transition to the engine's transition factories. Once init has registered the
 * loader, a request record passed to transitionFromName carries the id in and the new transition,
 * or null, back out.
 */
#include "screens/transitions/CustomTransitionLoader.h"

#include "Containers/MemberCallback.h"
#include "Containers/SharedPtr.h"
#include "ScreenManagement/TransitionLoader.h"
#include "screens/transitions/Transition_Gadget.h"

namespace Zelvo {

CustomTransitionLoader* CustomTransitionLoader::sInstance = nullptr;

void CustomTransitionLoader::init() {
  if (sInstance != nullptr) return;
  sInstance = new CustomTransitionLoader();
  Orvane::TransitionLoader::mTransitionFunctions.push_back(
      Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<CustomTransitionLoader>(
          sInstance, &CustomTransitionLoader::transitionFromName)));
}

void CustomTransitionLoader::transitionFromName(void* record) {
  auto* request = static_cast<Orvane::TransitionLoaderParameters*>(record);
  // Cleared first, so an id other than 6 leaves with no transition.
  request->transition = nullptr;
  if (request->transitionId == kGadgetTransitionId) request->transition = new Transition_Gadget();
}

}  // namespace Zelvo
