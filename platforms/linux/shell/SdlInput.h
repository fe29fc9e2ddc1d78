// SDL's input events as the game's input: the left mouse button is one finger (window pixels
// over the view's scale give points), touch screens deliver fingers directly, Esc is the back
// key. The window turns its events through one of these; so does a headless run that was given
// events on SDL's queue (a scripted mouse), so that both take the same path.
#pragma once

#include <SDL.h>

#include "shell/GLView.h"
#include "shell/TouchIds.h"

namespace ZelvoPlatform {

class SdlInput {
public:
  explicit SdlInput(const ViewConfig& config) : mConfig(config) {}
  void dispatch(const SDL_Event& event, InputSink& sink);
  // Every event on SDL's queue, in order.
  void drain(InputSink& sink);

private:
  TouchPoint mousePoint(int x, int y) const;
  TouchPoint fingerPoint(const SDL_TouchFingerEvent& finger) const;
  void mouseButton(const SDL_MouseButtonEvent& button, InputSink& sink);
  void mouseMotion(const SDL_MouseMotionEvent& motion, InputSink& sink);

  ViewConfig mConfig;
  bool mMouseDown = false;
  TouchPoint mLastMouse{TouchIds::kMouseDevice, 0, 0, 0, 0, 0};
};

}  // namespace ZelvoPlatform
