// Launches in the shell's order on the headless context with one data folder: the title screen
// that start-up pushes is asked of a recording loader, which sees whether this is the first
// launch after installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Containers/MemberCallback.h"
#include "Containers/SharedPtr.h"
#include "GLTestSupport.h"
#include "Graphics/GraphicsGL.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenTypes.h"
#include "services/CallLog.h"
#include "shell/BlankScreen.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/GLView.h"
#include "shell/HostClock.h"
#include "shell/RunLoop.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameAppDelegate.h"
#include "shell/ZelvoGameViewController.h"

namespace {

namespace fs = std::filesystem;
using ZelvoPlatform::CallLog;

// A blank title that writes the keys it is given.
class RecordingTitleScreen : public ZelvoPlatform::BlankScreen {
public:
  explicit RecordingTitleScreen(CallLog& log) : BlankScreen(Zelvo::ST_IntroTitle), mLog(log) {}
  void loadPropertyList(const Orvane::PropertyList& list) override {
    const Orvane::Property* firstLaunch = list.getValueForKey("FirstLaunch");
    mLog.push_back("FirstLaunch=" + (firstLaunch != nullptr ? firstLaunch->asString() : std::string("none")));
  }

private:
  CallLog& mLog;
};

// Asked before the game's own loader; writes every name it is asked for and makes the title.
class RecordingScreenLoader {
public:
  static constexpr unsigned int kPriority = 40;

  explicit RecordingScreenLoader(CallLog& log)
      : mLog(log),
        mCallback(
            new Orvane::MemberCallback<RecordingScreenLoader>(this, &RecordingScreenLoader::screenFromName)) {
    Orvane::ScreenManager::addScreenLoader(Orvane::static_pointer_cast<Orvane::Callback>(mCallback),
                                           kPriority);
  }
  // The stack keeps its loaders to the end of the program.
  ~RecordingScreenLoader() { mCallback->unbind(); }

  void screenFromName(void* parameters) {
    auto* record = static_cast<Orvane::ScreenLoaderParameters*>(parameters);
    mLog.push_back("load " + std::to_string(record->screenName));
    if (record->screenName == Zelvo::ST_IntroTitle) record->screen = new RecordingTitleScreen(mLog);
  }

private:
  CallLog& mLog;
  Orvane::SharedPtr<Orvane::MemberCallback<RecordingScreenLoader>> mCallback;
};

// One process's launch: what the shell makes, in its order, up to the frames that show the title.
class Launch {
public:
  Launch(const std::string& dataDir, CallLog& log)
      : mDataDir(dataDir),
        mClock(1000000000000ull),
        mRunLoop(mClock),
        mDefaults(dataDir + "/" + ZelvoPlatform::UserDefaults::kFileName),
        mLoader(log) {}

  ~Launch() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    Orvane::ScreenManager::update(0);
    mAppDelegate.reset();
    mView.reset();
  }

  bool run(int frames) {
    ZelvoPlatform::ViewConfig config;
    config.widthPoints = 32;
    config.heightPoints = 48;
    config.scale = 1;
    ZelvoPlatform::DeviceHelpers::setDevice("", config.widthPoints, config.heightPoints, 1);
    mSurface = ZelvoPlatform::makeHeadlessView();
    if (!mSurface->create(config)) return false;
    Orvane::GraphicsGL::resetState();

    auto viewController = std::make_unique<ZelvoPlatform::ZelvoGameViewController>(
        ZelvoPlatform::ZelvoGameViewController::Services());
    ZelvoPlatform::ZelvoGameViewController::StartupSettings startup;
    startup.libraryFolder = mDataDir;
    startup.contentFolder = ZELVO_BUILD_CONTENT_DIR;
    startup.runLoop = &mRunLoop;
    startup.seedGiven = true;
    startup.seed = 1;
    viewController->setStartupSettings(startup);
    ZelvoPlatform::ZelvoGameViewController* controller = viewController.get();
    mAppDelegate =
        std::make_unique<ZelvoPlatform::ZelvoGameAppDelegate>(mDefaults, std::move(viewController));
    mView = std::make_unique<ZelvoPlatform::EAGLView>(config.widthPoints, config.heightPoints);

    controller->awakeFromNib(mSurface.get(), mView.get());
    mAppDelegate->didFinishLaunching();
    controller->viewDidLoad(mAppDelegate.get());
    controller->viewWillAppear(false);
    controller->viewDidAppear(false);
    for (int i = 0; i < frames; ++i) {
      if (!mRunLoop.runOnce()) return false;
    }
    return true;
  }

private:
  std::string mDataDir;
  ZelvoPlatform::ManualClock mClock;
  ZelvoPlatform::RunLoop mRunLoop;
  ZelvoPlatform::UserDefaults mDefaults;
  RecordingScreenLoader mLoader;
  std::unique_ptr<ZelvoPlatform::GLView> mSurface;
  std::unique_ptr<ZelvoPlatform::EAGLView> mView;
  std::unique_ptr<ZelvoPlatform::ZelvoGameAppDelegate> mAppDelegate;
};

TEST(FirstLaunch, TheTitleIsToldOnlyOnTheFirstLaunchWithTheseDefaults) {
  const std::string dataDir = ZelvoTest::testOutputDir() + "/data";
  fs::create_directories(dataDir);
  ASSERT_FALSE(fs::exists(dataDir + "/" + ZelvoPlatform::UserDefaults::kFileName));
  // The fade covers the view in far fewer frames than this; the title is asked for once then.
  const int kFrames = 120;
  const char* const expected[] = {"FirstLaunch=1", "FirstLaunch=0", "FirstLaunch=0"};
  for (const char* firstLaunch : expected) {
    SCOPED_TRACE(firstLaunch);
    CallLog log;
    {
      Launch launch(dataDir, log);
      ASSERT_TRUE(launch.run(kFrames));
      ASSERT_NE(Orvane::ScreenManager::peekTop(), nullptr);
      EXPECT_EQ(Orvane::ScreenManager::peekTop()->mName, static_cast<unsigned>(Zelvo::ST_IntroTitle));
    }
    EXPECT_EQ(log, (CallLog{"load " + std::to_string(Zelvo::ST_IntroTitle), firstLaunch}));
  }
  ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, 1);
}

}  // namespace
