/*
 * Fakes pointer and Escape key events on an X server over a connection that open() makes and the
 * destructor closes. The event methods use mDisplay unchecked, so open() must have returned true
 * first.
 */
#include "XMouse.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace ZelvoTools {

namespace {
Display* display(void* handle) {
  return static_cast<Display*>(handle);
}
}  // namespace

XMouse::~XMouse() {
  if (mDisplay != nullptr) XCloseDisplay(display(mDisplay));
}

bool XMouse::open(std::string& error) {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    error = "cannot open the X display";
    return false;
  }
  int event = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(x, &event, &errorBase, &major, &minor)) {
    XCloseDisplay(x);
    error = "the X server has no test extension";
    return false;
  }
  // Kept only once both checks have passed: a failed open() has closed its own connection, and the
  // destructor must not close it again.
  mDisplay = x;
  return true;
}

void XMouse::moveTo(int x, int y) {
  // Screen -1 means the screen the pointer is on.
  XTestFakeMotionEvent(display(mDisplay), -1, x, y, CurrentTime);
  XSync(display(mDisplay), False);
}

void XMouse::button(bool down) {
  XTestFakeButtonEvent(display(mDisplay), 1, down ? True : False, CurrentTime);
  XSync(display(mDisplay), False);
}

void XMouse::escape() {
  const KeyCode key = XKeysymToKeycode(display(mDisplay), XK_Escape);
  XTestFakeKeyEvent(display(mDisplay), key, True, CurrentTime);
  XTestFakeKeyEvent(display(mDisplay), key, False, CurrentTime);
  XSync(display(mDisplay), False);
}

}  // namespace ZelvoTools
