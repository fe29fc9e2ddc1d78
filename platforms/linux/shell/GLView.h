// The view the game draws into: a window with an OpenGL ES 1.1 context, or a headless pbuffer.
// Both make their context current on create() and report input through an InputSink.
#pragma once

#include <memory>
#include <string>

namespace ZelvoPlatform {

// Receives input in view fractions (0..1 of the view's width and height).
class InputSink {
public:
  virtual ~InputSink() = default;
  virtual void touchDown(void* touchId, float x, float y) = 0;
  virtual void touchMoved(void* touchId, float x, float y, float previousX, float previousY) = 0;
  virtual void touchUp(void* touchId, float x, float y) = 0;
  virtual void backKey() = 0;
  virtual void quit() = 0;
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
