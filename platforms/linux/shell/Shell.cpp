#include "shell/Shell.h"

#include <GLES/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Graphics/Textures/TextureManager.h"
#include "IO/PlatformManager.h"
#include "Math/Vector2.h"
#include "Text/TextManager.h"
#include "Utilities/ValueTweaker.h"
#include "ScreenManagement/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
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
  mDataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(mDataDir + "/ZEPT/Content", ec);
  if (ec) std::fprintf(stderr, "zelvo: cannot create the data folder %s: %s\n", mDataDir.c_str(), ec.message().c_str());
  mContentDir = options.contentDir.empty() ? ZELVO_DEFAULT_CONTENT_DIR : options.contentDir;
  if (!std::filesystem::is_directory(mContentDir + "/Zelvo"))
    std::fprintf(stderr, "zelvo: no content under %s\n", mContentDir.c_str());

  if (!openView(options)) return 1;
  initializeGame();
  // The view is on screen: sound may play from here on.
  Orvane::SoundManager::getInstancePtr()->setAllPaused(false);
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

// The engine's start-up settings, in the order the game expects them.
void Shell::initializeGame() {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  const ViewConfig& config = mView->config();
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(config.widthPoints, config.heightPoints);
  Orvane::ScreenCoord::sDesignRes = Orvane::Vector2(320, 480);
  Orvane::ScreenCoord::sResConvert = Orvane::ScreenCoord::sScreenSize / Orvane::ScreenCoord::sDesignRes;
  Orvane::ScreenManager::mLayerCount = 2;
  mAudioKit = std::make_unique<OpenALAudioKit>();
  Orvane::SoundManager::setAudioKit(mAudioKit.get());
  setPlatformConstants();
  setUpContent();
}

// A desktop has no device model: the view's scale and shape stand in for it, with the memory
// and graphics of the most capable devices.
void Shell::setPlatformConstants() {
  const ViewConfig& config = mView->config();
  Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
  platform->mIsSimulator = false;
  platform->mResolutionClass =
      config.scale > 1 ? Orvane::PlatformManager::kResolutionHigh : Orvane::PlatformManager::kResolutionStandard;
  // Tablets are the squarer screens (3:4), phones 2:3 or longer.
  const bool tablet = config.widthPoints * 10 >= config.heightPoints * 7;
  platform->mDeviceType = tablet ? Orvane::PlatformManager::kDeviceTablet : Orvane::PlatformManager::kDevicePhone;
  platform->mGPUClass = 32;
  platform->mMemoryClass = 1024;
  platform->mScreenScale = static_cast<float>(config.scale);
  platform->mPlatformFlags = platform->mResolutionClass | platform->mDeviceType |
                             static_cast<unsigned>(platform->mGPUClass) | static_cast<unsigned>(platform->mMemoryClass);
  Orvane::FileManager::getInstancePtr()->updatePlatformTags();
}

// The user store "ZEPT" under the data folder stands in for the phone's Library folder.
void Shell::setUpContent() {
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  files->mDefaultHandler->addBasePath(mDataDir + "/ZEPT/Content", 0);
  files->mDefaultHandler->addBasePath(mContentDir, 1);
  files->mDefaultHandler->addBasePath(mDataDir + "/ZEPT", 1);
  files->mDefaultHandler->addUserStore(mDataDir);
  mTexturePack =
      std::make_unique<Orvane::FileManager::FH_ZipFileSystem>(mContentDir + "/Zelvo/orvtex.bin", "/Zelvo/Textures/");
  files->addFileHandler(Orvane::FileManager::DEFAULT_HANDLER_PRIORITY + 1, mTexturePack.get());
  loadLocalizationScript();
  Orvane::TextureManager::getManager()->loadTextureSettings("/Zelvo/Data/textureSettings.xml");
  Orvane::ValueTweaker::loadFromFile(mContentDir + "/Zelvo/Data/tweakables.csv");
}

// Only the current language's column is kept; a language change loads the tables again.
void Shell::loadLocalizationScript() {
  Orvane::TextManager::mDictionary.clear();
  std::vector<Orvane::Language> languages{Orvane::TextManager::mCurrentLanguage};
  Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", languages);
}

Shell::~Shell() {
  // The manager's system belongs to the kit, which goes with the shell.
  Orvane::SoundManager::teardown();
  Orvane::SoundManager::setAudioKit(nullptr);
  if (mTexturePack) Orvane::FileManager::getInstancePtr()->removeFileHandler(mTexturePack.get());
}

void Shell::drawFrame(float frameTime) {
  Orvane::ScreenManager::update(frameTime);
  const ViewConfig& config = mView->config();
  glViewport(0, 0, config.widthPixels(), config.heightPixels());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Orvane::ScreenManager::draw(Orvane::DM_All);
  Orvane::SoundManager::getInstancePtr()->update(frameTime);
}

namespace {
// The stack knows touches by an int; the view numbers them (0 the mouse, 1 up SDL fingers).
int touchIdOf(void* touchId) { return static_cast<int>(reinterpret_cast<intptr_t>(touchId)); }
}  // namespace

void Shell::touchDown(void* touchId, float x, float y) {
  Orvane::ScreenManager::touchDown(touchIdOf(touchId), Orvane::Vector2(x, y));
}

void Shell::touchMoved(void* touchId, float x, float y, float previousX, float previousY) {
  Orvane::ScreenManager::touchMoved(touchIdOf(touchId), Orvane::Vector2(x, y),
                                    Orvane::Vector2(previousX, previousY));
}

void Shell::touchUp(void* touchId, float x, float y) {
  Orvane::ScreenManager::touchUp(touchIdOf(touchId), Orvane::Vector2(x, y));
}

void Shell::backKey() { Orvane::ScreenManager::mBackKeyPressed = true; }

}  // namespace ZelvoPlatform
