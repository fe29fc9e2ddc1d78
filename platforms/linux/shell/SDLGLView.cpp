// The windowed view: SDL2 with an OpenGL ES 1.1 context. The mouse acts as one finger and
// touch screens deliver fingers directly; Esc is the back key.
#include <SDL.h>

#include "Graphics/GLFunctions.h"
#include "gl/ViewLimits.h"
#include "shell/GLView.h"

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
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    mWindow = SDL_CreateWindow("Zelvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.widthPixels(),
                               config.heightPixels(), SDL_WINDOW_OPENGL);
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

private:
  // The mouse is finger 0; SDL's fingers are numbered from 1 here.
  static void* mouseFinger() { return nullptr; }
  static void* fingerOf(const SDL_Event& event) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(event.tfinger.fingerId + 1));
  }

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

  void mouse(const SDL_Event& event, InputSink& sink) {
    const float x = static_cast<float>(event.button.x) / mConfig.widthPixels();
    const float y = static_cast<float>(event.button.y) / mConfig.heightPixels();
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
      mMouseDown = true;
      sink.touchDown(mouseFinger(), x, y);
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT && mMouseDown) {
      mMouseDown = false;
      sink.touchUp(mouseFinger(), x, y);
    }
    mLastMouseX = x;
    mLastMouseY = y;
  }

  void dispatch(const SDL_Event& event, InputSink& sink) {
    switch (event.type) {
      case SDL_QUIT:
        sink.quit();
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) sink.backKey();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) mouse(event, sink);
        break;
      case SDL_MOUSEMOTION:
        if (mMouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
          const float x = static_cast<float>(event.motion.x) / mConfig.widthPixels();
          const float y = static_cast<float>(event.motion.y) / mConfig.heightPixels();
          sink.touchMoved(mouseFinger(), x, y, mLastMouseX, mLastMouseY);
          mLastMouseX = x;
          mLastMouseY = y;
        }
        break;
      case SDL_FINGERDOWN:
        sink.touchDown(fingerOf(event), event.tfinger.x, event.tfinger.y);
        break;
      case SDL_FINGERMOTION:
        sink.touchMoved(fingerOf(event), event.tfinger.x, event.tfinger.y, event.tfinger.x - event.tfinger.dx,
                        event.tfinger.y - event.tfinger.dy);
        break;
      case SDL_FINGERUP:
        sink.touchUp(fingerOf(event), event.tfinger.x, event.tfinger.y);
        break;
      default:
        break;
    }
  }

  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
  bool mMouseDown = false;
  float mLastMouseX = 0;
  float mLastMouseY = 0;
};

}  // namespace

std::unique_ptr<GLView> makeWindowView() { return std::make_unique<SDLGLView>(); }

}  // namespace ZelvoPlatform
