// The windowed view: SDL2 with an OpenGL ES 1.1 context. The mouse acts as one finger and
// touch screens deliver fingers directly; Esc is the back key.
#include <SDL.h>

#include "Graphics/GLFunctions.h"
#include "gl/ViewLimits.h"
#include "shell/GLView.h"
#include "shell/SdlLifecycleEvents.h"
#include "shell/TouchIds.h"

namespace ZelvoPlatform {
namespace {

class SDLGLView : public GLView {
public:
  ~SDLGLView() override {
    if (mContext) SDL_GL_DeleteContext(mContext);
    if (mWindow) SDL_DestroyWindow(mWindow);
    // No SDL_Quit: it unloads the GL driver, and LeakSanitizer then reports the driver's
    // allocations as leaks of an unknown module. The process ends right after.
  }

  bool create(const ViewConfig& config) override {
    mConfig = config;
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    if (!fitsDisplay()) return refuseSize();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The world's draw stages are ordered by the depth test: 24 bits when there are, 16 at least.
    for (const int depth : {24, 16}) {
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
      mWindow = SDL_CreateWindow("Zelvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 config.widthPixels(), config.heightPixels(), SDL_WINDOW_OPENGL);
      if (mWindow != nullptr) break;
    }
    if (mWindow == nullptr) return fail("cannot open a window");
    mContext = SDL_GL_CreateContext(mWindow);
    if (mContext == nullptr) return fail("cannot create an OpenGL ES 1.1 context");
    SDL_GL_SetSwapInterval(1);
    if (!Orvane::GLFunctions::load(&SDL_GL_GetProcAddress)) return fail("GL extension entry points missing");
    if (!viewFits(mConfig.widthPixels(), mConfig.heightPixels(), renderTargetLimits(), mError))
      return refuseSize();
    return true;
  }

  void pollEvents(InputSink& sink) override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) dispatch(event, sink);
  }

  void present() override { SDL_GL_SwapWindow(mWindow); }
  bool isHeadless() const override { return false; }
  float displayDPI() const override {
    float diagonal = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(mWindow), &diagonal, nullptr, nullptr) != 0) return 0;
    return diagonal > 0 ? diagonal : 0;
  }

  bool makeCurrent() override { return mContext != nullptr && SDL_GL_MakeCurrent(mWindow, mContext) == 0; }

private:
  // X lets a window be larger than the screen, and allocates it in full.
  bool fitsDisplay() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return true;  // unknown: the window itself will say
    return viewFits(mConfig.widthPixels(), mConfig.heightPixels(), {"the display", bounds.w, bounds.h, 0},
                    mError);
  }

  bool refuseSize() {
    mSizeRefused = true;
    return false;
  }

  bool fail(const char* what) {
    mError = std::string(what) + ": " + SDL_GetError();
    return false;
  }

  // Window pixels to view points.
  TouchPoint mousePoint(int x, int y) const {
    const float scale = static_cast<float>(mConfig.scale);
    return {TouchIds::kMouseDevice, 0, x / scale, y / scale, mLastMouse.x, mLastMouse.y};
  }

  TouchPoint fingerPoint(const SDL_TouchFingerEvent& finger) const {
    const float w = static_cast<float>(mConfig.widthPoints), h = static_cast<float>(mConfig.heightPoints);
    return {finger.touchId,
            finger.fingerId,
            finger.x * w,
            finger.y * h,
            (finger.x - finger.dx) * w,
            (finger.y - finger.dy) * h};
  }

  void mouseButton(const SDL_MouseButtonEvent& button, InputSink& sink) {
    if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
    const TouchPoint point = mousePoint(button.x, button.y);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
      mMouseDown = true;
      sink.touchesBegan(&point, 1);
    } else if (mMouseDown) {
      mMouseDown = false;
      sink.touchesEnded(&point, 1);
    }
    mLastMouse = point;
  }

  void mouseMotion(const SDL_MouseMotionEvent& motion, InputSink& sink) {
    if (!mMouseDown || motion.which == SDL_TOUCH_MOUSEID) return;
    const TouchPoint point = mousePoint(motion.x, motion.y);
    sink.touchesMoved(&point, 1);
    mLastMouse = point;
  }

  void dispatch(const SDL_Event& event, InputSink& sink) {
    LifecycleEvent lifecycle;
    if (SdlLifecycleEvents::lifecycleEvent(event, lifecycle)) {
      // Fingers on a window that lost focus never lift there; the resign ends them.
      if (lifecycle == LifecycleEvent::ResignActive) mMouseDown = false;
      sink.lifecycleEvent(lifecycle);
      return;
    }
    int orientation = 0;
    if (event.type == SDL_DISPLAYEVENT && event.display.event == SDL_DISPLAYEVENT_ORIENTATION &&
        SdlLifecycleEvents::interfaceOrientation(static_cast<int>(event.display.data1), orientation)) {
      sink.displayOrientation(orientation);
      return;
    }
    switch (event.type) {
      case SDL_QUIT:
        sink.quit();
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) sink.backKey();
        if (event.key.keysym.sym == SDLK_BACKSPACE) sink.backspace();
        break;
      case SDL_TEXTINPUT:
        sink.textInput(event.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        mouseButton(event.button, sink);
        break;
      case SDL_MOUSEMOTION:
        mouseMotion(event.motion, sink);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const TouchPoint point = fingerPoint(event.tfinger);
        if (event.type == SDL_FINGERDOWN) sink.touchesBegan(&point, 1);
        if (event.type == SDL_FINGERMOTION) sink.touchesMoved(&point, 1);
        if (event.type == SDL_FINGERUP) sink.touchesEnded(&point, 1);
        break;
      }
      default:
        break;
    }
  }

  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
  bool mMouseDown = false;
  TouchPoint mLastMouse{TouchIds::kMouseDevice, 0, 0, 0, 0, 0};
};

}  // namespace

std::unique_ptr<GLView> makeWindowView() {
  return std::make_unique<SDLGLView>();
}

}  // namespace ZelvoPlatform
