// The windowed view: SDL2 with an OpenGL ES 1.1 context; its input goes through SdlInput.
#include <SDL.h>

#include <memory>

#include "Graphics/GLFunctions.h"
#include "gl/ViewLimits.h"
#include "shell/GLView.h"
#include "shell/SdlInput.h"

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
    mInput = std::make_unique<SdlInput>(config);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL drops a click that comes within moments of the window taking the focus; the player's
    // tap is meant either way (the pointer's entry gives the focus where no window manager runs).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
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

  void pollEvents(InputSink& sink) override { mInput->drain(sink); }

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

  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
  std::unique_ptr<SdlInput> mInput;
};

}  // namespace

std::unique_ptr<GLView> makeWindowView() {
  return std::make_unique<SDLGLView>();
}

}  // namespace ZelvoPlatform
