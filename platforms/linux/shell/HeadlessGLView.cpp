// The view with no display: an EGL pbuffer. It has no input of its own; when SDL's events were
// started (a scripted mouse puts its events on SDL's queue) it reads them as the window does.
#include <SDL.h>

#include <memory>

#include "gl/HeadlessContext.h"
#include "shell/GLView.h"
#include "shell/SdlInput.h"

namespace ZelvoPlatform {
namespace {

class HeadlessGLView : public GLView {
public:
  bool create(const ViewConfig& config) override {
    mConfig = config;
    mInput = std::make_unique<SdlInput>(config);
    if (mContext.create(config.widthPixels(), config.heightPixels())) return true;
    mError = mContext.error();
    mSizeRefused = mContext.sizeRefused();
    return false;
  }
  void pollEvents(InputSink& sink) override {
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) mInput->drain(sink);
  }
  void present() override { mContext.swap(); }
  bool makeCurrent() override { return mContext.makeCurrent(); }
  bool isHeadless() const override { return true; }

private:
  HeadlessContext mContext;
  std::unique_ptr<SdlInput> mInput;
};

}  // namespace

std::unique_ptr<GLView> makeHeadlessView() {
  return std::make_unique<HeadlessGLView>();
}

}  // namespace ZelvoPlatform
