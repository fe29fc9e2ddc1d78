// An OpenGL ES 1.1 context with no display: Mesa's surfaceless EGL platform and a pbuffer
// surface of a given size in pixels. Used by the headless game and by GL tests.
#pragma once

#include <EGL/egl.h>

#include <string>

namespace ZelvoPlatform {

class HeadlessContext {
public:
  HeadlessContext() = default;
  ~HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  // Makes the context current; on failure returns false and leaves the reason in error().
  bool create(int widthPixels, int heightPixels);
  // Releases surface and context. The display is deliberately never terminated: Mesa would
  // free its driver and LeakSanitizer would report the driver's allocations.
  void release();
  void swap();

  bool isCurrent() const { return mContext != EGL_NO_CONTEXT; }
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  const std::string& error() const { return mError; }

  static void* procAddress(const char* name);

private:
  bool fail(const char* what);

  EGLDisplay mDisplay = EGL_NO_DISPLAY;
  EGLSurface mSurface = EGL_NO_SURFACE;
  EGLContext mContext = EGL_NO_CONTEXT;
  int mWidth = 0;
  int mHeight = 0;
  std::string mError;
};

}  // namespace ZelvoPlatform
