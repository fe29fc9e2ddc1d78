// The lifecycle: SDL's window events through the delegate to the view controller, the pause menu
// over a level, the sounds on return, the framebuffer after a return, memory warnings, the
// accelerometer and the rotation rules.
#include <SDL.h>
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/GraphicsGL.h"
#include "HeadlessViewRig.h"
#include "LifecycleScreens.h"
#include "MessageBridgeFixture.h"
#include "Sound/AudioChannelGroup.h"
#include "SoundTestSupport.h"
#include "TemporaryFolder.h"
#include "gl/Image.h"
#include "shell/Accelerometer.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/GLView.h"
#include "shell/SdlLifecycleEvents.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameAppDelegate.h"
#include "views/ViewWindow.h"

namespace {

using ZelvoPlatform::LifecycleEvent;
using ZelvoPlatform::ZelvoGameViewController;
using ZelvoTest::CallLog;

// Only what the lifecycle says: the two broadcasts and the cloud calls.
std::vector<std::string> lifecycleLines(const CallLog& log) {
  // Lines keep the order of the log, so comparing the result with an expected list checks the
  // sequence as well as the content.
  std::vector<std::string> lines;
  for (const std::string& line : log) {
    if (line == "screen 1011" || line == "screen 1012" || line.find("Cloud") != std::string::npos ||
        line.find("PlayerData") != std::string::npos)
      lines.push_back(line);
  }
  return lines;
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa". The loop ends at the first npos, which gives 0 when the part does not
  // occur.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Builds a delegate around the bridge fixture's view controller and brings it to the active state,
// so a test starts from a running, unsuspended game with an empty log. Tests send events through
// mDelegate and look at the results through controller and mLog.
class LifecycleTest : public ZelvoTest::MessageBridgeTest {
protected:
  void SetUp() override {
    // The base goes first because it supplies the mViewController used below.
    MessageBridgeTest::SetUp();
    ZelvoTest::installLifecycleScreens();
    ASSERT_TRUE(mTemporary.made());
    mDefaults = std::make_unique<ZelvoPlatform::UserDefaults>(mTemporary / "defaults.txt");
    // The raw pointer has to be taken before the next line moves mViewController away; afterwards
    // get() would no longer lead to the controller.
    controller = mViewController.get();
    mDelegate = std::make_unique<ZelvoPlatform::ZelvoGameAppDelegate>(*mDefaults, std::move(mViewController));
    // Without this step a test would begin before the first activation, and a resign would not be
    // a change from active to inactive.
    mDelegate->handleLifecycleEvent(LifecycleEvent::BecomeActive);
    // Drops whatever the activation itself logged, so the expected lists hold only the lines a
    // test causes.
    mLog.clear();
  }
  void TearDown() override {
    // The screen stack is static and outlives the fixture, so screens left here would lie under
    // those of the next test. It is emptied while the delegate still exists.
    ZelvoTest::emptyStack();
    mDelegate.reset();
    // Another static that would otherwise carry over into the next test.
    Orvane::ScreenManager::mSystemMusicIsPlaying = false;
    MessageBridgeTest::TearDown();
  }

  // A plain pointer that owns nothing. It is stale once TearDown has reset the delegate, and the
  // next SetUp sets it again, so code that calls both by hand must not keep its own copy across
  // them.
  ZelvoTest::LoggingViewController* controller = nullptr;
  // Made with the fixture object and not in SetUp, so a second SetUp within one test opens
  // defaults.txt in the same folder.
  ZelvoTest::TemporaryFolder mTemporary{"lifecycle"};
  std::unique_ptr<ZelvoPlatform::UserDefaults> mDefaults;
  // The delegate is given *mDefaults, so it is declared after it and destroyed before it. TearDown
  // also resets it first, which lets a repeated SetUp replace mDefaults while no delegate exists.
  std::unique_ptr<ZelvoPlatform::ZelvoGameAppDelegate> mDelegate;
};

// Real SDL events are queued, read back, translated to lifecycle events and given to the delegate.
// The log must then show the broadcasts and cloud calls in the listed order, and stderr the listed
// number of warnings.
TEST_F(LifecycleTest, SdlWindowEventSequencesReachTheHandlersInThePlatformsOrder) {
  struct Case {
    const char* name;
    std::vector<Uint32> events;  // window events; 0 stands for SDL's low-memory event
    std::vector<std::string> expected;
    // Occurrences of "WARN" in the captured stderr. An event that does not fit the current state,
    // such as a second resign, costs one.
    size_t warnings;
    bool suspendedAfter;
  };
  const std::string sent = "updateLocalPlayerDataAndSendToCloud", off = "unregisteriCloudNotifications",
                    fetched = "getRemotePlayerData";
  // In "minimise and restore" each event adds its own part: focus lost gives screen 1011,
  // minimised sends the data and unregisters, restored fetches, and focus gained gives screen
  // 1012. In "minimised with the focus kept" the cloud calls still run, but there is one warning
  // and the controller is not suspended.
  const Case cases[] = {
      {"lock and unlock",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
       {"screen 1011", "screen 1012"},
       0,
       false},
      {"minimise and restore",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
        SDL_WINDOWEVENT_FOCUS_GAINED},
       {"screen 1011", sent, off, fetched, "screen 1012"},
       0,
       false},
      {"two resigns", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST}, {"screen 1011"}, 1, true},
      {"minimised with the focus kept", {SDL_WINDOWEVENT_MINIMIZED}, {sent, off}, 1, false},
      {"restored while active", {SDL_WINDOWEVENT_RESTORED}, {fetched}, 1, false},
      {"focus gained while active", {SDL_WINDOWEVENT_FOCUS_GAINED}, {}, 1, false},
      {"other window events", {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_EXPOSED}, {}, 0, false},
      {"low memory", {0}, {}, 0, false},
  };
  // SDL's queue has to be running before events can be pushed and polled; the matching quit is at
  // the end of the test.
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest has already run SetUp for the first case and will run TearDown after the last, so
    // only the cases between rebuild the fixture. Each case thus starts active; "two resigns"
    // would otherwise leave the next one suspended.
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    // The warnings are counted from stderr, so the log level has to let them through. It is set
    // again for each case, after the SetUp.
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
    for (Uint32 windowEvent : c.events) {
      SDL_Event event{};
      // 0 is SDL_WINDOWEVENT_NONE, which no case needs as a window event, so it can stand for the
      // low-memory event.
      if (windowEvent == 0) {
        event.type = SDL_APP_LOWMEMORY;
      } else {
        event.type = SDL_WINDOWEVENT;
        // SDL keeps the window event's id in a single byte, hence the cast from the table's
        // Uint32.
        event.window.event = static_cast<Uint8>(windowEvent);
      }
      // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
      // number on an error.
      ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    ::testing::internal::CaptureStderr();
    SDL_Event event;
    // The whole sequence is queued before the first event is handled, and the queue gives the
    // events back in the order they were pushed.
    while (SDL_PollEvent(&event)) {
      // Left without a value on purpose of the call below: it is read only when the translation
      // returns true. Events without a lifecycle meaning, such as a moved window, are skipped.
      LifecycleEvent lifecycle;
      if (ZelvoPlatform::SdlLifecycleEvents::lifecycleEvent(event, lifecycle))
        mDelegate->handleLifecycleEvent(lifecycle);
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lifecycleLines(mLog), c.expected);
    EXPECT_EQ(countOf(errors, "WARN"), c.warnings) << errors;
    EXPECT_EQ(controller->mIsSuspended, c.suspendedAfter);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The log is checked after the first Terminate and five more events, a second Terminate among
// them, so neither the end itself nor anything after it may write a lifecycle line. A resign that
// still got through would also show in mIsSuspended.
TEST_F(LifecycleTest, AfterTheEndNoEventRuns) {
  mDelegate->handleLifecycleEvent(LifecycleEvent::Terminate);
  for (LifecycleEvent event :
       {LifecycleEvent::ResignActive, LifecycleEvent::EnterBackground, LifecycleEvent::EnterForeground,
        LifecycleEvent::BecomeActive, LifecycleEvent::Terminate})
    mDelegate->handleLifecycleEvent(event);
  EXPECT_TRUE(lifecycleLines(mLog).empty());
  EXPECT_FALSE(controller->mIsSuspended);
}

// The pause menu is expected only when the top screen is level 513 and its results have not been
// pushed. The three level settings must then arrive in the menu's property list as "1" or "0".
TEST_F(LifecycleTest, SuspendingALevelWithoutResultsPushesThePauseMenuWithItsFlags) {
  struct Case {
    const char* name;
    unsigned top;  // 0: no screen
    // Copied into mResultsPushed, and only when the top is 513, because no other screen here is an
    // IdleLevel.
    bool resultsPushed;
    bool bonus, secret, weekly;
    bool pauseMenu;
  };
  const Case cases[] = {
      {"plain level", 513, false, false, false, false, true},
      {"bonus level", 513, false, true, false, false, true},
      {"secret weekly level", 513, false, false, true, true, true},
      {"level after its results", 513, true, false, false, false, false},
      {"main menu", 518, false, false, false, false, false},
      {"no screen", 0, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These settings are static and must be in place before suspended() builds the menu's list.
    // The last row leaves all three false.
    Zelvo::GameSettings::currentLevelIsBonus = c.bonus;
    Zelvo::GameSettings::currentLevelIsSecret = c.secret;
    Zelvo::GameSettings::currentLevelIsLOTW = c.weekly;
    if (c.top != 0) ZelvoTest::pushAndApply(c.top);
    // The cast holds because the loader makes an IdleLevel for exactly this id.
    if (c.top == 513)
      static_cast<ZelvoTest::IdleLevel*>(Orvane::ScreenManager::peekTop())->mResultsPushed = c.resultsPushed;
    // Taken after the case's own push, so the difference counts only what the suspension adds: 0
    // or 1, even though suspended() is called twice.
    const int before = Orvane::ScreenManager::getScreenCount();
    controller->suspended();
    controller->suspended();  // a second resign finds the controller suspended
    // The menu is counted only after an update, the same last step that pushAndApply takes for its
    // own pushes.
    Orvane::ScreenManager::update(0);
    EXPECT_TRUE(controller->mIsSuspended);
    // An assertion rather than an expectation, since the code below casts the top screen and needs
    // the menu to be there.
    ASSERT_EQ(Orvane::ScreenManager::getScreenCount(), before + (c.pauseMenu ? 1 : 0));
    if (c.pauseMenu) {
      Orvane::GameScreen* top = Orvane::ScreenManager::peekTop();
      ASSERT_EQ(top->mName, 520u);
      // 520 is not 513, so the loader made a PlainScreen, and that class keeps the list it was
      // pushed with. The name check above has to come before this cast.
      const Orvane::PropertyList& flags = static_cast<ZelvoTest::PlainScreen*>(top)->mPushedWith;
      EXPECT_EQ(flags.getValueForKey("IsBonus")->asString(), c.bonus ? "1" : "0");
      EXPECT_EQ(flags.getValueForKey("IsSecret")->asString(), c.secret ? "1" : "0");
      EXPECT_EQ(flags.getValueForKey("IsWeekly")->asString(), c.weekly ? "1" : "0");
    }
    // Suspending alone already leaves the cache without a framebuffer, before the return is run.
    EXPECT_EQ(Orvane::GraphicsGL::getState().mFramebuffer, -1);
    // The same controller serves all rows. Without the return the next row's first suspended()
    // would count as a repeated resign and push no menu.
    controller->backFromSuspension();
    EXPECT_FALSE(controller->mIsSuspended);
    ZelvoTest::emptyStack();
  }
}

// Runs the same warning twice, with only isTakingScreenShot changed: the buffer must survive the
// first round and be gone after the second.
TEST_F(LifecycleTest, AMemoryWarningKeepsTheCaptureOnlyWhileOneIsTaken) {
  for (const bool taking : {true, false}) {
    SCOPED_TRACE(taking ? "capture in use" : "no capture in use");
    Zelvo::GameSettings::isTakingScreenShot = taking;
    // A new buffer of 16 bytes is set in each round, so a round does not depend on what the one
    // before it left.
    controller->screenShotBuffer = std::make_shared<const std::vector<uint8_t>>(16, 7);
    mDelegate->handleLifecycleEvent(LifecycleEvent::MemoryWarning);
    EXPECT_EQ(controller->screenShotBuffer != nullptr, taking);
  }
  // The setting is static, so it is put back for the tests that follow.
  Zelvo::GameSettings::isTakingScreenShot = false;
}

// SDL reports metres per second squared and the expected values are in units of gravity with the
// opposite sign, so each axis is divided by g and negated: -g on x becomes 1, and 2g becomes -2.
TEST(AccelerometerTest, ReadingsTurnIntoThePhonesGravityAndSigns) {
  struct Case {
    const char* pose;
    float sdl[3];
    double phone[3];
  };
  const float g = SDL_STANDARD_GRAVITY;
  const Case cases[] = {
      {"face up on a table", {0, 0, g}, {0, 0, -1}},          {"upright in portrait", {0, g, 0}, {0, -1, 0}},
      {"lying on its left edge", {-g, 0, 0}, {1, 0, 0}},      {"falling", {0, 0, 0}, {0, 0, 0}},
      {"shaken at twice gravity", {2 * g, 0, 0}, {-2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    // 9 is no expected result, so an axis the conversion failed to write would show, even in the
    // "falling" case where zeros are expected.
    double x = 9, y = 9, z = 9;
    ZelvoPlatform::Accelerometer::toPhoneG(c.sdl, x, y, z);
    // The tolerance allows for the rounding of the float inputs; the expected values are whole
    // numbers.
    EXPECT_NEAR(x, c.phone[0], 1e-6);
    EXPECT_NEAR(y, c.phone[1], 1e-6);
    EXPECT_NEAR(z, c.phone[2], 1e-6);
  }
}

// The same reading is sent three times: upright, upside down, and after a refused landscape turn.
// Only x changes sign, and the refusal must leave the upside-down sign in place.
TEST_F(LifecycleTest, ReadingsReachTheTopScreenWithXNegatedUpsideDown) {
  ZelvoPlatform::DeviceHelpers::setDevice("", 768, 1024, 1);  // a tablet turns upside down
  Zelvo::GameSettings::AllowDeviceRotation = 1;
  ZelvoTest::pushAndApply(518);
  // Any id but 513 gives a PlainScreen, which collects its readings. The pointer stays good
  // because nothing is popped before the test ends.
  auto* screen = static_cast<ZelvoTest::PlainScreen*>(Orvane::ScreenManager::peekTop());
  controller->accelerometerDidAccelerate(0.25, -0.5, -0.75);
  controller->displayOrientationChanged(ZelvoGameViewController::IO_PortraitUpsideDown);
  controller->accelerometerDidAccelerate(0.25, -0.5, -0.75);
  controller->displayOrientationChanged(ZelvoGameViewController::IO_LandscapeLeft);  // refused
  controller->accelerometerDidAccelerate(0.25, -0.5, -0.75);
  // 0.25, 0.5 and 0.75 are exact in binary, so the doubles become floats without rounding and the
  // lists can be compared for equality.
  const std::vector<std::vector<float>> expected = {
      {0.25f, -0.5f, -0.75f}, {-0.25f, -0.5f, -0.75f}, {-0.25f, -0.5f, -0.75f}};
  EXPECT_EQ(screen->mReadings, expected);
  // The device size is static, so the phone's size is set for the tests that follow.
  ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, 1);
}

TEST_F(LifecycleTest, EveryTurnOfTheDisplayIsPostedToTheKeyWindowAfterTheInterfaceFollowed) {
  ZelvoPlatform::DeviceHelpers::setDevice("", 768, 1024, 1);  // a tablet turns upside down
  Zelvo::GameSettings::AllowDeviceRotation = 1;
  controller->keyWindow =
      std::make_unique<ZelvoPlatform::ViewWindow>(ZelvoPlatform::ViewRect{0, 0, 768, 1024});
  std::vector<int> seen;
  // The observer reads interfaceOrientation at the moment it is called. A notification posted
  // before the interface turned would therefore record the old orientation.
  controller->keyWindow->addObserver(ZelvoPlatform::ViewWindow::N_DeviceOrientationDidChange,
                                     [&] { seen.push_back(controller->interfaceOrientation); });
  controller->displayOrientationChanged(ZelvoGameViewController::IO_PortraitUpsideDown);
  controller->displayOrientationChanged(ZelvoGameViewController::IO_LandscapeLeft);  // refused, still told
  // Two entries show that both turns were posted; the repeated value shows that the refused
  // landscape did not change the interface.
  EXPECT_EQ(seen, (std::vector<int>{ZelvoGameViewController::IO_PortraitUpsideDown,
                                    ZelvoGameViewController::IO_PortraitUpsideDown}));
  ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, 1);
}

// The answers depend on the rotation setting and the device's size: a phone takes portrait only, a
// tablet also upside down, and with rotation off nothing is accepted and the mask is 0.
TEST_F(LifecycleTest, RotationRulesAcceptPortraitAndOnATabletUpsideDown) {
  struct Case {
    const char* name;
    int allowRotation;
    bool tablet;
    ZelvoGameViewController::InterfaceOrientation asked;
    bool accepted;
    int orientationAfter;  // CurrentDeviceOrientation, from 5 before
    unsigned mask;
  };
  typedef ZelvoGameViewController VC;
  // The mask has one bit for each orientation, at the position given by its enum value.
  const unsigned portrait = 1u << VC::IO_Portrait, upsideDown = 1u << VC::IO_PortraitUpsideDown;
  // While rotation is allowed, a refused turn still changes CurrentDeviceOrientation: "phone,
  // landscape" ends at 0 and "tablet, landscape" at 1. With rotation off the starting 5 stays.
  const Case cases[] = {
      {"phone, portrait", 1, false, VC::IO_Portrait, true, 0, portrait},
      {"phone, upside down", 1, false, VC::IO_PortraitUpsideDown, false, 0, portrait},
      {"phone, landscape", 1, false, VC::IO_LandscapeLeft, false, 0, portrait},
      {"tablet, upside down", 1, true, VC::IO_PortraitUpsideDown, true, 1, portrait | upsideDown},
      {"tablet, landscape", 1, true, VC::IO_LandscapeRight, false, 1, portrait | upsideDown},
      {"rotation off", 0, true, VC::IO_Portrait, false, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Zelvo::GameSettings::AllowDeviceRotation = c.allowRotation;
    if (c.tablet)
      ZelvoPlatform::DeviceHelpers::setDevice("", 768, 1024, 1);
    else
      ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, 1);
    // 5 is neither 0 nor 1, so an untouched value can be told from a written one. It is set again
    // for each row because the setting is static, and read only after all three calls below.
    Zelvo::GameSettings::CurrentDeviceOrientation = 5;
    EXPECT_EQ(controller->shouldAutorotate(), c.allowRotation != 0);
    EXPECT_EQ(controller->shouldAutorotateToInterfaceOrientation(c.asked), c.accepted);
    EXPECT_EQ(controller->supportedInterfaceOrientations(), c.mask);
    EXPECT_EQ(Zelvo::GameSettings::CurrentDeviceOrientation, c.orientationAfter);
  }
  ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, 1);
}

TEST(SdlOrientationTest, DisplayOrientationsMapToTheInterfaces) {
  const std::pair<int, int> cases[] = {{SDL_ORIENTATION_PORTRAIT, 1},
                                       {SDL_ORIENTATION_PORTRAIT_FLIPPED, 2},
                                       {SDL_ORIENTATION_LANDSCAPE, 3},
                                       {SDL_ORIENTATION_LANDSCAPE_FLIPPED, 4}};
  for (const auto& c : cases) {
    // 0 is not among the expected results, so a call that returned true without writing would
    // fail.
    int orientation = 0;
    EXPECT_TRUE(ZelvoPlatform::SdlLifecycleEvents::interfaceOrientation(c.first, orientation));
    EXPECT_EQ(orientation, c.second);
  }
  // An unknown orientation must return false and leave the caller's value alone; 7 is a value the
  // mapping above never gives.
  int orientation = 7;
  EXPECT_FALSE(ZelvoPlatform::SdlLifecycleEvents::interfaceOrientation(SDL_ORIENTATION_UNKNOWN, orientation));
  EXPECT_EQ(orientation, 7);
}

// The kit's double: another program's audio plays while the test says so.
class OtherAudioKit : public ZelvoPlatform::LoopbackAudioKit {
public:
  // Answers with the flag's value at the moment of the call, so a test can start and stop the
  // other audio between two steps.
  Result otherAudioIsPlaying(bool* playing) override {
    *playing = mOtherAudio;
    return OK;
  }
  bool mOtherAudio = false;
};

// Runs the sound manager on a kit whose other audio the test can switch, and adds the screen
// loader, because the rules under test look at both the other audio and the top screen.
class MusicMuteTest : public ZelvoTest::SoundTest {
protected:
  void SetUp() override {
    SoundTest::SetUp();
    // The manager is shut down before its kit is replaced: resetting mKit destroys the old kit,
    // and the manager must not be running on it then.
    Orvane::SoundManager::teardown();
    // mKit owns the new kit; mOtherKit is the same object under its own type, kept so that tests
    // can reach mOtherAudio.
    mKit.reset(mOtherKit = new OtherAudioKit());
    Orvane::SoundManager::setAudioKit(mKit.get());
    ASSERT_TRUE(initWith("<SoundList></SoundList>"));
    ZelvoTest::installLifecycleScreens();
  }
  void TearDown() override {
    ZelvoTest::emptyStack();
    Orvane::ScreenManager::mSystemMusicIsPlaying = false;
    SoundTest::TearDown();
  }
  // Effects and music are expected to pause together, so one answer serves for both and any
  // difference fails the calling test.
  bool paused() {
    bool effects = false, music = false;
    manager()->mSFXGroup->getPaused(&effects);
    manager()->mMusicChannelGroup->getPaused(&music);
    EXPECT_EQ(effects, music);
    return effects;
  }
  bool musicMuted() {
    bool muted = false;
    manager()->mMusicChannelGroup->getMute(&muted);
    return muted;
  }
  OtherAudioKit* mOtherKit = nullptr;
};

// Each row suspends with no other audio, starts it while the game is away, returns, and then stops
// it. The pause and the mute are checked after the return and again after one update.
TEST_F(MusicMuteTest, ReturningPausesAndMutesByTheOtherAudioAndTheTopScreen) {
  // The failure trace prints these as numbers, from 0 for None to 3 for LevelAfterResults.
  enum Top { None, Menu, Level, LevelAfterResults };
  struct Case {
    bool otherAudio;
    int musicOn;
    Top top;
    bool pausedOnReturn;
    bool pausedOnceTheOtherAudioStops;
  };
  // Without other audio only a level still without results stays paused, and it remains so. With
  // other audio all but the menu are paused on return, and all play again once it stops. The music
  // switch changes none of these results: compare the rows with 1 and 0.
  const Case cases[] = {
      {false, 1, None, false, false}, {false, 1, Menu, false, false},
      {false, 1, Level, true, true},  {false, 1, LevelAfterResults, false, false},
      {true, 1, None, true, false},   {true, 1, Menu, false, false},
      {true, 1, Level, true, false},  {true, 1, LevelAfterResults, true, false},
      {true, 0, None, true, false},   {true, 0, Menu, false, false},
      {true, 0, Level, true, false},  {true, 0, LevelAfterResults, true, false},
      {false, 0, Level, true, true},  {false, 0, LevelAfterResults, false, false},
  };
  ZelvoPlatform::ZelvoGameViewController::Services services;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "other audio " << c.otherAudio << ", music switch " << c.musicOn << ", top " << c.top);
    // A new controller for each row, so none starts out suspended.
    ZelvoPlatform::ZelvoGameViewController controller(services);
    Zelvo::GameSettings::musicOn = c.musicOn;
    // The other audio must be off while the screens are pushed and the game suspended; the row's
    // value counts only from the return on.
    mOtherKit->mOtherAudio = false;
    if (c.top == Menu) ZelvoTest::pushAndApply(518);
    if (c.top == Level || c.top == LevelAfterResults) {
      ZelvoTest::pushAndApply(513);
      static_cast<ZelvoTest::IdleLevel*>(Orvane::ScreenManager::peekTop())->mResultsPushed =
          c.top == LevelAfterResults;
    }
    controller.suspended();
    // Suspending pauses both groups in all rows, whatever is on top, so a false after the return
    // proves that the return lifted the pause.
    EXPECT_TRUE(paused());
    mOtherKit->mOtherAudio = c.otherAudio;
    controller.backFromSuspension();
    controller.regainedForeground();
    EXPECT_EQ(paused(), c.pausedOnReturn);
    // The mute follows the other audio alone, even where the menu leaves the groups unpaused.
    EXPECT_EQ(musicMuted(), c.otherAudio);
    mOtherKit->mOtherAudio = false;
    // One update after the other audio has stopped must lift the mute and clear the system music
    // flag, with no further call to the controller.
    Orvane::ScreenManager::update(0);
    EXPECT_EQ(paused(), c.pausedOnceTheOtherAudioStops);
    EXPECT_FALSE(musicMuted());
    EXPECT_FALSE(Orvane::ScreenManager::mSystemMusicIsPlaying);
    ZelvoTest::emptyStack();
    // The rows share one sound manager, and a level's row can end paused, so the pause is lifted
    // before the next one.
    manager()->setAllPaused(false);
  }
}

// Draws through a headless view with a callback that fills the frame with one colour, so reading
// back a single pixel tells which frame reached the framebuffer.
class ResumeFramebufferTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The colour is static and a test changes it, so it is set here each time and not only where
    // it is defined.
    sColour[0] = 1;  // red until the test turns it green
    sColour[1] = 0;
    sColour[2] = 0;
    ASSERT_TRUE(mRig.open(32, 48)) << mRig.surface->error();
    Orvane::ScreenManager::mPostDrawCallback =
        Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&ResumeFramebufferTest::fill));
  }
  void TearDown() override {
    // The callback sits in a static of the screen manager and would otherwise go on painting over
    // the frames of later tests.
    Orvane::ScreenManager::mPostDrawCallback = Orvane::SharedPtr<Orvane::Callback>();
  }
  // Passed to the callback as a plain function pointer, so it has no object and its colour must be
  // static.
  static void fill(void*) {
    glClearColor(sColour[0], sColour[1], sColour[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  static float sColour[3];
  ZelvoTest::HeadlessViewRig mRig;
};
float ResumeFramebufferTest::sColour[3] = {1, 0, 0};

// Draws a red frame, suspends and returns, then draws a green one. The pixel has to turn green,
// which shows that the second frame was drawn into a framebuffer that exists and is bound.
TEST_F(ResumeFramebufferTest, TheFirstFrameAfterAReturnReachesTheRebuiltFramebuffer) {
  ZelvoPlatform::ZelvoGameViewController controller{ZelvoPlatform::ZelvoGameViewController::Services()};
  ZelvoPlatform::EAGLView* view = mRig.view.get();
  controller.view = view;
  controller.drawFrame();
  // 0 means that the view has no framebuffer, so a name other than 0 is needed here for the later
  // 0 to prove anything.
  const unsigned before = view->defaultFramebuffer;
  ASSERT_NE(before, 0u);
  EXPECT_EQ(mRig.read().at(3, 3)[0], 255);
  controller.suspended();
  controller.backFromSuspension();
  EXPECT_EQ(view->defaultFramebuffer, 0u) << "the return lets the next frame rebuild it";
  // Whatever name GL gives the new one, the cache binds it: it remembers no framebuffer.
  EXPECT_EQ(Orvane::GraphicsGL::getState().mFramebuffer, -1);
  // With red off and green on, an image left over from the first frame cannot pass for the second.
  sColour[0] = 0;
  sColour[1] = 1;
  controller.drawFrame();
  // Compared with 0 and not with the earlier name, since GL may give the same name out again.
  EXPECT_NE(view->defaultFramebuffer, 0u);
  const ZelvoPlatform::Image image = mRig.read();
  EXPECT_EQ(image.at(3, 3)[0], 0);
  EXPECT_EQ(image.at(3, 3)[1], 255);
}

}  // namespace
