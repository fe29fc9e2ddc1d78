// An OpenGL ES 1.1 context with no display: Mesa's surfaceless EGL platform and a pbuffer
// surface of a given size in pixels. Used by the headless game and by GL tests.
#pragma once

#include <EGL/egl.h>

#include <string>

#include "gl/ViewLimits.h"

namespace ZelvoPlatform {

class HeadlessContext {
public:
  HeadlessContext() = default;
  ~HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  // Makes the context current; on failure returns false and leaves the reason in error().
  // A size beyond what EGL or GL can give is refused before the surface is made.
  bool create(int widthPixels, int heightPixels);
  // Releases surface and context. The display, shared by every context of the process, is
  // terminated at exit.
  void release();
  void swap();
  bool makeCurrent();

  bool isCurrent() const { return mContext != EGL_NO_CONTEXT; }
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  const std::string& error() const { return mError; }
  // Whether the last create() failed on the size alone.
  bool sizeRefused() const { return mSizeRefused; }

  static void* procAddress(const char* name);

private:
  bool fail(const char* what);
  bool refuseSize();
  bool chooseConfig(EGLConfig& config);
  ViewLimits pbufferLimits(EGLConfig config) const;
  bool createContext(EGLConfig config);

  EGLDisplay mDisplay = EGL_NO_DISPLAY;
  EGLSurface mSurface = EGL_NO_SURFACE;
  EGLContext mContext = EGL_NO_CONTEXT;
  int mWidth = 0;
  int mHeight = 0;
  std::string mError;
  bool mSizeRefused = false;
};

}  // namespace ZelvoPlatform
