// The view controller's start-up: the lifecycle calls that lead to initializeGame, the engine and
// game set-up in its fixed order, the device tiers and the user's folders.
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include "screens/BurstlyMessageReceiver.h"
#include "player/CloudSync.h"
#include "settings/GameSettings.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "PackageLevelManager/PackageLevelHandler.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenLoader.h"
#include "Sound/SoundManager.h"
#include "screens/transitions/CustomTransitionLoader.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/ValueTweaker.h"
#include "services/Device.h"
#include "services/GameCenterService.h"
#include "services/SocialNetworkClient.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/FacebookManager.h"
#include "shell/GameCenterManager.h"
#include "shell/StartupFiles.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameAppDelegate.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

namespace {

// Brings the game up from the window's first calls to a running title screen. awakeFromNib and
// viewDidLoad store the context, view and delegate, and the first viewWillAppear then runs
// initializeGame, which the later steps depend on. That call measures the screen, sorts the device
// into a tier, opens the content and user folders, creates the service managers and registers the
// screen loader before a title is pushed. Much of the result is global state in the engine's
// singletons and the game's settings, while the controller owns the objects whose plain pointers
// it hands to them. Afterwards, appearing and disappearing only start and stop frames and sound.
const unsigned int kScreenLoaderPriority = 50;

// One device model with its processor and memory class. Both numbers are single bits that
// setPlatformConstants merges into the platform flags, so a new class must not reuse a bit of the
// other column.
struct TierRow {
  const char* modelName;  // null: no name, the last row
  int processorClass;
  int memoryClass;
};

// Searched from the top. The row without a name matches any device, so it has to stay last: a row
// placed after it would not be reached.
const TierRow kTiers[] = {
    {"iPhone 1G", 1, 64},      {"iPhone 3G", 1, 64},      {"iPod touch 1G", 1, 64}, {"iPhone 3GS", 4, 128},
    {"iPod touch 2G", 4, 128}, {"iPod touch 3G", 4, 128}, {"iPad 1G", 4, 128},      {"iPod touch 4G", 4, 128},
    {"iPhone 4G", 16, 512},    {"iPad 2G", 32, 1024},     {"iPad 3G", 32, 1024},    {"Simulator", 32, 1024},
    {nullptr, 32, 1024},
};

// An unnamed device skips the name comparisons and takes the last row, as does a name not in the
// table: "iPad 2G" gives 32 and 1024 from its own row, an unlisted model gives the same from the
// last.
const TierRow& tierOf(bool named, const std::string& name) {
  for (const TierRow& row : kTiers) {
    if (row.modelName == nullptr || (named && name == row.modelName)) return row;
  }
  // Not reached while the table ends in its unnamed row; it gives the function a result on every
  // path.
  return kTiers[sizeof kTiers / sizeof kTiers[0] - 1];
}

// A tablet model whose view has the phone's shape: the phone-only game on a tablet gets no banners.
bool phoneLayoutOnTablet() {
  std::string name;
  return !DeviceHelpers::isIpad() && DeviceHelpers::platformString(name) && name.compare(0, 4, "iPad") == 0;
}

}  // namespace

// A missing or unusable context is logged and the set-up goes on. Without a view there is no key
// window either, so code that uses keyWindow must allow for null.
void ZelvoGameViewController::awakeFromNib(GLView* glContext, EAGLView* glView) {
  if (glContext == nullptr)
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "Failed to create ES context\n");
  else if (!glContext->makeCurrent())
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "Failed to set ES context current\n");
  context = glContext;
  view = glView;
  if (view != nullptr) {
    // The context goes in before the framebuffer is set, here and again in viewDidLoad.
    view->setContext(context);
    view->setFramebuffer();
    keyWindow = std::make_unique<ViewWindow>(
        ViewRect{0, 0, static_cast<float>(view->boundsWidth()), static_cast<float>(view->boundsHeight())});
    // The view gets a plain pointer while the controller keeps ownership, so replacing keyWindow
    // means updating this pointer too.
    view->keyWindow = keyWindow.get();
    keyWindow->addSubview(adContainerView);
  }
  animating = false;
  mAnimationFrameInterval = 1;
  displayLink.reset();
  initialized = false;
  // Makes the next viewWillAppear run the start-up.
  bootingUp = true;
  gameHasLoaded = false;
  prevTime = 0;
}

// Must come before the first viewWillAppear: goIntroTitle reads the first-launch default through
// this delegate, and with none it reports 0.
void ZelvoGameViewController::viewDidLoad(ZelvoGameAppDelegate* delegate) {
  if (view != nullptr) {
    view->setContext(context);
    view->setFramebuffer();
  }
  appDelegate = delegate;
}

// Until the controller is marked initialized the ad container stays hidden; after that it is shown
// again only if there is an ad.
void ZelvoGameViewController::viewWillAppear(bool) {
  if (!initialized)
    adContainerView->setHidden(true);
  else if (hasAd)
    presentAdContainer();
  if (!bootingUp) return;
  // Cleared before the work starts, so later appearances skip the start-up and only deal with the
  // ad container.
  bootingUp = false;
  linkCloudFolder();
  initializeGame();
  if (view != nullptr) view->presentFramebuffer();
}

// Undoes viewWillDisappear: frames run again and sound is no longer paused.
void ZelvoGameViewController::viewDidAppear(bool) {
  dropboxInitComplete = true;
  startAnimation();
  Orvane::SoundManager::getInstancePtr()->setAllPaused(false);
}

void ZelvoGameViewController::viewWillDisappear(bool) {
  stopAnimation();
  Orvane::SoundManager::getInstancePtr()->setAllPaused(true);
}

// Later steps read these globals, starting with the orientation in initializeGame. Without a view
// the size is 0 by 0.
void ZelvoGameViewController::setUpScreenCoordinates() {
  const float width = view != nullptr ? static_cast<float>(view->boundsWidth()) : 0.0f;
  const float height = view != nullptr ? static_cast<float>(view->boundsHeight()) : 0.0f;
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(width, height);
  Orvane::ScreenCoord::sDesignRes = Orvane::Vector2(320, 480);
  // The factors are 1/320 and 1/480, the inverse of the design size: a view of 640 by 960 gives 2
  // and 2.
  Orvane::ScreenCoord::sResConvert = Orvane::Vector2(width * 0.003125f, height * 0.0020833334f);
  const std::pair<float, float> millimetres = DeviceHelpers::screenDimensionsInMMPortrait();
  Orvane::ScreenCoord::sRealScreenSize = Orvane::Vector2(millimetres.first, millimetres.second);
  // View units per millimetre: 320 units across 50 mm give 6.4. The physical size must not be
  // zero.
  Orvane::ScreenCoord::sRealScreenConvert =
      Orvane::Vector2(width / millimetres.first, height / millimetres.second);
}

// Works out the display, device, processor and memory classes and stores them twice, merged in
// mPlatformFlags and as separate fields. A phone "iPhone 4G" with a scale of 2 gets the
// high-resolution and phone bits plus 16 and 512.
void ZelvoGameViewController::setPlatformConstants() {
  unsigned displayClass = Orvane::PlatformManager::kResolutionStandard;
  const unsigned deviceClass = DeviceHelpers::isIpad() ? Orvane::PlatformManager::kDeviceTablet
                                                       : Orvane::PlatformManager::kDevicePhone;
  Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
  const float scale = DeviceHelpers::screenScale();
  // At a scale of 1 or less mScreenScale keeps the value it had.
  if (scale > 1) {
    platform->mScreenScale = scale;
    displayClass = Orvane::PlatformManager::kResolutionHigh;
  }
  std::string name;
  const bool named = DeviceHelpers::platformString(name);
  const TierRow& tier = tierOf(named, name);
  // Has to follow the scale test above, since it takes back what that test set for this model.
  if (named && name == "iPod touch 4G") {
    // A high-density screen that loads standard-density resources.
    platform->mScreenScale = 1.0f;
    displayClass = Orvane::PlatformManager::kResolutionStandard;
  }
  platform->mPlatformFlags = displayClass | deviceClass | static_cast<unsigned>(tier.processorClass) |
                             static_cast<unsigned>(tier.memoryClass);
  platform->mIsSimulator = named && name == "Simulator";
  platform->mResolutionClass = displayClass;
  platform->mDeviceType = deviceClass;
  platform->mGPUClass = tier.processorClass;
  platform->mMemoryClass = tier.memoryClass;
  // Covers the rows with 64 and 128. The interval replaces the 1 set by awakeFromNib, so that call
  // must come first.
  if (tier.memoryClass <= 128) {
    setAnimationFrameInterval(2);
    Zelvo::GameSettings::TargetFramerate = 0;
  }
}

void ZelvoGameViewController::setUpContentFolders() {
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  Zelvo::GameSettings::ContentBasePath = mStartup.contentFolder;
  files->mDefaultHandler->addBasePath(mStartup.contentFolder, 1);
  // The folder and file name are joined without a separator, so one of them has to bring the
  // slash. The file manager receives only a plain pointer below, and orvtexHandler must live as
  // long as it is registered.
  orvtexHandler = std::make_unique<Orvane::FileManager::FH_ZipFileSystem>(
      mStartup.contentFolder + kTexturePackFile, "/Zelvo/Textures/");
  files->addFileHandler(Orvane::FileManager::DEFAULT_HANDLER_PRIORITY + 1, orvtexHandler.get());
}

// Downloaded content is found before the bundle's.
void ZelvoGameViewController::addUserStorePaths() {
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  const std::string& library = mStartup.libraryFolder;
  Zelvo::GameSettings::UserStoreBasePath = library;
  files->mDefaultHandler->addBasePath(library + "/ZEPT", 1);
  files->mDefaultHandler->addBasePath(library + "/ZEPT/Content", 0);
  files->mDefaultHandler->addUserStore(library);
}

// The callback holds a plain pointer to screenLoader, so the loader must outlive every call the
// screen manager makes through it.
void ZelvoGameViewController::registerScreenLoader() {
  screenLoader = std::make_unique<Zelvo::ScreenLoader>();
  mScreenLoaderCallback = Orvane::SharedPtr<Orvane::MemberCallback<Zelvo::ScreenLoader>>(
      new Orvane::MemberCallback<Zelvo::ScreenLoader>(screenLoader.get(),
                                                      &Zelvo::ScreenLoader::screenFromName));
  Orvane::ScreenManager::addScreenLoader(Orvane::static_pointer_cast<Orvane::Callback>(mScreenLoaderCallback),
                                         kScreenLoaderPriority);
}

// All screens popped, the title pushed and committed behind the default fade.
void ZelvoGameViewController::goIntroTitle() {
  Orvane::PropertyList props;
  const bool firstLaunch = appDelegate != nullptr && appDelegate->userDefaults().boolForKey("firstLaunch");
  props.setValueForKey("FirstLaunch", Orvane::Property(firstLaunch ? 1 : 0));
  Zelvo::ScreenSettings::goIntroTitle(props);
}

// A manager the caller gave is used as it is.
void ZelvoGameViewController::createGameCenterManager() {
  // Without a service the pointer stays null, so its users must allow for that. A manager made
  // here is owned by ownGameCenterManager, and gameCenterManager only points to it.
  if (gameCenterManager != nullptr || mServices.gameCenter == nullptr) return;
  const std::string version = mServices.device != nullptr ? mServices.device->systemVersion() : std::string();
  ownGameCenterManager = std::make_unique<GameCenterManager>(*mServices.gameCenter, version);
  gameCenterManager = ownGameCenterManager.get();
}

void ZelvoGameViewController::createFacebookManager() {
  // Done even without a social network, because the level cache is used apart from the manager.
  if (!mStartup.documentsFolder.empty()) PackageLevelHandler::setStoreFolder(mStartup.documentsFolder);
  if (mServices.socialNetwork == nullptr) return;
  const ServiceSettings& settings = mServices.settings;
  FacebookManager::Place place;
  place.libraryFolder = mStartup.libraryFolder;
  place.objectPageHost = settings.socialObjectPageHost;
  facebookManager = std::make_unique<FacebookManager>(*mServices.socialNetwork, place, settings.socialAppId,
                                                      settings.socialUrlSchemeSuffix,
                                                      settings.socialAppSecret, settings.socialAppNamespace);
  // From here on login results and fetched rows come back to this controller, through
  // loginSuccess, requestSuccessful and the other delegate methods.
  facebookManager->setDelegate(this);
}

// The order matters: later steps read files and settings that earlier ones made available.
void ZelvoGameViewController::initializeGame() {
  // A guard of its own beside bootingUp: a second direct call would register the handlers and the
  // screen loader twice.
  if (mGameInitialized) return;
  mGameInitialized = true;
  // A given seed makes the sequence of random numbers repeatable from run to run; otherwise the
  // clock varies it.
  std::srand(mStartup.seedGiven ? mStartup.seed : static_cast<unsigned>(std::time(nullptr)));
  if (!mStartup.verbose) Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  setUpScreenCoordinates();
  setPlatformConstants();
  Orvane::FileManager::getInstancePtr()->updatePlatformTags();
  // Uses the size set by setUpScreenCoordinates: 320 by 480 gives 0, 480 by 320 gives 1, and a
  // square view counts as 0.
  Zelvo::GameSettings::CurrentDeviceOrientation =
      Orvane::ScreenCoord::sScreenSize.y >= Orvane::ScreenCoord::sScreenSize.x ? 0 : 1;
  if (!phoneLayoutOnTablet()) createBurstlyBanners();
  setUpContentFolders();
  createGameCenterManager();
  createFacebookManager();
  if (mServices.cloudSync != nullptr) {
    // Availability is settled before the service is handed on.
    mServices.cloudSync->initiCloudAvailability();
    setCloudSync(mServices.cloudSync);
  }
  createUserFolders();
  initLocalization();
  addUserStorePaths();
  Zelvo::GameSettings::loadSettings();
  createMessageForwarder();
  Orvane::TextureManager::getManager()->loadTextureSettings(kTextureSettingsFile);
  Zelvo::CustomTransitionLoader::init();
  addCloudFolderHandler();
  Orvane::ValueTweaker::loadFromFile(mStartup.contentFolder + kTweakablesFile);
  Orvane::ScreenManager::mLayerCount = 2;
  registerScreenLoader();
  getUserSettingTemporary();
  // Comes after registerScreenLoader, so the game's loader is in place when the title is pushed.
  if (mStartup.pushTitle) goIntroTitle();
  // Reset before the watch starts, so a report that arrives during its start finds the flag down.
  initialReachabilityChecked = false;
  startReachabilityWatch();
  Zelvo::BurstlyMessageReceiver::getInstance();
}

// Creates one level only, so the parent must already exist. An existing folder is left alone. A
// failure is not reported, for example when a plain file has the name, and start-up goes on.
void ZelvoGameViewController::createDirectoryHere(const std::string& parent, const std::string& name) {
  const std::string path = parent + "/" + name;
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
  mkdir(path.c_str(), 0755);
}

void ZelvoGameViewController::createUserFolders() {
  const std::string& library = mStartup.libraryFolder;
  // Made first because the three folders below go inside it: for a library "lib" the results are
  // lib/Zelvo, then lib/Zelvo/Levels and its two siblings.
  createDirectoryHere(library, "Zelvo");
  for (const char* name : {"Levels", "Objects", "Music"}) createDirectoryHere(library + "/Zelvo", name);
}

}  // namespace ZelvoPlatform
