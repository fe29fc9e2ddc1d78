// The X server's own mouse and keyboard, driven through its test extension: the events reach the
// game's window as a person's would, from the server. Each call returns once the server has
// handled it, so the game reads the events at the start of its next frame.
#pragma once

#include <string>

namespace ZelvoTools {

class XMouse {
public:
  ~XMouse();
  // False with the reason when there is no X display or it lacks the test extension.
  bool open(std::string& error);
  // Screen pixels.
  void moveTo(int x, int y);
  void button(bool down);
  void escape();

private:
  void* mDisplay = nullptr;
};

}  // namespace ZelvoTools
