// The frame loop: the display link on the run loop, and one frame per refresh it fires.
#include <GLES/gl.h>

#include <algorithm>

#include "ScreenManagement/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "shell/DisplayLink.h"
#include "shell/EAGLView.h"
#include "shell/RunLoop.h"
#include "shell/ZelvoGameAppDelegate.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

namespace {
// A stall (a long load, a debugger) never feeds a larger step into the screens.
const float kMaxFrameTime = 0.06666667f;
}  // namespace

void ZelvoGameViewController::startAnimation() {
  // Repeated calls are harmless: a running loop, a boot in progress or a missing run loop leaves
  // everything as it is.
  if (animating || bootingUp || mStartup.runLoop == nullptr) return;
  displayLink = std::make_unique<DisplayLink>(mStartup.runLoop->clock(), [this] { drawFrame(); });
  displayLink->setFrameInterval(mAnimationFrameInterval);
  displayLink->addToRunLoop(*mStartup.runLoop);
  animating = true;
}

void ZelvoGameViewController::stopAnimation() {
  if (!animating) return;
  // The flag is set only after the link exists, so the pointer is valid here.
  displayLink->invalidate();
  displayLink.reset();
  animating = false;
}

void ZelvoGameViewController::setAnimationFrameInterval(int frameInterval) {
  if (frameInterval < 1) return;
  mAnimationFrameInterval = frameInterval;
  if (!animating) return;
  // The link takes its interval only in startAnimation, so a running loop is restarted; a stopped
  // one picks up the stored value at its next start.
  stopAnimation();
  startAnimation();
}

void ZelvoGameViewController::startAnimationIfOnTop() {
  if (appDelegate != nullptr && appDelegate->rootViewController() == this) startAnimation();
}

void ZelvoGameViewController::firstFrame() {
  glDisable(GL_DITHER);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

void ZelvoGameViewController::drawFrame() {
  if (!initialized) {
    firstFrame();
    initialized = true;
  }
  if (view != nullptr) view->setFramebuffer();
  // Without a run loop there is no clock, and each frame advances by the full cap.
  float dt = kMaxFrameTime;
  if (mStartup.runLoop != nullptr) {
    HostClock& clock = mStartup.runLoop->clock();
    const uint64_t now = clock.ticks();
    const uint64_t elapsed = now - prevTime;
    prevTime = now;
    const double secondsPerTick = clock.timebaseNumerator() * 1e-9 / clock.timebaseDenominator();
    // With a 1/1 timebase, 16000000 ticks give 0.016 s, while 100000000 give 0.1 s and are cut to
    // about 0.067. stopAnimation leaves prevTime alone, so the cap also absorbs the length of a
    // pause.
    dt = std::min(static_cast<float>(elapsed * secondsPerTick), kMaxFrameTime);
  }
  // Screens, movie, window and sound advance even when drawsFrames is off; only the drawing and
  // the present are skipped.
  Orvane::ScreenManager::update(dt);
  if (drawsFrames) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Orvane::ScreenManager::draw(Orvane::DM_All);
  }
  updateMovie(dt);
  if (drawsFrames) drawMovie();
  if (keyWindow) {
    keyWindow->tick(dt);
    if (drawsFrames) keyWindow->draw();
  }
  Orvane::SoundManager::getInstancePtr()->update(dt);
  if (drawsFrames && view != nullptr) view->presentFramebuffer();
}

// Repaints the current state in drawFrame's order, movie over screens and window last, without
// advancing time or consulting drawsFrames.
void ZelvoGameViewController::drawScreens() {
  if (view != nullptr) view->setFramebuffer();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Orvane::ScreenManager::draw(Orvane::DM_All);
  drawMovie();
  if (keyWindow) keyWindow->draw();
  if (view != nullptr) view->presentFramebuffer();
}

}  // namespace ZelvoPlatform
