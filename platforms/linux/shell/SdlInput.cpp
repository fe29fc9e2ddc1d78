/*
 * Sorts SDL events into calls on an InputSink. dispatch tries lifecycle and orientation first,
 * then the input kinds, and mouse and finger events alike end as one TouchPoint with a current and
 * a previous position. The mouse's last position and whether its button is held are kept between
 * events, so they must be dispatched in queue order.
 */
#include "shell/SdlInput.h"

#include "shell/SdlLifecycleEvents.h"

namespace ZelvoPlatform {

void SdlInput::drain(InputSink& sink) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) dispatch(event, sink);
}

// At scale 2, pixel 300 becomes point 150. The previous position is read from mLastMouse, so
// callers build the point before they store it there.
TouchPoint SdlInput::mousePoint(int x, int y) const {
  const float scale = static_cast<float>(mConfig.scale);
  return {TouchIds::kMouseDevice, 0, x / scale, y / scale, mLastMouse.x, mLastMouse.y};
}

TouchPoint SdlInput::fingerPoint(const SDL_TouchFingerEvent& finger) const {
  const float w = static_cast<float>(mConfig.widthPoints), h = static_cast<float>(mConfig.heightPoints);
  return {finger.touchId,
          finger.fingerId,
          finger.x * w,
          finger.y * h,
          (finger.x - finger.dx) * w,
          (finger.y - finger.dy) * h};
}

void SdlInput::mouseButton(const SDL_MouseButtonEvent& button, InputSink& sink) {
  // SDL can also make mouse events out of touches; the finger events deliver those already, and
  // taking both would count a touch twice.
  if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
  const TouchPoint point = mousePoint(button.x, button.y);
  if (button.type == SDL_MOUSEBUTTONDOWN) {
    mMouseDown = true;
    sink.touchesBegan(&point, 1);
  } else if (mMouseDown) {
    // Once a resign has cleared the flag, a late release sends no second end.
    mMouseDown = false;
    sink.touchesEnded(&point, 1);
  }
  mLastMouse = point;
}

void SdlInput::mouseMotion(const SDL_MouseMotionEvent& motion, InputSink& sink) {
  if (!mMouseDown || motion.which == SDL_TOUCH_MOUSEID) return;
  const TouchPoint point = mousePoint(motion.x, motion.y);
  sink.touchesMoved(&point, 1);
  mLastMouse = point;
}

void SdlInput::dispatch(const SDL_Event& event, InputSink& sink) {
  LifecycleEvent lifecycle;
  if (SdlLifecycleEvents::lifecycleEvent(event, lifecycle)) {
    // Fingers on a window that lost focus never lift there; the resign ends them.
    if (lifecycle == LifecycleEvent::ResignActive) mMouseDown = false;
    sink.lifecycleEvent(lifecycle);
    return;
  }
  int orientation = 0;
  if (event.type == SDL_DISPLAYEVENT && event.display.event == SDL_DISPLAYEVENT_ORIENTATION &&
      SdlLifecycleEvents::interfaceOrientation(static_cast<int>(event.display.data1), orientation)) {
    sink.displayOrientation(orientation);
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      sink.quit();
      break;
    case SDL_KEYDOWN:
      // A held Esc goes back once, while a held Backspace keeps deleting.
      if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) sink.backKey();
      if (event.key.keysym.sym == SDLK_BACKSPACE) sink.backspace();
      break;
    case SDL_TEXTINPUT:
      sink.textInput(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseButton(event.button, sink);
      break;
    case SDL_MOUSEMOTION:
      mouseMotion(event.motion, sink);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const TouchPoint point = fingerPoint(event.tfinger);
      if (event.type == SDL_FINGERDOWN) sink.touchesBegan(&point, 1);
      if (event.type == SDL_FINGERMOTION) sink.touchesMoved(&point, 1);
      if (event.type == SDL_FINGERUP) sink.touchesEnded(&point, 1);
      break;
    }
    default:
      break;
  }
}

}  // namespace ZelvoPlatform
