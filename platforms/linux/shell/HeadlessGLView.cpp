// The view with no display: an EGL pbuffer; it has no input and never asks to quit.
#include "gl/HeadlessContext.h"
#include "shell/GLView.h"

namespace ZelvoPlatform {
namespace {

class HeadlessGLView : public GLView {
public:
  bool create(const ViewConfig& config) override {
    mConfig = config;
    if (mContext.create(config.widthPixels(), config.heightPixels())) return true;
    mError = mContext.error();
    mSizeRefused = mContext.sizeRefused();
    return false;
  }
  void pollEvents(InputSink&) override {}
  void present() override { mContext.swap(); }
  bool makeCurrent() override { return mContext.makeCurrent(); }
  bool isHeadless() const override { return true; }

private:
  HeadlessContext mContext;
};

}  // namespace

std::unique_ptr<GLView> makeHeadlessView() {
  return std::make_unique<HeadlessGLView>();
}

}  // namespace ZelvoPlatform
