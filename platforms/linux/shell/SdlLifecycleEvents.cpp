/*
 * Two stateless translations that answer true with the result in the out parameter, or false with
 * it left untouched, so that the caller can go on to try the event as something else.
 */
#include "shell/SdlLifecycleEvents.h"

#include <SDL.h>

namespace ZelvoPlatform {

bool SdlLifecycleEvents::lifecycleEvent(const SDL_Event& event, LifecycleEvent& lifecycle) {
  if (event.type == SDL_APP_LOWMEMORY) {
    lifecycle = LifecycleEvent::MemoryWarning;
    return true;
  }
  // SDL_Event is a union: event.window means something only once the type is known.
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      lifecycle = LifecycleEvent::ResignActive;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
      lifecycle = LifecycleEvent::EnterBackground;
      return true;
    case SDL_WINDOWEVENT_RESTORED:
      lifecycle = LifecycleEvent::EnterForeground;
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      lifecycle = LifecycleEvent::BecomeActive;
      return true;
    default:
      return false;
  }
}

// SDL numbers landscape 1 and portrait 3, so a plain cast would swap them: here portrait is 1 and
// landscape 3.
bool SdlLifecycleEvents::interfaceOrientation(int sdlOrientation, int& orientation) {
  switch (sdlOrientation) {
    case SDL_ORIENTATION_PORTRAIT:
      orientation = 1;
      return true;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      orientation = 2;
      return true;
    case SDL_ORIENTATION_LANDSCAPE:
      orientation = 3;
      return true;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
      orientation = 4;
      return true;
    default:
      return false;
  }
}

}  // namespace ZelvoPlatform
