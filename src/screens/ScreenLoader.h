// The game's screen loader: turns a screen-type id into a new screen for the screen stack. The
// shell makes one at start-up and registers screenFromName with the stack; the stack owns every
// screen it gets.
#pragma once

namespace Zelvo {

class ScreenLoader {
public:
  // Receives an Orvane::ScreenLoaderParameters record; leaves its screen null for an id without a
  // screen, so the stack asks its next loader.
  void screenFromName(void* record);
};

}  // namespace Zelvo
