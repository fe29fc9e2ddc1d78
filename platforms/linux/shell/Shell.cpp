#include "shell/Shell.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "gl/Image.h"

namespace ZelvoPlatform {

std::string Shell::defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0') return std::string(xdg) + "/zelvo";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/share/zelvo";
}

bool Shell::openView(const Options& options) {
  ViewConfig config;
  config.widthPoints = options.widthPoints;
  config.heightPoints = options.heightPoints;
  config.scale = options.scale;
  const bool haveDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (!options.headless && haveDisplay) {
    mView = makeWindowView();
    if (mView->create(config)) return true;
    std::fprintf(stderr, "zelvo: %s; running headless\n", mView->error().c_str());
  } else if (!options.headless) {
    std::fprintf(stderr, "zelvo: no display; running headless\n");
  }
  mView = makeHeadlessView();
  if (mView->create(config)) return true;
  std::fprintf(stderr, "zelvo: cannot create an OpenGL ES 1.1 context: %s\n", mView->error().c_str());
  return false;
}

int Shell::run(const Options& options) {
  const std::string dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) std::fprintf(stderr, "zelvo: cannot create the data folder %s: %s\n", dataDir.c_str(), ec.message().c_str());
  const std::string contentDir = options.contentDir.empty() ? ZELVO_DEFAULT_CONTENT_DIR : options.contentDir;
  if (!std::filesystem::is_directory(contentDir + "/Zelvo"))
    std::fprintf(stderr, "zelvo: no content under %s\n", contentDir.c_str());

  if (!openView(options)) return 1;
  const bool headless = mView->isHeadless();
  int frames = options.frames;
  if (frames < 0 && headless) frames = kDefaultHeadlessFrames;
  FrameDriver driver(1, headless);
  for (int frame = 0; !mQuit && (frames < 0 || frame < frames); ++frame) {
    mView->pollEvents(*this);
    drawFrame(driver.nextFrame());
    if (frame + 1 == frames && !options.screenshot.empty() && !writeScreenshot(options.screenshot)) return 1;
    mView->present();
  }
  if (frames < 0 && !options.screenshot.empty() && !writeScreenshot(options.screenshot)) return 1;
  return 0;
}

bool Shell::writeScreenshot(const std::string& path) {
  const ViewConfig& config = mView->config();
  if (!writePNG(path, readFramebuffer(0, 0, config.widthPixels(), config.heightPixels()))) {
    std::fprintf(stderr, "zelvo: cannot write the screenshot %s\n", path.c_str());
    return false;
  }
  std::printf("screenshot: %s\n", path.c_str());
  return true;
}

void Shell::drawFrame(float) {
  const ViewConfig& config = mView->config();
  glViewport(0, 0, config.widthPixels(), config.heightPixels());
  glClearColor(0.08f, 0.12f, 0.2f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A test quad in the middle of the view, in points.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthof(0, config.widthPoints, config.heightPoints, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const float w = config.widthPoints, h = config.heightPoints;
  const GLfloat quad[] = {w * 0.25f, h * 0.35f, w * 0.75f, h * 0.35f, w * 0.25f, h * 0.65f, w * 0.75f, h * 0.65f};
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, quad);
  glColor4f(0.2f, 0.7f, 1.0f, 1.0f);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void Shell::touchDown(void*, float, float) {}
void Shell::touchMoved(void*, float, float, float, float) {}
void Shell::touchUp(void*, float, float) {}
void Shell::backKey() { mQuit = true; }

}  // namespace ZelvoPlatform
