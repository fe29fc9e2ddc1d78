#include "shell/Shell.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <SDL.h>

#include "BuildPaths.h"
#include "IO/DatabaseManager.h"
#include "LocalCloudFolder.h"
#include "PackageLevelManager/PackageLevelHandler.h"
#include "ScreenManagement/ScreenManager.h"
#include "screens/NotificationSingleton.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "media/VoiceController.h"
#include "content/KVXAssetCatalogClient.h"
#include "foundation/FileSystem.h"
#include "foundation/MainThread.h"
#include "gl/Image.h"
#include "services/DesktopWebView.h"
#include "shell/DeviceHelpers.h"
#include "shell/DeviceLocale.h"
#include "shell/LevelFromCommandLine.h"
#include "shell/SdlLifecycleEvents.h"
#include "shell/StartupChecks.h"

namespace ZelvoPlatform {

namespace {
const char* const kCloudStoreFile = "cloud-store.kv";
const char* const kDocumentsFolder = "Documents";
// Headless frames start from a clock far from 0, so the first frame's step is the long one.
const uint64_t kHeadlessClockStart = 1000000000000ull;
// A sound list read by a handler that answers later is waited for this many turns of a millisecond.
const int kSoundListTurns = 5000;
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
    mSurface = makeWindowView();
    if (mSurface->create(config)) return true;
    if (mSurface->sizeRefused() && !options.scaleGiven && config.scale > 1) {
      // The default scale is a preference: a small display still gets a window.
      config.scale = 1;
      mSurface = makeWindowView();
      if (mSurface->create(config)) return true;
    }
    if (mSurface->sizeRefused()) return reportRefusedSize(options);
    std::fprintf(stderr, "zelvo: %s; running headless\n", mSurface->error().c_str());
  } else if (!options.headless) {
    std::fprintf(stderr, "zelvo: no display; running headless\n");
  }
  mSurface = makeHeadlessView();
  if (mSurface->create(config)) return true;
  if (mSurface->sizeRefused()) return reportRefusedSize(options);
  std::fprintf(stderr, "zelvo: cannot create an OpenGL ES 1.1 context: %s\n", mSurface->error().c_str());
  return false;
}

bool Shell::reportRefusedSize(const Options& options) {
  std::fprintf(stderr, "zelvo: --size %dx%d at scale %d: %s\n", options.widthPoints, options.heightPoints,
               options.scale, mSurface->error().c_str());
  return false;
}

// Content the game cannot start without, or a data folder it cannot save to, stops the start
// before anything is shown.
bool Shell::checkStartup(const Options& options) {
  mDataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  mContentDir = options.contentDir.empty() ? ZelvoBuild::kContentDir : options.contentDir;
  std::string error;
  // A level that is not there is said before the start's own lines could bury it.
  if (checkContent(mContentDir, error) &&
      (options.level.empty() || LevelFromCommandLine::exists(mContentDir, options.level, error)) &&
      (options.meta.empty() || LevelFromCommandLine::metaExists(mContentDir, options.meta, error)) &&
      openDataFolder(mDataDir, mDataFolderLock, error))
    return true;
  std::fprintf(stderr, "zelvo: %s\n", error.c_str());
  return false;
}

int Shell::run(const Options& options) {
  if (!checkStartup(options)) return 1;
  if (!openView(options)) return 1;
  launch(options);
  if (!options.level.empty()) {
    std::string error;
    if (!LevelFromCommandLine::check(mContentDir, options.level, error)) {
      std::fprintf(stderr, "zelvo: %s\n", error.c_str());
      return 1;
    }
    LevelFromCommandLine::prepareGame(*mAppDelegate->viewController, mDataDir, mContentDir);
    // As the title holds until its sound list is in: the level asks for its sounds at once.
    for (int turn = 0; !LevelFromCommandLine::soundListAnswered() && turn < kSoundListTurns; ++turn) {
      mRunLoop->runTurnWork();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!LevelFromCommandLine::soundListAnswered())
      std::fprintf(stderr, "zelvo: the sound list was not read in time; the level plays without sound\n");
    LevelFromCommandLine::push(options.level, options.meta);
  } else if (options.editor) {
    LevelFromCommandLine::prepareGame(*mAppDelegate->viewController, mDataDir, mContentDir);
    LevelFromCommandLine::pushEditor();
  }
  return runFrames(options);
}

// The platform's order: the interface file's objects, the launch callback, the first appearance.
void Shell::launch(const Options& options) {
  const ViewConfig& config = mSurface->config();
  std::string device = options.device;
  if (!DeviceHelpers::isKnownPlatform(device)) {
    std::fprintf(stderr, "zelvo: unknown --device %s; running as the newest device\n", device.c_str());
    device.clear();
  }
  DeviceHelpers::setDevice(device, config.widthPoints, config.heightPoints, static_cast<float>(config.scale));
  mAudioKit = std::make_unique<OpenALAudioKit>();
  Orvane::SoundManager::setAudioKit(mAudioKit.get());
  // The data folder's store file stands in for the account's cloud store.
  mCloudStore = std::make_unique<FileKeyValueStore>(mDataDir + "/" + kCloudStoreFile);
  mCloudSync = std::make_unique<Zelvo::CloudSync>(mCloudStore.get());
  if (options.unevenClock)
    mClock = std::make_unique<UnevenClock>(kHeadlessClockStart);
  else if (mSurface->isHeadless() || options.steppedClock)
    mClock = std::make_unique<ManualClock>(kHeadlessClockStart);
  else
    mClock = std::make_unique<MonotonicClock>();
  mRunLoop = std::make_unique<RunLoop>(*mClock);
  mTransfers = std::make_unique<HttpTransfers>();
  mRunLoop->addTurnSource(mTransfers.get());
  // The foundation's main thread is this one; its folders lie in the data folder.
  MainThread::markCurrentThreadAsMain();
  FoundationFolders::set(mDataDir, mDataDir + "/Caches", mDataDir + "/tmp");
  mRunLoop->addTurnSource(&mMainThreadTurns);
  mSocialNetwork = std::make_unique<LinuxSocialNetworkClient>(*mRunLoop);
  mPlatformServices.mMicroblog = std::make_unique<LocalMicroblogService>(*mRunLoop);
  mAlerts = std::make_unique<SdlAlertPresenter>(*mRunLoop, mSurface->isHeadless());
  mUserDefaults = std::make_unique<UserDefaults>(mDataDir + "/" + UserDefaults::kFileName);

  ZelvoGameViewController::Services services;
  services.linkOpener = &mPlatformServices.mLinkOpener;
  services.pushClient = &mPlatformServices.mPushClient;
  services.device = &mPlatformServices.mDevice;
  services.bundleInfo = &mPlatformServices.mBundleInfo;
  services.links = NamedLinks::fromBuild();
  services.cloudSync = mCloudSync.get();
  services.adClient = &mPlatformServices.mAdClient;
  services.transfers = mTransfers.get();
  services.album = &mPlatformServices.mPhotoAlbum;
  services.reachability = &mPlatformServices.mReachability;
  services.alerts = mAlerts.get();
  services.settings = ServiceSettings::fromBuild();
  services.gameCenter = &mPlatformServices.mGameCenter;
  services.socialNetwork = mSocialNetwork.get();
  services.microblog = mPlatformServices.mMicroblog.get();
  // The content collections' clients, told the device as the view shows it.
  KVXAssetManager::PlatformFacts facts;
  facts.systemVersion = mPlatformServices.mDevice.systemVersion();
  facts.idiom = DeviceHelpers::isIpad() ? KVXAssetManager::IdiomPad : KVXAssetManager::IdiomPhone;
  facts.screenWidthPoints = static_cast<float>(config.widthPoints);
  facts.screenHeightPoints = static_cast<float>(config.heightPoints);
  facts.screenScale = static_cast<float>(config.scale);
  services.catalogClients = KVXAssetCatalogClient::factory(facts);
  // A developer build's cloud folder: a local folder that stands for the linked account.
  if (!services.settings.cloudFolderPath.empty())
    services.cloudFolder = std::make_shared<LocalCloudFolder>(services.settings.cloudFolderPath);
  // The store's page is a window of its own beside the game's; headless, it shows none.
  const bool windowed = !mSurface->isHeadless();
  services.createWebView = [windowed](const WebViewRect& frame) {
    DesktopWebView::Options options;
    options.hasDisplay = windowed;
    SDL_Window* window = windowed ? SDL_GL_GetCurrentWindow() : nullptr;
    if (window != nullptr) SDL_GetWindowPosition(window, &options.screenX, &options.screenY);
    return std::make_shared<DesktopWebView>(frame, options);
  };
  auto viewController = std::make_unique<ZelvoGameViewController>(services);
  viewController->setDatabaseFolders(mDataDir, mContentDir);
  ZelvoGameViewController::StartupSettings startup;
  startup.libraryFolder = mDataDir;
  startup.contentFolder = mContentDir;
  ZelvoGameViewController::createDirectoryHere(mDataDir, kDocumentsFolder);
  startup.documentsFolder = mDataDir + "/" + kDocumentsFolder;
  startup.runLoop = mRunLoop.get();
  startup.locale = DeviceLocale::fromProcessEnvironment();
  startup.seedGiven = options.seedGiven;
  startup.seed = options.seed;
  startup.verbose = options.verbose;
  startup.pushTitle = options.level.empty() && !options.editor;
  viewController->setStartupSettings(startup);
  ZelvoGameViewController* controller = viewController.get();
  mAppDelegate = std::make_unique<ZelvoGameAppDelegate>(*mUserDefaults, std::move(viewController));
  ZelvoGameAppDelegate::LaunchServices launchServices;
  launchServices.clients = &mPlatformServices.mServiceClients;
  launchServices.push = &mPlatformServices.mPushClient;
  launchServices.settings = services.settings;
  launchServices.startsAnalytics = true;
  launchServices.device = &mPlatformServices.mDevice;
  launchServices.bundleInfo = &mPlatformServices.mBundleInfo;
  launchServices.reachability = &mPlatformServices.mReachability;
  mAppDelegate->setLaunchServices(launchServices);
  // The game prints errors only from its first step on; the launch's service clients, which
  // start before it, keep to the same level.
  if (!options.verbose) Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  mPlatformServices.mReachability.start();
  mRunLoop->addTurnSource(&mPlatformServices.mReachability);

  mView = std::make_unique<EAGLView>(config.widthPoints, config.heightPoints);
  controller->awakeFromNib(mSurface.get(), mView.get());
  mAppDelegate->didFinishLaunching();
  controller->viewDidLoad(mAppDelegate.get());
  controller->viewWillAppear(false);
  controller->viewDidAppear(false);
  watchLifecycle();
  if (!options.openURL.empty()) mAppDelegate->handleOpenURL(options.openURL);
  mLastCloudPoll = mClock->ticks();
}

// The window's events reach the delegate; a window also reads the display's turns and the
// accelerometer. The launch ends with the first activation, as on the phone.
void Shell::watchLifecycle() {
  ZelvoGameViewController* controller = mAppDelegate->viewController.get();
  controller->addHeadPhoneListener(&mAudioRoute);
  ZelvoGameAppDelegate* delegate = mAppDelegate.get();
  mView->lifecycleListener = [delegate](LifecycleEvent event) { delegate->handleLifecycleEvent(event); };
  mView->orientationListener = [controller](int orientation) {
    controller->displayOrientationChanged(
        static_cast<ZelvoGameViewController::InterfaceOrientation>(orientation));
  };
  if (!mSurface->isHeadless()) {
    // SDL types into nothing until a text view takes the keyboard.
    if (controller->keyWindow) {
      controller->keyWindow->textInputHook = [](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); };
    }
    SDL_StopTextInput();
    int orientation = 0;
    if (SdlLifecycleEvents::interfaceOrientation(static_cast<int>(SDL_GetDisplayOrientation(0)), orientation))
      mView->displayOrientation(orientation);
    mAccelerometer.open();
  }
  delegate->handleLifecycleEvent(LifecycleEvent::BecomeActive);
}

int Shell::runFrames(const Options& options) {
  const bool headless = mSurface->isHeadless();
  int frames = options.frames;
  if (frames < 0 && headless) frames = kDefaultHeadlessFrames;
  int drawn = 0;
  LevelFromCommandLine level;
  const bool playingLevel = !options.level.empty();
  ZelvoGameViewController* controller = mAppDelegate->viewController.get();
  while (!mView->quitRequested() && (frames < 0 || drawn < frames) && !(playingLevel && level.ended())) {
    mSurface->pollEvents(*mView);
    if (mDrawFilter) controller->drawsFrames = mDrawFilter(drawn + 1);
    if (mRunLoop->runOnce()) {
      ++drawn;
      if (mFrameHook && !mFrameHook(*mView, drawn)) break;
    } else if (headless) {
      break;  // nothing will ever draw
    }
    pollCloudStore();
    double x = 0, y = 0, z = 0;
    if (mAccelerometer.read(x, y, z)) mAppDelegate->viewController->accelerometerDidAccelerate(x, y, z);
  }
  controller->drawsFrames = true;
  controller->viewWillDisappear(false);
  mAppDelegate->handleLifecycleEvent(LifecycleEvent::Terminate);
  if (options.screenshot.empty()) return 0;
  if (frames < 0 || drawn == frames) return writeScreenshot(options.screenshot) ? 0 : 1;
  std::fprintf(stderr, "zelvo: closed after %d of %d frames: no screenshot written to %s\n", drawn, frames,
               options.screenshot.c_str());
  return 1;
}

void Shell::drawLastFrame() {
  if (mAppDelegate != nullptr && mAppDelegate->viewController != nullptr) mAppDelegate->viewController->drawScreens();
}

// Other games' writes to the store are looked for once a second.
void Shell::pollCloudStore() {
  const uint64_t now = mClock->ticks();
  if (now - mLastCloudPoll < mClock->ticksFromSeconds(1.0)) return;
  mLastCloudPoll = now;
  mCloudStore->poll();
}

// The view keeps its last frame: it is read from the view's own framebuffer.
bool Shell::writeScreenshot(const std::string& path) {
  mView->setFramebuffer();
  if (!writePNG(path, readFramebuffer(0, 0, mView->framebufferWidth, mView->framebufferHeight))) {
    std::fprintf(stderr, "zelvo: cannot write the screenshot %s\n", path.c_str());
    return false;
  }
  std::printf("screenshot: %s\n", path.c_str());
  return true;
}

// The stack deletes its transitions as they end and its screens when popped, while the content
// and the context are still there.
void Shell::emptyScreenStack() {
  for (int i = 0; i < 100000 && Orvane::ScreenManager::isTransitioning(); ++i)
    Orvane::ScreenManager::update(0.1f);
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  for (int i = 0; i < 2; ++i) Orvane::ScreenManager::update(0);
}

Shell::~Shell() {
  if (mAppDelegate) emptyScreenStack();
  // Its banners and lines hold textures, fonts and receivers of the engine's managers.
  Zelvo::NotificationSingleton::releaseInstance();
  // The voice and its listeners hold sound instances and callbacks into what goes below.
  Zelvo::VoiceController::getInstancePtr()->releaseVoices();
  // The view controller goes before the view and the surface it borrows, and before the
  // transfers whose completions would call it.
  mAppDelegate.reset();
  // The menus keep the player's database open for the whole run; its connection goes here.
  Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  PackageLevelHandler::releaseInstance();
  if (mTransfers) mRunLoop->removeTurnSource(mTransfers.get());
  if (mRunLoop) mRunLoop->removeTurnSource(&mPlatformServices.mReachability);
  mView.reset();
  // The manager's system belongs to the kit, which goes with the shell.
  Orvane::SoundManager::teardown();
  Orvane::SoundManager::setAudioKit(nullptr);
}

}  // namespace ZelvoPlatform
