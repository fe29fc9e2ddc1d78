#include "gl/HeadlessContext.h"

#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Graphics/GLFunctions.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace ZelvoPlatform {
namespace {

// Loading the driver grows the dynamic loader's list of global libraries, which the leak checker
// reads as lost (it leaves thread-local storage unscanned). A suppressed leak is matched by name,
// and that loads the debug information of every library in the process at exit: over half a
// second of a sanitized program's short run. What the driver allocates while it starts is not ours
// to check.
bool initializeDisplay(EGLDisplay display) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
  const bool initialized = eglInitialize(display, nullptr, nullptr);
  __lsan_enable();
  return initialized;
#else
  return eglInitialize(display, nullptr, nullptr);
#endif
}

PFNEGLGETPLATFORMDISPLAYEXTPROC platformDisplayEntry() {
  return reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
}

int collectDriver(struct dl_phdr_info* info, size_t, void* data) {
  static const char kSuffix[] = "_dri.so";
  const char* name = info->dlpi_name;
  const size_t length = name != nullptr ? std::strlen(name) : 0;
  if (length > sizeof(kSuffix) && std::strstr(name, "/dri/") != nullptr &&
      std::strcmp(name + length - (sizeof(kSuffix) - 1), kSuffix) == 0)
    static_cast<std::vector<std::string>*>(data)->push_back(name);
  return 0;
}

// Mesa's driver keeps threads (rasterizers, shader cache) until its display is terminated, and
// LeakSanitizer's check at exit, which stops every thread, now and then crashes on them. So the
// display ends before that check. The driver stays mapped (a reference never given back): once
// unloaded, what it keeps for the life of the process would read as leaks of an unknown module.
void terminateDisplayAtExit() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(&collectDriver, &drivers);
  for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = platformDisplayEntry();
  if (getPlatformDisplay == nullptr) return;
  const EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display != EGL_NO_DISPLAY) eglTerminate(display);
  eglReleaseThread();
}

}  // namespace

HeadlessContext::~HeadlessContext() {
  release();
}

bool HeadlessContext::fail(const char* what) {
  char text[160];
  std::snprintf(text, sizeof(text), "%s (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
  mError = text;
  release();
  return false;
}

bool HeadlessContext::refuseSize() {
  mSizeRefused = true;
  release();
  return false;
}

bool HeadlessContext::chooseConfig(EGLConfig& config) {
  PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = platformDisplayEntry();
  if (getPlatformDisplay == nullptr) return fail("EGL has no eglGetPlatformDisplayEXT");
  mDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (mDisplay == EGL_NO_DISPLAY) return fail("no surfaceless EGL display");
  if (!initializeDisplay(mDisplay)) return fail("eglInitialize failed");
  // Registered after Mesa's own exit handlers, so it runs before them.
  static const bool terminatesAtExit = std::atexit(&terminateDisplayAtExit) == 0;
  (void)terminatesAtExit;

  // The world's draw stages are ordered by the depth test: 24 bits when there are, 16 at least.
  for (const EGLint depth : {24, 16}) {
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       depth,
                                       EGL_NONE};
    EGLint configCount = 0;
    if (eglChooseConfig(mDisplay, configAttributes, &config, 1, &configCount) && configCount >= 1)
      return true;
  }
  return fail("no EGL config for OpenGL ES 1.x with a pbuffer");
}

ViewLimits HeadlessContext::pbufferLimits(EGLConfig config) const {
  EGLint width = 0, height = 0, pixels = 0;
  eglGetConfigAttrib(mDisplay, config, EGL_MAX_PBUFFER_WIDTH, &width);
  eglGetConfigAttrib(mDisplay, config, EGL_MAX_PBUFFER_HEIGHT, &height);
  eglGetConfigAttrib(mDisplay, config, EGL_MAX_PBUFFER_PIXELS, &pixels);
  return {"the headless context", width, height, pixels};
}

// Current with no surface yet, so that the GL limits can be asked before the pbuffer is made.
bool HeadlessContext::createContext(EGLConfig config) {
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI(OpenGL ES) failed");
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  mContext = eglCreateContext(mDisplay, config, EGL_NO_CONTEXT, contextAttributes);
  if (mContext == EGL_NO_CONTEXT) return fail("cannot create an OpenGL ES 1.1 context");
  if (!eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext))
    return fail("eglMakeCurrent without a surface failed");
  return true;
}

bool HeadlessContext::create(int widthPixels, int heightPixels) {
  release();
  mError.clear();
  mSizeRefused = false;
  EGLConfig config = nullptr;
  if (!chooseConfig(config)) return false;
  if (!viewFits(widthPixels, heightPixels, pbufferLimits(config), mError)) return refuseSize();
  if (!createContext(config)) return false;
  if (!viewFits(widthPixels, heightPixels, renderTargetLimits(), mError)) return refuseSize();

  const EGLint surfaceAttributes[] = {EGL_WIDTH, widthPixels, EGL_HEIGHT, heightPixels, EGL_NONE};
  mSurface = eglCreatePbufferSurface(mDisplay, config, surfaceAttributes);
  if (mSurface == EGL_NO_SURFACE) return fail("cannot create a pbuffer surface");
  if (!eglMakeCurrent(mDisplay, mSurface, mSurface, mContext)) return fail("eglMakeCurrent failed");
  if (!Orvane::GLFunctions::load(&HeadlessContext::procAddress))
    return fail("GL extension entry points missing");
  mWidth = widthPixels;
  mHeight = heightPixels;
  return true;
}

void HeadlessContext::release() {
  if (mDisplay == EGL_NO_DISPLAY) return;
  eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (mSurface != EGL_NO_SURFACE) eglDestroySurface(mDisplay, mSurface);
  if (mContext != EGL_NO_CONTEXT) eglDestroyContext(mDisplay, mContext);
  eglReleaseThread();
  mSurface = EGL_NO_SURFACE;
  mContext = EGL_NO_CONTEXT;
  mDisplay = EGL_NO_DISPLAY;
  mWidth = mHeight = 0;
}

void HeadlessContext::swap() {
  if (mDisplay != EGL_NO_DISPLAY) eglSwapBuffers(mDisplay, mSurface);
}

bool HeadlessContext::makeCurrent() {
  return mContext != EGL_NO_CONTEXT && eglMakeCurrent(mDisplay, mSurface, mSurface, mContext);
}

void* HeadlessContext::procAddress(const char* name) {
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace ZelvoPlatform
