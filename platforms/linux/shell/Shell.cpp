#include "shell/Shell.h"

#include <GLES/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "GameSettings.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/PlatformManager.h"
#include "Math/Vector2.h"
#include "ScreenManagement/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Transitions/CustomTransitionLoader.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/ValueTweaker.h"
#include "gl/Image.h"
#include "shell/ScreenMetrics.h"
#include "shell/StartupChecks.h"
#include "shell/StartupFiles.h"

namespace ZelvoPlatform {

namespace {
const char* const kCloudStoreFile = "cloud-store.kv";
const unsigned int kScreenLoaderPriority = 50;
}  // namespace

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
    if (mView->sizeRefused() && !options.scaleGiven && config.scale > 1) {
      // The default scale is a preference: a small display still gets a window.
      config.scale = 1;
      mView = makeWindowView();
      if (mView->create(config)) return true;
    }
    if (mView->sizeRefused()) return reportRefusedSize(options);
    std::fprintf(stderr, "zelvo: %s; running headless\n", mView->error().c_str());
  } else if (!options.headless) {
    std::fprintf(stderr, "zelvo: no display; running headless\n");
  }
  mView = makeHeadlessView();
  if (mView->create(config)) return true;
  if (mView->sizeRefused()) return reportRefusedSize(options);
  std::fprintf(stderr, "zelvo: cannot create an OpenGL ES 1.1 context: %s\n", mView->error().c_str());
  return false;
}

bool Shell::reportRefusedSize(const Options& options) {
  std::fprintf(stderr, "zelvo: --size %dx%d at scale %d: %s\n", options.widthPoints, options.heightPoints,
               options.scale, mView->error().c_str());
  return false;
}

// Content the game cannot start without, or a data folder it cannot save to, stops the start
// before anything is shown.
bool Shell::checkStartup(const Options& options) {
  mDataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  mContentDir = options.contentDir.empty() ? ZELVO_DEFAULT_CONTENT_DIR : options.contentDir;
  std::string error;
  if (checkContent(mContentDir, error) && openDataFolder(mDataDir, mDataFolderLock, error)) return true;
  std::fprintf(stderr, "zelvo: %s\n", error.c_str());
  return false;
}

int Shell::run(const Options& options) {
  if (!checkStartup(options)) return 1;
  if (!openView(options)) return 1;
  initializeGame();
  // The view is on screen: sound may play from here on.
  Orvane::SoundManager::getInstancePtr()->setAllPaused(false);
  const bool headless = mView->isHeadless();
  int frames = options.frames;
  if (frames < 0 && headless) frames = kDefaultHeadlessFrames;
  FrameDriver driver(1, headless);
  int frame = 0;
  for (; !mQuit && (frames < 0 || frame < frames); ++frame) {
    mView->pollEvents(*this);
    drawFrame(driver.nextFrame());
    if (frame + 1 == frames && !options.screenshot.empty() && !writeScreenshot(options.screenshot)) return 1;
    mView->present();
  }
  if (options.screenshot.empty()) return 0;
  if (frames < 0) return writeScreenshot(options.screenshot) ? 0 : 1;
  if (frame == frames) return 0;
  std::fprintf(stderr, "zelvo: closed after %d of %d frames: no screenshot written to %s\n", frame, frames,
               options.screenshot.c_str());
  return 1;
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
  createMessageBridge();
  const ViewConfig& config = mView->config();
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(config.widthPoints, config.heightPoints);
  Orvane::ScreenCoord::sDesignRes = Orvane::Vector2(320, 480);
  Orvane::ScreenCoord::sResConvert = Orvane::ScreenCoord::sScreenSize / Orvane::ScreenCoord::sDesignRes;
  const float perMillimetre = pointsPerMillimetre(mView->displayDPI(), config.scale);
  Orvane::ScreenCoord::sRealScreenConvert = Orvane::Vector2(perMillimetre, perMillimetre);
  Orvane::ScreenCoord::sRealScreenSize = Orvane::ScreenCoord::sScreenSize / perMillimetre;
  Orvane::ScreenManager::mLayerCount = 2;
  mAudioKit = std::make_unique<OpenALAudioKit>();
  Orvane::SoundManager::setAudioKit(mAudioKit.get());
  setPlatformConstants();
  setUpContent();
  initCloudStore();
}

// The data folder's store file stands in for the account's cloud store; every game that uses
// the same data folder sees the same progress.
void Shell::initCloudStore() {
  mCloudStore = std::make_unique<FileKeyValueStore>(mDataDir + "/" + kCloudStoreFile);
  mCloudSync = std::make_unique<Zelvo::CloudSync>(mCloudStore.get());
  mCloudSync->initiCloudAvailability();
  mViewController->setCloudSync(mCloudSync.get());
}

// The forwarder is the first receiver, so the shell sees every message before any screen.
// Game Center, analytics and reachability are not there yet: their requests get the
// negative answers.
void Shell::createMessageBridge() {
  ZelvoGameViewController::Services services;
  services.linkOpener = &mPlatformServices.mLinkOpener;
  services.pushClient = &mPlatformServices.mPushClient;
  services.device = &mPlatformServices.mDevice;
  services.bundleInfo = &mPlatformServices.mBundleInfo;
  services.links = NamedLinks::fromBuild();
  services.localizationLoader = Orvane::SharedPtr<Orvane::Callback>(
      new Orvane::MemberCallback<Shell>(this, &Shell::loadLocalizationScriptCallback));
  mViewController = std::make_unique<ZelvoGameViewController>(services);
  mViewController->setDatabaseFolders(mDataDir, mContentDir);
  mViewController->createMessageForwarder();
}

// A desktop has no device model: the view's scale and shape stand in for it, with the memory
// and graphics of the most capable devices.
void Shell::setPlatformConstants() {
  const ViewConfig& config = mView->config();
  Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
  platform->mIsSimulator = false;
  platform->mResolutionClass = config.scale > 1 ? Orvane::PlatformManager::kResolutionHigh
                                                : Orvane::PlatformManager::kResolutionStandard;
  // Tablets are the squarer screens (3:4), phones 2:3 or longer.
  const bool tablet = config.widthPoints * 10 >= config.heightPoints * 7;
  platform->mDeviceType =
      tablet ? Orvane::PlatformManager::kDeviceTablet : Orvane::PlatformManager::kDevicePhone;
  platform->mGPUClass = 32;
  platform->mMemoryClass = 1024;
  platform->mScreenScale = static_cast<float>(config.scale);
  platform->mPlatformFlags = platform->mResolutionClass | platform->mDeviceType |
                             static_cast<unsigned>(platform->mGPUClass) |
                             static_cast<unsigned>(platform->mMemoryClass);
  Orvane::FileManager::getInstancePtr()->updatePlatformTags();
}

// The user store "ZEPT" under the data folder stands in for the phone's Library folder.
void Shell::setUpContent() {
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  files->mDefaultHandler->addBasePath(mDataDir + "/ZEPT/Content", 0);
  files->mDefaultHandler->addBasePath(mContentDir, 1);
  files->mDefaultHandler->addBasePath(mDataDir + "/ZEPT", 1);
  files->mDefaultHandler->addUserStore(mDataDir);
  Zelvo::GameSettings::UserStoreBasePath = mDataDir;
  mTexturePack = std::make_unique<Orvane::FileManager::FH_ZipFileSystem>(mContentDir + kTexturePackFile,
                                                                         "/Zelvo/Textures/");
  files->addFileHandler(Orvane::FileManager::DEFAULT_HANDLER_PRIORITY + 1, mTexturePack.get());
  loadLocalizationScript();
  Orvane::TextureManager::getManager()->loadTextureSettings(kTextureSettingsFile);
  Zelvo::CustomTransitionLoader::init();
  Orvane::ValueTweaker::loadFromFile(mContentDir + kTweakablesFile);
  registerScreenLoader();
}

void Shell::registerScreenLoader() {
  mScreenLoaderCallback = Orvane::SharedPtr<Orvane::MemberCallback<Zelvo::ScreenLoader>>(
      new Orvane::MemberCallback<Zelvo::ScreenLoader>(&mScreenLoader, &Zelvo::ScreenLoader::screenFromName));
  Orvane::ScreenManager::addScreenLoader(Orvane::static_pointer_cast<Orvane::Callback>(mScreenLoaderCallback),
                                         kScreenLoaderPriority);
}

// Only the current language's column is kept; a language change loads the tables again.
void Shell::loadLocalizationScript() {
  Orvane::TextManager::mDictionary.clear();
  std::vector<Orvane::Language> languages{Orvane::TextManager::mCurrentLanguage};
  Orvane::TextManager::loadScriptFromTSV(kTextTableFile, languages);
}

Shell::~Shell() {
  if (mScreenLoaderCallback) mScreenLoaderCallback->unbind();
  // The manager's system belongs to the kit, which goes with the shell.
  Orvane::SoundManager::teardown();
  Orvane::SoundManager::setAudioKit(nullptr);
  if (mTexturePack) Orvane::FileManager::getInstancePtr()->removeFileHandler(mTexturePack.get());
}

void Shell::drawFrame(float frameTime) {
  // Other games' writes to the store are looked for once a second.
  mSinceCloudPoll += frameTime;
  if (mCloudStore && mSinceCloudPoll >= 1.0f) {
    mSinceCloudPoll = 0.0f;
    mCloudStore->poll();
  }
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
int touchIdOf(void* touchId) {
  return static_cast<int>(reinterpret_cast<intptr_t>(touchId));
}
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

void Shell::backKey() {
  Orvane::ScreenManager::mBackKeyPressed = true;
}

}  // namespace ZelvoPlatform
