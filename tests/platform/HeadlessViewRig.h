// A headless surface with the game's view over it, of a size in points at scale 1, for tests that
// draw frames and read the view's framebuffer back.
#pragma once

#include <memory>

#include "Graphics/GraphicsGL.h"
#include "gl/Image.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/GLView.h"

namespace ZelvoTest {

struct HeadlessViewRig {
  // False with the reason in surface->error().
  bool open(int widthPoints, int heightPoints) {
    ZelvoPlatform::DeviceHelpers::setDevice("", widthPoints, heightPoints, 1);
    surface = ZelvoPlatform::makeHeadlessView();
    ZelvoPlatform::ViewConfig config;
    config.widthPoints = widthPoints;
    config.heightPoints = heightPoints;
    config.scale = 1;
    if (!surface->create(config)) return false;
    Orvane::GraphicsGL::resetState();
    view = std::make_unique<ZelvoPlatform::EAGLView>(widthPoints, heightPoints);
    view->setContext(surface.get());
    return true;
  }
  ~HeadlessViewRig() {
    view.reset();
    ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, 1);
  }
  ZelvoPlatform::Image read() {
    view->setFramebuffer();
    return ZelvoPlatform::readFramebuffer(0, 0, view->framebufferWidth, view->framebufferHeight);
  }

  std::unique_ptr<ZelvoPlatform::GLView> surface;
  std::unique_ptr<ZelvoPlatform::EAGLView> view;
};

}  // namespace ZelvoTest
