// Launches in the shell's order on the headless context with one data folder: a recording loader
// sees whether the title that start-up pushes is told this is the first launch after
// installation, and where the game's own title leads.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Containers/MemberCallback.h"
#include "Containers/SharedPtr.h"
#include "GLTestSupport.h"
#include "Graphics/GraphicsGL.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScopedRestore.h"
#include "game/ScreenTypes.h"
#include "screens/NotificationSingleton.h"
#include "Text/TextManager.h"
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

// A blank screen that writes the one key it is told to watch.
class RecordingScreen : public ZelvoPlatform::BlankScreen {
public:
  RecordingScreen(unsigned int name, const std::string& key, CallLog& log)
      : BlankScreen(name), mKey(key), mLog(log) {}
  void loadPropertyList(const Orvane::PropertyList& list) override {
    const Orvane::Property* value = list.getValueForKey(mKey);
    mLog.push_back(mKey + "=" + (value != nullptr ? value->asString() : std::string("none")));
  }

private:
  std::string mKey;
  CallLog& mLog;
};

// Screen name to the key its recorder watches.
using RecordedKeys = std::map<unsigned int, std::string>;

// Asked before the game's own loader; writes every name it is asked for and makes the recorded
// screens, leaving the others to the game.
class RecordingScreenLoader {
public:
  static constexpr unsigned int kPriority = 40;

  RecordingScreenLoader(CallLog& log, const RecordedKeys& recorded)
      : mLog(log),
        mRecorded(recorded),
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
    const auto recorded = mRecorded.find(record->screenName);
    if (recorded != mRecorded.end())
      record->screen = new RecordingScreen(record->screenName, recorded->second, mLog);
  }

private:
  CallLog& mLog;
  RecordedKeys mRecorded;
  Orvane::SharedPtr<Orvane::MemberCallback<RecordingScreenLoader>> mCallback;
};

// One process's launch: what the shell makes, in its order, up to the frames that show the title.
class Launch {
public:
  Launch(const std::string& dataDir, CallLog& log, const RecordedKeys& recorded)
      : mDataDir(dataDir),
        mClock(1000000000000ull),
        mRunLoop(mClock),
        mDefaults(dataDir + "/" + ZelvoPlatform::UserDefaults::kFileName),
        mLoader(log, recorded) {}

  ~Launch() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    Orvane::ScreenManager::update(0);
    // The game's title made the overlay in this launch's context.
    Zelvo::NotificationSingleton::releaseInstance();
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
  // The launch loads the shipped texts and picks the device's language; the next test finds
  // the texts and the language as they were. First, so that they are put back last.
  ZelvoTest::ScopedRestore<std::map<Orvane::Language, std::map<std::string, std::string>>> mTextsBefore{
      Orvane::TextManager::mDictionary};
  ZelvoTest::ScopedRestore<Orvane::Language> mLanguageBefore{Orvane::TextManager::mCurrentLanguage};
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
      Launch launch(dataDir, log, RecordedKeys{{Zelvo::ST_IntroTitle, "FirstLaunch"}});
      ASSERT_TRUE(launch.run(kFrames));
      ASSERT_NE(Orvane::ScreenManager::peekTop(), nullptr);
      EXPECT_EQ(Orvane::ScreenManager::peekTop()->mName, static_cast<unsigned>(Zelvo::ST_IntroTitle));
    }
    EXPECT_EQ(log, (CallLog{"load " + std::to_string(Zelvo::ST_IntroTitle), firstLaunch}));
  }
  ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, 1);
}

// The game's own title, after its fade and hold, opens the intro film on the first launch and the
// main menu on every later one.
TEST(FirstLaunch, TheTitleLeadsToTheFilmFirstAndToTheMainMenuLater) {
  const std::string dataDir = ZelvoTest::testOutputDir() + "/data";
  fs::create_directories(dataDir);
  // Five seconds of title at 60 frames a second, and the fade that follows.
  const int kFrames = 400;
  const RecordedKeys successors = {{Zelvo::ST_Video, "NextScreen"}, {Zelvo::ST_MainMenu, "FirstLoad"}};
  const struct {
    unsigned int next;
    const char* key;
  } launches[] = {{Zelvo::ST_Video, "NextScreen=518"}, {Zelvo::ST_MainMenu, "FirstLoad=1"}};
  for (const auto& expected : launches) {
    SCOPED_TRACE(expected.key);
    CallLog log;
    {
      Launch launch(dataDir, log, successors);
      ASSERT_TRUE(launch.run(kFrames));
      ASSERT_NE(Orvane::ScreenManager::peekTop(), nullptr);
      EXPECT_EQ(Orvane::ScreenManager::peekTop()->mName, expected.next);
    }
    EXPECT_EQ(log, (CallLog{"load " + std::to_string(Zelvo::ST_IntroTitle),
                            "load " + std::to_string(expected.next), expected.key}));
  }
  ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, 1);
}

}  // namespace
