// The view the game draws into: a window with an OpenGL ES 1.1 context, or a headless pbuffer.
// Both make their context current on create() and report input through an InputSink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ZelvoPlatform {

// One finger of a touch event, located in view points ((0, 0) the top-left corner). The mouse is
// device TouchIds::kMouseDevice.
struct TouchPoint {
  int64_t device;
  int64_t finger;
  float x;
  float y;
  float previousX;  // moves only
  float previousY;
};

// What the platform says of the application's state, in the order it usually comes.
enum class LifecycleEvent {
  ResignActive,
  EnterBackground,
  EnterForeground,
  BecomeActive,
  Terminate,
  MemoryWarning
};

// Receives the platform's input. A set of touches comes as a pointer and a count.
class InputSink {
public:
  virtual ~InputSink() = default;
  virtual void touchesBegan(const TouchPoint* touches, size_t count) = 0;
  virtual void touchesMoved(const TouchPoint* touches, size_t count) = 0;
  virtual void touchesEnded(const TouchPoint* touches, size_t count) = 0;
  // The platform took the fingers away (the window lost focus).
  virtual void touchesCancelled(const TouchPoint* touches, size_t count) = 0;
  virtual void backKey() = 0;
  virtual void quit() = 0;
  virtual void lifecycleEvent(LifecycleEvent /*event*/) {}
  // The display turned: 1 portrait, 2 upside down, 3 landscape right, 4 landscape left.
  virtual void displayOrientation(int /*orientation*/) {}
  // Typed text (UTF-8) while the platform's text input is on, and the key that takes a character back.
  virtual void textInput(const std::string& /*utf8*/) {}
  virtual void backspace() {}
};

struct ViewConfig {
  int widthPoints = 320;
  int heightPoints = 480;
  int scale = 2;
  int widthPixels() const { return widthPoints * scale; }
  int heightPixels() const { return heightPoints * scale; }
};

class GLView {
public:
  virtual ~GLView() = default;
  // Makes an ES 1.1 context current; false with the reason in error() when it cannot.
  // A size the view cannot give is refused before the view is made, and sizeRefused() says so:
  // another kind of view would not help, the size has to change.
  virtual bool create(const ViewConfig& config) = 0;
  virtual void pollEvents(InputSink& sink) = 0;
  virtual void present() = 0;
  // Makes the view's context current again; false when it has none.
  virtual bool makeCurrent() = 0;
  virtual bool isHeadless() const = 0;
  // Pixels per inch of the display the view is on; 0 when unknown (headless, or no answer).
  virtual float displayDPI() const { return 0; }
  const std::string& error() const { return mError; }
  const ViewConfig& config() const { return mConfig; }
  bool sizeRefused() const { return mSizeRefused; }

protected:
  ViewConfig mConfig;
  std::string mError;
  bool mSizeRefused = false;
};

std::unique_ptr<GLView> makeWindowView();
std::unique_ptr<GLView> makeHeadlessView();

}  // namespace ZelvoPlatform
