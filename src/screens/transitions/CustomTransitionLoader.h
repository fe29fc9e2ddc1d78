// The game's transition factory: appended to the engine's list at start-up, it answers the id of
// the gadget transition and leaves every other id to the factories after it.
#pragma once

namespace Zelvo {

class CustomTransitionLoader {
public:
  static const unsigned int kGadgetTransitionId = 6;

  // Makes the one loader and appends it to the engine's factories; later calls do nothing.
  static void init();
  // Receives an Orvane::TransitionLoaderParameters record.
  void transitionFromName(void* record);

private:
  CustomTransitionLoader() = default;
  // Lives from init to the end of the program.
  static CustomTransitionLoader* sInstance;
};

}  // namespace Zelvo
