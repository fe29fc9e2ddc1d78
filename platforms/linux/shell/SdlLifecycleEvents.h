// The SDL window and application events that stand for the phone's lifecycle: focus lost is a
// resign, minimised the background, restored the foreground, focus gained an activation, SDL's
// low-memory event a memory warning; and SDL's display orientations as the interface's.
#pragma once

union SDL_Event;

#include "shell/GLView.h"

namespace ZelvoPlatform {

class SdlLifecycleEvents {
public:
  // False for an event that is none of these.
  static bool lifecycleEvent(const SDL_Event& event, LifecycleEvent& lifecycle);
  // False for an orientation SDL does not know.
  static bool interfaceOrientation(int sdlOrientation, int& orientation);
};

}  // namespace ZelvoPlatform
