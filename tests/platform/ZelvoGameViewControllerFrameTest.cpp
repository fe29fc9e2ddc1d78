// The frame loop on a clock that moves only when told, and the device tiers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "settings/GameSettings.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "TemporaryFolder.h"
#include "shell/DeviceHelpers.h"
#include "shell/DisplayLink.h"
#include "shell/HostClock.h"
#include "shell/RunLoop.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameAppDelegate.h"
#include "shell/ZelvoGameViewController.h"

namespace {

using ZelvoPlatform::DeviceHelpers;
using ZelvoPlatform::ManualClock;
using ZelvoPlatform::RunLoop;
using ZelvoPlatform::ZelvoGameViewController;

// Every step the stack is updated with.
class StepRecorder : public Orvane::Callback {
public:
  // The vector is held by reference, so it has to outlive the recorder. The fixture drops the
  // recorder in TearDown, before its members are destroyed.
  explicit StepRecorder(std::vector<float>& steps) : mSteps(steps) {}
  // The callback argument is untyped: the cast holds only while the caller passes a pointer to a
  // float. The value is copied at once, so the pointer isn't needed after the call.
  void invoke(void* time) override { mSteps.push_back(*static_cast<float*>(time)); }

private:
  std::vector<float>& mSteps;
};

// One clock drives the run loop, and the loop drives the view controller, so a test steers frame
// times by advancing mClock and calling runOnce.
class FrameLoopTest : public ::testing::Test {
protected:
  FrameLoopTest()
      : mClock(1000000000000ull), mRunLoop(mClock), mViewController(ZelvoGameViewController::Services()) {
    ZelvoGameViewController::StartupSettings startup;
    // The loop is handed over before a test can call startAnimation, so the display links are made
    // on mRunLoop, where the tests can count them.
    startup.runLoop = &mRunLoop;
    mViewController.setStartupSettings(startup);
  }
  void SetUp() override {
    // The callback is a static of ScreenManager and would stay set for later tests; TearDown puts
    // an empty pointer back.
    Orvane::ScreenManager::mPreUpdateCallback = Orvane::SharedPtr<Orvane::Callback>(new StepRecorder(mSteps));
  }
  void TearDown() override {
    Orvane::ScreenManager::mPreUpdateCallback = Orvane::SharedPtr<Orvane::Callback>();
  }

  // The order of declaration matters: the loop is built on the clock, and since members are
  // destroyed in reverse, the view controller goes before the loop it was given and the loop
  // before its clock.
  ManualClock mClock;
  RunLoop mRunLoop;
  ZelvoGameViewController mViewController;
  std::vector<float> mSteps;
};

// Four frames: the first has no earlier frame to measure from, the second follows at the next
// refresh, the third comes after a 5 second gap and the fourth after a gap short enough to be
// measured.
TEST_F(FrameLoopTest, TheFirstFrameAndOneAfterAStallGetAFifteenthOfASecond) {
  mViewController.bootingUp = false;
  mViewController.startAnimation();
  ASSERT_TRUE(mRunLoop.runOnce());
  ASSERT_TRUE(mRunLoop.runOnce());
  mClock.advanceSeconds(5.0);
  ASSERT_TRUE(mRunLoop.runOnce());
  mClock.advanceSeconds(0.05);
  ASSERT_TRUE(mRunLoop.runOnce());
  // An assertion rather than an expectation, because the lines below index the vector and would
  // read past its end if a frame were lost.
  ASSERT_EQ(mSteps.size(), 4u);
  // Compared exactly, since this step is a fixed value and not a difference of two clock readings.
  // The same holds for the frame after the stall.
  EXPECT_EQ(mSteps[0], 0.06666667f);
  EXPECT_FLOAT_EQ(mSteps[1], 1.0f / 60.0f);
  EXPECT_EQ(mSteps[2], 0.06666667f);
  // The 0.05 seconds may be rounded up to a refresh, hence a range. Staying strictly below a
  // fifteenth shows that the step was measured and not replaced by the fixed value.
  EXPECT_GE(mSteps[3], 0.05f);
  EXPECT_LT(mSteps[3], 0.06666667f);
  EXPECT_TRUE(mViewController.initialized);
}

TEST_F(FrameLoopTest, OneLinkOnlyAfterStartUpAndTheIntervalRules) {
  // bootingUp still has its initial value here, and that alone must keep the link from being made.
  mViewController.startAnimation();
  EXPECT_EQ(mRunLoop.displayLinkCount(), 0u) << "a link before initializeGame";
  EXPECT_FALSE(mRunLoop.runOnce());
  mViewController.bootingUp = false;
  // The interval is set while no link exists, so it has to be remembered and given to the link
  // that startAnimation makes later.
  mViewController.setAnimationFrameInterval(2);
  mViewController.startAnimation();
  // The second start must find the running link and leave it; two links would update the stack
  // twice per refresh.
  mViewController.startAnimation();
  ASSERT_EQ(mRunLoop.displayLinkCount(), 1u);
  EXPECT_EQ(mRunLoop.displayLinkAt(0)->frameInterval(), 2);
  // Zero and negative intervals are ignored and the earlier 2 stays, instead of being clamped to
  // 1.
  for (const int refused : {0, -1}) {
    mViewController.setAnimationFrameInterval(refused);
    EXPECT_EQ(mViewController.animationFrameInterval(), 2);
  }
  // Changing the interval while frames run must leave exactly one link behind, carrying the new
  // value.
  mViewController.setAnimationFrameInterval(1);
  ASSERT_EQ(mRunLoop.displayLinkCount(), 1u);
  EXPECT_EQ(mRunLoop.displayLinkAt(0)->frameInterval(), 1);
  EXPECT_EQ(mRunLoop.displayLinkAt(0), mViewController.displayLink.get());
  // Two frames are run at each interval because the first one after a start isn't a plain
  // interval. The checks therefore read steps 1 and 3: 1/60 at interval 1, then 2/60, about 0.033,
  // at interval 2.
  mRunLoop.runOnce();
  mRunLoop.runOnce();
  mViewController.setAnimationFrameInterval(2);
  mRunLoop.runOnce();
  mRunLoop.runOnce();
  ASSERT_EQ(mSteps.size(), 4u);
  EXPECT_FLOAT_EQ(mSteps[1], 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(mSteps[3], 2.0f / 60.0f) << "the restarted link runs every second refresh";
  mViewController.stopAnimation();
  EXPECT_EQ(mRunLoop.displayLinkCount(), 0u);
  EXPECT_FALSE(mViewController.isAnimating());
}

TEST(DeviceTiers, ClassesFlagsScaleIntervalFramerateAndTags) {
  struct Case {
    const char* device;
    int width, height;
    // The scale the device reports; screenScale below is what the platform ends up with. They can
    // differ: iPod4,1 reports 2 but is run at 1 with the standard resolution class.
    float scale;
    unsigned display, deviceClass;
    int processor, memory;
    float screenScale;
    bool simulator;
    int interval;
    bool framerateZero;
    // Compared as a whole, so the order counts too: the most specific tag comes first and the
    // empty one last.
    std::vector<std::string> tags;
  };
  using PM = Orvane::PlatformManager;
  // Models without a tier of their own, such as the empty name and iPhone9,9, get the top values
  // 32 and 1024. The rows with memory 64 or 128 also get interval 2 and a zero framerate, while
  // iPhone3,1 with 512 keeps interval 1.
  const Case cases[] = {
      {"", 320, 480, 2, PM::kResolutionHigh, PM::kDevicePhone, 32, 1024, 2, false, 1, false, {"-HD", ""}},
      {"iPhone9,9",
       320,
       480,
       1,
       PM::kResolutionStandard,
       PM::kDevicePhone,
       32,
       1024,
       1,
       false,
       1,
       false,
       {""}},
      {"iPhone1,1", 320, 480, 1, PM::kResolutionStandard, PM::kDevicePhone, 1, 64, 1, false, 2, true, {""}},
      {"iPhone2,1", 320, 480, 1, PM::kResolutionStandard, PM::kDevicePhone, 4, 128, 1, false, 2, true, {""}},
      {"iPhone3,1",
       320,
       480,
       2,
       PM::kResolutionHigh,
       PM::kDevicePhone,
       16,
       512,
       2,
       false,
       1,
       false,
       {"-HD", ""}},
      {"iPod4,1", 320, 480, 2, PM::kResolutionStandard, PM::kDevicePhone, 4, 128, 1, false, 2, true, {""}},
      {"iPad2,1",
       768,
       1024,
       1,
       PM::kResolutionStandard,
       PM::kDeviceTablet,
       32,
       1024,
       1,
       false,
       1,
       false,
       {"-Tab", "-HD", ""}},
      {"iPad3,1",
       768,
       1024,
       2,
       PM::kResolutionHigh,
       PM::kDeviceTablet,
       32,
       1024,
       2,
       false,
       1,
       false,
       {"-TabHD", "-Tab", "-HD", ""}},
      // A phone-only build on a tablet: the phone idiom whatever the model.
      {"iPad2,1", 320, 480, 1, PM::kResolutionStandard, PM::kDevicePhone, 32, 1024, 1, false, 1, false, {""}},
      {"x86_64", 320, 480, 1, PM::kResolutionStandard, PM::kDevicePhone, 32, 1024, 1, true, 1, false, {""}},
  };
  // The last case is a simulator: later tests (the sounds' checks for other audio among them)
  // must find the platform as it was.
  const PM& shared = *PM::getInstancePtr();
  // The platform object is shared by the whole test program, so its fields are copied before the
  // first setDevice call below can lead to a change.
  const bool savedSimulator = shared.mIsSimulator;
  const unsigned savedResolution = shared.mResolutionClass, savedDevice = shared.mDeviceType;
  const int savedGPU = shared.mGPUClass, savedMemory = shared.mMemoryClass;
  const float savedScale = shared.mScreenScale;
  const unsigned savedFlags = shared.mPlatformFlags;
  const int savedFramerate = Zelvo::GameSettings::TargetFramerate;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.width));
    DeviceHelpers::setDevice(c.device, c.width, c.height, c.scale);
    PM* platform = PM::getInstancePtr();
    // Both values are reset so that nothing carries over from the row before; starting the
    // framerate at 1 means a zero found later was written by this row's setPlatformConstants.
    platform->mScreenScale = 1.0f;
    Zelvo::GameSettings::TargetFramerate = 1;
    ZelvoGameViewController viewController{ZelvoGameViewController::Services()};
    viewController.setPlatformConstants();
    // The tags follow from the platform's fields, so they are rebuilt after the constants are set
    // and before they are compared.
    Orvane::FileManager::getInstancePtr()->updatePlatformTags();
    EXPECT_EQ(platform->mResolutionClass, c.display);
    EXPECT_EQ(platform->mDeviceType, c.deviceClass);
    EXPECT_EQ(platform->mGPUClass, c.processor);
    EXPECT_EQ(platform->mMemoryClass, c.memory);
    // The four classes share one word of flags. For iPhone3,1 the processor and memory parts are
    // 16 | 512 = 528, joined with the display and device bits.
    EXPECT_EQ(platform->mPlatformFlags,
              c.display | c.deviceClass | unsigned(c.processor) | unsigned(c.memory));
    EXPECT_EQ(platform->mScreenScale, c.screenScale);
    EXPECT_EQ(platform->mIsSimulator, c.simulator);
    EXPECT_EQ(viewController.animationFrameInterval(), c.interval);
    EXPECT_EQ(Zelvo::GameSettings::TargetFramerate == 0, c.framerateZero);
    EXPECT_EQ(platform->getPrioritizedPlatformTags(), c.tags);
    const std::pair<float, float> mm = DeviceHelpers::screenDimensionsInMMPortrait();
    // The physical width follows the device class, not the pixel width or the scale. Landscape
    // must give the same two sides swapped.
    EXPECT_EQ(mm.first, c.deviceClass == PM::kDeviceTablet ? 147.8f : 50.8f);
    EXPECT_EQ(DeviceHelpers::screenDimensionsInMMLandscape().first, mm.second);
  }
  DeviceHelpers::setDevice("", 320, 480, 1);
  PM* platform = PM::getInstancePtr();
  platform->mIsSimulator = savedSimulator;
  platform->mResolutionClass = savedResolution;
  platform->mDeviceType = savedDevice;
  platform->mGPUClass = savedGPU;
  platform->mMemoryClass = savedMemory;
  platform->mScreenScale = savedScale;
  platform->mPlatformFlags = savedFlags;
  Zelvo::GameSettings::TargetFramerate = savedFramerate;
  // Comes last, so that the tags are rebuilt from the restored fields and not from the simulator
  // row.
  Orvane::FileManager::getInstancePtr()->updatePlatformTags();
}

// A failed load leaves the frames running in both passes; a finished load stops them only once the
// delegate's initialBootup is false.
TEST(WebViewHooks, ALoadedPageStopsTheFramesOnlyAfterBootUp) {
  ManualClock clock(1000000000000ull);
  RunLoop runLoop(clock);
  ZelvoTest::TemporaryFolder temporary("webview");
  ASSERT_TRUE(temporary.made());
  ZelvoPlatform::UserDefaults defaults(temporary / "defaults.txt");
  for (const bool bootingUp : {true, false}) {
    ZelvoPlatform::ZelvoGameAppDelegate delegate(
        defaults, std::make_unique<ZelvoGameViewController>(ZelvoGameViewController::Services()));
    ZelvoGameViewController::StartupSettings startup;
    startup.runLoop = &runLoop;
    delegate.viewController->setStartupSettings(startup);
    // This is the view controller's own flag and is cleared in both passes, or startAnimation
    // would make no link. The flag under test is the delegate's initialBootup, set below.
    delegate.viewController->bootingUp = false;
    delegate.viewController->startAnimation();
    ASSERT_TRUE(delegate.viewController->animating);
    delegate.initialBootup = bootingUp;
    delegate.webViewDidFailLoadWithError();
    EXPECT_TRUE(delegate.viewController->animating);
    delegate.webViewDidFinishLoad();
    EXPECT_EQ(delegate.viewController->animating, bootingUp);
    // In the boot-up pass the frames are still running here. They are stopped before the delegate
    // goes away, as the run loop is shared with the next pass.
    delegate.viewController->stopAnimation();
  }
}

}  // namespace
