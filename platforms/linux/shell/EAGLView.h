// The game's only drawing surface. Frames are drawn into a framebuffer of its own (an RGBA8
// colour texture and 16-bit depth, the view's points times its scale); presenting draws that
// texture onto the window or pbuffer and swaps, so the last frame stays readable between frames.
// It turns the platform's touches into the stack's touch calls in view fractions. The context
// (the surface that holds it) is borrowed.
#pragma once

#include <functional>

#include "shell/GLView.h"
#include "shell/TouchIds.h"

namespace ZelvoPlatform {

class ViewWindow;

class EAGLView : public InputSink {
public:
  // The view's size in points; its content scale is DeviceHelpers::screenScale().
  EAGLView(int widthPoints, int heightPoints);
  ~EAGLView() override;
  EAGLView(const EAGLView&) = delete;
  EAGLView& operator=(const EAGLView&) = delete;

  GLView* context() const { return mContext; }
  void setContext(GLView* context);
  void createFramebuffer();
  void deleteFramebuffer();
  void setFramebuffer();
  bool presentFramebuffer();
  void clearFramebuffer() { deleteFramebuffer(); }
  void layoutSubviews() {}

  void touchesBegan(const TouchPoint* touches, size_t count) override;
  void touchesMoved(const TouchPoint* touches, size_t count) override;
  void touchesEnded(const TouchPoint* touches, size_t count) override;
  // Every finger still down ends at its last position, whatever the set holds.
  void touchesCancelled(const TouchPoint* touches, size_t count) override;
  void backKey() override;
  void quit() override { mQuitRequested = true; }
  void lifecycleEvent(LifecycleEvent event) override {
    if (lifecycleListener) lifecycleListener(event);
  }
  void displayOrientation(int orientation) override {
    if (orientationListener) orientationListener(orientation);
  }
  void textInput(const std::string& utf8) override;
  void backspace() override;

  bool quitRequested() const { return mQuitRequested; }
  int boundsWidth() const { return mWidthPoints; }
  int boundsHeight() const { return mHeightPoints; }
  float contentScaleFactor() const { return mContentScaleFactor; }

  unsigned defaultFramebuffer = 0;
  unsigned colorRenderbuffer = 0;  // the colour texture
  unsigned depthRenderbuffer = 0;
  int framebufferWidth = 0;
  int framebufferHeight = 0;
  std::function<void(LifecycleEvent)> lifecycleListener;
  std::function<void(int)> orientationListener;
  // The shell's views over the game (borrowed): fingers and typing reach them first.
  ViewWindow* keyWindow = nullptr;

private:
  void makeColorStorage();
  void drawColorOntoSurface();

  GLView* mContext = nullptr;
  int mWidthPoints;
  int mHeightPoints;
  float mContentScaleFactor;
  TouchIds mTouchIds;
  bool mQuitRequested = false;
};

}  // namespace ZelvoPlatform
